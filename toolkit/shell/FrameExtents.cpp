// SPDX-License-Identifier: MIT
#include "toolkit/shell/FrameExtents.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

struct FreeDeleter {
    void operator()(void* p) const noexcept { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(qstrlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

Reply<xcb_get_property_reply_t> property(xcb_connection_t* connection, xcb_window_t window,
                                         xcb_atom_t name, uint32_t length) {
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, XCB_ATOM_ANY, 0, length),
        nullptr));
}

} // namespace

namespace FrameExtents {

TForm::FrameExtents Probe(const QWidget& window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || QGuiApplication::platformName() != QLatin1String("xcb") ||
        x11->connection() == nullptr || window.internalWinId() == 0) {
        return TForm::FrameExtents::Unknown;
    }
    xcb_connection_t* connection = x11->connection();
    // Only an existing atom can be listed or set: asked for without creating it.
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    if (extents == XCB_ATOM_NONE) {
        return TForm::FrameExtents::NotStated;
    }
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    if (const auto own = property(connection, id, extents, 4); own && own->type != XCB_ATOM_NONE) {
        return TForm::FrameExtents::Stated;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t supported = atom(connection, "_NET_SUPPORTED");
    if (screen == nullptr || supported == XCB_ATOM_NONE) {
        return TForm::FrameExtents::NotStated;
    }
    const auto list = property(connection, screen->root, supported, 4096);
    if (list && list->type == XCB_ATOM_ATOM && list->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list.get()));
        const int count = xcb_get_property_value_length(list.get()) / 4;
        for (int i = 0; i < count; ++i) {
            if (atoms[i] == extents) {
                return TForm::FrameExtents::Stated;
            }
        }
    }
    return TForm::FrameExtents::NotStated;
}

} // namespace FrameExtents
