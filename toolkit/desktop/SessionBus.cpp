// SPDX-License-Identifier: MIT
#include "toolkit/desktop/SessionBus.h"

#include <cstdlib>

#include <dbus/dbus.h>

#include "toolkit/desktop/Worker.h"

namespace {

using Clock = std::chrono::steady_clock;

int remainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 1 ? static_cast<int>(left.count()) : 1; // 0 would not wait at all
}

// One call to the bus itself, answered within the time left. An error reply,
// or a bus that hangs up, is an answer too: only silence holds a client up.
bool answersCall(DBusConnection* connection, DBusMessage* call, Clock::time_point deadline) {
    if (call == nullptr) {
        return false;
    }
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(connection, call, remainingMs(deadline), &error);
    dbus_message_unref(call);
    const bool answered = reply != nullptr || !dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY);
    if (reply != nullptr) {
        dbus_message_unref(reply);
    }
    dbus_error_free(&error);
    return answered;
}

DBusMessage* busCall(const char* method) {
    return dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS,
                                        method);
}

// What Qt waits for on the window's thread when it joins the bus: the
// greeting, the Hello call, and the question whether the accessibility bus's
// launcher is there.
bool answersAsQtAsks(const std::string& address, Clock::time_point deadline) {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_connection_open_private(address.c_str(), &error);
    dbus_error_free(&error);
    if (connection == nullptr) {
        return true; // nothing takes the connection: Qt gives up at once on its own
    }
    bool answers = answersCall(connection, busCall("Hello"), deadline);
    if (answers) {
        DBusMessage* ask = busCall("NameHasOwner");
        const char* launcher = "org.a11y.Bus";
        if (ask != nullptr) {
            dbus_message_append_args(ask, DBUS_TYPE_STRING, &launcher, DBUS_TYPE_INVALID);
        }
        answers = answersCall(connection, ask, deadline);
    }
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
    return answers;
}

} // namespace

namespace SessionBus {

bool Answers(const std::string& address, std::chrono::milliseconds wait) {
    const Clock::time_point deadline = Clock::now() + wait;
    // Taking the connection itself can wait without end (a bus whose queue of
    // new connections is full): the whole exchange has the deadline.
    const auto answers = Worker::WithDeadline<bool>(
        [address, deadline] { return answersAsQtAsks(address, deadline); }, wait);
    return answers.value_or(false);
}

void Check() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    constexpr std::chrono::milliseconds kWait{1000};
    if (address == nullptr || *address == '\0' || !Answers(address, kWait)) {
        setenv("DBUS_SESSION_BUS_ADDRESS", kNoBus, 1);
    }
}

} // namespace SessionBus
