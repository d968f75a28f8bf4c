// SPDX-License-Identifier: MIT
#pragma once
// Whether the X server Qt will connect to answers. An X client waits for the
// server's first answer without end, so a server that takes the connection
// and never answers (a stopped one) would hold the program up for good;
// asked first, on a thread of its own, the program can say so in one line.

#include <chrono>
#include <string>

namespace XDisplay {

// Whether the server of display (as DISPLAY names it) answers within wait:
// with its greeting or its refusal. Where nothing takes the connection, Qt
// says so at once on its own: true.
bool Answers(const std::string& display, std::chrono::milliseconds wait);

} // namespace XDisplay
