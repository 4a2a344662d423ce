// The pose clip edit panel through the loaded module, on the rig of
// examples/poseclip-edit-rig.json: characters, clip sets and poses made, renamed and deleted with
// the name dialog, channels bound and unbound from the Layout selection and from the two lists, the
// meshes Morph Import offers. The main panel's "Edit" button opens it.
#include <poseclip/PoseClipEditPanel.h>
#include <poseclip/PoseClipInstance.h>
#include <poseclip/PoseClipPanel.h>

#include <simhost/Scenario.h>
#include <simhost/Scene.h>

#include <support/ModuleHost.h>
#include <support/PanelFixture.h>
#include <support/PoseClipMaps.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lwp::poseclip;
using Strings = std::vector<std::string>;

// The title contains spaces, so scenario lines have to quote it; the same text finds the main
// panel when a test looks it up directly.
const char kMain[] = "KZ:PoseClip(1.50) build 250619";
const char kEdit[] = "KZ:PoseClip(Edit)";

// Each test starts on a freshly loaded rig with both panels open and drives the edit panel as a
// user would: helpers press controls, answer dialogs and read texts back through the control
// callbacks. They identify controls by EEditControl values and reach no panel object directly.
class PoseClipEditTest : public kztest::ModuleHostTest {
protected:
  void SetUp() override {
    ModuleHostTest::SetUp();
    ASSERT_EQ(host.LoadScene(std::string(KZ_SOURCE_ROOT) + "/examples/poseclip-edit-rig.json"), "");
    // The order matters: the first command opens the main panel, and only then does its Edit
    // button exist to be pressed.
    Play("command Generic_KZ:PoseClipOpen\nbutton \"" + std::string(kMain) + "\" Edit");
    ASSERT_NE(host.Panels().FindPanel(kEdit), nullptr);
  }

  // A failed ASSERT here leaves only this helper, not the calling test, so the test's later
  // expectations still run after a scenario error.
  void Play(const std::string &lines) {
    sim::Scenario scenario;
    ASSERT_TRUE(scenario.Play(host, lines, std::string(KZ_SOURCE_ROOT) + "/examples"))
        << scenario.Error();
  }
  // Finds the panel and the control anew on each call, so no reference outlives a reopened panel.
  // The edit panel must be open, because the result of FindPanel is dereferenced at once. "#" plus
  // the enumerator's number addresses the control by its id.
  sim::SimControl &Control(EEditControl c) {
    sim::SimControl *control =
        host.Panels().FindControl(*host.Panels().FindPanel(kEdit), "#" + std::to_string(c));
    EXPECT_NE(control, nullptr);
    return *control;
  }
  void Press(EEditControl c) { EXPECT_TRUE(host.Panels().PressControl(Control(c))); }
  // Presses a button whose name dialog answers with `name` ("" keeps the proposal; "empty"
  // clears it; "cancel").
  void PressNamed(EEditControl c, const char *dialog, const std::string &name) {
    // The answer is queued before the button is pressed because the dialog opens and closes inside
    // the press. Returning false cancels the dialog, true confirms it.
    host.Panels().ScriptDialog(dialog, [this, name](sim::SimPanel &panel) {
      sim::SimControl *field = host.Panels().FindControl(panel, "Name");
      // Recorded before the field is changed, so `proposed` is also set when the dialog is
      // cancelled.
      proposed = host.Panels().ControlValueText(*field);
      if (name == "cancel")
        return false;
      if (!name.empty())
        host.Panels().SetControlValue(*field, name == "empty" ? "" : name);
      return true;
    });
    Press(c);
    // A script left in the queue means that no dialog with this title opened; it would otherwise
    // go unnoticed and could answer a later one.
    EXPECT_EQ(host.Panels().PendingScripts(), 0u) << dialog;
  }
  // Choosing an entry runs the panel's handler even when the index is already current, and the
  // tests use that to make the lists rebuild.
  void Pick(EEditControl c, int index) {
    EXPECT_TRUE(host.Panels().SetControlValue(Control(c), std::to_string(index)));
  }
  void ClickRow(EEditControl c, int row) {
    EXPECT_TRUE(host.Panels().ClickListRow(Control(c), row));
  }
  void Select(const std::string &items) { Play("command SelectItem " + items); }

