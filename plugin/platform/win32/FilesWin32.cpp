/*
 * Tests, reads and replaces files through the ANSI Win32 calls. CanReadFile and ReadWholeFile
 * share one opening step that accepts only files on a disk, and close the handle they get from it;
 * the other tests go by the path alone. ReadWholeFile collects the bytes in a local string, so a
 * failure leaves the caller's string unchanged.
 */
#include "../Files.h"

#include <windows.h>

#include <shlwapi.h>

#include <algorithm>
#include <exception>

namespace plat {

namespace {

// A handle opened for reading that names a file on a disk, or INVALID_HANDLE_VALUE. A folder does
// not open without backup semantics; pipes and devices are refused by their type.
HANDLE OpenRegularFile(const std::string &path) {
  // Sharing for writing lets a file open even while another program holds it open to write.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE && GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

} // namespace

bool FileExists(const std::string &path) {
  return PathFileExistsA(path.c_str()) != FALSE;
}

bool IsRegularFile(const std::string &path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

bool CanReadFile(const std::string &path) {
  HANDLE file = OpenRegularFile(path);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  CloseHandle(file);
  return true;
}

bool ReadWholeFile(const std::string &path, std::string &bytes) {
  HANDLE file = OpenRegularFile(path);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  LARGE_INTEGER size{};
  std::string text;
  bool ok = GetFileSizeEx(file, &size) != FALSE && size.QuadPart >= 0;
  try {
    if (ok)
      text.resize(static_cast<size_t>(size.QuadPart));
  } catch (const std::exception &) {
    // The exception stops here so that the handle is still closed below.
    ok = false;
  }
  size_t count = 0;
  while (ok && count < text.size()) {
    // ReadFile counts in a DWORD, so each call asks for at most 1 GiB; a 2.5 GiB file needs at
    // least three calls.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - count, 1u << 30));
    DWORD read = 0;
    ok = ReadFile(file, text.data() + count, chunk, &read, nullptr) != FALSE;
    if (!ok || read == 0)
      break;
    count += read;
  }
  CloseHandle(file);
  if (!ok)
    return false;
  // If the file shrank after its size was taken, the loop ended early and the unread tail is cut
  // off.
  text.resize(count);
  bytes = std::move(text);
  return true;
}

bool MoveFileOver(const std::string &from, const std::string &to) {
  // Without MOVEFILE_COPY_ALLOWED, a move to another volume fails instead of becoming a copy.
  return MoveFileExA(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

} // namespace plat
