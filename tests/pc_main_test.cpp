// The pose clip main panel in process, over the simulated host: rows and scrolling, the blend of
// the pose weights into keys, slider drags with the thread mouse hook, the history with undo and
// redo, and the key commands with the "Key Move" dialog.
#include <Servers.h>
#include <poseclip/PoseClipHandler.h>
#include <poseclip/PoseClipInstance.h>
#include <poseclip/PoseClipPanel.h>

#include <simhost/MouseInput.h>

#include <support/Lines.h>
#include <support/PoseClipMaps.h>
#include <support/SceneHost.h>

#include <common/lwtool2.h>

#include <lwmaster.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

// Mouse messages reach the panel's hook through this function where there is no Windows hook.
// SetUp gives it to the simulated host, and the hook test calls it directly.
extern "C" int KZPlatformDeliverMouseMessage(unsigned message);

namespace {

using namespace lwp::poseclip;
using kztest::Map;
using Keys = std::vector<std::pair<double, double>>; // time, value

const char kTitle[] = "KZ:PoseClip(1.50) build 250619";

class PoseClipMainPanel : public kztest::SceneHostTest {
protected:
  void SetUp() override {
    // Any problem the simulated panels report fails the running test, even if its own checks would
    // pass.
    host.Panels().OnProblem([](const std::string &problem) { ADD_FAILURE() << problem; });
#ifndef _WIN32
    sim::SetFallbackMouseDelivery(KZPlatformDeliverMouseMessage);
#endif
    LoadJson(R"({"fps": 30, "objects": [
      {"name": "Arm", "position": [0.5, 0, 0]}, {"name": "Arm2", "position": [0.5, 0, 0]},
      {"name": "Leg"}]})");
    // Activation fills in record, and its inst callbacks are what NewInstance and TearDown call,
    // so it has to succeed before an instance is made. If it fails, the instance list is still
    // empty and TearDown calls nothing.
    ASSERT_EQ(ActivateHandler(LWMASTER_VERSION, sim::Host::GlobalFunction(), &record, nullptr),
              AFUNC_OK);
    instance = NewInstance();
    CPoseCharacter &hero = instance->characters.emplace_back();
    hero.names = {"Hero", "Copy"};
    CClipSet &set = hero.clipSets.emplace_back(2);
    set.name = "Face";
    set.cloneMaps[0] = {Map("Arm", "Position.X"), Map("Arm", "Rotation.H")};
    set.cloneMaps[1] = {Map("Arm2", "Position.X"), Map("Arm2", "Rotation.H")};
    // With base 0.25 and scale 2, a pose at full weight offsets Position.X by 2 x value - 0.25:
    // 1.75 for pose A and 5.75 for pose B. Rotation.H keeps its default base and scale, and there
    // the offsets are the plain values 0.1 and 0.2.
    set.cloneMaps[0][0].base = set.cloneMaps[1][0].base = 0.25;
    set.cloneMaps[0][0].scale = set.cloneMaps[1][0].scale = 2.0;
    AddPose(set, "A", {1.0, 0.1});
    AddPose(set, "B", {3.0, 0.2});
    // This set is added last because emplace_back can move the vector's elements, after which the
    // reference set above would dangle.
    hero.clipSets.emplace_back(2).name = "Other";
  }
  void TearDown() override {
    // Instances are released through the handler that created them. A test that destroys one
    // itself must also take it off the list, or it would be destroyed twice here.
    for (CPoseClipInstance *i : instances)
      record.inst->destroy(i);
  }

  CPoseClipInstance *NewInstance() {
    auto *i = static_cast<CPoseClipInstance *>(record.inst->create(nullptr, nullptr, nullptr));
    instances.push_back(i);
    return i;
  }
  static void AddPose(CClipSet &set, const std::string &name, std::vector<double> values) {
    set.poses.push_back(kztest::Pose(name, std::move(values)));
  }
  CClipSet &Set(size_t s = 0) {
    return instance->characters[0].clipSets[s];
  }
  CPoseClipPanel &Panel() {
    return *instance->mainPanel;
  }

  // Opens and activates the main panel, as the host does when it comes to the front.
  sim::SimPanel &Open() {
    Panel().Open();
    sim::SimPanel *p = host.Panels().FindPanel(kTitle);
    EXPECT_NE(p, nullptr);
    host.Panels().Activate(*p);
    return *p;
  }
  sim::SimPanel &Main() {
    return *host.Panels().FindPanel(kTitle);
  }
  // Accepts a control's label or "#" followed by its index on the panel. Pose rows are reached by
  // index, since their labels repeat or change with the poses shown.
  sim::SimControl &Control(const std::string &labelOrIndex) {
    sim::SimControl *c = host.Panels().FindControl(Main(), labelOrIndex);
    EXPECT_NE(c, nullptr) << labelOrIndex;
    return *c;
  }
  // Control k of pose row r (name, field, slider, R, S) among the panel's controls.
  sim::SimControl &Row(size_t r, ERowControl k) {
    // The rows follow the fixed controls in blocks of kRowControls. Row 1's slider, for instance,
    // is at kMainControlCount + kRowControls + kRowSlider. The row counts from the top of the
    // visible area, so after scrolling row 0 is no longer pose 0.
    return Control("#" + std::to_string(kMainControlCount + r * kRowControls + k));
  }
  void Type(size_t r, const std::string &weight) {
    // A failed assertion here leaves only this helper, and the test that called it goes on, with
    // the failure recorded.
    ASSERT_TRUE(host.Panels().SetControlValue(Row(r, kRowField), weight));
  }
  void Press(const std::string &label) {
    ASSERT_TRUE(host.Panels().PressControl(Control(label)));
  }
  void GoToFrame(int frame) {
    host.UserCommand("GoToFrame " + std::to_string(frame));
  }

  Keys KeysOf(const std::string &item, const std::string &path) {
    Keys out;
    for (const auto &k : host.GetScene().ChannelOf(Channel(item, path))->envelope.keys)
      out.emplace_back(k->time, k->value);
    return out;
  }
  // The value of the channel's first key; NaN, and the test fails, without one.
  double KeyValue(const std::string &item, const std::string &path) {
    const Keys keys = KeysOf(item, path);
    EXPECT_FALSE(keys.empty()) << item << " " << path << " has no key";
    return keys.empty() ? std::nan("") : keys[0].second;
  }
  void SetKeys(const std::string &item, const std::string &path, const std::vector<int> &frames) {
    auto &env = host.GetScene().ChannelOf(Channel(item, path))->envelope;
    env.keys.clear();
    for (int f : frames)
      host.GetScene().SetKey(env, f / 30.0, f);
  }
  std::vector<double> Times(const std::string &item, const std::string &path) {
    std::vector<double> out;
    for (const auto &[t, v] : KeysOf(item, path))
      out.push_back(t);
    return out;
  }

  LWMasterHandler record{};
  CPoseClipInstance *instance = nullptr;
  std::vector<CPoseClipInstance *> instances;
};

