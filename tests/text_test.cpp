// Text and path functions and the code-page layer, called in-process.
#include "support/SmallStack.h"

#include <charselect/ItemNames.h>
#include <common/TextFunctions.h>
#include <platform/CodePage.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(IsLwoPath, NeedsBackslashFolderAndLowerCaseExtension) {
  const struct {
    const char *path;
    bool lwo;
  } cases[] = {
      {"C:\\obj\\body.lwo", true},
      {"C:\\obj\\x.lwo", true},
      {"\\body.lwo", true},         // a leading backslash is a folder
      {"body.lwo", false},          // no backslash
      {"C:/obj/body.lwo", false},   // slashes do not separate
      {"C:\\obj\\body.LWO", false}, // upper-case extension
      {"C:\\obj\\.lwo", false},     // nothing before the extension
      {"C:\\obj\\body.lwo.bak", false},
      {"", false},
      {"C:\\a\\b\\..lwo", true},
      {"C:\\obj\\\nbody.lwo", true},  // a line break in the last component counts
      {"C:\\o\rbj\\body.lwo", false}, // one before it does not
      {"C:\\obj\\body\\", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(lw::IsLwoPath(CStr(c.path)), c.lwo) << c.path;
}

TEST(StrPrintf, EmptyTextPastTheLimit) {
  EXPECT_EQ(lw::StrPrintf("%s=%.2f", "weight", 0.5), "weight=0.50");
  EXPECT_EQ(lw::StrPrintf("%s", std::string(511, 'a').c_str()).size(), 511u);
  EXPECT_EQ(lw::StrPrintf("%s", std::string(512, 'a').c_str()), "") << "512 characters do not fit";
}

TEST(ReplaceAll, SearchGoesOnBehindEachReplacement) {
  const struct {
    const char *text, *pattern, *replacement, *expected;
  } cases[] = {
      {"aaa", "a", "aa", "aaaaaa"}, // the replacement is never searched again
      {"Arm_L Leg_L", "_L", "_R", "Arm_R Leg_R"},
      {"abc", "", "x", "abc"}, // an empty pattern changes nothing
      {"abab", "ab", "", ""},
      {"xyz", "q", "r", "xyz"},
      // Code page 932: "キックL"; the second byte of キ (83 4C) is no 'L' of its own.
      {"\x83\x4c\x83\x62\x83\x4eL", "L", "R", "\x83\x4c\x83\x62\x83\x4eR"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(lw::ReplaceAll(c.text, c.pattern, c.replacement), c.expected) << c.text;
}

TEST(Trim, RemovesSetBytesAtBothEnds) {
  const char *const ws = " \t\v\r\n";
  EXPECT_EQ(lw::Trim("\"Body\"", "\""), "Body");
  EXPECT_EQ(lw::Trim(" \t \r\n", ws), "");
  EXPECT_EQ(lw::Trim("", ws), "");
  EXPECT_EQ(lw::Trim("\t a b \n", ws), "a b") << "inner blanks stay";
  EXPECT_EQ(lw::Trim("\xff"
                     "a\xff",
                     "\xff"),
            "a")
      << "bytes compare as unsigned values";
}

TEST(SplitQuotedArgs, KeepsQuotesAndDropsTheRest) {
  using V = std::vector<std::string>;
  EXPECT_EQ(lw::SplitQuotedArgs("selectByName \"Body\" \"Arm L\""), (V{"\"Body\"", "\"Arm L\""}));
  EXPECT_EQ(lw::SplitQuotedArgs("cmd \"open"), (V{"\"open"})) << "a lone quote runs to the end";
  EXPECT_EQ(lw::SplitQuotedArgs("\"a\"\"\" x"), (V{"\"a\"", "\"\""}));
  EXPECT_TRUE(lw::SplitQuotedArgs("no quotes").empty());
}

TEST(ExtractFileName, LastComponentOrEmpty) {
  const struct {
    const char *path, *name;
  } cases[] = {
      {"C:\\a\\b.xml", "b.xml"},
      {"C:/a//b.xml", "b.xml"},
      {"a\\b/c.xml", "c.xml"},
      {"b.xml", ""},   // no separator
      {"C:\\a\\", ""}, // ends in a separator
      {"\\b.xml", ""}, // only a leading separator
      {"", ""},
      {"a\\\\/b", "b"},
      {"\\\\a\\b", "b"},
      {"x\ny\\a\\b", ""},  // a line break before the folder's own name
      {"x\\y\na\\b", "b"}, // one inside it counts
      {"x\\a\\b\r", "b\r"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(lw::ExtractFileName(c.path), c.name) << c.path;
}

// Names and paths of 50,000 bytes, as a scene or a broken file may hold, scanned on a thread with
// a small stack.
TEST(LongTexts, PathAndNameTestsNeedNoStackForLength) {
  const std::string run(50000, 'a');
  bool lwo = false, bare = true, tagged = false, other = true;
  std::string file;
  ASSERT_TRUE(kztest::RunOnSmallStack([&] {
    lwo = lw::IsLwoPath(CStr(("C:\\" + run + "\\" + run + ".lwo").c_str()));
    bare = lw::IsLwoPath(CStr((run + ".lwo").c_str()));
    file = lw::ExtractFileName(run + "/" + run + "\\" + run);
    const lwp::csp::CWantedName wanted("Rig_v2:" + run);
    tagged = wanted.Matches("Rig_v17:" + run);
    other = wanted.Matches(run + "_v1:" + run);
  }));
  EXPECT_TRUE(lwo);
  EXPECT_FALSE(bare);
  EXPECT_EQ(file, run);
  EXPECT_TRUE(tagged);
  EXPECT_FALSE(other);
}

// --- ANSI text (code page 932) -------------------------------------------------------------------

class AnsiTest : public ::testing::Test {
protected:
  void SetUp() override {
    plat::SetAnsiCodePage(932);
    ASSERT_EQ(plat::GetAnsiCodePage(), 932u) << "the Windows build runs with code page 932";
  }
  std::string Convert(const char *text) {
    std::string buffer(lw::kAnsiBufferSize, '#');
    lw::AnsiToUtf8(text, buffer.data());
    return buffer.c_str();
  }
};

const char kSjisKao[] = "\x8a\xe7"; // 顔, two bytes in code page 932, three in UTF-8

TEST_F(AnsiTest, ConvertsCodePage932ToUtf8) {
  EXPECT_EQ(Convert("\x8a\xe7_L"), "\xe9\xa1\x94_L");
  EXPECT_EQ(Convert("\xb1"), "\xef\xbd\xb1") << "half-width katakana is one byte";
  EXPECT_EQ(Convert(nullptr), "");
  EXPECT_EQ(Convert(""), "");
}

TEST_F(AnsiTest, EmptyBeyondTheBufferLimits) {
  EXPECT_EQ(Convert(std::string(259, 'a').c_str()).size(), 259u) << "259 units and the zero fit";
  EXPECT_EQ(Convert(std::string(260, 'a').c_str()), "") << "260 units need 261 with the zero";
  std::string kanji;
  for (int i = 0; i < 86; ++i)
    kanji += kSjisKao;
  EXPECT_EQ(Convert(kanji.c_str()).size(), 258u) << "86 characters are 258 UTF-8 bytes";
  kanji += kSjisKao;
  EXPECT_EQ(Convert(kanji.c_str()), "") << "87 characters need 261 UTF-8 bytes";
  std::string hundred;
  for (int i = 0; i < 100; ++i)
    hundred += kSjisKao;
  EXPECT_EQ(Convert(hundred.c_str()), "") << "100 characters, 300 bytes";
}

TEST_F(AnsiTest, CodePageRoundTrips) {
  const std::string sjis = std::string("Arm_") + kSjisKao;
  const std::u16string wide = plat::AnsiToWide(sjis);
  EXPECT_EQ(wide, u"Arm_\u9854");
  EXPECT_EQ(plat::WideToAnsi(wide), sjis);
  EXPECT_EQ(plat::WideToUtf8(wide), "Arm_\xe9\xa1\x94");
  EXPECT_EQ(plat::Utf8ToWide("Arm_\xe9\xa1\x94"), wide);
  EXPECT_EQ(plat::Utf8ToWide("\xf0\x9f\x98\x80"), u"\U0001F600") << "a surrogate pair";
  EXPECT_EQ(plat::WideToUtf8(u"\U0001F600"), "\xf0\x9f\x98\x80");
}

TEST_F(AnsiTest, UnconvertibleTextIsReplacedNotCut) {
  ASSERT_EQ(plat::WideToAnsi(u"a\u00e9b").size(), 3u) << "é has no code-page 932 form";
  EXPECT_EQ(plat::WideToAnsi(u"a\u00e9b").front(), 'a');
  EXPECT_EQ(plat::WideToAnsi(u"a\u00e9b").back(), 'b');
  EXPECT_EQ(plat::WideToAnsi(u"a\U0001F600b"), "a??b") << "one '?' per UTF-16 unit, as Windows";
  const std::u16string cut = plat::AnsiToWide("a\x8a");
  ASSERT_EQ(cut.size(), 2u) << "a lead byte without its trail byte";
  EXPECT_EQ(cut[0], u'a');
}

// Code page 932 as the Windows build converts it (MultiByteToWideChar and WideCharToMultiByte
// without flags); the Linux build must give the same, so one column of expected results holds
// for both builds.
TEST_F(AnsiTest, CodePage932ReadsAsWindowsReadsIt) {
  const struct {
    std::string bytes;
    std::u16string wide;
  } cases[] = {
      {"\x95\x5c\x8f\xee", u"\u8868\u60c5"}, // 表情: 0x5C is a second byte
      {"a\x81\"b", u"a\u30fb"
                   u"b"}, // a stray lead byte takes the quote
      {"a\x81<b", u"a\u30fb"
                  u"b"}, // and a bracket
      {"a\x81 b", u"a\u30fb"
                  u"b"}, // and a blank
      {"a\x81\nb", u"a\u30fb"
                   u"b"},                                           // and a line end
      {"a\x81", u"a\u30fb"},                                        // a lead byte at the end
      {std::string("\x81\0b", 3), std::u16string(u"\u30fb\0b", 3)}, // but never a zero byte
      {"\x81\x7f"
       "b",
       u"\u30fb"
       u"b"}, // second bytes the code page has not
      {"\x81\xfd\x9f\xff", u"\u30fb\u30fb"},
      {"\x85\x40"
       "b",
       u"\u30fb"
       u"b"},                                                      // a pair without a character
      {"\x80\xa0\xfd\xfe\xff", u"\u0080\uf8f0\uf8f1\uf8f2\uf8f3"}, // single bytes of their own
      {"\xa1\xdf", u"\uff61\uff9f"},                               // half-width katakana
      {"\x81\x60\x87\x40", u"\uff5e\u2460"},                       // ～ and ①
  };
  for (const auto &c : cases)
    EXPECT_EQ(plat::AnsiToWide(c.bytes), c.wide) << testing::PrintToString(c.bytes);
}

TEST_F(AnsiTest, CodePage932WritesAsWindowsWritesIt) {
  const struct {
    std::u16string wide;
    std::string bytes;
    bool own; // the character has a form of its own (IsAnsiRepresentable)
  } cases[] = {
      {u"\u8868", "\x95\x5c", true},
      {u"\u00e9", "e", false}, // best fit: Latin letters lose their accents
      {u"\u00c4\u00df\u00f1", "Asn", false},
      {u"\u00a5", "\\", false}, // the yen sign is written as 0x5C
      {u"\u00a2", "\x81\x91", false},
      {u"\u20ac", "?", false}, // no best fit: '?'
      {u"\u2014", "?", false}, // JIS forms that Windows does not write
      {u"\u301c", "?", false},
      {u"\u2212", "?", false},
      {u"\uff5e", "\x81\x60", true},
      {u"\u0080\uf8f0\uf8f3", "\x80\xa0\xff", true},
      {u"\u30fb", "\x81\x45", true},
      {u"\U0001F600", "??", false}, // one '?' per UTF-16 unit
  };
  for (const auto &c : cases) {
    EXPECT_EQ(plat::WideToAnsi(c.wide), c.bytes) << c.bytes;
    EXPECT_EQ(plat::IsAnsiRepresentable(c.wide), c.own) << c.bytes;
  }
}

TEST_F(AnsiTest, LeadBytesOfCodePage932) {
  std::string leads;
  for (int b = 0; b < 256; ++b)
    if (plat::IsAnsiLeadByte(static_cast<unsigned char>(b)))
      leads += static_cast<char>(b);
  std::string expected;
  for (int b = 0x81; b <= 0xfc; ++b)
    if (b <= 0x9f || b >= 0xe0)
      expected += static_cast<char>(b);
  EXPECT_EQ(leads, expected);
}

// A file's text: a stray lead byte costs one character, the mark after it stays.
TEST_F(AnsiTest, FileTextLosesOneCharacterForAStrayLeadByte) {
  const struct {
    std::string bytes;
    std::u16string wide;
  } cases[] = {
      {"<a n=\"x\x81\"/>", u"<a n=\"x\u30fb\"/>"},
      {"x\x81<y", u"x\u30fb<y"},
      {"x\x81 \x81\r\n", u"x\u30fb \u30fb\r\n"},
      {"x\x81", u"x\u30fb"},
      {"\x95\x5c\x81\x7f\x81"
       "a",
       u"\u8868\u30fb\u2225"},     // second bytes from 0x40 on pair
      {"\x81\x81\"", u"\uff1d\""}, // a lead byte as second byte
  };
  for (const auto &c : cases)
    EXPECT_EQ(plat::FileTextToWide(c.bytes), c.wide) << testing::PrintToString(c.bytes);
}

// Names whose two-byte characters end in 0x5C (表 95 5C, ソ 83 5C, 能 94 5C) are no separators.
TEST_F(AnsiTest, PathTestsStepOverSecondBytes) {
  const std::string hyo = "\x95\x5c", so = "\x83\x5c", no = "\x94\x5c";
  EXPECT_EQ(lw::ExtractFileName("C:\\poses\\" + hyo + "\x8f\xee.xml"), hyo + "\x8f\xee.xml");
  EXPECT_EQ(lw::ExtractFileName("C:\\" + so + "\\" + no), no);
  EXPECT_EQ(lw::ExtractFileName("C:\\a\\" + hyo), hyo);
  EXPECT_EQ(lw::ExtractFileName(so + "x"), "") << "no separator at all";
  EXPECT_EQ(lw::ExtractFileName(so + "\\x"), "x") << "the folder is one character";
  EXPECT_TRUE(lw::IsLwoPath(CStr(("C:\\obj\\" + hyo + ".lwo").c_str())));
  EXPECT_TRUE(lw::IsLwoPath(CStr(("C:\\" + so + "\\" + no + "x.lwo").c_str())));
  EXPECT_FALSE(lw::IsLwoPath(CStr(("C:/" + so + ".lwo").c_str()))) << "no backslash of its own";
  EXPECT_FALSE(lw::IsLwoPath(CStr("C:\\obj\\x\x81.lwo"))) << "the point is a second byte";
  EXPECT_EQ(lw::FindLastChar("C:\\" + so + "/" + hyo + ".png", "/\\:"), 5u);
  EXPECT_EQ(lw::FindLastChar(hyo + so, "\\"), std::string::npos);
  EXPECT_FALSE(lw::HasLineBreak("x\x81\n")) << "a line feed taken by a lead byte";
  EXPECT_TRUE(lwp::csp::IsSameItemName("Arm_v2:Hand", "Arm_v7:Hand"));
  EXPECT_FALSE(lwp::csp::IsSameItemName("\x83\x5fv2:Hand", "\x83\x5fv7:Hand"))
      << "0x5F is the second byte of a character, not a tag's underscore";
}

#ifndef _WIN32
TEST(CodePageSetting, Windows1252) {
  plat::SetAnsiCodePage(1252);
  EXPECT_EQ(plat::AnsiToWide("caf\xe9 \x80"), u"caf\u00e9 \u20ac");
  EXPECT_EQ(plat::WideToAnsi(u"caf\u00e9 \u20ac"), "caf\xe9 \x80");
  plat::SetAnsiCodePage(932);
}

// ASCII text passes through unconverted only where the code page maps it to itself; the
// conversions follow every change of the setting.
TEST(CodePageSetting, AsciiAndConvertersFollowTheCodePage) {
  plat::SetAnsiCodePage(500); // EBCDIC: no ASCII byte stands for itself
  EXPECT_EQ(plat::AnsiToWide("A"), u"\u00a0");
  EXPECT_EQ(plat::WideToAnsi(u"A"), "\xc1");
  plat::SetAnsiCodePage(1252);
  EXPECT_EQ(plat::AnsiToWide("A\xe9"), u"A\u00e9");
  EXPECT_EQ(plat::AnsiToWide("A"), u"A");
  plat::SetAnsiCodePage(932);
  EXPECT_EQ(plat::AnsiToWide("A\x8a\xe7"), u"A\u9854");
  EXPECT_EQ(plat::WideToAnsi(u"A\u9854"), "A\x8a\xe7");
  EXPECT_EQ(plat::AnsiToWide(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}
#endif

} // namespace
