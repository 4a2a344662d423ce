// Reading transcripts in tests.
#pragma once

#include <simhost/Transcript.h>

#include <string>
#include <vector>

namespace kztest {

// Transcript lines from `from` on that start with `prefix`.
inline std::vector<std::string> LinesSince(const sim::Transcript &log, size_t from,
                                           const std::string &prefix = "") {
  std::vector<std::string> out;
  const auto &lines = log.Lines();
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i].compare(0, prefix.size(), prefix) == 0)
      out.push_back(lines[i]);
  return out;
}

} // namespace kztest
