// Item remap: a library saved from one rig (names "rigA:...") loaded into a scene whose rig is
// named another way ("rigB:..." with other suffixes, a bone missing), remapped through the "Item
// Remap" dialog in the simulated host: rows, auto mapping, clicks, menus, scrolling, the removal
// of unmapped channels, and the name similarity behind it.
#include "support/PanelFixture.h"
#include "support/PoseClipMaps.h"

#include <common/CLWPanel.h>
#include <platform/CodePage.h>
#include <poseclip/ItemRemap.h>

#include <simhost/PanelHost.h>
#include <simhost/Scene.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace lwp::poseclip;
using kztest::Map;
using kztest::Pose;
using Strings = std::vector<std::string>;

constexpr const char *kScene = R"({
  "name": "rigB",
  "objects": [
    { "name": "rigB:Body", "file": "C:\\obj\\body.lwo",
      "bones": [ { "name": "Spine_jnt" }, { "name": "Hip_jnt" }, { "name": "Arm_L_jnt" },
                 { "name": "Arm_L" } ] },
    { "name": "rigB:Handle_ctrl" },
    { "name": "Prop", "file": "C:\\obj\\prop.lwo" }
  ]
})";

// Hero with one clone: Walk binds a hip, a tail bone this rig lacks, the handle and a channel
// the prop does not have; Run binds the handle again.
CharacterList RigALibrary() {
  CPoseCharacter hero;
  hero.names = {"Hero", "Hero_B"};
  CClipSet &walk = hero.clipSets.emplace_back(2);
  walk.name = "Walk";
  walk.cloneMaps[0] = {Map("Hip", "Rotation.H", "rigA:Body"),
                       Map("Tail", "Rotation.P", "rigA:Body"), Map("rigA:Handle", "Position.X"),
                       Map("Prop", "Morph.Smile")};
  walk.cloneMaps[1] = {Map("Hip", "Rotation.H", "rigA:Body_B"),
                       Map("Tail", "Rotation.P", "rigA:Body_B"), Map("rigA:Handle_B", "Position.X"),
                       Map("Prop_B", "Morph.Smile")};
  walk.poses = {Pose("Step", {1, 2, 3, 4})};
  CClipSet &run = hero.clipSets.emplace_back(2);
  run.name = "Run";
  run.cloneMaps[0] = {Map("rigA:Handle", "Position.Y")};
  run.poses = {Pose("Dash", {5})};
  return {hero};
}

// A library of one unnamed character with one clip set "Set" of these clone-0 bindings.
CharacterList OneSet(BindList maps) {
  CharacterList library(1);
  CClipSet &set = library[0].clipSets.emplace_back(1);
  set.name = "Set";
  set.cloneMaps[0] = std::move(maps);
  return library;
}

// "object/item channel" of every clone-0 binding.
Strings Bindings(const CClipSet &set) {
  Strings out;
  for (const CBindMap &map : set.cloneMaps[0])
    out.push_back((map.object.empty() ? "" : map.object + "/") + map.item + " " + map.channel);
  return out;
}

class RemapTest : public kztest::PanelFixture {
protected:
  void SetUp() override {
    PanelFixture::SetUp();
    ASSERT_EQ(sim::LoadSceneJson(host.GetScene(), kScene), "");
    host.SceneChanged();
  }

  static CItemRemapDialog &Dialog(sim::SimPanel &panel) {
    auto *wrapper = static_cast<lwp::lwpanel::CLWPanel *>(panel.userData);
    return *static_cast<CItemRemapDialog *>(wrapper->GetUser());
  }
  static std::string Cell(sim::SimPanel &panel, int row, int column) {
    return CItemRemapDialog::CellText(&Dialog(panel), row, column);
  }
  // Panel coordinates of a cell: the list stands at (4, 32), 472 wide, its columns 236, 118,
  // 118; the title row comes first.
  static int RowY(int row) { return 32 + RowHeight() * (row + 1) + RowHeight() / 2; }
  static int ColumnX(int column) { return column == 0 ? 60 : column == 1 ? 300 : 420; }
  void Click(sim::SimPanel &panel, int row, int column, int button = LWMQ_LEFT, int keys = 0) {
    panels.Press(panel, ColumnX(column), RowY(row), button, keys);
    panels.Release(panel, ColumnX(column), RowY(row), keys);
  }
  // The title check box: pressed, dragged inside it, released.
  void ToggleAll(sim::SimPanel &panel) {
    panels.Press(panel, 12, 32 + RowHeight() / 2);
    panels.Drag(panel, 13, 32 + RowHeight() / 2);
    panels.Drag(panel, 14, 32 + RowHeight() / 2);
    panels.Release(panel, 14, 32 + RowHeight() / 2);
  }
  void AutoMap(sim::SimPanel &panel) {
    ASSERT_TRUE(panels.PressControl(*panels.FindControl(panel, "Auto mapping")));
  }

