#include "../Files.h"

#include <unistd.h>

#include <cstdio>

namespace plat {

bool FileExists(const std::string &path) {
  return access(path.c_str(), F_OK) == 0;
}

bool RenameFile(const std::string &from, const std::string &to) {
  // rename() would replace `to`; a hard link fails when it exists, as the Windows rename does.
  if (link(from.c_str(), to.c_str()) != 0)
    return false;
  if (unlink(from.c_str()) != 0) {
    unlink(to.c_str());
    return false;
  }
  return true;
}

bool MoveFileOver(const std::string &from, const std::string &to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace plat
