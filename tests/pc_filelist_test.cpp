// The pose clip File list through the loaded module: the master interface's "FileList" button
// shows the "File list" panel; Add loads a clipPose file (a "3.0" file through the item remap
// step) and records its path, Del removes one; the scene state keeps the list.
#include <poseclip/PoseClipInstance.h>

#include <simhost/PanelHost.h>

#include <support/ModuleHost.h>
#include <support/StateBytes.h>
#include <support/TempDir.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lwp::poseclip;
using Strings = std::vector<std::string>;
using kztest::State;
using kztest::TempDir;

// Returns a path, not contents: the same string answers the file dialog and is later expected in
// the saved state.
std::string Golden(const std::string &name) {
  return std::string(KZ_SOURCE_ROOT) + "/tests/data/clippose/" + name;
}

class PoseClipFileListTest : public kztest::ModuleHostTest {
protected:
  void SetUp() override {
    ModuleHostTest::SetUp();
    ASSERT_EQ(host.LoadScene(std::string(KZ_SOURCE_ROOT) + "/examples/rig.json"), "");
    host.SetLocale(LWLOCALEID_ENGLISH);
    host.UserCommand("ApplyServer MasterHandler KZ:PoseClip");
    // The instance just added is the last one, so this lookup has to follow the ApplyServer
    // command directly.
    master = &host.Masters().Instances().back();
    ASSERT_EQ(host.Masters().OpenInterface(master->id), AFUNC_OK);
  }
  // The cast is unchecked; it holds because SetUp applied KZ:PoseClip, which makes the instance a
  // CPoseClipInstance.
  const CPoseClipInstance &Self() const {
    return *static_cast<const CPoseClipInstance *>(master->instance);
  }
  Strings CharacterNames() const {
    Strings names;
    for (const CPoseCharacter &character : Self().characters)
      names.push_back(character.names[0]);
    return names;
  }
  // Opens the File list and presses Add once for each file, each answered from `files`.
  void AddFiles(const Strings &files) {
    // The script is registered before PressFileList, because the panel is answered while the
    // button press is still running.
    host.Panels().ScriptDialog("File list", [this, files](sim::SimPanel &panel) {
      for (const std::string &file : files) {
        // Queued right before the press that asks for a file, so answers and presses stay paired
        // and a wrong order cannot hide.
        host.Dialogs().QueueFile({sim::FileAnswer::Choose, file});
        EXPECT_TRUE(host.Panels().PressControl(*host.Panels().FindControl(panel, "Add")));
      }
      return true;
    });
    PressFileList();
  }
  // A failed ASSERT here leaves this function alone; the calling test runs on and then fails at
  // its own checks.
  void PressFileList() {
    sim::SimXPanel *xpanel = host.Panels().FindXPanel("FileList");
    ASSERT_NE(xpanel, nullptr);
    ASSERT_TRUE(host.Panels().PressXPanelButton(*xpanel, "FileList"));
  }
  // Compared with State(1, n, paths), where n equals the number of recorded paths.
  std::vector<uint8_t> Saved() { return host.Masters().SaveState(*master); }

  const sim::MasterInstance *master = nullptr;
};

