// POSIX has no windows of the host's own: the desktop that runs the module (the simulated host)
// keeps the styles of its panel windows and offers the change through the C function below,
// found in the running program.
#include "../WindowStyle.h"

#include <dlfcn.h>

namespace plat {

namespace {

// Clears the bits in the style of the top-level window of that class and title; non-zero when
// it found the window.
using DesktopClearWindowStyle = int(const char *className, const char *title, unsigned long bits);
constexpr char kDesktopClearWindowStyle[] = "kz_desktop_clear_window_style";

} // namespace

bool ClearWindowStyle(const char *className, const char *title, unsigned long bits) {
  auto *clear =
      reinterpret_cast<DesktopClearWindowStyle *>(dlsym(RTLD_DEFAULT, kDesktopClearWindowStyle));
  return clear && className && title && clear(className, title, bits) != 0;
}

} // namespace plat