// --- Panel, rows and scrolling -------------------------------------------------------------------

TEST_F(PoseClipMainPanel, RowsFollowThePanelHeightAndScrollOverTheHiddenPoses) {
  // Together with A and B this makes 20 poses, the added ones named P10 to P27. Pose index 6 is
  // therefore P14 and index 11 is P19.
  for (int i = 0; i < 18; ++i)
    AddPose(Set(), "P" + std::to_string(i + 10), {0, 0});
  sim::SimPanel &p = Open();
  ASSERT_EQ(Panel().rows.size(), 9u) << "(315 - 134) / 20 rows for 20 poses";
  EXPECT_EQ(Row(0, kRowName).Width(), 124) << "a 112-pixel name column at the minimum width";
  EXPECT_FALSE(Control("#" + std::to_string(kMainControlCount - 1)).Ghosted());
  struct {
    int scroll;
    std::string firstName;
  } cases[] = {{0, "A"}, {500, "P14"}, {1000, "P19"}}; // floor(12 s / 1000), at most 11
  sim::SimControl &scroll = *host.Panels().FindControl(p, "#19");
  for (const auto &c : cases) {
    ASSERT_TRUE(host.Panels().SetControlValue(scroll, std::to_string(c.scroll)));
    EXPECT_EQ(Row(0, kRowName).strValue, c.firstName) << c.scroll;
  }
  // The view is still scrolled to the end, so the top row is pose 11 and the weight lands there.
  // The checks after the resize rely on this.
  Type(0, "40");
  // The new height gives (415 - 134) / 20 = 14 rows.
  host.Panels().Resize(p, 700, 415);
  EXPECT_EQ(Panel().rows.size(), 14u);
  EXPECT_EQ(Panel().firstRow, 0u) << "a resize scrolls back to the first pose";
  EXPECT_EQ(Set().poses[11].weight, 0.0) << "and starts every weight from 0";
  EXPECT_EQ(Row(0, kRowName).Width(), 124) << "names need no wider column";

  // A height of 100 is less than the 134 pixels above the rows, so the difference is negative and
  // must not turn into a huge row count.
  Panel().BuildPoseRows(480, 100);
  EXPECT_TRUE(Panel().rows.empty()) << "a panel below the row area builds no rows";
}

