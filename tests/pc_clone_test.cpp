// The clone editor on examples/clone-rig.json (a rig "Hero", its copies "Hero (2)", "Hero (3)"
// and "Stunt", which lacks the arm bone) in the simulated host: the trees, Clone Search, the item
// menu and Bone Attach, Fit Scale, the clone buttons, uneven clone lists from a file, the item
// list's texts and scrolling.
#include "support/PanelFixture.h"
#include "support/PoseClipMaps.h"

#include <common/CLWPanel.h>
#include <platform/CodePage.h>
#include <poseclip/CloneEditor.h>
#include <poseclip/PoseClipBinding.h>

#include <common/TextFunctions.h>

#include <simhost/PanelHost.h>
#include <simhost/Scene.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace lwp::poseclip;
using kztest::Map;
using Strings = std::vector<std::string>;

// "Arms" binds the arm's heading; "Body" the hip's height and heading, the spine's height and
// the mesh's own X position. Every binding resolves on the rig.
CPoseCharacter Hero() {
  CPoseCharacter hero;
  hero.names = {"Hero"};
  CClipSet &arms = hero.clipSets.emplace_back(1);
  arms.name = "Arms";
  arms.AddBinding("Arm_L", "Rotation.H", "Hero", 0.0);
  // This emplace_back may move the vector's elements, which would leave `arms` dangling, so Arms
  // is filled completely before Body is added.
  CClipSet &body = hero.clipSets.emplace_back(1);
  body.name = "Body";
  // The last argument is the base that Fit Scale later divides by: a rest height of 1.5 against
  // this 1.0 gives scale 1.5.
  body.AddBinding("Hip", "Position.Y", "Hero", 1.0);
  body.AddBinding("Hip", "Rotation.H", "Hero", 0.0);
  body.AddBinding("Spine", "Position.Y", "Hero", 0.5);
  // The object name is left empty because the item is the object itself. This is binding 3 of
  // Body, and it belongs to the tree's object node and not to a bone.
  body.AddBinding("Hero", "Position.X", "", 0.0);
  return hero;
}

// "object/item channel base scale" of clone k's bindings in one clip set.
Strings Bindings(const CClipSet &set, size_t k) {
  Strings out;
  // A missing list is reported as a failure and yields no strings, so the comparison that follows
  // fails too, without reading past the end of cloneMaps.
  if (k >= set.cloneMaps.size()) {
    ADD_FAILURE() << "no clone " << k << " in " << set.name;
    return out;
  }
  // A cleared binding has no object, item or channel text, base 0 and scale 1, and comes out as "
  // 0 1" with two leading spaces. The tests below expect that text for unassigned bindings.
  for (const CBindMap &map : set.cloneMaps[k])
    out.push_back((map.object.empty() ? "" : map.object + "/") + map.item + " " + map.channel +
                  " " + lw::StrPrintf("%g %g", map.base, map.scale));
  return out;
}

// "name" of every node, with its kind and item as the tree has them.
Strings Nodes(const CCloneTree &tree) {
  // A node without an item has " (none)" appended. With an empty name that gives "bone  (none)",
  // with two spaces.
  Strings out;
  for (const CCloneNode &node : tree.nodes)
    out.push_back((node.kind == CloneNodeKind::Object ? "object " : "bone ") + node.name +
                  (node.item ? "" : " (none)"));
  return out;
}

class CloneEditorTest : public kztest::PanelFixture {
protected:
  void SetUp() override {
    PanelFixture::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a scene
    // that did not load.
    ASSERT_EQ(host.LoadScene(std::string(KZ_SOURCE_ROOT) + "/examples/clone-rig.json"), "");
  }

