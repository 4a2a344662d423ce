#include "XmlDocument.h"

#include "CodePage.h"

#include <cstdint>
#include <cstring>

namespace plat {

namespace {

bool IsXmlSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

} // namespace

std::u16string TrimXmlSpace(std::u16string_view text) {
  size_t first = 0, last = text.size();
  while (first < last && IsXmlSpace(text[first]))
    ++first;
  // For text of white space alone, first has already met last, so the result is empty.
  while (last > first && IsXmlSpace(text[last - 1]))
    --last;
  return std::u16string(text.substr(first, last - first));
}

namespace {

template <class Char> bool IsSpaceUnit(Char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

template <class Char>
bool FindEncoding(std::basic_string_view<Char> text, size_t &start, size_t &end) {
  constexpr Char kXml[] = {'<', '?', 'x', 'm', 'l'};
  constexpr Char kEncoding[] = {'e', 'n', 'c', 'o', 'd', 'i', 'n', 'g'};
  constexpr Char kClose[] = {'?', '>'};
  using View = std::basic_string_view<Char>;
  if (text.size() < 6 || text.compare(0, 5, View(kXml, 5)) != 0 || !IsSpaceUnit(text[5]))
    return false;
  const size_t close = text.find(View(kClose, 2));
  if (close == View::npos)
    return false;
  // The pseudo-attributes are version, encoding and standalone, in that order, each preceded by
  // white space; a quoted value cannot hold the other quote.
  const size_t at = text.find(View(kEncoding, 8), 5);
  if (at == View::npos || at > close || !IsSpaceUnit(text[at - 1]))
    return false;
  size_t from = at;
  while (from > 5 && IsSpaceUnit(text[from - 1]))
    --from;
  size_t i = at + 8;
  while (i < close && IsSpaceUnit(text[i]))
    ++i;
  if (i >= close || text[i] != '=')
    return false;
  ++i;
  while (i < close && IsSpaceUnit(text[i]))
    ++i;
  if (i >= close || (text[i] != '"' && text[i] != '\''))
    return false;
  const size_t quote = text.find(text[i], i + 1);
  if (quote == View::npos || quote >= close)
    return false;
  start = from;
  end = quote + 1;
  return true;
}

} // namespace

bool FindDeclaredEncoding(std::string_view text, size_t &start, size_t &end) {
  return FindEncoding(text, start, end);
}
bool FindDeclaredEncoding(std::u16string_view text, size_t &start, size_t &end) {
  return FindEncoding(text, start, end);
}

std::u16string RemoveDeclaredEncoding(std::u16string_view text) {
  std::u16string out(text);
  size_t start = 0, end = 0;
  if (FindDeclaredEncoding(text, start, end))
    out.erase(start, end - start);
  return out;
}

bool IsAsciiText(std::string_view bytes) {
  // Eight bytes at a time: a whole file text is tested before every parse.
  size_t i = 0;
  uint64_t high = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, bytes.data() + i, 8);
    high |= word;
  }
  for (; i < bytes.size(); ++i)
    high |= static_cast<unsigned char>(bytes[i]);
  return (high & 0x8080808080808080u) == 0;
}

bool AnsiKeepsAscii() {
  static unsigned checked = 0;
  static bool same = false;
  if (const unsigned codePage = GetAnsiCodePage(); codePage != checked) {
    std::string ascii;
    std::u16string wide;
    for (int c = 1; c < 0x80; ++c) {
      ascii += static_cast<char>(c);
      wide += static_cast<char16_t>(c);
    }
    same = AnsiToWide(ascii) == wide;
    checked = codePage;
  }
  return same;
}

} // namespace plat
