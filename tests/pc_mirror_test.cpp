// The pose clip mirror tool in process, over the simulated host: the rows that pair left and
// right channels by name pattern (centre rows, missing counterparts), the run in its three modes
// with the sign rules of each axis, Remove, the layout, and the main panel's "Mirror" button.
#include <Servers.h>
#include <poseclip/PoseClipEditPanel.h>
#include <poseclip/PoseClipInstance.h>
#include <poseclip/PoseClipMirror.h>
#include <poseclip/PoseClipPanel.h>

#include <support/Lines.h>
#include <support/PoseClipMaps.h>
#include <support/SceneHost.h>

#include <lwmaster.h>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace lwp::poseclip;
using kztest::Map;
using Strings = std::vector<std::string>;
using Rows = std::vector<Strings>;

// Panels are looked up by their exact title, so this text has to change together with the title
// the main panel is created with.
const char kMain[] = "KZ:PoseClip(1.50) build 250619";
const char kMirror[] = "KZ:PoseClip(Mirror)";

class PoseClipMirror : public kztest::SceneHostTest {
protected:
  void SetUp() override {
    // A problem the simulated host finds in the use of a panel fails the test that caused it, even
    // when none of its own checks look there.
    host.Panels().OnProblem([](const std::string &problem) { ADD_FAILURE() << problem; });
    host.SetLocale(1033);
    // The two arms have different values, so an exchange cannot be mistaken for a copy. There is a
    // Hand_L but no Hand_R, and no Gone_L at all, which gives one row without a target and one
    // without a source.
    LoadJson(R"({"fps": 30, "objects": [
      {"name": "Hero", "file": "C:\\obj\\hero.lwo",
       "vmaps": [{"name": "Blink_L"}, {"name": "Blink_R"}],
       "groups": [{"name": "MorphGroup", "channels": [
         {"name": "Blink_L", "value": 0.7}, {"name": "Blink_R", "value": 0.1}]}],
       "bones": [
         {"name": "Spine", "position": [0.05, 0.2, 0], "scale": [1.2, 1, 1]},
         {"name": "Arm_L", "parent": "Spine", "position": [0.3, 0, 0], "rotation": [0.4, 0.1, 0.2]},
         {"name": "Arm_R", "parent": "Spine", "position": [0, 0.6, 0],
          "rotation": [-0.1, 0, 0.05]},
         {"name": "Hand_L", "parent": "Arm_L", "rotation": [0, 0, 0.5]}]},
      {"name": "Ctrl_L", "rotation": [0, 0.25, 0]}, {"name": "Ctrl_R"}]})");
    ASSERT_EQ(ActivateHandler(LWMASTER_VERSION, sim::Host::GlobalFunction(), &record, nullptr),
              AFUNC_OK);
    instance = static_cast<CPoseClipInstance *>(record.inst->create(nullptr, nullptr, nullptr));
    CPoseCharacter &hero = instance->characters.emplace_back();
    hero.names = {"Hero", "Copy"};
    CClipSet &set = hero.clipSets.emplace_back(2);
    set.name = "Arms";
    // The order matters: tests address these bindings by row number, from 0 for Arm_L Rotation.H
    // to 9 for the morph channel. Row 4 is already on the right side, and rows 5 and 6 are on the
    // centre bone.
    set.cloneMaps[0] = {Map("Arm_L", "Rotation.H", "Hero"), Map("Arm_L", "Rotation.B", "Hero"),
                        Map("Arm_L", "Position.X", "Hero"), Map("Hand_L", "Rotation.B", "Hero"),
                        Map("Arm_R", "Rotation.H", "Hero"), Map("Spine", "Position.X", "Hero"),
                        Map("Spine", "Scale.X", "Hero"),    Map("Ctrl_L", "Rotation.P"),
                        Map("Gone_L", "Rotation.H"),        Map("Hero", "MorphGroup.Blink_L")};
    // The second clone is filled with empty bindings to the same length, since the lists of all
    // clones run in parallel.
    set.cloneMaps[1].resize(set.cloneMaps[0].size());
    // Each value equals its position, so after a removal the remaining numbers tell which entry
    // went.
    set.poses.push_back(kztest::Pose("A", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    hero.clipSets.emplace_back(2).name = "Other";
    instance->mainPanel->Open();
    // The bindings were put in by hand and have no ids yet. The tests below rely on this
    // activation for resolved channels and captured rest values, so it has to come before the
    // mirror panel opens.
    host.Panels().Activate(Panel(kMain));
    Press(kMain, "Mirror");
  }
  void TearDown() override { record.inst->destroy(instance); }

  sim::SimPanel &Panel(const char *title) {
    sim::SimPanel *p = host.Panels().FindPanel(title);
    EXPECT_NE(p, nullptr) << title;
    return *p;
  }
  // A control is found by its label or by "#" and its index. The index form is for controls whose
  // label is shared or empty, and Mirror below uses it with the enum value.
  sim::SimControl &Control(const char *panel, const std::string &labelOrIndex) {
    sim::SimControl *c = host.Panels().FindControl(Panel(panel), labelOrIndex);
    EXPECT_NE(c, nullptr) << labelOrIndex;
    return *c;
  }
  sim::SimControl &Mirror(EMirrorControl c) { return Control(kMirror, "#" + std::to_string(c)); }
  void Press(const char *panel, const std::string &label) {
    ASSERT_TRUE(host.Panels().PressControl(Control(panel, label))) << label;
  }
  // Goes through the host as a user's entry does, so the panel's own handler runs and the list is
  // rebuilt. Writing to the control's value directly would skip that.
  void Set(EMirrorControl c, const std::string &value) {
    ASSERT_TRUE(host.Panels().SetControlValue(Mirror(c), value)) << value;
  }
  void Run() { ASSERT_TRUE(host.Panels().PressControl(Mirror(kMirrorRun))); }
  // The list's rows as the host shows them: source item, channel, target item, channel.
  Rows ListRows() { return host.Panels().ControlItems(Mirror(kMirrorList)); }
  // Row r; four empty cells, and the test fails, past the end of the list.
  Strings Row(size_t r) {
    // The row is read through a checked access, and a missing one is replaced by four empty cells
    // so that callers can index [2] or [3] without a test of their own.
    const Strings row = kztest::At(ListRows(), r);
    return row.empty() ? Strings(4) : row;
  }
  CClipSet &Arms() { return instance->characters[0].clipSets[0]; }

  // The value of the only key on the channel; nullopt without keys (more keys fail the test).
  std::optional<double> KeyOf(const std::string &item, const std::string &path) {
    // Looks at the scene's envelope and not at the panel, so it sees what a run really keyed. Two
    // keys on one channel would mean that a row was written twice.
    const auto &keys = host.GetScene().ChannelOf(Channel(item, path))->envelope.keys;
    EXPECT_LE(keys.size(), 1u) << item << " " << path;
    if (keys.empty())
      return std::nullopt;
    return keys[0]->value;
  }
  void ClearKeys() {
    // An exchange keys both sides, so both lists are cleared. Rows whose item or channel is not in
    // the scene have a null channel id and are left out.
    for (const CBindMap &map : instance->mirrorPanel->targets)
      if (map.channelId)
        host.GetScene().ChannelOf(map.channelId)->envelope.keys.clear();
    for (const CBindMap &map : instance->mirrorPanel->sources)
      if (map.channelId)
        host.GetScene().ChannelOf(map.channelId)->envelope.keys.clear();
  }
  size_t Mark() const { return host.Log().Lines().size(); }

  LWMasterHandler record{};
  CPoseClipInstance *instance = nullptr;
};

