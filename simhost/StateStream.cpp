#include "StateStream.h"

#include <algorithm>
#include <cstring>

namespace sim {

namespace {

extern "C" void SimWriteI4(void *data, const int *values, int n) {
  auto *out = static_cast<StateWriter *>(data);
  for (int i = 0; i < n; ++i) {
    const uint32_t v = static_cast<uint32_t>(values[i]);
    for (int shift = 24; shift >= 0; shift -= 8)
      out->bytes.push_back(static_cast<uint8_t>(v >> shift));
  }
}

extern "C" void SimWriteStr(void *data, const char *text) {
  auto *out = static_cast<StateWriter *>(data);
  for (const char *p = text ? text : ""; *p; ++p)
    out->bytes.push_back(static_cast<uint8_t>(*p));
  out->bytes.push_back(0);
}

extern "C" int SimReadI4(void *data, int *values, int n) {
  auto *in = static_cast<StateReader *>(data);
  if (in->Fails())
    return 0;
  int read = 0;
  for (; read < n && in->at + 4 <= in->bytes.size(); ++read, in->at += 4) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
      v = (v << 8) | in->bytes[in->at + k];
    values[read] = static_cast<int>(v);
  }
  return read;
}

extern "C" int SimReadStr(void *data, char *buf, int max) {
  auto *in = static_cast<StateReader *>(data);
  if (in->Fails() || in->at >= in->bytes.size() || max <= 0)
    return -1;
  const auto begin = in->bytes.begin() + static_cast<long>(in->at);
  const auto zero = std::find(begin, in->bytes.end(), uint8_t{0});
  if (zero == in->bytes.end())
    return -1; // a string cut off by the end of the data
  const size_t length = static_cast<size_t>(zero - begin);
  // A host copies at most max bytes; a longer text is left without its zero.
  const size_t copied = std::min(length + 1, static_cast<size_t>(max));
  std::memcpy(buf, &*begin, copied);
  in->at += length + 1;
  return static_cast<int>(length + 1);
}

} // namespace

LWSaveState StateWriter::State() {
  return LWSaveState{0, this, SimWriteI4, SimWriteStr};
}

LWLoadState StateReader::State() {
  return LWLoadState{0, this, SimReadI4, SimReadStr};
}

} // namespace sim
