// Pose clip records: look-ups, the name orders, the edits that keep a clip set's parallel lists
// in step, and resolution and capture against the simulated scene (examples/rig.json).
#include "support/PoseClipMaps.h"
#include "support/SceneHost.h"

#include <common/lwtool2.h>
#include <poseclip/PoseClipRecords.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lwp::poseclip;
using kztest::Map;
using Strings = std::vector<std::string>;
using Values = std::vector<double>;

// A clip set from clone lists and pose values; pose k is named "P<k>".
CClipSet MakeSet(const std::string &name, std::vector<BindList> lists, std::vector<Values> poses) {
  // Takes the lists and values as they are, without checking that their lengths agree, so the
  // tests can also build the inconsistent sets that Normalize and IsValid must deal with. The rest
  // pose keeps its default until a test fills it.
  CClipSet set;
  set.name = name;
  set.cloneMaps = std::move(lists);
  for (size_t k = 0; k < poses.size(); ++k) {
    CClipData &pose = set.poses.emplace_back();
    pose.name = "P" + std::to_string(k);
    pose.values = poses[k];
  }
  return set;
}

// "item/channel" (with "@object" for a bone) of each binding of the list.
Strings Labels(const BindList &maps) {
  // A binding without names gives "/", and a bone reads like "Hip/Rotation.P@RigA", so same-named
  // bones of two objects stay distinct in a comparison.
  Strings out;
  for (const CBindMap &m : maps)
    out.push_back(m.item + "/" + m.channel + (m.object.empty() ? "" : "@" + m.object));
  return out;
}

// An empty list counts as 0 and is not skipped, so the result also shows how many lists the set
// has.
std::vector<size_t> ListSizes(const CClipSet &set) {
  std::vector<size_t> sizes;
  for (const BindList &maps : set.cloneMaps)
    sizes.push_back(maps.size());
  return sizes;
}

// The given names replace the default single empty one. The first is the character's own name, and
// those after it belong to its clones.
CPoseCharacter Character(Strings names) {
  CPoseCharacter c;
  c.names = std::move(names);
  return c;
}

// --- Defaults and look-ups -----------------------------------------------------------------------

TEST(PoseClipRecords, DefaultsKeepTheInvariants) {
  const CBindMap map;
  EXPECT_EQ(map.base, 0.0);
  EXPECT_EQ(map.scale, 1.0);
  EXPECT_EQ(map.itemId, nullptr);
  EXPECT_EQ(map.envelopeId, nullptr);
  EXPECT_EQ(CClipSet(3).cloneMaps.size(), 3u) << "one list per name of the character";
  // A negative count gives no list at all; turned into an unsigned size it would ask for a huge
  // number of them.
  EXPECT_TRUE(CClipSet(-2).cloneMaps.empty());
  // The channel count comes from the bindings and not from the number of lists: two empty lists
  // still make 0 channels.
  EXPECT_EQ(CClipSet(2).ChannelCount(), 0u);
  EXPECT_EQ(CPoseCharacter().names, Strings{""}) << "a character always has its own name";
}

