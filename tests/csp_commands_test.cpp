// The button command language against the simulated scene: what each line makes the host do,
// command by command and in order.
#include "support/CommandScene.h"
#include "support/SceneHost.h"

#include <charselect/ButtonCommands.h>
#include <charselect/View.h>
#include <common/lwtool2.h>

#include <algorithm>

namespace {

using lwp::csp::CView;
using Strings = std::vector<std::string>;

// Feeds button command lines to the view's interpreter and compares the commands that reach the
// simulated host. Each test sets up a selection or a refusal, calls Run, and checks the slice of
// the host log that this call added. Scene state carries over from one Run to the next within a
// test: visibility, activity and selection left by one line decide what the next one sends. Tests
// that need a known start therefore select again first. Item ids appear in the expected text
// through Hex, since commands name items by id.
class CommandsTest : public kztest::SceneHostTest {
protected:
  void SetUp() override {
    LoadJson(kztest::kCommandScene);
    ASSERT_TRUE(lw::InitGlobals(sim::Host::GlobalFunction()));
  }
  // Runs the lines as one button and returns the command lines the host received.
  Strings Run(const Strings &lines, uint32_t qualifiers = 0, int32_t toggle = 0) {
    CPtrArray<CStr> commands;
    for (const auto &line : lines)
      commands.Add().Assign(line.c_str());
    // Remembers where the log stands, so that commands from earlier runs in the same test are not
    // returned again.
    const size_t mark = host.Log().Lines().size();
    CView::ExecuteCommands(&view, commands, qualifiers, toggle);
    Strings sent;
    const auto &log = host.Log().Lines();
    // Keeps accepted and refused commands in log order and drops all other log lines. rfind with
    // position 0 matches only at the start of a line, so a command text that merely contains the
    // word is not picked up.
    for (size_t i = mark; i < log.size(); ++i)
      if (log[i].rfind("command ", 0) == 0 || log[i].rfind("refused ", 0) == 0)
        sent.push_back(log[i]);
    return sent;
  }
  // Writes an item's id in the form the command lines use, "0x" and lowercase hex digits. The id
  // is cut to an unsigned int, so at most 8 digits follow the prefix and 16 bytes are enough.
  std::string Hex(const std::string &name) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", unsigned(reinterpret_cast<uintptr_t>(Id(name))));
    return text;
  }
  // Replaces the whole selection, in the order of the names; an empty list clears it. The scene is
  // edited directly here, so SceneChanged has to follow to tell the host.
  void Select(const Strings &names) {
    std::vector<sim::Item *> items;
    for (const auto &n : names)
      items.push_back(host.GetScene().FindItem(n));
    host.GetScene().SetSelection(items);
    host.SceneChanged();
  }
  CView view;
};

TEST_F(CommandsTest, SkippedLinesAndLinesForTheHost) {
  // Ten lines go in and five commands come out. A single slash is no comment, leading blanks are
  // passed on, and command words are case-sensitive: "SelectByName" goes to the host untouched,
  // while a quoted "selectByName" is still recognised.
  const Strings sent = Run({"", "   ", "\"unclosed selectByName", "// note",
                            "//selectByName \"Body\"", "/ one slash", "  GraphEditor 1",
                            "ItemActive", "SelectByName \"Body\"", "\"selectByName\" \"Body\""});
  EXPECT_EQ(sent, (Strings{"command / one slash", "command   GraphEditor 1", "command ItemActive",
                           "command SelectByName \"Body\"", "command SelectItem " + Hex("Body")}))
      << "comments, blank and unreadable lines are skipped; other words reach the host as stored";
}

TEST_F(CommandsTest, SelectByNameWordsByShiftToggleAndSelection) {
  const uint32_t shift = 2;
  const struct {
    const char *what;
    Strings selected;
    uint32_t qualifiers;
    int32_t toggle;
    std::string sent;
  } cases[] = {
      {"plain click", {"Body"}, 0, 1, "SelectItem"},
      {"shift adds", {}, shift, 1, "AddToSelection"},
      {"shift on a selected item with toggle removes", {"Body"}, shift, 1, "RemoveFromSelection"},
      {"without toggle shift always adds", {"Body"}, shift, 0, "AddToSelection"},
      {"toggle 2 counts as off", {"Body"}, shift, 2, "AddToSelection"},
  };
  for (const auto &c : cases) {
    // Each case needs its own starting selection, because the line run before it has changed the
    // scene's selection.
    Select(c.selected);
    EXPECT_EQ(Run({"selectByName \"Body\""}, c.qualifiers, c.toggle),
              Strings{"command " + c.sent + " " + Hex("Body")})
        << c.what;
  }
  // With no qualifier and no toggle, addSelectByName still adds, where selectByName would replace
  // the selection.
  EXPECT_EQ(Run({"addSelectByName \"Body\""}), Strings{"command AddToSelection " + Hex("Body")});
}

