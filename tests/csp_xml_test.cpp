// charSelectPanel XML files: the written bytes, the reader's rules, the requesters, the backup,
// and the number and colour conversions, in-process against the simulated host.
#include <charselect/CharSelectTexts.h>
#include <charselect/CharSelectXml.h>
#include <charselect/XmlValues.h>
#include <common/lwtool2.h>
#include <platform/CodePage.h>
#include <platform/Com.h>

#include <simhost/Host.h>
#include <support/TempDir.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include <filesystem>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace {

using namespace lwp::csp;
using kztest::TempDir;

// This and kFooter are exactly what the writer puts out, tabs included and with no line break
// after the last comment. They serve for comparing bytes, while Document builds input for the
// reader, where the indentation does not matter.
const char kHeader[] = "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\n<docroot>\n"
                       "\t<category type=\"charSelectPanel\" format=\"3.0\">\n";
const char kFooter[] = "\t</category>\n</docroot>\n<!--EOF-->";

// A file text with the given body inside the category of the given format.
std::string Document(const std::string &body, const std::string &format = "3.0") {
  // Body and format are inserted as they stand, so a test that wants reserved characters has to
  // escape them itself, and one that wants a broken or unusual document can pass it in freely.
  return "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\n<docroot>\n"
         "<category type=\"charSelectPanel\" format=\"" +
         format + "\">\n" + body + "</category>\n</docroot>\n<!--EOF-->";
}
// One character with one tab holding the given items.
std::string OneTab(const std::string &items) {
  return Document("<charactor name=\"c\" top=\"\" ><tab name=\"t\" image=\"\" clone=\"\" "
                  "type=\"0\">" +
                  items + "</tab></charactor>");
}

// Read parses text in memory and Save goes through the file requester, with the answer queued
// beforehand. Tests then compare the files in dir, the lines in the host's log, or the text
// CharactersXmlText gives for a list, which serves as a comparison of all its written fields at
// once.
class CspXmlTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(lw::InitGlobals(sim::Host::GlobalFunction()));
    // The message texts are fixed at this point from the host's locale. A test that changes the
    // locale has to call this again before it expects other texts.
    InitLocaleTexts(sim::Host::GlobalFunction());
  }

  // Reads text into a fresh list; the reader's result in `result`.
  CharacterList Read(const std::string &text, int *result = nullptr) {
    CharacterList list;
    char format[kFormatTextSize] = "";
    // ReadCharSelectXml leaves starting COM to its caller, so the scope must be open around the
    // call. LoadXmlFileInto starts COM itself.
    plat::CComScope com;
    const int r = ReadCharSelectXml(list, text.c_str(), format);
    if (result)
      *result = r;
    // The buffer starts empty, so m_format is an empty string when the document names no format or
    // could not be parsed.
    m_format = format;
    return list;
  }
  // A copy of the one button of the first tab of the first character.
  CButton OnlyButton(const CharacterList &list) {
    // The result is a copy because callers pass the temporary list Read returns, and a reference
    // into that list would be dangling after the full expression.
    EXPECT_EQ(list.GetAt(0).tabs.GetAt(0).buttons.GetCount(), 1u);
    return list.GetAt(0).tabs.GetAt(0).buttons.GetAt(0);
  }
  void Save(const CharacterList &list, const std::string &answer, int index = -1) {
    // The answer has to be queued before the save asks for a file. An index of -1 saves the whole
    // list, any other value a single character.
    host.Dialogs().QueueFile({sim::FileAnswer::Choose, answer});
    SaveCharactersXml(list, index);
  }
  std::vector<std::string> Lines(const std::string &prefix) const {
    return host.Log().Starting(prefix);
  }

  sim::Host host;
  TempDir dir;
  std::string m_format;
};

// A character "Hero" with a tab holding one default button at u 50, v 25, w 40, h 20, a tab
// without buttons, and a character "Empty" without tabs.
CharacterList Picker(const char *label = "Arm") {
  // Fields that are not set here keep their defaults, so the saved text also shows how the writer
  // puts out default colours, opacities and flags. The label is a parameter so that tests can tell
  // one saved version from another.
  CharacterList list;
  CCharacter &hero = list.Add();
  hero.name.Assign("Hero");
  CTab &body = hero.tabs.Add();
  body.name.Assign("Body");
  body.image.Assign("C:\\img\\body.png");
  CButton &arm = body.buttons.Add();
  arm.text.Assign(label);
  arm.u = 50;
  arm.v = 25;
  arm.w = 40;
  arm.h = 20;
  arm.commands.Add().Assign("selectByName \"Arm\"");
  CTab &face = hero.tabs.Add();
  face.name.Assign("Face");
  // The trailing blank is part of the base name and has to survive both writing and reading.
  face.clone.Assign("Rig ");
  face.type = 1;
  list.Add().name.Assign("Empty");
  return list;
}

// Positions have five decimals, opacities are whole numbers, and quotes are escaped in element
// text as well. The blanks before some closing brackets belong to the expected bytes, so a change
// in the writer's spacing shows up here.
const std::string kPickerBytes =
    std::string(kHeader) +
    "\t\t<charactor name=\"Hero\" top=\"\" >\n"
    "\t\t\t<tab name=\"Body\" image=\"C:\\img\\body.png\" clone=\"\" type=\"0\">\n"
    "\t\t\t\t<item>\n"
    "\t\t\t\t\t<button u=\"50.00000\" v=\"25.00000\" w=\"40\" h=\"20\" tcol=\"0,0,0\" "
    "ncol=\"255,255,255\" nalp=\"100\" scol=\"0,255,0\" salp=\"100\" unsel=\"1\" clone=\"1\" "
    ">Arm</button>\n"
    "\t\t\t\t\t<command>selectByName &quot;Arm&quot;</command>\n"
    "\t\t\t\t</item>\n"
    "\t\t\t</tab>\n"
    "\t\t\t<tab name=\"Face\" image=\"\" clone=\"Rig \" type=\"1\">\n"
    "\t\t\t</tab>\n"
    "\t\t</charactor>\n"
    "\t\t<charactor name=\"Empty\" top=\"\" >\n"
    "\t\t</charactor>\n" +
    kFooter;

