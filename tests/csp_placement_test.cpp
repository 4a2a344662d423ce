// Placing a new button at a canvas point, the band selection test and the "Tab property"
// dialog.
#include <charselect/TabProperty.h>
#include <common/lwtool2.h>
#include <simhost/Host.h>
#include <simhost/PanelHost.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace lwp::csp;

// The button is 14 x 14, so a point at (7, 7) puts its centre at (0, 0). Positions are percentages
// of the display: a point at x 0 gives a centre at -7 pixels, and -7 * 100 / 300 is about -2.33.
TEST(PlacementTest, NewButtonHasItsLowerRightCornerOnThePoint) {
  CharacterList characters;
  characters.Add().tabs.Add();
  CButton *b = AddButtonAt(characters, 0, 0, 7, 7, 300, 400);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->w, 14);
  EXPECT_EQ(b->h, 14);
  EXPECT_DOUBLE_EQ(b->u, 0);
  EXPECT_DOUBLE_EQ(b->v, 0);
  b = AddButtonAt(characters, 0, 0, 0, 0, 300, 400);
  ASSERT_NE(b, nullptr);
  EXPECT_DOUBLE_EQ(b->u, -7 * 100.0 / 300) << "the difference is signed";
  EXPECT_EQ(characters.GetAt(0).tabs.GetAt(0).buttons.GetCount(), 2u);
  // A bad character index, a bad tab index and a zero width each answer null and add nothing, so
  // the count stays at 2.
  EXPECT_EQ(AddButtonAt(characters, 1, 0, 7, 7, 300, 400), nullptr);
  EXPECT_EQ(AddButtonAt(characters, 0, 1, 7, 7, 300, 400), nullptr);
  EXPECT_EQ(AddButtonAt(characters, 0, 0, 7, 7, 0, 400), nullptr) << "no display, no position";
  EXPECT_EQ(characters.GetAt(0).tabs.GetAt(0).buttons.GetCount(), 2u);
}

TEST(PlacementTest, BandTouchesEdgesAndAppendsInButtonOrder) {
  // Four 20 x 20 buttons on a 100 x 100 display, centred at x 20, 40, 60, 80 and y 50.
  CPtrArray<CButton> buttons;
  // At 100 x 100 percentages equal pixels, so button i covers x from 10 + 20i to 30 + 20i, edges
  // included. Buttons 0 and 1 thus share x 30, and the band from 15 to 65 reaches 0, 1 and 2 but
  // not 3, which starts at 70.
  for (int i = 0; i < 4; ++i) {
    CButton &b = buttons.Add();
    b.u = 20.0 + 20 * i;
    b.v = 50;
    b.w = b.h = 20;
  }
  const struct {
    int l, t, r, b;
    std::vector<uint32_t> before, after;
    const char *why;
  } cases[] = {
      {90, 0, 95, 100, {}, {3}, "a rectangle touching the right edge at 90"},
      {91, 0, 95, 100, {}, {}, "one pixel away"},
      {10, 40, 10, 40, {}, {0}, "a point on the corner"},
      {30, 50, 30, 50, {}, {0, 1}, "a point on the shared edge of two boxes"},
      {15, 45, 65, 55, {1}, {1, 0, 2}, "existing first, then new ones in button order"},
  };
  for (const auto &c : cases) {
    CArray<uint32_t> selection;
    for (uint32_t i : c.before)
      selection.Add(i);
    SelectButtonsInRect(selection, buttons, c.l, c.t, c.r, c.b, 100, 100);
    std::vector<uint32_t> got;
    for (uint32_t i = 0; i < selection.GetCount(); ++i)
      got.push_back(selection.GetAt(i));
    EXPECT_EQ(got, c.after) << c.why;
  }
}

class TabPropertyTest : public ::testing::Test {
protected:
  // The panel code uses globals that InitGlobals looks up through the host, so this must succeed
  // before a dialog runs.
  void SetUp() override { ASSERT_TRUE(lw::InitGlobals(sim::Host::GlobalFunction())); }
  sim::Host host;
};

TEST_F(TabPropertyTest, OkReturnsTheEditedTextsAndCancelKeepsThem) {
  char name[512] = "Body", image[512] = "C:\\pics\\body.png";
  // Cancel comes first on purpose: the second round finds "Body" in the dialog again, which shows
  // that the texts typed in the cancelled round did not reach the buffers.
  for (bool ok : {false, true}) {
    host.Panels().ScriptDialog("Tab property", [&](sim::SimPanel &panel) {
      EXPECT_EQ(panel.w, 320);
      EXPECT_EQ(panel.h, 120);
      EXPECT_EQ(host.Panels().ControlValueText(*host.Panels().FindControl(panel, "name")), "Body");
      host.Panels().SetControlValue(*host.Panels().FindControl(panel, "name"), "Arms");
      host.Panels().SetControlValue(*host.Panels().FindControl(panel, "image"), "arms.png");
      return ok;
    });
    EXPECT_EQ(RunTabPropertyPanel(name, image), ok ? 1 : 0);
  }
  EXPECT_STREQ(name, "Arms");
  EXPECT_STREQ(image, "arms.png");
  EXPECT_EQ(host.Panels().FindPanel("Tab property"), nullptr) << "destroyed before returning";
}

} // namespace
