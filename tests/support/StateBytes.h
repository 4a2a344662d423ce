// The bytes of a scene state record as the simulated host stores them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kztest {

// Version, count (4 bytes each, most significant first), then each text with its zero.
inline std::vector<uint8_t> State(int version, int count, const std::vector<std::string> &paths) {
  std::vector<uint8_t> bytes;
  for (int v : {version, count})
    for (int shift = 24; shift >= 0; shift -= 8)
      bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
  for (const auto &p : paths) {
    bytes.insert(bytes.end(), p.begin(), p.end());
    bytes.push_back(0);
  }
  return bytes;
}

} // namespace kztest