// --- Writer and requester ----------------------------------------------------------------------

TEST_F(CspXmlTest, SavedPickerHasTheExpectedBytesAndReadsBackEqual) {
  const CharacterList picker = Picker();
  // The name is given without an extension, and the file appears as picker.xml.
  Save(picker, dir.File("picker"));
  const std::string path = dir.File("picker.xml");
  EXPECT_EQ(TempDir::Read(path), kPickerBytes);
  ASSERT_EQ(Lines("file request3 ").size(), 1u);
  const std::string asked = "file request3 4 save \"Save XML file\" type \"*.xml\" path \"\" "
                            "base \"\" full \"\" buffers 512 -> \"";
  // Only the start of the line is compared, since what follows the arrow depends on the temporary
  // folder.
  EXPECT_EQ(Lines("file request3 ")[0].substr(0, asked.size()), asked);

  CharacterList back;
  char format[kFormatTextSize] = "";
  ASSERT_EQ(LoadXmlFileInto(back, path, format), 1);
  EXPECT_STREQ(format, "3.0");
  EXPECT_EQ(CharactersXmlText(back, -1), kPickerBytes) << "every field reads back equal";
  EXPECT_TRUE(Lines("message ").empty()) << "the current format shows no message";
}

TEST_F(CspXmlTest, SaveOfOneCharacterByIndex) {
  Save(Picker(), dir.File("one.xml"), 1);
  // A single character still gets the full header and footer, so the file can be loaded like any
  // other.
  EXPECT_EQ(TempDir::Read(dir.File("one.xml")), std::string(kHeader) +
                                                    "\t\t<charactor name=\"Empty\" top=\"\" >\n"
                                                    "\t\t</charactor>\n" +
                                                    kFooter);
  Save(Picker(), dir.File("bad.xml"), 9);
  EXPECT_EQ(TempDir::Read(dir.File("bad.xml")), std::string(kHeader) +
                                                    "\t\t<charactor name=\"\" top=\"\" >\n"
                                                    "\t\t</charactor>\n" +
                                                    kFooter)
      << "a bad index writes the empty default character";
}

TEST_F(CspXmlTest, XmlExtensionIsAppendedUnlessPresentInAnyCase) {
  // Only the end of the name counts. In "other.xml.txt" the extension is in the middle and in
  // "noDot_xml" the dot is missing, so both get one appended.
  const struct {
    const char *typed, *written;
  } cases[] = {
      {"plain", "plain.xml"},         {"upper.XML", "upper.XML"},
      {"mixed.XmL", "mixed.XmL"},     {"other.xml.txt", "other.xml.txt.xml"},
      {"noDot_xml", "noDot_xml.xml"},
  };
  for (const auto &c : cases) {
    Save(Picker(), dir.File(c.typed));
    EXPECT_TRUE(TempDir::Exists(dir.File(c.written))) << c.typed;
  }
}

TEST_F(CspXmlTest, EverySaveKeepsThePreviousVersionAsTheBackup) {
  const std::string path = dir.File("p.xml");
  Save(Picker("first"), path);
  EXPECT_FALSE(TempDir::Exists(path + ".old")) << "nothing to back up";
  Save(Picker("second"), path);
  // The label is looked for between the end of the button tag and its closing tag, so it cannot
  // match inside an attribute or a command.
  const auto has = [](const std::string &bytes, const char *label) {
    return bytes.find(std::string(">") + label + "</button>") != std::string::npos;
  };
  EXPECT_TRUE(has(TempDir::Read(path + ".old"), "first"));
  EXPECT_TRUE(has(TempDir::Read(path), "second"));
  // After this save the file holds third and .old holds second, while first is gone: one
  // generation is kept. The new text is written to .new first, and that name must not remain after
  // a successful save.
  Save(Picker("third"), path);
  EXPECT_TRUE(has(TempDir::Read(path + ".old"), "second")) << "the older backup is replaced";
  EXPECT_TRUE(has(TempDir::Read(path), "third"));
  EXPECT_FALSE(TempDir::Exists(path + ".new"));
}

TEST_F(CspXmlTest, NothingIsWrittenForACancelledOrFailingRequesterOrAnEmptyList) {
  const std::string path = dir.File("none.xml");
  // Cancelling and a failing requester both end the save after the question, so two requests are
  // logged and nothing is written.
  host.Dialogs().QueueFile({sim::FileAnswer::Cancel, {}});
  SaveCharactersXml(Picker(), -1);
  host.Dialogs().QueueFile({sim::FileAnswer::Fail, {}});
  SaveCharactersXml(Picker(), -1);
  EXPECT_EQ(Lines("file request3 ").size(), 2u);
  Save(CharacterList(), path);
  EXPECT_EQ(Lines("file request3 ").size(), 2u) << "an empty list asks for no file";
  host.Dialogs().QueueFile({}); // drop the unused answer
  EXPECT_FALSE(TempDir::Exists(path));
  Save(Picker(), dir.File("missing/folder/x.xml"));
  EXPECT_TRUE(Lines("error ").empty()) << "a file that cannot be created shows no message";
}

