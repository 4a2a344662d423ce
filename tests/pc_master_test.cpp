// The pose clip master handler: through the loaded module (instances, the Open command and its
// ring message, the master interface, the scene state record, scene notifications) and in
// process (the events that resolve bindings and let them follow renamed items, the library
// order, COM and the locale tables).
#include <Servers.h>
#include <poseclip/PoseClipHandler.h>
#include <poseclip/PoseClipInstance.h>
#include <poseclip/PoseClipRing.h>
#include <poseclip/PoseClipTexts.h>

#include <platform/Com.h>

#include <simhost/Scenario.h>

#include <support/ModuleHost.h>
#include <support/PoseClipMaps.h>
#include <support/SceneHost.h>
#include <support/StateBytes.h>
#include <support/TempDir.h>

#include <lwcommring.h>
#include <lwmaster.h>
#include <lwmodule.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace lwp::poseclip;
using Strings = std::vector<std::string>;
using Selection = std::pair<std::string, std::string>;
using kztest::Map;
using kztest::State;

const char kServer[] = "KZ:PoseClip";
// This is a whole command line for UserCommand: the command, the server class and the server name.
// Its text also turns up in the log, where the tests look for it behind the word "command".
const char kApply[] = "ApplyServer MasterHandler KZ:PoseClip";

// A ring listener of the test: every "KZ_ATT_POSECLIP" selection it hears.
void RecordSelection(void *client, void *, int eventCode, void *eventData) {
  // The client pointer is whatever was given to Attach, so a test has to attach the address of a
  // std::vector<Selection> and nothing else, or this cast reads the wrong type.
  auto *heard = static_cast<std::vector<Selection> *>(client);
  const auto *message = static_cast<const CSelectMessage *>(eventData);
  // Other event codes and a null payload are skipped, so the vector grows by one entry per
  // selection message and its size can be compared with the number of instances.
  if (eventCode == 0 && message)
    heard->emplace_back(message->character, message->clipSet);
}

class PoseClipMasterTest : public kztest::ModuleHostTest {
protected:
  // The mark is the number of log lines so far. Passing it to Since or Find leaves out everything
  // logged earlier, so take it directly before the action under test.
  size_t Mark() const { return host.Log().Lines().size(); }
  std::vector<std::string> Since(size_t mark, const std::string &prefix = "") const {
    return LinesSince(mark, prefix);
  }
  // Adds an instance by the same command a user would run and returns the newest record. back()
  // needs a non-empty list, so the command must not be refused. A test that adds two instances and
  // uses both keeps copies of the records, not references.
  const sim::MasterInstance &Add() {
    host.UserCommand(kApply);
    return host.Masters().Instances().back();
  }
  static std::string RigScene() {
    return "scene \"" + std::string(KZ_SOURCE_ROOT) + "/examples/rig.json\"";
  }
  // The ASSERT leaves only this helper, not the calling test: a scenario line that fails marks the
  // test as failed, but the statements after Play still run. The last argument is the examples
  // directory, given to the scenario along with the lines.
  void Play(const std::string &lines) {
    sim::Scenario scenario;
    ASSERT_TRUE(scenario.Play(host, lines, std::string(KZ_SOURCE_ROOT) + "/examples"))
        << scenario.Error();
  }

  kztest::TempDir dir;
};

// --- Instances and the Open command --------------------------------------------------------------

TEST_F(PoseClipMasterTest, OpenCommandAddsTheHandlerAndFindsTheInstanceCreatedInsideIt) {
  const size_t mark = Mark();
  EXPECT_EQ(host.RunGeneric("KZ:PoseClipOpen", ""), 1);
  const int apply = host.Log().Find("command ApplyServer MasterHandler KZ:PoseClip", mark);
  const int created = host.Log().Find("instance create \"KZ:PoseClip\" #1", mark);
  const int message = host.Log().Find("ring message \"KZ_ATT_POSECLIP\" 0 to 1 listeners", mark);
  const int done = host.Log().Find("activate LayoutGeneric \"KZ:PoseClipOpen\" 7 -> 0", mark);
  // Only the first position is checked against 0. The strict chain below covers the rest, because
  // a line that was not found has a negative position and could not be greater than the one before
  // it.
  ASSERT_GE(apply, 0);
  EXPECT_LT(apply, created);
  EXPECT_LT(created, message) << "the instance exists before the command goes on";
  EXPECT_LT(message, done);
  EXPECT_TRUE(host.Log().Contains("instance \"KZ:PoseClip\" #1 describes \"KZ:PoseClip(1.50)\""));
  EXPECT_TRUE(host.Log().Contains("instance \"KZ:PoseClip\" #1 flags 2"))
      << "scene notifications wanted";

  const size_t second = Mark();
  host.RunGeneric("KZ:PoseClipOpen", "");
  // The second run finds the instance made by the first, so it must not apply the server again;
  // the instance count of 1 below confirms it from the host's side.
  EXPECT_TRUE(Since(second, "command ApplyServer").empty()) << "an instance exists already";
  EXPECT_EQ(host.Masters().Instances().size(), 1u);
}