TEST(PoseClipRecords, LookUpsFindTheFirstExactMatch) {
  // These look-ups return an index, and the size of the list stands for "not found". With three
  // characters that is 3, so a caller has to compare with the size before using the result.
  const CharacterList characters = {Character({"Hero", "HeroCopy"}), Character({""}),
                                    Character({"Hero"})};
  // Index 2 has the same name, so this also shows that the first match wins.
  EXPECT_EQ(FindCharacter(characters, "Hero"), 0u);
  EXPECT_EQ(FindCharacter(characters, "HeroCopy"), 3u) << "clone names are not searched";
  EXPECT_EQ(FindCharacter(characters, ""), 1u) << "the unnamed character of a clip-set file";
  EXPECT_EQ(FindCharacter(characters, "hero"), 3u) << "case-sensitive";

  // Channel 0 is unassigned, 1 and 3 are the same binding, and 2 differs from them only in its
  // object. The results below therefore tell apart the first match, the object's part in it and
  // the refusal of empty names.
  CClipSet set = MakeSet("Walk",
                         {{Map("", ""), Map("Hip", "Position.X"), Map("Hip", "Position.X", "Body"),
                           Map("Hip", "Position.X")}},
                         {});
  // Unlike the searches that return the size, FindChannel returns a signed index and -1 for no
  // match.
  EXPECT_EQ(set.FindChannel("Hip", "Position.X", ""), 1);
  EXPECT_EQ(set.FindChannel("Hip", "Position.X", "Body"), 2) << "the object name counts";
  EXPECT_EQ(set.FindChannel("", "", ""), -1) << "empty names find nothing, even an empty binding";
  EXPECT_EQ(set.FindChannel("Hip", "", ""), -1);
  EXPECT_EQ(CClipSet(2).FindChannel("Hip", "Position.X", ""), -1) << "no channel";

  // The third set is another "Walk", so index 0 below is again the first of two matches.
  const std::vector<CClipSet> sets = {MakeSet("Walk", {}, {}), MakeSet("Run", {}, {}), set};
  EXPECT_EQ(FindClipSet(sets, "Walk"), 0u);
  EXPECT_EQ(FindClipSet(sets, "Jump"), 3u);
  const CClipSet posed = MakeSet("S", {{}}, {{}, {}});
  EXPECT_EQ(FindPose(posed.poses, "P1"), 1u);
  // "P" only begins both pose names; a partial match counts as none, and the result is the number
  // of poses, 2.
  EXPECT_EQ(FindPose(posed.poses, "P"), 2u);
}

TEST(PoseClipRecords, NameOrderComparesUnsignedBytes) {
  // The digit case turns on the fifth character, where '1' (0x31) is below '2' (0x32), so "Pose10"
  // comes before "Pose2". The lead byte 0x82 would be negative as a signed char and fall before
  // 'z' (0x7A), which is why the comparison must be unsigned.
  const struct {
    const char *a, *b;
    bool less;
  } cases[] = {
      {"Pose", "Pose1", true},   // a text before every longer text that begins with it
      {"Pose1", "Pose", false},  //
      {"Pose10", "Pose2", true}, // digits are bytes
      {"Zeta", "alpha", true},   // upper case before lower case
      {"z", "\x82\xa0", true},   // a code page 932 lead byte is above every ASCII byte
      {"Same", "Same", false},   // not less than itself
      {"", "A", true},           //
  };
  for (const auto &c : cases)
    EXPECT_EQ(NameLess(c.a, c.b), c.less) << c.a << " < " << c.b;

  EXPECT_TRUE(CharacterLess(Character({"Hero"}), Character({"Hero", "Copy"})))
      << "a character without clones before one of the same name with clones";
  EXPECT_FALSE(CharacterLess(Character({"Hero", "Copy"}), Character({"Hero"})));
  // With equal first names the next name decides, here "A" before "B".
  EXPECT_TRUE(CharacterLess(Character({"Hero", "A"}), Character({"Hero", "B"})));
  // The first difference settles the order, so the clone name "Z" has no say once "Alpha" is
  // before "Beta".
  EXPECT_TRUE(CharacterLess(Character({"Alpha", "Z"}), Character({"Beta"})));
}

// --- Edits ---------------------------------------------------------------------------------------

TEST(PoseClipRecords, RemoveChannelTakesItFromEveryListPoseAndRestValue) {
  // The third list is empty although the set has three channels. Removal has to leave such a list
  // alone instead of erasing at an index it does not have.
  CClipSet set = MakeSet("S",
                         {{Map("A", "x"), Map("B", "x"), Map("C", "x")},
                          {Map("A2", "x"), Map("B2", "x"), Map("C2", "x")},
                          {}},
                         {{1, 2, 3}, {4, 5, 6}});
  set.restPose.values = {7, 8, 9};
  // Takes out the middle channel, so a removal from the wrong end would show: B goes, and A and C
  // keep their order with the values 4 and 6 in the second pose.
  set.RemoveChannel(1);
  EXPECT_EQ(Labels(set.cloneMaps[0]), (Strings{"A/x", "C/x"}));
  EXPECT_EQ(Labels(set.cloneMaps[1]), (Strings{"A2/x", "C2/x"}));
  EXPECT_TRUE(set.cloneMaps[2].empty());
  EXPECT_EQ(set.poses[1].values, (Values{4, 6}));
  EXPECT_EQ(set.restPose.values, (Values{7, 9})) << "rest values stay in step";

  // Two channels are left, so index 2 is the first one past the end. The call must change neither
  // the lists nor the values.
  set.RemoveChannel(2); // the channel count: nothing
  EXPECT_EQ(set.ChannelCount(), 2u);
  EXPECT_EQ(set.poses[0].values, (Values{1, 3}));
  EXPECT_TRUE(set.IsValid());
}

