// Item, selection and channel queries of the toolkit, called in-process against the simulated
// host and its scene.
#include "support/SceneHost.h"
#include "support/SmallStack.h"

#include <common/lwtool2.h>

#include <cmath>

namespace {

using lw::ChannelKind;
using lw::ItemKind;

// Turns the opaque item pointer into a number, so that a test can compare it with a literal ID. A
// null ID gives 0 on the platforms this is built for, which is why the tables can use 0 for "not
// found".
uintptr_t Raw(LWItemID id) {
  return reinterpret_cast<uintptr_t>(id);
}

// Names such as Body, Spine and Handle in the tests come from rig.json, loaded before each test. A
// test that needs other items calls LoadJson, which replaces that scene while the lw globals stay
// set.
class QueriesTest : public kztest::SceneHostTest {
protected:
  void SetUp() override {
    LoadExample("rig.json");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no query runs with the
    // globals unset.
    ASSERT_TRUE(lw::InitGlobals(sim::Host::GlobalFunction()));
  }
  std::vector<std::string> Names(const std::vector<LWItemID> &items) {
    return lw::GetItemNames(items);
  }
  // A position in the host's log. Taken just before a call and handed to Since, it keeps the lines
  // of earlier steps out of the check.
  size_t Mark() const { return host.Log().Lines().size(); }
  // Returns the lines from mark on that begin with prefix, whole and in log order. A longer prefix
  // narrows the choice: "command " takes every command, "command AddToSelection" only the
  // additions.
  std::vector<std::string> Since(size_t mark, const std::string &prefix) const {
    std::vector<std::string> out;
    const auto &lines = host.Log().Lines();
    // rfind with position 0 can match only at the very start of a line, so a prefix that turns up
    // later in the text does not count.
    for (size_t i = mark; i < lines.size(); ++i)
      if (lines[i].rfind(prefix, 0) == 0)
        out.push_back(lines[i]);
    return out;
  }
};

using Strings = std::vector<std::string>;

// --- Finding items -------------------------------------------------------------------------------

TEST_F(QueriesTest, FindItemByNameSearchesObjectsWithTheirBonesThenLightsThenCameras) {
  // The leading digit tells the types apart: 1 for objects, 3 for the camera, 4 for bones. So
  // 0x40000004 proves that the bone called Light was found and not the light of that name.
  const struct {
    const char *name;
    uintptr_t id; // 0: not found
  } cases[] = {
      {"Light", 0x40000004}, // the bone Light comes before the light Light
      {"Body", 0x10000001},
      {"Head", 0x40000003},
      {"Camera", 0x30000001},
      {"body", 0}, // byte for byte
      {"", 0},     // no item has an empty name
  };
  for (const auto &c : cases)
    EXPECT_EQ(Raw(lw::FindItemByName(c.name)), c.id) << c.name;
  // The bone search stays within the object it is given: Spine belongs to Body, so the same name
  // under Handle gives null.
  EXPECT_EQ(lw::FindBoneByName("Spine", Id("Body")), Id("Spine"));
  EXPECT_EQ(lw::FindBoneByName("Spine", Id("Handle")), nullptr);
  EXPECT_EQ(Names(lw::GetObjectBones(Id("Body"))), (Strings{"Hip", "Spine", "Head", "Light"}));
  // An item that cannot have bones gives an empty list, not an error.
  EXPECT_TRUE(lw::GetObjectBones(Id("Camera")).empty());
}

// The empty text is compared like any other name. The second object and the light are both unnamed
// here, and the object wins because objects are searched before lights.
TEST_F(QueriesTest, FindItemByNameOfEmptyTextFindsAnUnnamedItem) {
  LoadJson(R"({"objects": [{"name": "A"}, {"name": ""}], "lights": [{"name": ""}]})");
  EXPECT_EQ(Raw(lw::FindItemByName("")), 0x10000002u);
}

// --- Selection -----------------------------------------------------------------------------------

TEST_F(QueriesTest, SelectItemsSendsLastElementFirstInLowerCaseHex) {
  // JSON has no hexadecimal numbers, so the IDs are decimal: 268435466 is 0x1000000a, 268479693 is
  // 0x1000accd and 1073785805 is 0x4000abcd. The letters among the digits are what make the lower
  // case visible in the commands.
  LoadJson(R"({"objects": [{"name": "A", "id": 268435466},
    {"name": "B", "id": 268479693, "bones": [{"name": "C", "id": 1073785805}]}]})");
  const std::vector<LWItemID> items = {Id("A"), Id("B"), Id("C")};
  const size_t mark = Mark();
  EXPECT_TRUE(lw::SelectItems(items));
  // SelectItem begins with the last element, C, and AddToSelection then adds B and A. The host
  // lists the latest addition first, so sending back to front is what makes the selection read
  // back as A, B, C.
  EXPECT_EQ(Since(mark, "command "),
            (Strings{"command SelectItem 0x4000abcd", "command AddToSelection 0x1000accd",
                     "command AddToSelection 0x1000000a"}));
  EXPECT_EQ(lw::GetSelectedItems(), items) << "the host's selection reads back in list order";
  // One request comes from SelectItems itself and one from GetSelectedItems.
  EXPECT_EQ(Since(mark, "request ").size(), 2u) << "Interface Info is requested afresh each time";

  const size_t mark2 = Mark();
  // The result is true here too, so it does not tell a caller whether any command went out.
  EXPECT_TRUE(lw::SelectItems({}));
  EXPECT_TRUE(Since(mark2, "command ").empty()) << "an empty list sends nothing";

  const size_t mark3 = Mark();
  // No item in the scene has this ID, so the host refuses the command, and its log line shows the
  // text that was sent. SelectItems still returns true.
  EXPECT_TRUE(lw::SelectItems({reinterpret_cast<LWItemID>(uintptr_t{0x7fffffff9abcdef0u})}));
  EXPECT_EQ(Since(mark3, "refused "), (Strings{"refused SelectItem 0x9abcdef0"}))
      << "only the low 32 bits are written";
}

