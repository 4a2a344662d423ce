// Files by path. Paths are byte strings in the system's ANSI code page.
#pragma once

#include <string>

namespace plat {

// The shell's test: true for an existing file or folder.
bool FileExists(const std::string &path);
// Renames a file; false, changing nothing, when `to` exists or the rename fails.
bool RenameFile(const std::string &from, const std::string &to);
// Moves a file onto `to`, replacing a file of that name in one step; false, changing nothing,
// when that fails.
bool MoveFileOver(const std::string &from, const std::string &to);
// Deletes a file; false when it could not be deleted.
bool RemoveFile(const std::string &path);
// The whole file in byte mode; false when it cannot be opened, sized or read. `bytes` holds what
// was actually read (a file that shrank while being read gives the shorter text).
bool ReadWholeFile(const std::string &path, std::string &bytes);

} // namespace plat