  // The panel's user data is the wrapper, and the wrapper's user pointer is the editor. Both casts
  // are unchecked, so this holds just for the editor's own panel.
  static CCloneEditor &Editor(sim::SimPanel &panel) {
    auto *wrapper = static_cast<lwp::lwpanel::CLWPanel *>(panel.userData);
    return *static_cast<CCloneEditor *>(wrapper->GetUser());
  }
  // Runs the editor on the character with the dialog script.
  void Run(CPoseCharacter &character, std::function<void(sim::SimPanel &, CCloneEditor &)> body) {
    panels.ScriptDialog("Clone Edit", [&](sim::SimPanel &panel) {
      EXPECT_EQ(panel.flags, 137);
      body(panel, Editor(panel));
      return true;
    });
    // Each call makes a new editor, so a second Run on the same character starts without the first
    // one's selection and trees, and sees just what was stored in the character.
    CCloneEditor editor;
    editor.Run(character);
    // Fails when a queued dialog or menu answer was not used, that is, when something the test
    // expected to open did not.
    EXPECT_EQ(panels.PendingScripts(), 0u);
  }
  void Press(sim::SimPanel &panel, const char *label) {
    ASSERT_TRUE(panels.PressControl(*panels.FindControl(panel, label))) << label;
  }
  // Rows count the clones without the character itself: row 0 is names[1] and clone list 1 of a
  // clip set.
  void ChooseClone(sim::SimPanel &panel, int row) {
    ASSERT_TRUE(panels.ClickListRow(*panels.FindControl(panel, "Clone List"), row));
  }
  // Panel coordinates of item-list cells: the list stands at (6, 220), 332 wide, its columns
  // 166 and 166; the title row comes first.
  static int RowY(int row) { return 220 + RowHeight() * (row + 1) + RowHeight() / 2; }
  // The columns span 6 to 172 and 172 to 338, so 60 lies in the first, with the base items, and
  // 230 in the second, with the clone's.
  static int ColumnX(int column) { return column == 0 ? 60 : 230; }
  // Follows the text height the host reports, so the clicks stay on their rows if the host's font
  // metrics change.
  static int RowHeight() { return sim::PanelHost::Metrics().textHeight + 4; }
  // A press and release on a cell; a menu that it shows and no script answers fails the test.
  void Click(sim::SimPanel &panel, int row, int column) {
    panels.Press(panel, ColumnX(column), RowY(row));
    panels.Release(panel, ColumnX(column), RowY(row));
  }
  // A click on a row's clone column, the item menu answered with `choice`.
  void ChooseItem(sim::SimPanel &panel, int row, const std::string &choice) {
    // The answer is queued first because the click shows the menu straight away.
    panels.ScriptMenu({choice});
    Click(panel, row, 1);
  }
  // Gives null for a name that is not in the scene. Nodes without an item hold null too, so the
  // name passed in must exist for a comparison to prove anything.
  LWItemID Item(const std::string &name) {
    const sim::Item *item = host.GetScene().FindItem(name);
    return item ? sim::ToItemId(item->id) : nullptr;
  }
};

// --- Trees ---------------------------------------------------------------------------------------

TEST_F(CloneEditorTest, BaseTree_EachObjectThenItsBonesInFirstSeenOrder) {
  CPoseCharacter hero = Hero();
  hero.clipSets[1].cloneMaps[0].push_back(Map("Tail", "Rotation.P", "Hero")); // not in the scene
  CCloneEditor editor;
  // The tree is built without opening the panel, so the test sets the character itself.
  editor.character = &hero;
  editor.BuildBaseTree();
  // Hero comes first although the first binding is for Arm_L. Hip is bound twice in Body but has a
  // single node, and Tail has none.
  EXPECT_EQ(Nodes(editor.baseTree),
            (Strings{"object Hero", "bone Arm_L", "bone Hip", "bone Spine"}))
      << "a binding whose item is not in the scene has no node";
  std::vector<int32_t> heads;
  for (const CCloneNode &node : editor.baseTree.nodes)
    heads.push_back(node.objectNode);
  // Holds the index of the object node that a node belongs to. The object node refers to itself,
  // so all four are 0.
  EXPECT_EQ(heads, (std::vector<int32_t>{0, 0, 0, 0}));
  using Pairs = std::multimap<int, int>;
  // A pair is the clip set's index and the channel's index in it: {1, 3} is the fourth binding of
  // Body.
  EXPECT_EQ(editor.baseTree.nodes[0].bindings, (Pairs{{1, 3}})) << "the mesh's own channel";
  // The one Hip node gathers both of its channels, so a change to the node reaches height and
  // heading alike.
  EXPECT_EQ(editor.baseTree.nodes[2].bindings, (Pairs{{1, 0}, {1, 1}}));
  EXPECT_EQ(editor.baseTree.name, "Hero");
}

TEST_F(CloneEditorTest, CloneTree_AnObjectWithoutChannelsOfItsOwnIsKnownByItsBones) {
  CPoseCharacter hero;
  hero.names = {"Hero", "Copy"};
  CClipSet &arms = hero.clipSets.emplace_back(2);
  arms.name = "Arms";
  arms.AddBinding("Arm_L", "Rotation.H", "Hero", 0.0);
  arms.AddBinding("Hip", "Rotation.H", "Hero", 0.0);
  // Replaces the clone's list: the arm is unassigned and the hip is bound on Hero (3). No binding
  // names the mesh itself as its item.
  arms.cloneMaps[1] = {Map("", ""), Map("Hip", "Rotation.H", "Hero (3)")};
  // The tree's nodes hold scene items, so the binding made by hand has to be resolved before the
  // trees are built.
  ASSERT_TRUE(arms.cloneMaps[1][1].Resolve());
  CCloneEditor editor;
  editor.character = &hero;
  // Goes first because the clone's tree follows the base tree node for node: object, Arm_L and
  // Hip, with the clone's items put in.
  editor.BuildBaseTree();
  const CCloneTree tree = editor.BuildCloneTree(1);
  EXPECT_EQ(tree.name, "Copy");
  EXPECT_EQ(Nodes(tree), (Strings{"object Hero (3)", "bone  (none)", "bone Hip"}));
  // The object is learned from the hip's binding, which names Hero (3) as its object, even though
  // the bone before it is unassigned.
  EXPECT_EQ(tree.nodes[0].item, Item("Hero (3)"));
}

