// The edit panel's file commands against the simulated host: requester titles, preconditions,
// the kinds each load takes with its messages, and a library that goes through a save and a
// load unchanged.
#include "support/SceneHost.h"
#include "support/TempDir.h"

#include <common/lwtool2.h>
#include <platform/Com.h>
#include <platform/Files.h>
#include <poseclip/ClipPoseCommands.h>
#include <poseclip/ClipPoseXml.h>
#include <poseclip/PoseClipTexts.h>

#include <simhost/PanelHost.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace lwp::poseclip;
using kztest::TempDir;
using Strings = std::vector<std::string>;

// Reads the expected bytes from the source tree, so a comparison with them also covers layout and
// line ends.
std::string Golden(const std::string &name) {
  return TempDir::Read(std::string(KZ_SOURCE_ROOT) + "/tests/data/clippose/" + name);
}

// The library of tests/data/clippose/all.xml, as a load gives it.
CharacterList GoldenLibrary() {
  // Bindings are resolved against the scene that is loaded at the time, so this has to be called
  // after SetUp() has loaded the rig.
  CClipPoseFile file;
  EXPECT_TRUE(ReadClipPoseXml(file, Golden("all.xml").c_str()));
  for (CPoseCharacter &character : file.characters)
    ResolveClipSets(character.clipSets);
  return file.characters;
}

// Takes the first name of each character, so every character must have at least one.
Strings Names(const CharacterList &library) {
  Strings names;
  for (const CPoseCharacter &character : library)
    names.push_back(character.names.front());
  return names;
}

// The commands are called directly, without a panel. File requesters and dialogs get their answers
// from queues filled beforehand, and results are read from the host's log and from files in a
// temporary folder.
class PoseFileCommandsTest : public kztest::SceneHostTest {
protected:
  void SetUp() override {
    // The locale is set before the texts are initialised, because the expected titles and messages
    // are the English ones.
    host.SetLocale(1033);
    ASSERT_TRUE(lw::InitGlobals(sim::Host::GlobalFunction()));
    InitLocaleTexts(sim::Host::GlobalFunction());
    LoadExample("rig.json");
  }
  // Queues one answer for one requester, so it is called before each command that opens one.
  void Choose(const std::string &path) {
    host.Dialogs().QueueFile({sim::FileAnswer::Choose, path});
  }
  // A file in the test folder with the given bytes; its path.
  std::string File(const std::string &name, const std::string &bytes) {
    const std::string path = dir.File(name);
    TempDir::Write(path, bytes);
    return path;
  }
  Strings Lines(const std::string &prefix) const { return host.Log().Starting(prefix); }
  // The next "Item Remap" dialog (a current-format file naming an item the scene lacks) is
  // confirmed as it opens: the channels of the missing items are removed.
  void ConfirmRemap() {
    // The script has to be queued before the load, as the dialog opens while the command runs.
    host.Panels().ScriptDialog("Item Remap", [](sim::SimPanel &) { return true; });
  }
  // The requester lines' titles, in order.
  Strings Titles() const {
    Strings titles;
    // Cuts each line before " type ", which keeps the save or load mark and the title and drops
    // the rest.
    for (const std::string &line : Lines("file request3 "))
      titles.push_back(line.substr(0, line.find(" type ")));
    return titles;
  }

  // Declared before the folder, so COM is initialised first and released last.
  plat::CComScope com;
  TempDir dir;
};

// --- Saves ---------------------------------------------------------------------------------------

