// The scene state record both master handlers keep in the scene: a version (1), a count and one
// string per File list path.
#pragma once

#include "CPtrArray.h"
#include "CStr.h"

#include <lwmaster.h>

#include <string>
#include <vector>

namespace lw {

// Size of the buffer each stored path is read into; longer paths are cut to 511 bytes.
inline constexpr int kStatePathBufferSize = 512;

// Writes version 1, the number of paths and every path in order (an empty one as "").
void SaveFileList(const LWSaveState &state, const CPtrArray<CStr> &paths);
void SaveFileList(const LWSaveState &state, const std::vector<std::string> &paths);
// Appends the stored paths to `paths`. Nothing more is read when the version or the count
// cannot be read or the count is below 1; an empty path is skipped, and the first path that
// cannot be read ends the list (the count of a broken record may promise billions). The version
// is not checked. Every text read is terminated.
void LoadFileList(const LWLoadState &state, CPtrArray<CStr> &paths);
void LoadFileList(const LWLoadState &state, std::vector<std::string> &paths);

} // namespace lw
