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

// Whether the bus at address answers within wait: its first local socket
// (unix:path= or unix:abstract=) that takes the connection is asked to
// authenticate. Addresses of other kinds are taken as they are.
bool Answers(const std::string& address, std::chrono::milliseconds wait);

// Before Qt starts: sets the address to kNoBus when none is advertised or the
// advertised bus does not answer.
void Check();

} // namespace SessionBus
