// Whole-text integer parsing for the simulated host's verbs and controls.
#pragma once

#include <cstdlib>
#include <string>

namespace sim {

// True when the whole text is one integer (base 0: decimal, 0x... hexadecimal, 0... octal).
inline bool ParseWholeInt(const std::string &text, int &value, int base = 0) {
  char *end = nullptr;
  const long v = std::strtol(text.c_str(), &end, base);
  if (text.empty() || *end)
    return false;
  value = static_cast<int>(v);
  return true;
}

} // namespace sim
