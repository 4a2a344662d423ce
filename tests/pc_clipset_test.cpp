// The "Clipset Control" dialog in the simulated host: rows selected with clicks, control and
// shift clicks and the wheel, the selected clip sets deleted or copied to the character chosen in
// "Copy to", the copies fitted to the target's clones.
#include "support/PanelFixture.h"
#include "support/PoseClipMaps.h"

#include <common/CLWPanel.h>
#include <poseclip/ClipSetControl.h>
#include <poseclip/PoseClipEditSeams.h>
#include <poseclip/PoseClipInstance.h>

#include <simhost/PanelHost.h>
#include <simhost/Surface.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace lwp::poseclip;
using kztest::Map;
using kztest::Pose;
using Strings = std::vector<std::string>;
using Flags = std::vector<uint32_t>;

// The row height the click coordinates are computed with. It has to match the height the dialog
// gives its rows, or the clicks land on other rows than the tests name.
constexpr int kRowHeight = sim::kTextHeight + 4;

// A clip set of one channel with `lists` clone lists and one pose.
CClipSet Set(const std::string &name, size_t lists) {
  // The count passed here gives cloneMaps its entries, which the loop below fills by index without
  // growing the vector.
  CClipSet set(static_cast<int32_t>(lists));
  set.name = name;
  // The item name carries the list's number, Arm0 for the character itself and Arm1 for its first
  // clone, so a copied list can be traced back to its source.
  for (size_t k = 0; k < lists; ++k)
    set.cloneMaps[k] = {Map("Arm" + std::to_string(k), "Rotation.H")};
  set.poses = {Pose("Up", {1.5})};
  return set;
}

// Builds a character whose names and clone lists agree: the character itself is entry 0 and the
// clones follow. Character("Hero", 2, ...) has the names Hero, Hero1 and Hero2, and three lists in
// each clip set.
CPoseCharacter Character(const std::string &name, size_t clones, const Strings &sets) {
  CPoseCharacter c;
  c.names = {name};
  for (size_t k = 0; k < clones; ++k)
    c.names.push_back(name + std::to_string(k + 1));
  for (const std::string &set : sets)
    c.clipSets.push_back(Set(set, clones + 1));
  return c;
}

// Keeps the stored order, so comparing the result checks the sorting as well as the contents.
Strings Names(const CPoseCharacter &c) {
  Strings out;
  for (const CClipSet &set : c.clipSets)
    out.push_back(set.name);
  return out;
}

// --- Copying and deleting ------------------------------------------------------------------------

TEST(ClipSetCopy, CopiesGetExactlyTheTargetsCloneListsAndSortByName) {
  // The cases shrink three lists to one, grow one list to three, and keep two lists at two.
  struct Case {
    size_t sourceClones, targetClones;
  } cases[] = {{2, 0}, {0, 2}, {1, 1}};
  for (const Case &c : cases) {
    // The sets stand out of name order on purpose. The flags {1, 0, 1} choose Walk and Zoo and
    // leave out Arms, so the single Arms in the result is the target's own.
    const CPoseCharacter from = Character("Hero", c.sourceClones, {"Walk", "Arms", "Zoo"});
    CPoseCharacter to = Character("Villain", c.targetClones, {"Arms", "Run"});
    CopyClipSets(from, {1, 0, 1}, to);
    ASSERT_EQ(Names(to), (Strings{"Arms", "Run", "Walk", "Zoo"}))
        << "Walk and Zoo in name order; the own Arms stays";
    // After sorting, the copies stand at 2 and 3, behind Arms and Run.
    for (size_t s : {2u, 3u}) {
      const CClipSet &copy = to.clipSets[s];
      ASSERT_EQ(copy.cloneMaps.size(), c.targetClones + 1) << "one list per name of the target";
      EXPECT_TRUE(copy.IsValid()) << c.sourceClones << " -> " << c.targetClones;
      EXPECT_EQ(copy.cloneMaps[0][0].item, "Arm0") << "the own bindings come along";
      // With two target clones and none in the source, lists 1 and 2 both have to be made up. With
      // one clone on each side, list 1 keeps its Arm1.
      for (size_t k = 1; k < copy.cloneMaps.size(); ++k)
        EXPECT_EQ(copy.cloneMaps[k][0].item, k <= c.sourceClones ? "Arm" + std::to_string(k) : "")
            << "kept lists stay, missing ones are unassigned bindings";
      EXPECT_EQ(copy.poses[0].values, (std::vector<double>{1.5}));
    }
  }
}

