// SPDX-License-Identifier: MIT
#pragma once
// The names a window manager and a panel read off an X11 window: its title,
// its icon name (old and new property each) and its class. Qt fills in the
// executable's name wherever a title or the application name is empty, and
// never sets the old icon name; these set exactly what they are given. Off
// X11 they do nothing.

#include <optional>

#include <QByteArray>

class QWidget;

namespace X11Names {

// The class (WM_CLASS, instance and class alike) of every window named here:
// the application title.
void SetProgramClass(const QByteArray& utf8);

// Names the widget's native window, creating it if need be: the title
// (WM_NAME, _NET_WM_NAME) unless none is given, the icon name (WM_ICON_NAME,
// _NET_WM_ICON_NAME) and the program's class.
void Name(QWidget& window, const std::optional<QByteArray>& title, const QByteArray& iconName);

} // namespace X11Names
