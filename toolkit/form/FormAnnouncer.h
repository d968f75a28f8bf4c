// SPDX-License-Identifier: MIT
#pragma once
// What a window has screen readers speak at once, whatever has the focus: a
// text with no widget, which tools see as a notification of the window.
// Nothing of it is drawn.

#include <QObject>
#include <QString>

class QWidget;

class FormAnnouncer : public QObject {
    Q_OBJECT
public:
    explicit FormAnnouncer(QWidget* window);

    QWidget* Window() const { return window_; }
    const QString& Text() const { return text_; }
    // Takes the text and has tools hear it now.
    void Announce(const QString& text);

private:
    QWidget* window_; // also the parent, so never dangling
    QString text_;
};