TEST_F(PoseClipMasterTest, OpenCommandDoesNothingMoreWhenTheHostAddsNoInstance) {
  // The pattern covers ApplyServer with whatever arguments follow, so the Open command still runs
  // but the step that would create the instance fails inside it.
  host.RefuseCommands("ApplyServer *");
  const size_t mark = Mark();
  // The return value is 1, as after a successful run: the refusal shows in the log and not in the
  // result. The arguments are valid, so the absent ring message comes from the absent instance and
  // not from a parsing failure.
  EXPECT_EQ(host.RunGeneric("KZ:PoseClipOpen", "\"Hero\" \"Walk\""), 1);
  EXPECT_TRUE(host.Masters().Instances().empty());
  EXPECT_EQ(Since(mark, "error ").size(), 1u) << "the refusal's error line";
  EXPECT_TRUE(Since(mark, "ring message").empty());
}

TEST_F(PoseClipMasterTest, OpenCommandSendsEachInstancesSelectionFromTheQuotedArguments) {
  const struct {
    const char *arguments; // as a character select button line passes them
    // What every listener must hear. Arguments that do not form one or two quoted names give two
    // empty strings, and the message is still sent.
    Selection heard;
  } cases[] = {
      {"\"Hero\" \"Walk\"", {"Hero", "Walk"}},
      {"  \"Hero\"", {"Hero", ""}}, // one quoted name loses its quotes as two do
      {"\"Hero\" \"Walk\" \"Run\"", {"", ""}},
      {"Hero Walk", {"", ""}}, // unquoted words are no names
      {"\"\x83n\x83\x8d\" \"a b\"", {"\x83n\x83\x8d", "a b"}},
      {"", {"", ""}},
  };
  Add();
  Add();
  std::vector<Selection> heard;
  // The test joins the topic as a third listener beside the two instances, which is why the log
  // lines below say "to 3 listeners".
  host.Ring().Attach(kSelectTopic, &heard, RecordSelection);
  for (const auto &c : cases) {
    // The vector collects over all commands, so it is emptied for each case; otherwise the second
    // case would compare four selections with two.
    heard.clear();
    const size_t mark = Mark();
    host.UserCommand(std::string("Generic_KZ:PoseClipOpen ") + c.arguments);
    EXPECT_EQ(heard, (std::vector<Selection>{c.heard, c.heard}))
        << "one message per instance, " << c.arguments;
    EXPECT_EQ(Since(mark, "ring message \"KZ_ATT_POSECLIP\" 0 to 3 listeners").size(), 2u)
        << "both instances and the test listen";
  }
  // The ring holds the address of a local vector, so the listener has to go before the vector
  // does. The same client pointer identifies the listener to remove.
  host.Ring().Detach(kSelectTopic, &heard);
}

TEST_F(PoseClipMasterTest, InstanceCallbacksAndTheRingTopicsOfAnInstancesLife) {
  // Both records are copied by value, since adding the second instance may move the first one in
  // the host's list and both are needed below.
  const sim::MasterInstance a = Add();
  const sim::MasterInstance b = Add();
  EXPECT_EQ(host.Ring().ListenerCount("KZ_ATT_POSECLIP"), 2u);
  EXPECT_EQ(host.Ring().ListenerCount("KZ_ATS_KEYCONTROL"), 2u);
  EXPECT_STREQ(a.handler.inst->copy(a.instance, b.instance), "Copy not supported !");
  // A null destination is tested before the general refusal, so the two failing cases can be told
  // apart by their text.
  EXPECT_STREQ(a.handler.inst->copy(nullptr, b.instance), "Couldn't copy data !");
  EXPECT_EQ(a.handler.type, LWMAST_SCENE);
  EXPECT_EQ(a.handler.item, nullptr);
  EXPECT_STREQ(b.handler.inst->descln(b.instance), "KZ:PoseClip(1.50)");
  a.handler.inst->destroy(nullptr); // does nothing
  // Removing one of two instances must take away exactly its own listener: the count goes from 2
  // to 1, not to 0, so detaching has to be by instance and not by topic.
  EXPECT_TRUE(host.Masters().Remove(a.id));
  EXPECT_EQ(host.Ring().ListenerCount("KZ_ATT_POSECLIP"), 1u) << "destroy detaches";
  host.Masters().Clear();
  EXPECT_EQ(host.Ring().ListenerCount("KZ_ATS_KEYCONTROL"), 0u);
}

