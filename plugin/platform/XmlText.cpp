/*
 * Plain string edits that need no XML parser: trimming, and cutting the encoding out of a
 * declaration, which returns the text unchanged as soon as a step fails to match.
 */
#include "XmlDocument.h"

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

std::u16string RemoveDeclaredEncoding(std::u16string_view text) {
  std::u16string out(text);
  // The sixth character must be white space, so a target such as xml-stylesheet is left alone.
  if (out.compare(0, 5, u"<?xml") != 0 || out.size() < 6 || !IsXmlSpace(out[5]))
    return out;
  const size_t end = out.find(u"?>");
  if (end == std::u16string::npos)
    return out;
  // The pseudo-attributes are version, encoding and standalone, in that order, each preceded by
  // white space; a quoted value cannot hold the other quote.
  size_t at = out.find(u"encoding", 5);
  if (at == std::u16string::npos || at > end || !IsXmlSpace(out[at - 1]))
    return out;
  size_t start = at;
  while (start > 5 && IsXmlSpace(out[start - 1]))
    --start;
  size_t i = at + 8;
  while (i < end && IsXmlSpace(out[i]))
    ++i;
  if (i >= end || out[i] != u'=')
    return out;
  ++i;
  while (i < end && IsXmlSpace(out[i]))
    ++i;
  if (i >= end || (out[i] != u'"' && out[i] != u'\''))
    return out;
  const size_t close = out.find(out[i], i + 1);
  if (close == std::u16string::npos || close >= end)
    return out;
  // Cuts from the white space before the name through the closing quote: version="1.0"
  // encoding="UTF-8"?> becomes version="1.0"?>.
  out.erase(start, close + 1 - start);
  return out;
}

} // namespace plat
