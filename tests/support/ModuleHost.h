// A simulated host with the built module file loaded, for end-to-end tests.
#pragma once

#include <simhost/Host.h>

#include <gtest/gtest.h>

namespace kztest {

class ModuleHostTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(host.LoadModule(KZ_MODULE_FILE)) << host.Log().Lines().back(); }

  // Transcript lines from `from` on that start with `prefix`.
  std::vector<std::string> LinesSince(size_t from, const std::string &prefix) const {
    std::vector<std::string> out;
    const auto &lines = host.Log().Lines();
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i].compare(0, prefix.size(), prefix) == 0)
        out.push_back(lines[i]);
    return out;
  }

  sim::Host host;
};

} // namespace kztest
