// The raster list and scroll bar on a simulated panel: what they draw (read from the panel's
// pixels), what they report for clicks, drags and the wheel, and the icons of the cell painters.
#include "support/PanelFixture.h"

#include <common/CLWPanel.h>
#include <common/DrawIcon.h>
#include <common/RasterControls.h>

#include <simhost/ImageServices.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

namespace {

using namespace lwp::lwpanel;

// The dialog that owns the list and the bar: it answers the callbacks and scrolls the list as
// the pose clip dialogs do.
struct Dialog {
  // Count reads this at each call, so a test may change it after Build and the next event or
  // drawing works with the new number.
  int rows = 10;
  std::vector<int32_t> widths; // answered before -1
  std::set<int> selected;
  std::string title = "Name";
  bool paintIcons = false;
  // Events are stored as copies, so the tests can read them after the callbacks have returned.
  std::vector<MultiListEvent> events;
  std::vector<ScrollBarEvent> scrolls;
  // Build fills both pointers before it opens the panel; OnScroll and Paint use them without a
  // null check.
  CMultiList *list = nullptr;
  LWRasterFuncs *raster = nullptr;
};

int32_t Count(void *d) {
  return static_cast<Dialog *>(d)->rows;
}
// Row -1 is the header. Data rows share one static buffer, so a returned text holds only until the
// next data row's text is asked for.
const char *Text(void *d, int32_t row, int32_t column) {
  static char buffer[64];
  if (row < 0)
    return column == 0 ? static_cast<Dialog *>(d)->title.c_str() : "Col";
  std::snprintf(buffer, sizeof buffer, "r%d", row);
  return buffer;
}
// Columns past the end of widths answer -1, which leaves them the rest of the list. With {100,
// 80}, column 2 starts at 180 and runs to the right edge.
int32_t Width(void *d, int32_t, int32_t column) {
  const auto &w = static_cast<Dialog *>(d)->widths;
  return column < static_cast<int32_t>(w.size()) ? w[column] : -1;
}
int32_t OnEvent(MultiListEvent *e, void *d) {
  auto *dialog = static_cast<Dialog *>(d);
  dialog->events.push_back(*e);
  return 0;
}
uint8_t IsSelected(void *d, int32_t row) {
  return static_cast<Dialog *>(d)->selected.count(row);
}
// The row check keeps the header free of icons. The icon's place, 2 and 1, counts from the cell's
// own corner, as the screenshot test shows with its pixel at 210 + 2 + 7.
void Paint(void *d, LWRasterID raster, int32_t, int32_t, int32_t row, int32_t column) {
  auto *dialog = static_cast<Dialog *>(d);
  if (dialog->paintIcons && row >= 0 && column == 2 && dialog->selected.count(row))
    DrawIcon(dialog->raster, raster, 2, 1, 0, 4139);
}
// A wheel step and a page step are relative to the current top row, while a dragged thumb sends
// the top row itself. Moving the list here is what moves the thumb, since the bar takes its
// position from the list.
int32_t OnScroll(ScrollBarEvent *e, void *d) {
  auto *dialog = static_cast<Dialog *>(d);
  dialog->scrolls.push_back(*e);
  CMultiList &list = *dialog->list;
  int32_t top = list.GetTopRow();
  if (e->wheel)
    top += e->wheel;
  else
    top = e->absolute ? e->value : top + e->value;
  // With 100 rows and a page of 18 the last top row is 82. With 10 rows the difference is -8, and
  // the inner max lifts it to 0 because std::clamp needs an upper bound that is not below the
  // lower one.
  list.SetTopRow(std::clamp(top, 0, std::max(list.GetRowCount() - list.GetPageRows(), 0)));
  return 1;
}

class RasterControlsTest : public kztest::PanelFixture {
protected:
  // A 420 x 400 panel with a 370 x 350 list at (10, 10) and its bar anchored 2 pixels right.
  void Build() {
    PanelDesc desc;
    desc.global = sim::Host::GlobalFunction();
    desc.title = "Dialog";
    desc.width = 420;
    desc.height = 400;
    desc.openFlags = PANF_MOUSETRAP | PANF_NOBUTT;
    // ASSERT_TRUE returns from the function it stands in, so Build has to return void.
    ASSERT_TRUE(panel.Create(desc));
    MultiListCallbacks cb;
    cb.countFn = Count;
    cb.textFn = Text;
    cb.columnWidthFn = Width;
    cb.eventFn = OnEvent;
    cb.isSelectedFn = IsSelected;
    cb.cellPaintFn = Paint;
    cb.userData = &dialog;
    // Paint draws through these functions, so they are stored before the panel opens and the cells
    // are first painted.
    dialog.raster = panel.GetRasterFuncs();
    dialog.list = list = CMultiList::Add(panel, 370, 350, cb);
    list->SetX(10);
    list->SetY(10);
    // The list is passed as the bar's client: rows, page and top row come from it. SetAnchor below
    // names it a second time, for the layout.
    bar = CVScrollBar::Add(panel, 350, list);
    bar->SetScrollFn(OnScroll, &dialog);
    bar->SetAnchor(list);
    // Across, the bar follows the anchor: 10 + 370 + the margin of 2 gives x 382. Down, it lines
    // up with the anchor's top at y 10, and the size modes keep its width and take over the
    // anchor's height.
    bar->SetPosModes(PosMode::Follow, PosMode::AlignNear);
    bar->SetMargins(0, 0, 2, 0);
    bar->SetSizeModes(SizeMode::Keep, SizeMode::Anchor);
    panel.Relayout();
    // The open flags hold no PANF_BLOCKING, so Open returns and the test can drive the panel while
    // it is open.
    panel.Open(&dialog);
    sim = panels.FindPanel("Dialog");
  }
  // Pixels of the list and of the bar, in their own coordinates.
  sim::Rgb ListPixel(int x, int y) const { return sim->surface.Pixel(10 + x, 10 + y); }
  // 382 is the list's x 10 plus its width 370 plus the margin of 2.
  sim::Rgb BarPixel(int x, int y) const { return sim->surface.Pixel(382 + x, 10 + y); }
  static sim::Rgb C(int index) { return sim::PaletteColor(index); }
  void Redraw() { panels.Draw(*sim, DR_REFRESH); }
  void ClickList(int x, int y) {
    panels.Press(*sim, 10 + x, 10 + y);
    panels.Release(*sim, 10 + x, 10 + y);
  }

