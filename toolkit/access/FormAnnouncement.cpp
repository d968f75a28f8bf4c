// SPDX-License-Identifier: MIT
#include "toolkit/access/FormAnnouncement.h"

#include <QWidget>

QWindow* FormAnnouncement::window() const {
    return announcer_ ? announcer_->Window()->windowHandle() : nullptr;
}

QAccessibleInterface* FormAnnouncement::parent() const {
    return announcer_ ? QAccessible::queryAccessibleInterface(announcer_->Window()) : nullptr;
}

QString FormAnnouncement::text(QAccessible::Text t) const {
    return t == QAccessible::Name && announcer_ ? announcer_->Text() : QString();
}