  // What a popup or the bound-item list offers, through the module's item callbacks.
  Strings Items(EEditControl c) {
    // The descriptor is read through the member that fits the control type: `listbox` for the
    // bound items, `customPopup` for the others. The channel list has several columns and is read
    // by Cells() instead.
    sim::SimControl &control = Control(c);
    const LWPanControlDesc &d = control.desc;
    const bool list = c == kBindItemList;
    Strings out;
    const int n =
        list ? d.listbox.countFn(control.userData) : d.customPopup.countFn(control.userData);
    // Each text is copied into a string at once, so the result does not depend on how long the
    // returned pointer stays valid.
    for (int i = 0; i < n; ++i)
      out.emplace_back(list ? d.listbox.nameFn(control.userData, i)
                            : d.customPopup.nameFn(control.userData, i));
    return out;
  }
  // "channel = value" for each row of the channel list.
  Strings Cells() {
    sim::SimControl &control = Control(kChannelList);
    const LWPanMultiListDesc &d = control.desc.multiList;
    Strings out;
    // Column 0 is the channel and column 1 its value. Counting starts at 0 because row -1 is the
    // header.
    for (int r = 0, n = d.countFn(control.userData); r < n; ++r)
      out.push_back(std::string(d.nameFn(control.userData, r, 0)) + " = " +
                    d.nameFn(control.userData, r, 1));
    return out;
  }
  int Value(EEditControl c) { return Control(c).intValue; }
  // Gives "" for an index outside the list, which looks the same as an entry without a name; tests
  // that care about the index use Value().
  std::string Selected(EEditControl c) {
    const Strings items = Items(c);
    const int v = Value(c);
    return v >= 0 && v < int(items.size()) ? items[size_t(v)] : "";
  }
  // A character "Hero" with the set "Arms" bound on Hip and Spine (T and R).
  void MakeArms() {
    PressNamed(kNewCharacter, "New Character", "Hero");
    // The selection has to be made before the set, since New set binds what is selected at that
    // moment. Two items with six channels each give twelve bindings, with Hip in row 0 and Spine
    // in row 1.
    Select("0x40000001");
    Play("command AddToSelection 0x40000002");
    PressNamed(kNewClipSet, "New set", "Arms");
  }

  std::string proposed; // what the last name dialog proposed
};

// --- Characters, clip sets and poses -------------------------------------------------------------

TEST_F(PoseClipEditTest, NewCharactersTakeTheFirstFreeNameAndTheSortedPlace) {
  PressNamed(kNewCharacter, "New Character", "");
  EXPECT_EQ(proposed, "Character1") << "an empty library proposes the first name";
  PressNamed(kNewCharacter, "New Character", "Character3");
  // Character1 and Character3 are taken here. Numbering by count would propose Character3 again;
  // the search for the first gap gives Character2.
  PressNamed(kNewCharacter, "New Character", "");
  EXPECT_EQ(proposed, "Character2") << "the first name not taken";
  EXPECT_EQ(Items(kCharacterPopup), (Strings{"Character1", "Character2", "Character3"}));
  // The new entry lands at index 1, between the two others, so the selection must follow the
  // character through the sort and not stay on the last index.
  EXPECT_EQ(Selected(kCharacterPopup), "Character2") << "the new character is selected";

  PressNamed(kNewCharacter, "New Character", "cancel");
  PressNamed(kNewCharacter, "New Character", "empty");
  PressNamed(kNewCharacter, "New Character", "");
  // Three characters before, none from the cancelled dialog, none from the emptied name and one
  // from the accepted proposal make four.
  EXPECT_EQ(Items(kCharacterPopup).size(), 4u)
      << "Cancel and an empty name add nothing; OK with the proposal adds it";
}

TEST_F(PoseClipEditTest, RenameKeepsDuplicatesAndDeleteMovesToThePreviousCharacter) {
  PressNamed(kNewCharacter, "New Character", "Alpha");
  PressNamed(kNewCharacter, "New Character", "Beta");
  // Beta is selected at index 1 when it is renamed, so the index checked below has moved from 1 to
  // 0.
  PressNamed(kRenameCharacter, "Rename Character", "Alpha");
  EXPECT_EQ(proposed, "Beta") << "the current name is proposed";
  EXPECT_EQ(Items(kCharacterPopup), (Strings{"Alpha", "Alpha"})) << "names need not be unique";
  EXPECT_EQ(Value(kCharacterPopup), 0) << "the first of the two in the sorted order";

  Press(kDeleteCharacter);
  EXPECT_EQ(Items(kCharacterPopup), (Strings{"Alpha"}));
  EXPECT_EQ(Value(kCharacterPopup), 0) << "deleting the first keeps index 0";
  Press(kDeleteCharacter);
  EXPECT_TRUE(Items(kCharacterPopup).empty());
  EXPECT_TRUE(Items(kClipSetPopup).empty()) << "no character, no clip sets";
  // The log length is noted so that LinesSince() sees only what the next two presses write, not
  // the dialogs opened earlier in the test.
  const size_t mark = host.Log().Lines().size();
  // Both buttons are pressed with an empty library, where there is no character index to work on.
  Press(kDeleteCharacter);
  Press(kRenameCharacter);
  EXPECT_TRUE(LinesSince(mark, "panel open").empty()) << "nothing to rename: no dialog";
}

