// A simulated host with a scene loaded from examples/ or from inline JSON, and the services the
// host hands out over it.
#pragma once

#include <simhost/Host.h>
#include <simhost/Scene.h>

#include <gtest/gtest.h>

#include <lwchannel.h>
#include <lwenvel.h>
#include <lwmeshes.h>
#include <lwrender.h>

#include <string>

namespace kztest {

class SceneHostTest : public ::testing::Test {
protected:
  // Loads examples/<name>; the test fails when the file does not load.
  void LoadExample(const std::string &name) {
    const std::string error = host.LoadScene(std::string(KZ_SOURCE_ROOT) + "/examples/" + name);
    ASSERT_EQ(error, "");
  }
  // Loads inline JSON; the test fails when it does not load.
  void LoadJson(const std::string &json) {
    const std::string error = sim::LoadSceneJson(host.GetScene(), json);
    ASSERT_EQ(error, "");
    host.SceneChanged();
  }
  template <class T> T &Service(const char *name) {
    return *static_cast<T *>(host.Global(name, 0));
  }
  LWItemInfo &Items() { return Service<LWItemInfo>(LWITEMINFO_GLOBAL); }
  LWChannelInfo &Channels() { return Service<LWChannelInfo>(LWCHANNELINFO_GLOBAL); }
  LWEnvelopeFuncs &Envelopes() { return Service<LWEnvelopeFuncs>(LWENVELOPEFUNCS_GLOBAL); }

  // The item of that name (first in host order), as the host identifies it.
  LWItemID Id(const std::string &name) {
    const sim::Item *item = host.GetScene().FindItem(name);
    EXPECT_NE(item, nullptr) << name;
    return item ? sim::ToItemId(item->id) : LWITEM_NULL;
  }
  // The channel at `path` below the item's group ("Position.X", "MorphGroup.Smile").
  LWChannelID Channel(const std::string &itemName, const std::string &path) {
    const sim::Item *item = host.GetScene().FindItem(itemName);
    if (!item)
      return nullptr;
    sim::ChannelGroup *group = item->group;
    std::string rest = path;
    for (size_t dot = rest.find('.'); group && dot != std::string::npos; dot = rest.find('.')) {
      group = group->FindGroup(rest.substr(0, dot));
      rest = rest.substr(dot + 1);
    }
    return group ? group->FindChannel(rest) : nullptr;
  }

  sim::Host host;
};

} // namespace kztest
