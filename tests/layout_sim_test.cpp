// layout-sim's scenario language as a scenario author meets it, played against the loaded
// module: refusal globs, the one escaping of transcript texts and scenario words, hidden and
// ghosted controls, failing scene loads, the folder that relative paths name, and the view's
// buttons as the module keeps them.
#include "support/ModuleHost.h"
#include "support/Pictures.h"

#include <simhost/Scenario.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Scenario lines quote this title and FindPanel looks it up by exact text, so when the module's
// version or build text changes, this constant has to change with it.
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
  // The state is written as pairs of hex digits. A fixed prefix comes first, then two digits for
  // each path byte, high half first ("p", 0x70, becomes "70"), and the "00" added at the end
  // closes the path with a zero byte. In this form a path's backslashes need no JSON escaping.
  std::string hex = "0000000100000001";
  // The bytes must be unsigned: with a signed char, a byte of 0x80 or more would turn into a
  // negative index into kDigits.
  for (const unsigned char c : path) {
    static const char kDigits[] = "0123456789abcdef";
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return "{\"masters\": [{\"server\": \"KZ:CharSelectManager\", \"state\": \"" + hex + "00\"}]}";
}

void Write(const std::string &path, const std::string &bytes) {
  // Binary mode keeps the code page 932 bytes and the line ends as given. The temporary stream
  // closes at the end of the statement, so the file is complete before a scenario reads it.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Tests play scenario text into the host, then judge it by the transcript: Mark takes the log's
// length before an action, and Since returns the lines added after it, filtered by prefix.
class LayoutSimTest : public kztest::ModuleHostTest {
protected:
  void SetUp() override {
    ModuleHostTest::SetUp();
    host.Panels().OnProblem(nullptr);
    // 1033 selects the English labels, such as "Undo", that the error texts below are matched
    // against. A test that wants other labels sets its locale before it opens the view.
    host.SetLocale(1033);
  }
  // Plays the lines; false with `error` set when a line failed.
  bool Play(const std::string &text) {
    // Each call uses a new Scenario, so only the host's state (scene, open view, refusals) carries
    // over from one Play to the next.
    sim::Scenario scenario;
    const bool ok = scenario.Play(host, text);
    error = scenario.Error();
    return ok;
  }
  size_t Mark() const { return host.Log().Lines().size(); }
  std::vector<std::string> Since(size_t from, const std::string &prefix = "") const {
    return LinesSince(from, prefix);
  }
  // Loads the picker through a scene's File list and opens the view.
  void OpenPicker() {
    // File names are appended to the folder as they are, so TempFolder's result has to end in a
    // separator.
    const std::string folder = kztest::TempFolder("layout-sim-picker");
    Write(folder + "picker.xml", kPickerXml);
    Write(folder + "scene.json", SceneWithFileList(folder + "picker.xml"));
    // The scene goes first, so the view opens on a File list that already names the picker. A
    // failing ASSERT here leaves only this helper, not the test that called it.
    ASSERT_TRUE(Play("load-scene " + folder +
                     "scene.json\n"
                     "command Generic_KZ:CharSelectManagerOpen"))
        << error;
    ASSERT_NE(host.Panels().FindPanel(kViewTitle), nullptr);
  }

  // Overwritten by every Play, successful or not, so a test must check it before it plays anything
  // else.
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
    // Refusals stay in the host between plays. Without this, the "Refresh *" of the first cases
    // would still refuse "Refresh now" in the third, which expects it to pass.
    host.ClearRefusals();
    const size_t mark = Mark();
    // A refused command does not fail its line: Play returns true either way, and only the
    // "refused" line in the transcript tells the two outcomes apart.
    ASSERT_TRUE(Play(std::string(c.rule) + "\ncommand " + c.command)) << c.rule << ": " << error;
    EXPECT_EQ(Since(mark, "refused ").size(), c.refused ? 1u : 0u) << c.rule;
  }
  // Bare text after refuse-command is taken to the end of the line, but a closing quote ends the
  // glob, so the extra word "now" is a usage error.
  EXPECT_FALSE(Play("refuse-command \"Refresh\" now")) << "a quoted glob is one word";
  EXPECT_NE(error.find("usage: refuse-command"), std::string::npos) << error;
}

