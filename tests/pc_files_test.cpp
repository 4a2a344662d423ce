// clipPose XML files: the written bytes of every kind (golden files in tests/data/clippose), the
// object names taken from the scene, safe replacement of an old file, and the reader's rules
// (kinds, formats, old bases, repairs, numbers, code page 932 texts, hostile texts).
#include "support/PoseClipMaps.h"
#include "support/SceneHost.h"
#include "support/TempDir.h"

#include <common/lwtool2.h>
#include <platform/CodePage.h>
#include <platform/Com.h>
#include <poseclip/ClipPoseXml.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

using namespace lwp::poseclip;
using kztest::Map;
using kztest::Pose;
using kztest::TempDir;
using Strings = std::vector<std::string>;
using Values = std::vector<double>;

// Returns the file's bytes, so comparisons with it also cover line ends and the closing comment.
std::string Golden(const std::string &name) {
  return TempDir::Read(std::string(KZ_SOURCE_ROOT) + "/tests/data/clippose/" + name);
}

// The library of all.xml: Hero (one clone) with the clip set Walk, and Prop with an empty set.
CharacterList Library() {
  // Two names go with two clone lists: list 0 belongs to Hero and list 1 to Hero_B. Both lists
  // hold three channels, and each Walk pose has three values in the same order. Tests address
  // these entries by index, so a change of order here breaks them as well as the golden files.
  CPoseCharacter hero;
  hero.names = {"Hero", "Hero_B"};
  CClipSet &walk = hero.clipSets.emplace_back();
  walk.name = "Walk";
  walk.cloneMaps = {{Map("Handle", "Position.X", "", 0.5, 2.0), Map("Spine", "Rotation.H", "Body"),
                     Map("Ghost", "Position.Y", "Lost", -1.25)},
                    {Map("Handle", "Position.X", "", 0.5, 2.0), Map("Head", "Rotation.P", "Body"),
                     Map("Ghost2", "Position.Y")}};
  walk.poses = {Pose("Rest", {1, 2, 3}), Pose("Step", {-0.5, 1e20, 0})};
  CPoseCharacter prop;
  prop.names = {"Prop"};
  CClipSet &empty = prop.clipSets.emplace_back(2);
  empty.name = "Empty";
  empty.poses = {Pose("A", {}), Pose("B", {})};
  return {hero, prop};
}

// Changes the bindings in place by looking them up in the loaded scene. Once resolved, a bone is
// written with its object's current name; an unresolved binding such as "Ghost" is written with
// the object it stores.
void ResolveAll(CharacterList &characters) {
  for (CPoseCharacter &character : characters)
    ResolveClipSets(character.clipSets);
}

class PoseFilesTest : public kztest::SceneHostTest {
protected:
  void SetUp() override {
    // The globals are set up before the scene is loaded, and a failure here stops the test before
    // its body runs.
    ASSERT_TRUE(lw::InitGlobals(sim::Host::GlobalFunction()));
    LoadExample("rig.json");
  }

  // Parses the text; the test fails when the reader does not return `parsed`.
  CClipPoseFile Read(const std::string &text, bool parsed = true) {
    // The check is not fatal, because a function that returns a value cannot use ASSERT. The text
    // ends at its first zero byte, and the failure message shows 200 bytes since some tests pass a
    // megabyte.
    CClipPoseFile file;
    EXPECT_EQ(ReadClipPoseXml(file, text.c_str()), parsed) << text.substr(0, 200);
    return file;
  }
  // A file text of format 3.0 (or another) and the kind word with the given category content.
  static std::string Document(const std::string &body, const std::string &format = "3.0",
                              const std::string &data = "All") {
    // The body goes in unescaped, so callers write entities themselves. The Shift_JIS declaration
    // is what lets tests put raw code page 932 bytes into names.
    return "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\n<docroot><category type=\"clipPose\" "
           "data=\"" +
           data + "\" format=\"" + format + "\">" + body + "</category></docroot><!--EOF-->";
  }
  // One character "C" with one clip set "S" holding the given content.
  static std::string OneSet(const std::string &content) {
    return Document("<character name=\"C\"><clipset name=\"S\">" + content +
                    "</clipset></character>");
  }
  std::vector<std::string> Lines(const std::string &prefix) const {
    return host.Log().Starting(prefix);
  }

  // Being a member, the scope opens before SetUp and closes after the test body. It is declared
  // before `dir` and so outlives it.
  plat::CComScope com;
  TempDir dir;
};