TEST_F(CspXmlTest, SaveOntoAFolderSaysSoAndLeavesNoNewFile) {
  const std::string folder = dir.File("folder.xml");
  // The new text can be written beside the folder, but it cannot take the folder's place. This
  // failure comes after writing, so it is reported and .new has to be removed.
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  Save(Picker(), folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_FALSE(TempDir::Exists(folder + ".new"));
  EXPECT_EQ(Lines("error "), std::vector<std::string>{"error XML file not saved: " + folder});
}

TEST_F(CspXmlTest, NameTooLongForItsBufferWithTheExtensionIsRefused) {
  const std::string base = dir.File("");
  // The fill brings the full path to exactly 509 bytes, and base has to be shorter than that or
  // the unsigned subtraction wraps around. With four more bytes the name no longer fits, and the
  // save is refused instead of going to a shortened name.
  const std::string typed = base + std::string(509 - base.size(), 'n'); // 509 bytes, +".xml" 513
  Save(Picker(), typed);
  EXPECT_FALSE(TempDir::Exists(typed + ".xml"));
  ASSERT_EQ(Lines("error ").size(), 1u);
  // The message ends with the long path, so only its start is compared.
  EXPECT_EQ(Lines("error ")[0].rfind("error XML file not saved, the name is too long: ", 0), 0u);
}

#ifndef _WIN32
// Files cannot grow past 100 bytes while the new text is written, so the system cuts it short.
TEST_F(CspXmlTest, FailedWriteLeavesTheFileAndItsBackupAsTheyWere) {
  // Both rounds are needed because a save over an existing backup has one more file to lose. Each
  // uses its own path, so the first leaves nothing behind for the second.
  for (const bool withBackup : {false, true}) {
    SCOPED_TRACE(withBackup ? "with a backup" : "without a backup");
    const std::string path = dir.File(withBackup ? "backed.xml" : "single.xml");
    if (withBackup)
      Save(Picker("older"), path);
    Save(Picker("current"), path);
    const std::string current = TempDir::Read(path);
    const bool hadBackup = TempDir::Exists(path + ".old");
    const std::string backup = hadBackup ? TempDir::Read(path + ".old") : "";
    EXPECT_EQ(hadBackup, withBackup);
    // The saves that prepared the files have logged too, so the log is cleared and the final
    // comparison sees only the failing one.
    host.Log().Clear();
    // Exceeding the size limit raises this signal, which ends the process by default. When it is
    // ignored, the write call returns an error and the save can deal with it.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, as a process may raise that again up to its hard limit. The
    // header alone is 102 bytes long, so the text is cut in every case.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    Save(Picker("new"), path);
    // The limit applies to the whole process, so it is lifted right after the save, before the
    // test runner or a later test writes to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(TempDir::Read(path), current) << "the current file keeps its bytes";
    EXPECT_EQ(TempDir::Exists(path + ".old"), hadBackup);
    if (hadBackup) {
      EXPECT_EQ(TempDir::Read(path + ".old"), backup) << "the backup keeps its bytes";
    }
    EXPECT_FALSE(TempDir::Exists(path + ".new")) << "the cut text is removed";
    EXPECT_EQ(Lines("error "), std::vector<std::string>{"error XML file not saved: " + path});
  }
}
#endif

TEST_F(CspXmlTest, ReservedCharactersAreEscapedAndRoundTrip) {
  CharacterList list = Picker("a&b<c>\"d'e");
  list.GetAt(0).name.Assign("<&>");
  list.GetAt(0).tabs.GetAt(0).buttons.GetAt(0).commands.GetAt(0).Assign("if a<b & c>d");
  const std::string text = CharactersXmlText(list, -1);
  EXPECT_NE(text.find(">a&amp;b&lt;c&gt;&quot;d&apos;e</button>"), std::string::npos);
  EXPECT_NE(text.find("name=\"&lt;&amp;&gt;\""), std::string::npos);
  EXPECT_NE(text.find("<command>if a&lt;b &amp; c&gt;d</command>"), std::string::npos);
  // Writing, reading and writing again gives the same text only if each escape is turned back into
  // its character exactly once.
  EXPECT_EQ(CharactersXmlText(Read(text), -1), text);
}

TEST_F(CspXmlTest, OpacitiesAreWrittenTruncated) {
  CharacterList list = Picker();
  CButton &b = list.GetAt(0).tabs.GetAt(0).buttons.GetAt(0);
  // Opacity 37.8 is cut to 37 and -0.5 to 0 without a minus sign, while u keeps its fraction. What
  // is cut is lost for good, so the value read back is 37.
  b.nalp = 37.8;
  b.salp = -0.5;
  b.u = -1.25;
  const std::string text = CharactersXmlText(list, -1);
  EXPECT_NE(text.find("u=\"-1.25000\""), std::string::npos);
  EXPECT_NE(text.find("nalp=\"37\""), std::string::npos);
  EXPECT_NE(text.find("salp=\"0\""), std::string::npos);
  EXPECT_EQ(OnlyButton(Read(text)).nalp, 37.0);
}

TEST_F(CspXmlTest, NumbersUseTheFullStopWhateverTheLocale) {
  // A null result means the locale is not installed and leaves the current one unchanged, so the
  // second name can be tried and the test skipped without any cleaning up.
  const char *comma = std::setlocale(LC_ALL, "de_DE.UTF-8");
  if (!comma)
    comma = std::setlocale(LC_ALL, "German");
  if (!comma)
    GTEST_SKIP() << "no locale with a decimal comma on this machine";
  CharacterList list = Picker();
  list.GetAt(0).tabs.GetAt(0).buttons.GetAt(0).u = 12.5;
  // Writing and reading both happen under the comma locale. Conversions that followed it would
  // write 12,50000, or stop reading 12.50000 at the full stop and give 12.
  const std::string text = CharactersXmlText(list, -1);
  const double u = OnlyButton(Read(text)).u;
  // The locale belongs to the whole process, so it is set back before the comparisons and before
  // other tests run.
  std::setlocale(LC_ALL, "C");
  EXPECT_NE(text.find("u=\"12.50000\""), std::string::npos);
  EXPECT_EQ(u, 12.5);
}

// --- Reader ------------------------------------------------------------------------------------

TEST_F(CspXmlTest, ButtonWithoutOptionalAttributesHasTheDefaults) {
  const CButton b = OnlyButton(Read(OneTab("<item><button>Arm</button></item>")));
  EXPECT_STREQ(b.text.Text(), "Arm");
  // The two lists are compared through their written text, so the second document spells out the
  // default of each button attribute. A changed default has to be changed here too.
  EXPECT_EQ(CharactersXmlText(Read(OneTab("<item><button/></item>")), -1),
            CharactersXmlText(Read(OneTab("<item><button u=\"0\" v=\"0\" w=\"0\" h=\"0\" "
                                          "tcol=\"0,0,0\" ncol=\"255,255,255\" nalp=\"100\" "
                                          "scol=\"0,255,0\" salp=\"100\" unsel=\"1\" "
                                          "clone=\"1\"/></item>")),
                              -1));
}

TEST_F(CspXmlTest, AttributeConversions) {
  const struct {
    const char *attributes;
    double u, v;
    // A colour part keeps its low byte: 300 - 256 = 44, and a number that saturates at 2147483647,
    // hex 7FFFFFFF, ends as 255. A text that is not exactly three numbers leaves the whole default
    // colour in place, not just the missing part.
    CColor tcol, ncol;
    int32_t w;
  } cases[] = {
      // legacy x and y stand in for u and v; u and v win when present
      {"x=\"10\" y=\"20\"", 10, 20, {0, 0, 0}, {255, 255, 255}, 0},
      {"x=\"10\" y=\"20\" u=\"33.5\"", 33.5, 20, {0, 0, 0}, {255, 255, 255}, 0},
      {"x=\"7.9\"", 7, 0, {0, 0, 0}, {255, 255, 255}, 0}, // x is an integer
      // blanks around numbers and commas; two numbers; a word; 300 and a saturated number
      {"tcol=\"255 ,0,0 \"", 0, 0, {255, 0, 0}, {255, 255, 255}, 0},
      {"tcol=\" \t1 , 2 ,\t3\"", 0, 0, {1, 2, 3}, {255, 255, 255}, 0},
      {"tcol=\"255,0\"", 0, 0, {0, 0, 0}, {255, 255, 255}, 0},
      {"tcol=\"red\"", 0, 0, {0, 0, 0}, {255, 255, 255}, 0},
      {"tcol=\"1,2,3,\"", 0, 0, {0, 0, 0}, {255, 255, 255}, 0},
      {"ncol=\"300,0,0\"", 0, 0, {0, 0, 0}, {44, 0, 0}, 0},
      {"ncol=\"99999999999999999999,0,0\"", 0, 0, {0, 0, 0}, {255, 0, 0}, 0},
      // integers as the C conversion reads them, saturating
      {"w=\" 12px\"", 0, 0, {0, 0, 0}, {255, 255, 255}, 12},
      {"w=\"-99999999999\"", 0, 0, {0, 0, 0}, {255, 255, 255}, INT32_MIN},
      {"w=\"abc\"", 0, 0, {0, 0, 0}, {255, 255, 255}, 0},
      // an infinite number is never stored
      {"u=\"1e999\" v=\"-2.5e-1\"", 0, -0.25, {0, 0, 0}, {255, 255, 255}, 0},
  };
  for (const auto &c : cases) {
    const CButton &b =
        OnlyButton(Read(OneTab(std::string("<item><button ") + c.attributes + "/></item>")));
    EXPECT_EQ(b.u, c.u) << c.attributes;
    EXPECT_EQ(b.v, c.v) << c.attributes;
    EXPECT_EQ(b.tcol, c.tcol) << c.attributes;
    EXPECT_EQ(b.ncol, c.ncol) << c.attributes;
    EXPECT_EQ(b.w, c.w) << c.attributes;
  }
}

// Numbers that are not finite are never stored as a position or an opacity, so no saved file
// carries them; a legacy position stays when its replacement is not finite.
TEST_F(CspXmlTest, NumbersThatAreNotFiniteReadAsTheDefaults) {
  const CharacterList list =
      Read(OneTab("<item><button u=\"nan\" v=\"inf\" nalp=\"1e999\" salp=\"-inf\"/></item>"
                  "<item><button x=\"10\" y=\"20\" u=\"-1e999\" v=\"NAN\"/></item>"));
  // In the first item nothing usable is given, so the four values stay at their defaults. In the
  // second the legacy x and y have already set 10 and 20, and the infinite u and the NaN v must
  // not replace them.
  const CPtrArray<CButton> &buttons = list.GetAt(0).tabs.GetAt(0).buttons;
  ASSERT_EQ(buttons.GetCount(), 2u);
  // Comparing with a freshly made button keeps the test valid if the defaults themselves change.
  const CButton defaults;
  EXPECT_EQ(buttons.GetAt(0).u, defaults.u);
  EXPECT_EQ(buttons.GetAt(0).v, defaults.v);
  EXPECT_EQ(buttons.GetAt(0).nalp, defaults.nalp);
  EXPECT_EQ(buttons.GetAt(0).salp, defaults.salp);
  EXPECT_EQ(buttons.GetAt(1).u, 10.0);
  EXPECT_EQ(buttons.GetAt(1).v, 20.0);
  const std::string saved = CharactersXmlText(list, -1);
  EXPECT_EQ(saved.find("nan"), std::string::npos);
  EXPECT_EQ(saved.find("inf"), std::string::npos);
}

TEST_F(CspXmlTest, ItemTakesItsFirstButtonAndEveryCommand) {
  const CharacterList list = Read(
      OneTab("<item><button>first</button><button>second</button>"
             "<command>selectByName \"A\"</command><command></command><command>  Reset  </command>"
             "</item><item><command>no button</command></item><item><button>last</button></item>"));
  const CTab &tab = list.GetAt(0).tabs.GetAt(0);
  // The command in the middle item is dropped with it and does not end up on the button before or
  // after.
  ASSERT_EQ(tab.buttons.GetCount(), 2u) << "an item without a button is passed over";
  const CButton &b = tab.buttons.GetAt(0);
  EXPECT_STREQ(b.text.Text(), "first");
  ASSERT_EQ(b.commands.GetCount(), 3u);
  EXPECT_STREQ(b.commands.GetAt(0).Text(), "selectByName \"A\"");
  EXPECT_STREQ(b.commands.GetAt(1).Text(), "") << "an empty command is a line too";
  EXPECT_STREQ(b.commands.GetAt(2).Text(), "Reset") << "white space is not kept";
  EXPECT_STREQ(tab.buttons.GetAt(1).text.Text(), "last");
}

TEST_F(CspXmlTest, NestedElementsAreReadOnceWhereTheFirstSearchFindsThem) {
  // Characters nested 60 deep, each inside the item of the one before, with a tab, an item, a
  // button and a command line each.
  std::string chain;
  // The closing tags are added in a second loop, so each character really lies inside the item of
  // the one before and a search through all descendants finds the deeper ones as well.
  for (int i = 0; i < 60; ++i)
    chain += "<charactor name=\"C" + std::to_string(i) + "\"><tab name=\"T\"><item><button>B" +
             std::to_string(i) + "</button><command>c</command>";
  for (int i = 0; i < 60; ++i)
    chain += "</item></tab></charactor>";
  const CharacterList list = Read(Document(chain));
  ASSERT_EQ(list.GetCount(), 60u);
  size_t tabs = 0, buttons = 0, commands = 0;
  for (uint32_t c = 0; c < list.GetCount(); ++c)
    for (uint32_t t = 0; t < list.GetAt(c).tabs.GetCount(); ++t) {
      ++tabs;
      const auto &tabButtons = list.GetAt(c).tabs.GetAt(t).buttons;
      buttons += tabButtons.GetCount();
      for (uint32_t b = 0; b < tabButtons.GetCount(); ++b)
        commands += tabButtons.GetAt(b).commands.GetCount();
    }
  // A search that read all descendants again at each level would count 60 + 59 + ... + 1 = 1830
  // tabs. The reader has to remember the elements it has taken already.
  EXPECT_EQ(tabs, 60u) << "each tab element once";
  EXPECT_EQ(buttons, 60u) << "each item element once";
  EXPECT_EQ(commands, 60u) << "each command element once";
  // The first search that finds an element keeps it: the outermost character's tab holds every
  // item, the outermost item every command line; each item its own first button.
  const CTab &tab = list.GetAt(0).tabs.GetAt(0);
  ASSERT_EQ(tab.buttons.GetCount(), 60u);
  EXPECT_STREQ(tab.buttons.GetAt(59).text.Text(), "B59");
  EXPECT_EQ(tab.buttons.GetAt(0).commands.GetCount(), 60u);
  // The outermost character is read first and takes all the tabs, so none are left for the
  // innermost one.
  EXPECT_EQ(list.GetAt(59).tabs.GetCount(), 0u);
}

TEST_F(CspXmlTest, ElementTextsAsTheDomGivesThem) {
  // Character data, references and the text of nested elements are joined, comments are left out,
  // and white space is cut at both ends but kept inside.
  const struct {
    const char *content, *label;
  } cases[] = {
      {"<![CDATA[a<b & c]]>", "a<b & c"},
      {"&#x41;&#66;&amp;", "AB&"},
      {"a<!-- note -->b", "ab"},
      {"\n\t  Arm\r\n  ", "Arm"},
      {"left <b>bold</b> right", "left bold right"},
  };
  for (const auto &c : cases) {
    const CButton b =
        OnlyButton(Read(OneTab(std::string("<item><button>") + c.content + "</button></item>")));
    EXPECT_STREQ(b.text.Text(), c.label) << c.content;
  }
  // The prefix has to be declared, or the document would be refused as a whole and the test would
  // show nothing about how names are matched.
  const CharacterList prefixed = Read(Document("<charactor xmlns:a=\"urn:a\" a:name=\"other\" "
                                               "name=\"own\"><a:tab name=\"x\"/></charactor>"));
  EXPECT_STREQ(prefixed.GetAt(0).name.Text(), "own") << "a prefixed attribute is another one";
  EXPECT_EQ(prefixed.GetAt(0).tabs.GetCount(), 0u) << "a prefixed element is another one";
}

TEST_F(CspXmlTest, ReadingAppendsAndKeepsMissingTabValues) {
  CharacterList list = Picker();
  char format[kFormatTextSize] = "";
  plat::CComScope com;
  // The list already holds Hero and Empty, so the new character becomes index 2. Its first tab has
  // no attributes and keeps the defaults, and the blank in front of the second tab's type is
  // skipped.
  ASSERT_EQ(ReadCharSelectXml(
                list,
                Document("<charactor><tab/><tab name=\"n\" type=\" 2\"/></charactor>").c_str(),
                format),
            1);
  ASSERT_EQ(list.GetCount(), 3u) << "the two characters already there stay";
  const CCharacter &added = list.GetAt(2);
  EXPECT_STREQ(added.name.Text(), "");
  ASSERT_EQ(added.tabs.GetCount(), 2u);
  EXPECT_STREQ(added.tabs.GetAt(0).clone.Text(), "");
  EXPECT_EQ(added.tabs.GetAt(0).type, 0);
  EXPECT_EQ(added.tabs.GetAt(1).type, 2);
}

TEST_F(CspXmlTest, OldFormatShowsTheInformationMessageOncePerRead) {
  const std::string text = OneTab("<item><button x=\"5\"/></item><item><button/></item>");
  // The format is compared as text and not as a number, so "3.00" counts as old just like "2.0" or
  // an empty one.
  for (const char *format : {"2.0", "1.0", "", "3.00"}) {
    host.Log().Clear();
    std::string withFormat = text;
    // The text format="3.0" is 12 characters long, so the replacement swaps the whole attribute
    // and nothing after it.
    withFormat.replace(withFormat.find("format=\"3.0\""), 12,
                       std::string("format=\"") + format + "\"");
    Read(withFormat);
    EXPECT_EQ(m_format, format);
    // The document has two buttons, one of them with a legacy attribute, and still just one line
    // is expected.
    EXPECT_EQ(Lines("message "),
              std::vector<std::string>{"message info \"\\x8b\\x8c\\x83o\\x81[\\x83W\\x83\\x87\\x83"
                                       "\\x93\\x82\\xcc\\x83"
                                       "f\\x81[\\x83^\\x82\\xc5\\x82\\xb7\" "
                                       "\"\\x90V\\x83o\\x81[\\x83W\\x83\\x87\\x83\\x93\\x82\\xc9"
                                       "\\x83R\\x83\\x93\\x83o\\x81[\\x83g\\x82\\xf0\\x8ds\\x82"
                                       "\\xa2\\x82\\xdc\\x82\\xb7\""})
        << "Japanese texts under locale 1041, format \"" << format << "\"";
  }
  // Changing the locale alone would leave the earlier texts in place, so they are initialised
  // again. The document that follows has no characters, which shows that the message depends on
  // the format alone.
  host.SetLocale(1033);
  InitLocaleTexts(sim::Host::GlobalFunction());
  host.Log().Clear();
  Read(Document("", "2.0"));
  EXPECT_EQ(Lines("message "),
            std::vector<std::string>{
                "message info \"Data is old version.\" \"Convert for newversion.\""});
}

TEST_F(CspXmlTest, DocumentsThatAreNotReadAsCharacters) {
  // A result of 0 goes with text the parser refuses, including any document type declaration, even
  // when its entities are harmlessly internal. Well-formed text without the expected root or
  // category gives 1 and an empty list.
  const struct {
    const char *what;
    std::string text;
    int result;
    bool dataError;
  } cases[] = {
      {"not XML", "<docroot><category>", 0, true},
      {"empty text", "", 0, true},
      {"a document type declaration",
       "<?xml version=\"1.0\"?><!DOCTYPE docroot [<!ENTITY x \"boom\">]>"
       "<docroot><category format=\"3.0\"><charactor name=\"&x;\"/></category></docroot>",
       0, true},
      {"an external entity", "<!DOCTYPE docroot SYSTEM \"file:///etc/passwd\"><docroot/>", 0, true},
      {"another root", "<root><category format=\"3.0\"><charactor/></category></root>", 1, false},
      {"no category", "<docroot><charactor name=\"x\"/></docroot>", 1, false},
      {"a prefixed root",
       "<x:docroot xmlns:x=\"urn:a\"><category format=\"3.0\"><charactor/></category></x:docroot>",
       1, false},
      {"an undefined entity", "<docroot><category>&x;</category></docroot>", 0, true},
  };
  for (const auto &c : cases) {
    host.Log().Clear();
    // The start value is neither of the possible results, so a reader that returned nothing useful
    // could not pass by chance.
    int result = -1;
    const CharacterList list = Read(c.text, &result);
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(list.GetCount(), 0u) << c.what;
    EXPECT_EQ(host.Log().Contains("status XML Data Error!"), c.dataError) << c.what;
    EXPECT_TRUE(Lines("message ").empty()) << c.what;
  }
}

// The bytes go through the ANSI code page whatever the declaration names, also a name that the
// system's parser does not know.
TEST_F(CspXmlTest, TheDeclaredEncodingPlaysNoPart) {
  // The forms cover a known name, an unknown one, single quotes with blanks around the equals
  // sign, and no encoding at all. In each the two bytes of the name have to come back unchanged.
  const char *const declarations[] = {
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>",
      "<?xml version=\"1.0\" encoding=\"x-no-such-code\"?>",
      "<?xml version='1.0' encoding = 'x-no-such-code' standalone='yes'?>",
      "<?xml version=\"1.0\"?>",
  };
  for (const char *declaration : declarations) {
    int result = -1;
    const CharacterList list =
        Read(std::string(declaration) + "<docroot><category format=\"3.0\">"
                                        "<charactor name=\"\x98r\"/></category></docroot>",
             &result);
    EXPECT_EQ(result, 1) << declaration;
    ASSERT_EQ(list.GetCount(), 1u) << declaration;
    EXPECT_STREQ(list.GetAt(0).name.Text(), "\x98r") << declaration;
  }
}

TEST_F(CspXmlTest, CodePage932TextsRoundTripAndLongTextsAreCutOnWholeCharacters) {
  // 腕 (0x98 0x72) as a label, 300 of them as a name (600 bytes), 600 ASCII bytes as an image.
  const std::string arm = "\x98r";
  // At two bytes each, 255 characters take 510 bytes. The next would need 512, more than the 511
  // that fit, so it is dropped whole instead of leaving half of it.
  std::string longName;
  for (int i = 0; i < 300; ++i)
    longName += arm;
  CharacterList list = Picker(arm.c_str());
  list.GetAt(0).name.Assign(longName.c_str());
  list.GetAt(0).tabs.GetAt(0).image.Assign(std::string(600, 'a').c_str());
  const CharacterList back = Read(CharactersXmlText(list, -1));
  EXPECT_STREQ(back.GetAt(0).tabs.GetAt(0).buttons.GetAt(0).text.Text(), arm.c_str());
  EXPECT_EQ(back.GetAt(0).name.Length(), 510u) << "255 whole characters";
  EXPECT_EQ(back.GetAt(0).tabs.GetAt(0).image.Length(), 511u);
  Read(Document("", std::string(40, '9')));
  EXPECT_EQ(m_format, std::string(31, '9'));
}

TEST_F(CspXmlTest, TextsAndFormatsThatFillTheirBuffersExactlyReadWhole) {
  const std::string arm = "\x98r"; // two bytes in code page 932
  // With 509 letters the two-byte character ends exactly at 511 and is kept. With 510 it would end
  // at 512, so all of it goes and 510 bytes remain.
  const struct {
    std::string text;
    size_t kept; // bytes read back
  } texts[] = {
      {std::string(511, 'a'), 511},
      {std::string(509, 'a') + arm, 511}, // full, ending in a two-byte character
      {std::string(510, 'a') + arm, 510}, // one byte over: the whole character goes
      {std::string(512, 'a'), 511},
  };
  for (const auto &c : texts) {
    CharacterList list = Picker();
    // The same text is used as an attribute and as a command line, because both ways of reading
    // have to respect the limit.
    list.GetAt(0).name.Assign(c.text.c_str());
    list.GetAt(0).tabs.GetAt(0).buttons.GetAt(0).commands.GetAt(0).Assign(c.text.c_str());
    const CharacterList back = Read(CharactersXmlText(list, -1));
    EXPECT_EQ(std::string(back.GetAt(0).name.Text()), c.text.substr(0, c.kept)) << c.text.size();
    EXPECT_EQ(std::string(OnlyButton(back).commands.GetAt(0).Text()), c.text.substr(0, c.kept))
        << "an element text, " << c.text.size() << " bytes";
  }
  // The format follows the same rule with room for 31 bytes: 29 + 2 fits exactly, while 30 + 2
  // loses the whole character and leaves 30.
  const struct {
    std::string format, kept;
  } formats[] = {
      {std::string(31, '9'), std::string(31, '9')},
      {std::string(29, '9') + arm, std::string(29, '9') + arm},
      {std::string(30, '9') + arm, std::string(30, '9')},
      {std::string(32, '9'), std::string(31, '9')},
  };
  for (const auto &c : formats) {
    Read(Document("", c.format));
    EXPECT_EQ(m_format, c.kept) << c.format.size() << " bytes";
  }
}

TEST_F(CspXmlTest, ReadingLeavesTheCLocaleAndKeepsBytesOfTheAnsiCodePage) {
  // The result is copied into a string at once, since a later setlocale call may overwrite the
  // text it points to.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  Read(kPickerBytes);
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before) << "the host's C locale stays";
#ifndef _WIN32
  // Under code page 1252 an e with acute accent is one byte, which comes back unchanged.
  plat::SetAnsiCodePage(1252);
  const std::string text = CharactersXmlText(Picker("caf\xe9"), -1);
  const CButton b = OnlyButton(Read(text));
  plat::SetAnsiCodePage(932);
  EXPECT_STREQ(b.text.Text(), "caf\xe9");
#endif
}

