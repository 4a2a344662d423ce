/*
 * Turns arbitrary bytes into one-line printable text and back, and stores and searches the lines
 * made from it. Escape does the work for both EscapeText and QuoteText, and UnescapeText reverses
 * it. Transcript::Add has its own loop but shares Printable and AppendEscaped with Escape, so both
 * spell a non-printing byte alike. Stored lines keep the order of the Add calls, which the indices
 * that Find returns rely on.
 */
#include "Transcript.h"

#include <cstdio>

namespace sim {

namespace {

bool Printable(unsigned char c) {
  return c >= 0x20 && c < 0x7F;
}

// Appends a byte outside printable ASCII as its escape.
void AppendEscaped(std::string &out, unsigned char c) {
  if (c == '\n') {
    out += "\\n";
  } else if (c == '\r') {
    out += "\\r";
  } else {
    // The escape takes four characters and a terminator; the unsigned parameter keeps a byte such
    // as 0xE9 from widening to a negative int.
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    out += hex;
  }
}

std::string Escape(std::string_view text, bool quotes) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' || (quotes && c == '"')) {
      out += '\\';
      out += ch;
    } else if (!Printable(c)) {
      AppendEscaped(out, c);
    } else {
      out += ch;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

} // namespace

std::string EscapeText(std::string_view text) {
  return Escape(text, false);
}

std::string QuoteText(std::string_view text) {
  return "\"" + Escape(text, true) + "\"";
}

std::string QuoteText(const char *text) {
  return text ? QuoteText(std::string_view(text)) : std::string("null");
}

std::string UnescapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end sees 0 here and is copied as it stands.
    const char next = i + 1 < text.size() ? text[i + 1] : 0;
    if (text[i] != '\\' || !next) {
      out += text[i];
    } else if (next == '\\' || next == '"') {
      out += next;
      ++i;
    } else if (next == 'n' || next == 'r') {
      out += next == 'n' ? '\n' : '\r';
      ++i;
    } else if (next == 'x' && i + 3 < text.size() && HexDigit(text[i + 2]) >= 0 &&
               HexDigit(text[i + 3]) >= 0) {
      // For \x41 this gives 4 * 16 + 1 = 65, the letter A; the index then skips the three
      // characters after the backslash.
      out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

void Transcript::Add(const std::string &line) {
  std::string clean;
  clean.reserve(line.size());
  // Backslashes pass through unchanged, because escaping them here would double those of a text
  // that EscapeText or QuoteText already treated.
  for (const char ch : line) {
    if (Printable(static_cast<unsigned char>(ch)))
      clean += ch;
    else
      AppendEscaped(clean, static_cast<unsigned char>(ch));
  }
  m_lines.push_back(clean);
  if (m_echo)
    *m_echo << clean << '\n';
}

std::vector<std::string> Transcript::Starting(const std::string &prefix) const {
  std::vector<std::string> out;
  for (const auto &line : m_lines)
    if (line.compare(0, prefix.size(), prefix) == 0)
      out.push_back(line);
  return out;
}

bool Transcript::Contains(const std::string &line) const {
  return Find(line) >= 0;
}

int Transcript::Find(const std::string &line, size_t from) const {
  for (size_t i = from; i < m_lines.size(); ++i)
    if (m_lines[i] == line)
      return static_cast<int>(i);
  return -1;
}

} // namespace sim