TEST_F(PoseClipMainPanel, WithoutPosesOrClipSetTheRowsAndKeyButtonsGo) {
  Set().poses.clear();
  Open();
  EXPECT_TRUE(Panel().rows.empty());
  EXPECT_TRUE(Control("#19").Ghosted()) << "scroll slider of a clip set without poses";
  // The panel still holds an index into the list just emptied. Refresh has to drop it to
  // kNoSelection before anything uses it.
  instance->characters[0].clipSets.clear();
  Panel().Refresh();
  EXPECT_EQ(Panel().clipSet, kNoSelection);
  EXPECT_EQ(Control("#19").drawMode, DR_ERASE) << "no clip set: no scroll slider";
  for (const char *label : {"Copy", "Paste", "Move", "Delete"})
    EXPECT_TRUE(Control(label).Ghosted()) << label;
}

// --- Blend ---------------------------------------------------------------------------------------

TEST_F(PoseClipMainPanel, WeightsKeyTheRestPlusTheWeightedOffsets) {
  // Numbers whose blend rounds differently under any other grouping of the terms.
  Set().cloneMaps[0][1].scale = 2.9;
  Set().cloneMaps[0][1].base = 0.7;
  Open();
  Type(0, "50");
  ASSERT_TRUE(host.Panels().SetControlValue(Row(1, kRowSlider), "100"));
  // rest 0.5 + 0.5 (2 x 1 - 0.25) + 1.0 (2 x 3 - 0.25)
  const Keys x = KeysOf("Arm", "Position.X");
  ASSERT_EQ(x.size(), 1u) << "every change keys the one time again";
  EXPECT_DOUBLE_EQ(x[0].second, 7.125);
  double h = 0.0; // the rest of Rotation.H
  h = h + ((50.0 - 0.0) * (2.9 * 0.1 - 0.7)) * 0.01;
  h = h + ((100.0 - 0.0) * (2.9 * 0.2 - 0.7)) * 0.01;
  EXPECT_EQ(KeyValue("Arm", "Rotation.H"), h);
  EXPECT_TRUE(KeysOf("Arm2", "Position.X").empty()) << "only the current clone is keyed";
  EXPECT_EQ(Row(1, kRowField).floatValue, 100.0);

  host.Panels().Activate(Main()); // rest := 7.125, base weights := weights
  ASSERT_TRUE(host.Panels().SetControlValue(Row(1, kRowSlider), "80"));
  EXPECT_DOUBLE_EQ(KeyValue("Arm", "Position.X"), 7.125 - 0.2 * 5.75);
  ASSERT_TRUE(host.Panels().SetControlValue(Row(1, kRowSlider), "100"));
  EXPECT_DOUBLE_EQ(KeyValue("Arm", "Position.X"), 7.125);

  host.GetScene().SetKey(host.GetScene().ChannelOf(Channel("Arm2", "Position.X"))->envelope, 0, 4);
  ASSERT_TRUE(host.Panels().SetControlValue(Control("Clone"), "1"));
  Type(0, "100");
  const Keys copy = KeysOf("Arm2", "Position.X");
  ASSERT_EQ(copy.size(), 1u);
  EXPECT_DOUBLE_EQ(copy[0].second, 4 + 1.75) << "the rest values of the clone shown";
}