TEST_F(CspXmlTest, LoadThroughTheRequesterTellsWhetherAFileWasRead) {
  const std::string good = dir.File("good.xml"), bad = dir.File("bad.xml");
  TempDir::Write(good, kPickerBytes);
  TempDir::Write(bad, "not xml");
  char format[kFormatTextSize] = "";
  // A cancelled requester, a missing file and an unparsable one all give fileRead false with an
  // empty list, not a null pointer, so a caller tells them from a file that was read by the flag
  // and not by the pointer.
  const struct {
    sim::FileAnswer answer;
    bool read;
    uint32_t count;
  } cases[] = {
      {{sim::FileAnswer::Cancel, {}}, false, 0},
      {{sim::FileAnswer::Choose, dir.File("missing.xml")}, false, 0},
      {{sim::FileAnswer::Choose, bad}, false, 0},
      {{sim::FileAnswer::Choose, good}, true, 2},
  };
  for (const auto &c : cases) {
    host.Dialogs().QueueFile(c.answer);
    const CLoadedCharacters loaded = LoadCharactersXml(format);
    ASSERT_NE(loaded.characters, nullptr);
    EXPECT_EQ(loaded.fileRead, c.read) << c.answer.path;
    EXPECT_EQ(loaded.characters->GetCount(), c.count) << c.answer.path;
  }
  ASSERT_FALSE(Lines("file request ").empty());
  EXPECT_EQ(
      Lines("file request ")[0],
      "file request \"Load XML file\" name \"\" path \"\" full \"<*.xml\" buffers 512 -> cancel");
}