TEST_F(PoseClipMasterTest, AnInstanceLeavesTheRingEvenWhenALaterActivationWasRefusedIt) {
  const sim::MasterInstance a = Add();
  // The failed activation comes after the instance has attached itself. Its destroy must still
  // reach the ring, even though the module was just denied that service.
  host.RefuseService("LW Communication Ring");
  LWMasterHandler record{};
  ASSERT_EQ(host.Activate("MasterHandler", kServer, 5, &record), AFUNC_BADGLOBAL);
  EXPECT_TRUE(host.Masters().Remove(a.id));
  EXPECT_EQ(host.Ring().ListenerCount("KZ_ATT_POSECLIP"), 0u)
      << "no listener of the ended instance is left for the next message";
  EXPECT_EQ(host.Ring().ListenerCount("KZ_ATS_KEYCONTROL"), 0u);
  host.GrantService("LW Communication Ring");
  // With the service back, Open creates a fresh instance and sends a message. A listener left
  // behind by the removed instance would be called here with a pointer to a destroyed object.
  EXPECT_EQ(host.RunGeneric("KZ:PoseClipOpen", "\"Hero\" \"Walk\""), 1);
}

TEST_F(PoseClipMasterTest, ActivationsCheckTheirVersion) {
  LWMasterHandler record{};
  EXPECT_EQ(host.Activate("MasterHandler", kServer, 4, &record), AFUNC_BADVERSION);
  // The caller's record must stay as it was on a version error, so a host that ignores the result
  // finds null callbacks and not a half-filled table.
  EXPECT_EQ(record.inst, nullptr) << "nothing is filled in";
  EXPECT_EQ(host.Activate("MasterInterface", kServer, 6, nullptr), AFUNC_BADVERSION);
  LWLayoutGeneric generic{};
  EXPECT_EQ(host.Activate("LayoutGeneric", "KZ:PoseClipOpen", 5, &generic), AFUNC_BADVERSION);
  host.RefuseService("LW Communication Ring");
  // Version 5 is the one the handler accepts, so this call passes the version check and fails at
  // the missing service, with a different code from the calls above.
  EXPECT_EQ(host.Activate("MasterHandler", kServer, 5, &record), AFUNC_BADGLOBAL);
}

// --- Master interface ----------------------------------------------------------------------------

TEST_F(PoseClipMasterTest, InterfaceReturnsAnXPanelWithAFileListButton) {
  EXPECT_EQ(host.Masters().OpenInterface(0), AFUNC_BADGLOBAL) << "no instance";
  const int id = Add().id;
  EXPECT_EQ(host.Masters().OpenInterface(id), AFUNC_OK);
  const sim::SimXPanel *panel = host.Panels().FindXPanel("FileList");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->type, 1) << "a view panel";
  EXPECT_EQ(panel->panelLabel, kServer);
  ASSERT_EQ(panel->controls.size(), 1u);
  EXPECT_EQ(panel->controls[0].cid, 0x8001u);
  EXPECT_EQ(panel->labels, Strings{"FileList"});
  EXPECT_EQ(host.Panels().XPanel(host.Masters().Find(id)->interfacePanel), panel);
  // The panel's instance pointer, its client data under key 0 and the File list object must be one
  // address, because the callbacks of the panel get nothing else to find the list by.
  ASSERT_NE(panel->inst, nullptr) << "the File list object is the view instance";
  EXPECT_EQ(panel->data, (std::vector<std::pair<unsigned long, void *>>{{0, panel->inst}}))
      << "and the client data";

  // A copy of the host's table with one entry replaced: every other function still works, so the
  // failure can only come from create. The lambda captures nothing and therefore converts to a
  // plain function pointer.
  LWXPanelFuncs refusing = *host.Panels().XPanelFuncs();
  refusing.create = [](int, LWXPanelControl *) -> LWXPanelID { return nullptr; };
  host.SetService("LWXPanel 3", &refusing);
  EXPECT_EQ(host.Masters().OpenInterface(id), AFUNC_BADGLOBAL);
  // The first OpenInterface had stored a panel here. After a failed one the field must be null and
  // not still point to the earlier panel.
  EXPECT_EQ(host.Masters().Find(id)->interfacePanel, nullptr);
}