TEST_F(PoseClipMainPanel, TypedWeightsReachTheSliderClampedAndTruncated) {
  Open();
  struct {
    const char *typed;
    int slider;
    double weight;
  } cases[] = {{"150", 150, 150},
               {"-12.75", -12, -12.75},
               {"nan", 0, 0},
               {"1e300", INT_MAX, 1e300},
               {"-inf", INT_MIN, INT_MIN}};
  for (const auto &c : cases) {
    Type(0, c.typed);
    EXPECT_EQ(Row(0, kRowSlider).intValue, c.slider) << c.typed;
    EXPECT_EQ(Set().poses[0].weight, c.weight) << c.typed;
    EXPECT_TRUE(std::isfinite(KeyValue("Arm", "Position.X"))) << c.typed;
  }
  Type(0, "150");
  EXPECT_DOUBLE_EQ(KeyValue("Arm", "Position.X"), 0.5 + 1.5 * 1.75) << "150 extrapolates the pose";
}

TEST_F(PoseClipMainPanel, ResetKeysTheBasesAndSliderResetKeysNothing) {
  Open();
  Type(0, "50");
  Press("Reset");
  EXPECT_DOUBLE_EQ(KeyValue("Arm", "Position.X"), 0.25) << "every binding at its base";
  EXPECT_TRUE(Set().restPose.values.empty());
  Type(0, "100");
  EXPECT_DOUBLE_EQ(KeyValue("Arm", "Position.X"), 0.25 + 1.75) << "base plus offset";

  const size_t from = host.Log().Lines().size();
  Press("SliderReset");
  EXPECT_TRUE(kztest::LinesSince(host.Log(), from, "key ").empty());
  EXPECT_EQ(Row(0, kRowSlider).intValue, 0);
  Type(1, "100");
  EXPECT_DOUBLE_EQ(KeyValue("Arm", "Position.X"), 2.0 + 5.75) << "from the scene's state";
}

TEST_F(PoseClipMainPanel, SoloSetsOneShownPoseAndModeLimitsTheKeyedItems) {
  Open();
  Type(0, "30");
  ASSERT_TRUE(host.Panels().PressControl(Row(1, kRowSolo)));
  EXPECT_EQ(Set().poses[0].weight, 0.0);
  EXPECT_EQ(Set().poses[1].weight, 100.0);
  EXPECT_EQ(Row(1, kRowSlider).intValue, 100);

  Set().cloneMaps[0][1] = Map("Leg", "Position.X");
  ResolveClipSets(instance->characters[0].clipSets);
  host.GetScene().SetSelection({host.GetScene().FindItem("Leg")});
  host.SceneChanged();
  ASSERT_TRUE(host.Panels().SetControlValue(Control("Mode"), "Select Item"));
  Type(0, "100");
  EXPECT_EQ(KeyValue("Arm", "Position.X"), 0.5 + 5.75) << "Arm is no target";
  EXPECT_DOUBLE_EQ(KeyValue("Leg", "Position.X"), 0.1 + 0.2) << "A and B at 100";

  host.GetScene().SetParent(*host.GetScene().FindItem("Leg"), host.GetScene().FindItem("Arm2"));
  host.GetScene().SetSelection({host.GetScene().FindItem("Arm2")});
  host.SceneChanged();
  ASSERT_TRUE(host.Panels().SetControlValue(Control("Mode"), "Select + Children"));
  Type(0, "50");
  EXPECT_EQ(KeyValue("Arm", "Position.X"), 0.5 + 5.75) << "Arm is still no target";
  EXPECT_DOUBLE_EQ(KeyValue("Leg", "Position.X"), 0.5 * 0.1 + 0.2) << "a child of the selection";
}

