// A character select view in the simulated host: fitting the picture, the canvas pixels the
// renderer paints, and the canvas under the mouse and the keys in both modes.
#include "support/Pictures.h"
#include "support/SceneHost.h"

#include <charselect/CharSelectTexts.h>
#include <charselect/ImageCache.h>
#include <charselect/View.h>
#include <common/lwtool2.h>
#include <simhost/PanelHost.h>

namespace {

using namespace lwp::csp;
using sim::Rgb;

// Half-opaque red over this grey gives (255 + 110) / 2 = 182, 110 / 2 = 55 and 112 / 2 = 56 with
// the fractions dropped, which is the triple 182, 55, 56 that the blend cases below expect.
constexpr Rgb kEmpty{110, 110, 112}; // what a translucent fill blends with without a picture

// A test first fills characters through AddTab and AddButton, then calls Open, which loads the
// pictures and looks up the simulated panel. Press, Drag and Release then take canvas pixels, and
// CanvasPixel renders before it reads. Controls are reached by index: 0 character, 1 tab, 2 clone
// base, 3 clone selector, 5 Regist, 6 Cancel, 7 mode, 8 undo, 9 Fit Image, and the canvas last. A
// control added to the panel in between shifts these numbers in the tests below.
class ViewTest : public kztest::SceneHostTest {
protected:
  // A view opens at its minimum width of 350 (its built 276 is less), so its canvas is
  // 350 - 20 wide and 460 - 100 high.
  static constexpr int kCanvasW = 330, kCanvasH = 360;

  // The locale is set before InitLocaleTexts runs, because the texts are chosen then and do not
  // follow a later change. Hip and its child Spine give the command tests a single bone to select
  // and a branch of two.
  void SetUp() override {
    host.SetLocale(1033);
    LoadJson(R"json({ "objects": [{ "name": "Body", "file": "C:\\obj\\body.lwo",
                       "bones": [{ "name": "Hip" }, { "name": "Spine", "parent": "Hip" }] }] })json");
    ASSERT_TRUE(lw::InitGlobals(sim::Host::GlobalFunction()));
    InitLocaleTexts(sim::Host::GlobalFunction());
    folder = kztest::TempFolder("view");
  }
  // The view holds a plain pointer to images, so it is closed before the cache is emptied.
  void TearDown() override {
    view.Close();
    images.SetSize(0);
  }

  // A character with one tab (picture path, maybe empty) and returns the tab.
  CTab &AddTab(const std::string &picture = "") {
    // The first call creates character 0 and later calls reuse it, so two calls give two tabs of
    // one character. Tests that need more characters add them to the list themselves.
    CCharacter &c = characters.GetCount() ? characters.GetAt(0) : characters.Add();
    CTab &tab = c.tabs.Add();
    tab.image.Assign(picture.c_str());
    return tab;
  }
  // A button centred at display pixel (x, y) of the canvas shown without a picture.
  CButton &AddButton(CTab &tab, double x, double y, int w, int h, CColor colour = {255, 0, 0},
                     double alpha = 100, const char *command = nullptr) {
    CButton &b = tab.buttons.Add();
    // Positions are stored as percentages of the displayed area, which without a picture is the
    // whole canvas: x 165 of 330 becomes u 50. With a picture shown the area is smaller, so such a
    // test overwrites u or v through the returned reference.
    b.u = x * 100.0 / kCanvasW;
    b.v = y * 100.0 / kCanvasH;
    b.w = w;
    b.h = h;
    b.ncol = colour;
    b.nalp = alpha;
    if (command)
      b.commands.Add().Assign(command);
    return b;
  }
  std::string Picture(const char *name, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    const std::string path = folder + name;
    // MakePixels fills the whole picture with one colour, so a blend has the same expected value
    // wherever the button lies on it.
    EXPECT_TRUE(kztest::WritePicture(path, kztest::PictureFormat::Png, w, h,
                                     kztest::MakePixels(w, h, r, g, b, false)));
    return path;
  }
  // Tabs, buttons and picture files must exist before this call, since LoadTabImages goes through
  // the characters here and the view gets its pointers just before it opens. A test that closes
  // the view calls this again to refresh panel and canvas.
  void Open() {
    LoadTabImages(images, characters, "3.0");
    view.characters = &characters;
    view.images = &images;
    ASSERT_EQ(view.Open(), 1);
    panel = host.Panels().Panel(view.panel);
    ASSERT_NE(panel, nullptr);
    // Index 9, Fit Image, is the highest fixed index the tests use, so at least ten controls are
    // needed before any of them is touched.
    ASSERT_GT(panel->controls.size(), 9u) << "the view's popups, buttons and canvas";
    canvas = panel->controls.back().get();
  }
  void SetMode(ViewMode mode) {
    // The mode goes through its control and not straight into view.mode, so the view's own
    // handling of the change runs too, such as showing, ghosting or hiding the other controls.
    ASSERT_TRUE(
        host.Panels().SetControlValue(*panel->controls[7], mode == ViewMode::Edit ? "1" : "0"));
  }
  // The renderer's canvas raster after a fresh render.
  Rgb CanvasPixel(int x, int y) {
    // Rendering on each call lets a test change selection, mode or band directly in the view and
    // see the effect at the next pixel it reads.
    view.renderer.Render(view);
    sim::Surface *raster = host.Panels().Raster(view.renderer.raster);
    EXPECT_NE(raster, nullptr);
    return raster ? raster->Pixel(x, y) : Rgb{};
  }
  void Press(int cx, int cy, int button = LWMQ_LEFT, int mods = 0) {
    // The host expects panel coordinates, so canvas pixel (0, 0) maps to HotX() across and the
    // control's y down. Points outside the canvas are allowed, as when a drag runs past its left
    // edge.
    host.Panels().Press(*panel, canvas->HotX() + cx, canvas->y + cy, button, mods);
  }
  void Drag(int cx, int cy) { host.Panels().Drag(*panel, canvas->HotX() + cx, canvas->y + cy); }
  void Release(int cx, int cy) {
    host.Panels().Release(*panel, canvas->HotX() + cx, canvas->y + cy);
  }
  // The indices come in the order they were selected, so a comparison with {0, 2} also checks that
  // 0 was taken first.
  std::vector<uint32_t> Selection() const {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < view.selection.GetCount(); ++i)
      out.push_back(view.selection.GetAt(i));
    return out;
  }
  // Take mark as the number of log lines just before the action, so that commands from opening the
  // view or from earlier presses are left out. The rfind with position 0 is a test for the prefix
  // only.
  std::vector<std::string> CommandsSince(size_t mark) const {
    std::vector<std::string> out;
    for (size_t i = mark; i < host.Log().Lines().size(); ++i)
      if (host.Log().Lines()[i].rfind("command ", 0) == 0)
        out.push_back(host.Log().Lines()[i]);
    return out;
  }

  std::string folder;
  // The view points at both characters and images. Members are destroyed in reverse order of
  // declaration, so these two stay above view in order to outlive it.
  CharacterList characters;
  CImageCache images;
  CView view;
  // Both point at objects the simulated host owns. They are null until Open has run and are
  // replaced each time it runs.
  sim::SimPanel *panel = nullptr;
  sim::SimControl *canvas = nullptr;
};

