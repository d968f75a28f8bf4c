// SPDX-License-Identifier: MIT
#pragma once
// The session bus as Qt will find it. Qt reaches assistive tools through the
// bus the desktop advertises; without one, libdbus would start a bus of its
// own (dbus-launch, a file under ~/.dbus), and a bus that never answers would
// hold up the start. In both cases the program goes on without a bus.

#include <chrono>
#include <string>

namespace SessionBus {

// The address libdbus reads; an address of a kind that no bus has, so that
// every connection fails at once and nothing is started.
inline constexpr const char* kNoBus = "disabled:";

// Whether the bus at address answers, within wait, all that Qt asks of it
// while the window's thread waits: the greeting, Hello, and one question.
// Where nothing takes the connection, libdbus fails at once on its own: true.
bool Answers(const std::string& address, std::chrono::milliseconds wait);

// Before Qt starts: sets the address to kNoBus when none is advertised or the
// advertised bus does not answer.
void Check();

} // namespace SessionBus