TEST_F(QueriesTest, SelectItemsGoesOnAfterARefusedCommand) {
  // The commands go out for Head, Spine and Body in that order, so the refused one, Spine, is in
  // the middle. Body being added afterwards shows that the loop went on. The return value stays
  // true, and only the error line tells of the refusal.
  host.RefuseCommands("AddToSelection 0x40000002");
  const size_t mark = Mark();
  EXPECT_TRUE(lw::SelectItems({Id("Body"), Id("Spine"), Id("Head")}));
  EXPECT_EQ(Since(mark, "error "), (Strings{"error eval( \"AddToSelection 0x40000002\" ) !(0)"}));
  EXPECT_EQ(Since(mark, "command AddToSelection"), (Strings{"command AddToSelection 0x10000001"}));
}

TEST_F(QueriesTest, AppendSelectedItemsSkipsItemsAlreadyListed) {
  // The command puts Hip in front of Body, which is already selected. Since Body is also in the
  // vector, only Hip is appended, behind it, so the vector's order differs from the selection's.
  host.UserCommand("AddToSelection 0x40000001");
  std::vector<LWItemID> items = {Id("Body")};
  lw::AppendSelectedItems(items);
  EXPECT_EQ(Names(items), (Strings{"Body", "Hip"}));
  EXPECT_EQ(Names(lw::GetSelectedItems()), (Strings{"Hip", "Body"}));
}

TEST_F(QueriesTest, RefusedInterfaceInfoWritesTheErrorLineAndThrows) {
  const std::string message = "g_global( LWINTERFACEINFO_GLOBAL, GFUSE_TRANSIENT )";
  host.RefuseService(LWINTERFACEINFO_GLOBAL);
  // Runs one call and requires both signs of the refusal: an exception with the expected message
  // and exactly one error line with the same text. The mark is taken inside, so each call is
  // judged by its own log lines.
  auto expectRefusal = [&](auto &&call, const char *what) {
    const size_t mark = Mark();
    try {
      call();
      ADD_FAILURE() << what << " did not throw";
    } catch (const lw::ex::CBaseEx &e) {
      EXPECT_EQ(e.Message(), message) << what;
    }
    EXPECT_EQ(Since(mark, "error "), (Strings{"error " + message})) << what;
  };
  expectRefusal([] { lw::GetSelectedItems(); }, "GetSelectedItems");
  std::vector<LWItemID> items = {Id("Handle")};
  expectRefusal([&] { lw::AppendSelectedItems(items); }, "AppendSelectedItems");
  EXPECT_EQ(Names(items), (Strings{"Handle"})) << "the vector is left alone";
  // A second mark is needed because the one in expectRefusal is local to it. The check shows that
  // a caller who catches the exception from SelectItems must reckon with a selection that has
  // already changed.
  const size_t mark = Mark();
  expectRefusal([&] { lw::SelectItems(items); }, "SelectItems");
  EXPECT_EQ(Since(mark, "command "), (Strings{"command SelectItem 0x10000002"}))
      << "the selection commands were sent before the request";
}