// --- Signs ---------------------------------------------------------------------------------------

TEST(MirrorSignTable, FlipsTheChannelsOfEachAxis) {
  const char *const channels[] = {"Position.X", "Position.Y", "Position.Z",
                                  "Rotation.H", "Rotation.P", "Rotation.B"};
  // One line per axis with the factor for each of the six channels. Axis X flips Position.X,
  // heading and bank, so 0.5 becomes -0.5 there and stays 0.5 on the other three. An unknown axis
  // acts like None.
  const struct {
    uint32_t axis;
    int factors[6];
  } cases[] = {
      {kAxisNone, {1, 1, 1, 1, 1, 1}}, {kAxisX, {-1, 1, 1, -1, 1, -1}},
      {kAxisY, {1, -1, 1, 1, -1, -1}}, {kAxisZ, {1, 1, -1, -1, -1, 1}},
      {7, {1, 1, 1, 1, 1, 1}}, // no such axis: nothing flips
  };
  for (const auto &c : cases)
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(MirrorSign(channels[i], c.axis, 0.5), 0.5 * c.factors[i])
          << channels[i] << " axis " << c.axis;
  // The channel name has to match whole and in the same case: "Position.x" and "Rotation.H2" look
  // close but keep their value, as do scale and morph channels.
  for (const char *other : {"Scale.X", "MorphGroup.Blink_L", "Position.x", "Rotation.H2", ""})
    EXPECT_EQ(MirrorSign(other, kAxisX, 0.5), 0.5) << other;
}