// --- Clone Search --------------------------------------------------------------------------------

TEST_F(CloneEditorTest, CloneSearch_MakesTheRigsCopiesIntoClones_AgainAfterExistingOnes) {
  CPoseCharacter hero = Hero();
  const size_t from = Mark();
  Run(hero, [&](sim::SimPanel &panel, CCloneEditor &editor) {
    Press(panel, "Clone Search");
    // Stunt is not among them: the search goes by the numbered names, not by which objects have
    // similar bones.
    EXPECT_EQ(hero.names, (Strings{"Hero", "Hero (2)", "Hero (3)"}));
    // cloneTrees leaves out the character itself, so tree 1 belongs to names[2], "Hero (3)".
    EXPECT_EQ(editor.cloneTrees.size(), 2u);
    EXPECT_EQ(Nodes(editor.cloneTrees[1]),
              (Strings{"object Hero (3)", "bone Arm_L", "bone Hip", "bone Spine"}));
    EXPECT_EQ(editor.selected, -1);
    Press(panel, "Clone Search"); // numbered from 2 again, after the clones there are
  });
  EXPECT_EQ(LinesSince(from, "status"),
            (Strings{"status Create 2 Clone", "status Create 2 Clone"}));
  // The search does not skip copies that are clones already: a second press adds both names once
  // more, behind the first pair.
  EXPECT_EQ(hero.names, (Strings{"Hero", "Hero (2)", "Hero (3)", "Hero (2)", "Hero (3)"}));
  const CClipSet &body = hero.clipSets[1];
  // One list for the character itself and two from each of the two searches.
  ASSERT_EQ(body.cloneMaps.size(), 5u);
  EXPECT_EQ(Bindings(body, 1),
            (Strings{"Hero (2)/Hip Position.Y 1 1", "Hero (2)/Hip Rotation.H 0 1",
                     "Hero (2)/Spine Position.Y 0.5 1", "Hero (2) Position.X 0 1"}))
      << "the channels, bases and scales of clone 0, on the copy's items";
  // Clone list 2 belongs to Hero (3). The item has to be the hip under that object, since the
  // copies have bones of the same names.
  EXPECT_EQ(body.cloneMaps[2][0].itemId, lw::FindBoneByName("Hip", Item("Hero (3)")))
      << "resolved at once";
  EXPECT_NE(body.cloneMaps[2][0].envelopeId, nullptr);
}

TEST_F(CloneEditorTest, CloneSearch_WithoutCopiesCreatesNothing) {
  CPoseCharacter stunt;
  stunt.names = {"Stunt"};
  CClipSet &set = stunt.clipSets.emplace_back(1);
  set.name = "Set";
  // The scene has an object Stunt but no numbered copies of it, so the search starting at number 2
  // ends with none found.
  set.AddBinding("Hip", "Position.Y", "Stunt", 1.2);
  Run(stunt, [&](sim::SimPanel &panel, CCloneEditor &) { Press(panel, "Clone Search"); });
  EXPECT_TRUE(host.Log().Contains("status Create 0 Clone"));
  EXPECT_EQ(stunt.names.size(), 1u);
  EXPECT_EQ(stunt.clipSets[0].cloneMaps.size(), 1u);
}

// --- Item menu and Bone Attach -------------------------------------------------------------------

TEST_F(CloneEditorTest, AnotherObjectClearsTheClonesBones_BoneAttachFindsThemUnderIt) {
  CPoseCharacter hero = Hero();
  const size_t from = Mark();
  Run(hero, [&](sim::SimPanel &panel, CCloneEditor &editor) {
    Press(panel, "Clone Search");
    // No menu answer is queued here, so a menu shown by this click would fail the test.
    Click(panel, 0, 1); // no clone selected: no menu
    ChooseClone(panel, 0);
    ChooseItem(panel, 0, "Stunt");
    EXPECT_EQ(Nodes(editor.cloneTrees[0]),
              (Strings{"object Stunt", "bone  (none)", "bone  (none)", "bone  (none)"}));
    EXPECT_EQ(Bindings(hero.clipSets[1], 1),
              (Strings{"  0 1", "  0 1", "  0 1", "Stunt Position.X 0 1"}))
        << "the bones' bindings are cleared; the object's own channel moves to Stunt";
    // Looks for the base tree's bone names under the clone's present object, so the object has to
    // be chosen first. Hip and Spine are found under Stunt and Arm_L is not.
    Press(panel, "Bone Attach");
    EXPECT_EQ(Nodes(editor.cloneTrees[0]),
              (Strings{"object Stunt", "bone  (none)", "bone Hip", "bone Spine"}))
        << "Stunt has no arm";
    // Row 1 is Hero (3), and its bindings are in clone list 2 of each clip set.
    ChooseClone(panel, 1);
    ChooseItem(panel, 0, "(none)");
    Press(panel, "Bone Attach"); // no object: no bone is looked up
    EXPECT_EQ(Nodes(editor.cloneTrees[1]),
              (Strings{"object  (none)", "bone  (none)", "bone  (none)", "bone  (none)"}));
  });
  // The count is of bindings, not nodes: Hip has two channels and Spine one, which makes 3 for two
  // bones found.
  EXPECT_EQ(LinesSince(from, "status"),
            (Strings{"status Create 2 Clone", "status Set 3 Bones", "status Set 0 Bones"}));
  EXPECT_EQ(Bindings(hero.clipSets[1], 2), (Strings{"  0 1", "  0 1", "  0 1", "  0 1"}));
  // Choosing Stunt had reset the bones' bases to 0. Attaching takes the channels and the bases 1,
  // 0 and 0.5 from clone 0 again.
  EXPECT_EQ(Bindings(hero.clipSets[1], 1),
            (Strings{"Stunt/Hip Position.Y 1 1", "Stunt/Hip Rotation.H 0 1",
                     "Stunt/Spine Position.Y 0.5 1", "Stunt Position.X 0 1"}));
  EXPECT_EQ(Bindings(hero.clipSets[0], 1), (Strings{"  0 1"}));
  EXPECT_EQ(hero.clipSets[1].cloneMaps[1][0].itemId, lw::FindBoneByName("Hip", Item("Stunt")));
}

