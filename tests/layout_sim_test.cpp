// layout-sim's scenario language as a scenario author meets it, played against the loaded
// module: refusal globs, the one escaping of transcript texts and scenario words, hidden and
// ghosted controls, failing scene loads, the folder that relative paths name, the view's
// buttons as the module keeps them, the work folder it may empty, its error texts and its
// inspection verbs.
#include "support/ModuleHost.h"
#include "support/Pictures.h"

#include <simhost/Scenario.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Panel lookups and scenario lines below name the view by this exact text. It holds spaces, so
// scenario lines must wrap it in double quotes to keep it one word.
const char kViewTitle[] = "KZ:CharSelectManager(1.50) build 250619";

// A picker of one character "Hero" with the tab "Body": a red 40 x 20 button "Head" at
// (50, 25) selecting "Head", and a translucent one with a code page 932 label and two lines.
const char kPickerXml[] =
    "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\n<docroot>\n"
    "<category type=\"charSelectPanel\" format=\"3.0\">\n"
    "<charactor name=\"Hero\" top=\"\" >\n"
    "<tab name=\"Body\" image=\"\" clone=\"\" type=\"0\">\n"
    "<item>\n<button u=\"50.00000\" v=\"25.00000\" w=\"40\" h=\"20\" tcol=\"0,0,0\" "
    "ncol=\"255,0,0\" nalp=\"100\" scol=\"0,255,0\" salp=\"100\" unsel=\"1\" clone=\"1\" "
    ">Head</button>\n<command>selectByName &quot;Head&quot;</command>\n</item>\n"
    "<item>\n<button u=\"12.50000\" v=\"75.00000\" w=\"30\" h=\"16\" tcol=\"255,255,255\" "
    "ncol=\"10,20,30\" nalp=\"40\" scol=\"1,2,3\" salp=\"55\" unsel=\"0\" clone=\"0\" "
    ">\x98\x72</button>\n<command>// a comment</command>\n"
    "<command>toggleItemVisibility true &quot;Hero&quot;</command>\n</item>\n"
    "</tab>\n</charactor>\n</category>\n</docroot>\n<!--EOF-->";