// --- Hierarchy walks -----------------------------------------------------------------------------

class WalksTest : public QueriesTest {
protected:
  // The base step comes first because it sets the lw globals. The rig it loads is then replaced by
  // the scene below.
  void SetUp() override {
    QueriesTest::SetUp();
    // Root > Child1 > Grand, Root > Child2; Rig's bones B1 > B2 > object Nul, whose own bone is
    // NB1; Root's light Lamp.
    LoadJson(R"({"objects": [
      {"name": "Root"}, {"name": "Child1", "parent": "Root"}, {"name": "Grand", "parent": "Child1"},
      {"name": "Child2", "parent": "Root"},
      {"name": "Rig", "bones": [{"name": "B1"}, {"name": "B2", "parent": "B1"}]},
      {"name": "Nul", "parent": "B2", "bones": [{"name": "NB1"}]}],
      "lights": [{"name": "Lamp", "parent": "Root"}]})");
  }
};

TEST_F(WalksTest, ChildItemsDirectOrDepthFirst) {
  // The flag 0 gives direct children only, 1 the whole tree. Object children come before the
  // light, so Lamp is last although it is as close to Root as Child1.
  EXPECT_EQ(Names(lw::GetChildItems(Id("Root"), 0)), (Strings{"Child1", "Child2", "Lamp"}));
  EXPECT_EQ(Names(lw::GetChildItems(Id("Root"), 1)), (Strings{"Child1", "Grand", "Child2", "Lamp"}))
      << "a grandchild follows its parent before the parent's next sibling";
  // Child2 is listed before the walk and keeps its place at the front. The walk adds the rest in
  // depth-first order, and Root itself is not added.
  std::vector<LWItemID> items = {Id("Child2")};
  lw::AppendDescendants(items, Id("Root"));
  EXPECT_EQ(Names(items), (Strings{"Child2", "Child1", "Grand", "Lamp"}))
      << "an item already listed is skipped";
}

TEST_F(WalksTest, SameTypeBranchStopsAtAnotherType) {
  std::vector<LWItemID> items;
  // B1 itself is not added. NB1 is a bone like B1, but the way to it leads through the object Nul,
  // where this walk ends.
  lw::AppendSameTypeBranch(items, Id("B1"));
  EXPECT_EQ(Names(items), (Strings{"B2"}))
      << "the null object under B2 and its bone are neither appended nor walked";
  // The wanted type is that of the item passed in. For an object the walk goes on through items of
  // other types: Rig reaches Nul by way of B1 and B2, and Root's result leaves out the light Lamp.
  // For a bone it stays in the bone branch, so NB1 is missing from B1's row.
  const struct {
    const char *item;
    Strings expected;
  } ofType[] = {
      {"B1", {"B2"}},                          // a bone: its bone branch
      {"Root", {"Child1", "Grand", "Child2"}}, // objects among all descendants
      {"Rig", {"Nul"}},                        // reached through bones
      {"Grand", {}},
  };
  for (const auto &c : ofType) {
    // The function adds to the vector it is given, so each row starts with an empty one.
    std::vector<LWItemID> found;
    lw::AppendDescendantsOfType(found, Id(c.item));
    EXPECT_EQ(Names(found), c.expected) << c.item;
  }
}

// --- Mesh tests ----------------------------------------------------------------------------------