TEST_F(PoseFileCommandsTest, SavesAskWithTheirTitlesAndWriteTheirKinds) {
  const CharacterList library = GoldenLibrary();
  const CClipSet *walk = &library[0].clipSets[0];
  // Typed without an extension; the file is read back below as all.xml.
  Choose(dir.File("all"));
  SaveLibraryFile(library);
  Choose(dir.File("char.xml"));
  SaveCharacterCommand(library, 0);
  Choose(dir.File("set.xml"));
  SaveClipSetCommand(walk);
  Choose(dir.File("pose.xml"));
  // Index 1 is the second of Walk's two poses.
  SavePoseCommand(walk, 1);
  // The character and the clip set share the title "Save set", so the order of the list has to
  // match the order of the calls.
  EXPECT_EQ(Titles(),
            (Strings{"file request3 4 save \"Save\"", "file request3 4 save \"Save set\"",
                     "file request3 4 save \"Save set\"", "file request3 4 save \"Save pose\""}));
  EXPECT_EQ(TempDir::Read(dir.File("all.xml")), Golden("all.xml"));
  EXPECT_EQ(TempDir::Read(dir.File("set.xml")), Golden("clipset.xml"));
  EXPECT_EQ(TempDir::Read(dir.File("pose.xml")), Golden("pose.xml"));
  const std::string character = TempDir::Read(dir.File("char.xml"));
  EXPECT_EQ(character, Golden("character.xml")) << "the one chosen character";

  // Reads the written character back, resolves it and writes it again. Equal bytes mean that
  // neither the reader nor resolving changes anything the writer stores.
  CClipPoseFile back;
  ASSERT_TRUE(ReadClipPoseXml(back, character.c_str()));
  EXPECT_EQ(back.kind, kCharacter);
  ASSERT_EQ(Names(back.characters), Strings{"Hero"});
  for (CPoseCharacter &c : back.characters)
    ResolveClipSets(c.clipSets);
  EXPECT_EQ(ClipPoseFileText(kCharacter, back.characters).bytes, character)
      << "read and written again unchanged";
}

TEST_F(PoseFileCommandsTest, SavesWithoutWhatTheyNeedOpenNoRequester) {
  const CharacterList library = GoldenLibrary();
  const CClipSet &walk = library[0].clipSets[0];
  SaveLibraryFile({});
  // The library has two characters, so 2 is one past the end, and SIZE_MAX is beyond any index.
  SaveCharacterCommand(library, 2);
  SaveCharacterCommand(library, SIZE_MAX);
  SaveClipSetCommand(nullptr);
  SavePoseCommand(nullptr, 0);
  SavePoseCommand(&walk, 2);
  EXPECT_TRUE(Lines("file request3 ").empty());
  // Cancel and failure come after the requester has opened, which is why exactly two request lines
  // are expected. Neither is reported as an error.
  host.Dialogs().QueueFile({sim::FileAnswer::Cancel, {}});
  SaveLibraryFile(library);
  host.Dialogs().QueueFile({sim::FileAnswer::Fail, {}});
  SaveLibraryFile(library);
  EXPECT_EQ(Lines("file request3 ").size(), 2u);
  EXPECT_TRUE(Lines("error ").empty());
}

TEST_F(PoseFileCommandsTest, XmlExtensionIsAppendedUnlessPresentInAnyCase) {
  const CharacterList library = GoldenLibrary();
  // Only the end of the name counts, whatever its case: library.xml.bak has .xml in the middle and
  // still gets another one.
  const struct {
    const char *typed, *written;
  } cases[] = {
      {"pose", "pose.xml"},
      {"pose.XML", "pose.XML"},
      {"library.Xml", "library.Xml"},
      {"library.xml.bak", "library.xml.bak.xml"},
  };
  for (const auto &c : cases) {
    Choose(dir.File(c.typed));
    SaveLibraryFile(library);
    EXPECT_TRUE(TempDir::Exists(dir.File(c.written))) << c.typed;
  }
  const std::string base = dir.File("");
  // The filler depends on the folder's length, so the typed path is 508 characters on any machine.
  // The folder path must be shorter than that.
  const std::string typed = base + std::string(508 - base.size(), 'n'); // +".xml" is 512 bytes
  Choose(typed);
  SaveLibraryFile(library);
  EXPECT_FALSE(TempDir::Exists(typed + ".xml"));
  // The message gives the name as typed, without the extension.
  EXPECT_EQ(Lines("error "),
            Strings{"error clipPose file not saved, the name is too long: " + typed});
}

// --- Loads ---------------------------------------------------------------------------------------

