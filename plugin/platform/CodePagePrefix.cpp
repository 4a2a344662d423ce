#include "CodePage.h"

namespace plat {

std::string WideToAnsiPrefix(std::u16string_view text, size_t maxBytes) {
  std::string bytes = WideToAnsi(text);
  if (bytes.size() <= maxBytes)
    return bytes;
  // The longest prefix that fits: prefix `low` fits, prefix `high` does not.
  size_t low = 0, high = text.size();
  while (high - low > 1) {
    const size_t mid = low + (high - low) / 2;
    if (WideToAnsi(text.substr(0, mid)).size() <= maxBytes)
      low = mid;
    else
      high = mid;
  }
  if (low > 0 && text[low] >= 0xDC00 && text[low] <= 0xDFFF)
    --low; // never split a surrogate pair
  return WideToAnsi(text.substr(0, low));
}

std::u16string FileTextToWide(std::string_view bytes) {
  std::u16string text;
  size_t from = 0, i = 0;
  while (i < bytes.size()) {
    if (IsAnsiLeadByte(static_cast<unsigned char>(bytes[i])) &&
        (i + 1 == bytes.size() || static_cast<unsigned char>(bytes[i + 1]) < 0x40)) {
      text += AnsiToWide(bytes.substr(from, i + 1 - from)); // the stray byte ends its run
      from = ++i;
      continue;
    }
    i += IsAnsiLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1; // a pair: never stray here
  }
  if (from == 0)
    return AnsiToWide(bytes);
  text += AnsiToWide(bytes.substr(from));
  return text;
}

} // namespace plat
