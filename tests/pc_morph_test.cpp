// Morph import: the morph channels of a mesh become a clip set of a character through the "Morph
// Import" dialog in the simulated host: the channels found, the rows for a prefix, the import
// into a new and an existing clip set, the clip-set popup, the ghosted "Add", scrolling and the
// list's texts.
#include "support/PanelFixture.h"
#include "support/PoseClipMaps.h"

#include <common/CLWPanel.h>
#include <platform/CodePage.h>
#include <poseclip/MorphImport.h>
#include <poseclip/PoseClipEditSeams.h>
#include <poseclip/PoseClipInstance.h>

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

// "Face" holds morphs in two groups beside channels that are none; the null object before it
// and the mesh "Body" without morphs complete the scene.
constexpr const char *kScene = R"({
  "name": "face",
  "objects": [
    { "name": "Ctrl",
      "groups": [ { "name": "MorphGroup", "channels": [ { "name": "Wink" } ] } ] },
    { "name": "Face", "file": "C:\\obj\\face.lwo",
      "vmaps": [ { "name": "Mouth.Open" }, { "name": "Mouth.Smile" }, { "name": "Brow" } ],
      "groups": [
        { "name": "Mouth",
          "channels": [ { "name": "Open", "value": 0.5 }, { "name": "Smile" } ],
          "groups": [ { "name": "Inner", "channels": [ { "name": "Deep" } ] } ] },
        { "name": "MorphGroup", "channels": [ { "name": "Blink", "value": 0.25 } ] },
        { "name": "Custom", "channels": [ { "name": "Gain" } ] }
      ] },
    { "name": "Body", "file": "C:\\obj\\body.lwo" },
    { "name": "Crowd", "file": "C:\\obj\\crowd.lwo", "groups": [ { "name": "MorphGroup",
      "channels": [ { "name": "M00" }, { "name": "M01" }, { "name": "M02" }, { "name": "M03" },
                    { "name": "M04" }, { "name": "M05" }, { "name": "M06" }, { "name": "M07" },
                    { "name": "M08" }, { "name": "M09" }, { "name": "M10" }, { "name": "M11" },
                    { "name": "M12" }, { "name": "M13" }, { "name": "M14" }, { "name": "M15" },
                    { "name": "M16" }, { "name": "M17" }, { "name": "M18" }, { "name": "M19" } ] } ] }
  ]
})";

// Joins the item and channel names of one clone list with a space, in list order. A binding with
// neither name therefore reads " ", which is how the tests recognise the padding in a clone's
// list.
Strings Channels(const CClipSet &set, size_t clone = 0) {
  Strings out;
  for (const CBindMap &map : set.cloneMaps[clone])
    out.push_back(map.item + " " + map.channel);
  return out;
}

// Keeps the stored order, so a comparison with this list also checks how the import sorts the
// poses.
Strings PoseNames(const CClipSet &set) {
  Strings out;
  for (const CClipData &pose : set.poses)
    out.push_back(pose.name);
  return out;
}

// Loads the scene into the simulated host and offers one character with two names. The import gets
// `instance` directly, while the global list holds a pointer to it; SetUp adds that pointer and
// TearDown takes it out again.
class MorphImportTest : public kztest::PanelFixture {
protected:
  void SetUp() override {
    PanelFixture::SetUp();
    // The loader returns an error text, so an empty string means that the scene was read. The
    // assertion ends SetUp otherwise, because the tests count on its meshes and values.
    ASSERT_EQ(sim::LoadSceneJson(host.GetScene(), kScene), "");
    host.SceneChanged();
    CPoseCharacter &hero = instance.characters.emplace_back();
    // Two names mean two bind lists in a clip set: list 0 for "Hero" and list 1 for the clone
    // "Hero_B". The tests build their own sets with 2 lists to match.
    hero.names = {"Hero", "Hero_B"};
    g_poseClipInstances.push_back(&instance);
  }
  void TearDown() override {
    // The list holds the address of a member, so the entry has to go before the fixture object is
    // destroyed.
    g_poseClipInstances.erase(
        std::find(g_poseClipInstances.begin(), g_poseClipInstances.end(), &instance));
    PanelFixture::TearDown();
  }

