/*
 * Splits a command line into words and reads flags and hexadecimal ids from them. No state is
 * kept: a caller passes the position ReadToken returns to the next call, until it gives null.
 */
#include "CommandTokens.h"

#include <cctype>
#include <cstring>

namespace lwp::csp {

namespace {

// Copies [begin, end) into the buffer; false (and an empty buffer) when it does not fit.
bool CopyToken(char (&buffer)[kTokenSize], const char *begin, const char *end) {
  const size_t length = size_t(end - begin);
  // 511 bytes still fit; 512 would leave no room for the ending zero.
  if (length >= size_t(kTokenSize)) {
    buffer[0] = 0;
    return false;
  }
  std::memcpy(buffer, begin, length);
  buffer[length] = 0;
  return true;
}

} // namespace

const char *ReadToken(char (&buffer)[kTokenSize], const char *text) {
  buffer[0] = 0;
  if (!text)
    return nullptr;
  while (*text == ' ')
    ++text;
  if (!*text)
    return nullptr;
  if (*text == '"' || *text == '\'') {
    // Quotes of the other kind are plain text inside a token: 'a "b"' gives a "b".
    const char *close = std::strchr(text + 1, *text);
    if (!close || !CopyToken(buffer, text + 1, close))
      return nullptr;
    return close + 1;
  }
  const char *end = text;
  while (*end && *end != ' ')
    ++end;
  if (!CopyToken(buffer, text, end))
    return nullptr;
  // At the end of the text the position stays on the zero, so the next call returns null instead
  // of reading past it.
  return *end ? end + 1 : end;
}

bool IsTrueFlag(const char *token) {
  if (!token)
    return false;
  static const char *const kTrue[] = {"true", "on", "1"};
  for (const char *word : kTrue) {
    size_t i = 0;
    while (token[i] && word[i] &&
           std::tolower(static_cast<unsigned char>(token[i])) ==
               static_cast<unsigned char>(word[i]))
      ++i;
    // Both must end together, so "tru" and "true1" fail.
    if (!token[i] && !word[i])
      return true;
  }
  return false;
}

uint32_t ParseHexItemId(const char *text) {
  if (!text)
    return 0;
  while (std::isspace(static_cast<unsigned char>(*text)))
    ++text;
  bool negative = false;
  if (*text == '+' || *text == '-')
    negative = *text++ == '-';
  // Without a digit after it the prefix is not skipped, and "0x" reads as its leading 0.
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
      std::isxdigit(static_cast<unsigned char>(text[2])))
    text += 2;
  uint32_t value = 0; // wraps: the low 32 bits of the number
  for (; std::isxdigit(static_cast<unsigned char>(*text)); ++text) {
    const int c = std::tolower(static_cast<unsigned char>(*text));
    // "1A" gives 1, then 1 * 16 + 10 = 26.
    value = value * 16u + uint32_t(c <= '9' ? c - '0' : c - 'a' + 10);
  }
  return negative ? 0u - value : value;
}

} // namespace lwp::csp