// --- Writer --------------------------------------------------------------------------------------

TEST_F(PoseFilesTest, LibraryIsWrittenAsTheGoldenFileAndReadsBackEqual) {
  CharacterList library = Library();
  ResolveAll(library);
  // Both the text and a refusal flag come back; the bytes mean something once Refused() is false.
  const CClipPoseText text = ClipPoseFileText(kAll, library);
  ASSERT_FALSE(text.Refused());
  EXPECT_EQ(text.bytes, Golden("all.xml"));
  EXPECT_EQ(text.bytes.find('\r'), std::string::npos);
  // The last 11 bytes are one line feed and the ten characters of the closing comment.
  EXPECT_EQ(text.bytes.substr(text.bytes.size() - 11), "\n<!--EOF-->") << "no line feed after it";

  CClipPoseFile back = Read(text.bytes);
  EXPECT_EQ(back.format, "3.0");
  EXPECT_EQ(back.kind, kAll);
  // Bindings come out of the reader unresolved. They are resolved again so that the second text
  // takes its object names from the scene like the first, and the bytes can be equal.
  ResolveAll(back.characters);
  ASSERT_EQ(ClipPoseFileText(kAll, back.characters).bytes, text.bytes);
  ASSERT_EQ(back.characters.size(), 2u);
  const CClipSet &walk = back.characters[0].clipSets[0];
  EXPECT_EQ(back.characters[0].names, (Strings{"Hero", "Hero_B"}));
  EXPECT_EQ(walk.cloneMaps[0][1].object, "Body");
  EXPECT_EQ(walk.cloneMaps[0][2].object, "Lost") << "an unresolved binding keeps its object";
  EXPECT_EQ(walk.cloneMaps[1][2].object, "");
  // Exact comparison works because these values survive the ten-digit text without rounding.
  EXPECT_EQ(walk.poses[1].values, (Values{-0.5, 1e20, 0}));
  EXPECT_EQ(walk.poses[0].weight, 0.0);
}

TEST_F(PoseFilesTest, ClipSetAndPoseFilesHoldOneUnnamedCharacter) {
  CharacterList library = Library();
  ResolveAll(library);
  const CClipSet &walk = library[0].clipSets[0];
  // The save functions return 1 for a written file and 0 when it cannot be created, as the test
  // with the missing folder shows.
  ASSERT_EQ(SaveClipSetFile(walk, dir.File("set.xml")), 1);
  EXPECT_EQ(TempDir::Read(dir.File("set.xml")), Golden("clipset.xml"))
      << "clone 1, no clone line, every clone list of the set";
  // A pose holds values but no bindings, so the set it belongs to is passed along to supply them.
  ASSERT_EQ(SavePoseFile(walk.poses[1], walk, dir.File("pose.xml")), 1);
  EXPECT_EQ(TempDir::Read(dir.File("pose.xml")), Golden("pose.xml"));
  const CClipPoseFile pose = Read(Golden("pose.xml"));
  EXPECT_EQ(pose.kind, kPose);
  ASSERT_EQ(pose.characters.size(), 1u);
  // The character is there but unnamed: one empty name, not an empty list of names.
  EXPECT_EQ(pose.characters[0].names, Strings{""});
  ASSERT_EQ(pose.characters[0].clipSets.size(), 1u);
  EXPECT_EQ(pose.characters[0].clipSets[0].poses.size(), 1u);
  EXPECT_TRUE(Lines("error ").empty());
}

TEST_F(PoseFilesTest, BoneObjectComesFromTheSceneAndOtherItemsHaveNone) {
  CharacterList library = Library();
  ResolveAll(library);
  // A stored object on a binding resolved to an item that is no bone is not written.
  library[0].clipSets[0].cloneMaps[0][0].object = "Stale";
  // The rename comes after resolving, so "Torso" can reach the text only if the writer asks the
  // scene when it writes.
  host.GetScene().FindItem("Body")->name = "Torso";
  host.SceneChanged();
  const std::string bytes = ClipPoseFileText(kAll, library).bytes;
  EXPECT_NE(bytes.find("<map item=\"Spine\" channel=\"Rotation.H\" object=\"Torso\" "),
            std::string::npos)
      << "the object's current name, whatever the record holds";
  // "base" directly after "channel" proves that no object attribute was written between them, not
  // even an empty one.
  EXPECT_NE(bytes.find("<map item=\"Handle\" channel=\"Position.X\" base="), std::string::npos);
  EXPECT_EQ(bytes.find("Stale"), std::string::npos);
}

