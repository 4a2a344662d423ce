// Texts handed back by the host: a null pointer reads as the empty text.
#pragma once

#include <string>

namespace lw {

inline std::string HostText(const char *text) {
  return text ? std::string(text) : std::string();
}

} // namespace lw
