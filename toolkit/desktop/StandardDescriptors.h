// SPDX-License-Identifier: MIT
#pragma once
// Standard input, output and error are open before anything else opens a
// descriptor: a program started with one of them closed would otherwise hand
// that number to the next file it opens (the X connection among them), and
// whatever is written to standard error would land there.

namespace StandardDescriptors {

// Opens /dev/null on each of 0, 1 and 2 that is closed. Safe to call before
// anything else runs; does nothing to descriptors that are open.
void Ensure();

} // namespace StandardDescriptors