TEST_F(PoseFilesTest, NumbersAreFixedWithTenDigits) {
  // The text is never in exponent form: 1e20 gets its 21 digits in full. Digits past the tenth are
  // rounded away, so -1e-12 becomes zero but keeps its sign. NaN and infinity turn into plain
  // zero.
  const struct {
    double value;
    const char *text;
  } cases[] = {
      {0.0, "0.0000000000"},
      {1.0, "1.0000000000"},
      {-0.5, "-0.5000000000"},
      {1e20, "100000000000000000000.0000000000"},
      {1.23456789012345, "1.2345678901"},
      {-1e-12, "-0.0000000000"},
      {NAN, "0.0000000000"}, // no number the reader could take back
      {-INFINITY, "0.0000000000"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FormatFixed10(c.value), c.text) << c.value;
  // The largest double has 309 digits before the point: with the sign, the point and ten decimals
  // that makes 321 characters, which a formatting buffer must be able to hold.
  EXPECT_EQ(FormatFixed10(-1.7976931348623157e308).size(), 1u + 309 + 1 + 10);
}

TEST_F(PoseFilesTest, NumbersUseTheFullStopWhateverTheLocale) {
  // Locale names differ between systems, so a second spelling is tried. Without a comma locale the
  // test would prove nothing, hence the skip.
  const char *comma = std::setlocale(LC_ALL, "de_DE.UTF-8");
  if (!comma)
    comma = std::setlocale(LC_ALL, "German");
  if (!comma)
    GTEST_SKIP() << "no locale with a decimal comma on this machine";
  const std::string text = FormatFixed10(12.5);
  const double back = ParseDecimal(u"12.5");
  // The locale belongs to the whole process. It is put back before the checks, so that neither
  // they nor later tests run with a decimal comma.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(text, "12.5000000000");
  EXPECT_EQ(back, 12.5);
}

TEST_F(PoseFilesTest, ReservedCharactersAreEscapedAndReadBackUnchanged) {
  CharacterList library = Library();
  library[0].names[0] = "R&D <\"A\"> 'b'";
  library[0].clipSets[0].poses[0].name = "a&b";
  const std::string bytes = ClipPoseFileText(kAll, library).bytes;
  // Inside a double-quoted attribute, > and the apostrophe are legal as they are, and the writer
  // leaves them so; the ampersand, < and the double quote are replaced.
  EXPECT_NE(bytes.find("name=\"R&amp;D &lt;&quot;A&quot;> 'b'\" clone"), std::string::npos);
  EXPECT_NE(bytes.find("<clipdata name=\"a&amp;b\">"), std::string::npos);
  const CClipPoseFile back = Read(bytes);
  EXPECT_EQ(back.characters[0].names[0], "R&D <\"A\"> 'b'");
  // Names sort by byte value: capital S (0x53) comes before small a (0x61), so "a&b" moves from
  // place 0 to 1.
  EXPECT_EQ(FindPose(back.characters[0].clipSets[0].poses, "a&b"), 1u) << "sorted after Step";
}

TEST_F(PoseFilesTest, CodePage932NamesAreWrittenAsTheirBytesAndReadBack) {
  // The first character's second byte is the ASCII letter r, which must stay attached to its lead
  // byte. The escape \x98 ends there because r is no hexadecimal digit.
  const std::string arm = "\x98r", hiragana = "\x82\xa0"; // 腕, あ
  CharacterList library = Library();
  library[0].names = {arm, hiragana + "2"};
  library[0].clipSets[0].name = arm + hiragana;
  const std::string bytes = ClipPoseFileText(kAll, library).bytes;
  // The clone attribute counts the character itself: two names give clone="2".
  EXPECT_NE(bytes.find("<character name=\"" + arm + "\" clone=\"2\">"), std::string::npos);
  const CClipPoseFile back = Read(bytes);
  EXPECT_EQ(back.characters[0].names, (Strings{arm, hiragana + "2"}));
  EXPECT_EQ(back.characters[0].clipSets[0].name, arm + hiragana);
}

// --- Writing the file ----------------------------------------------------------------------------

TEST_F(PoseFilesTest, AnOverlongObjectNameRefusesTheSaveAndKeepsTheOldFile) {
  const std::string path = dir.File("lib.xml");
  TempDir::Write(path, "old");
  CharacterList library = Library();
  // Binding 2 of list 0 is "Ghost". The library is not resolved here, so the stored object is what
  // would be written, and 512 bytes is one more than the limit.
  library[0].clipSets[0].cloneMaps[0][2].object = std::string(512, 'o');
  // The refusal must leave the old file untouched: a name cut to 511 bytes on reading would no
  // longer match its object.
  EXPECT_FALSE(WriteClipPoseFile(path, kAll, library));
  EXPECT_EQ(TempDir::Read(path), "old");
  EXPECT_EQ(
      Lines("error "),
      Strings{"error clipPose file not saved, an object name is longer than 511 bytes: " + path});
  library[0].clipSets[0].cloneMaps[0][2].object = std::string(511, 'o');
  EXPECT_TRUE(WriteClipPoseFile(path, kAll, library)) << "511 bytes read back whole";
}

TEST_F(PoseFilesTest, SaveReplacesAnOldFileAndLeavesNothingBeside) {
  const std::string path = dir.File("lib.xml");
  TempDir::Write(path, "old");
  // The name with ".new" is occupied on purpose. The save has to go through another name, leaving
  // this file as it was and no leftover of its own.
  TempDir::Write(path + ".new", "a user's file");
  ASSERT_TRUE(WriteClipPoseFile(path, kAll, Library()));
  EXPECT_EQ(TempDir::Read(path).substr(0, 5), "<?xml");
  EXPECT_EQ(TempDir::Read(path + ".new"), "a user's file") << "another name is taken";
  EXPECT_FALSE(TempDir::Exists(path + ".new1"));
  // A missing folder makes creation fail: the result is 0, but unlike a refused or broken-off
  // write it adds no error line.
  EXPECT_EQ(SaveClipSetFile(Library()[0].clipSets[0], dir.File("missing/x.xml")), 0);
  EXPECT_TRUE(Lines("error ").empty()) << "a file that cannot be created shows no line";
}

#ifndef _WIN32
TEST_F(PoseFilesTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
  const std::string path = dir.File("full.xml");
  TempDir::Write(path, "old");
  // Files cannot grow past 100 bytes: the new text is cut short by the system.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Just the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards.
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool written = WriteClipPoseFile(path, kAll, Library());
  // Restored before the checks, since the limit holds for every file of the process, including a
  // log the test output may go to.
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(written);
  EXPECT_EQ(TempDir::Read(path), "old");
  // The half-written new file is removed as well, so a failed save leaves the folder as it was.
  EXPECT_FALSE(TempDir::Exists(path + ".new"));
  EXPECT_EQ(Lines("error "), Strings{"error clipPose file not saved: " + path});
}
#endif

// --- Reader --------------------------------------------------------------------------------------

TEST_F(PoseFilesTest, KindIsTheExactDataWord) {
  // The word is compared whole and with its case: "all" and "Pose " with a trailing blank are no
  // kind. Such a file still parses and still reports its format.
  const struct {
    const char *category;
    EDataKind kind;
  } cases[] = {
      {"data=\"All\"", kAll},
      {"data=\"Character\"", kCharacter},
      {"data=\"ClipSet\"", kClipSetKind},
      {"data=\"Pose\"", kPose},
      {"data=\"all\"", kNoKind},
      {"data=\"Pose \"", kNoKind},
      {"", kNoKind}, // a charSelectPanel file has no data attribute
  };
  for (const auto &c : cases) {
    const CClipPoseFile file =
        Read(std::string("<docroot><category ") + c.category + " format=\"3.0\"/></docroot>");
    EXPECT_EQ(file.kind, c.kind) << c.category;
    EXPECT_EQ(file.format, "3.0");
  }
}

TEST_F(PoseFilesTest, TextsThatAreNotReadAsALibrary) {
  // The last two texts are well-formed XML, so the reader returns true with no kind and no
  // characters. A caller must look at the kind as well as the result. A document type declaration
  // makes the whole text fail, so its entities never reach a name.
  const struct {
    const char *what;
    std::string text;
    bool parsed;
  } cases[] = {
      {"not XML", "this is no XML", false},
      {"empty text", "", false},
      {"cut short", Golden("all.xml").substr(0, 300), false},
      {"a document type declaration",
       "<!DOCTYPE docroot [<!ENTITY x \"boom\">]><docroot><category data=\"All\" format=\"3.0\">"
       "<character name=\"&x;\"/></category></docroot>",
       false},
      {"an external entity", "<!DOCTYPE docroot SYSTEM \"file:///etc/passwd\"><docroot/>", false},
      {"another root", "<root><category data=\"All\"><character/></category></root>", true},
      {"no category", "<docroot><character name=\"x\"/></docroot>", true},
  };
  for (const auto &c : cases) {
    CClipPoseFile file;
    // The record is filled beforehand to show that the reader clears it even when parsing fails;
    // otherwise a reused record would keep characters of an earlier file.
    file.format = "left over";
    file.characters.resize(2);
    EXPECT_EQ(ReadClipPoseXml(file, c.text.c_str()), c.parsed) << c.what;
    EXPECT_TRUE(file.characters.empty()) << c.what;
    EXPECT_EQ(file.kind, kNoKind) << c.what;
    EXPECT_EQ(file.format, "") << c.what;
  }
}

TEST_F(PoseFilesTest, NumbersReadAsTheCConversionOfDecimals) {
  // Reading stops at the first character that does not fit: "1e+" has no exponent digits and gives
  // 1, "0x10" stops at the x and gives 0, "1,5" gives 1. Words for infinity or NaN and values out
  // of range give 0, so no result is infinite.
  const struct {
    const char16_t *text;
    double value;
  } cases[] = {
      {u"1.5abc", 1.5}, {u"", 0.0},       {u" \t-2e3", -2000.0}, {u"+.5e1", 5.0},  {u"7.", 7.0},
      {u"1e", 1.0},     {u"1e+", 1.0},    {u"-", 0.0},           {u".", 0.0},      {u"0x10", 0.0},
      {u"nan", 0.0},    {u"inf", 0.0},    {u"1e999", 0.0},       {u"-1e999", 0.0}, {u"1e-999", 0.0},
      {u"1,5", 1.0},    {u"\uff11", 0.0}, // a full-width digit is no digit
  };
  for (const auto &c : cases)
    EXPECT_EQ(ParseDecimal(c.text), c.value) << "case with value " << c.value;
}

TEST_F(PoseFilesTest, MapDefaultsAndMissingAttributes) {
  const CClipPoseFile file = Read(
      OneSet("<binddata><map item=\"Handle\" channel=\"Position.X\"/>"
             "<map item=\"Handle\" channel=\"Position.Y\" object=\"\" base=\"1.5abc\" scale=\"\"/>"
             "</binddata><clipdata name=\"P\"><fcurve><key/></fcurve><fcurve><key value=\" 2\"/>"
             "</fcurve></clipdata><clipdata><fcurve><key value=\"1\"/></fcurve></clipdata>"));
  ASSERT_EQ(file.characters.size(), 1u);
  ASSERT_EQ(file.characters[0].clipSets.size(), 1u);
  const CClipSet &set = file.characters[0].clipSets[0];
  ASSERT_EQ(set.cloneMaps.size(), 1u);
  ASSERT_EQ(set.cloneMaps[0].size(), 2u);
  EXPECT_EQ(set.cloneMaps[0][0].base, 0.0);
  // A missing scale is 1, which leaves values unchanged, while a scale that is present but empty
  // reads as 0, as the second binding shows.
  EXPECT_EQ(set.cloneMaps[0][0].scale, 1.0);
  EXPECT_EQ(set.cloneMaps[0][1].base, 1.5);
  EXPECT_EQ(set.cloneMaps[0][1].scale, 0.0) << "an empty number text is 0";
  ASSERT_EQ(set.poses.size(), 2u);
  EXPECT_EQ(set.poses[0].name, "") << "sorted by name: the unnamed pose first";
  // The unnamed pose has one curve for two channels. The missing value is filled with 0, so that a
  // value and its binding always share an index.
  EXPECT_EQ(set.poses[0].values, (Values{1, 0})) << "filled to one value per channel";
  EXPECT_EQ(set.poses[1].values, (Values{0, 2})) << "a key without value is 0";
}

TEST_F(PoseFilesTest, OldFormatReadsClipSetsUnderTheCategoryWithTheirBaseData) {
  CClipPoseFile file = Read(Golden("format1.xml"));
  EXPECT_EQ(file.format, "1.0");
  // Format 1.0 puts its clip sets directly under the category; the reader gathers them in one
  // character, which is then named after the file.
  ASSERT_EQ(file.characters.size(), 1u);
  NameLegacyCharacters(file, "poses.xml");
  EXPECT_EQ(file.characters[0].names, Strings{"poses.xml"});
  const std::vector<CClipSet> &sets = file.characters[0].clipSets;
  ASSERT_EQ(sets.size(), 2u);
  const BindList &maps = sets[0].cloneMaps[0];
  ASSERT_EQ(maps.size(), 4u);
  // The base data has curves for three of the four channels, so the fourth keeps base 0. The
  // scales stay at the default of 1.
  const double bases[] = {0.25, 0.5, -1, 0}, scales[] = {1, 1, 1, 1};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(maps[i].base, bases[i]) << i << ": the last key of fcurve i; none past three";
    EXPECT_EQ(maps[i].scale, scales[i]) << i;
  }
  ASSERT_EQ(sets[0].poses.size(), 1u);
  EXPECT_EQ(sets[0].poses[0].values, (Values{1, 2, 3, 4}));
  ASSERT_EQ(sets[1].ChannelCount(), 1u);
  EXPECT_EQ(sets[1].cloneMaps[0][0].object, "Body");

  // Character elements in an old file do not read its clip sets once per element.
  std::string twice = Golden("format1.xml");
  // Two character elements go in before the first clip set. If they were followed in an old file,
  // both would collect the same sets; the result must stay one character with two sets.
  twice.insert(twice.find("<clipset"), "<character name=\"x\"/><character name=\"y\"/>");
  const CClipPoseFile again = Read(twice);
  ASSERT_EQ(again.characters.size(), 1u);
  EXPECT_EQ(again.characters[0].clipSets.size(), 2u);
}