// A picker under a path of about 300 characters (past the narrow file functions' 259 on
// Windows) saves with its backup and loads again, by the requester and by path.
TEST_F(CspXmlTest, PickerUnderALongPathSavesAndLoads) {
  const std::string path = dir.LongFile();
  ASSERT_GT(path.size(), 260u);
  Save(Picker("first"), path);
  // The second save is the one that also has to move the old file aside, so the longer .old name
  // is tried at this length too.
  Save(Picker(), path);
  EXPECT_EQ(TempDir::Read(path), kPickerBytes);
  EXPECT_TRUE(TempDir::Exists(path + ".old")) << "the first save became the backup";
  EXPECT_FALSE(TempDir::Exists(path + ".new"));
  char format[kFormatTextSize] = "";
  host.Dialogs().QueueFile({sim::FileAnswer::Choose, path});
  const CLoadedCharacters loaded = LoadCharactersXml(format);
  EXPECT_TRUE(loaded.fileRead);
  ASSERT_NE(loaded.characters, nullptr);
  EXPECT_EQ(loaded.characters->GetCount(), 2u);
  CharacterList byPath;
  // Here COM is already started when LoadXmlFileInto runs, while other tests call it without a
  // scope of their own, so it has to work in both situations.
  plat::CComScope com;
  EXPECT_EQ(LoadXmlFileInto(byPath, path, format), 1);
  EXPECT_EQ(byPath.GetCount(), 2u);
}

