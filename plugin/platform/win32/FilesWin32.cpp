#include "../Files.h"

#include <windows.h>

#include <shlwapi.h>

namespace plat {

bool FileExists(const std::string &path) {
  return PathFileExistsA(path.c_str()) != FALSE;
}

bool RenameFile(const std::string &from, const std::string &to) {
  return MoveFileA(from.c_str(), to.c_str()) != FALSE; // fails when `to` exists
}

bool MoveFileOver(const std::string &from, const std::string &to) {
  return MoveFileExA(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

} // namespace plat