TEST_F(PoseFileCommandsTest, LoadReplacesTheLibrarySortedAndResolved) {
  CharacterList library = GoldenLibrary();
  library[0].clipSets[0].RemoveChannel(2); // Ghost: every clone-0 binding now resolves
  // Taken before the order and the weight are changed, so the comparison after the load shows that
  // sorting undoes the reversal and that the weight is not kept.
  const std::string saved = ClipPoseFileText(kAll, library).bytes;
  std::reverse(library.begin(), library.end());
  // After the reversal index 0 is Prop, which the sorted result has at index 1; its weight is
  // checked there.
  library[0].clipSets[0].poses[0].weight = 40;
  Choose(dir.File("saved.xml"));
  SaveLibraryFile(library);
  // Starts with three blank characters, which must all be gone after the load.
  CharacterList loaded(3);
  Choose(dir.File("saved.xml"));
  ASSERT_TRUE(LoadLibraryCommand(loaded));
  EXPECT_EQ(Names(loaded), (Strings{"Hero", "Prop"})) << "sorted";
  ASSERT_EQ(ClipPoseFileText(kAll, loaded).bytes, saved) << "the same records";
  EXPECT_NE(loaded[0].clipSets[0].cloneMaps[0][1].envelopeId, nullptr) << "resolved";
  EXPECT_EQ(loaded[1].clipSets[0].poses[0].weight, 0.0);
  EXPECT_EQ(Titles(), (Strings{"file request3 4 save \"Save\"", "file request3 4 load \"Load\""}));
  // No Item Remap answer is queued in this test, because with Ghost removed there is no missing
  // item to ask about.
  EXPECT_EQ(host.Panels().PendingScripts(), 0u);
}

TEST_F(PoseFileCommandsTest, MissingItemsOfACurrentFileGoThroughTheRemapDialog) {
  const std::string all = File("all.xml", Golden("all.xml")); // Ghost is not in the scene
  CharacterList library = GoldenLibrary();
  const std::string before = ClipPoseFileText(kAll, library).bytes;
  // Returning false cancels the remap, which has to end the whole load before the library is
  // touched.
  host.Panels().ScriptDialog("Item Remap", [](sim::SimPanel &) { return false; });
  Choose(all);
  EXPECT_FALSE(LoadLibraryCommand(library)) << "cancelled";
  EXPECT_EQ(ClipPoseFileText(kAll, library).bytes, before);
  ConfirmRemap();
  Choose(all);
  ASSERT_TRUE(LoadLibraryCommand(library));
  ASSERT_FALSE(library.empty());
  ASSERT_FALSE(library[0].clipSets.empty());
  // Walk has three channels in the file; without the one on Ghost, two remain.
  EXPECT_EQ(library[0].clipSets[0].ChannelCount(), 2u) << "the unmapped channel is removed";
  EXPECT_EQ(host.Panels().PendingScripts(), 0u);
}

TEST_F(PoseFileCommandsTest, LoadsThatEndEarlyLeaveTheLibraryAsItWas) {
  const std::string pose = File("pose.xml", Golden("pose.xml"));
  const std::string picker =
      File("picker.xml", "<docroot><category type=\"charSelectPanel\" format=\"3.0\">"
                         "<charactor name=\"x\"/></category></docroot>");
  const std::string text = File("text.xml", "no XML at all");
  // An empty message list means that the load ends silently. Only files that parse but hold the
  // wrong kind bring up a message.
  const struct {
    const char *what;
    sim::FileAnswer answer;
    Strings messages;
  } cases[] = {
      {"cancelled", {sim::FileAnswer::Cancel, {}}, {}},
      {"failing requester", {sim::FileAnswer::Fail, {}}, {}},
      {"missing file", {sim::FileAnswer::Choose, dir.File("missing.xml")}, {}},
      {"not XML", {sim::FileAnswer::Choose, text}, {}},
      {"a picker file",
       {sim::FileAnswer::Choose, picker},
       {"message error \"XML Load error\" \"Wrong data format\""}},
      {"a pose file",
       {sim::FileAnswer::Choose, pose},
       {"message error \"XML Load error\" \"Using [Load Pose] button\""}},
  };
  for (const auto &c : cases) {
    // Every case runs through both Load and Append, with a new library and an empty log each time,
    // so no round sees what the last one left.
    for (int append = 0; append < 2; ++append) {
      host.Log().Clear();
      CharacterList library = GoldenLibrary();
      const std::string before = ClipPoseFileText(kAll, library).bytes;
      host.Dialogs().QueueFile(c.answer);
      EXPECT_FALSE(append ? LoadAppendCommand(library, 0) : LoadLibraryCommand(library)) << c.what;
      EXPECT_EQ(ClipPoseFileText(kAll, library).bytes, before) << c.what;
      EXPECT_EQ(Lines("message "), c.messages) << c.what;
    }
  }
}

