// The simulated host's scene: the JSON file, identifiers, the services over the scene, envelope
// keys, the selection and frame commands.
#include "support/SceneHost.h"

#include <simhost/Masters.h>

#include <cmath>

namespace {

using kztest::SceneHostTest;

// Turns the opaque item handle into a plain number, so the tests can compare identifiers with
// literals such as 0x10000001. The handle is converted, not read through.
uintptr_t Raw(LWItemID id) {
  return reinterpret_cast<uintptr_t>(id);
}

// The top hex digit gives the type and the rest counts within it: 0x40000003 for Head is a bone
// (4) and the third one, after Hip and Spine. Objects start with 1, lights with 2 and cameras with
// 3.
TEST_F(SceneHostTest, ItemsCarryTypeInHighBitsAndStayBelow2To31) {
  LoadExample("rig.json");
  const struct {
    const char *name;
    int type;
    uintptr_t id;
  } cases[] = {
      {"Body", LWI_OBJECT, 0x10000001},   {"Handle", LWI_OBJECT, 0x10000002},
      {"Hip", LWI_BONE, 0x40000001},      {"Head", LWI_BONE, 0x40000003},
      {"Camera", LWI_CAMERA, 0x30000001},
  };
  for (const auto &c : cases) {
    const LWItemID id = Id(c.name);
    EXPECT_EQ(Raw(id), c.id) << c.name;
    EXPECT_LT(Raw(id), 0x80000000u);
    EXPECT_EQ(Items().type(id), c.type) << c.name;
  }
  // The light is fetched by type because Body also has a bone named "Light", so the name alone
  // would not say which of the two is meant.
  EXPECT_EQ(Raw(Items().first(LWI_LIGHT, nullptr)), 0x20000001u) << "the light, not the bone Light";
}

TEST_F(SceneHostTest, HostOrderAndHierarchyThroughItemInfo) {
  LoadExample("rig.json");
  LWItemInfo &items = Items();
  std::vector<std::string> objects;
  // The walk starts with first() and follows next() until it answers null. No type is passed to
  // next(), so the list has to end with the last object instead of running on into other item
  // types.
  for (LWItemID i = items.first(LWI_OBJECT, nullptr); i; i = items.next(i))
    objects.push_back(items.name(i));
  EXPECT_EQ(objects, (std::vector<std::string>{"Body", "Handle", "Prop", "Plain"}));
  std::vector<std::string> bones;
  // For bones the second argument of first() names the object that owns them. Bones of children
  // count too: Spine hangs under Hip and still appears in Body's list.
  for (LWItemID b = items.first(LWI_BONE, Id("Body")); b; b = items.next(b))
    bones.push_back(items.name(b));
  EXPECT_EQ(bones, (std::vector<std::string>{"Hip", "Spine", "Head", "Light"}));
  EXPECT_EQ(items.first(LWI_BONE, Id("Handle")), nullptr) << "an object without bones";
  EXPECT_EQ(items.parent(Id("Spine")), Id("Hip"));
  EXPECT_EQ(items.parent(Id("Hip")), Id("Body")) << "a root bone's parent is its object";
  // Children of Body in host order: its root bone first (bones follow their object), then the
  // child object.
  std::vector<std::string> children;
  // Unlike next(), nextChild() takes the parent as well as the previous child.
  for (LWItemID c = items.firstChild(Id("Body")); c; c = items.nextChild(Id("Body"), c))
    children.push_back(items.name(c));
  EXPECT_EQ(children, (std::vector<std::string>{"Hip", "Handle"}));
}

TEST_F(SceneHostTest, UnknownIdentifiersAnswerNoItem) {
  LoadExample("rig.json");
  // Three kinds of unknown identifier: null, an object number that no item of the scene has, and
  // the highest value below 2^31.
  for (const LWItemID id : {LWItemID(nullptr), reinterpret_cast<LWItemID>(0x10000099),
                            reinterpret_cast<LWItemID>(0x7fffffff)}) {
    EXPECT_EQ(Items().name(id), nullptr);
    EXPECT_EQ(Items().type(id), -1);
    EXPECT_EQ(Items().next(id), nullptr);
    EXPECT_EQ(Items().firstChild(id), nullptr);
    EXPECT_EQ(Items().chanGroup(id), nullptr);
    EXPECT_EQ(Items().server(id, "DisplacementHandler", 1), nullptr);
    // The vector starts at 9, 9, 9 so that the sum shows whether param() wrote to it: left
    // untouched it would be 27, zeroed it is 0.
    LWDVector v = {9, 9, 9};
    Items().param(id, LWIP_POSITION, 0, v);
    EXPECT_EQ(v[0] + v[1] + v[2], 0.0);
    EXPECT_EQ(Service<LWObjectInfo>(LWOBJECTINFO_GLOBAL).filename(id), nullptr);
    EXPECT_EQ(Service<LWInterfaceInfo>(LWINTERFACEINFO_GLOBAL).itemFlags(id), 0u);
  }
  // 0x1234 is no address that a service handed out, so both calls must recognise an unknown handle
  // without reading memory through it.
  EXPECT_EQ(Channels().channelName(reinterpret_cast<LWChannelID>(0x1234)), nullptr);
  EXPECT_EQ(Envelopes().nextKey(reinterpret_cast<LWEnvelopeID>(0x1234), nullptr), nullptr);
}

TEST_F(SceneHostTest, ObjectInfoServersAndVertexMaps) {
  LoadExample("rig.json");
  auto &objects = Service<LWObjectInfo>(LWOBJECTINFO_GLOBAL);
  EXPECT_STREQ(objects.filename(Id("Body")), "C:\\obj\\body.lwo");
  EXPECT_EQ(objects.filename(Id("Handle")), nullptr) << "a null object has no file name";
  // patchLevel() answers through its two pointers, the display level first and the render level
  // second. The differing values 3 and 4 would reveal a swap.
  int display = 0, render = 0;
  objects.patchLevel(Id("Body"), &display, &render);
  EXPECT_EQ(display, 3);
  EXPECT_EQ(render, 4);
  EXPECT_STREQ(Items().server(Id("Body"), "DisplacementHandler", 2), "LW_MorphMixer");
  // Index 3 lies past the last displacement handler and answers null, so a caller can count
  // upwards until null without asking for a number of servers first.
  EXPECT_EQ(Items().server(Id("Body"), "DisplacementHandler", 3), nullptr);
  auto &meshes = Service<LWSceneObjects>(LWSCENEOBJECTS_GLOBAL);
  // Vertex map indices start at 0: with two morph maps, index 1 is the last name and index 2
  // answers null. The count is asserted first because the name checks depend on it.
  ASSERT_EQ(meshes.numVMaps(LWVMAP_MORF), 2);
  EXPECT_STREQ(meshes.vmapName(LWVMAP_MORF, 1), "Blink");
  EXPECT_EQ(meshes.vmapName(LWVMAP_MORF, 2), nullptr);
  EXPECT_EQ(meshes.numVMaps(LWID_('W', 'G', 'H', 'T')), 0);
}

TEST_F(SceneHostTest, ChannelGroupTreeOfAnObjectWithBones) {
  LoadExample("rig.json");
  LWChannelInfo &ch = Channels();
  const LWChanGroupID body = Items().chanGroup(Id("Body"));
  EXPECT_STREQ(ch.groupName(body), "Body");
  std::vector<std::string> groups;
  // Passing null as the previous group starts the walk; the last group is followed by null.
  for (LWChanGroupID g = ch.nextGroup(body, nullptr); g; g = ch.nextGroup(body, g))
    groups.push_back(ch.groupName(g));
  EXPECT_EQ(groups, (std::vector<std::string>{"Position", "Rotation", "Scale", "MorphGroup", "Hip",
                                              "Spine", "Head", "Light"}))
      << "the bones' groups lie inside their object's group, after its own groups";
  // Groups do not mirror the bone hierarchy. As an item Spine is a child of Hip, but its group
  // sits directly in Body's group, beside Hip's.
  EXPECT_EQ(ch.groupParent(Items().chanGroup(Id("Spine"))), body);
  const LWChannelID h = Channel("Spine", "Rotation.P");
  ASSERT_NE(h, nullptr);
  EXPECT_DOUBLE_EQ(ch.channelEvaluate(h, 0), 0.5);
}

TEST_F(SceneHostTest, EnvelopesEvaluateBetweenKeys) {
  LoadExample("rig.json");
  LWChannelInfo &ch = Channels();
  // Smile rises from 0 to 1, so its rows cover the time before, between and after its keys.
  // Handle's Position.X gains 3 per second: 0.75 at 0.25 s here, and 1.5 at 0.5 s in the check
  // through param() below.
  const LWChannelID smile = Channel("Body", "MorphGroup.Smile");
  const LWChannelID x = Channel("Handle", "Position.X");
  const struct {
    LWChannelID channel;
    double time, value;
  } cases[] = {
      {smile, -1, 0},                                 // before the first key: the first value
      {smile, 0.5, 0.5},                              // two TCB keys draw a straight line
      {smile, 2, 1},                                  // after the last key: the last value
      {x, 0.25, 0.75},                                // linear
      {Channel("Body", "MorphGroup.Blink"), 7, 0.25}, // no keys: the channel's value
  };
  for (const auto &c : cases)
    EXPECT_NEAR(ch.channelEvaluate(c.channel, c.time), c.value, 1e-9) << c.time;
  LWDVector pos;
  Items().param(Id("Handle"), LWIP_POSITION, 0.5, pos);
  EXPECT_NEAR(pos[0], 1.5, 1e-9) << "the position parameter follows the channel";
  EXPECT_EQ(pos[1], 2.0);
}

TEST_F(SceneHostTest, TcbKeysPassThroughEveryKey) {
  // Each key after the first sets one of tension, continuity and bias. These bend the curve
  // between keys but must not move it off the keys themselves.
  LoadJson(R"({"objects": [{"name": "N", "groups": [{"name": "G", "channels": [{"name": "C",
    "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 4, "tension": 0.5},
             {"time": 3, "value": 1, "continuity": -1}, {"time": 4, "value": 2, "bias": 1}]}]}]}]})");
  const LWChannelID c = Channel("N", "G.C");
  // Time and value pairs repeated from the JSON above; the two have to be changed together.
  const double keys[][2] = {{0, 0}, {1, 4}, {3, 1}, {4, 2}};
  for (const auto &k : keys)
    EXPECT_NEAR(Channels().channelEvaluate(c, k[0]), k[1], 1e-9) << "at " << k[0];
  // Between the keys only a range is checked. The segment runs from 0 to 4, and the upper limit of
  // 4.5 leaves room for the curve to swing slightly past its end key.
  const double mid = Channels().channelEvaluate(c, 0.5);
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 4.5);
}

