#include "Files.h"

#include <cstdio>
#include <memory>

namespace plat {

bool ReadWholeFile(const std::string &path, std::string &bytes) {
  std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file)
    return false;
  if (std::fseek(file.get(), 0, SEEK_END) != 0)
    return false;
  const long size = std::ftell(file.get());
  if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0)
    return false;
  std::string text;
  try {
    text.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc &) {
    return false;
  }
  const size_t count = std::fread(text.data(), 1, text.size(), file.get());
  if (count < text.size() && std::ferror(file.get()))
    return false;
  text.resize(count);
  bytes = std::move(text);
  return true;
}

bool RemoveFile(const std::string &path) {
  return std::remove(path.c_str()) == 0;
}

} // namespace plat
