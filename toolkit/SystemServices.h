#pragma once
// What the application object asks of the system, gathered in one place so
// that tests can stand in for the platform.

#include <functional>
#include <string>

struct SystemServices {
    // The full path of the program's own executable, as UTF-8 bytes.
    std::function<std::string()> ExecutablePath;
    // The window-show value the program was started with.
    std::function<int()> LaunchShowState;

    // The real platform: /proc/self/exe, and the show state of LaunchShowState.h.
    static SystemServices Platform();
};
