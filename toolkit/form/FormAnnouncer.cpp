// SPDX-License-Identifier: MIT
#include "toolkit/form/FormAnnouncer.h"

#include <QAccessible>
#include <QWidget>

FormAnnouncer::FormAnnouncer(QWidget* window) : QObject(window), window_(window) {}

void FormAnnouncer::Announce(const QString& text) {
    text_ = text;
    if (QAccessible::isActive()) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}
