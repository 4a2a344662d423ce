/*
 * Scans, cuts and converts byte texts such as paths, names and quoted arguments. The
 * character-aware functions walk forward from a known character start in steps of CharLength,
 * because whether a byte stands alone depends on the bytes before it. IsCharStart, FindText and
 * FindLastChar are such walks, and IsLwoPath and ReplaceAll build on them. Trim, SplitQuotedArgs
 * and HasXmlExtension compare plain bytes instead. The only state kept here is the wide buffer
 * that AnsiToUtf8 fills.
 */
#include "TextFunctions.h"

#include "lwtool2.h"

#include <platform/CodePage.h>

#include <cstring>

namespace lw {

namespace {

char16_t g_ansiWideBuffer[kAnsiBufferSize];

} // namespace

size_t CharLength(std::string_view text, size_t at) {
  // A lead byte at the very end counts as 1, so a walk never steps past the text's size.
  return plat::IsAnsiLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() &&
                 text[at + 1] != '\0'
             ? 2
             : 1;
}

bool IsCharStart(std::string_view text, size_t at) {
  size_t i = 0;
  while (i < at)
    i += CharLength(text, i);
  // A walk that jumps over `at` ends beyond it: with a two-byte character at 0 and `at` 1, i goes
  // from 0 to 2 and the result is false.
  return i == at;
}

size_t FindText(std::string_view text, std::string_view pattern, size_t from) {
  // The sum on the left avoids subtracting sizes, which would wrap around for a pattern longer
  // than the text.
  for (size_t i = from; i + pattern.size() <= text.size(); i += CharLength(text, i))
    if (text.compare(i, pattern.size(), pattern) == 0)
      return i;
  return std::string_view::npos;
}

size_t FindLastChar(std::string_view text, std::string_view set) {
  size_t found = std::string_view::npos;
  // Runs forward to the end and keeps the latest hit; a backward search could stop on the second
  // byte of a character.
  for (size_t i = 0; i < text.size(); i += CharLength(text, i))
    if (set.find(text[i]) != std::string_view::npos)
      found = i;
  return found;
}

bool HasLineBreak(std::string_view text) {
  return FindLastChar(text, "\r\n") != std::string_view::npos;
}

bool IsLwoPath(const CStr &path) {
  const std::string_view text = path.Text();
  const size_t slash = FindLastChar(text, "\\");
  if (slash == std::string_view::npos)
    return false;
  const std::string_view last = text.substr(slash + 1);
  return last.size() > 4 && last.substr(last.size() - 4) == ".lwo" &&
         IsCharStart(last, last.size() - 4) && !HasLineBreak(text.substr(0, slash));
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
  if (pattern.empty())
    return text;
  std::string out;
  size_t from = 0;
  // Replacing "aa" by "b" in "aaa": the hit at 0 gives "b" and from = 2, nothing fits there, and
  // the tail "a" makes "ba".
  for (size_t at = FindText(text, pattern); at != std::string::npos;
       at = FindText(text, pattern, from)) {
    out.append(text, from, at - from);
    out += replacement;
    from = at + pattern.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

std::string Trim(const std::string &text, const char *set) {
  bool member[256] = {};
  for (const char *p = set ? set : ""; *p; ++p)
    member[static_cast<unsigned char>(*p)] = true;
  size_t first = 0;
  while (first < text.size() && member[static_cast<unsigned char>(text[first])])
    ++first;
  if (first == text.size())
    return {};
  size_t last = text.size() - 1;
  // Needs no bound: the byte at `first` is not in the set and stops it.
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
    open = close + 1;
  }
  return tokens;
}

std::string ExtractFileName(const std::string &path) {
  // path = folder, separators, name; the folder is not empty and ends in a name character
  const size_t npos = std::string::npos;
  size_t lastSeparator = npos, runStart = npos, folderSeparator = npos;
  for (size_t i = 0; i < path.size(); i += CharLength(path, i)) {
    if (path[i] != '\\' && path[i] != '/')
      continue;
    // For "C:\a\\b.txt" the separators at 4 and 5 form one run: runStart is 4, folderSeparator
    // stays 2, and the name starts at 6.
    if (lastSeparator == npos || lastSeparator + 1 != i) { // a new run of separators
      folderSeparator = lastSeparator;
      runStart = i;
    }
    lastSeparator = i;
  }
  if (lastSeparator == npos || lastSeparator + 1 == path.size() || runStart == 0)
    return {};
  if (folderSeparator != npos && HasLineBreak(std::string_view(path).substr(0, folderSeparator)))
    return {};
  return path.substr(lastSeparator + 1);
}

bool HasXmlExtension(std::string_view name) {
  if (name.size() < 4)
    return false;
  const std::string_view tail = name.substr(name.size() - 4);
  // Setting bit 0x20 folds an ASCII capital to lower case: 'X' 0x58 becomes 'x' 0x78.
  return tail[0] == '.' && (tail[1] | 0x20) == 'x' && (tail[2] | 0x20) == 'm' &&
         (tail[3] | 0x20) == 'l';
}

void AnsiToUtf8(const char *text, char *destination) {
  // Terminated first, so each early return leaves the empty text.
  destination[0] = 0;
  if (!text)
    return;
  const std::u16string wide = plat::AnsiToWide(text);
  if (wide.size() + 1 > static_cast<size_t>(kAnsiBufferSize))
    return;
  std::memcpy(g_ansiWideBuffer, wide.data(), wide.size() * sizeof(char16_t));
  g_ansiWideBuffer[wide.size()] = 0;
  const std::string utf8 = plat::WideToUtf8(std::u16string_view(g_ansiWideBuffer, wide.size()));
  if (utf8.size() + 1 > static_cast<size_t>(kAnsiBufferSize))
    return;
  std::memcpy(destination, utf8.c_str(), utf8.size() + 1);
}

} // namespace lw