TEST_F(ViewTest, PictureIsFittedIntoTheCanvasKeepingItsAspect) {
  // The smaller of the two scales wins and the result is truncated. For 300 x 600 that is 360 /
  // 600 = 0.6, giving 180 x 360. For 400 x 300 it is 330 / 400 = 0.825, giving 330 x 247.5, shown
  // as 247.
  const struct {
    int w, h;
    int displayW, displayH;
  } cases[] = {{300, 600, 180, 360}, {400, 300, 330, 247}};
  for (const auto &c : cases) {
    characters.SetSize(0);
    // Both rounds write the same p.png, and an empty cache cannot hand back the picture of the
    // round before.
    images.SetSize(0);
    AddTab(Picture("p.png", c.w, c.h, 0, 0, 0));
    // In the first round the view has not been opened yet, so Close has to accept that as well.
    view.Close();
    Open();
    EXPECT_EQ(view.displayWidth, c.displayW) << c.w << "x" << c.h;
    EXPECT_EQ(view.displayHeight, c.displayH) << c.w << "x" << c.h;
  }
  // Fit Image with the 400 x 300 picture resizes the panel and shows the picture whole.
  ASSERT_TRUE(host.Panels().PressControl(*panel->controls[9]));
  // The panel adds 20 to the width and 100 to the height of the canvas: 400 + 20 and 300 + 100.
  // These are the margins behind kCanvasW and kCanvasH.
  EXPECT_EQ(panel->w, 420);
  EXPECT_EQ(panel->h, 400);
  EXPECT_EQ(view.displayWidth, 400);
  EXPECT_EQ(view.displayHeight, 300);
  EXPECT_EQ(view.renderer.canvasWidth, 400) << "the canvas follows without a host resize";
}