// --- Scene state ---------------------------------------------------------------------------------

TEST_F(PoseClipMasterTest, FileListRoundTripsThroughTheSceneAndKeepsPathsItCannotRead) {
  const std::string a = dir.File("a.xml"), missing = dir.File("missing.xml");
  kztest::TempDir::Write(a, "not xml");
  const sim::MasterInstance &m = Add();
  EXPECT_EQ(host.Masters().SaveState(m), State(1, 0, {})) << "an empty File list";
  // Three stored entries, each a different problem: a file that exists but does not parse, an
  // empty path, and a file that does not exist. The count is 3 on the way in and 2 on the way out,
  // since only the empty path is dropped.
  const std::vector<uint8_t> stored = State(1, 3, {a, "", missing});
  const size_t mark = Mark();
  host.Masters().LoadState(m, stored);
  EXPECT_TRUE(Since(mark, "message ").empty()) << "unreadable files are passed over silently";
  EXPECT_EQ(host.Masters().SaveState(m), State(1, 2, {a, missing})) << "the empty path is dropped";
}

TEST_F(PoseClipMasterTest, ListedFilesAreReadInOrderAndTheirKindDecides) {
  Play(RigScene());
  // The message texts compared below come from the locale's table, so the language is fixed before
  // the module is activated by Add.
  host.SetLocale(LWLOCALEID_ENGLISH);
  const auto example = [](const std::string &name) {
    return kztest::TempDir::Read(std::string(KZ_SOURCE_ROOT) + "/tests/data/clippose/" + name);
  };
  const Strings paths = {dir.File("a.xml"), dir.File("pose.xml"), dir.File("kindless.xml"),
                         dir.File("b.xml"), dir.File("old.xml")};
  kztest::TempDir::Write(paths[0], example("all.xml"));
  kztest::TempDir::Write(paths[1], example("pose.xml"));
  // Well-formed XML that does not say which kind of data it holds. It has to be reported as a
  // wrong format, unlike the unparsable file of the test above, which gives no message.
  kztest::TempDir::Write(paths[2], "<docroot><category format=\"3.0\"/></docroot>");
  kztest::TempDir::Write(paths[3], example("all.xml"));
  kztest::TempDir::Write(paths[4], example("format1.xml"));
  const sim::MasterInstance &m = Add();
  const size_t mark = Mark();
  host.Masters().LoadState(m, State(1, 5, paths));
  // One message per rejected file, in list order: pose.xml holds a pose and is pointed to the
  // other button, then kindless.xml. The three readable files log nothing.
  EXPECT_EQ(Since(mark, "message "),
            (Strings{"message error \"XML Load error\" \"Using [Load Pose] button\"",
                     "message error \"XML Load error\" \"Wrong data format\""}));
  const auto &self = *static_cast<const CPoseClipInstance *>(m.instance);
  Strings names;
  for (const CPoseCharacter &character : self.characters)
    names.push_back(character.names[0]);
  // Traced through the list: all.xml gives Hero and Prop, the next two files give nothing, all.xml
  // again gives a second Hero and Prop, and format1.xml gives one character. Files that repeat are
  // not merged.
  EXPECT_EQ(names, (Strings{"Hero", "Prop", "Hero", "Prop", "old.xml"}))
      << "every character of each file, in File list order; not sorted; an old format's "
         "character is named after its file";
  EXPECT_EQ(host.Masters().SaveState(m), State(1, 5, paths)) << "every path stays listed";
  ASSERT_FALSE(self.characters.empty());

  // This reference stays good across the notification because resolving writes into the existing
  // bindings and does not rebuild the lists. That lets the same object be checked before and
  // after.
  const CBindMap &handle = self.characters[0].clipSets[0].cloneMaps[0][0];
  EXPECT_EQ(handle.itemId, nullptr) << "loading resolves nothing";
  host.Masters().Notify(LWEVNT_NOTIFY_SCENE_READY, nullptr);
  EXPECT_EQ(handle.itemId, sim::ToItemId(host.GetScene().FindItem("Handle")->id));
}

