// POSIX has no system clipboard of its own: the desktop that runs the module (the simulated host)
// offers one through the C function below, found in the running program.
#include "../Clipboard.h"

#include <dlfcn.h>

namespace plat {

namespace {

// The desktop's clipboard: replaces its text; non-zero when it took the text.
using DesktopSetClipboardText = int(const char *text);
constexpr char kDesktopSetClipboardText[] = "kz_desktop_set_clipboard_text";

} // namespace

bool SetClipboardText(const char *text) {
  auto *set =
      reinterpret_cast<DesktopSetClipboardText *>(dlsym(RTLD_DEFAULT, kDesktopSetClipboardText));
  return set && set(text ? text : "") != 0;
}

} // namespace plat
