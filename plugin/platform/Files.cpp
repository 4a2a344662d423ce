/*
 * Deletes through the C library; a missing file gives false.
 */
#include "Files.h"

#include <cstdio>

namespace plat {

bool RemoveFile(const std::string &path) {
  return std::remove(path.c_str()) == 0;
}

} // namespace plat