TEST_F(PoseClipEditTest, NewSetBindsTheSelectionAndKeepsAnEmptySetWithoutOne) {
  PressNamed(kNewCharacter, "New Character", "Hero");
  // The rig loads with Hip and Spine selected; without these two commands the first set would not
  // be empty.
  Play("command RemoveFromSelection 0x40000001\ncommand RemoveFromSelection 0x40000002");
  PressNamed(kNewClipSet, "New set", "");
  EXPECT_EQ(proposed, "Set1");
  EXPECT_TRUE(Items(kBindItemList).empty()) << "nothing selected: an empty set";
  Select("0x40000002");
  PressNamed(kNewClipSet, "New set", "Arms");
  // Arms sorts before Set1, so the newer set takes index 0 and must still be the selected one.
  EXPECT_EQ(Items(kClipSetPopup), (Strings{"Arms", "Set1"}));
  EXPECT_EQ(Selected(kClipSetPopup), "Arms");
  EXPECT_EQ(Items(kBindItemList), (Strings{"Spine"}));
  // The channel list shows the channels of the clicked row only, so a row is chosen before Cells()
  // is read.
  ClickRow(kBindItemList, 0);
  // The scene keeps angles in radians: the pitch of 0.5 at frame 0 shows as 0.5 * 180 / pi =
  // 28.648 degrees.
  EXPECT_EQ(Cells(), (Strings{"Position.X = 0.000 m", "Position.Y = 0.000 m",
                              "Position.Z = 0.000 m", "Rotation.H = 0.000 deg",
                              "Rotation.P = 28.648 deg", "Rotation.B = 0.000 deg"}))
      << "the bases, read from the scene; rotations in degrees";

  // The new name moves the set from index 0 to index 1, behind Set1. The delete that follows
  // therefore removes the last entry, and the selection has to step back to 0.
  PressNamed(kRenameClipSet, "Rename set", "Zoo");
  EXPECT_EQ(Items(kClipSetPopup), (Strings{"Set1", "Zoo"}));
  EXPECT_EQ(Selected(kClipSetPopup), "Zoo") << "found again after the sort";
  Press(kDeleteClipSet);
  EXPECT_EQ(Items(kClipSetPopup), (Strings{"Set1"}));
  EXPECT_EQ(Value(kClipSetPopup), 0);
}

TEST_F(PoseClipEditTest, PosesCaptureTheSceneAndTheChannelListShowsTheChosenPose) {
  MakeArms();
  PressNamed(kNewPose, "New pose", "");
  EXPECT_EQ(proposed, "Pose1");
  // At frame 30 the pitch of Spine is 1 radian, or 57.296 degrees, against 0.5 at frame 0. This
  // difference shows which frame a value was taken from.
  Play("command GoToFrame 30");
  PressNamed(kNewPose, "New pose", "Bend");
  EXPECT_EQ(Items(kPosePopup), (Strings{"Bend", "Pose1"}));
  EXPECT_EQ(Selected(kPosePopup), "Bend");
  ClickRow(kBindItemList, 1);
  // Cell 4 is Rotation.P: cells 0 to 2 hold the position and cell 3 the heading.
  EXPECT_EQ(kztest::At(Cells(), 4), "Rotation.P = 57.296 deg") << "Bend holds frame 30";
  // Pose1 is at index 1, as Bend sorts before it.
  Pick(kPosePopup, 1);
  ClickRow(kBindItemList, 1);
  EXPECT_EQ(kztest::At(Cells(), 4), "Rotation.P = 28.648 deg") << "Pose1 holds frame 0";

  // The scene is still at frame 30, so Pose1, which held 0.5 radians, now takes 1.0.
  Press(kReposePose);
  EXPECT_EQ(kztest::At(Cells(), 4), "Rotation.P = 28.648 deg") << "texts wait for the next rebuild";
  // Picks the pose that is already chosen, only to have the channel texts built again.
  Pick(kPosePopup, 1);
  ClickRow(kBindItemList, 1);
  EXPECT_EQ(kztest::At(Cells(), 4), "Rotation.P = 57.296 deg") << "Repose took the scene's values";

  // Arch sorts before Bend, so the renamed pose goes from index 1 to index 0.
  PressNamed(kRenamePose, "Rename pose", "Arch");
  EXPECT_EQ(Items(kPosePopup), (Strings{"Arch", "Bend"}));
  EXPECT_EQ(Value(kPosePopup), 0);
  Press(kDeletePose);
  Press(kDeletePose);
  EXPECT_TRUE(Items(kPosePopup).empty());
  // A third delete with no pose left must do nothing; the set and its bindings are still there for
  // the checks below.
  Press(kDeletePose);
  ClickRow(kBindItemList, 1);
  // The bases were read when the set was made at frame 0. Neither the poses nor the repose of
  // Pose1 changed them.
  EXPECT_EQ(kztest::At(Cells(), 4), "Rotation.P = 28.648 deg") << "without poses the bases show";
  Press(kReposeClipSet);
  // Choosing the same clip set again rebuilds the texts, which the repose alone leaves as they
  // were.
  Pick(kClipSetPopup, 0);
  ClickRow(kBindItemList, 1);
  EXPECT_EQ(kztest::At(Cells(), 4), "Rotation.P = 57.296 deg")
      << "Repose of the set re-reads the bases";
}

