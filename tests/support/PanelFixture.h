// A simulated host whose service table the in-process toolkit has acquired, for tests of
// panels, rasters, menus and XPanels. A dialog or menu that no script answers fails the test.
#pragma once

#include <common/lwtool2.h>

#include <simhost/Host.h>

#include <gtest/gtest.h>

#include "Lines.h"

#include <string>
#include <vector>

namespace kztest {

class PanelFixture : public ::testing::Test {
protected:
  void SetUp() override {
    panels.OnProblem([](const std::string &problem) { ADD_FAILURE() << problem; });
    ASSERT_TRUE(lw::InitGlobals(sim::Host::GlobalFunction()));
  }

  // Transcript lines from `from` on that start with `prefix`.
  std::vector<std::string> LinesSince(size_t from, const std::string &prefix = "") const {
    return kztest::LinesSince(host.Log(), from, prefix);
  }
  size_t Mark() const { return host.Log().Lines().size(); }

  sim::Host host;
  sim::PanelHost &panels = host.Panels();
};

} // namespace kztest