TEST_F(PoseFileCommandsTest, OlderFormatsAreNamedAfterTheFile) {
  std::string old = Golden("all.xml");
  // The attribute text is 12 characters long in both versions, so only the format number changes.
  old.replace(old.find("format=\"3.0\""), 12, "format=\"2.0\"");
  const std::string path = File("poses.xml", old);
  CharacterList library;
  Choose(path);
  // The file still names Ghost, but no remap answer is queued: older formats load without that
  // dialog.
  ASSERT_TRUE(LoadLibraryCommand(library));
  // The first character takes the file's name and the second gets " (1)" added to keep them apart.
  ASSERT_EQ(Names(library), (Strings{"poses.xml", "poses.xml (1)"}));
  EXPECT_EQ(library[0].names, (Strings{"poses.xml", "Hero_B"})) << "clone names stay";
  Choose(File("old.xml", Golden("format1.xml")));
  // The library still holds two characters here, and the load replaces both with the single one of
  // this file.
  ASSERT_TRUE(LoadLibraryCommand(library));
  ASSERT_EQ(Names(library), Strings{"old.xml"});
  EXPECT_EQ(library[0].clipSets.size(), 2u);
}

// 表情ポーズ.xml: the second byte of 表 is 0x5C, which is no separator.
TEST_F(PoseFileCommandsTest, OlderFormatFileWithJapaneseNameNamesItsCharacterWhole) {
  // A split at the byte 5C would drop the first character from the name the load gives.
  const std::string name = "\x95\x5c\x8f\xee\x83\x7c\x81\x5b\x83\x59.xml";
  // Cutting the one-letter name off again leaves the folder with its separator, to which the bytes
  // are added as they are.
  const std::string path = dir.File("x").substr(0, dir.File("x").size() - 1) + name;
  bool opened = false;
  ASSERT_TRUE(plat::WriteWholeFile(path, Golden("format1.xml"), opened));
  CharacterList library;
  Choose(path);
  ASSERT_TRUE(LoadLibraryCommand(library));
  EXPECT_EQ(Names(library), Strings{name});
}

// A library under a path of about 300 characters (past the narrow file functions' 259 on
// Windows) saves, replaces its old file and loads again.
TEST_F(PoseFileCommandsTest, LibraryUnderALongPathSavesAndLoads) {
  const std::string path = dir.LongFile();
  // Guards the test itself: with a shorter path the checks below would pass without covering long
  // ones.
  ASSERT_GT(path.size(), 260u);
  const CharacterList library = GoldenLibrary();
  Choose(path);
  SaveLibraryFile(library);
  // The second save meets the file of the first and has to replace it. No file with the suffix
  // .new may stay beside it.
  Choose(path);
  SaveLibraryFile(library);
  EXPECT_EQ(TempDir::Read(path), Golden("all.xml"));
  EXPECT_FALSE(TempDir::Exists(path + ".new"));
  CharacterList loaded;
  ConfirmRemap();
  Choose(path);
  ASSERT_TRUE(LoadLibraryCommand(loaded));
  EXPECT_EQ(Names(loaded), Names(library));
}