TEST_F(PoseClipEditTest, SaveAllAndLoadBringTheLibraryBack) {
  MakeArms();
  PressNamed(kNewPose, "New pose", "");
  // The requester opens inside the button press, so its answer has to be queued first. One answer
  // serves one requester, which is why the load below queues its own.
  Play("work-folder\nfile-answer lib.xml");
  Press(kSaveAllButton);
  // Empties the library, so that whatever the panel shows after the load can only come from the
  // file.
  Press(kDeleteCharacter);
  ASSERT_TRUE(Items(kCharacterPopup).empty());
  Play("file-answer lib.xml");
  Press(kLoadButton);
  EXPECT_EQ(Items(kCharacterPopup), (Strings{"Hero"})) << "the panel shows the loaded library";
  EXPECT_EQ(Items(kClipSetPopup), (Strings{"Arms"}));
  EXPECT_EQ(Items(kBindItemList), (Strings{"Hip", "Spine"}));
  // Controls of the pose rows are numbered after the main panel's fixed controls, so this id is
  // the name control of the first row.
  const sim::SimControl *row = host.Panels().FindControl(
      *host.Panels().FindPanel(kMain), "#" + std::to_string(size_t{kMainControlCount} + kRowName));
  ASSERT_NE(row, nullptr) << "the main panel follows the load with a row for the pose";
  EXPECT_EQ(row->strValue, "Pose1");
}

TEST_F(PoseClipEditTest, ABoneOfARigThatLeftTheSceneIsSavedWithItsObjectAndFindsItAgain) {
  PressNamed(kNewCharacter, "New Character", "Hero");
  Select("0x40000005"); // Spine of "Hero (2)"; "Hero" has a Spine too
  PressNamed(kNewClipSet, "New set", "Arms");
  ASSERT_EQ(Items(kBindItemList), (Strings{"Spine"}));
  // The rig is gone before the save, so the object's name in the file has to come from the binding
  // itself and cannot be looked up in the scene.
  Play("remove-item \"Hero (2)\"\nwork-folder\nfile-answer lib.xml");
  Press(kSaveAllButton);
  const std::string rig = std::string(KZ_SOURCE_ROOT) + "/examples/poseclip-edit-rig.json";
  // Loading the rig again brings back both skeletons, and the panels are opened again for it. The
  // file answer comes last and waits for the Load press.
  Play("load-scene " + rig + "\ncommand Generic_KZ:PoseClipOpen\nbutton \"" + kMain +
       "\" Edit\nfile-answer lib.xml");
  Press(kLoadButton);
  ASSERT_EQ(Items(kBindItemList), (Strings{"Spine"}));
  // Select in the main panel turns the bindings into a scene selection, which shows which of the
  // two bones named Spine the binding resolved to.
  Play("button \"" + std::string(kMain) + "\" Select");
  const sim::Item *rig2 = host.GetScene().FindItem("Hero (2)");
  ASSERT_NE(rig2, nullptr);
  ASSERT_EQ(host.GetScene().Selection().size(), 1u);
  // The item name cannot tell the rigs apart, so the owning object is compared.
  EXPECT_EQ(host.GetScene().Selection()[0]->object, rig2) << "the second rig's Spine";
}

// --- Morph Import --------------------------------------------------------------------------------

