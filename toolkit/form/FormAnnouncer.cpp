// SPDX-License-Identifier: MIT
#include "toolkit/form/FormAnnouncer.h"

#include <QAccessible>
#include <QWidget>
#include <QtGlobal>

FormAnnouncer::FormAnnouncer(QWidget* window) : QObject(window), window_(window) {}

FormAnnouncer* FormAnnouncer::Of(QWidget* window) {
    auto* found = window->findChild<FormAnnouncer*>(QString(), Qt::FindDirectChildrenOnly);
    return found != nullptr ? found : new FormAnnouncer(window);
}

void FormAnnouncer::Announce(const QString& text) {
    text_ = text;
    if (!QAccessible::isActive()) {
        return;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt's own announcement (AT-SPI object:announcement) carries the text
    // itself: readers speak it as a message, with no object to ask.
    QAccessibleAnnouncementEvent event(window_, text);
    QAccessible::updateAccessibility(&event);
#else
    auto* notice = new FormNotice(this, window_, text);
    notices_.push_back(notice);
    if (notices_.size() > kKeptNotices) {
        delete notices_.front();
        notices_.pop_front();
    }
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}