TEST_F(SceneHostTest, KeysCreatedThroughEnvelopesLandInTheScene) {
  LoadExample("rig.json");
  LWEnvelopeFuncs &env = Envelopes();
  // Blink has no keys in the example file, so the key created here is the only one. The nextKey()
  // walk and the key count after reloading rely on that.
  const LWEnvelopeID e = Channels().channelEnvelope(Channel("Body", "MorphGroup.Blink"));
  const LWEnvKeyframeID k = env.createKey(e, 0.5, 0.75);
  ASSERT_NE(k, nullptr);
  EXPECT_TRUE(host.Log().Contains("key create \"Body\" MorphGroup.Blink 0.5 0.75"));
  // The second call returns the same handle and replaces 0.75 with 0.8, which is the value
  // keyGet() reads back below. A duplicate key would also break the later count of one.
  EXPECT_EQ(env.createKey(e, 0.5, 0.8), k) << "a key at the same time takes the value";
  EXPECT_EQ(env.findKey(e, 0.5), k);
  EXPECT_EQ(env.findKey(e, 0.5 + 1e-9), nullptr) << "findKey wants the exact time";
  int shape = 3;
  double tension = 0.25, value = 0;
  // keySet() and keyGet() take the value through a pointer whose type depends on the tag: an int
  // for the shape, a double for parameters and values. They return 1 on success and 0 on refusal.
  EXPECT_EQ(env.keySet(e, k, LWKEY_SHAPE, &shape), 1);
  EXPECT_EQ(env.keySet(e, k, LWKEY_PARAM_2, &tension), 1);
  EXPECT_EQ(env.keyGet(e, k, LWKEY_VALUE, &value), 1);
  EXPECT_EQ(value, 0.8);
  EXPECT_EQ(env.keySet(e, k, 99, &value), 0) << "unknown tag";
  EXPECT_EQ(env.nextKey(e, nullptr), k);
  EXPECT_EQ(env.nextKey(e, k), nullptr);
  // The key is part of the saved scene and comes back with it.
  sim::Scene reloaded;
  // LoadSceneJson() returns an error text, and an empty one means success. The assertion stops the
  // test here, before the lookups below follow pointers into a scene that did not load.
  ASSERT_EQ(sim::LoadSceneJson(reloaded, sim::SaveSceneJson(host.GetScene())), "");
  const sim::Channel *blink =
      reloaded.FindItem("Body")->group->FindGroup("MorphGroup")->FindChannel("Blink");
  ASSERT_EQ(blink->envelope.keys.size(), 1u);
  EXPECT_EQ(blink->envelope.keys[0]->shape, 3);
  // LWKEY_PARAM_2 is stored at index 2 of params, so the 0.25 set above must come back in that
  // slot.
  EXPECT_EQ(blink->envelope.keys[0]->params[2], 0.25);
  env.destroyKey(e, k);
  EXPECT_EQ(env.nextKey(e, nullptr), nullptr);
  EXPECT_EQ(env.keyGet(e, k, LWKEY_VALUE, &value), 0) << "a destroyed key is stale";
}

