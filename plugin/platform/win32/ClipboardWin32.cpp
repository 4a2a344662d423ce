#include "../Clipboard.h"

#include <windows.h>

#include <cstring>

namespace plat {

bool SetClipboardText(const char *text) {
  const char *source = text ? text : "";
  const size_t size = std::strlen(source) + 1;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, size);
  if (!memory)
    return false;
  void *bytes = GlobalLock(memory);
  if (!bytes) {
    GlobalFree(memory);
    return false;
  }
  std::memcpy(bytes, source, size);
  GlobalUnlock(memory);
  if (!OpenClipboard(nullptr)) {
    GlobalFree(memory);
    return false;
  }
  // Once SetClipboardData succeeds the clipboard owns the memory; until then it is ours.
  const bool taken = EmptyClipboard() && SetClipboardData(CF_TEXT, memory) != nullptr;
  if (!taken)
    GlobalFree(memory);
  CloseClipboard();
  return taken;
}

} // namespace plat
