// The byte stream behind the simulated host's save-state and load-state functions. Values are 4
// bytes, most significant first; strings are their bytes and a zero.
#pragma once

#include <lwmaster.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

// What a master handler's save callback writes.
struct StateWriter {
  std::vector<uint8_t> bytes;
  // Save-state functions that append to `bytes`; valid while this writer lives.
  LWSaveState State();
};

// What a load callback reads. readStr copies at most its buffer size and then leaves a longer
// text without its zero, as a host may; a string without its zero at the end of the data reads
// as the end (-1).
struct StateReader {
  std::vector<uint8_t> bytes;
  size_t at = 0;
  int calls = 0;
  int failingRead = 0; // the read call (from 1) that fails; 0 none
  bool Fails() { return ++calls == failingRead; }
  // Load-state functions that read from `bytes`; valid while this reader lives.
  LWLoadState State();
};

} // namespace sim
