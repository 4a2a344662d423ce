// The host's "File Request 3" requester for one file.
#pragma once

#include <string>

namespace lw {

// Runs the requester of `type` (FREQ_LOAD or FREQ_SAVE) with the title, the file type, the
// start folder and base name (each at most 511 bytes); the chosen full name, or "" when the
// service is missing, its activation fails or the user cancels.
std::string RequestFile(int type, const char *title, const char *fileType,
                        const std::string &folder = "", const std::string &baseName = "");

} // namespace lw
