// The pure pieces of the button command language: tokens, flags, hexadecimal ids, version-tag
// matching, duplicate-number cutting and the blend table.
#include <charselect/AlphaBlend.h>
#include <charselect/CommandTokens.h>
#include <charselect/ItemNames.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace lwp::csp;

struct TokenCase {
  const char *text;
  bool read;         // a token was read
  const char *token; // its text
  const char *rest;  // what follows the returned position
};

TEST(ReadTokenTest, QuotingRulesAndRest) {
  const TokenCase cases[] = {
      {"selectByName \"Arm L\"", true, "selectByName", "\"Arm L\""},
      {"   word", true, "word", ""},                        // leading blanks skipped
      {"word  two", true, "word", " two"},                  // one blank skipped, further ones stay
      {"\"quoted word\"rest", true, "quoted word", "rest"}, // rest right after the quote
      {"\"it's\" x", true, "it's", " x"},                   // single quote inside double quotes
      {"'say \"hi\"' x", true, "say \"hi\"", " x"},         // single-quoted token
      {"\"\" x", true, "", " x"},                           // two quotes: empty token
      {"ab\"cd\" x", true, "ab\"cd\"", "x"}, // quotes inside a bare word are ordinary
      {"tab\there", true, "tab\there", ""},  // a tab does not separate
      {"", false, "", ""},
      {"    ", false, "", ""},
      {"\"unclosed", false, "", ""},
      {"'unclosed", false, "", ""},
  };
  for (const auto &c : cases) {
    char buffer[kTokenSize];
    const char *rest = ReadToken(buffer, c.text);
    ASSERT_EQ(rest != nullptr, c.read) << c.text;
    if (!c.read)
      continue;
    EXPECT_STREQ(buffer, c.token) << c.text;
    EXPECT_STREQ(rest, c.rest) << c.text;
  }
  char buffer[kTokenSize];
  EXPECT_EQ(ReadToken(buffer, nullptr), nullptr);
}

TEST(ReadTokenTest, TokenOf511BytesIsWholeAndLongerFails) {
  char buffer[kTokenSize];
  const std::string fits(511, 'a'), tooLong(512, 'a');
  ASSERT_NE(ReadToken(buffer, fits.c_str()), nullptr);
  EXPECT_EQ(std::string(buffer), fits);
  EXPECT_EQ(ReadToken(buffer, tooLong.c_str()), nullptr) << "a longer token is a failed read";
  EXPECT_EQ(ReadToken(buffer, ("\"" + tooLong + "\"").c_str()), nullptr);
}

TEST(FlagTokenTest, TrueWordsInAnyCase) {
  for (const char *t : {"true", "TRUE", "On", "on", "1"})
    EXPECT_TRUE(IsTrueFlag(t)) << t;
  for (const char *t : {"false", "yes", "", "0", "truex", "o", "\x11"})
    EXPECT_FALSE(IsTrueFlag(t)) << t;
}

TEST(HexItemIdTest, ReadsLikeBase16WithoutClamping) {
  const struct {
    const char *text;
    uint32_t id;
  } cases[] = {
      {"0x1f", 0x1f},
      {"1F", 0x1f},
      {"  0X10", 0x10},
      {"10zz", 0x10},
      {"Arm", 0xa},
      {"zz", 0},
      {"", 0},
      {"0x", 0},
      {"ffffffff", 0xffffffffu},  // above the signed range: not clamped
      {"123456789", 0x23456789u}, // the low 32 bits of a longer number
      {"-1", 0xffffffffu},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ParseHexItemId(c.text), c.id) << c.text;
}

TEST(ItemNameTest, VersionTagMatching) {
  const struct {
    const char *wanted, *item;
    bool same;
  } cases[] = {
      {"Rig_v2:Arm", "Rig_v3:Arm", true},
      {"Rig_v2:Arm", "Rig_V10:Arm", true},
      {"Rig_v2:Arm", "Rig:Arm", false},
      {"Rig_v2:Arm", "Rig_v3:Leg", false},
      {"Rig_v2:Arm", "Rig_v3:Arm_v1", false}, // tags in both places: the colon part differs
      {"Arm_v2", "Arm_v7", true},
      {"Arm_v2", "Arm", false},
      {"Arm", "Arm", true},
      {"Arm", "Arm_v2", false},
      {"Arm_v2", "", false},
      {"", "", true},
      {"A_v1_v2", "A_v1_v9", true}, // the last tag is the tag
      {"A_v1_v2", "A_v9", false},
      {"Arm_v", "Arm_v2", false}, // a tag needs one or more digits: Arm_v is a plain name
      {"Arm_v", "Arm_v", true},
      {"Arm_v2", "Arm_v", false},
      {"Rig_v:Arm", "Rig_v3:Arm", false},
      {"Rig_v2:Arm", "Rig_v:Arm", false},
      {"A_v1:B_v2:C", "A_v1:B_v5:C", true}, // the last tag before a colon is the tag
      {"A_v1:B_v2:C", "A_v5:B_v2:C", false},
      {"A_v1:B", "A_v1:B_v3", false},
      {"_v1", "_v2", false},     // no stem
      {"A_v1:", "A_v2:", false}, // nothing after the colon
      {"A_V01", "A_v1", true},
      {"A_v", "A_v", true}, // no digits: no tag, the same name
      {"A_v", "A_v1", false},
      {"A_v1x", "A_v2x", false},
      {"Rig\r_v2", "Rig\r_v3", false}, // a name with a line break has no tag
      {"Rig_v2:Arm\n", "Rig_v2:Arm\n", true},
      {"Rig_v2\n", "Rig_v2\n", true},
  };
  for (const auto &c : cases)
    EXPECT_EQ(IsSameItemName(c.wanted, c.item), c.same) << c.wanted << " / " << c.item;
}

TEST(ItemNameTest, StripNumberSuffix) {
  const struct {
    const char *name, *stripped;
  } cases[] = {
      {"Arm (2)", "Arm"},   {"Arm(2)", "Arm(2)"},   {"(2)", "(2)"}, {"Arm", "Arm"},
      {"Arm (L) x", "Arm"}, {"A (1) (2)", "A (1)"}, {" (2)", ""},   {"Arm )", "Arm )"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(StripNumberSuffix(c.name), c.stripped) << c.name;
}

TEST(AlphaBlendTableTest, WorkedValuesAndTruncation) {
  BuildAlphaBlendTable();
  ASSERT_TRUE(g_alphaBlendTableBuilt);
  EXPECT_EQ(g_alphaBlendTable[50][0][255], 127);
  EXPECT_EQ(g_alphaBlendTable[1][255][0], 252);
  EXPECT_EQ(g_alphaBlendTable[99][10][200], 198);
  EXPECT_EQ(g_alphaBlendTable[50][110][255], 182) << "red over the empty background";
  for (int bg : {0, 17, 255})
    EXPECT_EQ(g_alphaBlendTable[0][bg][200], bg);
  EXPECT_EQ(g_alphaBlendTable[99][255][255], 255);
}

} // namespace