TEST(ClipSetCopy, SameNamesAreAddedAgainAndTheOwnCharacterCopiesNothing) {
  CPoseCharacter hero = Character("Hero", 0, {"Arms", "Legs"});
  CPoseCharacter villain = Character("Villain", 0, {"Arms", "Legs"});
  CopyClipSets(hero, {1, 1}, villain);
  EXPECT_EQ(Names(villain), (Strings{"Arms", "Arms", "Legs", "Legs"}));
  // Source and target are the same object here. The expected result stays at two sets, where the
  // copy to Villain gave four.
  CopyClipSets(hero, {1, 1}, hero);
  EXPECT_EQ(Names(hero), (Strings{"Arms", "Legs"}));
}

TEST(ClipSetDelete, RemovesTheFlaggedSetsAndKeepsTheOtherFlagsInLine) {
  CPoseCharacter hero = Character("Hero", 0, {"A", "B", "C", "D", "E", "F"});
  // Flags C, E and F. The neighbours E and F matter: a loop that stepped on after erasing E would
  // pass over F, which has just moved into its place.
  Flags flags{0, 0, 1, 0, 1, 1};
  DeleteClipSets(hero, flags);
  EXPECT_EQ(Names(hero), (Strings{"A", "B", "D"}));
  // The flags shrink together with the sets, from six to three, so that flag i still belongs to
  // set i afterwards.
  EXPECT_EQ(flags, (Flags{0, 0, 0}));
  Flags none(3, 0);
  DeleteClipSets(hero, none);
  EXPECT_EQ(Names(hero), (Strings{"A", "B", "D"}));
}

// --- The dialog ----------------------------------------------------------------------------------

class ClipSetControlTest : public kztest::PanelFixture {
protected:
  void SetUp() override {
    PanelFixture::SetUp();
    // Hero has a clone and Villain has none, so sets copied from Hero to Villain must lose a clone
    // list.
    instance.characters = {Character("Hero", 1, {"A", "B", "C", "D", "E", "F"}),
                           Character("Villain", 0, {"Run"})};
  }

  // Reaches the dialog object through the panel wrapper. Neither cast is checked, so this may be
  // used just on the panel of the "Clipset Control" dialog.
  static CClipSetControlDialog &Dialog(sim::SimPanel &panel) {
    auto *wrapper = static_cast<lwp::lwpanel::CLWPanel *>(panel.userData);
    return *static_cast<CClipSetControlDialog *>(wrapper->GetUser());
  }
  // Panel coordinates of a row's middle: the list stands at (4, 32) under its title row.
  static int RowY(int row) { return 32 + kRowHeight * (row + 1) + kRowHeight / 2; }
  // A press on the row that moves a little with the button held, then the release.
  void Click(sim::SimPanel &panel, int row, int keys = 0) {
    // The move goes one pixel from the row's middle and stays on the same row. A list that took
    // the move for a second press would toggle the row back.
    panels.Press(panel, 60, RowY(row), LWMQ_LEFT, keys);
    panels.Drag(panel, 61, RowY(row) + 1, keys);
    panels.Release(panel, 61, RowY(row) + 1, keys);
  }
  void Button(sim::SimPanel &panel, const char *label) {
    ASSERT_TRUE(panels.PressControl(*panels.FindControl(panel, label)));
  }
  // Runs the dialog on character `character` with the script, closing it afterwards.
  void Run(uint32_t character, std::function<void(sim::SimPanel &)> script) {
    // Without this flag a dialog that failed to open would skip the script, and with it the
    // expectations inside, and the test would still pass.
    bool ran = false;
    panels.ScriptDialog("Clipset Control", [&](sim::SimPanel &panel) {
      ran = true;
      script(panel);
      return true;
    });
    RunClipSetControl(instance, character);
    EXPECT_TRUE(ran) << "the dialog opened";
  }
  // "Copy to" answers with character `target`, or Cancel for -1.
  void AnswerCopyTo(int target) {
    // `target` is captured by value because the script runs later, when Copy is pressed and this
    // method has already returned.
    panels.ScriptDialog("Copy to", [this, target](sim::SimPanel &panel) {
      // Returning false closes the dialog as Cancel. Otherwise the outcome of setting the control
      // is the answer, so a value that can't be set doesn't count as a confirmed choice.
      if (target < 0)
        return false;
      return panels.SetControlValue(*panels.FindControl(panel, "Character"),
                                    std::to_string(target));
    });
  }

