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

} // namespace plat
