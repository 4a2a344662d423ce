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
  // The cast is unchecked: it holds only while view.tool is a running CMirrorCopy. A tool that
  // ends leaves view.tool null, so fetch it anew rather than keep the reference.
  CMirrorCopy &Mirror() { return *static_cast<CMirrorCopy *>(view.tool); }
  CScaleTool &Scale() { return *static_cast<CScaleTool *>(view.tool); }
  // A press and release at the middle of a tool widget.
  void ClickWidget(const CToolWidget &w) {
    // Widgets with relative -1 hold canvas positions, the others offsets from the tool's anchor,
    // so the anchor is added for those alone.
    const int ox = w.relative == -1 ? 0 : view.tool->anchorX;
    const int oy = w.relative == -1 ? 0 : view.tool->anchorY;
    Click(w.x + ox + w.w / 2, w.y + oy + w.h / 2);
  }
  // Renders first, so the pixel shows the tool's state at the moment of the call.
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
    // Centre 60 and width 20 put the right edge at 70; about the axis at 100 it lands at 200 - 70
    // = 130, which becomes the preview's left edge.
    EXPECT_EQ(Mirror().previews[0].x, 130) << "the right edge reflected";
    EXPECT_EQ(CanvasPixel(130, 95), kToolInk) << "the preview's frame";
    // The tool starts with duplication on, so only the moving round clicks this widget, to turn it
    // off.
    if (!duplicate)
      ClickWidget(Mirror().widgets[CMirrorCopy::kDuplicate]);
    ClickWidget(Mirror().widgets[CMirrorCopy::kOk]);
    EXPECT_EQ(view.tool, nullptr);
    ASSERT_EQ(Tab().buttons.GetCount(), duplicate ? 2u : 1u);
    // The centre 60 lands at 200 - 60 = 140. A copy is appended at index 1 and leaves the original
    // at index 0; a move changes index 0 itself.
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
  // The box spans the button centres, 100 to 150, not their outer edges at 95 and 155.
  EXPECT_EQ(tool.left, 100);
  EXPECT_EQ(tool.right, 150);
  EXPECT_EQ(tool.widgets[CScaleTool::kOk].x, 162) << "right of the box";
  // handle 8 right by 10: scale 60 / 50 about the left edge
  const CToolWidget h8 = tool.widgets[8];
  Press(h8.x + 8, h8.y + 8);
  Drag(h8.x + 18, h8.y + 8);
  Release(h8.x + 18, h8.y + 8);
  // Button 1 stood 50 from the fixed left edge, so it moves to 100 + 50 * 60 / 50 = 160, while
  // button 0 on that edge stays.
  EXPECT_NEAR(X(Tab().buttons.GetAt(1)), 160, 1e-4) << "the scale is a single-precision float";
  EXPECT_DOUBLE_EQ(X(Tab().buttons.GetAt(0)), 100);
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
