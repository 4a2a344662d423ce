/*
 * Provides two mouse-driven tools that move the selected buttons on the canvas, one mirroring them
 * about an axis and one moving or scaling them inside a box. Begin takes the buttons and the image
 * size; then Click, Drag, Resize and Draw follow the user until Click returns 1, and CommitUndo
 * hands over the undo record. Button positions are centres in percent of the image, while the
 * tools work in pixels and convert on the way in and out. The mirror tool shows previews and
 * changes buttons on OK; the scale tool changes them during the drag and puts copies back on
 * Cancel. Both hold plain pointers, so the buttons must outlive the tool.
 */
#include "EditTools.h"

#include "CanvasRenderer.h"

#include "../common/lwtool2.h"

#include <algorithm>

namespace lwp::csp {

namespace {

bool IsDown(uint32_t q) {
  return (q & LWMQ_DOWN) != 0;
}

// Holds v to lo .. hi; hi below lo gives lo.
int Limit(int v, int lo, int hi) {
  return std::max(lo, std::min(v, hi));
}

void Line(LWRasterID raster, uint32_t colour, int x1, int y1, int x2, int y2) {
  g_rasterFuncs->drawLine(raster, int(colour), x1, y1, x2, y2);
}

} // namespace

// --- Widgets -------------------------------------------------------------------------------------

void ICSPToolBase::DrawWidget(LWRasterID raster, const CToolWidget &widget) const {
  if (!g_rasterFuncs || !raster)
    return;
  // A relative of -1 means image coordinates; other values are offsets from the anchor. Hits must
  // use the same rule, or clicks would miss what is drawn.
  const int ox = widget.relative == -1 ? 0 : anchorX, oy = widget.relative == -1 ? 0 : anchorY;
  const int X = widget.x + ox, Y = widget.y + oy, w = widget.w, h = widget.h;
  const uint32_t c = widget.colour;
  // Edges are inclusive pixels: a widget at X = 10 with w = 48 is framed from 10 to 57.
  auto frame = [&](int inset) {
    Line(raster, c, X + inset, Y + inset, X + w - 1 - inset, Y + inset);
    Line(raster, c, X + w - 1 - inset, Y + inset, X + w - 1 - inset, Y + h - 1 - inset);
    Line(raster, c, X + w - 1 - inset, Y + h - 1 - inset, X + inset, Y + h - 1 - inset);
    Line(raster, c, X + inset, Y + h - 1 - inset, X + inset, Y + inset);
  };
  frame(0);
  if (widget.kind == WidgetKind::Handle) {
    frame(2);
  } else if (widget.kind == WidgetKind::CheckBox) {
    // The line closes off a square of side h at the left end for the mark; the label starts 4
    // pixels to its right.
    Line(raster, c, X + h, Y, X + h, Y + h - 1);
    if (widget.value)
      g_rasterFuncs->drawBox(raster, int(c), X + 3, Y + 3, h - 6, h - 6);
    if (!widget.label.empty())
      g_rasterFuncs->drawText(raster, widget.label.c_str(), int(c), X + h + 4, Y + 4);
  } else if (!widget.label.empty()) {
    const int textWidth = g_rasterFuncs->textWidth(raster, widget.label.c_str());
    g_rasterFuncs->drawText(raster, widget.label.c_str(), int(c), X + (w - textWidth) / 2, Y + 4);
  }
}

bool ICSPToolBase::Hits(const CToolWidget &widget, int x, int y) const {
  const int ox = widget.relative == -1 ? 0 : anchorX, oy = widget.relative == -1 ? 0 : anchorY;
  const int X = widget.x + ox, Y = widget.y + oy;
  // The frame's left and top pixels do not count. The mirror axis, 2 pixels wide at X = 100, is
  // thus hit at x = 101 alone.
  return X < x && x < X + widget.w && Y < y && y < Y + widget.h;
}

// --- Mirror tool ---------------------------------------------------------------------------------

CMirrorCopy::CMirrorCopy(uint32_t mirrorMode, CPtrArray<CButton> &buttons)
    : tabButtons(buttons), mode(mirrorMode) {}

void CMirrorCopy::Begin(std::vector<CButton *> buttons, int W, int H, int) {
  selected = std::move(buttons);
  imageWidth = W;
  imageHeight = H;
  CToolWidget &axis = widgets[kAxis];
  axis.kind = WidgetKind::Handle;
  // Mode 0 has an upright axis and mirrors left to right; other modes have a level axis and mirror
  // top to bottom.
  if (mode == 0) {
    axis.x = W / 2;
    axis.y = 0;
    axis.w = 2;
    axis.h = H;
    anchorX = W / 2 + 8;
    anchorY = 8;
  } else {
    axis.x = 0;
    axis.y = H / 2;
    axis.w = W;
    axis.h = 2;
    anchorX = 8;
    anchorY = H / 2 + 8;
  }
  // These three sit relative to the anchor, so they follow the axis when UpdatePreview moves it.
  // Duplicate starts ticked.
  widgets[kOk] = {WidgetKind::Button, 0, 0, 0, 48, 20, uint32_t(kToolColor), "O K", 0};
  widgets[kCancel] = {WidgetKind::Button, 0, 56, 0, 48, 20, uint32_t(kToolColor), "Cancel", 0};
  widgets[kDuplicate] = {WidgetKind::CheckBox, 0,           0, 28, 80, 20,
                         uint32_t(kToolColor), "Duplicate", 1};
  previews.clear();
  for (const CButton *b : selected) {
    CToolWidget preview;
    preview.x = Pixel(W * b->u * 0.01 - b->w * 0.5);
    // Half the size takes the centre to the top left corner: W = 640, u = 50 and w = 40 give 320 -
    // 20 = 300.
    preview.y = Pixel(H * b->v * 0.01 - b->h * 0.5);
    preview.w = b->w;
    preview.h = b->h;
    previews.push_back(preview);
  }
  UpdatePreview();
}

void CMirrorCopy::UpdatePreview() {
  const int W = imageWidth, H = imageHeight;
  const int A = mode == 0 ? widgets[kAxis].x : widgets[kAxis].y;
  for (size_t i = 0; i < selected.size() && i < previews.size(); ++i) {
    const CButton &b = *selected[i];
    const double cx = W * b.u * 0.01, cy = H * b.v * 0.01;
    if (mode == 0) {
      // The mirrored centre is 2 * A - cx. With A = 320, cx = 200 and b.w = 40 the corner is 420,
      // so the centre is 440, as far from the axis as before.
      previews[i].x = Pixel(A - cx - b.w * 0.5 + A);
      previews[i].y = Pixel(cy - b.h * 0.5);
    } else {
      previews[i].x = Pixel(cx - b.w * 0.5);
      previews[i].y = Pixel(A - cy - b.h * 0.5 + A);
    }
  }
  // The controls go on the roomier side of the axis. They span 104 by 48 pixels, so 112 and 56
  // leave a gap of 8 on the far side too.
  if (mode == 0)
    anchorX = A < W / 2 ? A + 8 : A - 112;
  else
    anchorY = A < H / 2 ? A + 8 : A - 56;
}

void CMirrorCopy::Drag(uint32_t q, int x, int y) {
  if (!IsDown(q))
    return;
  // Held to the image, so that the axis can still be seen and grabbed after the drag.
  if (mode == 0)
    widgets[kAxis].x = Limit(x, 0, imageWidth - 1);
  else
    widgets[kAxis].y = Limit(y, 0, imageHeight - 1);
  UpdatePreview();
}

int CMirrorCopy::Click(uint32_t q, int x, int y) {
  if (!IsDown(q))
    return 0;
  int hit = -1;
  for (int i = 0; i < 4 && hit < 0; ++i)
    if (Hits(widgets[i], x, y))
      hit = i;
  if (hit == kOk) {
    const bool duplicate = widgets[kDuplicate].value != 0;
    record = CUndoRecord(duplicate ? UndoKind::Added : UndoKind::Modified);
    for (size_t i = 0; i < selected.size() && i < previews.size(); ++i) {
      // The order differs by case: a modified button enters the record before its position
      // changes, an added one after it has its new position.
      CButton &target = duplicate ? tabButtons.Add(*selected[i]) : *selected[i];
      if (!duplicate)
        record.AddButton(target);
      const CToolWidget &p = previews[i];
      // Without a display there is no position to give.
      if (imageWidth > 0 && imageHeight > 0) {
        // Turns the preview's centre back into percent: x = 420, w = 40 and a width of 640 give
        // 440 * 100 / 640 = 68.75. The result comes from whole pixels, and half of an odd size is
        // rounded down.
        target.u = (p.x + p.w / 2) * 100.0 / imageWidth;
        target.v = (p.y + p.h / 2) * 100.0 / imageHeight;
      }
      if (duplicate)
        record.AddButton(target);
    }
    return 1;
  }
  if (hit == kCancel)
    return 1;
  if (hit == kDuplicate) {
    widgets[kDuplicate].value = !widgets[kDuplicate].value;
    return 0;
  }
  // A press that hits none of the three controls brings the axis to the pointer.
  if (mode == 0)
    widgets[kAxis].x = x;
  else
    widgets[kAxis].y = y;
  UpdatePreview();
  return 0;
}

void CMirrorCopy::Resize(int w, int h) {
  CToolWidget &axis = widgets[kAxis];
  // The axis keeps its relative place: 320 of 640 becomes 400 of 800. This needs the old size, so
  // the new one is stored afterwards. Previews are then worked out again from the percent
  // positions.
  if (mode == 0) {
    axis.h = h;
    if (imageWidth > 0)
      axis.x = int(float(w) / float(imageWidth) * float(axis.x));
  } else {
    axis.w = w;
    if (imageHeight > 0)
      axis.y = int(float(h) / float(imageHeight) * float(axis.y));
  }
  imageWidth = w;
  imageHeight = h;
  UpdatePreview();
}

void CMirrorCopy::Draw(LWRasterID raster) {
  for (const CToolWidget &widget : widgets)
    DrawWidget(raster, widget);
  for (const CToolWidget &preview : previews)
    DrawWidget(raster, preview);
}

void CMirrorCopy::CommitUndo(CUndoHistory &undo) {
  if (record.kind != UndoKind::None)
    undo.Push(record);
}

// --- Scale tool ----------------------------------------------------------------------------------

void CScaleTool::Begin(std::vector<CButton *> buttons, int W, int H, int) {
  selected = std::move(buttons);
  imageWidth = W;
  imageHeight = H;
  minSize = 5;
  scaleX = scaleY = 1;
  pivotX = pivotY = offsetX = offsetY = 0;
  // The bounds start inside out, so that the first centre within the image pulls them in. They
  // enclose the centres of the buttons, not their frames.
  left = W;
  top = H;
  right = bottom = 0;
  for (const CButton *b : selected) {
    const double cx = W * b->u * 0.01, cy = H * b->v * 0.01;
    if (cx < left)
      left = Pixel(cx);
    if (cx > right)
      right = Pixel(cx);
    if (cy < top)
      top = Pixel(cy);
    if (cy > bottom)
      bottom = Pixel(cy);
  }
  // A single button, or several in one column, would give a box without width and so no ratio to
  // scale by. A lone centre at 100 gets a box from 98 to 102.
  if (right - left < 5) {
    left -= 2;
    right += 2;
  }
  if (bottom - top < 5) {
    top -= 2;
    bottom += 2;
  }
  for (int i = 0; i < 9; ++i)
    widgets[i] = {WidgetKind::Handle, -1, 0, 0, 16, 16, uint32_t(kToolColor), "", 0};
  widgets[kOk] = {WidgetKind::Button, -1, 0, 0, 48, 20, uint32_t(kToolColor), "O K", 0};
  widgets[kCancel] = {WidgetKind::Button, -1, 0, 0, 48, 20, uint32_t(kToolColor), "Cancel", 0};
  // Both copies are taken before the first change: the record serves undo and saved serves Cancel.
  record = CUndoRecord(UndoKind::Modified);
  saved.clear();
  for (CButton *b : selected) {
    record.AddButton(*b);
    saved.push_back(*b);
  }
  pivotX = float(left);
  pivotY = float(top);
  LayoutAndApply();
}

// Places the handles and the two controls around the box, then applies the current scale, pivot
// and offset to the buttons. The buttons are changed in place, so each call applies the step once
// more; callers must set the factors for this one step or reset them to neutral beforehand.
void CScaleTool::LayoutAndApply() {
  const int W = imageWidth, H = imageHeight;
  const int mx = (left + right) / 2, my = (top + bottom) / 2;
  const int points[9][2] = {{left, top}, {mx, top},      {right, top}, {left, my},     {mx, my},
                            {right, my}, {left, bottom}, {mx, bottom}, {right, bottom}};
  for (int i = 0; i < 9; ++i) {
    widgets[i].x = points[i][0] - 8;
    widgets[i].y = points[i][1] - 8;
  }
  CToolWidget &ok = widgets[kOk];
  const int w = right - left, h = bottom - top;
  // OK and Cancel go inside a large box, otherwise to its right, its left, below or above,
  // whichever first has room. If none has, they stay where they were.
  if (w > 150 && h > 200) {
    ok.x = (w - 48) / 2 + left;
    ok.y = top + 24;
  } else if (W - right > 64) {
    ok.x = right + 12;
    ok.y = top;
  } else if (left > 64) {
    ok.x = left - 64;
    ok.y = top;
  } else if (H - bottom >= 65) {
    ok.x = left;
    ok.y = bottom + 12;
  } else if (top >= 65) {
    ok.x = left;
    ok.y = top - 64;
  }
  widgets[kCancel].x = ok.x;
  widgets[kCancel].y = ok.y + 28;
  if (W <= 0 || H <= 0)
    return;
  for (CButton *b : selected) {
    // With W = 640, u = 50, a pivot of 200 and a scale of 1.5, pixel 320 becomes (320 - 200) * 1.5
    // + 200 = 380, which is 59.375 percent. The button's own width and height stay.
    b->u = ((W * b->u / 100 - double(pivotX)) * double(scaleX) + double(pivotX) + double(offsetX)) *
           100 / W;
    b->v = ((H * b->v / 100 - double(pivotY)) * double(scaleY) + double(pivotY) + double(offsetY)) *
           100 / H;
  }
}

int CScaleTool::Click(uint32_t q, int x, int y) {
  int hit = -1;
  if (IsDown(q)) {
    // The nine handles come first, so a handle wins where it overlaps OK or Cancel.
    for (int i = 0; i < 11 && hit < 0; ++i)
      if (Hits(widgets[i], x, y))
        hit = i;
    if (hit == kOk)
      return 1;
    if (hit == kCancel) {
      // An empty record makes CommitUndo push nothing once the buttons are restored.
      record = CUndoRecord(UndoKind::None);
      for (size_t i = 0; i < selected.size() && i < saved.size(); ++i)
        *selected[i] = saved[i];
      return 1;
    }
    pressX = x;
    pressY = y;
  }
  // A release, or a press beside the handles, ends the drag.
  activeHandle = IsDown(q) && hit >= 0 && hit < 9 ? hit : -1;
  // Back to neutral, or the call below would apply the last drag step again.
  scaleX = scaleY = 1;
  pivotX = pivotY = offsetX = offsetY = 0;
  LayoutAndApply();
  return 0;
}

void CScaleTool::Drag(uint32_t q, int x, int y) {
  if (!IsDown(q) || activeHandle < 0)
    return;
  // Each event gives the movement since the one before, because the box and the buttons already
  // hold all earlier steps.
  const int dx = x - pressX, dy = y - pressY;
  offsetX = offsetY = 0;
  if (activeHandle == kMove)
    DragBox(dx, dy);
  else
    DragHandle(dx, dy);
  pressX = x;
  pressY = y;
  LayoutAndApply();
}

void CScaleTool::DragHandle(int dx, int dy) {
  const int W = imageWidth, H = imageHeight, m = minSize;
  const int L0 = left, T0 = top, R0 = right, B0 = bottom;
  // Handles are numbered row by row: 5 is column 2, row 1, and moves the right edge alone.
  const int column = activeHandle % 3, row = activeHandle / 3;
  const bool moveLeft = column == 0, moveRight = column == 2;
  const bool moveTop = row == 0, moveBottom = row == 2;
  // The minimum size comes last, so that a box near the edge never becomes smaller than it.
  if (moveLeft)
    left = std::min(std::max(L0 + dx, 0), R0 - m);
  // With L0 = 100, R0 = 200, dx = -150 and m = 5, the edge would land at 50 but is held at 105.
  if (moveRight)
    right = std::max(std::min(R0 + dx, W), L0 + m);
  if (moveTop)
    top = std::min(std::max(T0 + dy, 0), B0 - m);
  if (moveBottom)
    bottom = std::max(std::min(B0 + dy, H), T0 + m);
  if (activeHandle == 1)
    left = Limit(left, 0, W);
  if (activeHandle == 3)
    top = Limit(top, 0, H);
  if (activeHandle == 5)
    bottom = Limit(bottom, 0, H);
  if (activeHandle == 7)
    right = Limit(right, 0, W);
  // A box of no width or height gives no ratio: the buttons keep that coordinate.
  scaleX = R0 == L0    ? 1.0f
           : moveLeft  ? float(R0 - left) / float(R0 - L0)
           : moveRight ? float(right - L0) / float(R0 - L0)
                       : 1.0f;
  scaleY = B0 == T0     ? 1.0f
           : moveTop    ? float(B0 - top) / float(B0 - T0)
           : moveBottom ? float(bottom - T0) / float(B0 - T0)
                        : 1.0f;
  // The pivot is the edge that stays. Pulling the left edge of a box from 100..300 to 200 gives a
  // scale of 0.5 about 300, so a button at 100 lands on 200, the new edge.
  pivotX = float(moveLeft ? R0 : L0);
  pivotY = float(moveTop ? B0 : T0);
}

void CScaleTool::DragBox(int dx, int dy) {
  const int W = imageWidth, H = imageHeight;
  // The step is shortened at the image border: with right = 600 and W = 640, a dx of 60 becomes
  // 40. The box thus keeps its size.
  if (dx > 0 && right + dx >= W)
    dx = W - right;
  if (dx < 0 && left + dx < 0)
    dx = -left;
  if (dy > 0 && bottom + dy >= H)
    dy = H - bottom;
  if (dy < 0 && top + dy < 0)
    dy = -top;
  left += dx;
  right += dx;
  top += dy;
  bottom += dy;
  scaleX = scaleY = 1;
  pivotX = pivotY = 0;
  offsetX = float(dx);
  offsetY = float(dy);
}

void CScaleTool::Resize(int w, int h) {
  // Without an old size there is no ratio, and the box keeps its pixels. The buttons need no such
  // conversion, being stored in percent.
  if (imageWidth > 0 && imageHeight > 0) {
    const float fx = float(w) / float(imageWidth), fy = float(h) / float(imageHeight);
    left = int(float(left) * fx);
    right = int(float(right) * fx);
    top = int(float(top) * fy);
    bottom = int(float(bottom) * fy);
  }
  imageWidth = w;
  imageHeight = h;
  LayoutAndApply();
}

void CScaleTool::Draw(LWRasterID raster) {
  for (const CToolWidget &widget : widgets)
    DrawWidget(raster, widget);
  // DrawWidget makes this check for itself, but Line does not.
  if (!g_rasterFuncs || !raster)
    return;
  Line(raster, uint32_t(kToolColor), left, top, right, top);
  Line(raster, uint32_t(kToolColor), right, top, right, bottom);
  Line(raster, uint32_t(kToolColor), right, bottom, left, bottom);
  Line(raster, uint32_t(kToolColor), left, bottom, left, top);
}

void CScaleTool::CommitUndo(CUndoHistory &undo) {
  // The record dates from Begin, so OK pushes it even when no button was moved.
  if (record.kind != UndoKind::None)
    undo.Push(record);
}

} // namespace lwp::csp
