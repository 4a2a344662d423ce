/*
 * Tests, splits, trims and converts byte strings for paths, names and command arguments. The
 * functions work on their arguments alone, except AnsiToUtf8, which goes through the static
 * g_ansiWideBuffer. StrPrintf leaves its formatting and length limit to FormatV.
 */
#include "TextFunctions.h"

#include "lwtool2.h"

#include <platform/CodePage.h>

#include <cstring>

namespace lw {

namespace {

char16_t g_ansiWideBuffer[kAnsiBufferSize];

} // namespace

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

bool IsLwoPath(const CStr &path) {
  const std::string_view text = path.Text();
  const size_t slash = text.rfind('\\');
  if (slash == std::string_view::npos)
    return false;
  const std::string_view last = text.substr(slash + 1);
  // A size above 4 demands at least one character before the extension. Only the part before the
  // last backslash is searched for line breaks.
  return last.size() > 4 && last.substr(last.size() - 4) == ".lwo" &&
         !HasLineBreak(text.substr(0, slash));
}

std::string StrPrintf(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatV(format, args);
  va_end(args);
  return text;
}

std::string ReplaceAll(const std::string &text, const std::string &pattern,
                       const std::string &replacement) {
  // An empty pattern would be found at `from` again and again without moving it, and the loop
  // would never end.
  if (pattern.empty())
    return text;
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, from)) {
    out.append(text, from, at - from);
    out += replacement;
    // Counted in the source text, so the replacement is never searched: "aXbX" with X replaced by
    // XX moves `from` to 2, then 4, and gives "aXXbXX".
    from = at + pattern.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

std::string Trim(const std::string &text, const char *set) {
  bool member[256] = {};
  // The table is indexed by unsigned bytes, so characters from 128 up stay within its 256 entries.
  for (const char *p = set ? set : ""; *p; ++p)
    member[static_cast<unsigned char>(*p)] = true;
  size_t first = 0;
  while (first < text.size() && member[static_cast<unsigned char>(text[first])])
    ++first;
  // Leaving here also guarantees a byte outside the set, which stops the backward loop below
  // without a bounds test.
  if (first == text.size())
    return {};
  size_t last = text.size() - 1;
  while (member[static_cast<unsigned char>(text[last])])
    --last;
  return text.substr(first, last - first + 1);
}

std::vector<std::string> SplitQuotedArgs(const std::string &text) {
  std::vector<std::string> tokens;
  for (size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open)) {
    const size_t close = text.find('"', open + 1);
    if (close == std::string::npos) {
      tokens.push_back(text.substr(open));
      break;
    }
    tokens.push_back(text.substr(open, close - open + 1));
    // Continues behind the closing quote, so that it is not taken for the next opening one: the
    // text a "b c" d "e gives the tokens "b c" and "e.
    open = close + 1;
  }
  return tokens;
}

std::string ExtractFileName(const std::string &path) {
  // path = folder, separators, name; the folder is not empty and ends in a name character
  const char *const separators = "\\/";
  const size_t lastSeparator = path.find_last_of(separators);
  if (lastSeparator == std::string::npos || lastSeparator + 1 == path.size())
    return {};
  // Skips a whole run of separators to the end of the folder name. For "C:\obj\body.lwo" the last
  // separator is at 6, the folder ends at 5 and its own separator is at 2, so only "C:" is checked
  // for line breaks.
  const size_t folderEnd = path.find_last_not_of(separators, lastSeparator);
  if (folderEnd == std::string::npos)
    return {};
  const size_t folderSeparator = path.find_last_of(separators, folderEnd);
  if (folderSeparator != std::string::npos &&
      HasLineBreak(std::string_view(path).substr(0, folderSeparator)))
    return {};
  return path.substr(lastSeparator + 1);
}

bool HasXmlExtension(std::string_view name) {
  if (name.size() < 4)
    return false;
  const std::string_view tail = name.substr(name.size() - 4);
  // Setting bit 0x20 turns an ASCII capital into its small letter, 'X' (0x58) into 'x' (0x78). The
  // dot is compared as it is.
  return tail[0] == '.' && (tail[1] | 0x20) == 'x' && (tail[2] | 0x20) == 'm' &&
         (tail[3] | 0x20) == 'l';
}

void AnsiToUtf8(const char *text, char *destination) {
  // Written first so that each early return leaves the empty text. The destination must not be
  // null.
  destination[0] = 0;
  if (!text)
    return;
  const std::u16string wide = plat::AnsiToWide(text);
  if (wide.size() + 1 > static_cast<size_t>(kAnsiBufferSize))
    return;
  std::memcpy(g_ansiWideBuffer, wide.data(), wide.size() * sizeof(char16_t));
  g_ansiWideBuffer[wide.size()] = 0;
  const std::string utf8 = plat::WideToUtf8(std::u16string_view(g_ansiWideBuffer, wide.size()));
  // Checked apart from the UTF-16 length because UTF-8 can need more units: 100 characters of
  // three bytes pass the first test but need 301 bytes here.
  if (utf8.size() + 1 > static_cast<size_t>(kAnsiBufferSize))
    return;
  std::memcpy(destination, utf8.c_str(), utf8.size() + 1);
}

} // namespace lw