TEST_F(CloneEditorTest, NoneForABone_ClearsThatBoneOnly_OnePressShowsOneMenu) {
  CPoseCharacter hero = Hero();
  const size_t from = Mark();
  Run(hero, [&](sim::SimPanel &panel, CCloneEditor &editor) {
    Press(panel, "Clone Search");
    ChooseClone(panel, 1);
    // One answer is queued for the whole press. A menu opened again by one of the two moves would
    // find no answer left.
    panels.ScriptMenu({"(none)"});
    panels.Press(panel, ColumnX(1), RowY(2));
    panels.Drag(panel, ColumnX(1) + 1, RowY(2));
    panels.Drag(panel, ColumnX(1) + 2, RowY(2));
    panels.Release(panel, ColumnX(1) + 2, RowY(2));
    EXPECT_EQ(Nodes(editor.cloneTrees[1]),
              (Strings{"object Hero (3)", "bone Arm_L", "bone  (none)", "bone Spine"}));
    // The Hip node carries bindings 0 and 1 of Body, and both are cleared. The spine and the mesh
    // keep theirs.
    EXPECT_EQ(
        Bindings(hero.clipSets[1], 2),
        (Strings{"  0 1", "  0 1", "Hero (3)/Spine Position.Y 0.5 1", "Hero (3) Position.X 0 1"}));
    // The bone menu of a row lists the bones of the clone's object.
    panels.ScriptMenu({"Arm_L"});
    panels.Press(panel, ColumnX(1), RowY(2));
    panels.Release(panel, ColumnX(1), RowY(2));
    // Node 1 already holds Arm_L. A bone may stand in more than one node, and choosing it here
    // does not take it away from the other.
    EXPECT_EQ(kztest::At(Nodes(editor.cloneTrees[1]), 2), "bone Arm_L");
    Click(panel, 2, 0); // the clone column only
  });
  EXPECT_EQ(LinesSince(from, "menu shown").size(), 2u) << "one menu per press, however held";
  // The menu starts with "(none)" and then lists the bones in another order than the tree, which
  // has Arm_L first.
  EXPECT_TRUE(host.Log().Contains(
      "menu level 0 count 4 | \"(none)\" flags 2 | \"Hip\" flags 2 | \"Spine\" flags 2 | "
      "\"Arm_L\" flags 2"));
  // The channel and its base 1 come back from clone 0, now on the chosen bone, after "(none)" had
  // emptied the binding.
  EXPECT_EQ(kztest::At(Bindings(hero.clipSets[1], 2), 0), "Hero (3)/Arm_L Position.Y 1 1");
  EXPECT_EQ(Bindings(hero.clipSets[0], 2), (Strings{"Hero (3)/Arm_L Rotation.H 0 1"}))
      << "the other nodes stay";
  EXPECT_EQ(kztest::At(Bindings(hero.clipSets[1], 1), 0), "Hero (2)/Hip Position.Y 1 1")
      << "other clones too";
}

// --- Fit Scale -----------------------------------------------------------------------------------