// A scene file whose character select File list names `path`.
std::string SceneWithFileList(const std::string &path) {
  // The state is a fixed prefix, then two lowercase hex digits per byte of the path, then "00" for
  // the zero byte that ends it. A path starting with 'p' (0x70) continues the prefix with "70".
  std::string hex = "0000000100000001";
  // The byte must be unsigned: a negative char would make c >> 4 negative and index before the
  // start of kDigits.
  for (const unsigned char c : path) {
    static const char kDigits[] = "0123456789abcdef";
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  // Since the path travels as hex digits, backslashes or quotes in it need no JSON escaping.
  return "{\"masters\": [{\"server\": \"KZ:CharSelectManager\", \"state\": \"" + hex + "00\"}]}";
}

// Binary mode keeps line ends and code page 932 bytes as given. The stream is a temporary, so the
// file is flushed and closed when the statement ends and a scenario can read it at once. The
// folder must already exist, and an existing file is replaced.
void Write(const std::string &path, const std::string &bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, so comparing it with expected content
// fails instead of throwing.
std::string Read(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Has(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

// Each Play runs a new Scenario against the same host. Open panels, the loaded scene and the log
// therefore carry over from one Play to the next within a test, while line numbers in error texts
// start again at 1.
class LayoutSimTest : public kztest::ModuleHostTest {
protected:
  void SetUp() override {
    ModuleHostTest::SetUp();
    // Follows the base set-up so that these settings are the ones that hold. Locale 1033 gives the
    // English labels, such as "Undo", that the tests match; a test that wants other labels changes
    // the locale before it opens the view.
    host.Panels().OnProblem(nullptr);
    host.SetLocale(1033);
  }
  // Plays the lines; false with `error` set when a line failed.
  bool Play(const std::string &text) {
    sim::Scenario scenario;
    const bool ok = scenario.Play(host, text);
    error = scenario.Error();
    return ok;
  }
  // Take a mark before an action and pass it to Since after it: the mark is the count of lines
  // logged so far, so earlier output stays out of the result.
  size_t Mark() const { return host.Log().Lines().size(); }
  // The prefix picks lines by how they begin and stays in the lines returned, so expected values
  // must include it.
  std::vector<std::string> Since(size_t from, const std::string &prefix = "") const {
    return LinesSince(from, prefix);
  }
  // Loads the picker through a scene's File list and opens the view.
  void OpenPicker() {
    // The scene is loaded before the open command, so the view finds the File list when it opens.
    // The list holds a full path here and does not depend on the current folder. A failing ASSERT
    // ends only this helper, not the test that called it.
    const std::string folder = kztest::TempFolder("layout-sim-picker");
    Write(folder + "picker.xml", kPickerXml);
    Write(folder + "scene.json", SceneWithFileList(folder + "picker.xml"));
    ASSERT_TRUE(Play("load-scene " + folder +
                     "scene.json\n"
                     "command Generic_KZ:CharSelectManagerOpen"))
        << error;
    ASSERT_NE(host.Panels().FindPanel(kViewTitle), nullptr);
  }

  // Holds the text of the latest play only; check it before playing anything else.
  std::string error;
};

TEST_F(LayoutSimTest, RefuseCommand_QuotedAndBareGlobsMatchTheWholeLine) {
  const struct {
    const char *rule;
    const char *command;
    bool refused;
  } kCases[] = {
      {"refuse-command \"Refresh *\"", "Refresh now", true},     // quotes are stripped
      {"refuse-command Refresh *", "Refresh now", true},         // a bare glob runs to the end
      {"refuse-command \"Refresh\"", "Refresh now", false},      // the whole line must match
      {"refuse-command \"Re?resh n*\"", "Refresh now", true},    // ? is one byte
      {"refuse-command \"Say \\\"hi\\\"\"", "Say \"hi\"", true}, // escaped quotes in the glob
  };
  for (const auto &c : kCases) {
    // The host outlives the row, so a glob left from an earlier row would still refuse "Refresh
    // now" and spoil the row that expects no refusal.
    host.ClearRefusals();
    const size_t mark = Mark();
    // A refused command does not fail the scenario: Play returns true either way, and the refusal
    // shows only as a "refused " line in the log.
    ASSERT_TRUE(Play(std::string(c.rule) + "\ncommand " + c.command)) << c.rule << ": " << error;
    EXPECT_EQ(Since(mark, "refused ").size(), c.refused ? 1u : 0u) << c.rule;
  }
  // Quotes end the glob, so the word "now" after them is an error, whereas the bare form takes the
  // rest of the line, spaces included.
  EXPECT_FALSE(Play("refuse-command \"Refresh\" now")) << "a quoted glob is one word";
  EXPECT_NE(error.find("usage: refuse-command"), std::string::npos) << error;
}

TEST_F(LayoutSimTest, SplitWords_DecodeTheTranscriptsEscapesInEveryWord) {
  // The compiler removes one level of backslashes first. The source text "\\x41x" reaches
  // SplitWords as \x41x, where 41 is the code of 'A' and the last x is an ordinary letter, giving
  // "Ax". "\\x4" has just one digit after the x and comes back unchanged.
  const struct {
    const char *text;
    std::vector<std::string> words;
  } kCases[] = {
      {"\"a \\\"b\\\"\" c", {"a \"b\"", "c"}},       // quoted word with escaped quotes
      {"\"\\x98\\x72\" \\x41x", {"\x98\x72", "Ax"}}, // \xNN in quoted and bare words
      {"\"back\\\\slash\" \"two\\nlines\\r\"", {"back\\slash", "two\nlines\r"}},
      {"C:\\dir\\file \"\\q\"", {"C:\\dir\\file", "\\q"}}, // other escapes stay as written
      {"\\x4 \\xzz", {"\\x4", "\\xzz"}},                   // \x needs two hex digits
  };
  for (const auto &c : kCases)
    EXPECT_EQ(sim::Scenario::SplitWords(c.text), c.words) << c.text;
}

TEST_F(LayoutSimTest, EveryTranscriptLineIsPlainTextAndItsTextsTypeBack) {
  // Must come before OpenPicker, because the expected label below is the Japanese one and SetUp
  // chose English.
  host.SetLocale(1041); // Japanese labels, in code page 932
  OpenPicker();
  ASSERT_TRUE(Play(std::string("button \"") + kViewTitle +
                   "\" #4\n" // "Update"
                   "command StatusMsg caf\\xe9 \\\\ \"done\"\n"
                   "note a\\x82b"))
      << error;
  // Covers the whole log, including what opening the picker wrote, and allows bytes 0x20 to 0x7E.
  // A raw code page 932 byte, a tab or a line break inside a line would fail.
  for (const auto &line : host.Log().Lines())
    for (const unsigned char c : line)
      ASSERT_TRUE(c >= 0x20 && c < 0x7F) << "not plain text: " << line;
  EXPECT_TRUE(host.Log().Contains("user StatusMsg caf\\xe9 \\\\ \"done\""));
  EXPECT_TRUE(host.Log().Contains("status caf\\xe9 \\\\ \"done\""));
  EXPECT_TRUE(host.Log().Contains("# a\\x82b"));

  // The label is the four bytes 8D 58 90 56. Only 8D and 90 fall outside plain text and are
  // escaped; 58 and 56 are the second bytes of their characters but print as the letters X and V.
  const std::string pressed = std::string("control \"") + kViewTitle + "\" \"\\x8dX\\x90V\" \"\"";
  // Searching from 0 also shows that opening the view logged no control line of its own; the press
  // of #4 is the only one.
  EXPECT_EQ(Since(0, "control "), std::vector<std::string>{pressed});
  const size_t mark = Mark();
  ASSERT_TRUE(Play(std::string("button \"") + kViewTitle + "\" \"\\x8dX\\x90V\"")) << error;
  EXPECT_EQ(Since(mark, "control "), std::vector<std::string>{pressed})
      << "the label copied from the transcript names the control again";
}

TEST_F(LayoutSimTest, HiddenAndGhostedControls_CannotBePressedOrSet) {
  OpenPicker();
  const std::string undo = std::string("button \"") + kViewTitle + "\" #8";
  // Taken after the view is open, so the count at the end covers just the lines played by this
  // test.
  const size_t mark = Mark();
  EXPECT_FALSE(Play(undo)) << "use mode does not draw Undo";
  EXPECT_NE(error.find("control \"Undo\" is hidden"), std::string::npos) << error;
  ASSERT_TRUE(Play("view-pick mode 1")) << error;
  EXPECT_FALSE(Play(undo)) << "edit mode without history ghosts Undo";
  EXPECT_NE(error.find("control \"Undo\" is ghosted"), std::string::npos) << error;
  EXPECT_FALSE(Play("view-pick clone 0")) << "edit mode hides the clone selector";
  EXPECT_NE(error.find("the view's clone popup is hidden"), std::string::npos) << error;
  EXPECT_FALSE(Play(std::string("set-value \"") + kViewTitle + "\" #3 0"));
  EXPECT_NE(error.find("is hidden"), std::string::npos) << error;
  // The four failed lines stop in the scenario and log no "control " line. The one that is counted
  // comes from "view-pick mode 1".
  EXPECT_EQ(Since(mark, "control ").size(), 1u) << "only the Mode choice reached the module";
}

TEST_F(LayoutSimTest, LoadScene_MissingOrBrokenFileFailsItsLineAndKeepsTheScene) {
  const std::string folder = kztest::TempFolder("layout-sim-load");
  // Each row gets further than the one before: no file, no JSON, JSON that is a list, a wrong
  // "masters", a master without a server, a state with a letter that is no hex digit, and last a
  // wrong "objects". Masters are counted from 1 in the reasons.
  const struct {
    const char *name;
    const char *text; // null: no such file
    const char *reason;
  } kCases[] = {
      {"missing.json", nullptr, "cannot read it"},
      {"text.json", "not json", "not a JSON object"},
      {"list.json", "[1, 2]", "not a JSON object"},
      {"masters.json", "{\"masters\": 3}", "\"masters\" is not a list"},
      {"server.json", "{\"masters\": [{\"state\": \"00\"}]}", "master 1: no server name"},
      {"hex.json", "{\"masters\": [{\"server\": \"KZ:CharSelectManager\", \"state\": \"0g\"}]}",
       "master 1: the state is no text of hex digit pairs"},
      {"items.json", "{\"objects\": 5}", "objects"},
  };
  // Opens the view first, so that there is an instance which a failed load could wrongly replace.
  ASSERT_TRUE(Play("command Generic_KZ:CharSelectManagerOpen")) << error;
  for (const auto &c : kCases) {
    if (c.text)
      Write(folder + c.name, c.text);
    const size_t mark = Mark();
    EXPECT_FALSE(Play("load-scene " + folder + c.name + "\nnote never")) << c.name;
    EXPECT_NE(error.find("line 1: load-scene " + folder + c.name + ": "), std::string::npos)
        << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    // Compares everything logged since the mark, not a selection, so any further line, such as one
    // from the note or from a changed instance, fails the row.
    EXPECT_EQ(Since(mark),
              std::vector<std::string>{"scene load failed \"" + folder + c.name + "\""})
        << "the old instance stays";
  }
}

TEST_F(LayoutSimTest, RelativePaths_NameTheScenarioFolderThenTheWorkFolder) {
  const std::string folder = kztest::TempFolder("layout-sim-paths");
  Write(folder + "picker.xml", kPickerXml);
  Write(folder + "rig.json", "{\"objects\": [{\"name\": \"Head\"}]}");
  Write(folder + "scene.json", SceneWithFileList("picker.xml"));
  // The same file name is saved before and after the work-folder line to show where each save
  // lands. The click at x 165 hits "Head", whose u of 50 percent is the middle of a canvas 330
  // pixels wide.
  Write(folder + "play.scenario", "locale 1033\n"
                                  "load-scene scene.json\n"
                                  "scene rig.json\n"
                                  "command Generic_KZ:CharSelectManagerOpen\n"
                                  "view-click 165 90\n"
                                  "save-scene saved.json\n"
                                  "work-folder\n"
                                  "copy-file picker.xml copied.xml\n"
                                  "save-scene saved.json\n");
  // The work-folder line takes no argument, so the folder has to be set before the file is played.
  sim::SetWorkFolder(folder + "work");
  const fs::path before = fs::current_path();
  sim::Scenario scenario;
  // PlayFile is used instead of the fixture's Play because the relative paths need a scenario file
  // whose folder they can name.
  const bool ok = scenario.PlayFile(host, folder + "play.scenario");
  // The setting lies outside the Scenario object and would last into later tests. It is cleared
  // before the ASSERT, which can leave the test early.
  sim::SetWorkFolder("");
  ASSERT_TRUE(ok) << scenario.Error();
  EXPECT_EQ(fs::current_path(), before) << "the test's own folder is back";
  EXPECT_TRUE(host.Log().Contains("scene rig.json"));
  EXPECT_TRUE(host.Log().Contains("selection \"Head\""))
      << "the File list's relative path read the picker beside the scenario";
  EXPECT_TRUE(fs::exists(folder + "saved.json")) << "before work-folder: beside the scenario";
  EXPECT_TRUE(fs::exists(folder + "work/saved.json")) << "after it: in the work folder";
  EXPECT_TRUE(fs::exists(folder + "work/copied.xml")) << "copy-file reads beside the scenario";
}

TEST_F(LayoutSimTest, ShowButtons_PrintsEveryFieldAndFollowsAnEdit) {
  // Runs before OpenPicker on purpose: without an open view the verb has nothing to print and must
  // fail.
  EXPECT_FALSE(Play("show-buttons"));
  EXPECT_NE(error.find("no character select view is open"), std::string::npos) << error;
  OpenPicker();
  size_t mark = Mark();
  ASSERT_TRUE(Play("show-buttons")) << error;
  // Numbers lose their trailing zeros, so 12.50000 prints as 12.5, and &quot; in the file becomes
  // a quote that the transcript escapes. The label bytes 98 72 print as \x98r because 72 is the
  // letter r.
  EXPECT_EQ(Since(mark),
            (std::vector<std::string>{
                "view \"Hero\" \"Body\" buttons 2",
                "  button 0 \"Head\" u 50 v 25 w 40 h 20 tcol 0,0,0 ncol 255,0,0 nalp 100 "
                "scol 0,255,0 salp 100 unsel 1 clone 1 lines 1",
                "    line \"selectByName \\\"Head\\\"\"",
                "  button 1 \"\\x98r\" u 12.5 v 75 w 30 h 16 tcol 255,255,255 ncol 10,20,30 "
                "nalp 40 scol 1,2,3 salp 55 unsel 0 clone 0 lines 2",
                "    line \"// a comment\"",
                "    line \"toggleItemVisibility true \\\"Hero\\\"\"",
            }));
  // Edit mode: dragging "Head" 33 canvas pixels right moves it by 33 / 330 of the width (the
  // canvas of a view opened at its minimum width).
  ASSERT_TRUE(Play("view-pick mode 1\nview-press 165 90\nview-drag 181 90\nview-drag 198 90\n"
                   "view-release 198 90"))
      << error;
  mark = Mark();
  ASSERT_TRUE(Play("show-buttons")) << error;
  const auto buttons = Since(mark, "  button 0 ");
  ASSERT_EQ(buttons.size(), 1u);
  // The pointer goes from 165 to 198, which is 10 percent of the width, so u changes from 50 to
  // 60; y stays at 90, so v stays 25. The 31 characters end at the first digit of the width 40,
  // which leaves the later fields out of this check.
  EXPECT_EQ(buttons[0].substr(0, 31), "  button 0 \"Head\" u 60 v 25 w 4") << buttons[0];
}

TEST_F(LayoutSimTest, WorkFolder_EmptiesOnlyAFolderItMadeAndRefusesAnyOtherBeforeTouchingIt) {
  const std::string folder = kztest::TempFolder("layout-sim-work");
  Write(folder + "source.txt", "abc");
  Write(folder + "play.scenario", "work-folder\n"
                                  "make-folder sub/deeper\n"
                                  "copy-file source.txt sub/deeper/copy.txt\n");
  // Leaves the work folder set after the play, so a later CheckWorkFolder judges the folder that
  // was played last.
  const auto play = [&](const std::string &workFolder) {
    sim::SetWorkFolder(workFolder);
    sim::Scenario scenario;
    const bool ok = scenario.PlayFile(host, folder + "play.scenario");
    error = scenario.Error();
    return ok;
  };

  // A user's folder that holds a file: refused as it stands.
  fs::create_directories(folder + "mine");
  Write(folder + "mine/notes.txt", "keep");
  // CheckWorkFolder takes no argument and looks at the folder set here. Calling it before any play
  // shows the refusal without running a scenario.
  sim::SetWorkFolder(folder + "mine");
  EXPECT_TRUE(Has(sim::CheckWorkFolder(), "not made by layout-sim")) << sim::CheckWorkFolder();
  EXPECT_FALSE(play(folder + "mine"));
  EXPECT_TRUE(Has(error, "line 1: the work folder ")) << error;
  EXPECT_TRUE(Has(error, "not made by layout-sim")) << error;
  EXPECT_EQ(Read(folder + "mine/notes.txt"), "keep");
  EXPECT_FALSE(fs::exists(folder + "mine/sub")) << "nothing after the refused line ran";

  // A folder it made, with files left from the last run: emptied and used again.
  ASSERT_TRUE(play(folder + "made")) << error;
  EXPECT_EQ(Read(folder + "made/sub/deeper/copy.txt"), "abc") << "make-folder made both levels";
  Write(folder + "made/leftover.txt", "old");
  // An empty text means the folder may be used. It is accepted although leftover.txt was not
  // written by a scenario: the folder as a whole counts, not each file in it.
  EXPECT_EQ(sim::CheckWorkFolder(), "");
  ASSERT_TRUE(play(folder + "made")) << error;
  EXPECT_FALSE(fs::exists(folder + "made/leftover.txt"));
  EXPECT_TRUE(fs::exists(folder + "made/sub/deeper/copy.txt"));

  // An empty folder is taken; a file in place of the folder is refused.
  fs::create_directories(folder + "empty");
  EXPECT_TRUE(play(folder + "empty")) << error;
  // Names a file where a folder is expected. It is the same source.txt that the scenario copies
  // from, so the check below also shows that the refusal left its bytes alone.
  EXPECT_FALSE(play(folder + "source.txt"));
  EXPECT_TRUE(Has(error, "is no folder")) << error;
  EXPECT_EQ(Read(folder + "source.txt"), "abc");
  sim::SetWorkFolder("");
}

TEST_F(LayoutSimTest, Errors_NameTheVerbAndTheWord) {
  // Several rows name the view's panel, so it has to be open.
  OpenPicker();
  const std::string folder = kztest::TempFolder("layout-sim-errors");
  Write(folder + "source.txt", "abc");
  const std::string view = std::string("\"") + kViewTitle + "\"";
  const struct {
    std::string line, error;
  } kCases[] = {
      {"view-click 12x 50", "line 1: view-click: '12x' is not a number"},
      {"view-band 1 2 3 4 sideways", "view-band: 'sideways' is no mouse button"},
      {"press " + view + " 10 y", "press: 'y' is not a number"},
      {"locale 10x4", "locale: '10x4' is not a number"},
      {"color-answer 1 0.5 x", "color-answer: 'x' is not a number"},
      {"remove-instance 1 2", "remove-instance: '2' is left over after the arguments"},
      {"resize " + view + " 300 200 9", "resize: '9' is left over after the arguments"},
      {"work-folder now", "work-folder: 'now' is left over after the arguments"},
      {"show-panel " + view + " extra", "show-panel: 'extra' is left over"},
      {"show-file \"two words", "line 1: show-file: a double quote is not closed"},
      {"refuse-command \"Refresh *", "usage: refuse-command"},
      {"copy-file " + folder + "missing.txt x.txt",
       "copy-file: cannot copy " + folder + "missing.txt: "},
      {"copy-file " + folder + "source.txt " + folder + "no/such/folder.txt",
       "copy-file: cannot copy " + folder + "source.txt to " + folder + "no/such/folder.txt: "},
  };
  for (const auto &c : kCases) {
    EXPECT_FALSE(Play(c.line)) << c.line;
    EXPECT_TRUE(Has(error, c.error)) << c.line << "\n" << error;
    if (c.error.back() == ' ') {
      // The match ends at its position plus its length, so a longer message means that some text
      // follows the colon and space.
      EXPECT_GT(error.size(), error.find(c.error) + c.error.size()) << "the system's reason";
    }
  }
  // A text that runs to the end of its line keeps a lone quote.
  EXPECT_TRUE(Play("note say \"hi\ncommand StatusMsg say \"hi")) << error;
  EXPECT_TRUE(host.Log().Contains("status say \"hi"));
}

TEST_F(LayoutSimTest, DialogScript_AMistakeNamesTheLineWhereTheScriptIsWritten) {
  EXPECT_FALSE(Play("command Generic_KZ:PoseClipOpen\n"
                    "button \"KZ:PoseClip(1.50) build 250619\" \"Edit\"\n"
                    "dialog \"New Character\" ok set-value \"New Character\" \"Name\" \"Hero\"; "
                    "set-value \"New Character\" \"Nmae\" \"x\"\n"
                    "note between\n"
                    "button \"KZ:PoseClip(Edit)\" \"#1\""));
  EXPECT_TRUE(Has(error, "line 5: the dialog script for \"New Character\" written on line 3, step "
                         "2: panel \"New Character\" has no control \"Nmae\""))
      << error;
}

TEST_F(LayoutSimTest, AnswersThatNothingUsed_FailTheScenarioAtItsEnd) {
  const std::string folder = kztest::TempFolder("layout-sim-unused");
  // No line here runs a command that could ask for an answer, so all five are left over. The error
  // therefore starts with "end:" instead of a line number, and menu-cancel is counted as a menu
  // choice.
  Write(folder + "unused.scenario", "file-answer x.xml\n"
                                    "message-answer yes\n"
                                    "color-answer 1 0 0\n"
                                    "menu-cancel\n"
                                    "dialog \"Never\" ok\n");
  sim::Scenario scenario;
  EXPECT_FALSE(scenario.PlayFile(host, folder + "unused.scenario"));
  EXPECT_EQ(scenario.Error(), "end: the scenario ended with answers that nothing used: 1 "
                              "file-answer, 1 message-answer, 1 color-answer, 1 menu choice, "
                              "the dialog script for \"Never\"");
}

TEST_F(LayoutSimTest, Help_ListsEveryVerbOnceInTheGroupsOfTheDocs) {
  std::map<std::string, std::string> groupOf;
  // emplace reports false in second when the verb is already in the map, which is how a verb
  // listed twice is caught.
  for (const sim::VerbHelp &verb : sim::VerbHelpTable())
    EXPECT_TRUE(groupOf.emplace(verb.verb, verb.group).second) << verb.verb << " twice";
  // The map yields its keys in sorted order, so the comparison also requires VerbNames to be
  // sorted.
  std::vector<std::string> helped;
  for (const auto &entry : groupOf)
    helped.push_back(entry.first);
  EXPECT_EQ(helped, sim::Scenario().VerbNames()) << "every verb, and only the verbs";

  // docs/layout-sim.md: a heading per group, each verb's row below its group's heading.
  const std::string docs = Read(KZ_SOURCE_ROOT "/docs/layout-sim.md");
  for (const auto &[verb, group] : groupOf) {
    const size_t heading = docs.find("\n### " + group + "\n");
    ASSERT_NE(heading, std::string::npos) << group;
    // find gives npos, the largest size_t, when nothing matches. For the last group next is npos
    // and the group runs to the end of the text. A row is written either with arguments or bare,
    // and min picks the form that exists; if both are missing, npos is not less than next and the
    // check fails.
    const size_t next = docs.find("\n### ", heading + 1);
    const size_t row = docs.find("\n| `" + verb + " ", heading);
    const size_t bare = docs.find("\n| `" + verb + "`", heading);
    EXPECT_LT(std::min(row, bare), next) << verb << " is not in the docs' group " << group;
  }
  // Every example scenario is named in the docs' table of examples.
  for (const auto &entry : fs::directory_iterator(KZ_SOURCE_ROOT "/examples")) {
    if (entry.path().extension() == ".scenario") {
      EXPECT_TRUE(Has(docs, "\n| `" + entry.path().stem().string() + "` | "))
          << entry.path().filename().string() << " is not in the docs' table of examples";
    }
  }
  const std::string help = sim::HelpText();
  EXPECT_TRUE(Has(help, "usage: layout-sim --module")) << help;
  EXPECT_TRUE(Has(help, "\nPanels:\n  press \"<panel>\" <x> <y>")) << help;
}

TEST_F(LayoutSimTest, Panels_AnOlderOneOfATitleIsNamedByNumberAndErasedControlsAreMarked) {
  LWPanelFuncs *funcs = host.Panels().PanelFuncs();
  LWPanelID older = funcs->create("Twin", funcs);
  LWPanelID newer = funcs->create("Twin", funcs);
  funcs->open(older, 0);
  funcs->open(newer, 0);
  // Numbers count from the newest panel of a title: #1 and the bare title are the newer panel, #2
  // is the older one. Resizing only #2 to 300 by 150 makes the two tell apart in the lines below.
  ASSERT_TRUE(Play("resize \"Twin#2\" 300 150")) << error;
  size_t mark = Mark();
  ASSERT_TRUE(Play("show-panel \"Twin#2\"\nshow-panel \"Twin#1\"\nshow-panel \"Twin\"")) << error;
  EXPECT_EQ(Since(mark), (std::vector<std::string>{"panel \"Twin\" at 0 0 size 300 150",
                                                   "panel \"Twin\" at 0 0 size 200 100",
                                                   "panel \"Twin\" at 0 0 size 200 100"}));
  EXPECT_FALSE(Play("show-panel \"Twin#3\""));
  EXPECT_TRUE(Has(error, "no panel \"Twin#3\"")) << error;
  // The test created these panels directly through the panel functions, so it also destroys them,
  // before the view is opened.
  funcs->destroy(newer);
  funcs->destroy(older);

  // The view in use mode erases Undo; edit mode without history ghosts it.
  OpenPicker();
  // Prints the panel again on each call, so it shows the present state of Undo. Without such a
  // line it returns an empty string, which makes the ends_with checks fail.
  const auto undoLine = [&] {
    const size_t from = Mark();
    EXPECT_TRUE(Play(std::string("show-panel \"") + kViewTitle + "\"")) << error;
    for (const std::string &line : Since(from))
      if (Has(line, " \"Undo\" "))
        return line;
    return std::string();
  };
  EXPECT_TRUE(undoLine().ends_with(" erased")) << undoLine();
  ASSERT_TRUE(Play("view-pick mode 1")) << error;
  EXPECT_TRUE(undoLine().ends_with(" ghosted")) << undoLine();
}

TEST_F(LayoutSimTest, ShowKeys_WritesAnItemsChannelsAtFullPrecisionByItsId) {
  const std::string folder = kztest::TempFolder("layout-sim-keys");
  // Both objects are called "Rig", so only the id can tell them apart. The second key leaves out
  // its shape and gives two params, to show that missing values print as 0 and that params are
  // filled up to four.
  Write(folder + "rig.json",
        "{\"objects\": [{\"name\": \"Rig\", \"bones\": [{\"name\": \"Arm\"}]},"
        " {\"name\": \"Rig\", \"channels\": [{\"name\": \"Blend\", \"value\": 0.1,"
        " \"keys\": [{\"time\": 0.5, \"value\": 0.30000000000000004, \"shape\": 3},"
        " {\"time\": 1, \"value\": -2, \"tension\": 0.25, \"params\": [1, 2]}]}]}]}");
  ASSERT_TRUE(Play("scene " + folder + "rig.json")) << error;
  size_t mark = Mark();
  ASSERT_TRUE(Play("show-keys 0x10000002")) << error;
  const auto lines = Since(mark);
  // One header, the Blend channel, its two keys and the nine channels from Position.X to Scale.Z
  // make 13 lines. The first "Rig" has no channel of its own besides those nine, hence 10 lines
  // further down.
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "keys \"Rig\" id 0x10000002") << "the second item of that name";
  EXPECT_EQ(lines[1], "  channel Blend value 0.1 keys 2");
  EXPECT_EQ(lines[2], "    key 0.5 0.30000000000000004 shape 3 tcb 0 0 0 params 0 0 0 0");
  EXPECT_EQ(lines[3], "    key 1 -2 shape 0 tcb 0.25 0 0 params 1 2 0 0");
  EXPECT_EQ(lines[4], "  channel Position.X value 0 keys 0");
  EXPECT_EQ(lines[12], "  channel Scale.Z value 1 keys 0");
  mark = Mark();
  ASSERT_TRUE(Play("show-keys 0x10000001")) << error;
  EXPECT_EQ(Since(mark).size(), 10u) << "an object's own channels, without its bones'";
  EXPECT_FALSE(Play("show-keys 0x10000009"));
  EXPECT_TRUE(Has(error, "show-keys: no item has the id 0x10000009")) << error;
}

TEST_F(LayoutSimTest, LoadModule_AFileThatDoesNotLoadGivesTheLoadersReason) {
  // A host of its own keeps the failed load away from the fixture's host, which already has the
  // module loaded.
  sim::Host other;
  EXPECT_FALSE(other.LoadModule("/no/such/folder/KZTools.p"));
  EXPECT_TRUE(Has(other.LoadError(), "cannot load /no/such/folder/KZTools.p: "))
      << other.LoadError();
  // A message longer than the fixed part proves that the loader's reason follows it, without tying
  // the test to the wording of one system.
  EXPECT_GT(other.LoadError().size(),
            std::string("cannot load /no/such/folder/KZTools.p: ").size());
}

} // namespace
