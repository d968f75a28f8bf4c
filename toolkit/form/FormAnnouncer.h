// SPDX-License-Identifier: MIT
#pragma once
// What a window has screen readers speak at once, whatever has the focus: a
// text with no widget. Where Qt has announcements of its own (6.8 on), the
// window announces the text itself; before that, tools see a notification of
// the window that shows each time the text is set. Nothing of it is drawn.

#include <QObject>
#include <QString>

class QWidget;

class FormAnnouncer : public QObject {
    Q_OBJECT
public:
    explicit FormAnnouncer(QWidget* window);

    // The window's announcer, made on first use, for those that announce
    // into a window they do not own.
    static FormAnnouncer* Of(QWidget* window);

    QWidget* Window() const { return window_; }
    const QString& Text() const { return text_; }
    // Takes the text and has tools hear it now.
    void Announce(const QString& text);

private:
    QWidget* window_; // also the parent, so never dangling
    QString text_;
};