// The mesh test of Morph Import reads file names by characters of code page 932: the second byte
// of 表 (95 5C) is no folder separator, so "C:\obj\表.lwo" is a mesh, and "表face.lwo", which has
// no folder, is a null object.
TEST_F(PoseClipEditTest, MorphImportTellsMeshesByTheCharactersOfTheirFileNames) {
  // The full stop is not a hexadecimal digit, so it ends the last escape and the literal needs no
  // split here.
  host.GetScene().FindItem("Hero")->fileName = "C:\\obj\\\x95\x5c.lwo";
  // The literal is split because a hex escape takes in all hexadecimal digits that follow: f, a, c
  // and e would become part of \x5c. A search by bytes would take that 5C for a separator and list
  // this object as a mesh too.
  host.GetScene().FindItem("Hero (2)")->fileName = "\x95\x5c"
                                                   "face.lwo";
  // The imported clip set is added to the selected character, so one has to exist first.
  PressNamed(kNewCharacter, "New Character", "Face");
  Strings listed;
  // Capturing by reference is fine because the dialog runs inside the press below, while `listed`
  // is still alive.
  host.Panels().ScriptDialog("Morph Import", [&](sim::SimPanel &panel) {
    sim::SimControl &item = *host.Panels().FindControl(panel, "Item");
    // Each entry is a list of column texts; they are joined into one flat list for the comparison.
    for (const Strings &entry : host.Panels().ControlItems(item))
      listed.insert(listed.end(), entry.begin(), entry.end());
    EXPECT_TRUE(host.Panels().SetControlValue(*host.Panels().FindControl(panel, "Set"), "Smiles"));
    EXPECT_TRUE(host.Panels().PressControl(*host.Panels().FindControl(panel, "Add")));
    return true;
  });
  Press(kMorphImport);
  // Checked because none of the expectations inside the script run if the dialog never opens.
  EXPECT_EQ(host.Panels().PendingScripts(), 0u) << "the dialog opened";
  EXPECT_EQ(listed, (Strings{"Hero"}));
  EXPECT_EQ(Items(kClipSetPopup), (Strings{"Smiles"}));
  EXPECT_EQ(Items(kBindItemList), (Strings{"Hero"}));
}

// --- Binding from the Layout selection -----------------------------------------------------------

TEST_F(PoseClipEditTest, ItemAddAndDeleteFollowTheToggles) {
  MakeArms();
  ClickRow(kBindItemList, 1);
  ASSERT_EQ(Cells().size(), 6u);
  // Hip and Spine are still selected, and T and R are on, so this asks for exactly the channels
  // already bound.
  Press(kItemAdd);
  ClickRow(kBindItemList, 1);
  EXPECT_EQ(Cells().size(), 6u) << "bound channels are not bound again";

  // T and R are switched off and S on, leaving scale as the only group that Add and Delete work
  // on.
  Press(kToggleT);
  Press(kToggleR);
  Press(kToggleS);
  Press(kItemAdd);
  ClickRow(kBindItemList, 1);
  // Six position and rotation channels plus three of scale make nine, for each of the two selected
  // bones.
  EXPECT_EQ(Cells().size(), 9u) << "S alone adds the scale channels";
  // Narrows the selection to Spine, so that Hip serves as the untouched counterpart in the checks
  // below.
  Select("0x40000002");
  Press(kItemDelete);
  ClickRow(kBindItemList, 1);
  EXPECT_EQ(Cells().size(), 6u) << "S alone removes only the scale channels of Spine";
  ClickRow(kBindItemList, 0);
  EXPECT_EQ(Cells().size(), 9u) << "Hip was not selected";

  // Only M is on from here. The mesh object then gets a single morph channel and no position,
  // rotation or scale.
  Press(kToggleS);
  Press(kToggleM);
  Select("0x10000001");
  Press(kItemAdd);
  EXPECT_EQ(Items(kBindItemList), (Strings{"Hero", "Hip", "Spine"}));
  ClickRow(kBindItemList, 0);
  EXPECT_EQ(Cells(), (Strings{"MorphGroup.Smile = 25.000 %"})) << "M binds the morph";
}

TEST_F(PoseClipEditTest, ARefusedSelectionChangesNothing) {
  MakeArms();
  // Without this service the three buttons cannot read the Layout selection. They must stop before
  // changing the set or opening a dialog.
  host.RefuseService("LW Interface Info 8");
  const size_t mark = host.Log().Lines().size();
  Press(kItemAdd);
  Press(kItemDelete);
  // Pressed without a queued dialog answer, because no dialog is expected to take it.
  Press(kNewClipSet);
  EXPECT_EQ(LinesSince(mark, "error ").size(), 3u) << "one error line each";
  EXPECT_TRUE(LinesSince(mark, "panel open").empty()) << "New set asks no name then";
  EXPECT_EQ(Items(kClipSetPopup), (Strings{"Arms"}));
  EXPECT_EQ(Items(kBindItemList), (Strings{"Hip", "Spine"}));
}

