// SPDX-License-Identifier: MIT
#pragma once
// Whether a Wayland compositor answers where Qt's Wayland platform will look
// for it. Qt says two or three lines when none is there and waits half a
// minute for one that never answers; asked first, the program can say in one
// line what is missing and end at once.

#include <chrono>
#include <optional>
#include <string>

namespace WaylandDisplay {

// The display Qt connects to: WAYLAND_DISPLAY, or "wayland-0" without it.
std::string Name();

// What stands in the way of reaching the display, as the end of a sentence
// ("cannot connect to the Wayland display \"wayland-0\""), or none when the
// compositor answers a round trip within wait. A socket handed over in
// WAYLAND_SOCKET is taken as it is.
std::optional<std::string> Problem(std::chrono::milliseconds wait);

} // namespace WaylandDisplay