TEST_F(PoseClipMasterTest, BrokenStoredRecordsEndTheListWhereTheyBreak) {
  const struct {
    const char *what;
    std::vector<uint8_t> stored;
    // The first number picks the read that fails, counted in stored order: 1 is the leading value,
    // 2 the count, 3 the path "A" and 4 the path "B". Hence 2 loses the whole list and 4 keeps
    // "A".
    sim::StateFaults faults;
    // The state written back after the damaged load. Its count is the number of paths that were
    // read, not the stored one: 2000000000 with one path comes back as 1, and -5 as 0.
    std::vector<uint8_t> saved;
  } cases[] = {
      {"an unreadable count", State(1, 2, {"A", "B"}), {2, -1}, State(1, 0, {})},
      {"an unreadable second path ends the list",
       State(1, 3, {"A", "B", "C"}),
       {4, -1},
       State(1, 1, {"A"})},
      {"a count far beyond the stored paths", State(1, 2000000000, {"A"}), {}, State(1, 1, {"A"})},
      {"a negative count", State(1, -5, {"A"}), {}, State(1, 0, {})},
  };
  for (const auto &c : cases) {
    const sim::MasterInstance &m = Add();
    // Assigned for every case, also with an empty value, so a fault set for one case does not
    // reach into the next. It must be in place before LoadState reads.
    host.Masters().Faults() = c.faults;
    host.Masters().LoadState(m, c.stored);
    EXPECT_EQ(host.Masters().SaveState(host.Masters().Instances().back()), c.saved) << c.what;
    host.Masters().Clear();
  }
}

// --- Scene notifications -------------------------------------------------------------------------

TEST_F(PoseClipMasterTest, NotificationsReachOnlyHandlersThatAskForThem) {
  // The other handler is applied first and becomes #1, so the pose clip instance is #2 in the log
  // lines below.
  Play(RigScene() + "\ncommand ApplyServer MasterHandler KZ:CharSelectManager");
  Add();
  const size_t mark = Mark();
  Play("add-item bone \"Tail (3)\" Body\n"
       "rename-item Spine \"Spine (2)\"\n"
       "remove-item Handle\n"
       "notify 2");
  // Adding and renaming each give two events, one naming the item and one that closes the run (281
  // then 306, 282 then 308). Removing gives the single event 283, and the last line is the code
  // sent by hand.
  EXPECT_EQ(Since(mark, "instance \"KZ:PoseClip\" #2 event "),
            (Strings{"instance \"KZ:PoseClip\" #2 event 281 \"Tail (3)\" -> 0",
                     "instance \"KZ:PoseClip\" #2 event 306 -> 0",
                     "instance \"KZ:PoseClip\" #2 event 282 \"Spine (2)\" -> 0",
                     "instance \"KZ:PoseClip\" #2 event 308 -> 0",
                     "instance \"KZ:PoseClip\" #2 event 283 \"Handle\" -> 0",
                     "instance \"KZ:PoseClip\" #2 event 2 -> 0"}));
  EXPECT_TRUE(Since(mark, "instance \"KZ:CharSelectManager\"").empty()) << "flags 0";
  const sim::Scene &scene = host.GetScene();
  EXPECT_EQ(scene.FindItem("Handle"), nullptr);
  const sim::Item *prop = scene.FindItem("Prop");
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->parent, scene.FindItem("Body")) << "the removed item's child takes its parent";
  ASSERT_NE(scene.Next(prop), nullptr);
  EXPECT_EQ(scene.Next(prop)->name, "Plain") << "the later objects keep their host order";
  EXPECT_EQ(scene.Next(scene.FindItem("Head"))->name, "Light") << "the added bone comes last";
  EXPECT_EQ(scene.Next(scene.FindItem("Light"))->name, "Tail (3)");
  EXPECT_NE(host.GetScene().FindItem("Spine (2)"), nullptr);

  const std::string saved = dir.File("saved.json");
  Play("save-scene " + saved + "\nload-scene " + saved);
  // Loading creates both handlers anew as #3 and #4. The ready event has to be the very last line,
  // after the state of the last handler was loaded, because bindings read from that state are
  // resolved by it.
  EXPECT_EQ(host.Log().Lines().back(), "instance \"KZ:PoseClip\" #4 event 278 -> 0")
      << "a loaded scene is ready once every handler has its state";
}

TEST_F(PoseClipMasterTest, AServiceRefusedAtALaterActivationStopsTheEventWithAnErrorLine) {
  Play(RigScene());
  Add();
  host.RefuseService("LW Item Info 9");
  LWMasterHandler record{};
  // The refused activation affects the instance that already exists: the services are held for the
  // module and not per instance, so #1 loses its item information too.
  EXPECT_EQ(host.Activate("MasterHandler", kServer, 5, &record), AFUNC_BADGLOBAL);
  const size_t mark = Mark();
  Play("rename-item Spine \"Spine (2)\"");
  // The event still returns 0 to the host. The handler gives up on the event with one error line
  // and does not go on with a missing service.
  EXPECT_EQ(Since(mark, "instance \"KZ:PoseClip\" #1 event 282"),
            Strings{"instance \"KZ:PoseClip\" #1 event 282 \"Spine (2)\" -> 0"});
  EXPECT_EQ(Since(mark, "error "), Strings{"error g_global( LWITEMINFO_GLOBAL, GFUSE_TRANSIENT )"});
}

