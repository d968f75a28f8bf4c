// SPDX-License-Identifier: MIT
#include "toolkit/desktop/WaylandDisplay.h"

#include <cerrno>

#include <poll.h>

#include <QByteArray>
#include <QtGlobal>

#include <wayland-client.h>

#include "toolkit/desktop/Worker.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

enum class Reached { NoConnection, Silent, Answered };

// A round trip (wl_display.sync, answered by its callback's done event)
// within the deadline; wl_display_roundtrip itself would wait without end.
bool answersSync(wl_display* display, Clock::time_point deadline) {
    bool done = false;
    static const wl_callback_listener listener = {
        [](void* flag, wl_callback*, uint32_t) { *static_cast<bool*>(flag) = true; }};
    wl_callback* callback = wl_display_sync(display);
    wl_callback_add_listener(callback, &listener, &done);
    while (!done) {
        if (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0) {
                break;
            }
            continue;
        }
        wl_display_flush(display);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd watched{wl_display_get_fd(display), POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&watched, 1, static_cast<int>(left.count())) : 0;
        if (ready <= 0 && !(ready < 0 && errno == EINTR)) {
            wl_display_cancel_read(display);
            break;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) {
            break;
        }
    }
    wl_callback_destroy(callback);
    return done;
}

Reached reach(const std::string& name, Clock::time_point deadline) {
    wl_display* display = wl_display_connect(name.c_str());
    if (display == nullptr) {
        return Reached::NoConnection;
    }
    const bool answered = answersSync(display, deadline);
    wl_display_disconnect(display);
    return answered ? Reached::Answered : Reached::Silent;
}

} // namespace

namespace WaylandDisplay {

std::string Name() {
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    return name.isEmpty() ? std::string("wayland-0") : name.toStdString();
}

std::optional<std::string> Problem(std::chrono::milliseconds wait) {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET")) {
        return std::nullopt;
    }
    const std::string name = Name();
    if (name.front() != '/' && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        return "cannot connect to the Wayland display " + quoted(name) +
               " (XDG_RUNTIME_DIR is not set)";
    }
    // Connecting itself can wait (a compositor that lets no one in): the
    // whole exchange has the deadline.
    const Clock::time_point deadline = Clock::now() + wait;
    const auto reached =
        Worker::WithDeadline<Reached>([name, deadline] { return reach(name, deadline); }, wait);
    if (reached == Reached::NoConnection) {
        return "cannot connect to the Wayland display " + quoted(name);
    }
    if (reached != Reached::Answered) {
        return "the Wayland display " + quoted(name) + " does not answer";
    }
    return std::nullopt;
}

} // namespace WaylandDisplay