TEST_F(QueriesTest, TheTwoMeshTestsDisagreeOnAFileWithoutFolder) {
  // The raw string hands the escapes on to the JSON parser, which makes one backslash of each pair
  // and a line break of the \n in the path of Broken.
  LoadJson(R"({"objects": [{"name": "Full", "file": "C:\\obj\\body.lwo"},
    {"name": "Bare", "file": "body.lwo"}, {"name": "Upper", "file": "C:\\obj\\body.LWO"},
    {"name": "None"}, {"name": "Empty", "file": "", "bones": [{"name": "Bone"}]},
    {"name": "Broken", "file": "C:\\o\nbj\\body.lwo"}],
    "lights": [{"name": "Lamp"}], "cameras": [{"name": "Cam"}]})");
  // GetItemKind calls Bare a mesh object, while the two tests want a folder in the name and call
  // it null; this is the one row where they part. For bones, lights and cameras both tests are
  // false, so "not a mesh" does not imply "a null object".
  const struct {
    const char *item;
    ItemKind kind;
    bool mesh, null;
  } cases[] = {
      {"Full", ItemKind::MeshObject, true, false},
      {"Bare", ItemKind::MeshObject, false, true}, // no backslash: a null object to the tests
      {"Upper", ItemKind::NullObject, false, true},
      {"None", ItemKind::NullObject, false, true}, // the host answers no file name
      {"Empty", ItemKind::NullObject, false, true},
      {"Broken", ItemKind::NullObject, false, true}, // a line break in the folder
      {"Bone", ItemKind::Bone, false, false},
      {"Lamp", ItemKind::Light, false, false},
      {"Cam", ItemKind::Camera, false, false},
  };
  for (const auto &c : cases) {
    const LWItemID id = Id(c.item);
    EXPECT_EQ(lw::GetItemKind(id), c.kind) << c.item;
    EXPECT_EQ(lw::IsMeshObject(id), c.mesh) << c.item;
    EXPECT_EQ(lw::IsNullObject(id), c.null) << c.item;
  }
  // The ID has the leading digit of an object, but the scene has no such item, so the kind is not
  // taken from the digit alone.
  EXPECT_EQ(lw::GetItemKind(reinterpret_cast<LWItemID>(0x10000099)), ItemKind::Other);
  // Pins the numbers of the enumerators, so inserting or moving one ahead of Light or Camera shows
  // up here.
  EXPECT_EQ(static_cast<int>(ItemKind::Light), 3);
  EXPECT_EQ(static_cast<int>(ItemKind::Camera), 4);
}

// --- Channels ------------------------------------------------------------------------------------

TEST_F(QueriesTest, ChannelPathsRelativeToTheItem) {
  // The scene spells out only the extra channels: Bare directly in the item's group and C two
  // groups down. The Position and Rotation channels looked up below exist without being listed.
  LoadJson(R"({"objects": [{"name": "N", "channels": [{"name": "Bare"}],
    "groups": [{"name": "A", "groups": [{"name": "B", "channels": [{"name": "C"}]}]}],
    "bones": [{"name": "Bone"}]}]})");
  const struct {
    const char *item, *path;
  } cases[] = {{"N", "Position.X"}, {"N", "Bare"}, {"N", "A.B.C"}, {"Bone", "Rotation.H"}};
  for (const auto &c : cases) {
    const LWChannelID channel = Channel(c.item, c.path);
    ASSERT_NE(channel, nullptr) << c.path;
    // The two functions undo each other: the path made from a channel leads back to the same
    // channel, as long as both are given the same item.
    EXPECT_EQ(lw::GetChannelPath(channel, Id(c.item)), c.path);
    EXPECT_EQ(lw::FindItemChannel(Id(c.item), c.path), channel) << c.path;
  }
  // One channel thus has two paths, Rotation.H from Bone and Bone.Rotation.H from N, so a path
  // means something only together with its item.
  EXPECT_EQ(lw::GetChannelPath(Channel("Bone", "Rotation.H"), Id("N")), "Bone.Rotation.H")
      << "seen from the object, the bone's group is part of the path";
}

TEST_F(QueriesTest, ChannelValuesAtTheCurrentTime) {
  // Frame 15 is 0.5 seconds at the scene's 30 frames per second, the time at which the keyed rows
  // are worked out.
  host.UserCommand("GoToFrame 15");
  const struct {
    const char *item, *path;
    double value;
  } cases[] = {
      {"Body", "Position.Y", 1},    // the position parameter
      {"Spine", "Rotation.P", 0.5}, // radians, component 1
      {"Camera", "Scale.Z", 1},
      {"Handle", "Position.X", 1.5},     // keyed: the parameter at 0.5 s
      {"Body", "MorphGroup.Smile", 0.5}, // evaluated envelope at 0.5 s
      {"Body", "MorphGroup.Blink", 0.25},
  };
  for (const auto &c : cases)
    EXPECT_NEAR(lw::GetChannelValue(Channel(c.item, c.path), Id(c.item)), c.value, 1e-9)
        << c.item << " " << c.path;
}