TEST_F(CloneEditorTest, FitScale_MeasuresTheClonesPositionsAtRestAgainstTheBases) {
  CPoseCharacter hero = Hero();
  CClipSet &legs = hero.clipSets.emplace_back(1);
  legs.name = "Legs";
  // Dividing a rest height of 1.5 by this base would give a scale of 7.5 million. For a base this
  // close to 0 the scale is kept at 1.
  legs.AddBinding("Hip", "Position.Y", "Hero", 2e-7); // a base of about 0
  size_t from = 0;
  Run(hero, [&](sim::SimPanel &panel, CCloneEditor &) {
    Press(panel, "Clone Search");
    ChooseClone(panel, 0);
    // Set after the search and the choice of the clone, so the commands counted below come from
    // Fit Scale alone.
    from = Mark();
    Press(panel, "Fit Scale");
  });
  // Hero (2)'s hip is posed at (0.5, 1.25, 0); its rest position is (0, 1.5, 0).
  EXPECT_EQ(Bindings(hero.clipSets[1], 1),
            (Strings{"Hero (2)/Hip Position.Y 1.5 1.5", "Hero (2)/Hip Rotation.H 0 1",
                     "Hero (2)/Spine Position.Y 0.75 1.5", "Hero (2) Position.X 0 1"}))
      << "a copy's object is measured at the origin";
  EXPECT_EQ(Bindings(hero.clipSets[2], 1), (Strings{"Hero (2)/Hip Position.Y 1.5 1"}));
  EXPECT_EQ(kztest::At(Bindings(hero.clipSets[1], 2), 0), "Hero (3)/Hip Position.Y 1 1")
      << "clone 2 stays";
  const Strings lines = LinesSince(from, "command");
  // The three hip bindings are height and heading in Body and height in Legs. They are handled one
  // by one, without grouping by item.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "command SelectItem 40000004"), 3)
      << "the hip, bound three times, is selected and reset three times";
  // One reset per binding, headings included: one in Arms, four in Body and one in Legs.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "command Generic_Reset_Translation"), 6);
  // Just position channels are counted: hip, spine and mesh in Body, and the hip in Legs.
  EXPECT_EQ(LinesSince(from, "status"), (Strings{"status Set 4 Items"}))
      << "the position channels of every clip set; the headings are no positions";
}

TEST_F(CloneEditorTest, FitScale_SamePositionOrNoClipSet_GivesScaleOne) {
  CPoseCharacter hero = Hero();
  // The name is added without a clone list in either clip set. The editor supplies the lists when
  // it opens.
  hero.names.push_back("Stunt");
  // Dividing a rest of 0 by the base 0.5 would give scale 0 and flatten the channel, so the scale
  // is expected to stay 1. This is binding 1 of Arms.
  hero.clipSets[0].AddBinding("Hip", "Position.X", "Hero", 0.5); // the stunt's hip rests at x 0
  Run(hero, [&](sim::SimPanel &panel, CCloneEditor &editor) {
    ChooseClone(panel, 0);
    ChooseItem(panel, 0, "Stunt");
    Press(panel, "Bone Attach");
    // The base is changed after Bone Attach, so that Fit Scale meets a difference of 5e-7. That
    // counts as equal and gives scale 1, where a plain division would print as 0.999999.
    hero.clipSets[1].cloneMaps[0][2].base = 0.5 + 5e-7; // the stunt's spine rests at 0.5
    Press(panel, "Fit Scale");
    EXPECT_EQ(kztest::At(Bindings(hero.clipSets[1], 1), 2), "Stunt/Spine Position.Y 0.5 1");
    // Here rest and base differ clearly, and 1.2 over the base 1 gives scale 1.2.
    EXPECT_EQ(kztest::At(Bindings(hero.clipSets[1], 1), 0), "Stunt/Hip Position.Y 1.2 1.2");
    EXPECT_EQ(kztest::At(Bindings(hero.clipSets[0], 1), 1), "Stunt/Hip Position.X 0 1")
        << "a rest at 0";
    const size_t before = Mark();
    CPoseCharacter empty;
    empty.names = {"Empty", "Clone"};
    // The selection still points at clone 0, which this character has by name, but there is no
    // clip set to go through.
    editor.character = &empty;
    editor.FitScale();
    EXPECT_EQ(LinesSince(before), (Strings{"status Set 0 Items"}));
    // `empty` is destroyed at the end of this script while the editor is still running, so the
    // pointer has to go back to `hero` first.
    editor.character = &hero;
  });
}

// --- Clone buttons -------------------------------------------------------------------------------