// A stray lead byte before a closing quote costs one character (read as U+30FB, written back as
// its two bytes), not the file: both builds read the rest as it stands.
TEST_F(CspXmlTest, StrayLeadByteCostsOneCharacterOnly) {
  int result = 0;
  // The byte 81 announces a second byte, but the quote that follows cannot be one. If the two were
  // taken together, the quote would be lost and the rest of the document would no longer parse.
  const CharacterList list = Read(Document("<charactor name=\"Hero\x81\" top=\"\" >"
                                           "<tab name=\"T\x9f\" image=\"\" clone=\"\" type=\"1\">"
                                           "</tab></charactor>"),
                                  &result);
  EXPECT_EQ(result, 1);
  ASSERT_EQ(list.GetCount(), 1u);
  // The second byte is written as \x45 because a plain E is a hexadecimal digit and would become
  // part of the escape before it.
  EXPECT_STREQ(list.GetAt(0).name.Text(), "Hero\x81\x45");
  ASSERT_EQ(list.GetAt(0).tabs.GetCount(), 1u);
  EXPECT_STREQ(list.GetAt(0).tabs.GetAt(0).name.Text(), "T\x81\x45");
  EXPECT_EQ(list.GetAt(0).tabs.GetAt(0).type, 1) << "the attributes after it read too";
}