TEST_F(PoseFilesTest, LegacyCharactersAreNamedAfterTheFile) {
  CClipPoseFile file = Read(Document("<character name=\"Hero\"><clone name=\"Copy\"/></character>"
                                     "<character name=\"Other\"/><character/>",
                                     "2.0"));
  // The first character takes the file name itself and later ones get a number counted from 1, so
  // names stay distinct. Clones keep theirs.
  NameLegacyCharacters(file, "poses.xml");
  ASSERT_EQ(file.characters.size(), 3u);
  EXPECT_EQ(file.characters[0].names, (Strings{"poses.xml", "Copy"})) << "clone names stay";
  EXPECT_EQ(file.characters[1].names, Strings{"poses.xml (1)"});
  EXPECT_EQ(file.characters[2].names, Strings{"poses.xml (2)"});

  CClipPoseFile current = Read(Document("<character name=\"Hero\"/>"));
  // A file of format 3.0 has names of its own, so the same call changes nothing.
  NameLegacyCharacters(current, "poses.xml");
  ASSERT_EQ(current.characters.size(), 1u);
  EXPECT_EQ(current.characters[0].names, Strings{"Hero"});
  EXPECT_TRUE(Read(Document("<clipset name=\"S\"/>")).characters.empty())
      << "format 3.0 without character elements reads nothing";
}