TEST_F(SceneHostTest, SavedSceneReloadsToTheSameText) {
  LoadExample("rig.json");
  // Spine joins Body, which the file already selects, so the saved text holds a selection that
  // differs from the example file.
  host.UserCommand("AddToSelection 0x40000002");
  const std::string saved = sim::SaveSceneJson(host.GetScene());
  sim::Scene reloaded;
  ASSERT_EQ(sim::LoadSceneJson(reloaded, saved), "");
  EXPECT_EQ(sim::SaveSceneJson(reloaded), saved);
  // Equal texts would also result if saving left something out both times. The selection and the
  // parents of a child object and a child bone are therefore read from the reloaded scene itself.
  EXPECT_EQ(reloaded.Selection().size(), 2u);
  EXPECT_EQ(reloaded.FindItem("Prop")->parent, reloaded.FindItem("Handle"));
  EXPECT_EQ(reloaded.FindItem("Head")->parent, reloaded.FindItem("Spine"));
}

TEST_F(SceneHostTest, BrokenFilesGiveAnErrorAndKeepTheScene) {
  LoadExample("rig.json");
  // The second column is a fragment that must occur in the error, mostly the path of the offending
  // value. In the id row, 536870913 is 0x20000001, a number from the range of lights given to an
  // object.
  const struct {
    const char *json, *error;
  } cases[] = {
      {"{", "not JSON"},
      {"[]", "scene: expected an object"},
      {R"({"objects": [{"file": "a.lwo"}]})", "scene.objects[0].name: expected a string"},
      {R"({"objects": [{"name": "A", "parent": "Nobody"}]})", "scene.objects[0].parent: no item"},
      {R"({"objects": [{"name": "A", "parent": "B"}, {"name": "B", "parent": "A"}]})", "cycle"},
      {R"({"objects": [{"name": "A", "id": 536870913}]})", "scene.objects[0].id"},
      {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "three numbers"},
      {R"({"fps": 0})", "scene.fps"},
      {R"({"selection": ["Nobody"]})", "scene.selection[0]"},
  };
  // All rows load into the same scene, so a single failed load that cleared or half replaced it
  // would show in the check for Body after the loop.
  for (const auto &c : cases) {
    const std::string error = sim::LoadSceneJson(host.GetScene(), c.json);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " -> " << error;
  }
  EXPECT_NE(host.GetScene().FindItem("Body"), nullptr) << "the loaded scene stays";
  EXPECT_NE(host.LoadScene("/no/such/scene.json"), "");
}

