// SPDX-License-Identifier: MIT
#include "toolkit/desktop/KeysymName.h"

#include <X11/Xlib.h>

QString KeysymName(quint32 keysym) {
    // Xlib returns null for a keysym without a name, giving the empty string.
    const char* name = XKeysymToString(static_cast<KeySym>(keysym));
    return name != nullptr ? QString::fromLatin1(name) : QString();
}
