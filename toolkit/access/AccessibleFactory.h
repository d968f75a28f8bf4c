// SPDX-License-Identifier: MIT
#pragma once
// The one factory of our accessibility interfaces: each of our widgets gets
// its interface here, made for it and handed it typed.

namespace AccessibleFactory {

// Once, at start, before any interface is asked for; again does nothing.
// Also starts the watch over our menus (MenuWatch).
void Install();

} // namespace AccessibleFactory
