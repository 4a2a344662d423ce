// The character select master handler loaded into the simulated host: instances, the Open
// command, the master interface, the scene state record and the locale texts.
#include <charselect/CharSelectHandler.h>
#include <charselect/CharSelectInstance.h>
#include <charselect/CharSelectTexts.h>

#include <common/SceneState.h>

#include <support/ModuleHost.h>
#include <support/StateBytes.h>
#include <support/TempDir.h>

#include <simhost/PanelHost.h>

#include <lwmaster.h>
#include <lwmodule.h>
#include <lwxpanel.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using kztest::State;
using kztest::TempDir;

// A character file with format 2.0, whose reading makes the module show an information message.
// The state and scene tests use that message in the transcript as their sign that a listed file
// was really read.
const char kOldFormat[] = "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?><docroot>"
                          "<category format=\"2.0\"><charactor name=\"A\"/></category></docroot>";

// Fixture for tests that judge the module by the host's transcript. A test takes Mark() before the
// action it studies and passes it to Since() or Find(), so lines written by earlier steps cannot
// satisfy or spoil a check.
class CspMasterTest : public kztest::ModuleHostTest {
protected:
  std::vector<std::string> Since(size_t mark, const std::string &prefix = "") const {
    return LinesSince(mark, prefix);
  }
  // The number of lines so far is also the index of the next line to be written, so a search from
  // here sees only what happens afterwards.
  size_t Mark() const { return host.Log().Lines().size(); }

  TempDir dir;
};

TEST_F(CspMasterTest, OpenCommandAddsTheHandlerAndFindsTheInstanceCreatedInsideIt) {
  const size_t mark = Mark();
  EXPECT_EQ(host.RunGeneric("KZ:CharSelectManagerOpen", ""), 1);
  const int apply = host.Log().Find("command ApplyServer MasterHandler KZ:CharSelectManager", mark);
  const int created = host.Log().Find("instance create \"KZ:CharSelectManager\" #1", mark);
  const int done =
      host.Log().Find("activate LayoutGeneric \"KZ:CharSelectManagerOpen\" 7 -> 0", mark);
  // Only the first index needs its own check. A line that is not found gives a negative index, so
  // a missing create or activate line fails one of the two comparisons below once apply is known
  // to be 0 or more.
  ASSERT_GE(apply, 0);
  EXPECT_LT(apply, created);
  EXPECT_LT(created, done) << "the instance exists before the command returns";
  EXPECT_TRUE(host.Log().Contains(
      "instance \"KZ:CharSelectManager\" #1 describes \"KZ:CharSelectManager(1.50)\""));
  EXPECT_TRUE(host.Log().Contains("instance \"KZ:CharSelectManager\" #1 flags 0"));

  // The instance from the first run is still alive, so this run has to find it and skip the
  // ApplyServer command; the instance count stays at 1.
  const size_t second = Mark();
  host.RunGeneric("KZ:CharSelectManagerOpen", "");
  EXPECT_TRUE(Since(second, "command ApplyServer").empty()) << "an instance exists already";
  EXPECT_EQ(host.Masters().Instances().size(), 1u);
}

TEST_F(CspMasterTest, OpenCommandDoesNothingMoreWhenTheHostAddsNoInstance) {
  host.RefuseCommands("ApplyServer *");
  // The command answers 1 here just as it does when an instance is added, so the answer does not
  // tell the two outcomes apart. The empty instance list and the single error line do.
  EXPECT_EQ(host.RunGeneric("KZ:CharSelectManagerOpen", ""), 1);
  EXPECT_TRUE(host.Masters().Instances().empty());
  EXPECT_EQ(host.Log().Starting("error ").size(), 1u) << "the refusal's error line";
}

const char kViewTitle[] = "KZ:CharSelectManager(1.50) build 250619";