TEST_F(CommandsTest, RightButtonSelectsTheBranchFromTheLastDescendant) {
  const uint32_t right = 0x80 | 0x60;
  // Hip, Spine and Arm form a chain. The last descendant is selected first and replaces the old
  // selection, and the others are added on the way back up to the named item.
  EXPECT_EQ(Run({"selectByName \"Hip\""}, right),
            (Strings{"command SelectItem " + Hex("Arm"), "command AddToSelection " + Hex("Spine"),
                     "command AddToSelection " + Hex("Hip")}));
  // Bit 2 is the shift qualifier of the test above. With it even the first item of the branch is
  // added, so the old selection survives.
  const Strings added = Run({"selectByName \"Hip\""}, right | 2);
  ASSERT_FALSE(added.empty());
  EXPECT_EQ(added[0], "command AddToSelection " + Hex("Arm"));
  // Only the middle item of the walk is refused, so a missing Hip in the result shows that the
  // walk really ended there.
  host.RefuseCommands("AddToSelection " + Hex("Spine"));
  EXPECT_EQ(Run({"selectByName \"Hip\""}, right),
            (Strings{"command SelectItem " + Hex("Arm"), "refused AddToSelection " + Hex("Spine")}))
      << "the walk stops at the first refusal";
}

TEST_F(CommandsTest, ItemTokensByNameVersionTagOrId) {
  // Pairs a line with the commands it must cause; an empty list means the token named no item and
  // nothing was sent. A quoted name may carry a version tag: "Hand_v1" finds Hand_v3. An unquoted
  // token is read as a hex id, with or without the "0x" that substr(2) cuts off.
  const struct {
    std::string line;
    Strings sent;
  } cases[] = {
      {"selectByName " + Hex("Spine"), {"command SelectItem " + Hex("Spine")}},
      {"selectByName " + Hex("Spine").substr(2), {"command SelectItem " + Hex("Spine")}},
      {"selectByName 'Body'", {}},  // no double quote: read as an id, 0xb0d names nothing
      {"selectByName 0x12345", {}}, // an id of no scene item
      {"selectByName \"Hand_v1\"", {"command SelectItem " + Hex("Hand_v3")}},
      {"selectByName \"Hand_v\"", {}}, // no digits: no tag, so only the name Hand_v itself
      {"selectByName \"Nothing\"", {}},
      {"selectByName", {}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Run({c.line}), c.sent) << c.line;
}

// The host's item walk, counted: how often a walk of the objects starts.
LWItemInfo *g_countedItemInfo = nullptr;
// Goes up once for each walk that starts at the top of the object list; the test sets it to 0
// before the run it measures.
int g_objectWalks = 0;
// Stands in for the host's own function and passes every call on to it. Only a call for objects
// without a parent counts, so descending into children adds nothing. The call must go through the
// saved table: g_itemInfo points to the replaced one, and using it would recurse without end.
LWItemID CountedFirst(int type, LWItemID parent) {
  g_objectWalks += type == LWI_OBJECT && !parent;
  return g_countedItemInfo->first(type, parent);
}

TEST_F(CommandsTest, ARunOfSelectingLinesSendsWhatEachLineAloneSends) {
  // One item in the middle of the run is refused, so the comparison also covers what follows a
  // refusal.
  host.RefuseCommands("AddToSelection " + Hex("Loc"));
  // Mixes selecting lines with blanks, comments, unknown items, a line without an argument and
  // lines that are no selection. Both ways of running it must agree across all of these.
  const Strings run = {"selectByName \"Body\"",
                       "",
                       "addSelectByName \"Hand_v1\"",
                       "// addSelectByName \"Key\"",
                       "addSelectByName " + Hex("Spine"),
                       "addSelectByName \"Nothing\"",
                       "addSelectByName \"Loc\"",
                       "selectByName",
                       "addSelectByName \"Body\"",
                       "ItemActive",
                       "addSelectByName \"Cam\"",
                       "addSelectByName 0x12345",
                       "toggleItemVisibility false \"Key\"", // twice: each pass finds
                       "toggleItemVisibility false \"Key\"", // the scene it started with
                       "selectByName \"Hip\""};
  const uint32_t right = 0x80 | 0x60;
  // No qualifier, shift and right button, each with toggle off and on, make six combinations, as
  // these inputs decide between selecting, adding and removing.
  for (const uint32_t q : {0u, 2u, right}) {
    for (const int32_t toggle : {0, 1}) {
      // Both ways must start from the same selection, as shift with toggle depends on what is
      // selected. Hence the same call again before the joined run.
      Select({"Key", "Body"});
      Strings alone;
      // Runs the lines one button at a time and joins the results, which gives the reference for
      // the single run below.
      for (const std::string &line : run)
        for (const std::string &sent : Run({line}, q, toggle))
          alone.push_back(sent);
      Select({"Key", "Body"});
      EXPECT_EQ(Run(run, q, toggle), alone) << "qualifiers " << q << ", toggle " << toggle;
    }
  }
  // A copy of the service table with one entry exchanged; the host's own table stays as it is.
  LWItemInfo counted = *g_itemInfo;
  g_countedItemInfo = g_itemInfo;
  counted.first = CountedFirst;
  g_itemInfo = &counted;
  g_objectWalks = 0;
  // The first five lines form one run, since neither the comment nor the unknown name ends it.
  // ItemActive goes to the host and ends the run, so the last line needs a second walk.
  Run({"selectByName \"Cam\"", "addSelectByName \"Key\"", "// note", "addSelectByName \"Arm\"",
       "addSelectByName \"Nothing\"", "ItemActive", "selectByName \"Cam\""});
  // Must come before the test returns, because the replaced table is a local variable and the
  // global pointer would outlive it.
  g_itemInfo = g_countedItemInfo;
  EXPECT_EQ(g_objectWalks, 2) << "one walk for each run of selecting lines";
}

TEST_F(CommandsTest, VisibilityFamilyFirstTargetDecidesAndSelectionIsRestored) {
  // Key lies outside the toggled branch, so the final SelectItem can only be the restored
  // selection.
  Select({"Key"});
  EXPECT_EQ(
      Run({"toggleItemVisibility TRUE \"Rig\""}),
      (Strings{"command SelectItem " + Hex("Rig"), "command ItemVisibility 0", "command ItemActive",
               "command SelectItem " + Hex("Body"), "command ItemVisibility 0",
               "command ItemActive", "command SelectItem " + Hex("Hip"), "command ItemVisibility 0",
               "command SelectItem " + Hex("Spine"), "command ItemVisibility 0",
               "command SelectItem " + Hex("Arm"), "command ItemVisibility 0",
               "command SelectItem " + Hex("Loc"), "command ItemVisibility 0",
               "command SelectItem " + Hex("Key")}))
      << "bones get no ItemActive; the inactive Loc is not toggled on hiding";
  EXPECT_EQ(host.GetScene().FindItem("Body")->visibility, 0u);
  EXPECT_FALSE(host.GetScene().FindItem("Body")->active);

  // Now hidden: the flag-less toggle shows the item alone, objects with 7.
  EXPECT_EQ(Run({"toggleItemVisibility false \"Body\""}),
            (Strings{"command SelectItem " + Hex("Body"), "command ItemVisibility 7",
                     "command ItemActive", "command SelectItem " + Hex("Key")}));
  // Bones are shown with level 1, where Body got 7 above. The flag "on" takes in the descendants
  // just as "TRUE" did.
  EXPECT_EQ(Run({"toggleBoneVisibility on \"Hip\""}),
            (Strings{"command SelectItem " + Hex("Hip"), "command ItemVisibility 1",
                     "command SelectItem " + Hex("Spine"), "command ItemVisibility 1",
                     "command SelectItem " + Hex("Arm"), "command ItemVisibility 1",
                     "command SelectItem " + Hex("Key")}));
  // Both items were hidden and made inactive above, so each takes three commands: select, show and
  // activate. With the final restore that makes 2 * 3 + 1 = 7.
  EXPECT_EQ(Run({"toggleNullVisibility 1 \"Rig\""}).size(), 7u) << "Rig and Loc, then restore";
  host.RefuseCommands("ItemVisibility *");
  EXPECT_EQ(Run({"toggleMeshVisibility false \"Body\""}),
            (Strings{"command SelectItem " + Hex("Body"), "refused ItemVisibility 0",
                     "command SelectItem " + Hex("Key")}))
      << "a refused ItemVisibility omits the ItemActive step";
}

TEST_F(CommandsTest, FirstKeptTargetDecidesForMixedVisibility) {
  // With nothing selected there is nothing to restore, so the last target of the first toggle
  // stays selected. The last check of this test relies on that.
  Select({});
  // Hides the parent alone, directly in the scene, so that the targets disagree about their
  // visibility.
  host.GetScene().FindItem("Rig")->visibility = 0;
  host.SceneChanged();
  const Strings shown = Run({"toggleItemVisibility true \"Rig\""});
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "command ItemVisibility 7"), 3)
      << "the hidden Rig decides: Rig, Body and Loc are shown";
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "command ItemVisibility 1"), 3) << "the bones";
  EXPECT_EQ(host.GetScene().FindItem("Loc")->visibility, 7u);

  // Hiding Rig again sets up the opposite outcome: if Rig counted as a target, the meshes would be
  // shown instead of hidden.
  host.GetScene().FindItem("Rig")->visibility = 0;
  host.SceneChanged();
  EXPECT_EQ(Run({"toggleMeshVisibility true \"Rig\""}),
            (Strings{"command SelectItem " + Hex("Body"), "command ItemVisibility 0",
                     "command ItemActive", "command SelectItem " + Hex("Loc")}))
      << "the first mesh, shown, decides: the null Rig is no target; Loc, the last target "
         "of the line before, was left selected and is restored";
}