  // Declared before the panel and so destroyed after it: the callbacks hold this address for as
  // long as the panel lives.
  Dialog dialog;
  CLWPanel panel;
  CMultiList *list = nullptr;
  CVScrollBar *bar = nullptr;
  sim::SimPanel *sim = nullptr;
};

// --- The list ------------------------------------------------------------------------------------

TEST_F(RasterControlsTest, List_DrawsHeaderRowsSelectionFrameAndColumnsInItsColours) {
  dialog.widths = {100, 80};
  dialog.selected = {2};
  Build();
  EXPECT_EQ(list->GetRowHeight(), 18) << "text height 14 + 4";
  EXPECT_EQ(list->GetPageRows(), 18) << "350 / 18 - 1 for the header";
  EXPECT_EQ(bar->GetX(), 382) << "anchored right of the list";
  EXPECT_EQ(bar->GetH(), 350) << "as high as the list";

  // Samples at x 50 lie to the right of the short texts and show the plain cell colour; those at x
  // 4 hit the first letter.
  EXPECT_EQ(ListPixel(50, 5), C(4207)) << "header cell";
  EXPECT_EQ(ListPixel(4, 7), C(4205)) << "header text 'N'";
  EXPECT_EQ(ListPixel(50, 17), C(4209)) << "line under the header";
  EXPECT_EQ(ListPixel(50, 25), C(4208)) << "unselected row";
  EXPECT_EQ(ListPixel(4, 26), C(4214)) << "row text 'r'";
  // Below the 18-pixel header, row 2 covers y 54 to 71.
  EXPECT_EQ(ListPixel(50, 60), C(4140)) << "selected row 2";
  // Ten rows and the header end at 11 x 18 = 198, so y 250 is empty background. The column lines
  // still run through it.
  EXPECT_EQ(ListPixel(50, 250), C(4208)) << "background below the last row";
  for (int x : {0, 100, 180, 369})
    EXPECT_EQ(ListPixel(x, 250), C(4209)) << "frame or column line at x " << x;
  EXPECT_EQ(ListPixel(101, 250), C(4208));
  EXPECT_EQ(ListPixel(200, 0), C(4209)) << "top frame";
  EXPECT_EQ(ListPixel(200, 349), C(4209)) << "bottom frame";
}

TEST_F(RasterControlsTest, List_ClicksReportRowAndColumnAndNothingBelowTheRows) {
  dialog.widths = {100, 80};
  Build();
  // Points are in list coordinates; row and column count only where taken is true. The row is y /
  // 18 less one for the header: 340 / 18 = 18 gives row 17, while 345 / 18 = 19 would give row 18,
  // which a page of 18 rows does not draw.
  struct Case {
    const char *what;
    int rows, x, y;
    bool taken;
    int32_t row, column;
  } cases[] = {
      {"header row, second column", 10, 150, 5, true, -1, 1},
      {"first row, first column", 10, 10, 20, true, 0, 0},
      {"the first column's last pixel", 10, 99, 20, true, 0, 0},
      {"the boundary pixel 100 begins the second column", 10, 100, 20, true, 0, 1},
      {"the boundary pixel 180 begins the last column", 10, 180, 20, true, 0, 2},
      {"the last column takes the rest: 100 + 80 = 180 to 370", 10, 185, 40, true, 1, 2},
      {"right edge included", 10, 370, 40, true, 1, 2},
      {"below the last of 10 rows", 10, 50, 250, false, 0, 0},
      {"the strip below the last drawn row of a full page", 100, 50, 345, false, 0, 0},
      {"last drawn row of a full page", 100, 50, 340, true, 17, 0},
      {"outside the list", 10, 371, 40, false, 0, 0},
  };
  for (const auto &c : cases) {
    // Only the dialog's number changes; the list is not told and has to ask Count again for the
    // press.
    dialog.rows = c.rows;
    dialog.events.clear();
    panels.Press(*sim, 10 + c.x, 10 + c.y);
    if (!c.taken) {
      EXPECT_TRUE(dialog.events.empty()) << c.what;
      // A press that was not taken must not leave the list holding the mouse either.
      EXPECT_EQ(panel.GetCaptured(), nullptr) << c.what;
    } else {
      ASSERT_EQ(dialog.events.size(), 1u) << c.what;
      EXPECT_EQ(dialog.events[0].row, c.row) << c.what;
      EXPECT_EQ(dialog.events[0].column, c.column) << c.what;
      // The press went in at 10 + x on the panel, so the event carries positions relative to the
      // list.
      EXPECT_EQ(dialog.events[0].x, c.x) << c.what;
      EXPECT_EQ(dialog.events[0].y, c.y) << c.what;
    }
    // Each press needs its release, or the capture would carry over into the next case. Whatever
    // this reports is cleared at the top of the loop.
    panels.Release(*sim, 0, 0);
  }
}

TEST_F(RasterControlsTest, List_DragReportsEachRowChangeStepByStep) {
  dialog.rows = 100;
  Build();
  // 18 x 4 + 5 = 77 lies in the fifth strip of 18 pixels; the header is the first, which leaves
  // row 3.
  panels.Press(*sim, 60, 10 + 18 * 4 + 5); // row 3
  panels.Drag(*sim, 60, 10 + 18 * 4 + 9);  // still row 3: the drag starts
  panels.Drag(*sim, 60, 10 + 18 * 5 + 5);  // row 4
  panels.Drag(*sim, 60, 10 + 18 * 6 + 5);  // row 5
  panels.Release(*sim, 60, 10 + 18 * 6 + 5);
  std::vector<std::pair<int, int>> rowAndFrom;
  for (const auto &e : dialog.events)
    rowAndFrom.emplace_back(e.row, e.dragFrom);
  // The pairs are press, start of the drag, two row changes and release. Only a change of row
  // names the row it came from; the other events carry -1.
  EXPECT_EQ(rowAndFrom,
            (std::vector<std::pair<int, int>>{{3, -1}, {3, -1}, {4, 3}, {5, 4}, {5, -1}}));
  dialog.events.clear();
  panels.Press(*sim, 60, 10 + 18 * 4 + 5, LWMQ_RIGHT);
  panels.Drag(*sim, 60, 10 + 18 * 4 + 9);
  panels.Drag(*sim, 60, 10 + 18 * 5 + 5);
  ASSERT_FALSE(dialog.events.empty());
  EXPECT_EQ(dialog.events.back().dragFrom, -1) << "only the left button drags rows";
}

TEST_F(RasterControlsTest, List_WheelOnlyWhenSomethingScrollsAndErasedOrGhostedListsRefuse) {
  Build();
  panels.Wheel(*sim, -1, 100, 100);
  EXPECT_TRUE(dialog.events.empty()) << "10 rows fit: the list refuses the wheel";
  // Now 100 rows exceed the page of 18, and the same wheel turn is reported.
  dialog.rows = 100;
  panels.Wheel(*sim, -1, 100, 100);
  ASSERT_EQ(dialog.events.size(), 1u);
  // A wheel event belongs to no cell, so row and column are both -1, although the pointer is over
  // a row.
  EXPECT_EQ(dialog.events[0].row, -1);
  EXPECT_EQ(dialog.events[0].column, -1);
  EXPECT_EQ(dialog.events[0].wheel, 3);

  // The top row is moved off 0 first, otherwise the return to the first row would not show.
  list->SetTopRow(5);
  panels.Draw(*sim, DR_GHOST);
  panels.Press(*sim, 60, 60);
  EXPECT_EQ(dialog.events.size(), 1u) << "a ghosted list takes no click";
  EXPECT_EQ(list->GetTopRow(), 0) << "and goes back to its first row";
  EXPECT_EQ(ListPixel(50, 5), C(4207)) << "ghosted lists draw as rendered ones";

  panels.Draw(*sim, DR_ERASE);
  EXPECT_EQ(ListPixel(50, 5), sim::kBackground) << "an erased list copies nothing";
  panels.Press(*sim, 60, 60);
  EXPECT_EQ(dialog.events.size(), 1u) << "an erased list takes no click";
}

TEST_F(RasterControlsTest, List_TooWideColumnsAndTooLongTitlesDrawWithoutHarm) {
  dialog.widths = {300, 200}; // more than the 370-pixel list: the last column gets 0
  dialog.title = std::string(300, 'W');
  Build();
  // x 0 is the frame and x 300 the column line, so the loop covers the first column's inside, at
  // the height where the first test finds header text.
  for (int x = 1; x < 300; ++x)
    ASSERT_NE(ListPixel(x, 7), C(4205)) << "a title past the 260-byte buffer draws nothing";
  panels.Press(*sim, 10 + 360, 40);
  ASSERT_EQ(dialog.events.size(), 1u);
  // The second column would reach from 300 to 500; the list cuts it at 370, and x 360 still
  // belongs to it.
  EXPECT_EQ(dialog.events[0].column, 1);
}

TEST_F(RasterControlsTest, EmptyControls_DrawNothingAndTakeNoMouse) {
  dialog.rows = 100;
  Build();
  // 100 rows would otherwise make both controls scroll, so the silence below comes from the size
  // alone. Zero and a negative size are treated alike.
  list->SetW(0);
  bar->SetH(-5);
  EXPECT_EQ(list->Draw(DR_RENDER), nullptr);
  EXPECT_EQ(bar->Draw(DR_RENDER), nullptr);
  Redraw();
  panels.Press(*sim, 10, 10);
  panels.Wheel(*sim, 1, 10, 10);
  panels.Press(*sim, 383, 10);
  EXPECT_TRUE(dialog.events.empty());
  EXPECT_TRUE(dialog.scrolls.empty());
}

// --- The scroll bar ------------------------------------------------------------------------------

TEST_F(RasterControlsTest, Bar_ThumbLengthPositionAndGripFollowTheClient) {
  // The thumb is page x track / rows long: 18 x 350 / 100 = 63. Its position is top x track /
  // rows: 82 x 350 / 100 = 287, and 287 + 63 ends exactly at 350. For 1000 rows the length would
  // be 6, so the minimum of 24 applies.
  struct Case {
    const char *what;
    int rows, top;
    int thumb, pos; // expected
    int color;      // of the thumb
  } cases[] = {
      {"everything fits: the thumb fills the track", 10, 0, 350, 0, 4206},
      {"100 rows: 18 x 3.5", 100, 0, 63, 0, 4155},
      {"at top 82 it sits at the bottom of the track", 100, 82, 63, 287, 4155},
      {"1000 rows: the minimum length", 1000, 0, 24, 0, 4155},
  };
  Build();
  for (const auto &c : cases) {
    dialog.rows = c.rows;
    list->SetTopRow(c.top);
    Redraw();
    EXPECT_EQ(BarPixel(8, c.pos + 2), C(c.color)) << c.what;
    EXPECT_EQ(BarPixel(6, c.pos), C(4209)) << c.what << ": top edge";
    EXPECT_EQ(BarPixel(6, c.pos + c.thumb - 1), C(4209)) << c.what << ": bottom edge";
    // Only a thumb that has moved down has track above it to sample; here that is the case at 287.
    if (c.pos > 3) {
      EXPECT_EQ(BarPixel(8, c.pos - 2), C(4207)) << c.what << ": track above";
    }
    // The grip is centred on the thumb with whole-number halves: 63 / 2 + 287 = 318. Its lines are
    // colour pairs, mirrored in distance around this middle.
    const int mid = c.thumb / 2 + c.pos;
    EXPECT_EQ(BarPixel(8, mid - 4), C(4212)) << c.what;
    EXPECT_EQ(BarPixel(8, mid - 3), C(4208)) << c.what;
    EXPECT_EQ(BarPixel(8, mid + 3), C(4212)) << c.what;
    EXPECT_EQ(BarPixel(8, mid + 4), C(4208)) << c.what;
    // Thumbs of 63 and 350 pixels carry the outer grip lines, the one of 24 has no room for them.
    // Comparing with the flag checks both their presence and their absence.
    const bool outerGrip = c.thumb >= 48;
    EXPECT_EQ(BarPixel(8, mid - 10) == C(4212), outerGrip) << c.what;
    EXPECT_EQ(BarPixel(8, mid + 10) == C(4208), outerGrip) << c.what;
  }
  EXPECT_EQ(BarPixel(1, 1), C(4209)) << "corner pixel";
  EXPECT_EQ(BarPixel(0, 1), sim::kBackground) << "rounded corner left erased";
}

TEST_F(RasterControlsTest, Bar_PressesOnTheTrackStepAPageAndTheThumbDrags) {
  dialog.rows = 100;
  Build();
  const int bx = 390, by = 10;
  // An anchor of -1 means that no drag has begun.
  EXPECT_EQ(bar->GetDragAnchorY(), -1);
  EXPECT_EQ(bar->GetDragTopRow(), 0);
  panels.Press(*sim, bx, by + 200); // below the thumb (0 to 63)
  panels.Release(*sim, bx, by + 200);
  ASSERT_EQ(dialog.scrolls.size(), 1u);
  EXPECT_EQ(dialog.scrolls[0].absolute, 0);
  EXPECT_EQ(dialog.scrolls[0].value, 18);
  EXPECT_EQ(list->GetTopRow(), 18);
  // Top row 18 puts the thumb at 18 x 3.5 = 63, so the press at 10, which would have hit it
  // before, is now on the track above.
  panels.Press(*sim, bx, by + 10, LWMQ_LEFT, LWMQ_SHIFT); // above the thumb, now at 63
  panels.Release(*sim, bx, by + 10);
  ASSERT_EQ(dialog.scrolls.size(), 2u);
  EXPECT_EQ(dialog.scrolls[1].value, -18);
  EXPECT_EQ(dialog.scrolls[1].qualifiers, static_cast<uint32_t>(LWMQ_DOWN | LWMQ_LEFT | 2));
  EXPECT_EQ(list->GetTopRow(), 0);

  dialog.scrolls.clear();
  panels.Press(*sim, bx, by + 5); // 5 pixels below the thumb's top
  EXPECT_TRUE(dialog.scrolls.empty()) << "grabbing the thumb reports nothing";
  panels.Drag(*sim, bx, by + 40); // 35 pixels further: 35 x 100 / 350 rows
  ASSERT_EQ(dialog.scrolls.size(), 1u);
  EXPECT_EQ(dialog.scrolls[0].absolute, 1);
  EXPECT_EQ(dialog.scrolls[0].value, 10);
  // The height is the same as before, so the bar reports once for each move and not once for each
  // change of row.
  panels.Drag(*sim, 300, by + 40); // far left of the bar, still held: the bar has the mouse
  EXPECT_EQ(dialog.scrolls.size(), 2u);
  panels.Release(*sim, bx, by + 40);
  EXPECT_FALSE(bar->IsDragging());
}

TEST_F(RasterControlsTest, Bar_HoldOnTheTrackGrabsTheThumbWhereItArrives) {
  dialog.rows = 100;
  Build();
  const int bx = 390, by = 10;
  panels.Press(*sim, bx, by + 100); // a page down: top 18, thumb 63 to 126
  EXPECT_EQ(list->GetTopRow(), 18);
  dialog.scrolls.clear();
  panels.Drag(*sim, bx, by + 100); // the thumb is under the pointer now
  EXPECT_TRUE(dialog.scrolls.empty()) << "the thumb is grabbed there, no jump";
  // The grab stores the pointer's height and the top row of that moment; later moves are measured
  // from this pair.
  EXPECT_EQ(bar->GetDragAnchorY(), 100);
  EXPECT_EQ(bar->GetDragTopRow(), 18);
  // 7 x 100 / 350 = 2 rows, added to the stored top row 18, give 20.
  panels.Drag(*sim, bx, by + 107); // 7 pixels: 2 rows
  ASSERT_EQ(dialog.scrolls.size(), 1u);
  EXPECT_EQ(dialog.scrolls[0].absolute, 1);
  EXPECT_EQ(dialog.scrolls[0].value, 20);
}

TEST_F(RasterControlsTest, Bar_WheelStepsAreLimitedToTheRows) {
  dialog.rows = 100;
  Build();
  // A wheel turn is worth three rows, cut to what is left on that side. A step cut to 0 is still
  // reported, so each case expects one event.
  struct Case {
    int top, amount, step;
  } cases[] = {
      {0, -1, 3},  // towards the user: down three rows
      {2, 1, -2},  // only two rows above
      {82, -1, 0}, // the last page: nothing to add
  };
  for (const auto &c : cases) {
    list->SetTopRow(c.top);
    dialog.scrolls.clear();
    panels.Wheel(*sim, c.amount, 390, 100);
    ASSERT_EQ(dialog.scrolls.size(), 1u) << c.top;
    EXPECT_EQ(dialog.scrolls[0].wheel, c.step) << c.top;
    EXPECT_EQ(dialog.scrolls[0].qualifiers, 0u);
  }
  // With all rows visible the bar stays silent for the wheel and for presses on its full-length
  // thumb.
  dialog.rows = 10;
  dialog.scrolls.clear();
  panels.Wheel(*sim, -1, 390, 100);
  panels.Press(*sim, 390, 100);
  EXPECT_TRUE(dialog.scrolls.empty()) << "nothing to scroll: taken, nothing reported";
}

// --- Icons and the screenshot --------------------------------------------------------------------

TEST_F(RasterControlsTest, DrawIcon_SetsTheMaskPixelsOnly) {
  Build();
  LWRasterFuncs &rf = *panel.GetRasterFuncs();
  LWRasterID raster = rf.create(20, 20, 0);
  DrawIcon(&rf, raster, 2, 3, 7, 4139); // diamond: rows 00 18 3C 7E 7E 3C 18 00
  // Icon numbers 12 and -1 must set nothing; the pixel count below would show anything they drew.
  DrawIcon(&rf, raster, 0, 0, 12, 4139);
  DrawIcon(&rf, raster, 0, 0, -1, 4139);
  const sim::Surface &s = *panels.Raster(raster);
  int set = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      set += s.Pixel(x, y) == C(4139);
  // One term for each mask row with set bits: 18 has two, 3C four, 7E six, and then the same back
  // down.
  EXPECT_EQ(set, 2 + 4 + 6 + 6 + 4 + 2);
  // Row 1 is 18, with bits at x 3 and 4 only: x 3 is set and x 2 stays clear. Row 3 is 7E and
  // begins at x 1.
  EXPECT_EQ(s.Pixel(2 + 3, 3 + 1), C(4139));
  EXPECT_EQ(s.Pixel(2 + 2, 3 + 1), sim::kBackground);
  EXPECT_EQ(s.Pixel(2 + 1, 3 + 3), C(4139));
  // Masks hold one byte per pixel, row after row, so with a width of 15 index 14 ends row 0 and
  // index 15 x 7 begins row 7.
  EXPECT_EQ(kIconTable[10].width, 15);
  EXPECT_EQ(kIconTable[10].mask[14], 0) << "row 0x01C0 of 15 bits: rightmost pixel clear";
  EXPECT_EQ(kIconTable[10].mask[15 * 7], 1) << "row 0x7FFF: leftmost pixel set";
  rf.destroy(raster);
}

TEST_F(RasterControlsTest, Screenshot_PanelWithListAndScrollBar) {
  dialog.rows = 40;
  dialog.widths = {120, 90};
  dialog.selected = {1, 3};
  dialog.paintIcons = true;
  Build();
  list->SetTopRow(4);
  // The selection belongs to the dialog and the list asks for it while drawing, so the change
  // shows only after the Redraw.
  dialog.selected = {5, 7};
  Redraw();
  const std::string path = "raster_list_panel.png";
  ASSERT_TRUE(sim->surface.SavePng(path));
  sim::RgbImage png;
  ASSERT_TRUE(sim::ReadPicture(path, png));
  EXPECT_EQ(png.width, 420);
  EXPECT_EQ(png.height, 400);
  // Pixels are read from the saved file and not from the surface, so the checks cover writing and
  // reading the picture too.
  auto pixel = [&](int x, int y) {
    const uint8_t *p = png.At(x, y);
    return sim::Rgb{p[0], p[1], p[2]};
  };
  // With top row 4, row 5 is the second data row and starts at 18 x 2, after the header and row 4.
  EXPECT_EQ(pixel(10 + 60, 10 + 18 * 2 + 8), C(4140)) << "row 5 is the second on screen";
  EXPECT_EQ(pixel(10 + 60, 10 + 18 * 1 + 8), C(4208));
  // The third column begins at 120 + 90 = 210; 2 and 1 are the offsets Paint gives, 7 and 9 a set
  // pixel within the icon.
  EXPECT_EQ(pixel(10 + 210 + 2 + 7, 10 + 18 * 2 + 1 + 9), C(4139)) << "check mark, row 5";
  EXPECT_EQ(pixel(382 + 8, 10 + 2 + 35), C(4155)) << "thumb at 4 x 350 / 40";
  EXPECT_EQ(pixel(5, 5), sim::kBackground) << "the panel around the list";
}

} // namespace