TEST_F(PoseClipEditTest, APanelServiceRefusedAtALaterActivationStopsTheNameQuestion) {
  host.RefuseService("LWPanelServices 3");
  // Running the command again makes the module ask for its services anew, now with the panel
  // service refused. The activation still returns 0, and the panel opened by SetUp stays usable.
  EXPECT_EQ(host.RunGeneric("KZ:PoseClipOpen", ""), 0);
  const size_t mark = host.Log().Lines().size();
  // The name dialog cannot be built, so the press logs one error and adds no character.
  Press(kNewCharacter);
  EXPECT_EQ(LinesSince(mark, "error ").size(), 1u);
  EXPECT_TRUE(Items(kCharacterPopup).empty());
}

// --- The two lists -------------------------------------------------------------------------------

TEST_F(PoseClipEditTest, ListDeletesRemoveRowsAndChannelsAndClampTheSelection) {
  MakeArms();
  ClickRow(kBindItemList, 1);
  // Channel 5 is the last of six. After the delete the valid indexes are 0 to 4, so the selection
  // is clamped from 5 to 4.
  ClickRow(kChannelList, 5);
  Press(kChannelDelete);
  EXPECT_EQ(Cells().size(), 5u);
  EXPECT_EQ(Value(kBindItemList), 1) << "the row stays selected";
  EXPECT_EQ(Value(kChannelList), 4) << "the channel moves to the row's new last one";

  // Removes the row together with its five remaining channels. Row 1 no longer exists, so row 0 is
  // selected, but no channel in it.
  Press(kBindItemDelete);
  EXPECT_EQ(Items(kBindItemList), (Strings{"Hip"}));
  EXPECT_EQ(Value(kBindItemList), 0) << "past the end: the new last row";
  EXPECT_EQ(Value(kChannelList), -1);

  // Takes the six channels of Hip away from the front. The sixth delete leaves the item without a
  // binding, and its row disappears with it.
  for (int i = 0; i < 6; ++i) {
    ClickRow(kChannelList, 0);
    Press(kChannelDelete);
  }
  EXPECT_TRUE(Items(kBindItemList).empty());
  EXPECT_EQ(Value(kBindItemList), -1) << "the last channel of the last row: no row left";
}

TEST_F(PoseClipEditTest, DeletingTheLastChannelOfTheLastRowSelectsTheNewLastRow) {
  MakeArms();
  ClickRow(kBindItemList, 1);
  // Here the row vanishes because its channels run out, not through the row's own delete button;
  // the selection must end up the same either way.
  for (int i = 0; i < 6; ++i) {
    ClickRow(kChannelList, 0);
    Press(kChannelDelete);
  }
  EXPECT_EQ(Items(kBindItemList), (Strings{"Hip"}));
  EXPECT_EQ(Value(kBindItemList), 0);
  EXPECT_EQ(Value(kChannelList), -1) << "with no channel";
}

TEST_F(PoseClipEditTest, ARowWithoutChannelsAndRowsOutOfRangeAreHarmless) {
  MakeArms();
  // Renames only the scene item; the bindings keep the stored name Hip. Making a pose afterwards
  // rebuilds the rows.
  Play("rename-item Hip Hip2");
  PressNamed(kNewPose, "New pose", "");
  ASSERT_EQ(Items(kBindItemList), (Strings{"Hip2", "Spine"}))
      << "rows show the scene's names and match bindings by their stored names";
  ClickRow(kBindItemList, 0);
  // The row now reads Hip2 while its bindings say Hip, so no channel matches it.
  EXPECT_EQ(Cells().size(), 0u);
  EXPECT_EQ(Value(kChannelList), 0) << "a row click selects channel 0, even of no channel";
  // Both deletes look for bindings that match the row. With none found, they must not fall back to
  // the bindings of another item.
  Press(kChannelDelete);
  Press(kBindItemDelete);
  EXPECT_EQ(Items(kBindItemList), (Strings{"Hip2", "Spine"})) << "nothing was removed";
  ClickRow(kBindItemList, 1);
  EXPECT_EQ(Cells().size(), 6u) << "Spine's channels are untouched";

  // The pick that follows rebuilds the rows, which leaves row 1 in place with no item behind it.
  Play("remove-item Spine");
  Pick(kPosePopup, 0);
  EXPECT_EQ(Items(kBindItemList), (Strings{"Hip2", ""})) << "a removed item has no name";
  ClickRow(kBindItemList, 1);
  Press(kChannelDelete);
  Press(kBindItemDelete);
  EXPECT_EQ(Items(kBindItemList).size(), 2u);

  // The callbacks are called directly with rows the lists do not have, both past the end and below
  // the header. EXPECT_STREQ also fails on a null pointer, so this demands a real empty string.
  sim::SimControl &list = Control(kBindItemList);
  EXPECT_STREQ(list.desc.listbox.nameFn(list.userData, 7), "");
  EXPECT_STREQ(list.desc.listbox.nameFn(list.userData, -2), "");
  sim::SimControl &channels = Control(kChannelList);
  EXPECT_STREQ(channels.desc.multiList.nameFn(channels.userData, 99, 1), "");
  // Row -1 asks for a column title and is valid; the next check shows that column 2 has none.
  EXPECT_STREQ(channels.desc.multiList.nameFn(channels.userData, -1, 1), "Pose Value");
  EXPECT_STREQ(channels.desc.multiList.nameFn(channels.userData, -1, 2), "");
  sim::SimControl &popup = Control(kPosePopup);
  EXPECT_STREQ(popup.desc.customPopup.nameFn(popup.userData, 5), "");
}

