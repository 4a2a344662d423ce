#include "Transcript.h"

namespace sim {

void Transcript::Add(const std::string &line) {
  std::string clean;
  clean.reserve(line.size());
  for (char c : line) {
    if (c == '\n')
      clean += "\\n";
    else if (c == '\r')
      clean += "\\r";
    else
      clean += c;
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
