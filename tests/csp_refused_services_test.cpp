// A host service refused at a later activation while a character select view is open: the
// activation answers 2 (bad global), and the view's running code that needs the refused service
// does nothing and writes the toolkit's error line instead of using a null record. Each case is
// played as a scenario over the example picker in the built module.
#include <support/ModuleHost.h>

#include <simhost/Scenario.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Opens the example picker's view, lets the host refuse one service at a second Open command,
// then plays the user's action.
std::string Scenario(const std::string &service, const std::string &action) {
  return "work-folder\n"
         "copy-file picker.xml picker.xml\n"
         "copy-file pictures/figure.png figure.png\n"
         "copy-file pictures/hand.png hand.png\n"
         "copy-file picker-scene.json scene.json\n"
         "locale 1033\n"
         "load-scene scene.json\n"
         "command Generic_KZ:CharSelectManagerOpen\n"
         "refuse-service \"" +
         service +
         "\"\n"
         "command Generic_KZ:CharSelectManagerOpen\n"
         "note refused\n" +
         action + "\n";
}

class RefusedServiceTest : public kztest::ModuleHostTest {
protected:
  void TearDown() override { sim::RemoveWorkFolder(); }
};

TEST_F(RefusedServiceTest, RunningCodeWritesTheErrorLineAndDoesNothing) {
  const struct {
    const char *service;
    const char *action;
    const char *error;
    const char *notExpected; // lines the action writes when the service is granted, or null
  } cases[] = {
      // Head: selectByName walks the scene's items.
      {"LW Item Info 9", "view-click 128 50", "LWITEMINFO_GLOBAL", "selection "},
      // Body: toggleMeshVisibility asks for the object's file name.
      {"LW Object Info 14", "view-click 90 140", "LWOBJECTINFO_GLOBAL", "visibility "},
      // Key: setKeyAtCurrent and setKeyValue create keys.
      {"Animation Envelopes 4", "view-click 70 344", "LWENVELOPEFUNCS_GLOBAL", "key create "},
      // ... and look their channels up in the item's channel groups.
      {"Channel Info 3", "view-click 70 344", "LWCHANNELINFO_GLOBAL", "key create "},
      // The mode popup redraws the view's controls.
      {"LWPanelServices 3", "view-pick mode 1", "LWPANELFUNCS_GLOBAL", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.service);
    host.Log().Clear();
    sim::Scenario scenario;
    ASSERT_TRUE(scenario.Play(host, Scenario(c.service, c.action), KZ_SOURCE_ROOT "/examples"))
        << scenario.Error();
    const size_t refused = size_t(host.Log().Find("# refused"));
    ASSERT_NE(refused, size_t(-1));
    const std::vector<std::string> activations =
        LinesSince(0, "activate LayoutGeneric \"KZ:CharSelectManagerOpen\" 7 -> ");
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[1], "activate LayoutGeneric \"KZ:CharSelectManagerOpen\" 7 -> 2");
    EXPECT_EQ(LinesSince(refused, "error "),
              std::vector<std::string>{std::string("error g_global( ") + c.error +
                                       ", GFUSE_TRANSIENT )"});
    if (c.notExpected) {
      EXPECT_TRUE(LinesSince(refused, c.notExpected).empty());
    }
    host.GrantService(c.service);
    host.Masters().Clear();
  }
}

} // namespace
