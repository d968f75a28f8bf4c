// SPDX-License-Identifier: MIT
#pragma once
// The few xcb requests the desktop's services make, with their replies
// freed as xcb wants, and Qt's own X connection where the program runs on X.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <QGuiApplication>

#include <xcb/xcb.h>

namespace Xcb {

struct FreeDeleter {
    void operator()(void* reply) const noexcept { std::free(reply); }
};
// An xcb reply, freed with free() as xcb allocates it.
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Qt's connection to the X server, or none off X: other platforms
// (offscreen among them) may answer as X11 without a connection.
inline xcb_connection_t* QtConnection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    return x11->connection();
}

// The atom of name; with onlyIfExists, none where no client made it yet.
inline xcb_atom_t Atom(xcb_connection_t* connection, const char* name, bool onlyIfExists = false) {
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, onlyIfExists ? 1 : 0,
                                              static_cast<std::uint16_t>(std::strlen(name)), name),
                              nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Up to length 32-bit units of a window's property, of any type.
inline Reply<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window,
                                                xcb_atom_t name, std::uint32_t length) {
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, XCB_ATOM_ANY, 0, length),
        nullptr));
}

} // namespace Xcb
