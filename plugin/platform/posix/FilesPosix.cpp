#include "../Files.h"

#include <cerrno>
#include <cstdio>
#include <exception>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// A descriptor opened for reading that names a regular file, or -1. O_NONBLOCK keeps the open of
// a named pipe from waiting for a writer; such a pipe is then refused by its type.
int OpenRegularFile(const std::string &path, struct stat &info) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return -1;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

} // namespace

bool FileExists(const std::string &path) {
  return access(path.c_str(), F_OK) == 0;
}

bool IsRegularFile(const std::string &path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool CanReadFile(const std::string &path) {
  struct stat info;
  const int fd = OpenRegularFile(path, info);
  if (fd < 0)
    return false;
  close(fd);
  return true;
}

bool ReadWholeFile(const std::string &path, std::string &bytes) {
  struct stat info;
  const int fd = OpenRegularFile(path, info);
  if (fd < 0)
    return false;
  std::string text;
  try {
    text.resize(static_cast<size_t>(info.st_size));
  } catch (const std::exception &) {
    close(fd);
    return false;
  }
  size_t count = 0;
  while (count < text.size()) {
    const ssize_t n = read(fd, text.data() + count, text.size() - count);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      close(fd);
      return false;
    }
    if (n == 0)
      break;
    count += static_cast<size_t>(n);
  }
  close(fd);
  text.resize(count);
  bytes = std::move(text);
  return true;
}

bool WriteWholeFile(const std::string &path, std::string_view bytes, bool &opened) {
  FILE *file = std::fopen(path.c_str(), "wb");
  opened = file != nullptr;
  if (!file)
    return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool flushed = std::fflush(file) == 0;
  return std::fclose(file) == 0 && written && flushed;
}

bool MoveFileOver(const std::string &from, const std::string &to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string &path) {
  return std::remove(path.c_str()) == 0;
}

} // namespace plat
