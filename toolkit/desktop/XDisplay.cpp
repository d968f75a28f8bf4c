// SPDX-License-Identifier: MIT
#include "toolkit/desktop/XDisplay.h"

#include <xcb/xcb.h>

#include "toolkit/desktop/Worker.h"

namespace XDisplay {

bool Answers(const std::string& display, std::chrono::milliseconds wait) {
    const auto answered = Worker::WithDeadline<bool>(
        [display] {
            xcb_disconnect(xcb_connect(display.c_str(), nullptr));
            return true;
        },
        wait);
    return answered.value_or(false);
}

} // namespace XDisplay
