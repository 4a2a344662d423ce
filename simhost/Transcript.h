// The simulated host's record of everything a module asked of it, one event a line, in order.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace sim {

class Transcript {
public:
  // Appends one line; line breaks inside it are written as \n so every event stays one line.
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
