// SPDX-License-Identifier: MIT
#pragma once
// Keeps the program on the accessibility bus when the desktop restarts its
// accessibility stack. Qt 6.4 joins the bus once, at start-up; when the bus
// launcher comes back, this moves Qt's own accessibility objects onto the new
// bus and announces the program to the new registry, so a screen reader
// started afterwards finds it and hears the keys. The move reaches into Qt's
// own bridge objects (by class name and slot), which is why it names the Qt
// versions it knows.

namespace AccessibilityBus {

// Whether the running Qt (qVersion()) is one whose accessibility bridge this
// knows how to move; on others a restart is only reported, in one line on
// standard error.
bool KnowsQt(const char* version);

// Once Qt is up; joins the session bus off the window's thread, and does
// nothing without one.
void FollowRestarts();

} // namespace AccessibilityBus