TEST(PoseClipRecords, NormalizeRepairsAReadClipSet) {
  // List 0 decides which channels survive; clone lists and poses lose or gain places to match it.
  // In the first case channels 1 (no item), 2 and 4 (repeats of channel 0) go, so channels 0 and 3
  // remain and the pose {1, 2, 3, 4, 5} becomes {1, 4}.
  const struct {
    const char *what;
    CClipSet set;
    const char *name;
    Strings list0;
    std::vector<size_t> sizes;
    std::vector<Values> poses;
  } cases[] = {
      {"an empty item and a repeated binding in list 0 remove their channels",
       MakeSet("S",
               {{Map("A", "x"), Map("", "x"), Map("A", "x"), Map("B", "y", "Obj"), Map("A", "x")},
                {Map("A2", "x"), Map("E", "x"), Map("D", "x"), Map("B2", "y"), Map("D", "x")}},
               {{1, 2, 3, 4, 5}}),
       "S",
       {"A/x", "B/y@Obj"},
       {2, 2},
       {{1, 4}}},
      {"same-named bones of two rigs, and another channel of one bone, are no repeats",
       MakeSet("S",
               {{Map("Hip", "Rotation.P", "RigA"), Map("Hip", "Rotation.P", "RigB"),
                 Map("Hip", "Rotation.H", "RigA")}},
               {{1, 2, 3}}),
       "S",
       {"Hip/Rotation.P@RigA", "Hip/Rotation.P@RigB", "Hip/Rotation.H@RigA"},
       {3},
       {{1, 2, 3}}},
      {"an empty channel name in list 0 removes the channel",
       MakeSet("S", {{Map("A", ""), Map("B", "x")}}, {{1, 2}}),
       "S",
       {"B/x"},
       {1},
       {{2}}},
      {"an unassigned binding of a clone list is a placeholder that stays",
       MakeSet("S", {{Map("A", "x"), Map("B", "x")}, {Map("A2", "x"), Map("", "")}}, {{1, 2}}),
       "S",
       {"A/x", "B/x"},
       {2, 2},
       {{1, 2}}},
      {"repeats within a clone list stay",
       MakeSet("S", {{Map("A", "x"), Map("B", "x")}, {Map("C", "x"), Map("C", "x")}}, {}),
       "S",
       {"A/x", "B/x"},
       {2, 2},
       {}},
      {"an empty name is replaced",
       MakeSet("", {{Map("A", "x")}}, {{1}}),
       "UnnamedClipSet",
       {"A/x"},
       {1},
       {{1}}},
      {"no channel bound: longer clone lists and pose values are cut",
       MakeSet("S", {{}, {Map("A2", "x")}}, {{1.5}}),
       "S",
       {},
       {0, 0},
       {{}}},
      {"only empty bindings in list 0: every channel goes",
       MakeSet("S", {{Map("", ""), Map("", "x")}, {Map("A", "x"), Map("B", "x")}}, {{1, 2}}),
       "S",
       {},
       {0, 0},
       {{}}},
      {"a short clone list gets placeholders, a short pose zeros; an empty list stays empty",
       MakeSet("S", {{Map("A", "x"), Map("B", "x")}, {Map("A2", "x")}, {}}, {{1}}),
       "S",
       {"A/x", "B/x"},
       {2, 2, 0},
       {{1, 0}}},
  };
  for (const auto &c : cases) {
    // The cases are const and Normalize edits in place, so it works on a copy.
    CClipSet set = c.set;
    set.Normalize();
    EXPECT_EQ(set.name, c.name) << c.what;
    // Reads list 0 directly, so a case needs at least one clone list. The set without lists is
    // tested on its own after the loop.
    EXPECT_EQ(Labels(set.cloneMaps[0]), c.list0) << c.what;
    EXPECT_EQ(ListSizes(set), c.sizes) << c.what;
    // An assertion, because the loop below indexes the expected poses with the same k.
    ASSERT_EQ(set.poses.size(), c.poses.size()) << c.what;
    for (size_t k = 0; k < set.poses.size(); ++k)
      EXPECT_EQ(set.poses[k].values, c.poses[k]) << c.what << ", pose " << k;
    EXPECT_TRUE(set.IsValid()) << c.what;
  }
  CClipSet noLists = MakeSet("S", {}, {{1, 2}});
  noLists.Normalize();
  EXPECT_TRUE(noLists.poses[0].values.empty()) << "a clip set without clone lists has no channel";
  EXPECT_TRUE(noLists.IsValid());
}