TEST_F(PoseClipEditTest, ResizePlacesTheListsSideBySide) {
  Play(std::string("resize \"") + kEdit + "\" 624 420");
  EXPECT_EQ(Control(kBindItemList).x, 10);
  // The width for each list is (624 - 30) / 2 = 297. The left one spans 10 to 307, a gap of 10
  // follows, and the right one ends at 614, 10 short of the edge.
  EXPECT_EQ(Control(kChannelList).x, 317) << "half of 624 - 30, plus 20";
  EXPECT_EQ(Control(kChannelList).Width(), 297);
  // The panel is 420 high and the lists take 220 of it; the delete button's 385 is 220 + 165.
  EXPECT_EQ(Control(kBindItemList).Height(), 220);
  EXPECT_EQ(Control(kChannelDelete).x, 317);
  EXPECT_EQ(Control(kChannelDelete).y, 385) << "the list's height plus 165";
}

// --- In process ----------------------------------------------------------------------------------

class PoseClipEditInProcess : public kztest::PanelFixture {
protected:
  void SetUp() override {
    PanelFixture::SetUp();
    // The global list holds a plain pointer to the fixture's member, so TearDown() has to clear it
    // before the fixture is destroyed.
    g_poseClipInstances.push_back(&instance);
  }
  void TearDown() override { g_poseClipInstances.clear(); }

  // The first name is the character's own; further names are its clones.
  static CPoseCharacter Character(Strings names) {
    CPoseCharacter c;
    c.names = std::move(names);
    return c;
  }

  CPoseClipInstance instance;
};

TEST_F(PoseClipEditInProcess, ChoosingACharacterKeepsTheClipSetWhereItFits) {
  auto withSets = [](const char *name, Strings sets) {
    CPoseCharacter c = Character({name});
    for (const std::string &set : sets)
      c.clipSets.emplace_back(1).name = set;
    return c;
  };
  // The set counts 3, 1 and 4 are chosen so that index 2 exists in A and C but not in B.
  instance.characters = {withSets("A", {"a", "b", "c"}), withSets("B", {"x"}),
                         withSets("C", {"p", "q", "r", "s"})};
  CPoseClipEditPanel &edit = *instance.editPanel;
  edit.Open();
  // Puts the index into the control and then calls the handler directly, the two steps of a user's
  // choice. This allows indexes that the popup itself would not offer.
  auto choose = [&](EEditControl popup, int v) {
    host.Panels().Control(edit.controls[popup])->intValue = v;
    popup == kCharacterPopup ? edit.OnCharacter() : edit.OnClipSet();
  };
  choose(kClipSetPopup, 2);
  ASSERT_EQ(edit.clipSet, 2u);
  choose(kCharacterPopup, 2);
  EXPECT_EQ(edit.clipSet, 2u) << "C has a third clip set";
  choose(kCharacterPopup, 1);
  EXPECT_EQ(edit.clipSet, 0u) << "B has one: back to the first";
  choose(kClipSetPopup, 5);
  EXPECT_EQ(edit.clipSet, 0u) << "an invalid choice selects the first";
  // There are three characters, so 7 is out of range. Unlike an invalid clip set, which falls back
  // to the first, an invalid character clears all three indexes.
  choose(kCharacterPopup, 7);
  EXPECT_EQ(edit.character, kNoIndex) << "the library shrank while the popup was open";
  EXPECT_EQ(edit.clipSet, kNoIndex);
  EXPECT_EQ(edit.pose, kNoIndex);
  // The control shows 0 although the panel's own index is kNoIndex; the two are not the same value
  // when nothing is selected.
  EXPECT_EQ(host.Panels().Control(edit.controls[kClipSetPopup])->intValue, 0);
}

