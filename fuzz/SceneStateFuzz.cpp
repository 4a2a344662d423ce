// Fuzz target: any bytes as a master handler's scene state record (version, count, paths),
// handed over by the simulated host's load-state functions (4-byte values most significant
// byte first, strings ended by a zero and cut at the reader's buffer). The first byte names a
// read call that fails (0: none). The paths read must save and read back the same.
#include <common/SceneState.h>

#include <simhost/StateStream.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Read(sim::StateReader &in) {
  CPtrArray<CStr> paths;
  const LWLoadState state = in.State();
  lw::LoadFileList(state, paths);
  std::vector<std::string> out;
  for (uint32_t i = 0; i < paths.GetCount(); ++i)
    out.emplace_back(paths.GetAt(i).Text());
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0)
    return 0;
  sim::StateReader in;
  in.failingRead = data[0];
  in.bytes.assign(data + 1, data + size);
  const std::vector<std::string> paths = Read(in);

  CPtrArray<CStr> kept;
  for (const std::string &path : paths) {
    if (path.empty() || path.size() >= size_t(lw::kStatePathBufferSize))
      __builtin_trap(); // an empty path is skipped and a read text ends within its buffer
    kept.Add().Assign(path.c_str());
  }
  sim::StateWriter saved;
  lw::SaveFileList(saved.State(), kept);
  sim::StateReader again;
  again.bytes = saved.bytes;
  if (Read(again) != paths)
    __builtin_trap(); // the stored paths read back as they were
  return 0;
}
