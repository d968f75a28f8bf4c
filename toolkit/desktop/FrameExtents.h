// SPDX-License-Identifier: MIT
#pragma once
// Whether the window manager states a window's frame extents
// (_NET_FRAME_EXTENTS): on X only, read from the window manager's own list
// and from the window.

#include "toolkit/form/TForm.h"

class QWidget;

namespace FrameExtents {

TForm::FrameExtents Probe(const QWidget& window);

} // namespace FrameExtents