  static int RowHeight() { return sim::PanelHost::Metrics().textHeight + 4; }
};

// --- Name matching -------------------------------------------------------------------------------

TEST(RemapNames, Similarity_SharedLeadingPlusTrailingRuns) {
  struct Case {
    const char *a, *b;
    int32_t expected;
  } cases[] = {
      {"Arm_L", "Arm_L", -1},                    // equal
      {"", "", -1},                              // two empty texts are equal
      {"", "Arm", 0},                            // an empty text shares nothing
      {"Arm_L", "Arm_R", 4},                     // "Arm_" leads, nothing trails
      {"Hip", "Hip_jnt", 3},  {"ab", "abab", 4}, // the runs overlap: 2 + 2
      {"xbc", "abc", 2},                         // only the trailing run
  };
  for (const Case &c : cases)
    EXPECT_EQ(NameSimilarity(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(RemapNames, BestSceneItem_PrefersTheExactPartAfterTheColon) {
  SceneItemTable table(1);
  for (const char *name : {"A:C", "Body", "Body_L", "X:B", "rigB:Body", "rigB:Handle_ctrl"}) {
    CRemapSceneItem &record = table.emplace_back();
    record.fullName = name;
    const std::string full = name;
    const size_t colon = full.find(':');
    record.beforeColon = full.substr(0, colon);
    record.afterColon = colon == std::string::npos ? "" : full.substr(colon + 1);
  }
  struct Case {
    const char *stored;
    const char *expected; // "" = record 0, none
  } cases[] = {
      {"A:B", "X:B"},                      // the part after ':' beats the part before it
      {"rigA:Body", "rigB:Body"},          // same part after ':', prefix resembles most
      {"rigA:Handle", "rigB:Handle_ctrl"}, // no exact part after ':': the most similar one
      {"Body", "Body"},                    // without ':' the exact object comes first
      {"Body_R", "Body_L"},                // ... else the most similar object without ':'
      {"Zzz", ""},                         // resembling nothing: record 0 keeps table order first
      {"rigA:Zzz", ""},                    // a part after ':' that resembles nothing: none
  };
  for (const Case &c : cases)
    EXPECT_EQ(table[static_cast<size_t>(FindBestSceneItem(table, c.stored))].fullName, c.expected)
        << c.stored;
}

// --- The remap step ------------------------------------------------------------------------------

TEST_F(RemapTest, AutoMapping_RemapsTheRigAndDropsWhatStaysUnmapped) {
  CharacterList library = RigALibrary();
  panels.ScriptDialog("Item Remap", [&](sim::SimPanel &panel) {
    EXPECT_EQ(panel.w, 500);
    EXPECT_EQ(panel.h, 400);
    EXPECT_EQ(panel.flags, 139);
    // One row per distinct name, sorted; "rigA:Handle" of Walk and Run shares one.
    EXPECT_EQ(
        (Strings{Cell(panel, -1, 0), Cell(panel, 0, 0), Cell(panel, 1, 0), Cell(panel, 2, 0),
                 Cell(panel, 3, 0)}),
        (Strings{"      XML Items", "Prop", "rigA:Body > Hip", "rigA:Body > Tail", "rigA:Handle"}));
    EXPECT_EQ(CItemRemapDialog::RowCount(&Dialog(panel)), 4);
    AutoMap(panel); // nothing is selected: nothing changes
    EXPECT_EQ(Cell(panel, 1, 1), "");
    ToggleAll(panel);
    EXPECT_EQ(Dialog(panel).RowSelected(), (std::vector<int32_t>{1, 1, 1, 1}))
        << "one press flips the check box once, however long it is held";
    AutoMap(panel);
    EXPECT_EQ((Strings{Cell(panel, 0, 1), Cell(panel, 1, 1), Cell(panel, 1, 2), Cell(panel, 2, 1),
                       Cell(panel, 2, 2), Cell(panel, 3, 1)}),
              (Strings{"Prop", "rigB:Body", "Hip_jnt", "rigB:Body", "", "rigB:Handle_ctrl"}));
    if (const char *shot = std::getenv("KZ_REMAP_SCREENSHOT")) {
      EXPECT_TRUE(panel.surface.SavePng(shot));
    }
    return true;
  });
  ASSERT_TRUE(RemapLoadedCharacters(library));
  const CClipSet &walk = library[0].clipSets[0];
  ASSERT_EQ(Bindings(walk), (Strings{"rigB:Body/Hip_jnt Rotation.H", "rigB:Handle_ctrl Position.X",
                                     "Prop Morph.Smile"}))
      << "the tail is removed; the prop keeps its item although its channel does not exist";
  EXPECT_NE(walk.cloneMaps[0][0].envelopeId, nullptr);
  EXPECT_NE(walk.cloneMaps[0][2].itemId, nullptr);
  EXPECT_EQ(walk.cloneMaps[0][2].channelId, nullptr);
  EXPECT_EQ(walk.poses[0].values, (std::vector<double>{1, 3, 4}));
  ASSERT_EQ(walk.cloneMaps[1].size(), 3u) << "removed from every clone";
  EXPECT_EQ(walk.cloneMaps[1][1].item, "rigA:Handle_B") << "clone lists are not remapped";
  EXPECT_EQ(Bindings(library[0].clipSets[1]), (Strings{"rigB:Handle_ctrl Position.Y"}));
  EXPECT_EQ(panels.FindPanel("Item Remap"), nullptr) << "the dialog is destroyed";
  EXPECT_EQ(panels.LiveMenus(), 0u);
}

TEST_F(RemapTest, AutoMapping_TakesTheExactBoneAndOKDropsAMappingWithoutItsChannel) {
  CharacterList library =
      OneSet({Map("Arm_L", "Rotation.B", "rigA:Body"), Map("rigA:Handle", "MorphGroup.Smile"),
              Map("Zzz", "Position.X")});
  panels.ScriptDialog("Item Remap", [&](sim::SimPanel &panel) {
    ToggleAll(panel);
    AutoMap(panel);
    EXPECT_EQ((Strings{Cell(panel, 0, 0), Cell(panel, 0, 1), Cell(panel, 0, 2)}),
              (Strings{"Zzz", "", ""}));
    EXPECT_EQ((Strings{Cell(panel, 1, 0), Cell(panel, 1, 1), Cell(panel, 1, 2)}),
              (Strings{"rigA:Body > Arm_L", "rigB:Body", "Arm_L"}))
        << "the exact bone, not the longer Arm_L_jnt";
    EXPECT_EQ(Cell(panel, 2, 1), "rigB:Handle_ctrl");
    return true;
  });
  ASSERT_TRUE(RemapLoadedCharacters(library));
  EXPECT_EQ(Bindings(library[0].clipSets[0]), (Strings{"rigB:Body/Arm_L Rotation.B"}))
      << "the handle has no morph channel and Zzz maps to nothing";
}

TEST_F(RemapTest, Cancel_AbandonsTheLoadAndChangesNothing) {
  CharacterList library = RigALibrary();
  panels.ScriptDialog("Item Remap", [&](sim::SimPanel &panel) {
    ToggleAll(panel);
    AutoMap(panel);
    return false;
  });
  EXPECT_FALSE(RemapLoadedCharacters(library));
  EXPECT_EQ(Bindings(library[0].clipSets[0]), Bindings(RigALibrary()[0].clipSets[0]));
  EXPECT_EQ(library[0].clipSets[0].poses[0].values.size(), 4u);
}

TEST_F(RemapTest, EverythingResolves_NoDialog) {
  CharacterList library =
      OneSet({Map("Hip_jnt", "Rotation.H", "rigB:Body"), Map("Prop", "Position.X")});
  EXPECT_TRUE(RemapLoadedCharacters(library)); // an unscripted dialog would fail the test
  EXPECT_EQ(panels.FindPanel("Item Remap"), nullptr);
  EXPECT_EQ(library[0].clipSets[0].cloneMaps[0].size(), 2u);
}

TEST_F(RemapTest, Clicks_SelectRowsAsTheListShowsThem) {
  CharacterList library = OneSet({});
  CClipSet &set = library[0].clipSets[0];
  for (const char *name : {"a", "b", "c", "d", "e"})
    set.cloneMaps[0].push_back(Map(name, "Position.X"));
  panels.ScriptDialog("Item Remap", [&](sim::SimPanel &panel) {
    const auto &selected = Dialog(panel).RowSelected();
    struct Step {
      int row, keys;
      std::vector<int32_t> expected;
    } steps[] = {
        {3, 0, {0, 0, 0, 1, 0}}, // a plain click selects that row alone
        {1, 2, {0, 1, 1, 1, 0}}, // Shift above the first selected row: up to it
        {4, 1, {0, 1, 1, 1, 1}}, // Ctrl flips one row
        {2, 1, {0, 1, 0, 1, 1}},
        {0, 2, {1, 1, 0, 1, 1}}, // Shift from the first selected row (1) to row 0
        {2, 0, {0, 0, 1, 0, 0}},
    };
    for (const Step &s : steps) {
      Click(panel, s.row, 0, LWMQ_LEFT, s.keys);
      EXPECT_EQ(selected, s.expected) << "row " << s.row << " keys " << s.keys;
    }
    // A press and a drag with the button held select nothing; the release does.
    panels.Press(panel, ColumnX(0), RowY(4));
    panels.Drag(panel, ColumnX(0), RowY(4));
    EXPECT_EQ(selected, (std::vector<int32_t>{0, 0, 1, 0, 0}));
    return false;
  });
  EXPECT_FALSE(RemapLoadedCharacters(library));
}

TEST_F(RemapTest, TitleCheckBox_APressReleasedOutsideTheListEndsThere) {
  CharacterList library = OneSet({Map("a", "Position.X"), Map("b", "Position.X")});
  panels.ScriptDialog("Item Remap", [&](sim::SimPanel &panel) {
    const auto &selected = Dialog(panel).RowSelected();
    // Pressed on the box, dragged out of the list and released below it: the list sees no
    // release, the next press flips the box again.
    panels.Press(panel, 12, 32 + RowHeight() / 2);
    panels.Drag(panel, 250, 380);
    panels.Release(panel, 250, 385);
    EXPECT_EQ(selected, (std::vector<int32_t>{1, 1}));
    ToggleAll(panel);
    EXPECT_EQ(selected, (std::vector<int32_t>{0, 0})) << "the second press flips the box back";
    return false;
  });
  EXPECT_FALSE(RemapLoadedCharacters(library));
}

TEST_F(RemapTest, Menus_ChooseForEverySelectedRow_AndRepeatedBindingsAreRemoved) {
  CharacterList library =
      OneSet({Map("Pelvis", "Rotation.H", "rigA:Body"), Map("Hip", "Rotation.H", "rigA:Body"),
              Map("Hip_jnt", "Rotation.H", "rigB:Body")});
  CClipSet &set = library[0].clipSets[0];
  set.poses = {Pose("P", {1, 2, 3})};
  panels.ScriptDialog("Item Remap", [&](sim::SimPanel &panel) {
    // Rows: "rigA:Body > Hip", "rigA:Body > Pelvis".
    Click(panel, 0, 1, LWMQ_RIGHT);
    EXPECT_EQ(Cell(panel, 0, 1), "") << "a right click on an unselected row opens no menu";
    ToggleAll(panel);
    panels.ScriptMenu({"rigB:Body"});
    Click(panel, 0, 1, LWMQ_RIGHT);
    EXPECT_EQ(Cell(panel, 1, 1), "rigB:Body") << "the choice goes to every selected row";
    panels.ScriptMenu({"Hip_jnt"});
    Click(panel, 1, 2, LWMQ_RIGHT);
    EXPECT_EQ((Strings{Cell(panel, 0, 2), Cell(panel, 1, 2)}), (Strings{"Hip_jnt", "Hip_jnt"}));
    panels.ScriptMenu({}); // a cancelled menu changes nothing
    Click(panel, 0, 2, LWMQ_RIGHT);
    EXPECT_EQ(Cell(panel, 0, 2), "Hip_jnt");
    return true;
  });
  ASSERT_TRUE(RemapLoadedCharacters(library));
  EXPECT_EQ(Bindings(set), (Strings{"rigB:Body/Hip_jnt Rotation.H"}))
      << "three names now bind one channel: the later two are removed";
  EXPECT_EQ(set.poses[0].values, (std::vector<double>{1}));
  EXPECT_TRUE(LinesSince(0, "menu shown").size() >= 2);
}

TEST_F(RemapTest, Scrolling_ClampsAndAnAbsoluteZeroGoesToTheTop) {
  CharacterList library = OneSet({});
  CClipSet &set = library[0].clipSets[0];
  for (int i = 0; i < 60; ++i)
    set.cloneMaps[0].push_back(Map("Missing" + std::to_string(100 + i), "Position.X"));
  panels.ScriptDialog("Item Remap", [&](sim::SimPanel &panel) {
    CItemRemapDialog &dialog = Dialog(panel);
    auto *wrapper = static_cast<lwp::lwpanel::CLWPanel *>(panel.userData);
    auto *list = static_cast<lwp::lwpanel::CMultiList *>(wrapper->GetControlAt(1));
    const int32_t last = 60 - list->GetPageRows();
    panels.Wheel(panel, -100, ColumnX(0), RowY(2));
    EXPECT_EQ(list->GetTopRow(), last) << "the wheel stops at the last page";
    lwp::lwpanel::ScrollBarEvent toTop{1, 0, 0, 0};
    CItemRemapDialog::OnScroll(&toTop, &dialog);
    EXPECT_EQ(list->GetTopRow(), 0);
    lwp::lwpanel::ScrollBarEvent step{0, 5, 0, 0};
    CItemRemapDialog::OnScroll(&step, &dialog);
    EXPECT_EQ(list->GetTopRow(), 5);
    lwp::lwpanel::ScrollBarEvent far{1, 1000, 0, 0};
    CItemRemapDialog::OnScroll(&far, &dialog);
    EXPECT_EQ(list->GetTopRow(), last);
    return false;
  });
  EXPECT_FALSE(RemapLoadedCharacters(library));
}

TEST_F(RemapTest, CellTexts_DataRowsConvertedOnce_TitlesLeftToTheList) {
  // Half-width katakana A in code page 932.
  CharacterList library = OneSet({Map("\xB1rm", "Position.X")});
  plat::SetAnsiCodePage(932);
  panels.ScriptDialog("Item Remap", [&](sim::SimPanel &panel) {
    EXPECT_EQ(Cell(panel, 0, 0), "\xEF\xBD\xB1rm");
    EXPECT_EQ(Cell(panel, -1, 1), "Scene Items");
    EXPECT_EQ(Cell(panel, 5, 0), "") << "a row past the end";
    return false;
  });
  EXPECT_FALSE(RemapLoadedCharacters(library));
}

TEST(RemapCallbacks, NullDialog_DoesNothing) {
  EXPECT_EQ(CItemRemapDialog::RowCount(nullptr), 0);
  EXPECT_STREQ(CItemRemapDialog::CellText(nullptr, 0, 0), "");
  EXPECT_EQ(CItemRemapDialog::IsRowSelected(nullptr, 0), 0);
  EXPECT_EQ(CItemRemapDialog::OnListEvent(nullptr, nullptr), 0);
  EXPECT_EQ(CItemRemapDialog::OnScroll(nullptr, nullptr), 0);
  EXPECT_EQ(CItemRemapDialog::OnPanelEvent(nullptr), 0);
  EXPECT_EQ(CItemRemapDialog::SceneItemCount(nullptr), 0);
  EXPECT_EQ(CItemRemapDialog::BoneCount(nullptr), 0);
  EXPECT_STREQ(CItemRemapDialog::BoneName(nullptr, 0), "");
  CItemRemapDialog::OnAutoMapping(nullptr, nullptr);
  CItemRemapDialog::DrawCell(nullptr, nullptr, 10, 10, -1, 0);
}

} // namespace