// --- Events in process ---------------------------------------------------------------------------

class PoseClipEvents : public kztest::SceneHostTest {
protected:
  void SetUp() override {
    LoadJson(R"({"objects": [
      {"name": "Body", "bones": [{"name": "Hand_L"}, {"name": "Hand_L2"}, {"name": "Arm"}]},
      {"name": "Prop"}]})");
    ASSERT_EQ(ActivateHandler(LWMASTER_VERSION, sim::Host::GlobalFunction(), &record, nullptr),
              AFUNC_OK);
    instance = static_cast<CPoseClipInstance *>(record.inst->create(nullptr, nullptr, nullptr));
    ASSERT_NE(instance, nullptr);
    CPoseCharacter &hero = instance->characters.emplace_back();
    hero.names = {"Hero", "Copy"};
    // The argument is the number of clones, here 2 to match the two names of the character.
    // cloneMaps then has one list for each.
    CClipSet &set = hero.clipSets.emplace_back(2);
    set.name = "Walk";
    set.cloneMaps[0] = {Map("Hand_L", "Position.X", "Body"), Map("Hand_L2", "Rotation.H", "Body"),
                        Map("Prop", "Position.Y"), Map("Ghost", "Position.X")};
    // The second clone has one real binding and three empty ones, so both lists have four entries
    // and a position means the same channel in every clone.
    set.cloneMaps[1] = {Map("Arm", "Position.X", "Body"), CBindMap(), CBindMap(), CBindMap()};
  }
  void TearDown() override { record.inst->destroy(instance); }

  double Event(int code, void *data = nullptr) {
    // Fills in the access record as the host would: the event code, its data, and the command
    // function the handler may call back through.
    LWMasterAccess access{code, data, nullptr, sim::Host::CommandFunction()};
    return record.event(instance, &access);
  }
  LWItemID Item(const std::string &name) { return Id(name); }
  void Rename(const std::string &from, const std::string &to) {
    host.GetScene().RenameItem(*host.GetScene().FindItem(from), to);
  }
  BindList &List(size_t clone) { return instance->characters[0].clipSets[0].cloneMaps[clone]; }
  Strings ItemNames(size_t clone = 0) {
    Strings out;
    // Writes a binding as "item@object", or as the bare item name when it has no object, so one
    // comparison covers both names of every binding.
    for (const CBindMap &m : List(clone))
      out.push_back(m.item + (m.object.empty() ? "" : "@" + m.object));
    return out;
  }

  LWMasterHandler record{};
  CPoseClipInstance *instance = nullptr;
};

TEST_F(PoseClipEvents, TheFirstSceneReadyNotificationResolvesEveryBindingOnce) {
  EXPECT_EQ(instance->namesResolved, 0);
  EXPECT_EQ(Event(LWEVNT_NOTIFY_SCENE_READY), 0.0);
  EXPECT_EQ(instance->namesResolved, 1);
  // The sizes are asserted before indexing, so that an event which lost bindings fails the test
  // here instead of reading past the end.
  ASSERT_GE(List(0).size(), 4u);
  ASSERT_FALSE(List(1).empty());
  EXPECT_EQ(List(0)[0].itemId, Item("Hand_L"));
  EXPECT_EQ(List(0)[0].objectId, Item("Body"));
  EXPECT_NE(List(0)[2].envelopeId, nullptr);
  EXPECT_EQ(List(0)[3].itemId, nullptr) << "no item of that name";
  EXPECT_EQ(List(1)[0].itemId, Item("Arm"));
  instance->changed = 0;
  // Clearing an id by hand makes a second resolve visible: if the next ready event looked names up
  // again, this would come back as Hand_L's id.
  List(0)[0].itemId = nullptr;
  Event(LWEVNT_NOTIFY_SCENE_READY);
  EXPECT_EQ(List(0)[0].itemId, nullptr) << "later notifications resolve nothing";
  EXPECT_EQ(instance->changed, 0);
  EXPECT_EQ(Event(12345), 0.0) << "unknown codes do nothing";
}