// The nine motion paths read the item's parameter; every other path is evaluated. A host whose
// parameters and evaluation answer different numbers shows which one was asked, and when.
double g_askedTime = -1;

TEST_F(QueriesTest, MotionPathsReadTheParameterOthersAreEvaluated) {
  host.UserCommand("GoToFrame 6");
  // The test changes one function in its own copy of each record and points the lw globals at the
  // copies, leaving the host's records as they are.
  LWItemInfo items = Items();
  LWChannelInfo channels = Channels();
  // Ten times the parameter plus the component gives a different number for each motion path, so a
  // wrong parameter or axis cannot pass. The lambda must be free of captures to convert to a
  // function pointer, which is why the time goes into a global.
  items.param = [](LWItemID, LWItemParam param, LWTime time, LWDVector v) {
    g_askedTime = time;
    v[0] = param * 10 + 0, v[1] = param * 10 + 1, v[2] = param * 10 + 2;
  };
  // The comma expression notes the time and answers -1, a number the parameter function above does
  // not give for a motion path.
  channels.channelEvaluate = [](LWChannelID, LWTime time) { return g_askedTime = time, -1.0; };
  g_itemInfo = &items;
  g_channelInfo = &channels;
  const struct {
    const char *item, *path;
    double value;
  } cases[] = {
      {"Body", "Position.Z", 12},  // position (1), component 2
      {"Spine", "Rotation.H", 50}, // rotation (5), component 0
      {"Spine", "Scale.Y", 61},    // scaling (6), component 1
      {"Body", "MorphGroup.Blink", -1},
      {"Spine", "Position.X", 10}, // a bone's path below its own group
  };
  for (const auto &c : cases) {
    // Reset for each row, so that a time left over from the row before cannot satisfy the check.
    // The expected 0.2 is frame 6 divided by 30.
    g_askedTime = -1;
    EXPECT_EQ(lw::GetChannelValue(Channel(c.item, c.path), Id(c.item)), c.value) << c.path;
    EXPECT_DOUBLE_EQ(g_askedTime, 0.2) << c.path << " is read at the current time";
  }
  // The copies are locals of this test. The globals must point at the host's records again before
  // it returns, or later queries would read dead memory.
  g_itemInfo = &Items();
  g_channelInfo = &Channels();
}

TEST_F(QueriesTest, MorphChannelsByShapeAndVertexMaps) {
  // A vertex map without a "type" counts as a MORF map here; only Jaw.Open is given another type.
  LoadJson(R"({"objects": [{"name": "Face", "vmaps": [{"name": "Smile"}, {"name": "Scale.W"},
    {"name": "Brow.Up"}, {"type": "WGHT", "name": "Jaw.Open"}]}]})");
  // A path is a morph by shape when MorphGroup is followed by a name, or by scene when it contains
  // a full stop and equals the name of a MORF map. Motion paths need the exact group name and an
  // axis of that group: X, Y, Z for Position and Scale, H, P, B for Rotation. The axis is the
  // letter's place, so Rotation.B gives 2, and kinds without an axis give 0.
  const struct {
    const char *path;
    ChannelKind kind;
    int axis;
  } cases[] = {
      {"MorphGroup.Smile", ChannelKind::Morph, 0},
      {"Brow.Up", ChannelKind::Morph, 0},  // the name of a MORF map
      {"Jaw.Open", ChannelKind::Other, 0}, // a map of another type
      {"Smile", ChannelKind::Other, 0},    // no full stop, although a MORF map has the name
      {"A.B.C", ChannelKind::Other, 0},
      {"MorphGroup.", ChannelKind::Other, 0},
      {"Scale.W", ChannelKind::Morph, 0}, // only because a MORF map has the name
      {"Position.Y", ChannelKind::Position, 1},
      {"Rotation.B", ChannelKind::Rotation, 2},
      {"Rotation.X", ChannelKind::Other, 0},
      {"Scale.Z", ChannelKind::Scale, 2},
      {"position.X", ChannelKind::Other, 0},
  };
  for (const auto &c : cases) {
    // Starting at -1 shows that the function writes the axis even when the kind is Other.
    int axis = -1;
    EXPECT_EQ(lw::GetChannelKindAxis(c.path, axis), c.kind) << c.path;
    EXPECT_EQ(axis, c.axis) << c.path;
    EXPECT_EQ(lw::GetChannelKind(c.path), c.kind) << c.path;
  }
  LoadJson(R"({"objects": [{"name": "Face"}]})");
  EXPECT_EQ(lw::GetChannelKind("Scale.W"), ChannelKind::Other) << "without MORF maps";
  // The shape alone is enough here, as Face now has no vertex maps.
  EXPECT_TRUE(lw::IsMorphChannel("MorphGroup.Smile"));
  EXPECT_FALSE(lw::IsMorphChannel("Brow.Up"));
}

