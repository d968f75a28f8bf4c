// SPDX-License-Identifier: MIT
#include "toolkit/desktop/X11Names.h"

#include <QWidget>

#include "toolkit/desktop/Xcb.h"

namespace {

using Xcb::Atom;

void put(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
         const QByteArray& value) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        static_cast<uint32_t>(value.size()), value.constData());
}

QByteArray& programClass() {
    static QByteArray value;
    return value;
}

} // namespace

namespace X11Names {

void SetProgramClass(const QByteArray& utf8) {
    programClass() = utf8;
}

void Name(QWidget& window, const std::optional<QByteArray>& title, const QByteArray& iconName) {
    xcb_connection_t* connection = Xcb::QtConnection();
    if (connection == nullptr) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t utf8String = Atom(connection, "UTF8_STRING");
    // The old properties are Latin-1.
    const auto latin1 = [](const QByteArray& utf8) { return QString::fromUtf8(utf8).toLatin1(); };
    if (title) {
        put(connection, id, Atom(connection, "_NET_WM_NAME"), utf8String, *title);
        put(connection, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, latin1(*title));
    }
    put(connection, id, Atom(connection, "_NET_WM_ICON_NAME"), utf8String, iconName);
    put(connection, id, XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, latin1(iconName));
    // Instance and class, each ended by a NUL.
    QByteArray wmClass = latin1(programClass());
    wmClass.append('\0').append(latin1(programClass())).append('\0');
    put(connection, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, wmClass);
    xcb_flush(connection);
}

} // namespace X11Names
