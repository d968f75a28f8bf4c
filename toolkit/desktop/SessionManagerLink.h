// SPDX-License-Identifier: MIT
#pragma once
// The program's link to the X session manager, which Qt opens: a manager that
// dies takes only the link with it, never the program, and a session restore
// starts this very executable.

class QString;

namespace SessionManagerLink {

// Before Qt opens the link: a broken connection is dropped instead of ending
// the process, as libICE's own handler does.
void SurviveLoss();

// Once Qt is up: every save gives the session manager executablePath as the
// program and as the command that restarts it.
void RestartWith(const QString& executablePath);

} // namespace SessionManagerLink