// A file name and channel paths of 50,000 bytes, tested on a thread with a small stack.
TEST_F(QueriesTest, LongFileNamesAndPathsNeedNoStackForLength) {
  const std::string run(50000, 'a');
  LoadJson(R"({"objects": [{"name": "Long", "file": "C:\\)" + run + R"(.lwo"}]})");
  const LWItemID item = Id("Long");
  // Each start value differs from the expected result, so a query that never ran or wrote nothing
  // fails the checks below.
  ItemKind kind = ItemKind::Other;
  bool mesh = false, morph = true;
  ChannelKind channel = ChannelKind::Position;
  // Only the queries run on the small stack. The scene, the item and the long text are made
  // before, and the results come back through references to be checked on the normal stack.
  ASSERT_TRUE(kztest::RunOnSmallStack([&] {
    kind = lw::GetItemKind(item);
    mesh = lw::IsMeshObject(item);
    // The two arguments fail late: one has full stops but no known group, the other begins like a
    // motion path and has 50,000 letters where one axis letter belongs.
    morph = lw::IsMorphChannel(run + "." + run + ".");
    channel = lw::GetChannelKind("Position." + run);
  }));
  EXPECT_EQ(kind, ItemKind::MeshObject);
  EXPECT_TRUE(mesh);
  EXPECT_FALSE(morph);
  EXPECT_EQ(channel, ChannelKind::Other);
}

TEST_F(QueriesTest, ItemChannelsLeaveOutTheBoneGroups) {
  const std::vector<LWChannelID> channels = lw::GetItemChannels(Id("Body"));
  std::vector<std::string> paths;
  for (LWChannelID c : channels)
    paths.push_back(lw::GetChannelPath(c, Id("Body")));
  EXPECT_EQ(paths, (Strings{"Position.X", "Position.Y", "Position.Z", "Rotation.H", "Rotation.P",
                            "Rotation.B", "Scale.X", "Scale.Y", "Scale.Z", "MorphGroup.Smile",
                            "MorphGroup.Blink"}));
  // A bone's channels cannot be reached by a path from the object, although GetChannelPath can
  // produce one. They have to be asked for with the bone itself.
  EXPECT_EQ(lw::FindItemChannel(Id("Body"), "Hip.Position.X"), nullptr);
  std::vector<LWChannelID> all;
  lw::AppendGroupChannels(all, Items().chanGroup(Id("Body")));
  // 11 are Body's own, 9 for motion and 2 for morphs. Its four bones add 9 each, which makes 47.
  EXPECT_EQ(all.size(), 11u + 4 * 9) << "the whole tree has the bones' channels too";
  // This function takes a bare channel name, not a path, and searches the subgroups. H occurs in
  // the Rotation groups of Body and of its four bones, and the answer is Body's own.
  EXPECT_EQ(lw::FindChannelInGroup("H", Items().chanGroup(Id("Body"))),
            Channel("Body", "Rotation.H"));
  EXPECT_EQ(lw::FindChannelInGroup("Blink", Items().chanGroup(Id("Body"))),
            Channel("Body", "MorphGroup.Blink"));
  EXPECT_EQ(lw::FindChannelInGroup("Nothing", Items().chanGroup(Id("Body"))), nullptr);
  EXPECT_TRUE(lw::GetItemChannels(reinterpret_cast<LWItemID>(0x10000099)).empty());
}

