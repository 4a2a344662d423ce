// Pose auto-fit: the "Scale Adjust" dialog in the simulated host, on a rig whose rest positions
// differ from the bases the library was captured with: the measure after the reset of every
// bound item, the fitted keys of the selected pose, scales with and without the lock, Copy and
// Paste of scales, the clip-set check boxes, and what is written back when the dialog closes.
#include <Servers.h>
#include <poseclip/PoseClipInstance.h>
#include <poseclip/PoseClipPanel.h>
#include <poseclip/ScaleAdjust.h>

#include <common/CLWPanel.h>

#include <simhost/PanelHost.h>

#include <support/Lines.h>
#include <support/PoseClipMaps.h>
#include <support/SceneHost.h>

#include <lwmaster.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace lwp::poseclip;
using kztest::Map;
using kztest::Pose;
using Values = std::vector<double>;
using Strings = std::vector<std::string>;

const char kTitle[] = "Scale Adjust";
const char kMainTitle[] = "KZ:PoseClip(1.50) build 250619";

// Hip rests at y 3 (the library's base is 2), Knee at x 0.5 (base 0); Hip is posed at y 2.6 by a
// key at frame 0, which the reset puts back on the rest position before the measure.
constexpr const char *kScene = R"({"fps": 30, "objects": [
  {"name": "Body", "file": "C:\\rig\\body.lwo", "bones": [
    {"name": "Hip", "rest": {"position": [0, 3, 0]},
     "groups": [{"name": "Position", "channels": [
       {"name": "Y", "keys": [{"time": 0, "value": 2.6}]}]}]},
    {"name": "Knee", "parent": "Hip", "position": [0.5, -1, 0.25],
     "rest": {"position": [0.5, -1, 0.25]}}]}]})";

class AutoFitTest : public kztest::SceneHostTest {
protected:
  void SetUp() override {
    host.Panels().OnProblem([](const std::string &problem) { ADD_FAILURE() << problem; });
    LoadJson(kScene);
    ASSERT_EQ(ActivateHandler(LWMASTER_VERSION, sim::Host::GlobalFunction(), &record, nullptr),
              AFUNC_OK);
    instance = static_cast<CPoseClipInstance *>(record.inst->create(nullptr, nullptr, nullptr));
    CPoseCharacter &hero = instance->characters.emplace_back();
    hero.names = {"Hero"};
    CClipSet &legs = hero.clipSets.emplace_back(1);
    legs.name = "Legs";
    legs.cloneMaps[0] = {Map("Hip", "Position.Y", "Body", 2.0), Map("Knee", "Position.X", "Body"),
                         Map("Hip", "Rotation.H", "Body", 0.1),
                         Map("Tail", "Position.Z", "Body", 7.0), // no such bone
                         Map("Knee", "Position.Z", "Body", 0.25)};
    legs.poses = {Pose("Crouch", {2.5, 0.2, 0.3, 8.0, 0.4}), Pose("Stand", {2.0, 0, 0.1, 7, 0.25})};
    CClipSet &face = hero.clipSets.emplace_back(1);
    face.name = "Face";
    face.cloneMaps[0] = {Map("Hip", "Rotation.P", "Body", 0.5)};
    face.poses = {Pose("Smile", {0.75})};
    ResolveClipSets(hero.clipSets);
  }
  void TearDown() override { record.inst->destroy(instance); }

  CClipSet &Set(size_t s) { return instance->characters[0].clipSets[s]; }
  std::vector<double> Bases(size_t s) {
    std::vector<double> out;
    for (const CBindMap &map : Set(s).cloneMaps[0])
      out.push_back(map.base);
    return out;
  }

  // Runs the dialog on character 0 with the script; the dialog is released afterwards.
  void Run(const std::function<void(sim::SimPanel &, CScaleAdjustDialog &)> &script) {
    host.Panels().ScriptDialog(kTitle, [&](sim::SimPanel &panel) {
      script(panel, Dialog(panel));
      return true;
    });
    CScaleAdjustDialog dialog;
    dialog.Open(instance, 0);
    EXPECT_EQ(host.Panels().PendingScripts(), 0u);
  }
  static CScaleAdjustDialog &Dialog(sim::SimPanel &panel) {
    auto *wrapper = static_cast<lwp::lwpanel::CLWPanel *>(panel.userData);
    return *static_cast<CScaleAdjustDialog *>(wrapper->GetUser());
  }

