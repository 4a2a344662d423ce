// The simulated host's record of everything a module asked of it, one event a line, in order.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// The texts of transcript lines. A text that runs to the end of its line (a command line, a
// status text, a note) shows `\` as `\\`, a line feed as \n, a carriage return as \r and every
// other byte outside printable ASCII as \xNN; a text in double quotes also shows `"` as `\"`.
// UnescapeText reads both forms back (the escapes of scenario words).
std::string EscapeText(std::string_view text);
std::string QuoteText(std::string_view text);
// As above; null as null.
std::string QuoteText(const char *text);
// Turns \\, \", \n, \r and \xNN (two hex digits) into their bytes; a backslash before anything
// else stays as written.
std::string UnescapeText(std::string_view text);

class Transcript {
public:
  // Appends one line. Bytes outside printable ASCII that reach it unescaped are written as
  // EscapeText writes them, so every event stays one line of plain text.
  void Add(const std::string &line);
  const std::vector<std::string> &Lines() const { return m_lines; }
  void Clear() { m_lines.clear(); }
  // Lines that start with `prefix`, in order.
  std::vector<std::string> Starting(const std::string &prefix) const;
  bool Contains(const std::string &line) const;
  // 0-based index of the first line equal to `line` at or after `from`, or -1.
  int Find(const std::string &line, size_t from = 0) const;
  // Every new line is also written to `out` (null stops echoing).
  void Echo(std::ostream *out) { m_echo = out; }

private:
  std::vector<std::string> m_lines;
  std::ostream *m_echo = nullptr;
};

} // namespace sim