// A File list path naming a folder or a named pipe (without a writer) reads as an unreadable
// file at once: nothing is read and the parser is not asked.
TEST_F(CspXmlTest, PathThatIsNoRegularFileReadsAsUnreadable) {
  std::vector<std::string> paths{dir.File("folder.xml")};
  std::filesystem::create_directory(paths[0]);
#ifndef _WIN32
  paths.push_back(dir.File("pipe.xml"));
  // Opening a pipe for reading normally waits until something opens it for writing, so a loader
  // that did not recognise it would hang here instead of failing the test.
  ASSERT_EQ(mkfifo(paths[1].c_str(), 0600), 0);
#endif
  for (const std::string &path : paths) {
    CharacterList list;
    char format[kFormatTextSize] = "";
    EXPECT_EQ(LoadXmlFileInto(list, path, format), 0) << path;
    EXPECT_EQ(list.GetCount(), 0u) << path;
  }
  EXPECT_TRUE(host.Log().Starting("status ").empty()) << "no XML Data Error for no file";
}

#ifndef _WIN32
TEST_F(CspXmlTest, FailingComInitialisationReadsNothing) {
  const std::string good = dir.File("good.xml");
  TempDir::Write(good, kPickerBytes);
  CharacterList list;
  char format[kFormatTextSize] = "";
  // The file itself is valid, so the failed start of COM is the only possible reason for the
  // result 0. The switch is turned off again before the comparisons, so that it cannot affect
  // other tests.
  plat::SetComInitFailure(true);
  const int result = LoadXmlFileInto(list, good, format);
  plat::SetComInitFailure(false);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_TRUE(host.Log().Contains("status COM Init Error!"));
}
#endif