TEST_F(SceneHostTest, SelectionCommandsChangeTheScene) {
  LoadExample("rig.json");
  // Collects the identifiers from selItems, an array that ends with a null entry. The service is
  // asked again on each call, so the result reflects the latest command.
  auto selected = [&] {
    std::vector<uintptr_t> ids;
    auto &info = Service<LWInterfaceInfo>(LWINTERFACEINFO_GLOBAL);
    for (const LWItemID *p = info.selItems; *p; ++p)
      ids.push_back(Raw(*p));
    return ids;
  };
  using V = std::vector<uintptr_t>;
  EXPECT_EQ(selected(), (V{0x10000001}));
  // The rows build on each other, so their order matters. Spine replaces Body, Handle goes in
  // front of Spine, adding Spine again keeps the order, and removing it leaves Handle, which both
  // refused lines must not disturb. The second row also shows that the identifier is read as
  // hexadecimal without 0x.
  const struct {
    const char *line;
    int result;
    V after; // the most recently selected first
  } cases[] = {
      {"SelectItem 0x40000002", 1, {0x40000002}},
      {"AddToSelection 10000002", 1, {0x10000002, 0x40000002}},
      {"AddToSelection 0x40000002", 1, {0x10000002, 0x40000002}}, // already selected
      {"RemoveFromSelection 0x40000002", 1, {0x10000002}},
      {"SelectItem 0x10000099", 0, {0x10000002}}, // unknown item: refused
      {"SelectItem Body", 0, {0x10000002}},       // names are no identifiers
  };
  for (const auto &c : cases) {
    EXPECT_EQ(host.UserCommand(c.line), c.result) << c.line;
    EXPECT_EQ(selected(), c.after) << c.line;
  }
  // Handle is what the last rows left selected, and the selected flag must be the only one set.
  EXPECT_EQ(Service<LWInterfaceInfo>(LWINTERFACEINFO_GLOBAL).itemFlags(Id("Handle")),
            static_cast<unsigned>(LWITEMF_SELECTED));
  EXPECT_TRUE(host.Log().Contains("selection \"Handle\""));
}

