// SPDX-License-Identifier: MIT
#pragma once
// What a window has screen readers speak at once, whatever has the focus: a
// text with no widget. Where Qt has announcements of its own (6.8 on), the
// window announces the text itself; before that, each text is a notification
// of the window that shows as it is announced. Nothing of it is drawn.

#include <QObject>
#include <QString>

#include <deque>

class QWidget;

// One announced text as tools see it before Qt 6.8: a notification of its own,
// so that a reader who asks for its name late still hears this text and not a
// later one (two announcements often come in one turn: a paste and the block
// it leaves selected).
class FormNotice : public QObject {
    Q_OBJECT
public:
    FormNotice(QObject* announcer, QWidget* window, QString text)
        : QObject(announcer), window_(window), text_(std::move(text)) {}

    QWidget* Window() const { return window_; }
    const QString& Text() const { return text_; }

private:
    QWidget* window_;
    QString text_;
};

class FormAnnouncer : public QObject {
    Q_OBJECT
public:
    // The notices kept for readers still to ask for them.
    static constexpr std::size_t kKeptNotices = 8;

    explicit FormAnnouncer(QWidget* window);

    // The window's announcer, made on first use, for those that announce
    // into a window they do not own.
    static FormAnnouncer* Of(QWidget* window);

    QWidget* Window() const { return window_; }
    // The last text announced.
    const QString& Text() const { return text_; }
    // The notice of the last text, while tools listen and Qt has no
    // announcements of its own; else nullptr.
    FormNotice* LastNotice() const { return notices_.empty() ? nullptr : notices_.back(); }
    // Takes the text and has tools hear it now.
    void Announce(const QString& text);

private:
    QWidget* window_; // also the parent, so never dangling
    QString text_;
    std::deque<FormNotice*> notices_; // children, oldest first
};
