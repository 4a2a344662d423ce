// Files by path. Paths are byte strings in the system's ANSI code page.
#pragma once

#include <string>

namespace plat {

// The shell's test: true for an existing file or folder.
bool FileExists(const std::string &path);
// True for an existing regular file: not a folder, a named pipe or a device.
bool IsRegularFile(const std::string &path);
// True when the path names a regular file that opens for reading. Never waits: a named pipe
// without a writer, a folder or a device answers false at once.
bool CanReadFile(const std::string &path);
// Moves a file onto `to`, replacing a file of that name in one step; false, changing nothing,
// when that fails.
bool MoveFileOver(const std::string &from, const std::string &to);
// Deletes a file; false when it could not be deleted.
bool RemoveFile(const std::string &path);
// The whole of a regular file; false when it cannot be opened, is no regular file (a folder, a
// named pipe: refused at once, never waited for), or cannot be sized or read. `bytes` holds what
// was actually read (a file that shrank while being read gives the shorter text).
bool ReadWholeFile(const std::string &path, std::string &bytes);

} // namespace plat