class CspViewsTest : public CspMasterTest {
protected:
  // Counts views by their title. Each panel adds 1 when the title matches and the panel is open,
  // and 0 otherwise, because && binds tighter than +=. A change to the title text has to be made
  // in kViewTitle too, or the count drops to 0.
  int OpenViews() {
    int open = 0;
    for (const auto &panel : host.Panels().Panels())
      open += panel->title == kViewTitle && panel->open;
    return open;
  }
  // Adds an instance by command, without the Open command, and returns the host's id for it. The
  // check is a non-fatal EXPECT because GoogleTest's fatal assertions need a function that returns
  // void; 0 is returned when no instance exists.
  int AddInstance() {
    host.UserCommand("ApplyServer MasterHandler KZ:CharSelectManager");
    const std::vector<sim::MasterInstance> &instances = host.Masters().Instances();
    EXPECT_FALSE(instances.empty()) << "the host made no instance";
    return instances.empty() ? 0 : instances.back().id;
  }
};

TEST_F(CspViewsTest, OpenCommandOpensAViewOnlyForAnInstanceThatShowsNone) {
  host.RunGeneric("KZ:CharSelectManagerOpen", "");
  ASSERT_EQ(OpenViews(), 1);
  const int second = AddInstance();
  const size_t mark = Mark();
  // The first instance already shows its view, so this run has work only for the second one. One
  // "panel open" line and a total of two also show that adding the instance by command opened no
  // view by itself.
  host.RunGeneric("KZ:CharSelectManagerOpen", "");
  EXPECT_EQ(Since(mark, "panel open ").size(), 1u);
  EXPECT_EQ(OpenViews(), 2);
  // Removing the second instance reveals the owner of the new view: had the view gone to the first
  // instance, two would still be open.
  ASSERT_TRUE(host.Masters().Remove(second));
  EXPECT_EQ(OpenViews(), 1) << "the new view was the second instance's";
}

TEST_F(CspViewsTest, InterfaceOpensTheFirstClosedViewUntilAllTenAreOpen) {
  const int id = AddInstance();
  host.RunGeneric("KZ:CharSelectManagerOpen", "");
  // The Open command has supplied the first view, so nine interface calls, for totals 2 to 10,
  // fill all ten. The call after the loop is the first one that finds no closed view.
  for (int open = 2; open <= 10; ++open) {
    EXPECT_EQ(host.Masters().OpenInterface(id), AFUNC_OK);
    EXPECT_EQ(OpenViews(), open) << "another view is open already";
  }
  const size_t mark = Mark();
  EXPECT_EQ(host.Masters().OpenInterface(id), AFUNC_OK);
  EXPECT_NE(host.Masters().Find(id)->interfacePanel, nullptr) << "the XPanel all the same";
  EXPECT_TRUE(Since(mark, "panel open ").empty()) << "all ten are open";
  EXPECT_EQ(OpenViews(), 10);
}

// Panel services whose open answers 0 though the panel opened; they outlive the test's host.
LWPanelFuncs g_realPanels, g_answeringZero;
// Forwards to the host's real open and throws its answer away. It is a plain function working on
// globals because the service table holds a C function pointer, which cannot carry captured state.
int OpenAnsweringZero(LWPanelID panel, int flags) {
  g_realPanels.open(panel, flags);
  return 0;
}

TEST_F(CspViewsTest, OneOpenOpensOneViewWhateverTheHostAnswers) {
  // Both tables start as copies of the host's, so the services other than open behave as usual.
  // g_realPanels has to be filled before a panel is opened, since the replacement calls through
  // it.
  g_realPanels = g_answeringZero = host.PanelFuncs();
  g_answeringZero.open = OpenAnsweringZero;
  host.SetService("LWPanelServices 3", &g_answeringZero);
  const int id = AddInstance();
  // Code that took the 0 for a failure and went on to the next closed view would leave more than
  // one view open here, and more than two after the interface call below.
  host.RunGeneric("KZ:CharSelectManagerOpen", "");
  EXPECT_EQ(OpenViews(), 1) << "the Open command";
  EXPECT_EQ(host.Masters().OpenInterface(id), AFUNC_OK);
  EXPECT_EQ(OpenViews(), 2) << "the master interface";
}