// --- Rows ----------------------------------------------------------------------------------------

TEST_F(PoseClipMirror, RowsPairLeftWithRightAndMarkWhatTheSceneLacks) {
  const Rows copy = {
      {"Arm_L", "Rotation.H", "Arm_R", "Rotation.H"},
      {"Arm_L", "Rotation.B", "Arm_R", "Rotation.B"},
      {"Arm_L", "Position.X", "Arm_R", "Position.X"},
      {"Hand_L", "Rotation.B", "-Hand_R", "-Rotation.B"}, // no right hand in the scene
      {"Arm_R", "Rotation.H", "", ""},                    // already the right side
      {"Spine", "Position.X", "", ""},                    // no pattern: no counterpart
      {"Spine", "Scale.X", "", ""},
      {"Ctrl_L", "Rotation.P", "Ctrl_R", "Rotation.P"},
      {"-", "-Rotation.H", "", ""}, // unresolved: no scene name to show
      {"Hero", "MorphGroup.Blink_L", "Hero", "MorphGroup.Blink_R"}, // by the channel pattern
  };
  EXPECT_EQ(ListRows(), copy);

  // Mode 2 adds the centre rows to the exchange. Row 5 gets itself as target, marked with "*",
  // because X flips Position.X. Row 6 gets none, because no axis flips a scale.
  Set(kMirrorMode, "2");
  Rows centre = copy;
  centre[5] = {"Spine", "Position.X", "*Spine", "Position.X"};
  // The two marks can be combined: the stored name Gone_L belongs to no item in the scene, hence
  // "-", and the row counts as a centre row, hence "*".
  centre[8] = {"-", "-Rotation.H", "-*Gone_L", "-Rotation.H"};
  EXPECT_EQ(ListRows(), centre) << "centre rows: no pattern in the name, a mirrored channel; the "
                                   "scale and the right arm stay without counterpart";
  Set(kMirrorAxis, "0");
  EXPECT_EQ(ListRows(), copy) << "axis None mirrors no centre item";

  // Calls the list's callbacks directly, as the host does while drawing. Row -1 asks for the
  // header texts; a row or column past the end must give null and not read beyond the data.
  const LWPanMultiListDesc &d = Mirror(kMirrorList).desc.multiList;
  void *data = Mirror(kMirrorList).userData;
  EXPECT_EQ((Strings{d.nameFn(data, -1, 0), d.nameFn(data, -1, 1), d.nameFn(data, -1, 2),
                     d.nameFn(data, -1, 3)}),
            (Strings{"Item", "Channel", "Target Item", "Channel"}));
  EXPECT_EQ(d.nameFn(data, -1, 4), nullptr);
  EXPECT_EQ(d.nameFn(data, 10, 0), nullptr) << "no row 10";
  EXPECT_EQ(d.nameFn(data, 0, 4), nullptr);
  // The width of 0 for column 4 goes with its null name: the list has four columns.
  EXPECT_EQ((std::vector<int>{d.colWidth(data, 0), d.colWidth(data, 1), d.colWidth(data, 2),
                              d.colWidth(data, 3), d.colWidth(data, 4)}),
            (std::vector<int>{210, 90, 180, 90, 0}));
}

