/*
 * Converts between text and the numbers and colours of the character file without consulting the C
 * locale. The integer and float parsers first reduce the text to its ASCII part and take the sign
 * themselves, then convert the digits. Values are capped before they are narrowed, and unusable
 * input gives zero or, for a colour, no change.
 */
#include "XmlValues.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace lwp::csp {

namespace {

bool IsCSpace(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Saturating decimal digits from `at`; advances past them. False when there is no digit.
bool ReadDigits(std::string_view text, size_t &at, int64_t &value) {
  const size_t start = at;
  value = 0;
  // The cap of 2^32 lies beyond the 32-bit range, so Saturate still recognises an overflow, while
  // value * 10 + 9 stays far inside 64 bits. Digits past the cap are still consumed, so the caller
  // continues after the whole number.
  for (; at < text.size() && IsDigit(text[at]); ++at)
    value = std::min<int64_t>(value * 10 + (text[at] - '0'), int64_t{1} << 32);
  return at > start;
}

int32_t Saturate(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max())
    return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min())
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// The ASCII prefix of the text after leading white space; other characters end it.
std::string AsciiAfterSpace(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && IsCSpace(text[i]))
    ++i;
  std::string out;
  // An embedded null character ends the prefix too.
  for (; i < text.size() && text[i] > 0 && text[i] < 0x80; ++i)
    out += static_cast<char>(text[i]);
  return out;
}

} // namespace

bool ParseColor(CColor &color, std::string_view text) {
  int64_t parts[3] = {};
  size_t at = 0;
  for (int part = 0; part < 3; ++part) {
    while (at < text.size() && IsBlank(text[at]))
      ++at;
    // Signs are not accepted, so "-1,0,0" fails here.
    if (!ReadDigits(text, at, parts[part]))
      return false;
    while (at < text.size() && IsBlank(text[at]))
      ++at;
    if (part < 2) {
      if (at >= text.size() || text[at] != ',')
        return false;
      ++at;
    }
  }
  if (at != text.size())
    return false;
  // Written only after the whole text has matched. 300 is stored as 44 (300 - 256), and a number
  // too large for 32 bits saturates to 2147483647 and is stored as 255.
  color = {static_cast<uint8_t>(Saturate(parts[0]) & 0xFF),
           static_cast<uint8_t>(Saturate(parts[1]) & 0xFF),
           static_cast<uint8_t>(Saturate(parts[2]) & 0xFF)};
  return true;
}

int32_t ParseXmlInt(std::u16string_view text) {
  const std::string ascii = AsciiAfterSpace(text);
  size_t at = 0;
  bool negative = false;
  if (at < ascii.size() && (ascii[at] == '+' || ascii[at] == '-'))
    negative = ascii[at++] == '-';
  int64_t value = 0;
  if (!ReadDigits(ascii, at, value))
    return 0;
  // "-99999999999" is capped at 2^32, negated, and comes out as -2147483648.
  return Saturate(negative ? -value : value);
}

double ParseXmlFloat(std::u16string_view text) {
  const std::string ascii = AsciiAfterSpace(text);
  size_t at = 0;
  bool negative = false;
  if (at < ascii.size() && (ascii[at] == '+' || ascii[at] == '-'))
    negative = ascii[at++] == '-';
  auto format = std::chars_format::general;
  // std::from_chars accepts neither a leading plus nor a "0x" prefix, so both are consumed here;
  // the | 0x20 lets "0X" count as well.
  const bool hex = ascii.size() >= at + 2 && ascii[at] == '0' && (ascii[at + 1] | 0x20) == 'x';
  if (hex) {
    format = std::chars_format::hex;
    at += 2;
  }
  // std::from_chars would accept a minus of its own, so without this test "--5" would be read as a
  // number.
  if (at >= ascii.size() || ascii[at] == '+' || ascii[at] == '-')
    return negative ? -0.0 : 0.0;
  double value = 0.0;
  const char *first = ascii.data() + at, *last = ascii.data() + ascii.size();
  const auto [end, error] = std::from_chars(first, last, value, format);
  if (error == std::errc::invalid_argument)
    return negative ? -0.0 : 0.0;
  if (error == std::errc::result_out_of_range) {
    // Overflow gives infinity; underflow (a negative exponent, or no integer digit) gives 0.
    const std::string_view number(first, static_cast<size_t>(end - first));
    const size_t exponent = number.find_first_of(hex ? "pP" : "eE");
    // "1e-999" has a minus after its exponent letter and becomes 0, while "1e999" has none and
    // becomes infinity.
    const bool tiny = exponent != std::string_view::npos ? number.substr(exponent + 1, 1) == "-"
                                                         : number[0] == '0' || number[0] == '.';
    value = tiny ? 0.0 : HUGE_VAL;
  }
  return negative ? -value : value;
}

std::string FormatFixed5(double value) {
  // The largest double has 309 integer digits; with sign, point and five decimals that is 316
  // characters, so the buffer holds every finite value.
  char buffer[400];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 5);
  if (error != std::errc())
    return "0.00000";
  return std::string(buffer, end);
}

int32_t TruncateToInt(double value) {
  if (std::isnan(value))
    return 0;
  // The limits are tested before the cast because converting an out-of-range double to an integer
  // is undefined.
  if (value >= 2147483647.0)
    return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0)
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

} // namespace lwp::csp