TEST_F(CspMasterTest, InstanceCallbacks) {
  host.UserCommand("ApplyServer MasterHandler KZ:CharSelectManager");
  host.UserCommand("ApplyServer MasterHandler KZ:CharSelectManager");
  ASSERT_EQ(host.Masters().Instances().size(), 2u);
  // The two records are copied, not referenced: Remove and Clear below change the host's list, and
  // the handler and instance pointers of b are still needed after a has been removed.
  const sim::MasterInstance a = host.Masters().Instances()[0];
  const sim::MasterInstance b = host.Masters().Instances()[1];
  // The copy callback reports failure by returning a text. Two instances give the "not supported"
  // text, while a null on either side gives the other one, so the null check comes before the
  // refusal.
  EXPECT_STREQ(a.handler.inst->copy(a.instance, b.instance), "Copy not supported !");
  EXPECT_STREQ(a.handler.inst->copy(nullptr, b.instance), "Couldn't copy data !");
  EXPECT_STREQ(a.handler.inst->copy(a.instance, nullptr), "Couldn't copy data !");
  EXPECT_EQ(a.handler.type, LWMAST_SCENE);
  EXPECT_EQ(a.handler.item, nullptr);
  LWMasterAccess access{LWEVNT_COMMAND, const_cast<char *>("Refresh"), nullptr, nullptr};
  EXPECT_EQ(a.handler.event(a.instance, &access), 0.0);
  a.handler.inst->destroy(nullptr); // does nothing
  EXPECT_TRUE(host.Masters().Remove(a.id));
  EXPECT_STREQ(b.handler.inst->descln(b.instance), "KZ:CharSelectManager(1.50)");
  // b is the last instance left. The two destroy lines are one for Remove and one for Clear; the
  // direct call with null above adds none.
  host.Masters().Clear();
  EXPECT_EQ(host.Log().Starting("instance destroy ").size(), 2u);
}

TEST_F(CspMasterTest, ActivationsCheckTheirVersion) {
  // The record starts zeroed, so a null inst after the refused activation shows that the version
  // is checked before the handler is filled in.
  LWMasterHandler record{};
  EXPECT_EQ(host.Activate("MasterHandler", "KZ:CharSelectManager", 4, &record), AFUNC_BADVERSION);
  EXPECT_EQ(record.inst, nullptr) << "nothing is filled in";
  EXPECT_EQ(host.Activate("MasterInterface", "KZ:CharSelectManager", 6, nullptr), AFUNC_BADVERSION);
  // Version 5 passes the version check, which leaves the missing locale service as the cause of
  // failure. The answer therefore changes from AFUNC_BADVERSION to AFUNC_BADGLOBAL.
  host.RefuseService("Locale Info");
  EXPECT_EQ(host.Activate("MasterHandler", "KZ:CharSelectManager", 5, &record), AFUNC_BADGLOBAL);
}

TEST_F(CspMasterTest, InterfaceWithoutAnInstanceReturnsTwo) {
  EXPECT_EQ(host.Masters().OpenInterface(0), AFUNC_BADGLOBAL);
  // The record's own address serves as an instance pointer that is not null yet names no instance.
  // The module has to look the pointer up among its live instances before it reads through it.
  LWInterface stale{reinterpret_cast<LWInstance>(&stale), nullptr, nullptr, nullptr};
  EXPECT_EQ(host.Activate("MasterInterface", "KZ:CharSelectManager", 5, &stale), AFUNC_BADGLOBAL)
      << "an instance the module does not know is not used";
}

