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
    // Qt's own announcement (AT-SPI object:announcement): readers speak it
    // as a message, without an object of ours to find first.
    QAccessibleAnnouncementEvent event(window_, text);
    QAccessible::updateAccessibility(&event);
#else
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}
