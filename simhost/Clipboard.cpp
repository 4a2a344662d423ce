/*
 * Reads and replaces the desktop clipboard's text, through the Win32 clipboard on Windows and
 * through one process-wide string elsewhere. The exported C function writes that same string, so
 * GetClipboardText returns whichever text was set last.
 */
#include "Clipboard.h"

#ifdef _WIN32
#include <windows.h>

#include <cstring>
#else
namespace {
std::string &DesktopClipboard() {
  static std::string text;
  return text;
}
} // namespace

extern "C" __attribute__((visibility("default"))) int
kz_desktop_set_clipboard_text(const char *text) {
  DesktopClipboard() = text ? text : "";
  return 1;
}
#endif

namespace sim {

#ifdef _WIN32
std::string GetClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr))
    return text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const char *bytes = static_cast<const char *>(GlobalLock(data))) {
      text = bytes;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void SetClipboardText(const std::string &text) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (!memory)
    return;
  if (void *bytes = GlobalLock(memory)) {
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
  }
  if (OpenClipboard(nullptr)) {
    // A successful SetClipboardData hands the memory over to the system, so it is freed here only
    // when emptying or setting failed.
    if (!EmptyClipboard() || !SetClipboardData(CF_TEXT, memory))
      GlobalFree(memory);
    CloseClipboard();
  } else {
    GlobalFree(memory);
  }
}
#else
std::string GetClipboardText() {
  return DesktopClipboard();
}

void SetClipboardText(const std::string &text) {
  DesktopClipboard() = text;
}
#endif

} // namespace sim