TEST_F(CommandsTest, PatchLevelMorphMixerAndPoseClip) {
  Select({});
  // The argument 1 becomes the first number of SubPatchLevel; the second, 4, is the level the item
  // already has.
  EXPECT_EQ(Run({"displayPatchLevel false \"Body\" 1"}),
            (Strings{"command SelectItem " + Hex("Body"), "command SubPatchLevel 1 4"}))
      << "the render level stays; nothing was selected, so nothing is restored";
  // The line before left Body selected. Without clearing it, a restoring command would follow at
  // the end.
  Select({});
  EXPECT_EQ(Run({"displayPatchLevel false \"Body\" 0"}),
            (Strings{"command SelectItem " + Hex("Body"), "command SubPatchLevel 0 4"}))
      << "level 0 is a level: only negative ones are refused";
  // The level is refused before anything is sent: there is not even a restore, although Body is
  // selected at this point.
  EXPECT_EQ(Run({"displayPatchLevel false \"Body\" -1"}), Strings{});
  Select({"Key"});
  // Loc gets no command of its own, yet the old selection is sent again.
  EXPECT_EQ(Run({"displayPatchLevel false \"Loc\" 2"}),
            Strings{"command SelectItem " + Hex("Key")});
  EXPECT_EQ(Run({"openMCPanel \"Body\""}), (Strings{"command SelectItem " + Hex("Body"),
                                                    "command EditServer DisplacementHandler 2",
                                                    "command SelectItem " + Hex("Key")}));
  EXPECT_TRUE(host.Log().Contains("editor \"Body\" DisplacementHandler 2 LW_MorphMixer"));
  EXPECT_EQ(Run({"openMCPanel \"Loc\""}), Strings{}) << "no morph mixer, nothing sent";
  // 600 characters are far more than a usual line, so a fixed buffer on the way to the host would
  // show up as a shortened command.
  const std::string names(600, 'n');
  const Strings open = Run({"KZ:PoseClipOpen \"Hero\" \"" + names + "\""});
  ASSERT_FALSE(open.empty());
  EXPECT_EQ(open[0], "command Generic_KZ:PoseClipOpen \"Hero\" \"" + names + "\"")
      << "the line is never cut (the other tool is not loaded here)";
}