TEST_F(PoseClipEvents, BindingsFollowItemsRenamedWithANumberedSuffix) {
  Event(LWEVNT_NOTIFY_SCENE_READY);
  Rename("Hand_L", "Hand_L (3)");
  // Hand_L2 is renamed without a notification of its own. It is still updated, because the stem
  // "Hand_L" is a prefix of its bound name "Hand_L2" and its handle now leads to "Wrist".
  Rename("Hand_L2", "Wrist"); // bound under a name that starts with the stem
  Rename("Prop", "Prop (2)"); // no notification: its stem is not remembered
  instance->changed = 0;
  Event(LWEVNT_NOTIFY_ITEM_RENAMED, Item("Hand_L (3)"));
  // The stem is the part of the new name before " (", so "Hand_L (3)" gives "Hand_L". It is only
  // stored here; names are rewritten when the run ends.
  EXPECT_EQ(instance->renameStems, Strings{"Hand_L"});
  EXPECT_EQ(instance->changed, 1);
  EXPECT_EQ(ItemNames(), (Strings{"Hand_L@Body", "Hand_L2@Body", "Prop", "Ghost"}))
      << "nothing changes before the run ends";
  Event(LWEVNT_NOTIFY_RENAMES_DONE);
  EXPECT_EQ(ItemNames(), (Strings{"Hand_L (3)@Body", "Wrist@Body", "Prop", "Ghost"}));
  // The stems are used up by the end of the run. If they stayed, later runs would rewrite bindings
  // that have nothing to do with them.
  EXPECT_TRUE(instance->renameStems.empty());

  instance->changed = 0;
  Event(LWEVNT_NOTIFY_ITEMS_ADDED);
  EXPECT_EQ(instance->changed, 0) << "no stems: nothing happens";
  Event(LWEVNT_NOTIFY_ITEM_ADDED, Item("Arm"));
  EXPECT_TRUE(instance->renameStems.empty()) << "a name without \" (\" gives no stem";
  EXPECT_EQ(instance->changed, 1);
}

TEST_F(PoseClipEvents, AnEmptyStemMatchesEveryNameButNullHandlesKeepTheirs) {
  Event(LWEVNT_NOTIFY_SCENE_READY);
  Rename("Body", "Torso");
  // Nothing stands before " (" in this name, so the stem is the empty string, which is a prefix of
  // every bound name. All bindings are then rewritten from their handles.
  Rename("Arm", " (1)");
  Event(LWEVNT_NOTIFY_ITEM_ADDED, Item(" (1)"));
  EXPECT_EQ(instance->renameStems, Strings{""});
  Event(LWEVNT_NOTIFY_ITEMS_ADDED);
  EXPECT_EQ(ItemNames(), (Strings{"Hand_L@Torso", "Hand_L2@Torso", "Prop", "Ghost"}))
      << "object names follow too; the unresolved binding keeps its name";
  EXPECT_EQ(ItemNames(1), (Strings{" (1)@Torso", "", "", ""})) << "placeholders stay empty";
}

TEST_F(PoseClipEvents, LoadFromSceneRewritesNamesFromHandlesThatStillNameAnItem) {
  Event(LWEVNT_NOTIFY_SCENE_READY);
  Rename("Prop", "Prop2");
  Rename("Body", "Torso");
  // The event takes its data as a non-const pointer, so the command texts are writable arrays and
  // not string literals.
  char lower[] = "loadfromscene x";
  Event(LWEVNT_COMMAND, lower);
  EXPECT_EQ(kztest::At(ItemNames(), 2), "Prop") << "the word is case-sensitive";
  host.GetScene().RemoveItem(*host.GetScene().FindItem("Hand_L2"));
  // The host is told about the change before the next event, so the handle of the removed bone is
  // already stale when the command arrives.
  host.SceneChanged();
  char inside[] = "Items_LoadFromScene_Done";
  Event(LWEVNT_COMMAND, inside);
  // The two names of a binding are handled separately: the removed Hand_L2 keeps its item name,
  // while its object, which still exists, follows from Body to Torso.
  EXPECT_EQ(ItemNames(), (Strings{"Hand_L@Torso", "Hand_L2@Torso", "Prop2", "Ghost"}))
      << "a removed item's stale handle names nothing, so its binding keeps the stored name";
  // A command event without text has to be ignored. There is nothing to compare afterwards; the
  // test passes if the call returns.
  Event(LWEVNT_COMMAND, nullptr);
}