TEST_F(PoseFilesTest, ClipSetsAreRepairedWhenRead) {
  // Two equal bindings and one without channel keep one channel; the poses lose the values at
  // the removed places; clone lists longer or shorter than list 0 are cut or filled.
  const CClipPoseFile file = Read(Document(
      "<character name=\"C\"><clone name=\"K\"/><clipset>"
      "<binddata><map item=\"A\" channel=\"x\"/><map item=\"A\" channel=\"\"/>"
      "<map item=\"A\" channel=\"x\"/><map item=\"B\" channel=\"y\"/></binddata>"
      "<binddata><map item=\"A2\" channel=\"x\"/></binddata>"
      "<clipdata name=\"Z\"><fcurve><key value=\"1\"/></fcurve><fcurve><key value=\"2\"/></fcurve>"
      "<fcurve><key value=\"3\"/></fcurve><fcurve><key value=\"4\"/></fcurve>"
      "<fcurve><key value=\"5\"/></fcurve></clipdata>"
      "<clipdata name=\"A\"/></clipset></character>"));
  ASSERT_EQ(file.characters.size(), 1u);
  ASSERT_EQ(file.characters[0].clipSets.size(), 1u);
  const CClipSet &set = file.characters[0].clipSets[0];
  EXPECT_EQ(set.name, "UnnamedClipSet");
  // Of the bindings A/x, A without channel, A/x again and B/y, places 0 and 3 remain. The second
  // clone list has a single binding and is filled to the same two channels.
  ASSERT_EQ(set.ChannelCount(), 2u);
  EXPECT_EQ(set.cloneMaps[0][1].item, "B");
  EXPECT_TRUE(set.IsValid());
  ASSERT_EQ(set.poses.size(), 2u);
  EXPECT_EQ(set.poses[0].name, "A");
  EXPECT_EQ(set.poses[0].values, (Values{0, 0}));
  // Values follow the kept places: from 1, 2, 3, 4, 5 the ones at 0 and 3 stay, giving 1 and 4.
  // The fifth has no binding and is dropped.
  EXPECT_EQ(set.poses[1].values, (Values{1, 4}));
}

