// The built module file loaded into the simulated host: descriptor, server table, activations.
#include "support/ModuleHost.h"

#include <lwmodule.h>

#include <string>

namespace {

using kztest::ModuleHostTest;

struct Server {
  const char *className, *name;
  int version; // the one version the class accepts
};
const Server kServers[] = {
    {"MasterHandler", "KZ:CharSelectManager", 5},
    {"MasterInterface", "KZ:CharSelectManager", 5},
    {"LayoutGeneric", "KZ:CharSelectManagerOpen", 7},
    {"MasterHandler", "KZ:PoseClip", 5},
    {"MasterInterface", "KZ:PoseClip", 5},
    {"LayoutGeneric", "KZ:PoseClipOpen", 7},
};

TEST_F(ModuleHostTest, DescriptorAndServerTable) {
  const ModuleDescriptor *d = host.Descriptor();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->sysSync, 0x04121994u);
  EXPECT_EQ(d->sysVersion, 3u);
  EXPECT_EQ(d->sysMachine, 0x300u);
  ASSERT_NE(d->shutdown, nullptr);
  EXPECT_EQ(d->startup(), reinterpret_cast<void *>(4));
  size_t i = 0;
  for (const ServerRecord *s = d->serverDefs; s->className || s->name || s->activate; ++s, ++i) {
    ASSERT_LT(i, std::size(kServers));
    EXPECT_STREQ(s->className, kServers[i].className);
    EXPECT_STREQ(s->name, kServers[i].name);
    EXPECT_NE(s->activate, nullptr);
    EXPECT_EQ(s->tagInfo, nullptr);
  }
  EXPECT_EQ(i, std::size(kServers)) << "six servers, then the all-null record";
}

TEST_F(ModuleHostTest, ActivationAcceptsOnlyItsClassVersion) {
  for (const auto &server : kServers) {
    for (int version = 4; version <= 7; ++version) {
      const size_t mark = host.Log().Lines().size();
      // Servers that need a local record get none here: only the frame is under test, and a
      // wrong version must not touch anything.
      if (version == server.version)
        continue;
      EXPECT_EQ(host.Activate(server.className, server.name, version, nullptr), AFUNC_BADVERSION)
          << server.name << " " << version;
      EXPECT_TRUE(LinesSince(mark, "request ").empty()) << "no service is requested";
    }
  }
}

TEST_F(ModuleHostTest, ActivationWithAllServicesRequestsThe36) {
  const size_t mark = host.Log().Lines().size();
  EXPECT_EQ(host.RunGeneric("KZ:CharSelectManagerOpen", ""), 1);
  // The Open command's own activation comes first; the handler it adds activates after it.
  const auto requests = LinesSince(mark, "request ");
  ASSERT_GE(requests.size(), 36u);
  EXPECT_EQ(requests.front(), "request \"LW Bone Info 7\" 0");
  EXPECT_EQ(requests[35], "request \"AOV Functions\" 0");
}

TEST_F(ModuleHostTest, MissingLastServiceRefusesEveryServer) {
  host.RefuseService("AOV Functions");
  for (const auto &server : kServers) {
    if (server.version == LWLAYOUTGENERIC_VERSION) {
      EXPECT_EQ(host.RunGeneric(server.name, ""), 0) << server.name;
    } else {
      EXPECT_EQ(host.Activate(server.className, server.name, server.version, nullptr),
                AFUNC_BADGLOBAL)
          << server.name;
    }
  }
}

} // namespace
