// SPDX-License-Identifier: MIT
#pragma once
// The X name of a key symbol ("Tab", "KP_Left", "a"), as assistive tools
// name keys; empty for a symbol without one. Apart from the code that uses
// it because Xlib's header defines names (KeyPress, None) that Qt uses too.

#include <QString>

QString KeysymName(quint32 keysym);