TEST(PoseClipLibrary, SortOrdersCharactersClipSetsAndPoses) {
  CharacterList list(3);
  list[0].names = {"Hero", "Copy"};
  list[1].names = {"Hero"};
  list[2].names = {"Alpha"};
  for (const char *name : {"Walk", "Run", "Idle"})
    list[0].clipSets.emplace_back(2).name = name;
  for (const char *name : {"Pose2", "Pose10", "Pose"})
    list[0].clipSets[0].poses.emplace_back().name = name;
  // Characters are ordered by their whole list of names, so {"Hero"} comes before {"Hero",
  // "Copy"}. Sort then goes down into the clip sets of each character and the poses of each set.
  CPoseClipInstance::Sort(list);
  EXPECT_EQ(list[0].names, Strings{"Alpha"});
  EXPECT_EQ(list[1].names, Strings{"Hero"}) << "without clones first";
  const auto &sets = list[2].clipSets;
  EXPECT_EQ(sets[0].name + sets[1].name + sets[2].name, "IdleRunWalk");
  const auto &poses = sets[2].poses;
  // Names compare as text and not by number: "Pose10" comes before "Pose2" because '1' is less
  // than '2'. The poses were added to "Walk", which is now the third set, so they moved with it.
  EXPECT_EQ(poses[0].name + "," + poses[1].name + "," + poses[2].name, "Pose,Pose10,Pose2");
}

// --- Activation in process -----------------------------------------------------------------------

class PoseClipActivation : public kztest::SceneHostTest {};

TEST_F(PoseClipActivation, ComIsInitialisedOnceAndTriedAgainAfterAFailure) {
  LWMasterHandler record{};
  // The flag is global to the process and another test may have set it, so it is cleared to make
  // this activation the first one.
  g_comInitialized = 0;
#ifndef _WIN32
  // Only the platform layer used outside Windows can be told to fail, so the failing half of the
  // test is left out on Windows and the retry below is then a plain first try.
  plat::SetComInitFailure(true);
  ASSERT_EQ(ActivateHandler(LWMASTER_VERSION, sim::Host::GlobalFunction(), &record, nullptr),
            AFUNC_OK)
      << "a COM failure does not fail the activation";
  EXPECT_EQ(g_comInitialized, 0);
  plat::SetComInitFailure(false);
#endif
  ActivateHandler(LWMASTER_VERSION, sim::Host::GlobalFunction(), &record, nullptr);
  EXPECT_EQ(g_comInitialized, 1) << "the next activation tries again";
  EXPECT_EQ(record.flags(nullptr), 2u);
}

TEST_F(PoseClipActivation, LocaleChoosesTheTables) {
  LWMasterHandler record{};
  host.SetLocale(0x10000 | LWLOCALEID_JAPANESE); // only the low 16 bits count
  ActivateHandler(LWMASTER_VERSION, sim::Host::GlobalFunction(), &record, nullptr);
  EXPECT_STREQ(g_poseClipMessages[kUseLoadPose][kMessageTitle], "Error");
  // Checks only that the text is not the English one, without spelling out the Japanese bytes in
  // this source.
  EXPECT_STRNE(g_poseClipMessages[kUseLoadPose][kMessageSecond], "Using [Load Pose] button");
  EXPECT_STREQ(g_mirrorLabels[4], "\x03(i:MIMG_RIGHTARROW)");
  EXPECT_STREQ(g_poseClipChoiceLists[kMirrorAxes][1], "  X  ");
  EXPECT_STRNE(g_poseClipChoiceLists[kMirrorAxes][0], "None");
  host.SetLocale(LWLOCALEID_ENGLISH);
  // The tables are global pointers chosen at activation. Changing the locale alone is not enough,
  // so the handler is activated again before the English texts are compared.
  ActivateHandler(LWMASTER_VERSION, sim::Host::GlobalFunction(), &record, nullptr);
  EXPECT_STREQ(g_poseClipMessages[kNoCurrentClipSet][kMessageSecond], "Choose Clipset to add Pose");
  EXPECT_STREQ(g_poseClipMessages[kNoCurrentCharacter][kMessageSecond],
               "Choose Character to add Clipset");
  EXPECT_STREQ(g_mirrorLabels[10], "Run");
  EXPECT_EQ(g_poseClipChoiceCounts, (std::vector<int>{4, 5, 5}));
  EXPECT_STREQ(g_poseClipChoiceLists[kMirrorModes][2], "Value Exchange(With Center Object)");
  // The four column headers take the indexes 0 to 3, and the null entry after them ends the list.
  EXPECT_EQ(g_poseClipChoiceLists[kMirrorHeaders][4], nullptr);
}

} // namespace