  // Opens the dialog for the character and plays `script` in it.
  void Run(const std::function<void(sim::SimPanel &, CMorphImportDialog &)> &script,
           uint32_t character = 0) {
    // The script runs inside RunMorphImport, so its expectations see the open dialog. Without this
    // flag a dialog that did not open would skip the whole script and the test could still pass.
    bool ran = false;
    panels.ScriptDialog("Morph Import", [&](sim::SimPanel &panel) {
      auto *wrapper = static_cast<lwp::lwpanel::CLWPanel *>(panel.userData);
      // The way from the simulated panel to the dialog goes over two untyped pointers: the panel's
      // user data is the CLWPanel wrapper, and the wrapper's user pointer is the dialog. Both
      // casts are unchecked and must match what the import stores there.
      script(panel, *static_cast<CMorphImportDialog *>(wrapper->GetUser()));
      ran = true;
      return true;
    });
    RunMorphImport(instance, character);
    EXPECT_TRUE(ran);
    EXPECT_EQ(panels.FindPanel("Morph Import"), nullptr) << "the dialog is destroyed";
  }
  sim::SimControl &Control(sim::SimPanel &panel, const std::string &name) {
    sim::SimControl *control = panels.FindControl(panel, name);
    EXPECT_NE(control, nullptr) << name;
    return *control;
  }
  void Set(sim::SimPanel &panel, const std::string &name, const std::string &value) {
    EXPECT_TRUE(panels.SetControlValue(Control(panel, name), value)) << name;
  }
  void Add(sim::SimPanel &panel) { EXPECT_TRUE(panels.PressControl(Control(panel, "Add"))); }
  // An empty pose name still leaves the arrow and its trailing space, as in "Mouth.Smile -> ".
  static Strings Rows(const CMorphImportDialog &dialog) {
    Strings out;
    for (const CMorphRow &row : dialog.rows)
      out.push_back(row.channel + " -> " + row.pose);
    return out;
  }
  CPoseCharacter &Hero() { return instance.characters[0]; }

  CPoseClipInstance instance;
};

// --- Channels and rows ---------------------------------------------------------------------------

TEST_F(MorphImportTest, Open_ListsTheMeshesAndTheMorphsOfTheFirst) {
  Run([&](sim::SimPanel &panel, CMorphImportDialog &dialog) {
    EXPECT_EQ(panel.w, 300);
    EXPECT_EQ(panel.h, 400);
    EXPECT_EQ(panel.flags, 137);
    EXPECT_EQ(dialog.objects.size(), 3u) << "the null object is left out";
    EXPECT_EQ(panels.ControlItems(Control(panel, "Item")),
              (std::vector<Strings>{{"Face"}, {"Body"}, {"Crowd"}}));
    // Depth first over the groups; a deeper path and a channel of another kind are no morphs.
    EXPECT_EQ(dialog.morphChannels, (Strings{"Mouth.Open", "Mouth.Smile", "MorphGroup.Blink"}));
    // "Remove Prefix" is on here, but the prefix is empty, so nothing is cut and the pose names
    // equal the channel names.
    EXPECT_EQ(Rows(dialog), (Strings{"Mouth.Open -> Mouth.Open", "Mouth.Smile -> Mouth.Smile",
                                     "MorphGroup.Blink -> MorphGroup.Blink"}));
    EXPECT_EQ(Control(panel, "Remove Prefix").intValue, 1);
    EXPECT_EQ(Control(panel, "Item").intValue, 0);
  });
}

TEST_F(MorphImportTest, Prefix_FiltersTheRowsAndNamesThePoses) {
  Run([&](sim::SimPanel &panel, CMorphImportDialog &dialog) {
    // With a set name in place, the ghosting of "Add" in the steps below depends on the rows
    // alone.
    Set(panel, "Set", "Face");
    // `remove` decides only whether the pose name loses the prefix, not which rows stay. With
    // "Mouth.Smile" the whole name is cut: the row remains with an empty pose name and "Add" stays
    // enabled.
    struct Step {
      const char *prefix;
      int remove;
      Strings rows;
    } steps[] = {
        {"Mouth.", 1, {"Mouth.Open -> Open", "Mouth.Smile -> Smile"}},
        {"Mouth.", 0, {"Mouth.Open -> Mouth.Open", "Mouth.Smile -> Mouth.Smile"}},
        {"Mouth.Smile", 1, {"Mouth.Smile -> "}},
        {"Mouth.Smile.More", 1, {}}, // longer than every name
        {"outh", 1, {}},             // the prefix must lead
    };
    for (const Step &s : steps) {
      // Pressing toggles the box, so it is pressed only when its state differs. From the initial 1
      // that happens for the second step, which wants 0, and for the third, which wants 1 again.
      if (Control(panel, "Remove Prefix").intValue != s.remove) {
        EXPECT_TRUE(panels.PressControl(Control(panel, "Remove Prefix")));
      }
      Set(panel, "Prefix", s.prefix);
      EXPECT_EQ(Rows(dialog), s.rows) << s.prefix << " " << s.remove;
      EXPECT_EQ(Control(panel, "Add").Ghosted(), s.rows.empty()) << s.prefix;
    }
    Set(panel, "Prefix", "");
    EXPECT_FALSE(Control(panel, "Add").Ghosted());
    Set(panel, "Set", "");
    EXPECT_TRUE(Control(panel, "Add").Ghosted()) << "no set name";
    Set(panel, "Set", "Face");
    Set(panel, "Item", "Body");
    EXPECT_TRUE(dialog.rows.empty()) << "a mesh without morphs";
    EXPECT_TRUE(Control(panel, "Add").Ghosted());
    // The prefix is still empty, so the return to "Face" brings back its three morphs.
    Set(panel, "Item", "Face");
    EXPECT_EQ(dialog.rows.size(), 3u);
  });
}

