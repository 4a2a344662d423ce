// The edit tools on the canvas: the mirror tool and the scale tool, driven by the mouse through
// the view as a user would, their undo steps, and tools that outlive their buttons.
#include "support/EditView.h"

#include <charselect/EditTools.h>

namespace {

using namespace lwp::csp;
using sim::Rgb;

// The ink expected in the frame of a mirror preview. The pixel check compares it exactly, so the
// tool's drawing colour and this value change together.
constexpr Rgb kToolInk{255, 200, 0};

class ToolTest : public kztest::EditViewTest {
protected:
  CMirrorCopy &Mirror() { return *static_cast<CMirrorCopy *>(view.tool); }
  CScaleTool &Scale() { return *static_cast<CScaleTool *>(view.tool); }
  // The scale tool started afresh, its box then set by hand (left, top, right, bottom).
  CScaleTool &ScaleWithBox(const int (&box)[4]) {
    view.StartScaleTool();
    CScaleTool &tool = Scale();
    tool.left = box[0];
    tool.top = box[1];
    tool.right = box[2];
    tool.bottom = box[3];
    return tool;
  }
  // A press and release at the middle of a tool widget.
  void ClickWidget(const CToolWidget &w) {
    const int ox = w.relative == -1 ? 0 : view.tool->anchorX;
    const int oy = w.relative == -1 ? 0 : view.tool->anchorY;
    Click(w.x + ox + w.w / 2, w.y + oy + w.h / 2);
  }
  Rgb CanvasPixel(int x, int y) {
    view.renderer.Render(view);
    sim::Surface *raster = host.Panels().Raster(view.renderer.raster);
    return raster ? raster->Pixel(x, y) : Rgb{};
  }
};

TEST_F(ToolTest, MirrorMovesOrCopiesToTheReflectedPlace) {
  for (bool duplicate : {false, true}) {
    Tab().buttons.SetSize(0);
    AddButton(60, 100, 20, 10, {"Refresh"}, "L");
    Open();
    Select({0});
    view.StartMirrorTool(0);
    ASSERT_NE(view.tool, nullptr);
    EXPECT_EQ(Mirror().widgets[CMirrorCopy::kAxis].x, kCanvasW / 2);
    EXPECT_EQ(view.tool->anchorX, kCanvasW / 2 - 112) << "at the half the group stands left";
    EXPECT_TRUE(panel->controls[0]->Ghosted()) << "a running tool ghosts the popups";
    Click(100, 200);
    EXPECT_EQ(Mirror().widgets[CMirrorCopy::kAxis].x, 100);
    EXPECT_EQ(view.tool->anchorX, 108) << "left half: the group stands right of the axis";
    ASSERT_EQ(Mirror().previews.size(), 1u);
    EXPECT_EQ(Mirror().previews[0].x, 130) << "the right edge reflected";
    EXPECT_EQ(CanvasPixel(130, 95), kToolInk) << "the preview's frame";
    if (!duplicate)
      ClickWidget(Mirror().widgets[CMirrorCopy::kDuplicate]);
    ClickWidget(Mirror().widgets[CMirrorCopy::kOk]);
    EXPECT_EQ(view.tool, nullptr);
    ASSERT_EQ(Tab().buttons.GetCount(), duplicate ? 2u : 1u);
    EXPECT_DOUBLE_EQ(X(Tab().buttons.GetAt(duplicate ? 1 : 0)), 140);
    EXPECT_DOUBLE_EQ(X(Tab().buttons.GetAt(0)), duplicate ? 60 : 140);
    EXPECT_EQ(Lines(Tab().buttons.GetAt(duplicate ? 1 : 0)), (std::vector<std::string>{"Refresh"}));
    ASSERT_EQ(view.undo.GetCount(), 1u);
    view.OnUndo();
    EXPECT_EQ(Tab().buttons.GetCount(), 1u);
    EXPECT_DOUBLE_EQ(X(Tab().buttons.GetAt(0)), 60);
    view.Close();
  }
}

TEST_F(ToolTest, MirrorAboutAHorizontalAxisFollowsTheDragAndCancelRecordsNothing) {
  AddButton(60, 100, 20, 10);
  Open();
  Select({0});
  view.StartMirrorTool(1);
  EXPECT_EQ(view.tool->anchorY, kCanvasH / 2 - 56);
  Press(10, 150);
  Drag(10, 400);
  EXPECT_EQ(Mirror().widgets[CMirrorCopy::kAxis].y, kCanvasH - 1) << "a drag stays inside";
  Drag(10, 150);
  Release(10, 150);
  ASSERT_EQ(Mirror().previews.size(), 1u);
  EXPECT_EQ(Mirror().previews[0].y, 195) << "150 - 100 - 5 + 150";
  EXPECT_EQ(view.tool->anchorY, 158);
  ClickWidget(Mirror().widgets[CMirrorCopy::kCancel]);
  EXPECT_EQ(view.tool, nullptr);
  EXPECT_DOUBLE_EQ(Y(Tab().buttons.GetAt(0)), 100);
  EXPECT_EQ(view.undo.GetCount(), 0u);
}

TEST_F(ToolTest, ScaleHandlesScaleAboutTheOppositeSideAndKeepTheMinimumSize) {
  AddButton(100, 100, 10, 10);
  AddButton(150, 150, 10, 10);
  AddButton(125, 200, 10, 10);
  Open();
  Select({0, 1, 2});
  view.StartScaleTool();
  CScaleTool &tool = Scale();
  EXPECT_EQ(tool.left, 100);
  EXPECT_EQ(tool.right, 150);
  EXPECT_EQ(tool.widgets[CScaleTool::kOk].x, 162) << "right of the box";
  // handle 8 right by 10: scale 60 / 50 about the left edge
  const CToolWidget h8 = tool.widgets[8];
  Press(h8.x + 8, h8.y + 8);
  Drag(h8.x + 18, h8.y + 8);
  Release(h8.x + 18, h8.y + 8);
  EXPECT_NEAR(X(Tab().buttons.GetAt(1)), 160, 1e-4) << "the scale is a single-precision float";
  EXPECT_DOUBLE_EQ(X(Tab().buttons.GetAt(0)), 100);
  // handle 7 down by 20: scale 120 / 100 about the top edge
  const CToolWidget h7 = tool.widgets[7];
  Press(h7.x + 8, h7.y + 8);
  Drag(h7.x + 8, h7.y + 28);
  Release(h7.x + 8, h7.y + 28);
  EXPECT_EQ(tool.bottom, 220);
  EXPECT_NEAR(Y(Tab().buttons.GetAt(0)), 100, 1e-4) << "the top stays";
  EXPECT_NEAR(Y(Tab().buttons.GetAt(1)), 160, 1e-4);
  EXPECT_NEAR(Y(Tab().buttons.GetAt(2)), 220, 1e-4);
  // handle 0 far right and far left: never closer than 5 to the right edge, never below 0
  const CToolWidget h0 = tool.widgets[0];
  Press(h0.x + 8, h0.y + 8);
  Drag(h0.x + 500, h0.y + 8);
  EXPECT_EQ(tool.left, tool.right - 5);
  Drag(h0.x - 500, h0.y + 8);
  EXPECT_EQ(tool.left, 0);
  Release(0, 0);
  // the middle handle moves the box, held inside the display
  const CToolWidget h4 = tool.widgets[CScaleTool::kMove];
  Press(h4.x + 8, h4.y + 8);
  Drag(h4.x + 8, h4.y + 1000);
  EXPECT_EQ(tool.bottom, kCanvasH);
  Release(0, 0);
  ClickWidget(tool.widgets[CScaleTool::kOk]);
  EXPECT_EQ(view.tool, nullptr);
  ASSERT_EQ(view.undo.GetCount(), 1u) << "the whole change is one step";
  view.OnUndo();
  EXPECT_DOUBLE_EQ(X(Tab().buttons.GetAt(1)), 150);
  EXPECT_DOUBLE_EQ(Y(Tab().buttons.GetAt(2)), 200);
}

// Drags on a box set by hand (the display is 330 x 360): each edge stays inside the display and
// the box keeps its minimum size, which wins where the two limits cross.
TEST_F(ToolTest, ScaleHandlesHoldTheBoxInsideTheDisplay) {
  const struct {
    int handle;
    int box[4]; // left, top, right, bottom before the drag
    int dx, dy;
    int after[4];
  } cases[] = {
      {2, {100, 100, 150, 200}, 1000, -1000, {100, 0, kCanvasW, 200}},
      {6, {100, 100, 150, 200}, -1000, 1000, {0, 100, 150, kCanvasH}},
      {0, {100, 100, 150, 200}, 1000, 1000, {145, 195, 150, 200}},
      {8, {100, 100, 150, 200}, -1000, -1000, {100, 100, 105, 105}},
      {CScaleTool::kMove, {100, 100, 150, 200}, -1000, -1000, {0, 0, 50, 100}},
      {CScaleTool::kMove, {100, 100, 150, 200}, 1000, 1000, {280, 260, kCanvasW, kCanvasH}},
      // the middle handles also hold the edge beside them inside the display
      {1, {-2, 100, 2, 200}, 0, -1000, {0, 0, 2, 200}},
      {3, {100, -2, 150, 2}, -1000, 0, {0, 0, 150, 2}},
      {5, {100, 358, 150, 362}, 1000, 0, {100, 358, kCanvasW, kCanvasH}},
      {7, {328, 100, 332, 200}, 0, 1000, {328, 100, kCanvasW, kCanvasH}},
      // limits that cross: the minimum size is applied last
      {0, {-2, -2, 2, 2}, -1000, -1000, {-3, -3, 2, 2}},
      {8, {328, 358, 332, 362}, 1000, 1000, {328, 358, 333, 363}},
  };
  AddButton(125, 150, 10, 10);
  Open();
  Select({0});
  for (const auto &c : cases) {
    CScaleTool &tool = ScaleWithBox(c.box);
    tool.activeHandle = c.handle;
    tool.pressX = tool.pressY = 0;
    tool.Drag(LWMQ_DOWN, c.dx, c.dy);
    EXPECT_EQ((std::vector<int>{tool.left, tool.top, tool.right, tool.bottom}),
              (std::vector<int>(c.after, c.after + 4)))
        << "handle " << c.handle << " from " << c.box[0] << ", " << c.box[1];
  }
}

// "O K" stands inside a big box, else right of it, left of it, below or above it, by the room
// the display leaves (330 x 360); "Cancel" goes 28 pixels below it.
TEST_F(ToolTest, ScaleOkFindsRoomAroundTheBox) {
  const struct {
    int box[4];
    int x, y;
  } cases[] = {
      {{10, 10, 161, 211}, 61, 34},    // inside: 151 x 201
      {{10, 10, 160, 300}, 172, 10},   // 150 wide is not inside: right, 12 pixels off
      {{10, 10, 161, 210}, 173, 10},   // nor 200 high
      {{100, 100, 266, 200}, 36, 100}, // 64 pixels to the right are too few: left
      {{64, 100, 266, 200}, 64, 212},  // 64 to the left too: below
      {{64, 100, 266, 295}, 64, 307},  // 65 below are enough
      {{64, 100, 266, 296}, 64, 36},   // 64 are not: above
  };
  AddButton(125, 150, 10, 10);
  Open();
  Select({0});
  for (const auto &c : cases) {
    CScaleTool &tool = ScaleWithBox(c.box);
    tool.LayoutAndApply();
    EXPECT_EQ(tool.widgets[CScaleTool::kOk].x, c.x) << c.box[0] << ", " << c.box[1];
    EXPECT_EQ(tool.widgets[CScaleTool::kOk].y, c.y) << c.box[0] << ", " << c.box[1];
    EXPECT_EQ(tool.widgets[CScaleTool::kCancel].y, c.y + 28);
  }
}

// A new display size (the panel grows to a canvas of 660 x 540) rescales the mirror axis and the
// scale box; the buttons keep their places in percent.
TEST_F(ToolTest, ToolsFollowANewDisplaySize) {
  AddButton(60, 100, 20, 10);
  AddButton(150, 150, 10, 10);
  Open();
  const auto grow = [&] { host.Panels().Resize(*panel, 2 * kCanvasW + 20, 540 + 100); };
  const auto shrink = [&] { host.Panels().Resize(*panel, kCanvasW + 20, kCanvasH + 100); };
  Select({0});
  view.StartMirrorTool(0);
  Click(100, 200);
  grow();
  ASSERT_EQ(view.displayWidth, 2 * kCanvasW);
  ASSERT_EQ(view.displayHeight, 540);
  EXPECT_EQ(Mirror().widgets[CMirrorCopy::kAxis].x, 200);
  EXPECT_EQ(Mirror().widgets[CMirrorCopy::kAxis].h, 540);
  ASSERT_EQ(Mirror().previews.size(), 1u);
  EXPECT_EQ(Mirror().previews[0].x, 270) << "200 - 120 - 10 + 200";
  EXPECT_EQ(view.tool->anchorX, 208);
  ClickWidget(Mirror().widgets[CMirrorCopy::kCancel]);
  shrink();

  view.StartMirrorTool(1);
  Click(10, 150);
  grow();
  EXPECT_EQ(Mirror().widgets[CMirrorCopy::kAxis].y, 225) << "150 x 1.5";
  EXPECT_EQ(Mirror().widgets[CMirrorCopy::kAxis].w, 2 * kCanvasW);
  ASSERT_EQ(Mirror().previews.size(), 1u);
  EXPECT_EQ(Mirror().previews[0].y, 295) << "225 - 150 - 5 + 225";
  ClickWidget(Mirror().widgets[CMirrorCopy::kCancel]);
  shrink();

  Select({0, 1});
  view.StartScaleTool();
  grow();
  CScaleTool &tool = Scale();
  EXPECT_EQ((std::vector<int>{tool.left, tool.top, tool.right, tool.bottom}),
            (std::vector<int>{120, 150, 300, 225}));
  EXPECT_EQ(tool.widgets[CScaleTool::kOk].x, 312);
  EXPECT_DOUBLE_EQ(X(Tab().buttons.GetAt(1)), 300) << "the same place in percent";
  EXPECT_DOUBLE_EQ(Y(Tab().buttons.GetAt(1)), 225);
}

TEST_F(ToolTest, ScaleBoxEdgeCases) {
  CButton &b = AddButton(60, 60, 10, 10, {"Refresh"});
  b.ncol = {1, 2, 3};
  // b refers to the button the tool edits in place, so the values to restore need a copy.
  const CButton before = b;
  Open();
  Select({0});
  view.StartScaleTool();
  EXPECT_EQ(Scale().left, 58) << "one button: a 4 x 4 box";
  EXPECT_EQ(Scale().right, 62);
  EXPECT_EQ(Scale().top, 58);
  // a box pressed against the edge keeps its minimum size where the bounds cross
  Scale().left = 0;
  Scale().right = 2;
  Scale().activeHandle = 2;
  Scale().pressX = 10;
  Scale().Drag(LWMQ_DOWN, 0, 10);
  EXPECT_EQ(Scale().right - Scale().left, 5);
  const CToolWidget h6 = Scale().widgets[6];
  Press(h6.x + 8, h6.y + 8);
  Drag(h6.x + 30, h6.y + 30);
  Release(0, 0);
  ClickWidget(Scale().widgets[CScaleTool::kCancel]);
  EXPECT_EQ(view.tool, nullptr);
  EXPECT_EQ(b.u, before.u) << "Cancel restores every field";
  EXPECT_EQ(b.v, before.v);
  EXPECT_EQ(b.ncol, (CColor{1, 2, 3}));
  EXPECT_EQ(view.undo.GetCount(), 0u);

  Tab().buttons.SetSize(0);
  AddButton(20, 20, 10, 10);
  AddButton(200, 300, 10, 10);
  Select({0, 1});
  view.StartScaleTool();
  // The box is 200 - 20 = 180 wide, so centring a widget 48 wide gives 66 + 20 = 86.
  EXPECT_EQ(Scale().widgets[CScaleTool::kOk].x, (180 - 48) / 2 + 20) << "inside a big box";
  EXPECT_EQ(Scale().widgets[CScaleTool::kOk].y, 44);
  EXPECT_EQ(Scale().widgets[CScaleTool::kCancel].y, 72);
}

TEST_F(ToolTest, ToolsEndBeforeTheirButtonsAreFreed) {
  AddButton(60, 60, 10, 10);
  AddButton(120, 60, 10, 10);
  Open();
  CView other;
  OpenOther(other);
  other.selection.Add(1);
  other.StartScaleTool();
  ASSERT_NE(other.tool, nullptr);
  Select({1});
  // The other view's tool works on button 1, the one deleted here, so it must end before the
  // button goes.
  view.DeleteSelectedButtons();
  EXPECT_EQ(other.tool, nullptr) << "a delete in another view ends the tool";
  other.Close();

  Select({0});
  view.DuplicateButtons();
  view.StartMirrorTool(0);
  ASSERT_NE(view.tool, nullptr);
  // Key 117 undoes the duplicate, taking the list from two buttons to one. The delete's step stays
  // in the undo list.
  host.Panels().Key(*panel, 117, true);
  EXPECT_EQ(view.tool, nullptr) << "the undo key ends the tool without recording";
  EXPECT_EQ(Tab().buttons.GetCount(), 1u);
  // The mouse events that follow the ended tool find view.tool null and must neither crash nor
  // record a step.
  Drag(10, 10);
  Click(10, 10);
  EXPECT_EQ(view.undo.GetCount(), 1u) << "the delete's step only";
}

} // namespace