TEST_F(PoseClipMainPanel, PoseCaptureAddsCloneZerosValuesUnderAFreeNameAndStartsANewHistory) {
  for (const char *name : {"Pose4", "Pose2", "Pose1"})
    AddPose(Set(), name, {0, 0});
  host.GetScene().SetKey(host.GetScene().ChannelOf(Channel("Arm", "Position.X"))->envelope, 0, 3);
  Open();
  ASSERT_TRUE(host.Panels().SetControlValue(Control("Clone"), "1"));
  Type(0, "50");
  ASSERT_FALSE(Control("Undo").Ghosted());
  std::string proposed;
  host.Panels().ScriptDialog("New pose", [&](sim::SimPanel &dialog) {
    proposed = host.Panels().ControlValueText(*host.Panels().FindControl(dialog, "Name"));
    return true;
  });
  Press("PoseCapture");
  EXPECT_EQ(proposed, "Pose3");
  std::vector<std::string> names;
  for (const CClipData &pose : Set().poses)
    names.push_back(pose.name);
  ASSERT_EQ(names, (std::vector<std::string>{"A", "B", "Pose1", "Pose2", "Pose3", "Pose4"}));
  EXPECT_EQ(Set().poses[4].values, (std::vector<double>{3, 0})) << "clone 0's values";
  EXPECT_TRUE(Control("Undo").Ghosted()) << "a new history";
}

// --- Slider drags and the mouse hook -------------------------------------------------------------

TEST_F(PoseClipMainPanel, ADragKeysAtEveryEventAndRecordsOneStateAfterTheRelease) {
  Open();
  const size_t states = Panel().history.undo.size();
  const size_t from = host.Log().Lines().size();
  ASSERT_TRUE(host.Panels().DragSlider(Row(0, kRowSlider), {10, 20, 30}));
  const std::vector<std::string> lines = kztest::LinesSince(host.Log(), from);
  std::vector<std::string> shape;
  for (const std::string &l : lines)
    if (l.rfind("mouse", 0) == 0 || l.rfind("control", 0) == 0)
      shape.push_back(l.substr(0, l.find(' ', 8)));
  // The expected order is the press, one control event for each of the three drag values, the
  // release, and then one more control event. That last event is the fourth that keys the
  // channels, and recording waits for the release so that a drag does not fill the history.
  EXPECT_EQ(shape,
            (std::vector<std::string>{"mouse left", "control \"KZ:PoseClip(1.50)",
                                      "control \"KZ:PoseClip(1.50)", "control \"KZ:PoseClip(1.50)",
                                      "mouse left", "control \"KZ:PoseClip(1.50)"}));
  EXPECT_EQ(kztest::LinesSince(host.Log(), from, "key create").size(), 8u)
      << "two channels keyed at each of four events";
  EXPECT_EQ(Panel().history.undo.size(), states + 1) << "one state for the whole drag";
  EXPECT_EQ(g_mouseButtonState, 0u) << "the release was consumed";
  EXPECT_FALSE(Control("Undo").Ghosted());
}