// "Add" is ghosted from the first draw on, and every later draw of the host keeps it so: the
// opening draw and a resize redraw the whole panel.
TEST_F(MorphImportTest, AddGhosted_FromTheFirstDrawAndThroughAResize) {
  Run([&](sim::SimPanel &panel, CMorphImportDialog &dialog) {
    // The control is looked up once and used across both resizes. The lambda below reads its
    // position and the surface at each call, so the sampled point follows the button.
    sim::SimControl &add = Control(panel, "Add");
    // A point of the button's face left of its label, inside the panel.
    const auto face = [&] { return panel.surface.Pixel(std::max(add.HotX(), 0) + 1, add.y + 2); };
    // Sampled before the script changes anything, so this colour comes from the opening draw and
    // is the measure for the later ones.
    const sim::Rgb ghosted = face();
    // With rows present, the empty set name is the only cause left for the ghosting.
    ASSERT_FALSE(dialog.rows.empty());
    EXPECT_TRUE(add.Ghosted()) << "an empty set name at open";
    EXPECT_FALSE(panels.PressControl(add)) << "the user cannot press it";
    panels.Resize(panel, 320, 420);
    EXPECT_TRUE(add.Ghosted()) << "a resize draws the panel again";
    EXPECT_EQ(face(), ghosted);
    Set(panel, "Set", "Face");
    EXPECT_FALSE(add.Ghosted());
    EXPECT_NE(face(), ghosted) << "drawn normally";
    // The normal colour is taken before the second resize for the same check the other way round:
    // a redraw must not ghost an enabled button either.
    const sim::Rgb rendered = face();
    panels.Resize(panel, 300, 400);
    EXPECT_FALSE(add.Ghosted());
    EXPECT_EQ(face(), rendered);
  });
}

// --- Import --------------------------------------------------------------------------------------

TEST_F(MorphImportTest, Add_MakesANewSetWithOnePosePerRow_AndAgainAddsPosesOnly) {
  // The existing set sorts after "Face", so the new one must move to index 0 instead of staying at
  // the end.
  CClipSet &other = Hero().clipSets.emplace_back(2);
  other.name = "Look";
  Run([&](sim::SimPanel &panel, CMorphImportDialog &) {
    Set(panel, "Set", "Face");
    Add(panel);
    ASSERT_EQ(Hero().clipSets.size(), 2u);
    EXPECT_EQ(Hero().clipSets[0].name, "Face") << "the clip sets are sorted by name";
    const CClipSet &face = Hero().clipSets[0];
    ASSERT_EQ(Channels(face),
              (Strings{"Face Mouth.Open", "Face Mouth.Smile", "Face MorphGroup.Blink"}));
    EXPECT_NE(face.cloneMaps[0][0].envelopeId, nullptr) << "bound on the scene's channel";
    EXPECT_EQ(face.cloneMaps[0][1].base, 0.0);
    ASSERT_EQ(face.cloneMaps.size(), 2u) << "one bind list per name of the character";
    EXPECT_EQ(Channels(face, 1), (Strings{" ", " ", " "})) << "the clone padded, unassigned";
    // Byte order puts "Mor" before "Mou", so the poses are not in the order of the rows. The
    // values below stay in channel order: Open, Smile, Blink.
    ASSERT_EQ(PoseNames(face), (Strings{"MorphGroup.Blink", "Mouth.Open", "Mouth.Smile"}));
    // Each pose: 1 on its own channel, the scene's value on those bound before it, 0 after.
    EXPECT_EQ(face.poses[0].values, (std::vector<double>{0.5, 0.0, 1.0}));
    // "Mouth.Open" was the first row, imported when no other channel was bound. Its two later
    // places were filled with 0, although the scene has Blink at 0.25.
    EXPECT_EQ(face.poses[1].values, (std::vector<double>{1.0, 0.0, 0.0}));
    EXPECT_EQ(face.poses[2].values, (std::vector<double>{0.5, 1.0, 0.0}));
    Add(panel);
    EXPECT_EQ(Hero().clipSets[0].ChannelCount(), 3u) << "no binding twice";
    // Equal pose names are allowed: the second run puts three more poses beside the first three,
    // and sorting brings the pairs together.
    EXPECT_EQ(PoseNames(Hero().clipSets[0]),
              (Strings{"MorphGroup.Blink", "MorphGroup.Blink", "Mouth.Open", "Mouth.Open",
                       "Mouth.Smile", "Mouth.Smile"}));
    EXPECT_EQ(Hero().clipSets[1].ChannelCount(), 0u) << "the other set is untouched";
  });
}