TEST_F(PoseClipMirror, PatternsReplaceEveryOccurrenceAndAnEmptyOneChangesNothing) {
  Set(kMirrorItemFrom, "");
  EXPECT_EQ(instance->mirrorPanel->itemFrom, "");
  // These three rows had a target with the default pattern, so an empty cell here comes from the
  // empty pattern. Replacing "nothing" must not be taken as a match.
  for (size_t r : {0u, 3u, 7u})
    EXPECT_EQ(Row(r)[2], "") << "an empty item pattern pairs no item: row " << r;
  EXPECT_EQ(Row(9), (Strings{"Hero", "MorphGroup.Blink_L", "Hero", "MorphGroup.Blink_R"}))
      << "unless the channel pattern changes the channel";
  Set(kMirrorMode, "2");
  EXPECT_EQ(Row(5)[2], "") << "nor is any item a centre item then";
  Set(kMirrorMode, "0");

  // The pattern is a plain piece of text and is case-sensitive: in "Ctrl_L" the capital L is
  // replaced and the small l stays, which gives "Ctrl_R".
  Set(kMirrorItemFrom, "L");
  Set(kMirrorItemTo, "R");
  Set(kMirrorChannelFrom, "Blink");
  Set(kMirrorChannelTo, "Wink");
  EXPECT_EQ(Row(7), (Strings{"Ctrl_L", "Rotation.P", "Ctrl_R", "Rotation.P"}));
  EXPECT_EQ(Row(9)[3], "-MorphGroup.Wink_L") << "a channel the item does not have";
  EXPECT_EQ(Row(3)[2], "-Hand_R");
  EXPECT_EQ(Row(8)[2], "") << "the unresolved row has no scene name to replace in";
}

// --- Run -----------------------------------------------------------------------------------------

TEST_F(PoseClipMirror, CopyKeysTheRightSideFromTheLeftWithTheAxisSigns) {
  // Cleared so that the 1 at the end can only come from this run.
  instance->changed = 0;
  const size_t mark = Mark();
  Run();
  // The default axis is X, so heading, bank and Position.X of the left arm arrive with the
  // opposite sign: 0.4 becomes -0.4, 0.2 becomes -0.2 and 0.3 becomes -0.3.
  EXPECT_EQ(KeyOf("Arm_R", "Rotation.H"), -0.4);
  EXPECT_EQ(KeyOf("Arm_R", "Rotation.B"), -0.2);
  EXPECT_EQ(KeyOf("Arm_R", "Position.X"), -0.3);
  EXPECT_EQ(KeyOf("Ctrl_R", "Rotation.P"), 0.25) << "pitch keeps its sign for X";
  EXPECT_EQ(KeyOf("Hero", "MorphGroup.Blink_R"), 0.7) << "other channels keep their values";
  for (const char *path : {"Rotation.H", "Rotation.B", "Position.X"})
    EXPECT_EQ(KeyOf("Arm_L", path), std::nullopt) << "the left side stays as it is: " << path;
  EXPECT_EQ(KeyOf("Spine", "Position.X"), std::nullopt);
  // Five of the ten rows have both ends in the scene: 0, 1, 2, 7 and 9. The others are passed over
  // without a key. The refresh comes once for the whole run and not once per key.
  EXPECT_EQ(kztest::LinesSince(host.Log(), mark, "key create").size(), 5u);
  EXPECT_EQ(kztest::LinesSince(host.Log(), mark, "command "), Strings{"command RefreshNow"});
  EXPECT_EQ(instance->changed, 1) << "the next activation starts a new history";
}