  // A click on a cell of the clip-set list (control 3) or the pose list (control 5); row -1 is
  // the title row, column 0 the check box column 20 wide.
  void Click(sim::SimPanel &panel, uint32_t list, int row, int column, int button = LWMQ_LEFT) {
    auto *wrapper = static_cast<lwp::lwpanel::CLWPanel *>(panel.userData);
    const lwp::lwpanel::IControl *control = wrapper->GetControlAt(list);
    const int rowHeight = sim::PanelHost::Metrics().textHeight + 4;
    const int x = control->GetX() + (column == 0 ? 10 : 40);
    const int y = control->GetY() + rowHeight * (row + 1) + rowHeight / 2;
    host.Panels().Press(panel, x, y, button);
    host.Panels().Drag(panel, x + 1, y);
    host.Panels().Release(panel, x + 1, y);
  }
  void ClickSet(sim::SimPanel &panel, int row, int column = 1) { Click(panel, 3, row, column); }
  void ClickPose(sim::SimPanel &panel, int row, int button = LWMQ_LEFT) {
    Click(panel, 5, row, 1, button);
  }
  sim::SimControl &Control(sim::SimPanel &panel, const std::string &label) {
    sim::SimControl *c = host.Panels().FindControl(panel, label);
    EXPECT_NE(c, nullptr) << label;
    return *c;
  }
  void Press(sim::SimPanel &panel, const std::string &label) {
    ASSERT_TRUE(host.Panels().PressControl(Control(panel, label)));
  }
  void Type(sim::SimPanel &panel, const std::string &label, const std::string &value) {
    ASSERT_TRUE(host.Panels().SetControlValue(Control(panel, label), value));
  }
  sim::SimControl &Lock(sim::SimPanel &panel) {
    for (auto &c : panel.controls)
      if (c->type == "BoolButtonControl")
        return *c;
    ADD_FAILURE() << "no lock toggle";
    return *panel.controls.front();
  }

  // The value of the last key of the channel, or NaN without keys.
  double KeyAt0(const std::string &item, const std::string &path) {
    const auto &keys = host.GetScene().ChannelOf(Channel(item, path))->envelope.keys;
    for (const auto &k : keys)
      if (k->time == 0.0)
        return k->value;
    return std::nan("");
  }
  size_t KeyCount(const std::string &item, const std::string &path) {
    return host.GetScene().ChannelOf(Channel(item, path))->envelope.keys.size();
  }
  std::vector<std::string> LinesSince(size_t from, const std::string &prefix) const {
    return kztest::LinesSince(host.Log(), from, prefix);
  }

  LWMasterHandler record{};
  CPoseClipInstance *instance = nullptr;
};

// Fitted values are sums of products: equal to the expected ones within rounding.
void ExpectValues(const Values &actual, const Values &expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], 1e-12) << "value " << i;
}

// --- Fitting -------------------------------------------------------------------------------------

