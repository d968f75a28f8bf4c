// SPDX-License-Identifier: MIT
#include "toolkit/desktop/FrameExtents.h"

#include <QWidget>

#include "toolkit/desktop/Xcb.h"

namespace FrameExtents {

TForm::FrameExtents Probe(const QWidget& window) {
    xcb_connection_t* connection = Xcb::QtConnection();
    // Without Qt's X connection, or before the window has a native id, nothing can be asked.
    if (connection == nullptr || window.internalWinId() == 0) {
        return TForm::FrameExtents::Unknown;
    }
    // Only an existing atom can be listed or set: asked for without creating it.
    const xcb_atom_t extents = Xcb::Atom(connection, "_NET_FRAME_EXTENTS", true);
    if (extents == XCB_ATOM_NONE) {
        return TForm::FrameExtents::NotStated;
    }
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    // A value the window manager wrote on the window itself settles it, whatever its type.
    if (const auto own = Xcb::Property(connection, id, extents, 4);
        own && own->type != XCB_ATOM_NONE) {
        return TForm::FrameExtents::Stated;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t supported = Xcb::Atom(connection, "_NET_SUPPORTED", true);
    if (screen == nullptr || supported == XCB_ATOM_NONE) {
        return TForm::FrameExtents::NotStated;
    }
    // Otherwise the root window's _NET_SUPPORTED list decides whether the manager states extents
    // at all.
    const auto list = Xcb::Property(connection, screen->root, supported, 4096);
    if (list && list->type == XCB_ATOM_ATOM && list->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list.get()));
        // Each atom takes 4 bytes in a format-32 value: 40 bytes hold 10 atoms.
        const int count = xcb_get_property_value_length(list.get()) / 4;
        for (int i = 0; i < count; ++i) {
            if (atoms[i] == extents) {
                return TForm::FrameExtents::Stated;
            }
        }
    }
    // Neither the window nor the manager's list names the atom.
    return TForm::FrameExtents::NotStated;
}

} // namespace FrameExtents
