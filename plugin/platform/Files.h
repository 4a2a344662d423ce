// Files by path. Paths are byte strings in the system's ANSI code page, of any length the system
// takes: on Windows a path of 260 characters or more (past the narrow file functions' limit) goes
// to the wide functions as an absolute path with the long-path prefix.
#pragma once

#include <string>
#include <string_view>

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
// Creates the file (replacing a file of that name) and writes the bytes; false when it cannot be
// created, written or closed. `opened` tells whether it was created, so that a caller can remove
// what a failed write left.
bool WriteWholeFile(const std::string &path, std::string_view bytes, bool &opened);
// The whole of a regular file; false when it cannot be opened, is no regular file (a folder, a
// named pipe: refused at once, never waited for), or cannot be sized or read. `bytes` holds what
// was actually read (a file that shrank while being read gives the shorter text).
bool ReadWholeFile(const std::string &path, std::string &bytes);

} // namespace plat