  // Kept in the fixture so that a test can look at the characters both while the dialog is open
  // and after it has closed.
  CPoseClipInstance instance;
};

TEST_F(ClipSetControlTest, ClicksSelectRowsOncePerPress) {
  Run(0, [&](sim::SimPanel &panel) {
    CClipSetControlDialog &dialog = Dialog(panel);
    EXPECT_EQ(dialog.Selected(), Flags(6, 0)) << "nothing selected at first";
    Click(panel, 2, LWMQ_CTRL);
    Click(panel, 4, LWMQ_CTRL);
    EXPECT_EQ(dialog.Selected(), (Flags{0, 0, 1, 0, 1, 0}))
        << "each control press toggles once, however many events it brings";
    Click(panel, 2, LWMQ_CTRL);
    EXPECT_EQ(dialog.Selected(), (Flags{0, 0, 0, 0, 1, 0}));
    // Row 4 is the one selected row at this point, so a shift click on row 1 selects the range 1
    // to 4, whichever way it runs.
    Click(panel, 1, LWMQ_SHIFT);
    EXPECT_EQ(dialog.Selected(), (Flags{0, 1, 1, 1, 1, 0})) << "from the first selected row";
    Click(panel, 5);
    EXPECT_EQ(dialog.Selected(), (Flags{0, 0, 0, 0, 0, 1})) << "a plain click selects alone";
    panels.Press(panel, 60, RowY(0), LWMQ_RIGHT);
    panels.Release(panel, 60, RowY(0));
    // Row 5 is still selected. Control toggles row 0 alone, whereas a shift range would have
    // filled rows 0 to 5.
    Click(panel, 0, LWMQ_SHIFT | LWMQ_CTRL);
    EXPECT_EQ(dialog.Selected(), (Flags{1, 0, 0, 0, 0, 1}))
        << "the right button selects nothing; control wins over shift";
    panels.Press(panel, 60, 40);
    panels.Release(panel, 60, 40);
    EXPECT_EQ(dialog.Selected(), (Flags{1, 0, 0, 0, 0, 1})) << "the title row is no row";
  });
  Run(1, [&](sim::SimPanel &panel) {
    Click(panel, 0, LWMQ_SHIFT);
    EXPECT_EQ(Dialog(panel).Selected(), (Flags{1})) << "shift without a selection: the row";
  });
}

TEST_F(ClipSetControlTest, APressReleasedOffTheRowsLeavesTheNextPressItsClick) {
  Run(0, [&](sim::SimPanel &panel) {
    // Released below the last row, and once more beside the list: the list hears neither
    // release, and no move without the button comes before the next press.
    for (const int x : {60, 297}) {
      // Row 2 is pressed twice with control, on and then off again, so just row 4 is left at the
      // end. Had either press been taken for the rest of the previous one, row 2 would still be
      // selected.
      panels.Press(panel, 60, RowY(2), LWMQ_LEFT, LWMQ_CTRL);
      panels.Drag(panel, x, RowY(10), LWMQ_CTRL);
      panels.Release(panel, x, RowY(10), LWMQ_CTRL);
    }
    panels.Press(panel, 60, RowY(4), LWMQ_LEFT, LWMQ_CTRL);
    panels.Release(panel, 60, RowY(4), LWMQ_CTRL);
    EXPECT_EQ(Dialog(panel).Selected(), (Flags{0, 0, 0, 0, 1, 0}))
        << "every press toggles its row once";
  });
}