TEST_F(PoseFilesTest, NestedElementsAreReadOnceWhereTheFirstSearchFindsThem) {
  // Characters nested 100 deep, each with a clone and a clip set of one channel and one pose.
  std::string chain;
  // If each character collected all elements below it, these 100 levels would give 100 + 99 + ...
  // + 1 = 5050 clip sets instead of 100, and deeper files would grow with the square of their
  // depth.
  for (int i = 0; i < 100; ++i)
    chain += "<character name=\"C" + std::to_string(i) + "\"><clone name=\"K\"/>"
             "<clipset name=\"S\"><binddata><map item=\"I" + std::to_string(i) +
             "\" channel=\"x\"/></binddata><clipdata name=\"P\"><fcurve><key value=\"1\"/>"
             "</fcurve></clipdata></clipset>";
  for (int i = 0; i < 100; ++i)
    chain += "</character>";
  // A clip set inside another, with a binding and a pose each.
  const std::string inner =
      "<clipset name=\"Outer\"><binddata><map item=\"A\" channel=\"x\"/></binddata>"
      "<clipset name=\"Inner\"><binddata><map item=\"B\" channel=\"x\"/></binddata>"
      "<clipdata name=\"Q\"><fcurve><key value=\"2\"/></fcurve></clipdata></clipset>"
      "<clipdata name=\"P\"><fcurve><key value=\"1\"/></fcurve></clipdata></clipset>";
  const struct {
    const char *what;
    std::string text;
    size_t characters, clipSets, bindings, values; // every binding of every clone list
  } cases[] = {
      {"nested characters", Document(chain), 100, 100, 100, 100},
      {"a clip set in a clip set", Document("<character name=\"N\">" + inner + "</character>"), 1,
       2, 2, 2},
      {"the same in an old file", Document(inner, "1.0"), 1, 2, 2, 2},
  };
  for (const auto &c : cases) {
    const CClipPoseFile file = Read(c.text);
    size_t clipSets = 0, bindings = 0, values = 0;
    for (const CPoseCharacter &character : file.characters)
      for (const CClipSet &set : character.clipSets) {
        ++clipSets;
        for (const BindList &maps : set.cloneMaps)
          bindings += maps.size();
        // Zeros are left out because poses are filled with them. The keys in these texts are
        // nonzero, so the sum counts key elements that were read.
        for (const CClipData &pose : set.poses)
          values += std::count_if(pose.values.begin(), pose.values.end(),
                                  [](double v) { return v != 0; });
      }
    EXPECT_EQ(file.characters.size(), c.characters) << c.what;
    EXPECT_EQ(clipSets, c.clipSets) << c.what;
    EXPECT_EQ(bindings, c.bindings) << c.what << ": each map element once";
    EXPECT_EQ(values, c.values) << c.what << ": each key element once";
  }
  // The first search that finds an element keeps it: the outermost character holds every clone
  // and clip set, in document order; the ones inside it keep their names.
  const CClipPoseFile file = Read(Document(chain));
  ASSERT_EQ(file.characters.size(), 100u);
  // Its own name and the 100 clone names found below it make 101.
  EXPECT_EQ(file.characters[0].names.size(), 101u);
  ASSERT_EQ(file.characters[0].clipSets.size(), 100u);
  // Document order puts the innermost set last, so index 99 holds the binding written in the
  // deepest character.
  EXPECT_EQ(file.characters[0].clipSets[99].cloneMaps[0][0].item, "I99");
  EXPECT_EQ(file.characters[99].names, Strings{"C99"});
  EXPECT_TRUE(file.characters[99].clipSets.empty());
}

