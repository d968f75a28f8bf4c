// SPDX-License-Identifier: MIT
#include "toolkit/access/FormAnnouncement.h"

#include <QWidget>

// notice_ is a QPointer that clears itself when the notice is destroyed, and these methods then
// answer null or empty.
QWindow* FormAnnouncement::window() const {
    return notice_ ? notice_->Window()->windowHandle() : nullptr;
}

QAccessibleInterface* FormAnnouncement::parent() const {
    return notice_ ? QAccessible::queryAccessibleInterface(notice_->Window()) : nullptr;
}

// Only the Name text carries the announcement.
QString FormAnnouncement::text(QAccessible::Text t) const {
    return t == QAccessible::Name && notice_ ? notice_->Text() : QString();
}
