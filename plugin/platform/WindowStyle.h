// The style of the host's top-level panel windows.
#pragma once

namespace plat {

// The window style bits of the system menu and of the minimise and maximise boxes.
inline constexpr unsigned long kMenuAndBoxStyles = 0xB0000;

// Finds the top-level window of that class and title and clears the style bits in `bits`.
// False when there is no such window.
bool ClearWindowStyle(const char *className, const char *title, unsigned long bits);

} // namespace plat