// The texts are escaped twice, once for C++ and once for the scenario. \x takes exactly two
// digits, so \x41x gives "A" followed by a plain "x", while \x4 has too few and stays as typed.
// Backslashes that start no known escape also stay, which lets a path like C:\dir\file be typed
// bare.
TEST_F(LayoutSimTest, SplitWords_DecodeTheTranscriptsEscapesInEveryWord) {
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
  host.SetLocale(1041); // Japanese labels, in code page 932
  OpenPicker();
  // #4 picks the control by number, so this press works without knowing the Japanese label. The
  // \xe9 and \x82 typed here become single bytes, which the transcript must turn back into
  // escapes.
  ASSERT_TRUE(Play(std::string("button \"") + kViewTitle +
                   "\" #4\n" // "Update"
                   "command StatusMsg caf\\xe9 \\\\ \"done\"\n"
                   "note a\\x82b"))
      << error;
  // The whole log is checked, including the lines from loading and opening. Only 0x20 to 0x7E
  // pass, and the unsigned type keeps high bytes from comparing as negative.
  for (const auto &line : host.Log().Lines())
    for (const unsigned char c : line)
      ASSERT_TRUE(c >= 0x20 && c < 0x7F) << "not plain text: " << line;
  EXPECT_TRUE(host.Log().Contains("user StatusMsg caf\\xe9 \\\\ \"done\""));
  EXPECT_TRUE(host.Log().Contains("status caf\\xe9 \\\\ \"done\""));
  EXPECT_TRUE(host.Log().Contains("# a\\x82b"));

  // The label is four bytes, 8D 58 90 56. The second byte of each pair is printable ASCII, so it
  // appears as "X" and "V", and only 8D and 90 are escaped. The last quoted word is the control's
  // empty value.
  const std::string pressed = std::string("control \"") + kViewTitle + "\" \"\\x8dX\\x90V\" \"\"";
  EXPECT_EQ(Since(0, "control "), std::vector<std::string>{pressed});
  const size_t mark = Mark();
  // The label typed back in its escaped form must find the same control that #4 found and log an
  // identical line.
  ASSERT_TRUE(Play(std::string("button \"") + kViewTitle + "\" \"\\x8dX\\x90V\"")) << error;
  EXPECT_EQ(Since(mark, "control "), std::vector<std::string>{pressed})
      << "the label copied from the transcript names the control again";
}

TEST_F(LayoutSimTest, HiddenAndGhostedControls_CannotBePressedOrSet) {
  OpenPicker();
  const std::string undo = std::string("button \"") + kViewTitle + "\" #8";
  // Taken before the first refused press, so the count at the end covers every attempt in this
  // test.
  const size_t mark = Mark();
  EXPECT_FALSE(Play(undo)) << "use mode does not draw Undo";
  EXPECT_NE(error.find("control \"Undo\" is hidden"), std::string::npos) << error;
  // Switching the mode changes why Undo is refused: it is now drawn, but with nothing to undo it
  // is ghosted, and the error must name the new reason.
  ASSERT_TRUE(Play("view-pick mode 1")) << error;
  EXPECT_FALSE(Play(undo)) << "edit mode without history ghosts Undo";
  EXPECT_NE(error.find("control \"Undo\" is ghosted"), std::string::npos) << error;
  EXPECT_FALSE(Play("view-pick clone 0")) << "edit mode hides the clone selector";
  EXPECT_NE(error.find("the view's clone popup is hidden"), std::string::npos) << error;
  EXPECT_FALSE(Play(std::string("set-value \"") + kViewTitle + "\" #3 0"));
  EXPECT_NE(error.find("is hidden"), std::string::npos) << error;
  // Refused presses and values must leave no "control" line; the single one comes from "view-pick
  // mode 1".
  EXPECT_EQ(Since(mark, "control ").size(), 1u) << "only the Mode choice reached the module";
}