TEST_F(ClipSetControlTest, DeleteRemovesTheSelectedSetsWithoutAQuestion) {
  Run(0, [&](sim::SimPanel &panel) {
    Click(panel, 2, LWMQ_CTRL);
    Click(panel, 4, LWMQ_CTRL);
    // Taken after the clicks, so the check for messages covers what Delete itself logs.
    const size_t mark = Mark();
    Button(panel, "Delete");
    EXPECT_EQ(Names(instance.characters[0]), (Strings{"A", "B", "D", "F"}));
    // Rows 2 and 4, the sets C and E, are gone, and the flags now match the four remaining sets
    // with none of them set.
    EXPECT_EQ(Dialog(panel).Selected(), Flags(4, 0));
    EXPECT_TRUE(LinesSince(mark, "message").empty());
    Button(panel, "Delete");
    EXPECT_EQ(Names(instance.characters[0]).size(), 4u) << "nothing selected: nothing goes";
  });
}

TEST_F(ClipSetControlTest, CopyAsksForTheTargetAndFitsTheCopiesToItsClones) {
  Run(0, [&](sim::SimPanel &panel) {
    Click(panel, 0, LWMQ_CTRL);
    Click(panel, 3, LWMQ_CTRL);
    // The answer has to be queued before Copy is pressed, since the press opens the "Copy to"
    // dialog. Each press uses up one answer.
    AnswerCopyTo(-1);
    Button(panel, "Copy");
    EXPECT_EQ(Names(instance.characters[1]), (Strings{"Run"})) << "Cancel copies nothing";
    AnswerCopyTo(0);
    Button(panel, "Copy");
    EXPECT_EQ(Names(instance.characters[0]).size(), 6u) << "the own character copies nothing";
    AnswerCopyTo(1);
    Button(panel, "Copy");
    EXPECT_EQ(Dialog(panel).Selected(), (Flags{1, 0, 0, 1, 0, 0})) << "the selection stays";
  });
  const CPoseCharacter &villain = instance.characters[1];
  // Rows 0 and 3 are A and D, sorted in ahead of Run. The cancelled copy and the copy to Hero
  // itself left nothing here.
  ASSERT_EQ(Names(villain), (Strings{"A", "D", "Run"}));
  EXPECT_EQ(villain.clipSets[0].cloneMaps.size(), 1u) << "Villain has no clones";
  EXPECT_EQ(Names(instance.characters[0]).size(), 6u) << "the source keeps its sets";
}

TEST_F(ClipSetControlTest, TheWheelScrollsALongListWithinItsRows) {
  Strings many;
  for (char c = 'a'; c <= 't'; ++c)
    many.push_back(std::string(1, c));
  instance.characters[0] = Character("Hero", 0, many); // 20 rows, 17 shown
  Run(0, [&](sim::SimPanel &panel) {
    // Five notches at three rows each ask for 15 rows. The top row stops at 3, so a click on the
    // first visible row selects set 3.
    panels.Wheel(panel, -5, 60, RowY(0));
    Click(panel, 0);
    EXPECT_EQ(kztest::At(Dialog(panel).Selected(), 3), 1u) << "15 rows down, held at 20 - 17";
    panels.Wheel(panel, 5, 60, RowY(0));
    Click(panel, 0);
    EXPECT_EQ(kztest::At(Dialog(panel).Selected(), 0), 1u) << "back at the top";
  });
  instance.characters[1] = Character("Villain", 0, {"x", "y"});
  Run(1, [&](sim::SimPanel &panel) {
    // Both rows fit on the page, so the top row stays 0 and the click selects the first set.
    panels.Wheel(panel, -5, 60, RowY(0));
    Click(panel, 0);
    EXPECT_EQ(Dialog(panel).Selected(), (Flags{1, 0})) << "a short list does not move";
  });
}

TEST_F(ClipSetControlTest, AnIndexOutsideTheCharactersOpensNothing) {
  const size_t mark = Mark();
  // With two characters, 2 is the first index past the end. 0xFFFFFFFF is the largest uint32_t,
  // where adding 1 in a range check would wrap to 0. Once the characters are cleared, index 0 is
  // outside as well.
  RunClipSetControl(instance, 2);
  RunClipSetControl(instance, 0xFFFFFFFFu);
  instance.characters.clear();
  RunClipSetControl(instance, 0);
  EXPECT_TRUE(LinesSince(mark, "panel open").empty());
}

} // namespace
