// SPDX-License-Identifier: MIT
#include "toolkit/shell/WaylandDisplay.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>

namespace {

using Clock = std::chrono::steady_clock;

std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

int connectTo(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return -1;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket >= 0 &&
        connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        return socket;
    }
    if (socket >= 0) {
        close(socket);
    }
    return -1;
}

// wl_display.sync (object 1, request 0, new callback object 2): a compositor
// answers it with the callback's done event.
bool answersSync(int socket, std::chrono::milliseconds wait) {
    const std::uint32_t sync[3] = {1, (12u << 16) | 0u, 2};
    if (send(socket, sync, sizeof sync, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof sync)) {
        return false;
    }
    const Clock::time_point deadline = Clock::now() + wait;
    pollfd watched{socket, POLLIN, 0};
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        const int ready = poll(&watched, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        char reply[64];
        return ready > 0 && recv(socket, reply, sizeof reply, MSG_DONTWAIT) > 0;
    }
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
    std::string path = name;
    if (name.front() != '/') {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) {
            return "cannot connect to the Wayland display " + quoted(name) +
                   " (XDG_RUNTIME_DIR is not set)";
        }
        path = runtime.toStdString() + "/" + name;
    }
    const int socket = connectTo(path);
    if (socket < 0) {
        return "cannot connect to the Wayland display " + quoted(name);
    }
    const bool answers = answersSync(socket, wait);
    close(socket);
    if (!answers) {
        return "the Wayland display " + quoted(name) + " does not answer";
    }
    return std::nullopt;
}

} // namespace WaylandDisplay
