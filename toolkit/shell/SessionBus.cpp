// SPDX-License-Identifier: MIT
#include "toolkit/shell/SessionBus.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct LocalSocket {
    std::string path;
    bool abstract = false;
};

// Undoes the %XX escapes of an address value.
std::string unescape(const std::string& value) {
    std::string plain;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size()) {
            plain += static_cast<char>(std::strtol(value.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            plain += value[i];
        }
    }
    return plain;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// The local socket of one address entry ("unix:path=/run/user/1000/bus"), or
// none for an entry of another kind.
std::optional<LocalSocket> localSocket(const std::string& entry) {
    const std::size_t colon = entry.find(':');
    if (colon == std::string::npos || entry.compare(0, colon, "unix") != 0) {
        return std::nullopt;
    }
    for (const std::string& pair : split(entry.substr(colon + 1), ',')) {
        const std::size_t equals = pair.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        const std::string key = pair.substr(0, equals);
        if (key == "path" || key == "abstract") {
            return LocalSocket{unescape(pair.substr(equals + 1)), key == "abstract"};
        }
    }
    return std::nullopt;
}

int remainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool waitFor(int socket, short events, Clock::time_point deadline) {
    pollfd watched{socket, events, 0};
    for (;;) {
        const int ready = poll(&watched, 1, remainingMs(deadline));
        if (ready >= 0 || errno != EINTR) {
            return ready > 0 && (watched.revents & events) != 0;
        }
    }
}

// -1 when nothing listens there: libdbus then goes on to the next entry.
int connectTo(const LocalSocket& where, Clock::time_point deadline) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = where.abstract ? 1 : 0;
    if (where.path.size() + offset >= sizeof address.sun_path) {
        return -1;
    }
    std::memcpy(address.sun_path + offset, where.path.data(), where.path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               where.path.size() + (where.abstract ? 0 : 1));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) {
        return -1;
    }
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        return socket;
    }
    int failure = 0;
    socklen_t size = sizeof failure;
    if ((errno == EAGAIN || errno == EINPROGRESS) && waitFor(socket, POLLOUT, deadline) &&
        getsockopt(socket, SOL_SOCKET, SO_ERROR, &failure, &size) == 0 && failure == 0) {
        return socket;
    }
    close(socket);
    return -1;
}

// A bus answers the first thing a client says: a zero byte, then an AUTH
// line naming the user by the hex digits of the decimal user id.
bool answersAuth(int socket, Clock::time_point deadline) {
    std::string hello("\0AUTH EXTERNAL ", 15);
    for (char digit : std::to_string(getuid())) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(digit));
        hello += hex;
    }
    hello += "\r\n";
    if (send(socket, hello.data(), hello.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(hello.size())) {
        return false;
    }
    char reply[64];
    return waitFor(socket, POLLIN, deadline) && recv(socket, reply, sizeof reply, 0) > 0;
}

} // namespace

namespace SessionBus {

bool Answers(const std::string& address, std::chrono::milliseconds wait) {
    const Clock::time_point deadline = Clock::now() + wait;
    for (const std::string& entry : split(address, ';')) {
        const std::optional<LocalSocket> where = localSocket(entry);
        if (!where) {
            return true; // a kind of bus libdbus knows how to reach; not ours to judge
        }
        const int socket = connectTo(*where, deadline);
        if (socket < 0) {
            continue;
        }
        const bool answers = answersAuth(socket, deadline);
        close(socket);
        return answers;
    }
    return true; // nothing listens: libdbus fails at once on its own
}

void Check() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    constexpr std::chrono::milliseconds kWait{1000};
    if (address == nullptr || *address == '\0' || !Answers(address, kWait)) {
        setenv("DBUS_SESSION_BUS_ADDRESS", kNoBus, 1);
    }
}

} // namespace SessionBus
