// Code-page conversions on Windows: the system's own functions with the process's ANSI code
// page.
#include "platform/CodePage.h"

#include <windows.h>

namespace plat {

namespace {

// Converts in two passes: the first call, without a buffer, returns the number of units needed,
// and the second fills them. The explicit size keeps embedded nulls and adds no terminator. Empty
// input returns early because the system call treats a zero length as an error.
std::u16string ToWide(UINT codePage, std::string_view bytes) {
  if (bytes.empty())
    return {};
  const int size = static_cast<int>(bytes.size());
  const int n = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  if (n <= 0)
    return {};
  std::u16string text(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, reinterpret_cast<wchar_t *>(text.data()), n);
  return text;
}

// Works in the same two passes as ToWide. The last two arguments stay null, as the system requires
// for CP_UTF8, so a replaced character goes unreported here.
std::string FromWide(UINT codePage, std::u16string_view text) {
  if (text.empty())
    return {};
  const auto *src = reinterpret_cast<const wchar_t *>(text.data());
  const int size = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(codePage, 0, src, size, nullptr, 0, nullptr, nullptr);
  if (n <= 0)
    return {};
  std::string bytes(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, src, size, bytes.data(), n, nullptr, nullptr);
  return bytes;
}

} // namespace

unsigned GetAnsiCodePage() {
  return GetACP();
}

// Has no effect: the conversions below use the process's own ANSI code page.
void SetAnsiCodePage(unsigned) {}

bool IsAnsiLeadByte(unsigned char byte) {
  return IsDBCSLeadByte(byte) != FALSE;
}

std::u16string AnsiToWide(std::string_view bytes) {
  return ToWide(CP_ACP, bytes);
}
std::string WideToAnsi(std::u16string_view text) {
  return FromWide(CP_ACP, text);
}
bool IsAnsiRepresentable(std::u16string_view text) {
  if (text.empty())
    return true;
  // A sizing call without a buffer is enough to learn whether a character was replaced.
  // WC_NO_BEST_FIT_CHARS stops look-alikes, such as a plain letter for an accented one, from
  // counting as representable.
  BOOL usedDefault = FALSE;
  const int n = WideCharToMultiByte(
      CP_ACP, WC_NO_BEST_FIT_CHARS, reinterpret_cast<const wchar_t *>(text.data()),
      static_cast<int>(text.size()), nullptr, 0, nullptr, &usedDefault);
  return n > 0 && !usedDefault;
}

std::string WideToUtf8(std::u16string_view text) {
  return FromWide(CP_UTF8, text);
}
std::u16string Utf8ToWide(std::string_view bytes) {
  return ToWide(CP_UTF8, bytes);
}

} // namespace plat
