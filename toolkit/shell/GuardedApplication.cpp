// SPDX-License-Identifier: MIT
#include "toolkit/shell/GuardedApplication.h"

#include <exception>

#include "calc/Exception.h"
#include "toolkit/base/ErrorMessage.h"
#include "toolkit/base/EventGuard.h"

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        AsException(std::current_exception(), [this](const Exception& error) { showLater(error); });
    }
    return false;
}

// Shown once the event is done with, from the loop itself: a box opened in the
// middle of a paint would paint over a half-drawn window.
void GuardedApplication::showLater(const Exception& error) {
    const auto report = [error] { EventGuard::Report(error); };
    QMetaObject::invokeMethod(this, report, Qt::QueuedConnection);
}