// --- Values ------------------------------------------------------------------------------------

TEST(CspXmlValues, NumberConversions) {
  EXPECT_EQ(ParseXmlInt(u"  -12abc"), -12);
  EXPECT_EQ(ParseXmlInt(u"+7"), 7);
  // A sign has to stand directly before the digits. The blank between them ends the number before
  // it has begun, and the result is 0.
  EXPECT_EQ(ParseXmlInt(u"- 7"), 0);
  // The value is 2 to the power of 32, which would wrap to 0 in 32 bits. The conversion stops at
  // the largest int instead.
  EXPECT_EQ(ParseXmlInt(u"4294967296"), INT32_MAX);
  EXPECT_EQ(ParseXmlInt(u"\uff11"), 0) << "a full-width digit is no digit";
  EXPECT_EQ(ParseXmlFloat(u" 2.5x"), 2.5);
  EXPECT_EQ(ParseXmlFloat(u".5"), 0.5);
  // The conversion itself passes on infinite values and NaN. Keeping them out of a button is left
  // to the code that stores the attributes.
  EXPECT_EQ(ParseXmlFloat(u"-1e999"), -HUGE_VAL);
  EXPECT_EQ(ParseXmlFloat(u"1e-999"), 0.0);
  EXPECT_EQ(ParseXmlFloat(u"0x10"), 16.0);
  EXPECT_EQ(ParseXmlFloat(u"+-1"), 0.0);
  EXPECT_EQ(ParseXmlFloat(u"abc"), 0.0);
  EXPECT_TRUE(std::isnan(ParseXmlFloat(u"nan")));
  // A plain cast of NaN or 1e300 to int is undefined in C++, so both have fixed results here: 0
  // and the nearest limit. Ordinary values lose their fraction toward zero.
  EXPECT_EQ(TruncateToInt(std::nan("")), 0);
  EXPECT_EQ(TruncateToInt(1e300), INT32_MAX);
  EXPECT_EQ(TruncateToInt(-37.8), -37);
  EXPECT_EQ(FormatFixed5(1.0 / 3), "0.33333");
}

} // namespace