TEST_F(CspMasterTest, InterfaceReturnsAnXPanelWithAFileListButton) {
  host.UserCommand("ApplyServer MasterHandler KZ:CharSelectManager");
  ASSERT_FALSE(host.Masters().Instances().empty());
  const int id = host.Masters().Instances().back().id;
  EXPECT_EQ(host.Masters().OpenInterface(id), AFUNC_OK);
  const sim::SimXPanel *panel = host.Panels().FindXPanel("FileList");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(host.Masters().Find(id)->interfacePanel, panel);
  EXPECT_EQ(panel->type, LWXP_VIEW);
  EXPECT_EQ(panel->panelLabel, "KZ:CharSelectManager");
  ASSERT_EQ(panel->controls.size(), 1u);
  EXPECT_EQ(panel->controls[0].cid, 0x8001u);
  EXPECT_TRUE(host.Log().Contains("xpanel create 1 \"FileList\""));
  ASSERT_EQ(panel->notify.size(), 1u);
  EXPECT_TRUE(panel->described);
  // This has to be a fatal check: calling a null function pointer on the next line would crash the
  // whole test program instead of failing one test.
  ASSERT_NE(panel->get, nullptr);
  EXPECT_EQ(panel->get(panel->inst, 1), nullptr);
  EXPECT_EQ(panel->set(panel->inst, 1, nullptr), 0);
  ASSERT_EQ(panel->data.size(), 1u);
  EXPECT_NE(panel->inst, nullptr);
  EXPECT_EQ(panel->data[0].second, panel->inst) << "the File list object is view and client data";
}

TEST_F(CspMasterTest, FileListButtonOfADestroyedInstanceDoesNothing) {
  host.UserCommand("ApplyServer MasterHandler KZ:CharSelectManager");
  ASSERT_FALSE(host.Masters().Instances().empty());
  const int id = host.Masters().Instances().back().id;
  ASSERT_EQ(host.Masters().OpenInterface(id), AFUNC_OK);
  sim::SimXPanel *panel = host.Panels().FindXPanel("FileList");
  ASSERT_NE(panel, nullptr);
  // The scripted dialog serves the first press, which shows that the button works while its
  // instance lives. The second press has no dialog prepared and must not ask for one.
  host.Panels().ScriptDialog("File list", [](sim::SimPanel &) { return true; });
  EXPECT_TRUE(host.Panels().PressXPanelButton(*panel, "FileList"));
  // Only the instance ends here. The XPanel stays with the host and still holds a pointer to the
  // File list object, which was a member of the instance, so the button's handler must check that
  // pointer before using it.
  host.Masters().Remove(id);
  EXPECT_TRUE(host.Panels().PressXPanelButton(*panel, "FileList"))
      << "the stale File list object is not touched (the sanitizers would see it)";
}

TEST(CspInstances, FileListOwnerIsFoundOnlyWhileItsInstanceLives) {
  using namespace lwp::csp;
  LWInstance a = CreateInstance(nullptr, nullptr, nullptr);
  LWInstance b = CreateInstance(nullptr, nullptr, nullptr);
  auto *first = static_cast<CCharSelectInstance *>(a);
  // The address is kept as a plain const void pointer because after DestroyInstance it may only be
  // compared, never read. FindFileListOwner has to work by comparing it with the File lists of the
  // live instances.
  const void *staleFileList = &first->fileList;
  EXPECT_EQ(FindFileListOwner(staleFileList), first);
  // g_charSelectInstances is global, so these exact counts hold only if tests that ran earlier in
  // the same process left it empty. This test destroys both of its instances for the same reason.
  EXPECT_EQ(g_charSelectInstances.GetCount(), 2u);
  DestroyInstance(a);
  EXPECT_EQ(FindFileListOwner(staleFileList), nullptr);
  EXPECT_EQ(g_charSelectInstances.GetCount(), 1u);
  EXPECT_EQ(g_charSelectInstances.GetAt(0), b) << "later entries move down";
  EXPECT_FALSE(IsLiveInstance(static_cast<CCharSelectInstance *>(a)));
  DestroyInstance(b);
  DestroyInstance(nullptr);
  EXPECT_EQ(g_charSelectInstances.GetCount(), 0u);
}