TEST_F(MorphImportTest, SetPopup_CopiesTheNameAndAddsToThatSet) {
  // The set starts with one channel in both lists, one pose and one rest value, so the import has
  // to lengthen each of these by one place to keep them in step.
  CClipSet &look = Hero().clipSets.emplace_back(2);
  look.name = "Look";
  look.cloneMaps[0] = {Map("Face", "Mouth.Smile")};
  look.cloneMaps[1] = {Map("Face_B", "Mouth.Smile")};
  look.poses = {kztest::Pose("Grin", {0.75})};
  look.restPose.values = {0.125};
  // A name longer than the field holds reaches it cut, not past the buffer.
  Hero().clipSets.emplace_back(2).name = "Z" + std::string(300, 'z');
  Run([&](sim::SimPanel &panel, CMorphImportDialog &) {
    // Leaves two rows, Open and then Smile. Open is new to the set, while Smile is bound in it
    // already.
    Set(panel, "Prefix", "Mouth.");
    // The popup takes the index of a set. Index 1 is the long name, of which 259 of 301 characters
    // arrive in the field; index 0 is "Look".
    Set(panel, "#2", "1");
    EXPECT_EQ(Control(panel, "Set").strValue, "Z" + std::string(258, 'z'));
    Set(panel, "#2", "0");
    EXPECT_EQ(Control(panel, "Set").strValue, "Look");
    EXPECT_FALSE(Control(panel, "Add").Ghosted());
    Add(panel);
  });
  const CClipSet &set = Hero().clipSets[0];
  EXPECT_EQ(Hero().clipSets.size(), 2u);
  // The old channel keeps index 0 and the new one goes to the end, so the values below are in the
  // order Smile, Open.
  EXPECT_EQ(Channels(set), (Strings{"Face Mouth.Smile", "Face Mouth.Open"}));
  EXPECT_EQ(Channels(set, 1), (Strings{"Face_B Mouth.Smile", " "}));
  EXPECT_EQ(PoseNames(set), (Strings{"Grin", "Open", "Smile"}));
  EXPECT_EQ(set.poses[0].values, (std::vector<double>{0.75, 0.0})) << "old poses get the base";
  // The Open row runs first: 1 on its own channel and Smile's scene value 0. The Smile row follows
  // and takes 0.5 for Open, which is bound by then.
  EXPECT_EQ(set.poses[1].values, (std::vector<double>{0.0, 1.0}));
  EXPECT_EQ(set.poses[2].values, (std::vector<double>{1.0, 0.5}));
  EXPECT_EQ(set.restPose.values, (std::vector<double>{0.125, 0.0}));
}

TEST_F(MorphImportTest, NoDialog_ForABadCharacterOrASceneWithoutMeshes) {
  // Only character 0 exists, so 1 is the first index past the end. The scene still has its meshes
  // here, which leaves the index as the only reason for no dialog.
  RunMorphImport(instance, 1); // an unscripted dialog would fail the test
  ASSERT_EQ(sim::LoadSceneJson(host.GetScene(), R"({"objects": [{"name": "Null"}]})"), "");
  host.SceneChanged();
  RunMorphImport(instance, 0);
  EXPECT_EQ(panels.FindPanel("Morph Import"), nullptr);
}

// --- List ----------------------------------------------------------------------------------------

