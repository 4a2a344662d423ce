#include "SceneState.h"

namespace lw {

void SaveFileList(const LWSaveState &state, const CPtrArray<CStr> &paths) {
  const int version = 1;
  const int count = static_cast<int>(paths.GetCount());
  state.writeI4(state.writeData, &version, 1);
  state.writeI4(state.writeData, &count, 1);
  for (uint32_t i = 0; i < paths.GetCount(); ++i)
    state.writeStr(state.writeData, paths.GetAt(i).Text());
}

void LoadFileList(const LWLoadState &state, CPtrArray<CStr> &paths) {
  int version = 0, count = 0;
  if (state.readI4(state.readData, &version, 1) != 1 ||
      state.readI4(state.readData, &count, 1) != 1 || count < 1)
    return;
  for (int i = 0; i < count; ++i) {
    char path[kStatePathBufferSize] = "";
    const int read = state.readStr(state.readData, path, kStatePathBufferSize);
    // A read that takes nothing from the state means its end (or an error that ends it): the
    // rest of a count that promised more is not tried path by path.
    if (read < 1)
      return;
    path[kStatePathBufferSize - 1] = 0;
    if (path[0] != 0)
      paths.Add().Assign(path);
  }
}

} // namespace lw