TEST_F(PoseClipFileListTest, Add_RemapsAThreeZeroFileThroughTheDialogAndRecordsIt) {
  // all.xml binds "Ghost" under the object "Lost", which this scene lacks: one row.
  host.Panels().ScriptDialog("Item Remap", [this](sim::SimPanel &panel) {
    sim::PanelHost &p = host.Panels();
    // One and a half line heights below 32, the middle of the second text line. With a text height
    // of 16 that is 32 + 20 * 3 / 2 = 62.
    const int row0 = 32 + (sim::PanelHost::Metrics().textHeight + 4) * 3 / 2;
    p.Press(panel, 60, row0);
    p.Release(panel, 60, row0);
    // Menu answers must be set before the right press that opens the menu. The press at 300 picks
    // the object and the one at 420 the item, which come back below as maps[2].object and
    // maps[2].item.
    p.ScriptMenu({"Body"});
    p.Press(panel, 300, row0, LWMQ_RIGHT);
    p.Release(panel, 300, row0);
    p.ScriptMenu({"Light"});
    p.Press(panel, 420, row0, LWMQ_RIGHT);
    p.Release(panel, 420, row0);
    return true;
  });
  // Taken before the load, so that the message check at the end sees lines of this load and none
  // from SetUp.
  const size_t mark = host.Log().Lines().size();
  AddFiles({Golden("all.xml")});
  ASSERT_EQ(CharacterNames(), (Strings{"Hero", "Prop"}));
  ASSERT_FALSE(Self().characters[0].clipSets.empty());
  const BindList &maps = Self().characters[0].clipSets[0].cloneMaps[0];
  ASSERT_EQ(maps.size(), 3u);
  EXPECT_EQ(maps[2].object, "Body");
  EXPECT_EQ(maps[2].item, "Light") << "the bone chosen for \"Lost > Ghost\"";
  EXPECT_NE(maps[2].envelopeId, nullptr);
  EXPECT_NE(maps[0].envelopeId, nullptr) << "every binding of the library is resolved";
  EXPECT_EQ(Saved(), State(1, 1, {Golden("all.xml")}));
  EXPECT_EQ(host.Panels().FindPanel("File list"), nullptr) << "the panel goes when it closes";
  EXPECT_TRUE(LinesSince(mark, "message ").empty());
}

TEST_F(PoseClipFileListTest, Add_CancelledRemapOrRefusedKindsRecordNothing) {
  TempDir dir;
  const std::string none = dir.File("kindless.xml"), broken = dir.File("broken.xml");
  TempDir::Write(none, "<docroot><category format=\"3.0\"/></docroot>");
  TempDir::Write(broken, "<docroot>");
  host.Panels().ScriptDialog("Item Remap", [](sim::SimPanel &) { return false; });
  const size_t mark = host.Log().Lines().size();
  // Five files give two messages: the cancelled all.xml is silent, pose.xml is pointed to its own
  // button, the file without a data word has the wrong format, and the last two cannot be read.
  AddFiles({Golden("all.xml"), Golden("pose.xml"), none, broken, dir.File("missing.xml")});
  EXPECT_EQ(LinesSince(mark, "message "),
            (Strings{"message error \"XML Load error\" \"Using [Load Pose] button\"",
                     "message error \"XML Load error\" \"Wrong data format\""}))
      << "an unreadable or broken file shows no message";
  EXPECT_TRUE(CharacterNames().empty());
  EXPECT_EQ(Saved(), State(1, 0, {}));
}

TEST_F(PoseClipFileListTest, Add_OldFormatNamedAfterTheFile_TwiceIsTwice_DelRemovesThePath) {
  host.Panels().ScriptDialog("Item Remap", [](sim::SimPanel &) { return true; });
  AddFiles({Golden("format1.xml"), Golden("all.xml"), Golden("format1.xml")});
  EXPECT_EQ(CharacterNames(), (Strings{"format1.xml", "Hero", "Prop", "format1.xml"}))
      << "appended in file order, not sorted, not merged";
  EXPECT_EQ(Saved(),
            State(1, 3, {Golden("format1.xml"), Golden("all.xml"), Golden("format1.xml")}));

  host.Panels().ScriptDialog("File list", [this](sim::SimPanel &panel) {
    sim::PanelHost &p = host.Panels();
    sim::SimControl &list = *p.FindControl(panel, "Filename");
    // Rows count from 0, so row 1 is all.xml. It stands between two equal paths, which shows that
    // the selected row goes and that both equal entries survive.
    EXPECT_TRUE(p.ClickListRow(list, 1));
    EXPECT_TRUE(p.PressControl(*p.FindControl(panel, "Del")));
    // The list follows the panel size: 400 - 10 = 390 wide and 300 - 80 = 220 high.
    p.Resize(panel, 400, 300);
    EXPECT_EQ(list.Width(), 390);
    EXPECT_EQ(list.hotH, 220);
    return true;
  });
  PressFileList();
  EXPECT_EQ(Saved(), State(1, 2, {Golden("format1.xml"), Golden("format1.xml")}));
  EXPECT_EQ(CharacterNames().size(), 4u) << "the characters of a removed file stay";
}

} // namespace