TEST_F(CommandsTest, KeysLandInTheScene) {
  // Both key commands must pick up this time, so a value other than 0 proves that they read it
  // from the scene.
  host.GetScene().time = 2.0;
  host.SceneChanged();
  // Single letters are turned into channel names: "X" goes to Position.X and "H" to Rotation.H. An
  // empty second argument addresses the first item itself. The last line lacks the dot after
  // MorphGroup, and its value 9 must not turn up in any of the channels checked below.
  Run({"setKeyAtCurrent \"Body\" \"X\" \"1.5\"", "setKeyValue \"Body\" \"Spine\" \"H\" \"0.25\"",
       "setKeyValue \"Body\" \"\" \"MorphGroup.Smile\" \"0.75\"",
       "setKeyValue \"Body\" \"\" \"MorphGroupSmile\" \"9\""});
  // Returns a channel's keys as (time, value) pairs, so one comparison checks their number, order,
  // time and value.
  auto keys = [&](const std::string &item, const std::string &path) {
    sim::Channel *channel = host.GetScene().ChannelOf(Channel(item, path));
    std::vector<std::pair<double, double>> out;
    for (const auto &k : channel->envelope.keys)
      out.emplace_back(k->time, k->value);
    return out;
  };
  using Keys = std::vector<std::pair<double, double>>;
  EXPECT_EQ(keys("Body", "Position.X"), (Keys{{2.0, 1.5}}));
  EXPECT_EQ(keys("Spine", "Rotation.H"), (Keys{{2.0, 0.25}}));
  EXPECT_EQ(keys("Body", "MorphGroup.Smile"), (Keys{{2.0, 0.75}}));
}