TEST_F(PoseClipMirror, ExchangeReadsBothSidesBeforeItKeysEither) {
  const struct {
    const char *mode, *axis;
    // Expected keys per channel; nullopt means the run must not have touched it. In the last case
    // the left heading is -(-0.1) = 0.1 and the spine's own 0.05 becomes -0.05.
    std::optional<double> leftH, rightH, leftB, rightB, spineX;
  } cases[] = {
      {"0", "3", std::nullopt, -0.4, std::nullopt, 0.2, std::nullopt}, // copy, Z: B keeps
      {"1", "0", -0.1, 0.4, 0.05, 0.2, std::nullopt},                  // no sign changes
      {"1", "2", -0.1, 0.4, -0.05, -0.2, std::nullopt},                // Y flips bank only
      {"2", "1", 0.1, -0.4, -0.05, -0.2, -0.05},                       // and the centre spine
  };
  for (const auto &c : cases) {
    // Removes the keys of the previous case so that the run starts from the scene's values again.
    // It comes before the settings change, because the lists it walks still describe the rows that
    // were keyed.
    ClearKeys();
    Set(kMirrorMode, c.mode);
    Set(kMirrorAxis, c.axis);
    Run();
    const std::string at = std::string("mode ") + c.mode + " axis " + c.axis;
    EXPECT_EQ(KeyOf("Arm_L", "Rotation.H"), c.leftH) << at;
    EXPECT_EQ(KeyOf("Arm_R", "Rotation.H"), c.rightH) << at;
    EXPECT_EQ(KeyOf("Arm_L", "Rotation.B"), c.leftB) << at;
    EXPECT_EQ(KeyOf("Arm_R", "Rotation.B"), c.rightB) << at;
    EXPECT_EQ(KeyOf("Spine", "Position.X"), c.spineX) << at << ": one key for a centre row";
    EXPECT_EQ(KeyOf("Spine", "Scale.X"), std::nullopt) << at;
    EXPECT_EQ(KeyOf("Hand_L", "Rotation.B"), std::nullopt) << at << ": no right hand to swap";
  }
}

TEST_F(PoseClipMirror, ExchangeKeysEachSideWithTheSignOfTheChannelItCameFrom) {
  // Pairing two different channels makes it visible which of them decides the sign. With the same
  // channel on both sides, as in the tests above, either choice gives equal results.
  Set(kMirrorChannelFrom, "Position.X");
  Set(kMirrorChannelTo, "Position.Y");
  ASSERT_EQ(Row(2), (Strings{"Arm_L", "Position.X", "Arm_R", "Position.Y"}));
  Set(kMirrorMode, "1");
  Set(kMirrorAxis, "1");
  Run();
  // Axis X flips Position.X but not Position.Y. The value 0.3 comes from a Position.X and arrives
  // as -0.3; the 0.6 comes from a Position.Y and stays. Taking the sign from the target would give
  // 0.3 and -0.6.
  EXPECT_EQ(KeyOf("Arm_R", "Position.Y"), -0.3) << "X flips the value of a Position.X";
  EXPECT_EQ(KeyOf("Arm_L", "Position.X"), 0.6) << "and keeps the value of a Position.Y";
}

TEST_F(PoseClipMirror, RunKeysAtTheCurrentTimeFromTheValuesThere) {
  auto &env = host.GetScene().ChannelOf(Channel("Arm_L", "Rotation.H"))->envelope;
  host.GetScene().SetKey(env, 0.0, 0.0);
  host.GetScene().SetKey(env, 1.0, 1.0);
  // The scene runs at 30 frames a second, so frame 15 is 0.5 seconds, halfway between the two
  // keys. A run that read or keyed at time 0 would fail below.
  host.UserCommand("GoToFrame 15");
  Run();
  const auto &keys = host.GetScene().ChannelOf(Channel("Arm_R", "Rotation.H"))->envelope.keys;
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_DOUBLE_EQ(keys[0]->time, 0.5);
  // The expected value is taken from the source curve itself, so the test does not depend on how
  // the envelope interpolates. The minus is the X sign for heading.
  EXPECT_NEAR(keys[0]->value,
              -host.GetScene().ChannelOf(Channel("Arm_L", "Rotation.H"))->envelope.Evaluate(0.5),
              1e-12);
}

TEST_F(PoseClipMirror, WithoutAClipSetTheListIsEmptyAndRunOnlyRefreshes) {
  ASSERT_TRUE(host.Panels().SetControlValue(Control(kMain, "Set"), "Other"));
  EXPECT_TRUE(ListRows().empty()) << "the main panel's clip set has no bindings";
  // Taking the characters away by hand leaves the panels with an outdated view, so NotifyChanged
  // has to follow before anything is read from the list.
  instance->characters.clear();
  instance->NotifyChanged(nullptr);
  EXPECT_TRUE(ListRows().empty());
  const size_t mark = Mark();
  Run();
  EXPECT_TRUE(kztest::LinesSince(host.Log(), mark, "key ").empty());
  EXPECT_EQ(kztest::LinesSince(host.Log(), mark, "command "), Strings{"command RefreshNow"});
  // Remove without a character, a clip set or a selected row must return quietly and leave the
  // list empty.
  Press(kMirror, "Remove");
  EXPECT_TRUE(ListRows().empty());
}