TEST_F(PoseClipEditInProcess, EveryCloneKeepsABindVectorInStepAndReposeReadsThemAll) {
  ASSERT_EQ(host.LoadScene(std::string(KZ_SOURCE_ROOT) + "/examples/poseclip-edit-rig.json"), "");
  instance.characters = {Character({"Hero", "Copy", "Copy2"})};
  CPoseClipEditPanel &edit = *instance.editPanel;
  edit.Open();
  auto sizes = [](const CClipSet &set) {
    std::vector<size_t> out;
    for (const BindList &maps : set.cloneMaps)
      out.push_back(maps.size());
    return out;
  };
  host.Panels().ScriptDialog("New set", [](sim::SimPanel &) { return true; });
  edit.OnNewClipSet(); // T and R of the selected Spine and Hip
  ASSERT_EQ(instance.characters[0].clipSets.size(), 1u);
  CClipSet &set = instance.characters[0].clipSets[0];
  // Two bones with six channels each give 12 bindings, held once for each of the three names.
  EXPECT_EQ(sizes(set), (std::vector<size_t>{12, 12, 12})) << "one bind vector per name";
  // T and R stay on but are bound already, so Add contributes only 2 * 3 = 6 scale channels, and
  // 12 becomes 18.
  edit.useScale = 1;
  edit.OnItemAdd();
  EXPECT_EQ(sizes(set), (std::vector<size_t>{18, 18, 18})) << "every clone is padded";

  // Clone 1 on the second rig, clone 2 unassigned; every base stale.
  ASSERT_EQ(set.cloneMaps.size(), 3u);
  // Clone 1 starts as a copy of clone 0 and is then pointed at the other rig. Each binding has to
  // be resolved again after its object name changes.
  set.cloneMaps[1] = set.cloneMaps[0];
  for (CBindMap &map : set.cloneMaps[1]) {
    map.object = "Hero (2)";
    map.Resolve();
  }
  for (BindList &maps : set.cloneMaps)
    for (CBindMap &map : maps)
      map.base = 7.0;
  const int bend = set.FindChannel("Spine", "Rotation.P", "Hero");
  // FindChannel() can return a negative index, so this must hold before the casts to size_t below.
  ASSERT_GE(bend, 0);
  // All bases were set to 7.0 above, so a clone that the repose skipped would still show that
  // value.
  edit.OnReposeClipSet();
  EXPECT_EQ(set.cloneMaps[0][size_t(bend)].base, 0.5);
  EXPECT_EQ(set.cloneMaps[1][size_t(bend)].base, 0.0) << "the second rig's own value";
  EXPECT_EQ(set.cloneMaps[2][size_t(bend)].base, 0.0) << "an unassigned binding";

  set.poses.push_back(kztest::Pose("P", std::vector<double>(18, 7.0)));
  // The nineteenth binding names an item the scene lacks. PadCloneGroups() then brings the other
  // clones' vectors to the same length.
  set.AddBinding("Nobody", "Position.X", "", 3.0);
  set.PadCloneGroups();
  edit.pose = 0;
  edit.OnReposePose();
  // The pose had 18 values and the set now has 19 channels; Repose has to extend the pose as well
  // as overwrite its old values.
  ASSERT_EQ(set.poses[0].values.size(), 19u);
  EXPECT_EQ(set.poses[0].values[size_t(bend)], 0.5);
  // The binding's base is 3.0, so 0.0 shows that the base is not used in place of a value from the
  // scene.
  EXPECT_EQ(set.poses[0].values[18], 0.0) << "an unresolved binding";
}

TEST_F(PoseClipEditInProcess, ControlFindsTheSelectedCharacterAgainAfterTheSort) {
  instance.characters = {Character({"Zed", "ZedCopy"}), Character({"Amy"}), Character({"Zed"})};
  CPoseClipEditPanel &edit = *instance.editPanel;
  edit.Open();
  // Selects the second Zed, the one without clones. Sorting gives Amy, Zed, Zed with ZedCopy, so
  // its index must change from 2 to 1.
  edit.character = 2;
  host.Panels().ScriptDialog("Clipset Control", [](sim::SimPanel &) { return true; });
  edit.OnClipSetControl();
  EXPECT_EQ(instance.characters[0].names, Strings{"Amy"});
  EXPECT_EQ(instance.characters[1].names, Strings{"Zed"}) << "a character without clones first";
  EXPECT_EQ(edit.character, 1u) << "the same character, not the one now at its old place";
  EXPECT_EQ(host.Panels().Control(edit.controls[kCharacterPopup])->intValue, 1);
}

} // namespace