TEST_F(CspMasterTest, InterfaceWhoseXPanelIsRefusedReturnsTwo) {
  host.UserCommand("ApplyServer MasterHandler KZ:CharSelectManager");
  ASSERT_FALSE(host.Masters().Instances().empty());
  // Only create is replaced in a copy of the host's table. The failed activation must also leave
  // the instance's interfacePanel null, so the host is never handed an unfinished panel.
  LWXPanelFuncs refusing = *host.Panels().XPanelFuncs();
  refusing.create = [](int, LWXPanelControl *) -> LWXPanelID { return nullptr; };
  host.SetService("LWXPanel 3", &refusing);
  EXPECT_EQ(host.Masters().OpenInterface(host.Masters().Instances().back().id), AFUNC_BADGLOBAL);
  EXPECT_EQ(host.Masters().Instances().back().interfacePanel, nullptr);
}

// --- Scene state -------------------------------------------------------------------------------

TEST_F(CspMasterTest, StateOfTwoPathsSavesAndLoadsIntoANewInstanceReadingBothInOrder) {
  const std::string a = dir.File("a.xml"), b = dir.File("b.xml");
  TempDir::Write(a, kOldFormat);
  TempDir::Write(b, "not xml");
  host.UserCommand("ApplyServer MasterHandler KZ:CharSelectManager");
  ASSERT_FALSE(host.Masters().Instances().empty());
  // State takes the version, the count and then the paths. The count is given separately so that
  // other tests can make it disagree with the paths that follow.
  const std::vector<uint8_t> stored = State(1, 2, {a, b});
  const size_t mark = Mark();
  host.Masters().LoadState(host.Masters().Instances().back(), stored);
  // The transcript writes bytes outside ASCII as \x escapes, hence the doubled backslashes. The
  // first of the two texts is the same as entry 7 of g_viewMessages in the Japanese locale.
  const int message = host.Log().Find(
      "message info \"\\x8b\\x8c\\x83o\\x81[\\x83W\\x83\\x87\\x83\\x93\\x82\\xcc\\x83"
      "f\\x81[\\x83^\\x82\\xc5\\x82\\xb7\" \"\\x90V\\x83o\\x81[\\x83W\\x83\\x87\\x83\\x93\\x82"
      "\\xc9\\x83R\\x83\\x93\\x83o\\x81[\\x83g\\x82\\xf0\\x8ds\\x82\\xa2\\x82\\xdc\\x82\\xb7\"",
      mark);
  const int dataError = host.Log().Find("status XML Data Error!", mark);
  // With message known to be 0 or more, the comparison below also fails when the data error line
  // is missing, since its index would be negative.
  ASSERT_GE(message, 0) << "A is read";
  EXPECT_LT(message, dataError) << "A is read before B";
  // B could not be parsed, yet its path stays in the list: saving writes what was listed, not what
  // was read successfully. A failed file is therefore not lost from the scene.
  EXPECT_EQ(host.Masters().SaveState(host.Masters().Instances().back()), stored);

  host.UserCommand("ApplyServer MasterHandler KZ:CharSelectManager");
  ASSERT_FALSE(host.Masters().Instances().empty());
  host.Masters().LoadState(host.Masters().Instances().back(), stored);
  EXPECT_EQ(host.Masters().SaveState(host.Masters().Instances().back()), stored);
}

