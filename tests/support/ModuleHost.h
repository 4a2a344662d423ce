// A simulated host with the built module file loaded, for end-to-end tests.
#pragma once

#include <simhost/Host.h>

#include <gtest/gtest.h>

#include "Lines.h"

namespace kztest {

class ModuleHostTest : public ::testing::Test {
protected:
  void SetUp() override {
    host.Panels().OnProblem([](const std::string &problem) { ADD_FAILURE() << problem; });
    ASSERT_TRUE(host.LoadModule(KZ_MODULE_FILE)) << host.Log().Lines().back();
  }

  // Transcript lines from `from` on that start with `prefix`.
  std::vector<std::string> LinesSince(size_t from, const std::string &prefix) const {
    return kztest::LinesSince(host.Log(), from, prefix);
  }

  sim::Host host;
};

} // namespace kztest