TEST_F(PoseFileCommandsTest, ClipSetFileLoadsAndAppends) {
  const std::string set = File("set.xml", Golden("clipset.xml"));
  CharacterList library = GoldenLibrary();
  ConfirmRemap();
  Choose(set);
  // Index 1 is Prop, whose only set is Empty; the file's set is added to it and the sets are
  // sorted again.
  ASSERT_TRUE(LoadAppendCommand(library, 1));
  ASSERT_EQ(library[1].clipSets.size(), 2u);
  EXPECT_EQ(library[1].clipSets[1].name, "Walk") << "sorted after Empty";
  EXPECT_EQ(library[1].clipSets[1].cloneMaps.size(), 2u);

  host.Log().Clear();
  ConfirmRemap(); // the remap step comes before the check of the character
  Choose(set);
  // Index 2 is past the last character. The set has no place to go, so the load fails with a
  // message and the library keeps its sets.
  EXPECT_FALSE(LoadAppendCommand(library, 2));
  EXPECT_EQ(Lines("message "),
            Strings{"message error \"XML Load error\" \"Choose Character to add Clipset\""});
  EXPECT_EQ(library[1].clipSets.size(), 2u);

  ConfirmRemap();
  Choose(set);
  ASSERT_TRUE(LoadLibraryCommand(library));
  ASSERT_EQ(library.size(), 1u) << "Load replaces the library with one unnamed character";
  EXPECT_EQ(library[0].names, Strings{""});
}

TEST_F(PoseFileCommandsTest, AppendingAFileTwiceKeepsBothCopies) {
  const std::string all = File("all.xml", Golden("all.xml"));
  CharacterList library;
  ConfirmRemap();
  Choose(all);
  // A library file brings its own characters, so the missing character index does not matter here
  // as it does for a clip set file.
  ASSERT_TRUE(LoadAppendCommand(library, SIZE_MAX));
  ConfirmRemap();
  Choose(all);
  ASSERT_TRUE(LoadAppendCommand(library, SIZE_MAX));
  // Characters of equal name are neither merged nor replaced; the sort puts each pair together.
  EXPECT_EQ(Names(library), (Strings{"Hero", "Hero", "Prop", "Prop"}));
  EXPECT_EQ(Titles(),
            (Strings{"file request3 4 load \"Append\"", "file request3 4 load \"Append\""}));
}

TEST_F(PoseFileCommandsTest, LoadPoseAppendsPosesThatFitByPosition) {
  const std::string pose = File("pose.xml", Golden("pose.xml"));
  CharacterList library = GoldenLibrary();
  CClipSet &walk = library[0].clipSets[0];
  Choose(pose);
  ASSERT_TRUE(LoadPoseCommand(library, &walk));
  // Two poses before and one from the file.
  ASSERT_EQ(walk.poses.size(), 3u);
  EXPECT_EQ(walk.poses[1].name, "Step");
  EXPECT_EQ(walk.poses[2].name, "Step") << "sorted next to the one of the same name";

  CClipSet &empty = library[1].clipSets[0];
  Choose(pose);
  // The command succeeds although the pose is left out: the file was valid, and a pose that does
  // not fit is skipped without a message.
  EXPECT_TRUE(LoadPoseCommand(library, &empty));
  EXPECT_EQ(empty.poses.size(), 2u) << "three values do not fit a set without channels";
  EXPECT_TRUE(Lines("message ").empty());
  EXPECT_EQ(Titles(), (Strings{"file request3 4 load \"Append pose\"",
                               "file request3 4 load \"Append pose\""}));
}

TEST_F(PoseFileCommandsTest, LoadPoseTakesOnlyPoseFiles) {
  CharacterList library = GoldenLibrary();
  // No file answer is queued, because the check for the clip set comes before the requester.
  LoadPoseCommand(library, nullptr);
  EXPECT_EQ(Lines("message "),
            Strings{"message error \"XML Load error\" \"Choose Clipset to add Pose\""});
  EXPECT_TRUE(Lines("file request3 ").empty()) << "no requester without a clip set";

  host.Log().Clear();
  // The file is valid but holds a library, so it is refused by kind and the set keeps its two
  // poses.
  Choose(File("all.xml", Golden("all.xml")));
  EXPECT_FALSE(LoadPoseCommand(library, &library[0].clipSets[0]));
  EXPECT_EQ(Lines("message "),
            Strings{"message error \"XML Load error\" \"Can't read with Load Pose\""});
  EXPECT_EQ(library[0].clipSets[0].poses.size(), 2u);
}

} // namespace