TEST_F(CloneEditorTest, DeleteMovesLaterClonesDown_RenameShowsInBothLists) {
  CPoseCharacter hero = Hero();
  Run(hero, [&](sim::SimPanel &panel, CCloneEditor &editor) {
    Press(panel, "Clone Search");
    // The name dialog opens while New is being pressed, so its answer is queued beforehand.
    panels.ScriptDialog("New Clone", [&](sim::SimPanel &dialog) {
      return panels.SetControlValue(*panels.FindControl(dialog, "Name"), "Stunt");
    });
    Press(panel, "New");
    // The clones are now Hero (2), Hero (3) and Stunt in rows 0 to 2.
    EXPECT_EQ(editor.selected, 2) << "the new clone is selected";
    EXPECT_EQ(panels.ControlValueText(*panels.FindControl(panel, "Clone List")), "2");
    ChooseItem(panel, 0, "Stunt");
    // Chooses Hero (3), the middle clone, so that the deletion leaves a later one that has to move
    // down.
    ChooseClone(panel, 1);
    Press(panel, "Del");
    EXPECT_EQ(hero.names, (Strings{"Hero", "Hero (2)", "Stunt"}));
    // After a deletion no clone is selected, so a second Del can't remove the clone that moved
    // into the row.
    EXPECT_EQ(editor.selected, -1);
    EXPECT_EQ(panels.ControlValueText(*panels.FindControl(panel, "Clone List")), "-1");
    // Stunt's tree moves from index 2 to 1 and its clone lists from 3 to 2. Names, trees and lists
    // have to move together, or a clone would show another one's items.
    EXPECT_EQ(kztest::At(Nodes(editor.cloneTrees[1]), 0), "object Stunt");
    EXPECT_EQ(kztest::At(Bindings(hero.clipSets[1], 2), 3), "Stunt Position.X 0 1");
    Press(panel, "Del"); // nothing selected: nothing deleted
    // No answer is queued for "Rename Clone" yet: without a selection the button must not open the
    // dialog.
    Press(panel, "Rename");
    EXPECT_EQ(hero.names.size(), 3u);
    ChooseClone(panel, 1);
    panels.ScriptDialog("Rename Clone", [&](sim::SimPanel &dialog) {
      EXPECT_EQ(panels.ControlValueText(*panels.FindControl(dialog, "Name")), "Stunt");
      return panels.SetControlValue(*panels.FindControl(dialog, "Name"), "Double");
    });
    Press(panel, "Rename");
    EXPECT_STREQ(CCloneEditor::CloneName(&editor, 1), "Double");
    // Row -1 is the title row, and the title of column 1 is the selected clone's name, so a rename
    // has to show there as well as in the clone list.
    EXPECT_STREQ(CCloneEditor::CellText(&editor, -1, 1), "Double");
    EXPECT_STREQ(CCloneEditor::CloneName(&editor, -1), "Clone Character");
    // Two clones are left, so index 2 is the first one past the end.
    EXPECT_STREQ(CCloneEditor::CloneName(&editor, 2), "");
  });
  for (const CClipSet &set : hero.clipSets)
    EXPECT_EQ(set.cloneMaps.size(), 3u) << set.name;
  EXPECT_EQ(hero.names[2], "Double");
}

// Bindings of a file whose clone lists are missing, short or more than the names: the editor
// first gives every clip set one list per name, each of clone 0's length; the lists beyond the
// names stay as they are.
TEST_F(CloneEditorTest, UnevenCloneListsAreEvenedBeforeTheEditorUsesThem) {
  CPoseCharacter hero = Hero();
  hero.names = {"Hero", "Old"};
  // resize leaves list 1, the one for "Old", without any bindings. List 2 has no name belonging to
  // it.
  hero.clipSets[0].cloneMaps.resize(3); // one list more than names
  hero.clipSets[0].cloneMaps[2] = {Map("Arm_L", "Rotation.H", "Hero (3)")};
  // List 1 of Body has one binding where the set has four channels, so three have to be filled in.
  hero.clipSets[1].cloneMaps.push_back({Map("Hip", "Position.Y", "Hero (2)")}); // short
  ASSERT_TRUE(hero.clipSets[1].cloneMaps[1][0].Resolve());
  Run(hero, [&](sim::SimPanel &panel, CCloneEditor &editor) {
    // The check runs with the dialog just opened, before any button is pressed. Arms keeps its
    // third list, and Body has one list per name.
    for (const CClipSet &set : hero.clipSets) {
      ASSERT_EQ(set.cloneMaps.size(), &set == &hero.clipSets[0] ? 3u : 2u) << set.name;
      EXPECT_EQ(set.cloneMaps[1].size(), set.ChannelCount()) << set.name;
    }
    // Tree 0 belongs to "Old". Its Hip node comes from the single binding that the short list
    // held.
    EXPECT_EQ(kztest::At(Nodes(editor.cloneTrees[0]), 2), "bone Hip")
        << "what the list held is kept";
    // The dialog is confirmed without typing, so the clone gets the name already offered, "New
    // Clone".
    panels.ScriptDialog("New Clone", [](sim::SimPanel &) { return true; });
    Press(panel, "New");
    Press(panel, "Clone Search");
    ChooseClone(panel, 0);
    Press(panel, "Fit Scale");
  });
  EXPECT_EQ(hero.names, (Strings{"Hero", "Old", "New Clone", "Hero (2)", "Hero (3)"}));
  for (const CClipSet &set : hero.clipSets) {
    // Arms has five lists for the names and its one extra list. Body had no extra but is brought
    // up to the same six.
    ASSERT_EQ(set.cloneMaps.size(), 6u) << set.name << ": the most lists of a clip set";
    for (size_t k = 0; k < hero.names.size(); ++k)
      EXPECT_EQ(set.cloneMaps[k].size(), set.ChannelCount()) << set.name << " " << k;
  }
  // The extra list was at index 2 and is now at 5, behind the lists of the three clones added
  // since.
  EXPECT_EQ(Bindings(hero.clipSets[0], 5), (Strings{"Hero (3)/Arm_L Rotation.H 0 1"}));
  // "Old" has its hip on Hero (2), whose rest height of 1.5 over the base 1 gives the scale 1.5.
  EXPECT_EQ(kztest::At(Bindings(hero.clipSets[1], 1), 0), "Hero (2)/Hip Position.Y 1.5 1.5");
}