TEST_F(CspMasterTest, StoredRecordsThatAreCutOrOdd) {
  // The last two cases mark the limit of a path: 511 bytes come back whole, and these 600 bytes
  // come back as their first 511.
  const std::string longPath(600, 'p');
  // Faults of the form {n, -1} make the n-th read fail: version is 1, count 2, first path 3,
  // second path 4. Faults of the form {0, n} end the data after n bytes. The two integers take 8
  // bytes, so 6 cuts the count and 12 cuts the path Bbb. Whatever version was stored, saving
  // writes version 1 and the count of paths that were kept.
  const struct {
    const char *what;
    std::vector<uint8_t> stored;
    sim::StateFaults faults;
    std::vector<uint8_t> saved;
  } cases[] = {
      {"count 3 with an empty second path",
       State(1, 3, {"A", "", "C"}),
       {},
       State(1, 2, {"A", "C"})},
      {"an unreadable count", State(1, 2, {"A", "B"}), {2, -1}, State(1, 0, {})},
      {"an unreadable version", State(1, 2, {"A", "B"}), {1, -1}, State(1, 0, {})},
      {"an unreadable second path", State(1, 2, {"A", "B"}), {4, -1}, State(1, 1, {"A"})},
      {"a record cut inside its count", State(1, 2, {"A"}), {0, 6}, State(1, 0, {})},
      {"a record cut inside a path", State(1, 2, {"A", "Bbb"}), {0, 12}, State(1, 1, {"A"})},
      {"a count of 0", State(7, 0, {"A"}), {}, State(1, 0, {})},
      {"a negative count", State(1, -1, {"A"}), {}, State(1, 0, {})},
      {"another version", State(2, 1, {"A"}), {}, State(1, 1, {"A"})},
      {"a path of exactly 511 bytes",
       State(1, 1, {longPath.substr(0, 511)}),
       {},
       State(1, 1, {longPath.substr(0, 511)})},
      {"a path longer than 511 bytes",
       State(1, 1, {longPath}),
       {},
       State(1, 1, {longPath.substr(0, 511)})},
  };
  for (const auto &c : cases) {
    host.UserCommand("ApplyServer MasterHandler KZ:CharSelectManager");
    ASSERT_FALSE(host.Masters().Instances().empty());
    const sim::MasterInstance &m = host.Masters().Instances().back();
    const size_t mark = Mark();
    // Set before each load, so a case with empty faults also clears those of the round before.
    host.Masters().Faults() = c.faults;
    host.Masters().LoadState(m, c.stored);
    EXPECT_EQ(host.Masters().SaveState(m), c.saved) << c.what;
    EXPECT_TRUE(Since(mark, "message ").empty()) << c.what;
    host.Masters().Clear();
  }
}

// A stored record whose count is far larger than what follows: reading stops at the end of the
// data instead of trying every promised path (two billion of them would freeze the host).
TEST(CspSceneState, ReadingStopsWhereTheStoredPathsEnd) {
  struct CFakeState {
    std::vector<std::string> strings;
    size_t next = 0;
    int stringReads = 0;
  } fake{{"A", ""}};
  // Only the callbacks that the file list needs are filled in; the others stay null, so
  // LoadFileList has to manage with readI4 and readStr.
  LWLoadState state{};
  state.readData = &fake;
  state.readI4 = [](void *, int *values, int n) {
    for (int i = 0; i < n; ++i)
      values[i] = 1000000; // the version is ignored; the count promises a million paths
    return n;
  };
  state.readStr = [](void *data, char *buf, int max) {
    auto &self = *static_cast<CFakeState *>(data);
    // Counted before the end check, so failed reads count too; next moves only when there is a
    // string to hand out.
    ++self.stringReads;
    if (self.next >= self.strings.size())
      return -1;
    const std::string &text = self.strings[self.next++];
    std::snprintf(buf, static_cast<size_t>(max), "%s", text.c_str());
    // The answer includes the terminating zero, so the empty path answers 1 and stays distinct
    // from the -1 that marks the end. The three reads answer 2 for "A", 1 for the empty path and
    // then -1.
    return static_cast<int>(text.size() + 1);
  };
  CPtrArray<CStr> paths;
  lw::LoadFileList(state, paths);
  ASSERT_EQ(paths.GetCount(), 1u);
  EXPECT_STREQ(paths.GetAt(0).Text(), "A");
  EXPECT_EQ(fake.stringReads, 3) << "the empty path is skipped, the failed read ends the list";
}