TEST_F(SceneHostTest, GoToFrameMovesTheCurrentTime) {
  LoadExample("rig.json");
  EXPECT_EQ(host.UserCommand("GoToFrame 15"), 1);
  // Frame 15 at 30 frames per second is 0.5 s. The time and interface services must both report
  // it.
  EXPECT_DOUBLE_EQ(Service<LWTimeInfo>(LWTIMEINFO_GLOBAL).time, 0.5);
  EXPECT_EQ(Service<LWTimeInfo>(LWTIMEINFO_GLOBAL).frame, 15);
  EXPECT_DOUBLE_EQ(Service<LWInterfaceInfo>(LWINTERFACEINFO_GLOBAL).curTime, 0.5);
  EXPECT_EQ(Service<LWSceneInfo>(LWSCENEINFO_GLOBAL).framesPerSecond, 30.0);
  EXPECT_EQ(host.UserCommand("GoToFrame x"), 0);
  EXPECT_TRUE(host.Log().Contains("frame 15"));
}

TEST_F(SceneHostTest, ResetTranslationPutsTheSelectedItemsBackAtRestOrTheOrigin) {
  // Hip has a rest position and Arm has none, but Arm's Y channel carries a key. Frame 15 puts the
  // current time at 0.5 s, away from that key at 0.
  LoadJson(R"({"objects": [{"name": "Body", "position": [1, 2, 3], "bones": [
      {"name": "Hip", "position": [5, 5, 5], "rest": {"position": [0, 0.9, 0.1]}},
      {"name": "Arm", "position": [4, 4, 4],
       "groups": [{"name": "Position", "channels": [{"name": "Y", "keys": [{"time": 0, "value": 7}]}]}]}
    ]}], "frame": 15, "selection": ["Hip", "Body"]})");
  LWItemInfo &items = Items();
  // Reads the position at the scene's current time, the moment at which the reset takes effect.
  auto position = [&](const char *name) {
    LWDVector p{};
    items.param(Id(name), LWIP_POSITION, host.GetScene().time, p);
    return std::vector<double>{p[0], p[1], p[2]};
  };
  // The refused call comes first, while Hip is still at 5, 5, 5, so the next check can prove that
  // it changed nothing.
  EXPECT_EQ(host.UserCommand("Generic_Reset_Translation now"), 0) << "it takes no arguments";
  EXPECT_EQ(position("Hip"), (std::vector<double>{5, 5, 5}));
  EXPECT_EQ(host.UserCommand("Generic_Reset_Translation"), 1);
  EXPECT_EQ(position("Hip"), (std::vector<double>{0, 0.9, 0.1})) << "a bone: its rest position";
  EXPECT_EQ(position("Body"), (std::vector<double>{0, 0, 0})) << "an object: the origin";
  EXPECT_TRUE(host.Log().Contains("reset translation \"Hip\" 0 0.9 0.1"));
  // 0x40000002 is Arm, the second bone. SelectItem replaces the selection of Hip and Body, so the
  // next reset touches Arm alone.
  ASSERT_EQ(host.UserCommand("SelectItem 0x40000002"), 1);
  EXPECT_EQ(host.UserCommand("Generic_Reset_Translation"), 1);
  // Entry 1 of motion is the Y position. It held 7 at time 0; the reset adds a 0 at 0.5 s and
  // leaves the old key alone, so evaluating at 0 still gives 7.
  const sim::Envelope &y = host.GetScene().FindItem("Arm")->motion[1]->envelope;
  ASSERT_EQ(y.keys.size(), 2u) << "a keyed channel gets a key at the current time";
  EXPECT_EQ(y.keys[1]->time, 0.5);
  EXPECT_EQ(y.keys[1]->value, 0.0);
  EXPECT_EQ(y.Evaluate(0.0), 7.0);
  // Arm was the only selected item, so removing it leaves the selection empty for the refusal
  // below.
  ASSERT_EQ(host.UserCommand("RemoveFromSelection 0x40000002"), 1);
  EXPECT_EQ(host.UserCommand("Generic_Reset_Translation"), 0) << "refused without a selection";
}

} // namespace

namespace {

TEST_F(SceneHostTest, SceneFileWithMasterStatesPublishesItsSelectionAndName) {
  ASSERT_TRUE(host.Masters().LoadScene(std::string(KZ_SOURCE_ROOT) + "/examples/rig.json"));
  const auto &info = Service<LWInterfaceInfo>(LWINTERFACEINFO_GLOBAL);
  // Asserted rather than expected, because a null first entry ends the list and the second entry
  // is read below.
  ASSERT_NE(info.selItems[0], nullptr) << "the file's selection is what the host reports";
  EXPECT_EQ(reinterpret_cast<uintptr_t>(info.selItems[0]), 0x10000001u);
  EXPECT_EQ(info.selItems[1], nullptr);
  EXPECT_STREQ(Service<LWSceneInfo>(LWSCENEINFO_GLOBAL).name, "rig");
}

} // namespace