TEST_F(MorphImportTest, Scrolling_WheelAndBarClamp_AndAnAbsoluteZeroGoesToTheTop) {
  Run([&](sim::SimPanel &panel, CMorphImportDialog &dialog) {
    Set(panel, "Item", "Crowd");
    auto *wrapper = static_cast<lwp::lwpanel::CLWPanel *>(panel.userData);
    auto *list = static_cast<lwp::lwpanel::CMultiList *>(wrapper->GetControlAt(kMorphList));
    EXPECT_EQ(list->GetW(), 292);
    EXPECT_EQ(list->GetH(), 208);
    // The highest top row is the one that still fills the page: 20 morphs less the rows of a page.
    // It must be above 0, or the clamping below would have nothing to show.
    const int32_t last = 20 - list->GetPageRows();
    ASSERT_GT(last, 0);
    panels.Wheel(panel, -100, 40, 200);
    EXPECT_EQ(list->GetTopRow(), last) << "the wheel stops at the last page";
    // A first field of 1 makes the event absolute, so the 0 after it is a target row and not an
    // empty step. With 0 in front, the second field is a relative step: 3 goes from row 0 to 3,
    // and -30 from there stops at 0.
    lwp::lwpanel::ScrollBarEvent toTop{1, 0, 0, 0};
    EXPECT_EQ(CMorphImportDialog::OnScroll(&toTop, &dialog), 1);
    EXPECT_EQ(list->GetTopRow(), 0);
    lwp::lwpanel::ScrollBarEvent step{0, 3, 0, 0};
    CMorphImportDialog::OnScroll(&step, &dialog);
    EXPECT_EQ(list->GetTopRow(), 3);
    lwp::lwpanel::ScrollBarEvent up{0, -30, 0, 0};
    CMorphImportDialog::OnScroll(&up, &dialog);
    EXPECT_EQ(list->GetTopRow(), 0);
    // A click on a row selects nothing and leaves the list where it is.
    panels.Press(panel, 40, 200);
    panels.Release(panel, 40, 200);
    EXPECT_EQ(list->GetTopRow(), 0);
  });
}

TEST_F(MorphImportTest, CellTexts_DataRowsConvertedOnce_TitlesLeftToTheList) {
  // The code page decides how the byte B1 is read, so it is set before a text is converted.
  plat::SetAnsiCodePage(932);
  Run([&](sim::SimPanel &, CMorphImportDialog &dialog) {
    dialog.rows = {{"MorphGroup.\xB1", "\xB1"}}; // half-width katakana A in code page 932
    // The single byte becomes the three UTF-8 bytes EF BD B1. A second conversion would read those
    // three as code page 932 again and give other characters.
    EXPECT_STREQ(CMorphImportDialog::CellText(&dialog, 0, 0), "MorphGroup.\xEF\xBD\xB1");
    EXPECT_STREQ(CMorphImportDialog::CellText(&dialog, 0, 1), "\xEF\xBD\xB1");
    EXPECT_STREQ(CMorphImportDialog::CellText(&dialog, -1, 0), "Morph Channel");
    EXPECT_STREQ(CMorphImportDialog::CellText(&dialog, -1, 1), "Pose Name");
    EXPECT_STREQ(CMorphImportDialog::CellText(&dialog, 1, 0), "") << "a row past the end";
    // Column 0 takes half of the list's width, 292 / 2 = 146.
    EXPECT_EQ(CMorphImportDialog::ColumnWidth(&dialog, 292, 0), 146);
    EXPECT_EQ(CMorphImportDialog::ColumnWidth(&dialog, 292, 1), -1) << "the rest";
  });
}

// Called without a panel or a fixture. Counts come back as 0 and texts as an empty string, not as
// a null pointer; the last call has no result and passes by returning.
TEST(MorphImportCallbacks, NullDialog_DoesNothing) {
  EXPECT_EQ(CMorphImportDialog::ObjectCount(nullptr), 0);
  EXPECT_STREQ(CMorphImportDialog::ObjectName(nullptr, 0), "");
  EXPECT_EQ(CMorphImportDialog::ClipSetCount(nullptr), 0);
  EXPECT_STREQ(CMorphImportDialog::ClipSetName(nullptr, 0), "");
  EXPECT_EQ(CMorphImportDialog::RowCount(nullptr), 0);
  EXPECT_STREQ(CMorphImportDialog::CellText(nullptr, 0, 0), "");
  EXPECT_EQ(CMorphImportDialog::OnListEvent(nullptr, nullptr), 0);
  EXPECT_EQ(CMorphImportDialog::OnScroll(nullptr, nullptr), 0);
  CMorphImportDialog::OnControl(nullptr, nullptr);
}

} // namespace