// Bone groups are recognised by name: a first-level subgroup called like one of the object's bones
// is left out. The object's own Position group falls to this as well, which leaves 3 Rotation
// channels, 3 Scale channels and Jaw, 7 in all. FindItemChannel follows the same rule.
TEST_F(QueriesTest, ABoneNamedPositionHidesTheObjectsPositionGroup) {
  LoadJson(R"({"objects": [{"name": "Odd", "bones": [{"name": "Position"}],
    "groups": [{"name": "Face", "groups": [{"name": "Position", "channels": [{"name": "Jaw"}]}]}]}]})");
  const std::vector<LWChannelID> channels = lw::GetItemChannels(Id("Odd"));
  EXPECT_EQ(channels.size(), 7u) << "Rotation and Scale remain, and Face.Position.Jaw";
  EXPECT_NE(lw::FindItemChannel(Id("Odd"), "Face.Position.Jaw"), nullptr)
      << "the bone names leave out first-level subgroups only";
  EXPECT_EQ(lw::FindItemChannel(Id("Odd"), "Position.X"), nullptr);
  EXPECT_NE(lw::FindItemChannel(Id("Odd"), "Rotation.H"), nullptr);
}

// A copy of a service record in which some functions count their calls or answer null.
LWItemInfo g_realItems;
LWChannelInfo g_realChannels;
// Raised by the replaced functions of the next test. They convert to plain function pointers and
// cannot capture, so the counter is a global.
int g_hostCalls = 0;

TEST_F(QueriesTest, FindItemChannelOfAnEmptyPathAsksTheHostNothing) {
  // The counting functions forward to these untouched copies. Going through g_itemInfo instead
  // would lead back to the counting function and never end.
  g_realItems = Items();
  g_realChannels = Channels();
  LWItemInfo items = g_realItems;
  LWChannelInfo channels = g_realChannels;
  items.chanGroup = [](LWItemID i) { return ++g_hostCalls, g_realItems.chanGroup(i); };
  items.first = [](int t, LWItemID p) { return ++g_hostCalls, g_realItems.first(t, p); };
  channels.nextChannel = [](LWChanGroupID g, LWChannelID c) {
    return ++g_hostCalls, g_realChannels.nextChannel(g, c);
  };
  g_itemInfo = &items;
  g_channelInfo = &channels;
  g_hostCalls = 0;
  EXPECT_EQ(lw::FindItemChannel(Id("Body"), ""), nullptr);
  EXPECT_EQ(g_hostCalls, 0);
  // The counterpart of the zero above: with a real path the same functions do count, so the zero
  // is not due to counters that were never reached.
  EXPECT_NE(lw::FindItemChannel(Id("Body"), "Scale.Y"), nullptr);
  EXPECT_GT(g_hostCalls, 0);
  g_itemInfo = &Items();
  g_channelInfo = &Channels();
}

TEST_F(QueriesTest, NullTextsFromTheHostReadAsEmpty) {
  g_realChannels = Channels();
  LWItemInfo items = Items();
  LWChannelInfo channels = g_realChannels;
  LWSceneObjects meshes = Service<LWSceneObjects>(LWSCENEOBJECTS_GLOBAL);
  items.name = [](LWItemID) -> const char * { return nullptr; };
  channels.groupName = [](LWChanGroupID) -> const char * { return nullptr; };
  channels.channelName = [](LWChannelID) -> const char * { return nullptr; };
  meshes.vmapName = [](unsigned, int) -> const char * { return nullptr; };
  g_itemInfo = &items;
  g_channelInfo = &channels;
  g_sceneObjects = &meshes;
  // A null name reads as "", so the very first object already matches the empty text, while no
  // item matches Body any more.
  EXPECT_EQ(Raw(lw::FindItemByName("")), 0x10000001u);
  EXPECT_EQ(lw::FindItemByName("Body"), nullptr);
  EXPECT_EQ(lw::GetItemNames({Id("Body"), Id("Hip")}), (Strings{"", ""}));
  // The group name and the channel name are both empty, and only the full stop that joins them is
  // left.
  EXPECT_EQ(lw::GetChannelPath(Channel("Body", "MorphGroup.Smile"), Id("Body")), ".");
  // With every channel name empty, the first channel of the tree matches, and that is Position.X.
  EXPECT_EQ(lw::FindChannelInGroup("", Items().chanGroup(Id("Body"))),
            Channel("Body", "Position.X"));
  EXPECT_FALSE(lw::IsMorphChannel("Brow.Up"));
  EXPECT_EQ(lw::GetItemChannels(Id("Body")).size(), 0u)
      << "every subgroup is named like the (empty) bone names";
  // All three globals must leave the local copies before the test returns.
  g_itemInfo = &Items();
  g_channelInfo = &Channels();
  g_sceneObjects = &Service<LWSceneObjects>(LWSCENEOBJECTS_GLOBAL);
}

} // namespace