TEST(PoseClipRecords, NormalizeKeepsTheChannelsOfANewCloneAfterASaveAndLoad) {
  // A clone made after binding has placeholders until its items are assigned.
  CClipSet set =
      MakeSet("Walk", {{Map("Hip", "Position.X"), Map("Spine", "Rotation.H")}}, {{0.5, 1.5}});
  // Two default bindings stand in for the clone's items, one per channel of list 0. Dropping them
  // as empty would also cost the channels, and with them the values 0.5 and 1.5.
  set.cloneMaps.push_back(BindList(2));
  set.Normalize();
  EXPECT_EQ(Labels(set.cloneMaps[0]), (Strings{"Hip/Position.X", "Spine/Rotation.H"}));
  EXPECT_EQ(ListSizes(set), (std::vector<size_t>{2, 2}));
  EXPECT_EQ(set.poses[0].values, (Values{0.5, 1.5}));
}

// An empty clone list is valid beside longer ones, but a list that has bindings must be as long as
// list 0, and a pose needs one value per channel. The only repair tested elsewhere is Normalize's;
// IsValid just reports.
TEST(PoseClipRecords, IsValidFollowsTheInvariantsAndChangesNothing) {
  const struct {
    const char *what;
    CClipSet set;
    bool valid;
  } cases[] = {
      {"consistent", MakeSet("S", {{Map("A", "x")}, {Map("B", "x")}}, {{1}}), true},
      {"an empty clone list", MakeSet("S", {{Map("A", "x")}, {}}, {{1}}), true},
      {"no lists and no values", MakeSet("S", {}, {{}}), true},
      {"no name", MakeSet("", {{Map("A", "x")}}, {{1}}), false},
      {"a longer clone list", MakeSet("S", {{Map("A", "x")}, {Map("B", "x"), Map("C", "x")}}, {}),
       false},
      {"a pose with one value too few", MakeSet("S", {{Map("A", "x"), Map("B", "x")}}, {{1}}),
       false},
      {"a pose with a value but no channel", MakeSet("S", {{}}, {{1}}), false},
  };
  for (const auto &c : cases) {
    // The copy is taken before the call, so the sizes compared below would show a list that was
    // lengthened or cut.
    const CClipSet before = c.set;
    EXPECT_EQ(c.set.IsValid(), c.valid) << c.what;
    EXPECT_EQ(ListSizes(c.set), ListSizes(before)) << c.what;
  }
}