TEST_F(PoseClipMainPanel, OneMouseHookServesEveryOpenMainPanel) {
  Open();
  ASSERT_NE(g_mouseHook, nullptr);
  const plat::MouseHook first = g_mouseHook;
  // A second instance has its own main panel, but both share the one global hook. Opening the
  // second must leave the handle unchanged.
  CPoseClipInstance *second = NewInstance();
  second->mainPanel->Open();
  EXPECT_EQ(g_mouseHook, first) << "never installed twice";
  // Closing the first panel must not remove the hook, since the second panel still needs it.
  // Destroying the second instance while its panel is open has to count as closing it, or the hook
  // would outlive its last user.
  host.Panels().CloseByUser(*host.Panels().Panel(Panel().panel));
  EXPECT_EQ(g_mouseHook, first) << "still in use by the other panel";
  record.inst->destroy(second);
  // The second instance was appended last, so this removes exactly the one destroyed above and
  // keeps TearDown from destroying it again.
  instances.pop_back();
  EXPECT_EQ(g_mouseHook, nullptr) << "removed with the last open panel";
#ifndef _WIN32
  EXPECT_EQ(KZPlatformDeliverMouseMessage(0x201), 0) << "no hook is installed any more";
#endif
}

// --- History -------------------------------------------------------------------------------------

TEST_F(PoseClipMainPanel, UndoGoesToTheStatesFrameAndWritesBackOnlyItsKeys) {
  Open();
  // The two weights are keyed at different frames, so the undo has to move the time as well as
  // restore the weight.
  GoToFrame(10);
  Type(0, "50");
  GoToFrame(20);
  Type(0, "100");
  ASSERT_EQ(KeysOf("Arm", "Position.X").size(), 2u);
  const size_t from = host.Log().Lines().size();
  Press("Undo");
  EXPECT_EQ(kztest::LinesSince(host.Log(), from, "frame "), (std::vector<std::string>{"frame 10"}));
  EXPECT_EQ(Set().poses[0].weight, 50.0);
  EXPECT_EQ(Row(0, kRowSlider).intValue, 50);
  EXPECT_EQ(KeysOf("Arm", "Position.X").size(), 2u) << "the key made at frame 20 stays";
  // Redo brings back the weight 100 and uses up the only redone state, hence the ghosted button.
  // The second undo then refills the redo list so that the typed change has something to empty.
  Press("Redo");
  EXPECT_EQ(Set().poses[0].weight, 100.0);
  EXPECT_TRUE(Control("Redo").Ghosted());
  Press("Undo");
  Type(0, "10");
  EXPECT_TRUE(Control("Redo").Ghosted()) << "a new change empties the redo list";
}

TEST_F(PoseClipMainPanel, AfterSixtyChangesUndoStepsBackFiftyTimes) {
  Open();
  for (int i = 1; i <= 60; ++i)
    Type(0, std::to_string(i));
  int steps = 0;
  // The button's ghosting is the loop's end condition. The limit of 100 keeps the test from
  // running forever if the button is never ghosted.
  while (!Control("Undo").Ghosted() && steps < 100) {
    Press("Undo");
    ++steps;
  }
  EXPECT_EQ(steps, 50);
  // The weights 1 to 60 make the last state 60, and the list keeps the fifty before it, 10 to 59.
  // The oldest one reachable is therefore 10.
  EXPECT_EQ(Set().poses[0].weight, 10.0);
}

TEST_F(PoseClipMainPanel, UndoAfterALibraryChangeStartsANewHistoryAndDeletesNoKeys) {
  Open();
  Type(0, "50");
  // An edit elsewhere swaps the clip sets: the recorded indices now name other channels.
  std::swap(instance->characters[0].clipSets[0], instance->characters[0].clipSets[1]);
  // The panel learns of the swap only through this notice. Without it, the undo would apply the
  // recorded indices to the clip set that now sits in that place and could delete or write keys on
  // the wrong channels.
  instance->NotifyChanged(nullptr);
  Press("Undo");
  EXPECT_EQ(KeysOf("Arm", "Position.X").size(), 1u);
  EXPECT_TRUE(Control("Undo").Ghosted());
  EXPECT_TRUE(Control("Redo").Ghosted());
}

// --- Key commands --------------------------------------------------------------------------------