// A clip set appended from another character's file brings that character's clone lists along,
// more than this character has names: the editor keeps them, after the lists of its own clones.
TEST_F(CloneEditorTest, ListsBeyondTheNamesAreKept_AfterTheClonesMadeOrDeleted) {
  CPoseCharacter hero = Hero();
  // With a single name, list 1 belongs to no clone. The base 0.25 and scale 2 differ from those of
  // a new binding, so the list can be recognised wherever it moves.
  hero.clipSets[0].cloneMaps.push_back({Map("Arm_L", "Rotation.H", "Hero (3)", 0.25, 2.0)});
  const Strings brought = {"Hero (3)/Arm_L Rotation.H 0.25 2"};
  Run(hero, [&](sim::SimPanel &, CCloneEditor &) {});
  ASSERT_EQ(hero.clipSets[0].cloneMaps.size(), 2u) << "opening and closing changes nothing";
  EXPECT_EQ(Bindings(hero.clipSets[0], 1), brought);
  Run(hero, [&](sim::SimPanel &panel, CCloneEditor &editor) {
    panels.ScriptDialog("New Clone", [&](sim::SimPanel &dialog) {
      return panels.SetControlValue(*panels.FindControl(dialog, "Name"), "Stunt");
    });
    Press(panel, "New");
    // The new clone must not take over the list that stood at its index. Its own empty list goes
    // in before that one.
    EXPECT_EQ(Nodes(editor.cloneTrees[0]),
              (Strings{"object  (none)", "bone  (none)", "bone  (none)", "bone  (none)"}))
        << "a new clone starts with no items";
    Press(panel, "Clone Search");
    // Index 1 is now Stunt's, 2 and 3 belong to the copies found by the search, and the list
    // brought along has moved from 1 to 4.
    EXPECT_EQ(Bindings(hero.clipSets[0], 1), (Strings{"  0 1"}));
    EXPECT_EQ(Bindings(hero.clipSets[0], 3), (Strings{"Hero (3)/Arm_L Rotation.H 0 1"}));
    EXPECT_EQ(Bindings(hero.clipSets[0], 4), brought);
    ChooseClone(panel, 0);
    Press(panel, "Del");
  });
  EXPECT_EQ(hero.names, (Strings{"Hero", "Hero (2)", "Hero (3)"}));
  // Three names and the one extra list. Deleting Stunt moved the lists behind it down by one, the
  // extra one included.
  ASSERT_EQ(hero.clipSets[0].cloneMaps.size(), 4u);
  EXPECT_EQ(Bindings(hero.clipSets[0], 2), (Strings{"Hero (3)/Arm_L Rotation.H 0 1"}));
  EXPECT_EQ(Bindings(hero.clipSets[0], 3), brought);
  // Body had no extra list, and its lists still line up with the names: index 2 is Hero (3), as in
  // Arms.
  EXPECT_EQ(kztest::At(Bindings(hero.clipSets[1], 2), 0), "Hero (3)/Hip Position.Y 1 1");
}

// --- Item list -----------------------------------------------------------------------------------

