/*
 * Finds a top-level window by class and title and clears style bits: clearing 0x30 from 0x70
 * leaves 0x40.
 */
#include "../WindowStyle.h"

#include <windows.h>

namespace plat {

bool ClearWindowStyle(const char *className, const char *title, unsigned long bits) {
  HWND window = FindWindowExA(nullptr, nullptr, className, title);
  if (!window)
    return false;
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  SetWindowLongPtrA(window, GWL_STYLE, style & ~static_cast<LONG_PTR>(bits));
  return true;
}

} // namespace plat