TEST_F(CommandsTest, KeyValueThatIsNotFiniteCreatesNoKey) {
  // The last two texts are finite decimal numbers, but they are beyond the range of a double and
  // overflow when parsed.
  for (const std::string value : {"nan", "inf", "-inf", "1e999", "-1e999"})
    Run({"setKeyAtCurrent \"Body\" \"X\" \"" + value + "\"",
         "setKeyValue \"Body\" \"Spine\" \"H\" \"" + value + "\""});
  // Checked twice, in the log and in the envelopes themselves, so a key made without a log line is
  // found too.
  EXPECT_TRUE(host.Log().Starting("key ").empty());
  EXPECT_TRUE(host.GetScene().ChannelOf(Channel("Body", "Position.X"))->envelope.keys.empty());
  EXPECT_TRUE(host.GetScene().ChannelOf(Channel("Spine", "Rotation.H"))->envelope.keys.empty());
}

// setKeyAtCurrent reads the time from the service table, setKeyValue asks for it afresh: a
// refusal makes no key at a guessed time, only the toolkit's error line.
TEST_F(CommandsTest, RefusedTimeInfoCreatesNoKey) {
  host.RefuseService(LWTIMEINFO_GLOBAL);
  // SetUp has already filled the service table, so it has to be filled again for the refusal to
  // reach the command that reads it.
  EXPECT_FALSE(lw::InitGlobals(sim::Host::GlobalFunction()));
  for (const std::string line :
       {"setKeyAtCurrent \"Body\" \"X\" \"1.5\"", "setKeyValue \"Body\" \"Spine\" \"H\" \"1\""})
    EXPECT_THROW(Run({line}), lw::ex::CBaseEx) << line;
  // One line for each of the two commands; the failed InitGlobals adds none.
  EXPECT_EQ(host.Log().Starting("error "),
            Strings(2, "error g_global( LWTIMEINFO_GLOBAL, GFUSE_TRANSIENT )"));
  EXPECT_TRUE(host.Log().Starting("key ").empty());
}

TEST_F(CommandsTest, RefusedInterfaceInfoEndsTheLinesWithTheToolkitError) {
  host.RefuseService(LWINTERFACEINFO_GLOBAL);
  // No second InitGlobals is needed here: this service is asked for while the line runs. The
  // exception leaves Run, so no list of commands is returned.
  EXPECT_THROW(Run({"toggleItemVisibility false \"Body\"", "ItemActive"}), lw::ex::CBaseEx);
  EXPECT_FALSE(host.Log().Starting("error ").empty());
}

} // namespace