TEST_F(PoseClipMainPanel, CopiedKeysPasteOntoAnotherCloneWithAllTheirFields) {
  Open();
  GoToFrame(10);
  Type(0, "100");
  ASSERT_EQ(KeysOf("Arm", "Position.X").size(), 1u);
  auto &key = *host.GetScene().ChannelOf(Channel("Arm", "Position.X"))->envelope.keys[0];
  key.tension = 0.5;
  key.bias = -0.25;
  EXPECT_TRUE(Control("Paste").Ghosted());
  Press("Copy");
  EXPECT_FALSE(Control("Paste").Ghosted());
  ASSERT_TRUE(host.Panels().SetControlValue(Control("Clone"), "1"));
  EXPECT_FALSE(Control("Paste").Ghosted()) << "another clone of the same clip set";
  GoToFrame(30);
  Press("Paste");
  ASSERT_EQ(KeysOf("Arm2", "Position.X").size(), 1u);
  const auto &pasted = *host.GetScene().ChannelOf(Channel("Arm2", "Position.X"))->envelope.keys[0];
  EXPECT_EQ(pasted.time, 1.0);
  EXPECT_EQ(pasted.value, key.value);
  EXPECT_EQ(pasted.tension, 0.5);
  EXPECT_EQ(pasted.bias, -0.25);

  Press("Delete");
  EXPECT_TRUE(KeysOf("Arm2", "Position.X").empty());
  EXPECT_EQ(KeysOf("Arm", "Position.X").size(), 1u) << "only the current clone's keys";
  ASSERT_TRUE(host.Panels().SetControlValue(Control("Set"), "Other"));
  EXPECT_TRUE(Control("Paste").Ghosted()) << "another clip set";
}

TEST_F(PoseClipMainPanel, MoveShiftsTheRangeOntoExactFramesAndUndoesAndRedoesInOneStep) {
  Open();
  // Frames 1, 5 and 120 are within the default range and move. Frame 121 is outside it but is
  // where 120 lands, so the two become one key, and 130 stays where it was. Five keys become four.
  SetKeys("Arm", "Position.X", {1, 5, 120, 121, 130});
  const std::vector<double> before = Times("Arm", "Position.X");
  const std::vector<double> moved = {2 / 30.0, 6 / 30.0, 121 / 30.0, 130 / 30.0};
  // The script has to be in place before Move is pressed, because the dialog runs within that
  // press. Returning true accepts it and false cancels it.
  host.Panels().ScriptDialog("Key Move", [](sim::SimPanel &) { return true; });
  const size_t states = Panel().history.undo.size();
  Press("Move");
  EXPECT_EQ(Times("Arm", "Position.X"), moved) << "the defaults: frames 1 to 120, one later";
  // A move adds two entries to the undo list, yet one press of Undo or Redo must cross it
  // completely, including bringing back the key at 121 that the move overwrote.
  EXPECT_EQ(Panel().history.undo.size(), states + 2);

  Press("Undo");
  EXPECT_EQ(Times("Arm", "Position.X"), before) << "one undo takes the move back";
  Press("Redo");
  EXPECT_EQ(Times("Arm", "Position.X"), moved);
  // The first undo takes back the move and the second goes to the state before it. The single redo
  // that follows must then arrive at the moved keys, not stop at the state in between.
  Press("Undo");
  Press("Undo");
  Press("Redo");
  EXPECT_EQ(Times("Arm", "Position.X"), moved) << "redo from before the move";

  Type(0, "10"); // a later change, keyed at frame 0
  Press("Undo");
  // The key made at frame 0 remains, as undo puts back recorded keys and does not remove ones made
  // elsewhere. The moved keys must keep their new times.
  EXPECT_EQ(Times("Arm", "Position.X"),
            (std::vector<double>{0.0, 2 / 30.0, 6 / 30.0, 121 / 30.0, 130 / 30.0}))
      << "undoing it keeps the move";
}

