#include "SceneState.h"

namespace lw {

namespace {

// Writes the record of `count` paths, path(i) giving the text of path i.
template <class Path> void SaveRecord(const LWSaveState &state, int count, Path &&path) {
  const int version = 1;
  state.writeI4(state.writeData, &version, 1);
  state.writeI4(state.writeData, &count, 1);
  for (int i = 0; i < count; ++i)
    state.writeStr(state.writeData, path(i));
}

// Calls add(text) for every accepted path of the record.
template <class Add> void LoadRecord(const LWLoadState &state, Add &&add) {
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
      add(path);
  }
}

} // namespace

void SaveFileList(const LWSaveState &state, const CPtrArray<CStr> &paths) {
  SaveRecord(state, static_cast<int>(paths.GetCount()),
             [&](int i) { return paths.GetAt(uint32_t(i)).Text(); });
}

void SaveFileList(const LWSaveState &state, const std::vector<std::string> &paths) {
  SaveRecord(state, static_cast<int>(paths.size()),
             [&](int i) { return paths[size_t(i)].c_str(); });
}

void LoadFileList(const LWLoadState &state, CPtrArray<CStr> &paths) {
  LoadRecord(state, [&](const char *path) { paths.Add().Assign(path); });
}

void LoadFileList(const LWLoadState &state, std::vector<std::string> &paths) {
  LoadRecord(state, [&](const char *path) { paths.emplace_back(path); });
}

} // namespace lw
