// SPDX-License-Identifier: MIT
// One start-up cycle of a windowed program, timed by itself: start it,
// wait until the window manager has its window on the screen, close that window
// the way a close box does (_NET_CLOSE_WINDOW, as wmctrl -c) and wait for the
// program to end. xdotool's --sync polls only twice a second, too coarse here.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::vector<unsigned long> windowProperty(Display* display, Window window, Atom property,
                                          Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType, &format,
                           &count, &remaining, &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            auto* longs = reinterpret_cast<unsigned long*>(data);
            values.assign(longs, longs + count);
        }
        XFree(data);
    }
    return values;
}

// A managed, viewable top-level window whose _NET_WM_PID is the program's.
std::optional<Window> findShownWindow(Display* display, pid_t pid) {
    Window root = DefaultRootWindow(display);
    Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    Atom wmPid = XInternAtom(display, "_NET_WM_PID", False);
    for (unsigned long client : windowProperty(display, root, clientList, XA_WINDOW)) {
        auto owner = windowProperty(display, client, wmPid, XA_CARDINAL);
        XWindowAttributes attributes{};
        if (owner.size() == 1 && static_cast<pid_t>(owner[0]) == pid &&
            XGetWindowAttributes(display, client, &attributes) &&
            attributes.map_state == IsViewable) {
            return client;
        }
    }
    return std::nullopt;
}

// Sleeps until the window manager changes something on the root window (a new
// client, a frame mapped) or a few milliseconds pass.
void waitForRootChange(Display* display) {
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    if (XPending(display) == 0) {
        poll(&connection, 1, 5);
    }
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

void requestClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2; // from a pager or task bar, like wmctrl
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

pid_t startProgram(char** argv) {
    pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    return pid;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask | SubstructureNotifyMask);
    pid_t pid = startProgram(argv + 1);
    if (pid < 0) {
        std::perror("fork");
        return 2;
    }

    const auto started = Clock::now();
    const auto deadline = started + std::chrono::seconds(30);
    std::optional<Window> window;
    while (!(window = findShownWindow(display, pid)) && Clock::now() < deadline) {
        waitForRootChange(display);
    }
    if (!window) {
        std::fprintf(stderr, "startup_probe: no window from %s\n", argv[1]);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return 1;
    }
    const auto shown = Clock::now();
    requestClose(display, *window);

    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto ended = Clock::now();
    XCloseDisplay(display);
    // For finding where the time goes: the two phases and the program's own costs.
    if (std::getenv("STARTUP_PROBE_REPORT") != nullptr) {
        using std::chrono::duration;
        std::printf("shown_ms %.1f closed_ms %.1f cpu_ms %.1f maxrss_kib %ld\n",
                    duration<double, std::milli>(shown - started).count(),
                    duration<double, std::milli>(ended - shown).count(),
                    (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                        (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3,
                    usage.ru_maxrss);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup_probe: %s did not exit cleanly (status %d)\n", argv[1],
                     status);
        return 1;
    }
    return 0;
}