TEST_F(ViewTest, ViewWithoutCharactersShowsAnEmptyCanvas) {
  Open();
  EXPECT_EQ(view.currentCharacter, -1);
  EXPECT_EQ(view.currentTab, -1);
  EXPECT_EQ(view.renderer.canvasWidth, kCanvasW);
  EXPECT_EQ(view.renderer.canvasHeight, kCanvasH);
  // A visible band in edit mode is what the renderer would normally paint, so a plain background
  // shows that it stops earlier when there is no current tab.
  view.bandVisible = 1;
  view.mode = ViewMode::Edit;
  EXPECT_EQ(CanvasPixel(0, 0), sim::kBackground) << "an erased raster and nothing else";
}

TEST_F(ViewTest, RendererFillsOpaqueAndTranslucentButtons) {
  CTab &tab = AddTab();
  AddButton(tab, 20, 20, 10, 10);                     // 0 opaque red
  AddButton(tab, 60, 20, 10, 10, {255, 0, 0}, 50);    // 1 half red
  AddButton(tab, 100, 20, 10, 10, {255, 0, 0}, 99.9); // 2 table row 99, not solid
  AddButton(tab, 140, 20, 10, 10, {255, 0, 0}, 0.5);  // 3 no fill
  AddButton(tab, 180, 20, 3, 3, {255, 0, 0}, 50);     // 4 one interior pixel
  AddButton(tab, 220, 20, 10, 10, {255, 0, 0}, 150);  // 5 above 100: solid
  AddButton(tab, 20, 60, 10, 10, {0, 0, 255}, 100);   // 6 opaque blue ...
  AddButton(tab, 20, 60, 10, 10, {255, 0, 0}, 50);    // 7 ... under a translucent red
  Open();
  // A 10 x 10 button centred at 20 covers 15 to 24. The 3 x 3 one starts at 180 - 1.5 = 178.5, cut
  // to 178, so its frame takes 178 and 180 and leaves 179 as the inside. Opacity 99.9 uses row 99:
  // 0.99 * 255 + 0.01 * 110 = 253.55 for red, cut to 253.
  const struct {
    int x, y;
    Rgb want;
    const char *why;
  } cases[] = {
      {20, 20, {255, 0, 0}, "solid"},
      {60, 20, {182, 55, 56}, "50% red over the empty background"},
      {100, 20, {253, 1, 1}, "99.9 is row 99"},
      {140, 20, sim::kBackground, "0.5 draws no fill"},
      {179, 19, {182, 55, 56}, "the one interior pixel of a 3 x 3 button"},
      {178, 19, sim::PaletteColor(kBorderColor), "its frame"},
      {220, 20, {255, 0, 0}, "clamped to solid"},
      {20, 60, {182, 55, 56}, "blends with the background, never with the button below"},
      {15, 15, sim::PaletteColor(kBorderColor), "the border"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(CanvasPixel(c.x, c.y), c.want) << c.why;
}

// The renderer hands the host only boxes that lie on the canvas, whatever a hand-edited file
// holds: partly visible buttons keep their visible part, empty ones draw nothing, and huge sizes
// far off the canvas never overflow.
TEST_F(ViewTest, ButtonBoxesAreClippedToTheCanvas) {
  CTab &tab = AddTab();
  AddButton(tab, 0, 100, 20, 20);                         // over the left edge
  AddButton(tab, kCanvasW, 200, 20, 20, {0, 0, 255}, 50); // translucent, over the right edge
  AddButton(tab, 100, 300, 0, 20);                        // width 0
  AddButton(tab, 150, 300, 20, -4);                       // height below 0
  // Converting a double like 1e300 straight to int is undefined in C++, and adding INT32_MAX to a
  // position overflows, so the renderer has to limit the box before it works in integers. The
  // returned reference replaces the u that AddButton calculated.
  AddButton(tab, 0, 0, INT32_MAX, 10).u = 1e300;          // far right and as wide as an int goes
  AddButton(tab, 200, 0, 10, INT32_MAX, {0, 0, 255}, 50).v = -1e300; // far above, translucent
  Open();
  const Rgb border = sim::PaletteColor(kBorderColor);
  // The button at x 0 spans -10 to 9, so its right border is at 9 while its left one is cut off.
  // The one at 330 starts at 320, and its blue fill blends to (255 + 112) / 2 = 183.
  const struct {
    int x, y;
    Rgb want;
    const char *why;
  } cases[] = {
      {0, 100, {255, 0, 0}, "the visible part of the fill"},
      {9, 100, border, "its right border"},
      {kCanvasW - 1, 200, {55, 55, 183}, "the blended part up to the last column"},
      {kCanvasW - 10, 200, border, "the left border of the right button"},
      {100, 300, sim::kBackground, "width 0 draws nothing"},
      {90, 300, sim::kBackground, "not even a border"},
      {150, 300, sim::kBackground, "a height below 0 draws nothing"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(CanvasPixel(c.x, c.y), c.want) << c.why;
  const sim::Surface *raster = host.Panels().Raster(view.renderer.raster);
  ASSERT_NE(raster, nullptr);
  EXPECT_EQ(raster->ClippedCalls(), 0) << "every box was clipped before the host saw it";
}

TEST_F(ViewTest, TranslucentButtonBlendsWithThePictureInsideIt) {
  CTab &tab = AddTab(Picture("black.png", kCanvasW, 180, 0, 0, 0)); // shown as it is
  // The picture is 180 high and fits unscaled, so v counts against 180 and not the 360 AddButton
  // assumes: 40 becomes 22.2 percent. The next button at 138.9 percent lies below the picture but
  // still on the canvas. Half red over black gives 127.
  AddButton(tab, 60, 0, 10, 10, {255, 0, 0}, 50).v = 40 * 100.0 / 180;
  AddButton(tab, 60, 0, 10, 10, {255, 0, 0}, 50).v = 250 * 100.0 / 180; // below the picture
  Open();
  ASSERT_EQ(view.displayHeight, 180);
  EXPECT_EQ(CanvasPixel(60, 40), (Rgb{127, 0, 0}));
  EXPECT_EQ(CanvasPixel(60, 250), (Rgb{182, 55, 56})) << "outside the picture: the empty colour";
  EXPECT_EQ(host.Images().BadPixmapCalls(), 0);
}

TEST_F(ViewTest, SelectionColoursOrderNumbersAndBand) {
  CTab &tab = AddTab();
  for (int i = 0; i < 3; ++i)
    AddButton(tab, 40 + 60 * i, 100, 20, 20).scol = {0, 255, 0};
  Open();
  const Rgb numberBox = sim::PaletteColor(kLightColor);
  view.selection.Add(2);
  EXPECT_EQ(CanvasPixel(40 + 120, 100), (Rgb{0, 255, 0})) << "selected colour";
  // The number box is 12 x 12 and starts right after the button, at its right edge and top. Offset
  // 11, 11 is the box's last pixel, away from the digit drawn from its top left.
  EXPECT_NE(CanvasPixel(40 + 120 + 10 + 11, 100 - 10 + 11), numberBox) << "one: no number";
  view.selection.Add(0);
  EXPECT_EQ(CanvasPixel(40 + 10 + 11, 100 - 10 + 11), numberBox) << "beside its top right";
  view.bandVisible = 1;
  // The band runs from (5, 200) to (50, 250), so the pixel at (20, 200) that is read lies on its
  // top edge.
  view.bandRect[0] = 5, view.bandRect[1] = 200, view.bandRect[2] = 50, view.bandRect[3] = 250;
  EXPECT_NE(CanvasPixel(20, 200), sim::PaletteColor(kToolColor)) << "no band in use mode";
  view.mode = ViewMode::Edit;
  EXPECT_EQ(CanvasPixel(20, 200), sim::PaletteColor(kToolColor));
}

// Only the first byte of the label colour picks the text colour; order numbers follow the order
// of selection, not the button list; pixel positions truncate toward zero.
TEST_F(ViewTest, LabelColourOrderDigitsAndTruncation) {
  CTab &tab = AddTab();
  // The first byte is 1, then 255, then 0, and the first two labels come out light and the last
  // dark. The other bytes of the third are at their highest, which shows that they have no say.
  const CColor labels[] = {{1, 0, 0}, {255, 0, 0}, {0, 255, 255}};
  for (int i = 0; i < 3; ++i) {
    CButton &b = AddButton(tab, 40 + 60 * i, 100, 20, 20);
    b.text.Assign("W");
    b.tcol = labels[i];
  }
  AddButton(tab, 1.5, 200, 10, 10, {0, 0, 255}); // x0 = -3.5
  Open();
  for (uint32_t i : {2u, 0u, 1u})
    view.selection.Add(i);
  view.renderer.Render(view);
  // This local name is the painted raster and hides the fixture's canvas control for the rest of
  // the test.
  const sim::Surface *canvas = host.Panels().Raster(view.renderer.raster);
  ASSERT_NE(canvas, nullptr);
  const Rgb light = sim::PaletteColor(kLightColor), dark = sim::PaletteColor(kBorderColor);
  // Buttons are selected in the order 2, 0, 1, so button 0 is numbered 2, button 1 is numbered 3
  // and button 2 is numbered 1.
  const struct {
    bool lightLabel;
    const char *digits;
  } cases[] = {{true, "2"}, {true, "3"}, {false, "1"}};
  for (int i = 0; i < 3; ++i) {
    const int left = 30 + 60 * i, top = 90;
    int lightPixels = 0, darkPixels = 0;
    // The outermost ring of pixels is left out because the frame has the same colour as a dark
    // label and would be counted as text.
    for (int y = top + 1; y < top + 19; ++y)
      for (int x = left + 1; x < left + 19; ++x) {
        lightPixels += canvas->Pixel(x, y) == light;
        darkPixels += canvas->Pixel(x, y) == dark;
      }
    EXPECT_GT(cases[i].lightLabel ? lightPixels : darkPixels, 0) << "label of button " << i;
    EXPECT_EQ(cases[i].lightLabel ? darkPixels : lightPixels, 0) << "label of button " << i;
    // The expected number is drawn on a small surface with the same host calls and compared pixel
    // by pixel, so the test does not depend on the shape of the digits.
    sim::Surface number(12, 12);
    number.Box(0, 0, 12, 12, light);
    number.Text(0, 0, cases[i].digits, dark);
    int wrong = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x)
        wrong += canvas->Pixel(left + 20 + x, top + y) != number.Pixel(x, y);
    EXPECT_EQ(wrong, 0) << "order number " << cases[i].digits << " beside button " << i;
  }
  // The fill covers ten columns from trunc(-3.5) = -3, thus -3 to 6. Rounding down would start it
  // at -4 and end it at 5. The border is truncated separately from -3.5 + 9 = 5.5, so here it lies
  // one column inside the fill.
  EXPECT_EQ(canvas->Pixel(6, 200), (Rgb{0, 0, 255})) << "the fill starts at -3, not -4";
  EXPECT_EQ(canvas->Pixel(5, 200), dark) << "the right border at trunc(5.5)";
}

TEST_F(ViewTest, HitTestTakesTheLastButtonAndIncludesEdges) {
  CTab &tab = AddTab();
  AddButton(tab, 100, 100, 40, 40);
  AddButton(tab, 120, 100, 40, 40);
  Open();
  EXPECT_EQ(view.HitTest(110, 100), 1) << "the overlap hits the later button";
  EXPECT_EQ(view.HitTest(80, 100), 0) << "the left edge";
  // The far edge is part of the hit area: 120 + 20 = 140 hits and 141 misses, although the painted
  // box already ends at 139.
  EXPECT_EQ(view.HitTest(140, 120), 1) << "the bottom right corner";
  EXPECT_EQ(view.HitTest(141, 100), -1);
}

TEST_F(ViewTest, UseModePressRunsTheLinesAndReleaseClearsTheHighlight) {
  CTab &tab = AddTab();
  AddButton(tab, 100, 100, 20, 20, {255, 0, 0}, 100, "selectByName \"Hip\"");
  Open();
  size_t mark = host.Log().Lines().size();
  Press(100, 100);
  EXPECT_EQ(CommandsSince(mark), (std::vector<std::string>{"command SelectItem 0x40000001"}));
  EXPECT_EQ(Selection(), (std::vector<uint32_t>{0}));
  Release(100, 100);
  EXPECT_TRUE(Selection().empty());
  // A new mark is taken so that the commands of the left press do not count. Hip is 0x40000001 and
  // its child Spine 0x40000002, and the branch is selected child first.
  mark = host.Log().Lines().size();
  Press(100, 100, LWMQ_RIGHT);
  EXPECT_EQ(CommandsSince(mark), (std::vector<std::string>{"command SelectItem 0x40000002",
                                                           "command AddToSelection 0x40000001"}))
      << "the right button selects the branch";
}

TEST_F(ViewTest, EditModeClicksWithShiftAndCtrl) {
  CTab &tab = AddTab();
  for (int i = 0; i < 3; ++i)
    AddButton(tab, 40 + 60 * i, 100, 20, 20);
  Open();
  SetMode(ViewMode::Edit);
  // The steps build on each other, as each press starts with the selection the one before left
  // behind. The drag mode is compared while the button is still down, before Release.
  const struct {
    int button;
    int mods;
    std::vector<uint32_t> selection;
    DragMode drag;
  } steps[] = {
      {0, 0, {0}, DragMode::Move},
      {1, LWMQ_SHIFT, {0, 1}, DragMode::None}, // Shift adds without a drag
      {2, LWMQ_CTRL, {0, 1}, DragMode::None},  // Ctrl on an unselected button: nothing
      {0, LWMQ_CTRL, {1}, DragMode::None},     // Ctrl on a selected one removes it
      {1, 0, {1}, DragMode::Move},             // a selected button starts a drag
  };
  for (const auto &s : steps) {
    Press(40 + 60 * s.button, 100, LWMQ_LEFT, s.mods);
    EXPECT_EQ(Selection(), s.selection) << "button " << s.button << " mods " << s.mods;
    EXPECT_EQ(view.dragMode, s.drag);
    Release(40 + 60 * s.button, 100);
  }
  // The release of a drag is lost; a Shift press on another button adds it and drags nothing.
  Press(40, 100);
  Drag(45, 100);
  Press(160, 100, LWMQ_LEFT, LWMQ_SHIFT);
  EXPECT_EQ(Selection(), (std::vector<uint32_t>{0, 2}));
  EXPECT_EQ(view.dragMode, DragMode::None) << "every press starts from no gesture";
  EXPECT_EQ(view.moveCount, 0u);
}

TEST_F(ViewTest, DragRecordsOneUndoStepAndKeepsButtonsInsideTheCanvas) {
  CTab &tab = AddTab();
  // The widths 20 and 21 separate two effects: half of 20 is a whole pixel, so the stop is exactly
  // at 10, while half of 21 is 10.5 and the stop is truncated to 10.
  AddButton(tab, 100, 100, 20, 20);
  AddButton(tab, 100, 200, 21, 20);
  Open();
  SetMode(ViewMode::Edit);
  Press(100, 100);
  Release(100, 100);
  EXPECT_EQ(view.undo.GetCount(), 0u) << "a click without movement records nothing";
  Press(100, 100);
  Drag(50, 100);
  Drag(-40, 100);
  Release(-40, 100);
  EXPECT_EQ(view.undo.GetCount(), 1u);
  EXPECT_DOUBLE_EQ(tab.buttons.GetAt(0).u * kCanvasW / 100, 10) << "stops with its edge at 0";
  Press(100, 200);
  Drag(0, 200);
  EXPECT_DOUBLE_EQ(tab.buttons.GetAt(1).u * kCanvasW / 100, 10) << "trunc(10.5)";
  Release(0, 200);
  EXPECT_EQ(view.undo.GetCount(), 2u);
  ASSERT_EQ(host.Panels().Key(*panel, 117, true), 1);
  EXPECT_DOUBLE_EQ(tab.buttons.GetAt(1).u * kCanvasW / 100, 100) << "u undoes the drag";

  // A hand-edited position far off the canvas is brought back whole by the drag.
  tab.buttons.GetAt(1).u = 1e300;
  Press(100, 200);
  // The button is now far from (100, 200), so the press cannot hit it. The selection and the move
  // gesture are therefore set by hand before the drag.
  view.selection.SetSize(0);
  view.selection.Add(1);
  view.dragMode = DragMode::Move;
  Drag(0, 200);
  EXPECT_DOUBLE_EQ(tab.buttons.GetAt(1).u * kCanvasW / 100, 319) << "trunc(330 - 10.5)";
}

TEST_F(ViewTest, BandsReplaceAddAndSubtract) {
  CTab &tab = AddTab();
  for (int i = 0; i < 6; ++i)
    AddButton(tab, 20 + 40 * i, 100, 20, 20);
  Open();
  SetMode(ViewMode::Edit);
  auto band = [&](int x1, int x2, int mods) {
    Press(x1, 60, LWMQ_LEFT, mods);
    Drag(x2, 140);
    Release(x2, 140);
  };
  // The buttons are 20 wide, at 10 to 30, 50 to 70, 90 to 110 and so on. The later bands, 215 to
  // 225 and 85 to 95, cover only part of a button, so touching is enough and full cover is not
  // needed. Each press at y 60 is above the row and starts a band instead of a move.
  band(45, 115, 0); // over 1 and 2
  EXPECT_EQ(Selection(), (std::vector<uint32_t>{1, 2}));
  band(215, 225, LWMQ_SHIFT); // over 5
  EXPECT_EQ(Selection(), (std::vector<uint32_t>{1, 2, 5}));
  band(85, 95, LWMQ_CTRL); // over 2
  EXPECT_EQ(Selection(), (std::vector<uint32_t>{1, 5}));
  EXPECT_EQ(view.bandVisible, 0) << "the release hides the band";
}

TEST_F(ViewTest, ArrowKeysNudgeOnlyWhileTheKeyIsHeldInEditMode) {
  CTab &tab = AddTab();
  AddButton(tab, 100, 100, 20, 20);
  Open();
  view.selection.Add(0);
  EXPECT_EQ(host.Panels().Key(*panel, 0x1011, true), 0) << "not taken without the held key";
  host.Panels().Key(*panel, 0x1060, true);
  EXPECT_EQ(host.Panels().Key(*panel, 0x1011, true), 1);
  EXPECT_DOUBLE_EQ(tab.buttons.GetAt(0).u * kCanvasW / 100, 100) << "use mode does not move";
  SetMode(ViewMode::Edit);
  view.selection.Add(0);
  host.Panels().Key(*panel, 0x1060, true);
  host.Panels().Key(*panel, 0x1011, true);
  host.Panels().Key(*panel, 0x1012, true);
  // One nudge is one displayed pixel, stored as 100 / 330 = 0.303 percent across or 100 / 360 =
  // 0.278 down. The way through percentages can leave a tiny rounding error, hence the tolerance.
  EXPECT_NEAR(tab.buttons.GetAt(0).u * kCanvasW / 100, 101, 1e-9);
  EXPECT_NEAR(tab.buttons.GetAt(0).v * kCanvasH / 100, 99, 1e-9);
  host.Panels().Key(*panel, 0x1060, false);
  EXPECT_EQ(host.Panels().Key(*panel, 0x1010, true), 0);
}

TEST_F(ViewTest, WheelStepsTheCloneSelectorWithinTheTable) {
  CTab &tab = AddTab();
  tab.clone.Assign("Nothing "); // a base that keeps the hand-made table below
  Open();
  tab.clones = {{}, {}, {}};
  view.SetCloneIndex(0);
  // A negative step moves forward through the table: -2 from 0 reaches 2, the last of three
  // entries. The positive step below would leave the table and stays at 0.
  host.Panels().Wheel(*panel, -2, 0, 0);
  EXPECT_EQ(view.GetCloneIndex(), 2);
  view.SetCloneIndex(0);
  host.Panels().Wheel(*panel, 1, 0, 0);
  EXPECT_EQ(view.GetCloneIndex(), 0);
}

TEST_F(ViewTest, UndoButtonIsHiddenInUseModeAndGhostedWhenThereIsNothingToUndo) {
  CTab &tab = AddTab();
  AddButton(tab, 100, 100, 20, 20);
  Open();
  sim::SimControl &undoButton = *panel->controls[8];
  EXPECT_EQ(undoButton.drawMode, DR_ERASE);
  SetMode(ViewMode::Edit);
  EXPECT_EQ(undoButton.drawMode, DR_GHOST);
  Press(100, 100);
  Drag(120, 100);
  Release(120, 100);
  EXPECT_EQ(undoButton.drawMode, DR_RENDER);
  EXPECT_EQ(panel->controls[3]->drawMode, DR_ERASE) << "the clone selector gives way to Regist";
  EXPECT_EQ(panel->controls[5]->drawMode, DR_RENDER);
}

TEST_F(ViewTest, CloneRowWorksOnEveryTabOfTheCharacter) {
  LoadJson(R"json({ "objects": [{ "name": "Rig (1)" }, { "name": "Rig (2)" }],
                    "selection": ["Rig (2)"] })json");
  AddTab();
  AddTab();
  Open();
  SetMode(ViewMode::Edit);
  // With "Rig (2)" selected, Regist takes the name up to the bracket as the base, "Rig " with its
  // trailing blank, and finds both numbered objects for it.
  ASSERT_TRUE(host.Panels().PressControl(*panel->controls[5])) << "Regist";
  for (uint32_t t = 0; t < 2; ++t) {
    EXPECT_STREQ(characters.GetAt(0).tabs.GetAt(t).clone.Text(), "Rig ");
    EXPECT_EQ(characters.GetAt(0).tabs.GetAt(t).clones.size(), 2u);
  }
  EXPECT_EQ(host.Panels().ControlValueText(*panel->controls[2]), "Rig ");
  ASSERT_TRUE(host.Panels().PressControl(*panel->controls[6])) << "Cancel";
  for (uint32_t t = 0; t < 2; ++t) {
    EXPECT_STREQ(characters.GetAt(0).tabs.GetAt(t).clone.Text(), "");
    EXPECT_TRUE(characters.GetAt(0).tabs.GetAt(t).clones.empty());
  }
}

TEST_F(ViewTest, TabChangeEmptiesUndoAndSelectionAndKeepsAFittingCloneIndex) {
  LoadJson(R"json({ "objects": [{ "name": "A (1)" }, { "name": "A (2)" }, { "name": "A (3)" },
                                { "name": "B (1)" }] })json");
  CTab &first = AddTab();
  first.clone.Assign("A ");
  AddButton(first, 100, 100, 20, 20);
  AddTab().clone.Assign("B ");
  Open();
  SetMode(ViewMode::Edit);
  Press(100, 100);
  Drag(110, 100);
  Release(110, 100);
  ASSERT_EQ(view.undo.GetCount(), 1u);
  // Index 2 is valid for the three clones of A but not for the single one of B, so the tab change
  // that follows has to reset it to 0.
  view.SetCloneIndex(2);
  ASSERT_TRUE(host.Panels().SetControlValue(*panel->controls[1], "1"));
  EXPECT_EQ(view.undo.GetCount(), 0u);
  EXPECT_TRUE(Selection().empty());
  EXPECT_EQ(view.GetCloneIndex(), 0) << "B has one clone: the index does not fit";
  ASSERT_TRUE(host.Panels().SetControlValue(*panel->controls[1], "0"));
  view.SetCloneIndex(1);
  ASSERT_TRUE(host.Panels().SetControlValue(*panel->controls[1], "0"));
  EXPECT_EQ(view.GetCloneIndex(), 1) << "A has three clones: the index is kept";
}