TEST_F(PoseFilesTest, TextsTheCodePageCannotHoldReadAsEmptyAndLongOnesAreCut) {
  std::string name;
  for (int i = 0; i < 300; ++i)
    name += "\x98r"; // 600 bytes
  const CClipPoseFile file =
      Read(Document("<character name=\"" + name +
                    "\"><clone name=\"caf&#xe9;\"/>"
                    "<clone name=\"&#x1F600;\"/><clone name=\"ok&#x3042;\"/></character>"));
  ASSERT_EQ(file.characters.size(), 1u);
  const Strings &names = file.characters[0].names;
  ASSERT_EQ(names.size(), 4u);
  // Each character takes two bytes: 255 of them fill 510, and one more would need 512, past the
  // 511 bytes a name may have. The cut falls between characters, never inside one.
  EXPECT_EQ(names[0].size(), 510u) << "255 whole characters";
  // One character that cannot be converted empties the whole name; "caf" is not kept as a
  // shortened one.
  EXPECT_EQ(names[1], "") << "no e with acute accent in code page 932";
  EXPECT_EQ(names[2], "");
  EXPECT_EQ(names[3], "ok\x82\xa0");
}

// A stray lead byte before a closing quote costs one character (U+30FB, written back as its
// two bytes): the name stays, and so does the rest of the file.
TEST_F(PoseFilesTest, StrayLeadByteCostsOneCharacterOfTheName) {
  // Decoded as a pair, the lead byte would swallow the closing quote and the rest of the markup
  // would be misread. Instead it becomes U+30FB alone, whichever lead byte it was: \x9f comes back
  // as \x81\x45 too.
  const CClipPoseFile file =
      Read(Document("<character name=\"Hero\x81\"><clipset name=\"Smile\x81\">"
                    "<clipdata name=\"Open\x9f\"/></clipset></character>"));
  ASSERT_EQ(file.characters.size(), 1u);
  EXPECT_EQ(file.characters[0].names[0], "Hero\x81\x45");
  ASSERT_EQ(file.characters[0].clipSets.size(), 1u);
  EXPECT_EQ(file.characters[0].clipSets[0].name, "Smile\x81\x45");
  ASSERT_EQ(file.characters[0].clipSets[0].poses.size(), 1u);
  EXPECT_EQ(file.characters[0].clipSets[0].poses[0].name, "Open\x81\x45");
}