TEST(PoseClipRecords, SortOrdersPosesByNameAndChannelsByTheirHandles) {
  CClipSet set = MakeSet("S", {{Map("A", "x"), Map("B", "x"), Map("C", "x")}, {}},
                         {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  // "Walk" starts in front and the two equal names follow, so the sort has to move the first pose
  // to the end without swapping the other two.
  set.poses[0].name = "Walk";
  set.poses[1].name = "Pose10";
  set.poses[2].name = "Pose10";
  // The item and channel handles are still null in this first run. They compare equal, so only the
  // poses move.
  set.Sort();
  EXPECT_EQ(set.poses[0].values, (Values{4, 5, 6})) << "equal names keep their order";
  EXPECT_EQ(set.poses[1].values, (Values{7, 8, 9}));
  EXPECT_EQ(set.poses[2].name, "Walk");
  EXPECT_EQ(Labels(set.cloneMaps[0]), (Strings{"A/x", "B/x", "C/x"}))
      << "unresolved (as after reading): the file's channel order";

  // Made-up handle values: the sort needs only their order, not real scene items.
  auto handle = [](uintptr_t v) { return reinterpret_cast<void *>(v); };
  // The item handle is compared first and the channel handle second. B and C share the item 0x10,
  // so their channels 0x2 and 0x1 put C before B, and A with the item 0x20 comes last.
  set.cloneMaps[0][0].itemId = handle(0x20);
  set.cloneMaps[0][1].itemId = handle(0x10);
  set.cloneMaps[0][1].channelId = handle(0x2);
  set.cloneMaps[0][2].itemId = handle(0x10);
  set.cloneMaps[0][2].channelId = handle(0x1);
  // The clone's bindings have no handles. They must still follow the new order of list 0, because
  // the same index means the same channel in both lists.
  set.cloneMaps[1] = {Map("A2", "x"), Map("B2", "x"), Map("C2", "x")};
  set.cloneMaps.push_back({Map("short", "x")});
  set.restPose.values = {10, 20, 30};
  set.Sort();
  EXPECT_EQ(Labels(set.cloneMaps[0]), (Strings{"C/x", "B/x", "A/x"}));
  EXPECT_EQ(Labels(set.cloneMaps[1]), (Strings{"C2/x", "B2/x", "A2/x"}));
  EXPECT_EQ(Labels(set.cloneMaps[2]), (Strings{"short/x"})) << "a list of another length stays";
  // This pose held {4, 5, 6} after the first sort. The channel order C, B, A turns it into {6, 5,
  // 4}, and the rest values move in the same way.
  EXPECT_EQ(set.poses[0].values, (Values{6, 5, 4}));
  EXPECT_EQ(set.restPose.values, (Values{30, 20, 10}));
}

// --- Resolution and capture ----------------------------------------------------------------------

class PoseClipSceneRecords : public kztest::SceneHostTest {
protected:
  void SetUp() override {
    LoadExample("rig.json");
    // The globals come from the simulated host. The assertion ends the set-up if they cannot be
    // had, since the tests below resolve their bindings against that host.
    ASSERT_TRUE(lw::InitGlobals(sim::Host::GlobalFunction()));
  }
};

TEST_F(PoseClipSceneRecords, ResolveFindsItemChannelAndEnvelope) {
  // The four flags tell how far a look-up came. "Position.W" finds the item but no channel, and
  // "Tail" finds the object but no bone; an empty channel name stops before even the existing item
  // "Handle" is set.
  const struct {
    const char *what;
    CBindMap map;
    bool result, object, item, channel;
  } cases[] = {
      {"an object's motion channel", Map("Handle", "Position.X"), true, false, true, true},
      {"a morph channel", Map("Body", "MorphGroup.Smile"), true, false, true, true},
      {"a bone under its object", Map("Spine", "Rotation.P", "Body"), true, true, true, true},
      {"no such bone in the object", Map("Tail", "Rotation.P", "Body"), false, true, false, false},
      {"an object not in the scene is no item", Map("Spine", "Rotation.P", "Ghost"), false, false,
       false, false},
      {"the item has no such channel", Map("Handle", "Position.W"), false, false, true, false},
      {"no such item", Map("Nobody", "Position.X"), false, false, false, false},
      {"an empty channel name", Map("Handle", ""), false, false, false, false},
  };
  for (const auto &c : cases) {
    CBindMap map = c.map;
    // Starts with stale ids, so a failed look-up has to clear them. With null at the start, a
    // Resolve that left old ids in place would go unnoticed.
    map.itemId = map.objectId = reinterpret_cast<LWItemID>(uintptr_t{0x999});
    EXPECT_EQ(map.Resolve(), c.result) << c.what;
    EXPECT_EQ(map.objectId != nullptr, c.object) << c.what;
    EXPECT_EQ(map.itemId != nullptr, c.item) << c.what;
    EXPECT_EQ(map.channelId != nullptr, c.channel) << c.what;
    // The envelope is set exactly when Resolve succeeds, so it can serve as the sign of a bound
    // channel.
    EXPECT_EQ(map.envelopeId != nullptr, c.result) << c.what;
  }
  // The loop checks only that ids are set. Here they are compared with the scene's own, so a wrong
  // item or channel would show.
  CBindMap bone = Map("Spine", "Rotation.P", "Body");
  ASSERT_TRUE(bone.Resolve());
  EXPECT_EQ(bone.itemId, Id("Spine"));
  EXPECT_EQ(bone.objectId, Id("Body"));
  EXPECT_EQ(bone.channelId, Channel("Spine", "Rotation.P"));
}

TEST_F(PoseClipSceneRecords, ResolveClipSetsTriesEveryBindingAndEvensOutTheCloneLists) {
  // The first set fails at its very first binding and has two lists, the second has three. This
  // lets one call show both that the work goes on after a failure and that the number of lists is
  // evened out.
  std::vector<CClipSet> sets = {
      MakeSet("A", {{Map("Nobody", "Position.X")}, {Map("Handle", "Position.X")}}, {}),
      MakeSet("B", {{Map("Handle", "Position.Y")}, {Map("Hip", "Position.Y", "Body")}, {}}, {}),
  };
  EXPECT_FALSE(ResolveClipSets(sets)) << "one binding failed";
  EXPECT_NE(sets[0].cloneMaps[1][0].envelopeId, nullptr) << "later bindings are still tried";
  EXPECT_NE(sets[1].cloneMaps[1][0].envelopeId, nullptr);
  // The larger number of lists in the two sets is 3, so the first set gains a list; it comes
  // without placeholders.
  EXPECT_EQ(ListSizes(sets[0]), (std::vector<size_t>{1, 1, 0})) << "an empty third list";
  EXPECT_EQ(ListSizes(sets[1]), (std::vector<size_t>{1, 1, 0}));

  // "Body" exists in the scene, so the one failing binding now resolves and a second call over the
  // same sets succeeds.
  sets[0].cloneMaps[0][0].item = "Body";
  EXPECT_TRUE(ResolveClipSets(sets));
  std::vector<CClipSet> none;
  // With no set there is no binding that could fail, so the result is true.
  EXPECT_TRUE(ResolveClipSets(none));
  std::vector<CClipSet> placeholder = {
      MakeSet("C", {{Map("Handle", "Position.X")}, {CBindMap()}}, {})};
  EXPECT_FALSE(ResolveClipSets(placeholder)) << "an unassigned placeholder never resolves";
}

TEST_F(PoseClipSceneRecords, CapturePoseReadsCloneZeroAtTheSceneTime) {
  CClipSet set = MakeSet("S",
                         {{Map("Body", "Position.Y"), Map("Spine", "Rotation.P", "Body"),
                           Map("Body", "MorphGroup.Blink"), Map("Nobody", "Position.X")},
                          {Map("Handle", "Position.Y"), Map("Handle", "Position.Y"),
                           Map("Handle", "Position.Y"), Map("Handle", "Position.Y")}},
                         {});
  // Without handles there is nothing to read, but the pose still gets one 0 per channel, which
  // keeps its length in step with the lists.
  EXPECT_EQ(set.CapturePose("Unresolved").values, (Values{0, 0, 0, 0}));
  // The results of Resolve are ignored on purpose: "Nobody" is not in the scene, and its channel
  // must read 0 in the captures below.
  for (BindList &maps : set.cloneMaps)
    for (CBindMap &map : maps)
      map.Resolve();
  // The reference points to the pose just stored in the set. It is checked before the next capture
  // adds another pose, which may move the stored ones.
  const CClipData &pose = set.CapturePose("Pose1");
  EXPECT_EQ(pose.name, "Pose1");
  EXPECT_EQ(pose.values, (Values{1.0, 0.5, 0.25, 0.0})) << "list 0, whatever the clones hold";
  // Captures the scene as before, but the named channel takes the given value: Blink is 0.75 here
  // instead of the scene's 0.25.
  const CClipData &morph = set.CapturePoseWithValue("Morph", "MorphGroup.Blink", 0.75);
  EXPECT_EQ(morph.values, (Values{1.0, 0.5, 0.75, 0.0}));
  // The capture made before resolving counts as well, so three calls leave three poses.
  EXPECT_EQ(set.poses.size(), 3u);
  EXPECT_TRUE(CClipSet(2).CapturePose("Empty").values.empty()) << "no channel, no value";
}

} // namespace