TEST_F(CspMasterTest, SavedSceneReloadsTheFileListAndReadsItsFiles) {
  const std::string a = dir.File("a.xml"), scene = dir.File("scene.json");
  TempDir::Write(a, kOldFormat);
  host.UserCommand("ApplyServer MasterHandler KZ:CharSelectManager");
  ASSERT_FALSE(host.Masters().Instances().empty());
  host.Masters().LoadState(host.Masters().Instances().back(), State(1, 1, {a}));
  ASSERT_TRUE(host.Masters().SaveScene(scene));
  // Taken after the first LoadState, which has already read the file and shown its message once.
  // The single message counted below therefore belongs to the scene load.
  const size_t mark = Mark();
  ASSERT_TRUE(host.Masters().LoadScene(scene));
  EXPECT_EQ(Since(mark, "instance destroy ").size(), 1u) << "the old instance ends";
  EXPECT_EQ(Since(mark, "instance create ").size(), 1u);
  EXPECT_EQ(Since(mark, "message info ").size(), 1u) << "the listed file is read again";
  EXPECT_EQ(host.Masters().SaveState(host.Masters().Instances().back()), State(1, 1, {a}));
}

// --- Locale texts ------------------------------------------------------------------------------

TEST(CspLocaleTexts, JapaneseOnlyForLocale1041) {
  sim::Host host;
  // Only the low 16 bits of the locale decide: 1041 is 0x0411, and 0x10411 has the same low half,
  // so both select Japanese. The neighbouring 1042 does not.
  const struct {
    uint32_t locale;
    bool japanese;
  } cases[] = {{1041, true}, {0x10411, true}, {1033, false}, {1042, false}, {0, false}};
  for (const auto &c : cases) {
    host.SetLocale(c.locale);
    // The tables are global and are filled again in each round. The Japanese rounds come first, so
    // the later ones also show that no Japanese text is left behind.
    lwp::csp::InitLocaleTexts(sim::Host::GlobalFunction());
    ASSERT_EQ(g_viewMenuTexts.size(), 4u);
    // 20 and 21 are the row counts that the menu tests see for the canvas and selection menus. The
    // Mode list's 3 includes its null end mark, so a name added there changes both the count and
    // the index of the mark.
    EXPECT_EQ(g_viewMenuCounts, (std::vector<int>{3, 20, 21, 3}));
    EXPECT_STREQ(g_viewLabels[0], "Charactor");
    EXPECT_STREQ(g_viewMenuTexts[lwp::csp::kCanvasMenu][10], "load...") << "same in both";
    EXPECT_STREQ(g_viewMenuTexts[lwp::csp::kModeMenu][1], "edit");
    EXPECT_EQ(g_viewMenuTexts[lwp::csp::kModeMenu][2], nullptr) << "the Mode list's end mark";
    if (c.japanese) {
      EXPECT_STREQ(g_viewLabels[3], "\x95\xa1\x90\xbb\x83x\x81[\x83X") << "CloneBase in CP 932";
      EXPECT_STREQ(g_viewMenuTexts[lwp::csp::kSelectionMenu][6], "delete");
      EXPECT_STREQ(g_viewMenuTexts[lwp::csp::kEditToolsMenu][2], "\x8ag\x91\xe5\x8fk\x8f\xac");
      EXPECT_STREQ(g_viewMessages[7], "\x8b\x8c\x83o\x81[\x83W\x83\x87\x83\x93\x82\xcc\x83"
                                      "f\x81[\x83^\x82\xc5\x82\xb7");
    } else {
      EXPECT_STREQ(g_viewLabels[3], "CloneBase") << c.locale;
      EXPECT_STREQ(g_viewMenuTexts[lwp::csp::kSelectionMenu][7], "edit tools");
      EXPECT_STREQ(g_viewMenuTexts[lwp::csp::kEditToolsMenu][0], "Mirror(Y axis)");
      EXPECT_STREQ(g_viewMessages[1], "Image %s not found.");
    }
  }
}

} // namespace