TEST_F(PoseFilesTest, ReadingLeavesTheCLocale) {
  // With a null pointer setlocale only asks. The answer is copied into a string because later
  // calls may overwrite the buffer it points to.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  Read(Golden("all.xml"));
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

TEST_F(PoseFilesTest, HostileTextsEndWithoutACrashOrAHang) {
  std::string deep;
  for (int i = 0; i < 100000; ++i)
    deep += "<clipset>";
  CClipPoseFile file;
  // The result is not checked: what counts is that 100000 open elements neither exhaust the stack
  // nor take forever.
  ReadClipPoseXml(file, Document("<character>" + deep).c_str()); // unclosed: not XML
  std::string many;
  for (int i = 0; i < 20000; ++i)
    many += "<character/>";
  for (int i = 0; i < 2000; ++i)
    many += "<clipset/>";
  // Were the clip sets read once per character element, 20000 times 2000 would give 40 million
  // sets; an old file must yield its 2000 just once.
  const CClipPoseFile old = Read(Document(many, "1.0"));
  ASSERT_EQ(old.characters.size(), 1u);
  EXPECT_EQ(old.characters[0].clipSets.size(), 2000u);
  // A name of 1048576 single-byte characters is cut to the limit exactly, since no character
  // straddles it.
  const CClipPoseFile huge =
      Read(Document("<character name=\"" + std::string(1 << 20, 'n') + "\"/>"));
  ASSERT_EQ(huge.characters.size(), 1u);
  EXPECT_EQ(huge.characters[0].names[0].size(), kMaxTextBytes);
}

TEST_F(PoseFilesTest, LoadClipPoseFileReadsAFileByPath) {
  CClipPoseFile file;
  // A file that cannot be opened gives false, and the same record can be used for the next load.
  EXPECT_FALSE(LoadClipPoseFile(dir.File("missing.xml"), file));
  TempDir::Write(dir.File("all.xml"), Golden("all.xml"));
  ASSERT_TRUE(LoadClipPoseFile(dir.File("all.xml"), file));
  EXPECT_EQ(file.characters.size(), 2u);
}

} // namespace