// --- Remove --------------------------------------------------------------------------------------

TEST_F(PoseClipMirror, RemoveTakesTheSelectedBindingOutOfEveryCloneAndPose) {
  // The edit panel is opened first because the last check is about an open panel being refreshed
  // by the removal.
  Press(kMain, "Edit");
  const auto editShows = [&](const std::string &item) {
    for (const CBindItemRow &row : instance->editPanel->bindItems)
      if (row.itemName == item)
        return true;
    return false;
  };
  ASSERT_TRUE(editShows("Arm_R"));
  ASSERT_EQ(Arms().restPose.values.size(), 10u) << "the activation captured the rest values";
  Press(kMirror, "Remove");
  EXPECT_EQ(Arms().ChannelCount(), 10u) << "no selected row: nothing to remove";

  ASSERT_TRUE(host.Panels().ClickListRow(Mirror(kMirrorList), 4)); // Arm_R Rotation.H
  // Two marks at position 4, one in the second clone and one in the rest pose. They have no link
  // to the selected row except the position, so their disappearance shows that removal works by
  // index in every parallel list.
  Arms().cloneMaps[1][4].item = "Copy_R";
  Arms().restPose.values[4] = 42.0;
  Press(kMirror, "Remove");
  EXPECT_EQ(Arms().cloneMaps[0].size(), 9u);
  EXPECT_EQ(Arms().cloneMaps[1].size(), 9u);
  for (const CBindMap &map : Arms().cloneMaps[1])
    EXPECT_NE(map.item, "Copy_R") << "the same position goes from every clone";
  // The value 4 is gone and the later ones moved up by one, so each pose value still stands at the
  // index of its binding.
  EXPECT_EQ(Arms().poses[0].values, (std::vector<double>{0, 1, 2, 3, 5, 6, 7, 8, 9}));
  ASSERT_EQ(Arms().restPose.values.size(), 9u) << "the rest value goes with its binding";
  // Position 4 now holds the rest value that belonged to the binding after it. If the rest pose
  // were left alone, every later binding would be restored with its neighbour's value.
  EXPECT_NE(Arms().restPose.values[4], 42.0);
  EXPECT_EQ(Row(4), (Strings{"Spine", "Position.X", "", ""}));
  EXPECT_EQ(ListRows().size(), 9u);
  EXPECT_FALSE(editShows("Arm_R")) << "the open edit panel refreshed";
}

// --- Panel ---------------------------------------------------------------------------------------

TEST_F(PoseClipMirror, ControlsLineUpByTheirActiveAreasAndFollowTheSize) {
  sim::SimPanel &p = Panel(kMirror);
  EXPECT_EQ(p.flags, 192);
  // The opening size is also the smallest one, so the layout below has to cope only with growth.
  EXPECT_EQ((std::vector<int>{p.w, p.h, p.minW, p.minH}), (std::vector<int>{620, 420, 620, 420}));
  const struct {
    EMirrorControl control;
    // The left edge of the active area and not of the whole control, because labels of different
    // length stand in front of it and the areas are what lines up.
    int hotX, y;
  } places[] = {{kMirrorMode, 100, 5},         {kMirrorAxis, 100, 25},
                {kMirrorItemFrom, 100, 55},    {kMirrorItemTo, 230, 55},
                {kMirrorChannelFrom, 100, 75}, {kMirrorChannelTo, 230, 75},
                {kMirrorList, 10, 105}};
  for (const auto &c : places) {
    EXPECT_EQ(Mirror(c.control).HotX(), c.hotX) << c.control;
    EXPECT_EQ(Mirror(c.control).y, c.y) << c.control;
  }
  EXPECT_EQ(Mirror(kMirrorMode).hotW, 200);
  EXPECT_EQ(Mirror(kMirrorList).hotW, 596);
  host.Panels().Resize(p, 800, 500);
  // The border keeps 4 units to each side and 8 below: 800 - 2 * 4 = 792 wide, and 462 + 30 = 492
  // of 500 high.
  const sim::SimControl &border = Mirror(kMirrorBorder);
  EXPECT_EQ((std::vector<int>{border.x, border.y, border.hotW, border.hotH}),
            (std::vector<int>{4, 462, 792, 30}));
  EXPECT_EQ((std::vector<int>{Mirror(kMirrorRemove).x, Mirror(kMirrorRun).x}),
            (std::vector<int>{40, 650}));
  // The buttons are centred in the height of the border from their own height, so the check holds
  // for whatever height the host gives a button.
  EXPECT_EQ(Mirror(kMirrorRemove).y, 466 + (30 - Mirror(kMirrorRemove).hotH) / 2);
  EXPECT_EQ(Mirror(kMirrorRun).y, Mirror(kMirrorRemove).y);
  // The list takes up all of the added width: 596 + 180 = 776 when the panel grows from 620 to
  // 800.
  EXPECT_EQ((std::vector<int>{Mirror(kMirrorList).hotW, Mirror(kMirrorList).hotH}),
            (std::vector<int>{776, 346}));
}