TEST_F(PoseClipMainPanel, MoveTakesEachChannelOnceAndCancelChangesNothing) {
  Set().cloneMaps[0][1] = Map("Arm", "Position.X");
  Open();
  SetKeys("Arm", "Position.X", {3, 122});
  host.Panels().ScriptDialog("Key Move", [this](sim::SimPanel &p) {
    return host.Panels().SetControlValue(*host.Panels().FindControl(p, "Offset"), "2");
  });
  Press("Move");
  EXPECT_EQ(Times("Arm", "Position.X"), (std::vector<double>{5 / 30.0}))
      << "the key at 122 lies in the destination range 3 to 122, and no moved key lands on it";

  const size_t states = Panel().history.undo.size();
  host.Panels().ScriptDialog("Key Move", [](sim::SimPanel &) { return false; });
  Press("Move");
  EXPECT_EQ(Times("Arm", "Position.X"), (std::vector<double>{5 / 30.0}));
  EXPECT_EQ(Panel().history.undo.size(), states) << "Cancel records nothing";
  EXPECT_EQ(host.Panels().FindPanel("Key Move"), nullptr) << "the dialog's panel is destroyed";
}

TEST_F(PoseClipMainPanel, MovesByTheWholeRangeOfTypedFramesLandWhereTheyShouldAndUndoInOneStep) {
  Open();
  const struct {
    int first, last, offset;
    std::vector<int> frames; // keys, each with its frame as value
  } cases[] = {
      {1, 120, INT_MAX, {1, 5, 120, 130}},
      {100, INT_MAX, 10, {5, 120, INT_MAX}},
      {INT_MIN, INT_MAX, INT_MIN, {-30, 0, 7, INT_MAX}},
      {INT_MIN, -1, INT_MAX, {INT_MIN, -1, 0, 3}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " ~ " + std::to_string(c.last) + " by " +
                 std::to_string(c.offset));
    SetKeys("Arm", "Position.X", c.frames);
    const Keys before = KeysOf("Arm", "Position.X");
    host.Panels().ScriptDialog("Key Move", [&](sim::SimPanel &p) {
      auto type = [&](const char *label, int value) {
        sim::SimControl *field = host.Panels().FindControl(p, label);
        return field && host.Panels().SetControlValue(*field, std::to_string(value));
      };
      return type("Range", c.first) && type("~", c.last) && type("Offset", c.offset);
    });
    Press("Move");
    // The keys of the range move; the others stay unless the moved range covers them.
    const double to0 = double(c.first) + c.offset, to1 = double(c.last) + c.offset;
    Keys moved;
    for (int f : c.frames)
      if (f >= c.first && f <= c.last)
        moved.emplace_back((double(f) + c.offset) / 30.0, f);
      else if (f < to0 || f > to1)
        moved.emplace_back(f / 30.0, f);
    std::sort(moved.begin(), moved.end());
    EXPECT_EQ(KeysOf("Arm", "Position.X"), moved);
    Press("Undo");
    EXPECT_EQ(KeysOf("Arm", "Position.X"), before) << "one undo takes the move back";
    Press("Redo");
    EXPECT_EQ(KeysOf("Arm", "Position.X"), moved);
  }
}

// --- Sync and Select -----------------------------------------------------------------------------

TEST_F(PoseClipMainPanel, SyncFollowsTheSelectionToItsCloneAndSelectSelectsTheBoundItems) {
  Open();
  host.GetScene().SetSelection({});
  host.SceneChanged();
  Press("Sync");
  EXPECT_EQ(Panel().clone, 0u) << "no selection changes nothing";
  // Arm2 is bound only in clone 1, so the selection identifies that clone, and the Clone control
  // has to follow the panel's new value.
  host.GetScene().SetSelection({host.GetScene().FindItem("Arm2")});
  host.SceneChanged();
  Press("Sync");
  EXPECT_EQ(Panel().clone, 1u);
  EXPECT_EQ(Control("Clone").intValue, 1);

  const size_t from = host.Log().Lines().size();
  // Clone 1 binds Arm2 through both Position.X and Rotation.H, so selecting once per binding would
  // log more than this one line.
  Press("Select");
  EXPECT_EQ(kztest::LinesSince(host.Log(), from, "selection"),
            (std::vector<std::string>{"selection \"Arm2\""}))
      << "one item bound twice is selected once";
}

} // namespace