TEST_F(LayoutSimTest, LoadScene_MissingOrBrokenFileFailsItsLineAndKeepsTheScene) {
  const std::string folder = kztest::TempFolder("layout-sim-load");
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
  // Opens the view first, so there is a live instance that a failed load could wrongly replace.
  ASSERT_TRUE(Play("command Generic_KZ:CharSelectManagerOpen")) << error;
  for (const auto &c : kCases) {
    // With a null text nothing is written, so the load meets a file that does not exist.
    if (c.text)
      Write(folder + c.name, c.text);
    const size_t mark = Mark();
    // The second line shows that play stops at the first failure: had "note never" run, its text
    // would stand in the transcript and break the exact comparison below.
    EXPECT_FALSE(Play("load-scene " + folder + c.name + "\nnote never")) << c.name;
    EXPECT_NE(error.find("line 1: load-scene " + folder + c.name + ": "), std::string::npos)
        << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    // Compares everything logged since the mark, not just a prefix, so any trace of a scene being
    // cleared or rebuilt would fail the case.
    EXPECT_EQ(Since(mark),
              std::vector<std::string>{"scene load failed \"" + folder + c.name + "\""})
        << "the old instance stays";
  }
}

TEST_F(LayoutSimTest, RelativePaths_NameTheScenarioFolderThenTheWorkFolder) {
  const std::string folder = kztest::TempFolder("layout-sim-paths");
  Write(folder + "picker.xml", kPickerXml);
  Write(folder + "rig.json", "{\"objects\": [{\"name\": \"Head\"}]}");
  // The path inside the saved state is relative too, so the module's own file reading is tested
  // along with the scenario's commands.
  Write(folder + "scene.json", SceneWithFileList("picker.xml"));
  // saved.json is saved twice, before and after work-folder, so each save must land in a different
  // folder. The click at x 165 hits "Head", whose u of 50 is the middle of a canvas 330 wide, and
  // the item in rig.json gives its selectByName something to select.
  Write(folder + "play.scenario", "locale 1033\n"
                                  "load-scene scene.json\n"
                                  "scene rig.json\n"
                                  "command Generic_KZ:CharSelectManagerOpen\n"
                                  "view-click 165 90\n"
                                  "save-scene saved.json\n"
                                  "work-folder\n"
                                  "copy-file picker.xml copied.xml\n"
                                  "save-scene saved.json\n");
  sim::SetWorkFolder(folder + "work");
  const fs::path before = fs::current_path();
  sim::Scenario scenario;
  const bool ok = scenario.PlayFile(host, folder + "play.scenario");
  // The work folder is global to the simulator, so it is reset before the first ASSERT; an early
  // return would otherwise leave it set for later tests.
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
  // Played before OpenPicker, while no view exists, so the command has to fail with a message and
  // not print an empty list.
  EXPECT_FALSE(Play("show-buttons"));
  EXPECT_NE(error.find("no character select view is open"), std::string::npos) << error;
  OpenPicker();
  size_t mark = Mark();
  ASSERT_TRUE(Play("show-buttons")) << error;
  // Numbers lose their trailing zeros (12.50000 prints as 12.5). The second label's bytes 98 72
  // print as \x98r because 0x72 is a plain "r", and quotes inside command lines are escaped.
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
  // The drag runs from x 165 to 198, so u grows by 33 / 330, or 10 percent, from 50 to 60, and v
  // stays 25 because y never changes. The 31 characters end inside "w 40", which is enough to
  // require exactly "60" and "25".
  EXPECT_EQ(buttons[0].substr(0, 31), "  button 0 \"Head\" u 60 v 25 w 4") << buttons[0];
}

} // namespace