TEST_F(PoseClipMirror, TheMirrorButtonReopensThePanelWithItsSettingsOnTheCurrentClipSet) {
  Set(kMirrorMode, "1");
  Set(kMirrorItemTo, "_Right");
  host.Panels().CloseByUser(Panel(kMirror));
  EXPECT_EQ(instance->mirrorPanel->isOpen, 0u);
  ASSERT_TRUE(host.Panels().SetControlValue(Control(kMain, "Set"), "Other"));
  // The list still shows the ten rows of "Arms" although "Other" is now chosen. The refresh is put
  // off until the panel is opened again.
  EXPECT_EQ(ListRows().size(), 10u) << "a closed panel is not refreshed";
  ASSERT_TRUE(host.Panels().SetControlValue(Control(kMain, "Set"), "Arms"));
  // Written past the panel's handlers, so the panel's stored settings still say mode 1 and
  // "_Right". The controls can only get these back from a refresh on opening.
  Mirror(kMirrorMode).intValue = 0;
  Mirror(kMirrorItemTo).strValue = "";

  Press(kMain, "Mirror");
  EXPECT_EQ(instance->mirrorPanel->isOpen, 1u);
  EXPECT_EQ(host.Panels().Panels().size(), 2u) << "the panel is built once";
  EXPECT_EQ(Mirror(kMirrorMode).intValue, 1) << "Refresh writes the settings into the controls";
  EXPECT_EQ(Mirror(kMirrorItemTo).strValue, "_Right");
  // "Arm_L" with "_L" replaced by "_Right" gives a name the scene lacks, hence the "-". It shows
  // that the list was rebuilt with the kept pattern and not just the control refilled.
  EXPECT_EQ(Row(0)[2], "-Arm_Right");
  ASSERT_TRUE(host.Panels().SetControlValue(Control(kMain, "Set"), "Other"));
  EXPECT_TRUE(ListRows().empty()) << "an open panel follows the main panel's clip set";
}

TEST_F(PoseClipMirror, AServiceRefusedAtALaterActivationStopsTheRunWithAnErrorLine) {
  host.RefuseService("LW Time Info");
  LWMasterHandler again{};
  // A second activation with its own record still affects the existing instance, since both use
  // the same services of the module.
  EXPECT_EQ(ActivateHandler(LWMASTER_VERSION, sim::Host::GlobalFunction(), &again, nullptr),
            AFUNC_BADGLOBAL);
  const size_t mark = Mark();
  Run();
  EXPECT_TRUE(kztest::LinesSince(host.Log(), mark, "key ").empty());
  // The run needs the current time before it can set a key, so without the service it ends with
  // this one error line and no key at all.
  EXPECT_EQ(kztest::LinesSince(host.Log(), mark, "error "),
            Strings{"error g_global( LWTIMEINFO_GLOBAL, GFUSE_TRANSIENT )"});
}

} // namespace