TEST_F(AutoFitTest, AutoFit_MeasuresTheRestPositionsAndKeysTheFittedPose) {
  Set(0).AddBinding("Hip", "Position.X", "Body", 0.4); // Hip rests at x 0
  Set(0).poses[0].values.back() = 0.6;
  Run([&](sim::SimPanel &panel, CScaleAdjustDialog &dialog) {
    EXPECT_EQ(panel.w, 400);
    EXPECT_EQ(panel.h, 300);
    EXPECT_EQ(panel.flags, 137);
    ASSERT_EQ(dialog.FitSets().size(), 2u);
    ASSERT_EQ(dialog.FitSets()[0].poses.size(), 2u);
    EXPECT_EQ(dialog.FitSets()[0].checked, 1u) << "a clip set with position channels";
    EXPECT_EQ(dialog.FitSets()[1].checked, 0u) << "one without";
    EXPECT_TRUE(Control(panel, "Y").Ghosted()) << "no pose selected at open";

    const size_t mark = host.Log().Lines().size();
    Press(panel, "Pose AutoFit");
    // Hip and Knee each once, in the order of their handles; Tail is not in the scene.
    EXPECT_EQ(LinesSince(mark, "command"),
              (Strings{"command SelectItem 40000001", "command Generic_Reset_Translation",
                       "command SelectItem 40000002", "command Generic_Reset_Translation",
                       "command RefreshNow"}))
        << "nothing is keyed before a pose is chosen";
    EXPECT_EQ(KeyAt0("Hip", "Position.Y"), 3.0) << "the reset put Hip back on its rest position";

    ClickSet(panel, 0);
    EXPECT_EQ(CScaleAdjustDialog::PoseCount(&dialog), 2);
    EXPECT_TRUE(Control(panel, "Scale X").Ghosted()) << "no pose selected";
    ClickPose(panel, 0);
    EXPECT_FALSE(Control(panel, "Scale X").Ghosted());
    EXPECT_EQ(Control(panel, "Y").floatValue, 1.0);
    // (2.5 - 2) x 1.5 + 3; base 0 keeps ratio 1: 0.2 + 0.5; rest = base: the pose's own value.
    EXPECT_DOUBLE_EQ(KeyAt0("Hip", "Position.Y"), 3.75);
    EXPECT_NEAR(KeyAt0("Knee", "Position.X"), 0.7, 1e-12);
    EXPECT_DOUBLE_EQ(KeyAt0("Knee", "Position.Z"), 0.4);
    EXPECT_DOUBLE_EQ(KeyAt0("Hip", "Rotation.H"), 0.3) << "other channels keep the pose's value";
    EXPECT_NEAR(KeyAt0("Hip", "Position.X"), 0.2, 1e-12) << "a rest at 0 keeps ratio 1";

    ASSERT_TRUE(host.Panels().PressControl(Lock(panel)));
    Type(panel, "Y", "2");
    for (const char *field : {"Scale X", "Y", "Z"})
      EXPECT_EQ(Control(panel, field).floatValue, 2.0) << field;
    EXPECT_TRUE(dialog.FitSets()[0].poses[0].IsScaled());
    EXPECT_DOUBLE_EQ(KeyAt0("Hip", "Position.Y"), 4.5);
    EXPECT_NEAR(KeyAt0("Knee", "Position.X"), 0.9, 1e-12);
    EXPECT_NEAR(KeyAt0("Knee", "Position.Z"), 0.55, 1e-12);
    EXPECT_NEAR(KeyAt0("Hip", "Position.X"), 0.4, 1e-12);

    Type(panel, "Z", "nan");
    EXPECT_EQ(dialog.FitSets()[0].poses[0].scaleZ, 2.0) << "a non-finite scale is not taken";
    EXPECT_EQ(Control(panel, "Z").floatValue, 2.0);
  });
  // Written back at the close: bases on the rest positions, every pose fitted; the channel
  // without envelope and the clip set without position channels keep what they had.
  EXPECT_EQ(Bases(0), (Values{3.0, 0.5, 0.1, 7.0, 0.25, 0.0}));
  ExpectValues(Set(0).poses[0].values, {4.5, 0.9, 0.3, 8.0, 0.55, 0.4});
  ExpectValues(Set(0).poses[1].values, {3.0, 0.5, 0.1, 7.0, 0.25, 0.0});
  EXPECT_EQ(Bases(1), (Values{0.5}));
  EXPECT_EQ(Set(1).poses[0].values, (Values{0.75}));
  EXPECT_EQ(host.Panels().FindPanel(kTitle), nullptr) << "the dialog is released";
  EXPECT_EQ(host.Panels().LiveMenus(), 0u);
}

TEST_F(AutoFitTest, WithoutAutoFitScaleOrPasteNothingIsWrittenOrKeyed) {
  Run([&](sim::SimPanel &panel, CScaleAdjustDialog &dialog) {
    ClickSet(panel, 0);
    ClickPose(panel, 0);
    EXPECT_EQ(KeyCount("Knee", "Position.X"), 1u) << "choosing a pose keys it for preview";
    ClickSet(panel, 1);
    EXPECT_EQ(dialog.SelectedPose(), -1) << "another clip set clears the pose";
    EXPECT_TRUE(Control(panel, "Y").Ghosted());
    host.Panels().ScriptMenu({"Paste"});
    ClickPose(panel, 0, LWMQ_RIGHT);
    EXPECT_FALSE(dialog.IsDirty()) << "Paste before any Copy changes nothing";
  });
  EXPECT_EQ(Bases(0), (Values{2.0, 0.0, 0.1, 7.0, 0.25}));
  EXPECT_EQ(Set(0).poses[0].values, (Values{2.5, 0.2, 0.3, 8.0, 0.4}));
}

