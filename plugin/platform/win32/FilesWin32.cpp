#include "../CodePage.h"
#include "../Files.h"

#include <windows.h>

#include <shlwapi.h>

#include <algorithm>
#include <exception>

namespace plat {

namespace {

// The path for the wide file functions: the ANSI path converted as the narrow functions convert
// it; one of MAX_PATH characters or more (which the narrow functions refuse) made absolute, with
// backslashes and the long-path prefix ("\\?\C:\...", "\\?\UNC\server\share\...").
std::wstring WidePath(const std::string &path) {
  const std::u16string text = AnsiToWide(path.c_str());
  std::wstring wide(text.begin(), text.end());
  if (wide.size() < MAX_PATH || wide.rfind(L"\\\\?\\", 0) == 0)
    return wide;
  std::replace(wide.begin(), wide.end(), L'/', L'\\');
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0)
    return wide;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size)
    return wide;
  full.resize(length);
  if (full.rfind(L"\\\\?\\", 0) == 0 || full.rfind(L"\\\\.\\", 0) == 0)
    return full;
  if (full.rfind(L"\\\\", 0) == 0)
    return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

// A handle opened for reading that names a file on a disk, or INVALID_HANDLE_VALUE. A folder does
// not open without backup semantics; pipes and devices are refused by their type.
HANDLE OpenRegularFile(const std::string &path) {
  HANDLE file =
      CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE && GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

} // namespace

bool FileExists(const std::string &path) {
  const std::wstring wide = WidePath(path);
  // The shell's test where it can take the path; a long one only the file system answers.
  if (wide.size() < MAX_PATH)
    return PathFileExistsW(wide.c_str()) != FALSE;
  return GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsRegularFile(const std::string &path) {
  const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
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

bool WriteWholeFile(const std::string &path, std::string_view bytes, bool &opened) {
  HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  opened = file != INVALID_HANDLE_VALUE;
  if (!opened)
    return false;
  bool written = true;
  for (size_t count = 0; written && count < bytes.size();) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - count, 1u << 30));
    DWORD wrote = 0;
    written = WriteFile(file, bytes.data() + count, chunk, &wrote, nullptr) != FALSE && wrote > 0;
    count += wrote;
  }
  return CloseHandle(file) != FALSE && written;
}

bool MoveFileOver(const std::string &from, const std::string &to) {
  return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool RemoveFile(const std::string &path) {
  return DeleteFileW(WidePath(path).c_str()) != FALSE;
}

} // namespace plat