TEST_F(CloneEditorTest, ItemList_DataRowsConvertedOnce_TitlesLeftToTheList_Scrolling) {
  // Builds a rig of 30 bones, B0 to B29, enough rows to make the item list scroll.
  std::string json = R"({"objects": [{"name": "Rig", "bones": [{"name": "B0"})";
  for (int i = 1; i < 30; ++i)
    json += ", {\"name\": \"B" + std::to_string(i) + "\"}";
  json += "]}]}";
  ASSERT_EQ(sim::LoadSceneJson(host.GetScene(), json), "");
  // The scene was replaced directly and not through the host's LoadScene, so the host has to be
  // told before the editor looks up items.
  host.SceneChanged();
  CPoseCharacter rig;
  rig.names = {"\xB1rig"}; // the half-width katakana A of code page 932
  CClipSet &set = rig.clipSets.emplace_back(1);
  set.name = "Set";
  for (int i = 0; i < 30; ++i)
    set.AddBinding("B" + std::to_string(i), "Rotation.H", "Rig", 0.0);
  // Set before the editor opens, because the conversion of the row texts depends on the current
  // code page.
  plat::SetAnsiCodePage(932);
  Run(rig, [&](sim::SimPanel &panel, CCloneEditor &editor) {
    EXPECT_STREQ(CCloneEditor::CellText(&editor, -1, 0), "\xB1rig") << "titles stay raw";
    // The indent shows the level: six spaces for an object and nine for a bone. Row 0 is the
    // object, so row 2 is the second bone, B1.
    EXPECT_STREQ(CCloneEditor::CellText(&editor, 0, 0), "      Rig");
    EXPECT_STREQ(CCloneEditor::CellText(&editor, 2, 0), "         B1");
    EXPECT_STREQ(CCloneEditor::CellText(&editor, 2, 2), "") << "two columns";
    EXPECT_STREQ(CCloneEditor::CellText(&editor, 0, 1), "") << "no clone selected";
    // One object and 30 bones make rows 0 to 30, so 31 is the first row past the end.
    EXPECT_STREQ(CCloneEditor::CellText(&editor, 31, 0), "") << "a row past the end";
    EXPECT_EQ(CCloneEditor::RowCount(&editor), 31);
    auto *wrapper = static_cast<lwp::lwpanel::CLWPanel *>(panel.userData);
    // The list and its scroll bar are fetched by position, 8 and 9, so a control inserted ahead of
    // them means changing both numbers.
    auto *list = static_cast<lwp::lwpanel::CMultiList *>(wrapper->GetControlAt(8));
    ASSERT_NE(list, nullptr);
    // The largest top row that still fills the page: all 31 rows less those visible at once.
    const int32_t last = 31 - list->GetPageRows();
    panels.Wheel(panel, -100, ColumnX(0), RowY(2));
    EXPECT_EQ(list->GetTopRow(), last) << "the wheel stops at the last page";
    // The first field marks an absolute report, whose position replaces the top row. With 0 there,
    // as in the two events below, the values are added to it.
    lwp::lwpanel::ScrollBarEvent toTop{1, 0, 0, 0};
    EXPECT_EQ(CCloneEditor::OnScroll(&toTop, &editor), 1);
    EXPECT_EQ(list->GetTopRow(), 0) << "an absolute report of 0 goes to the top";
    lwp::lwpanel::ScrollBarEvent step{0, 5, 0, 0};
    CCloneEditor::OnScroll(&step, &editor);
    EXPECT_EQ(list->GetTopRow(), 5);
    // From row 5, nine rows back would be -4, so the top row is held at 0.
    lwp::lwpanel::ScrollBarEvent back{0, 0, 0, -9};
    CCloneEditor::OnScroll(&back, &editor);
    EXPECT_EQ(list->GetTopRow(), 0);
    // A resize lays the list and its scroll bar out again for the new size.
    panels.Resize(panel, 500, 700);
    // The list keeps fixed margins to the panel, giving 472 by 444 here. The bar follows 2 pixels
    // to its right, at x 480, and has the same height.
    EXPECT_EQ(list->GetW(), 500 - 28);
    EXPECT_EQ(list->GetH(), 700 - 256);
    lwp::lwpanel::IControl *bar = wrapper->GetControlAt(9);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetX(), 6 + 500 - 28 + 2);
    EXPECT_EQ(bar->GetH(), 700 - 256);
  });
  // A data row of a code page 932 name: converted once.
  CCloneEditor editor;
  // A second editor without a panel, since CellText needs just the character and its base tree.
  editor.character = &rig;
  editor.BuildBaseTree();
  // Row 1 is the first bone. Its one byte in code page 932 becomes three bytes of UTF-8, and
  // converting those again would garble the text.
  editor.baseTree.nodes[1].name = "\xB1";
  EXPECT_STREQ(CCloneEditor::CellText(&editor, 1, 0), "         \xEF\xBD\xB1");
}

// The panel library hands these static callbacks an untyped user pointer. With null they return a
// neutral value, and the ones without a result have to return without touching anything.
TEST(CloneEditorCallbacks, NullEditor_DoesNothing) {
  EXPECT_EQ(CCloneEditor::CloneCount(nullptr), 0);
  EXPECT_STREQ(CCloneEditor::CloneName(nullptr, -1), "");
  EXPECT_EQ(CCloneEditor::RowCount(nullptr), 0);
  EXPECT_STREQ(CCloneEditor::CellText(nullptr, 0, 0), "");
  EXPECT_EQ(CCloneEditor::ColumnWidth(nullptr, 300, 0), -1);
  EXPECT_EQ(CCloneEditor::OnListEvent(nullptr, nullptr), 0);
  EXPECT_EQ(CCloneEditor::OnScroll(nullptr, nullptr), 0);
  EXPECT_EQ(CCloneEditor::ItemMenuCount(nullptr), 0);
  EXPECT_STREQ(CCloneEditor::ItemMenuName(nullptr, 0), "");
  EXPECT_EQ(CCloneEditor::OnPanelEvent(nullptr), 0);
  CCloneEditor::OnButton(nullptr, nullptr);
  CCloneEditor::OnCloneList(nullptr, nullptr);
  CCloneEditor::DrawCell(nullptr, nullptr, 10, 10, 0, 0);
  EXPECT_EQ(StripCloneSuffix("Hero (2)"), "Hero");
  // Suffixes are stripped repeatedly and not just once, so the copy of a copy leads back to the
  // same base name.
  EXPECT_EQ(StripCloneSuffix("Hero (2) (3)"), "Hero");
  EXPECT_EQ(StripCloneSuffix("Hero"), "Hero");
}

} // namespace
