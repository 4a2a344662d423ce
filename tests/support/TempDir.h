// A fresh folder per test under the system's temporary folder, removed afterwards. Its name
// holds the process id: test runs of other checkouts may run the same test at the same time.
#pragma once

#include <platform/Files.h>
#include <simhost/ProcessId.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kztest {

class TempDir {
public:
  TempDir() {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterized names hold '/': the folder is one level, so that its removal leaves nothing.
    std::string name = std::string("kz_") + std::to_string(sim::ProcessId()) + "_" +
                       info->test_suite_name() + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    m_path = std::filesystem::temp_directory_path() / name;
    Remove(m_path); // one that an ended process with the same id left
    std::filesystem::create_directories(m_path);
  }
  ~TempDir() { Remove(m_path); }

  // The path of an XML file in a folder of the folder, about 300 characters long: past the 259
  // characters of the narrow file functions on Windows, its folder within them. The narrow
  // functions cannot remove such a file (nor list its folder), so the module's own file functions
  // remove it, its ".old" and its ".new" with the folder.
  std::string LongFile() {
    const std::string folder = File(std::string(150, 'd'));
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + std::string(90, 'p') + ".xml";
    for (const char *end : {"", ".old", ".new"})
      m_longFiles.push_back(path + end);
    return path;
  }

  // The path of a file in the folder, with forward slashes.
  std::string File(const std::string &name) const { return (m_path / name).generic_string(); }

  static std::string Read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void Write(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static bool Exists(const std::string &path) {
    std::error_code error; // a name the system cannot hold does not exist
    return std::filesystem::exists(path, error);
  }

private:
  void Remove(const std::filesystem::path &folder) const {
    for (const std::string &file : m_longFiles)
      plat::RemoveFile(file);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }

  std::vector<std::string> m_longFiles;
  std::filesystem::path m_path;
};

} // namespace kztest
