// SPDX-License-Identifier: MIT
#pragma once
// Our edit menus to screen readers: a menu is heard as it opens, before any
// item is current (a plain menu is silent until the first arrow key), and
// Enter on a greyed item says it is unavailable instead of doing nothing
// unheard. One watch for the whole application, so the widgets that build
// the menus need not know.

#include <QObject>
#include <QString>

class QMenu;

class MenuWatch : public QObject {
    Q_OBJECT
public:
    // Watches every menu of the application from now on; once.
    static void Install();

    // What is heard as a menu opens: its items in order, greyed ones marked.
    static QString OpeningText(const QMenu& menu);
    // What Enter on a greyed item says.
    static QString UnavailableText(const QString& item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
