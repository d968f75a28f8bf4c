// SPDX-License-Identifier: MIT
#include "toolkit/shell/WindowSystem.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QByteArray>
#include <QList>

#include "toolkit/desktop/AccessibilityBus.h"
#include "toolkit/desktop/SessionBus.h"
#include "toolkit/desktop/SessionManagerLink.h"
#include "toolkit/desktop/WaylandDisplay.h"
#include "toolkit/desktop/XDisplay.h"
#include "toolkit/shell/GuardedApplication.h"

namespace {

// Settings of Qt's own that would move, scale or restyle the window.
constexpr const char* kIgnoredSettings[] = {"QT_FONT_DPI",
                                            "QT_STYLE_OVERRIDE",
                                            "QT_SCALE_FACTOR",
                                            "QT_SCREEN_SCALE_FACTORS",
                                            "QT_AUTO_SCREEN_SCALE_FACTOR",
                                            "QT_QPA_PLATFORMTHEME",
                                            "QT_QPA_GENERIC_PLUGINS"};

// X first: there the window keeps its place, its frame and its task-bar name.
// Native Wayland only where no X server answers. A platform the user names
// explicitly holds.
void choosePlatform() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        return;
    }
    const bool x = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", x && wayland ? "xcb;wayland" : wayland ? "wayland" : "xcb");
}

// Whether Qt is to try native Wayland only, with nothing to fall back to.
bool waylandOnly() {
    const QList<QByteArray> platforms = qgetenv("QT_QPA_PLATFORM").split(';');
    for (const QByteArray& platform : platforms) {
        if (!platform.startsWith("wayland")) {
            return false;
        }
    }
    return true;
}

void cannotStart(const std::string& program, const std::string& cause) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), cause.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

// Qt reports an unreachable window system with a few warnings and then
// aborts. While Qt starts, its messages are held back; if it gives up, they
// become one line naming the cause and the program ends with 1. Once it is
// up, all but the platform's are passed on.
struct StartMessages {
    struct Message {
        QtMsgType type;
        const char* file; // Qt's static strings, as the context holds them
        int line;
        const char* function;
        const char* category;
        QString text;
    };
    static inline QtMessageHandler previous = nullptr;
    static inline std::vector<std::string> held;
    static inline std::vector<Message> later;
    static inline std::string program;

    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        const std::string category = context.category ? context.category : "";
        if (type == QtFatalMsg) {
            cannotStart(program, cause());
        }
        held.push_back(text.toStdString());
        if (category.rfind("qt.qpa", 0) != 0) {
            later.push_back(
                {type, context.file, context.line, context.function, context.category, text});
        }
    }

    static void passOn() {
        for (const Message& message : later) {
            const QMessageLogContext context(message.file, message.line, message.function,
                                             message.category);
            if (previous != nullptr) {
                previous(message.type, context, message.text);
            } else {
                qt_message_output(message.type, context, message.text);
            }
        }
        later.clear();
        held.clear();
    }

    static bool heard(const char* words) {
        for (const std::string& message : held) {
            if (message.find(words) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    static std::string cause() {
        const QByteArray display = qgetenv("DISPLAY");
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        if (heard("Could not find the Qt platform plugin") && !heard("could not connect")) {
            return "no window system platform \"" + platform.toStdString() +
                   "\" is known (QT_QPA_PLATFORM)";
        }
        if (waylandOnly()) {
            return "cannot connect to the Wayland display \"" + WaylandDisplay::Name() + "\"";
        }
        if (display.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
            return "no display to show the window on (DISPLAY is not set)";
        }
        if (!display.isEmpty() && platform.contains("wayland")) {
            return "cannot connect to the X display \"" + display.toStdString() +
                   "\" nor to the Wayland display \"" + WaylandDisplay::Name() + "\"";
        }
        if (!display.isEmpty()) {
            return "cannot connect to the X display \"" + display.toStdString() + "\"";
        }
        return "cannot connect to the Wayland display \"" +
               qgetenv("WAYLAND_DISPLAY").toStdString() + "\"";
    }
};

// An X server that takes the connection and never answers (a stopped one)
// would hold Qt up for good: such a display is left out, and where Qt had
// nothing else to try, the run ends with one line. Returns what was found,
// for a later line about the rest.
std::string leaveOutSilentX(const std::string& program) {
    QList<QByteArray> platforms = qgetenv("QT_QPA_PLATFORM").split(';');
    const QByteArray display = qgetenv("DISPLAY");
    if (!platforms.front().startsWith("xcb") || display.isEmpty() ||
        XDisplay::Answers(display.toStdString(), std::chrono::seconds(2))) {
        return {};
    }
    const std::string cause = "the X display \"" + display.toStdString() + "\" does not answer";
    platforms.removeIf([](const QByteArray& platform) { return platform.startsWith("xcb"); });
    if (platforms.isEmpty()) {
        cannotStart(program, cause);
    }
    qputenv("QT_QPA_PLATFORM", platforms.join(';'));
    return cause;
}

std::string baseName(const char* path) {
    const std::string whole = path != nullptr ? path : "";
    const std::size_t slash = whole.rfind('/');
    return slash == std::string::npos ? whole : whole.substr(slash + 1);
}

} // namespace

namespace WindowSystem {

std::unique_ptr<QApplication> Start(const char* programPath, const QByteArray& qtName) {
    for (const char* setting : kIgnoredSettings) {
        qunsetenv(setting);
    }
    // The layout is in pixels: no scaling, whatever the desktop asks for.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    choosePlatform();
    StartMessages::program = baseName(programPath);
    const std::string silentX = leaveOutSilentX(StartMessages::program);
    // Qt's Wayland platform says more than one line where no compositor is
    // there, and waits long for one that never answers.
    if (waylandOnly()) {
        if (const auto problem = WaylandDisplay::Problem(std::chrono::seconds(2))) {
            cannotStart(StartMessages::program,
                        silentX.empty() ? *problem : silentX + ", and " + *problem);
        }
    }
    // Qt connects to the session bus while it starts, for assistive tools.
    SessionBus::Check();

    // Qt sees the program's name only, never its arguments: -style, -reverse,
    // -qwindowgeometry and the like change nothing.
    static std::string name;
    name = qtName.toStdString();
    static int argc = 1;
    static char* argv[] = {nullptr, nullptr};
    argc = 1;
    argv[0] = name.data();

    StartMessages::held.clear();
    StartMessages::previous = qInstallMessageHandler(StartMessages::handle);
    SessionManagerLink::SurviveLoss(); // Qt links to the session manager as it starts
    std::unique_ptr<QApplication> qt = std::make_unique<GuardedApplication>(argc, argv);
    qInstallMessageHandler(StartMessages::previous);
    StartMessages::passOn();
    AccessibilityBus::FollowRestarts();
    return qt;
}

} // namespace WindowSystem