TEST_F(AutoFitTest, CopyAndPasteCarryThePoseScalesAxisByAxis) {
  Run([&](sim::SimPanel &panel, CScaleAdjustDialog &dialog) {
    ClickSet(panel, 0);
    ClickPose(panel, 0);
    Type(panel, "Scale X", "2");
    Type(panel, "Z", "0.5");
    EXPECT_EQ(Control(panel, "Y").floatValue, 1.0) << "without the lock one axis changes";
    host.Panels().ScriptMenu({"Copy"});
    ClickPose(panel, 0, LWMQ_RIGHT);
    host.Panels().ScriptMenu({"Paste"});
    ClickPose(panel, 1, LWMQ_RIGHT);
    ASSERT_EQ(dialog.FitSets().size(), 2u);
    ASSERT_EQ(dialog.FitSets()[0].poses.size(), 2u);
    const CFitPose &stand = dialog.FitSets()[0].poses[1];
    EXPECT_EQ((Values{stand.scaleX, stand.scaleY, stand.scaleZ}), (Values{2.0, 1.0, 0.5}));
    EXPECT_EQ(dialog.SelectedPose(), 1);
    EXPECT_EQ(Control(panel, "Z").floatValue, 0.5) << "the fields show the pasted pose";
  });
  // No measure: delta 0 and ratio 1, so each offset from the base is only scaled.
  EXPECT_EQ(Bases(0), (Values{2.0, 0.0, 0.1, 7.0, 0.25}));
  ExpectValues(Set(0).poses[0].values, {2.5, 0.4, 0.3, 8.0, 0.325});
  EXPECT_EQ(Set(0).poses[1].values, (Values{2.0, 0.0, 0.1, 7.0, 0.25}));
}

TEST_F(AutoFitTest, TheTitleCheckBoxChecksAllOncePerPressAndUncheckedSetsAreNotMeasured) {
  Run([&](sim::SimPanel &panel, CScaleAdjustDialog &dialog) {
    ASSERT_EQ(dialog.FitSets().size(), 2u);
    ClickSet(panel, -1, 0);
    EXPECT_EQ(dialog.FitSets()[1].checked, 1u) << "the first click checks all";
    ClickSet(panel, -1, 0);
    EXPECT_EQ(dialog.FitSets()[0].checked, 0u) << "a press held over a drag flips once";
    ClickSet(panel, 1, 0);
    EXPECT_EQ(dialog.FitSets()[1].checked, 1u) << "a row's box flips that set alone";
    // A press on the box that ends outside the list: the next press flips it again.
    host.Panels().Press(panel, 14, 89); // row 1, column 0
    host.Panels().Release(panel, 390, 290);
    EXPECT_EQ(dialog.FitSets()[1].checked, 0u);
    ClickSet(panel, 1, 0);
    EXPECT_EQ(dialog.FitSets()[1].checked, 1u);
    const size_t mark = host.Log().Lines().size();
    Press(panel, "Pose AutoFit");
    EXPECT_EQ(LinesSince(mark, "command"),
              (Strings{"command SelectItem 40000001", "command Generic_Reset_Translation",
                       "command RefreshNow"}))
        << "only Face's item is reset";
  });
  EXPECT_EQ(Bases(0), (Values{2.0, 0.0, 0.1, 7.0, 0.25})) << "Legs was not measured";
  EXPECT_EQ(Set(0).poses[0].values, (Values{2.5, 0.2, 0.3, 8.0, 0.4}));
}

TEST_F(AutoFitTest, ThePoseListTitleIsTheRawClipSetName) {
  Set(0).name = "\xb1\xb2"; // two half-width katakana in code page 932
  Run([&](sim::SimPanel &panel, CScaleAdjustDialog &dialog) {
    EXPECT_STREQ(CScaleAdjustDialog::PoseHeader(&dialog, -1, 1), "") << "no clip set chosen";
    ClickSet(panel, 0);
    EXPECT_STREQ(CScaleAdjustDialog::PoseHeader(&dialog, -1, 1), "\xb1\xb2")
        << "the list converts its titles itself";
    EXPECT_STREQ(CScaleAdjustDialog::ClipSetHeader(&dialog, -1, 1), " Set");
  });
}

// --- The main panel's Scale button ---------------------------------------------------------------

TEST_F(AutoFitTest, ScaleOpensTheDialogOnTheMainPanelsCharacterOnly) {
  instance->mainPanel->Open();
  sim::SimPanel *main = host.Panels().FindPanel(kMainTitle);
  ASSERT_NE(main, nullptr);
  host.Panels().Activate(*main);
  bool opened = false;
  host.Panels().ScriptDialog(kTitle, [&](sim::SimPanel &panel) {
    opened = true;
    EXPECT_EQ(CScaleAdjustDialog::ClipSetCount(&Dialog(panel)), 2);
    Press(panel, "Pose AutoFit");
    return true;
  });
  ASSERT_TRUE(host.Panels().PressControl(Control(*main, "Scale")));
  EXPECT_TRUE(opened);
  EXPECT_EQ(kztest::At(Bases(0), 0), 3.0) << "written back when the dialog returned";

  instance->characters.clear();
  instance->mainPanel->Refresh();
  ASSERT_TRUE(host.Panels().PressControl(Control(*main, "Scale")))
      << "without a character the dialog does not open (an unanswered one fails the test)";
}

} // namespace