TEST_F(ViewTest, SelectTabLineTakesTheFirstCharacterOfThatNameWithTheTab) {
  CTab &start = AddTab();
  characters.GetAt(0).name.Assign("Hero");
  AddButton(start, 100, 100, 20, 20, {255, 0, 0}, 100, "selectTab \"Twin\" \"Hand\"");
  CCharacter &first = characters.Add();
  first.name.Assign("Twin");
  for (const char *name : {"Body", "Face"})
    first.tabs.Add().name.Assign(name);
  CCharacter &second = characters.Add();
  second.name.Assign("Twin");
  for (const char *name : {"Face", "Hand"})
    second.tabs.Add().name.Assign(name);
  Open();
  Press(100, 100);
  // The list is Hero, Twin with Body and Face, then Twin with Face and Hand. The search passes
  // over the first Twin because a match needs both the name and the tab, and ends at character 2,
  // tab 1.
  EXPECT_EQ(view.currentCharacter, 2) << "the first Twin has no Hand tab";
  EXPECT_EQ(view.currentTab, 1);
  EXPECT_EQ(host.Panels().ControlValueText(*panel->controls[0]), "2");
  EXPECT_EQ(host.Panels().ControlValueText(*panel->controls[1]), "1");
  EXPECT_TRUE(Selection().empty());
  EXPECT_EQ(view.dragMode, DragMode::None);

  // Runs one line without a button press, so the tab lookup can be tried from whatever character
  // and tab are current at that moment.
  auto run = [&](const char *line) {
    CPtrArray<CStr> lines;
    lines.Add().Assign(line);
    CView::ExecuteCommands(&view, lines, 0, 0);
  };
  run("selectTab \"self\" \"Face\"");
  EXPECT_EQ(view.currentCharacter, 2) << "self is the current character, not the first Twin";
  EXPECT_EQ(view.currentTab, 0);
  // Body exists only on the first Twin. If self were looked up by name, this line would jump to
  // character 1.
  run("selectTab \"self\" \"Body\"");
  EXPECT_EQ(view.currentCharacter, 2) << "the current character has no Body tab";
  run("selectTab \"Twin\" \"Nothing\"");
  run("selectTab \"Self\" \"Body\"");
  EXPECT_EQ(view.currentCharacter, 2);
  EXPECT_EQ(view.currentTab, 0) << "no such tab, and Self is a name like any other";
  view.currentCharacter = -1;
  run("selectTab \"self\" \"Body\"");
  EXPECT_EQ(view.currentCharacter, -1) << "self without a current character does nothing";
}

} // namespace
