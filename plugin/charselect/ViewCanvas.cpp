// The view's canvas under the mouse, the wheel and the keyboard: use-mode clicks run a button's
// command lines; edit-mode gestures select, drag, band, open the menus or feed a running tool.
#include "View.h"

#include "CloneTable.h"
#include "TabProperty.h"
#include "ViewSeams.h"

#include <algorithm>
#include <cmath>

namespace lwp::csp {

namespace {

constexpr int kUndoKey = 117; // lower-case u
constexpr int kNudgeKey = 0x1060;
constexpr int kLeftKey = 0x1010, kRightKey = 0x1011, kUpKey = 0x1012, kDownKey = 0x1013;

// Comparing the result with one flag means that key alone. Ctrl and Shift held together match
// neither test in OnLeftPress, so such a press acts like a plain one.
uint32_t Keys(uint32_t q) {
  return q & (LWMQ_CTRL | LWMQ_SHIFT);
}
uint32_t Button(uint32_t q) {
  return q & LWMQ_BUTTONS;
}
bool IsDown(uint32_t q) {
  return (q & LWMQ_DOWN) != 0;
}

bool Contains(const CArray<uint32_t> &list, uint32_t value) {
  for (uint32_t i = 0; i < list.GetCount(); ++i)
    if (list.GetAt(i) == value)
      return true;
  return false;
}

// Compacts the list in place: the kept values keep their order, and each occurrence of the value
// goes, not just the first.
void RemoveValue(CArray<uint32_t> &list, uint32_t value) {
  uint32_t kept = 0;
  for (uint32_t i = 0; i < list.GetCount(); ++i)
    if (list.GetAt(i) != value)
      list.SetAt(kept++, list.GetAt(i));
  list.SetSize(kept);
}

void SetSingle(CArray<uint32_t> &list, uint32_t value) {
  list.SetSize(0);
  list.Add(value);
}

} // namespace

// Walks from the last button to the first, so of two overlapping ones the higher index wins.
// Centres are percent and sizes are pixels: at display width 400, u 25 and w 60 give a centre at
// 100 and a hit from 70 to 130, both ends included. Returns -1 for no hit.
int CView::HitTest(int cx, int cy) const {
  if (!HasCurrentTab())
    return -1;
  const CPtrArray<CButton> &buttons = GetCurrentTab().buttons;
  for (uint32_t i = buttons.GetCount(); i-- > 0;) {
    const CButton &b = buttons.GetAt(i);
    const double px = displayWidth * b.u * 0.01, py = displayHeight * b.v * 0.01;
    if (cx >= px - b.w * 0.5 && cx <= px + b.w * 0.5 && cy >= py - b.h * 0.5 &&
        cy <= py + b.h * 0.5)
      return int(i);
  }
  return -1;
}

// --- Mouse buttons -------------------------------------------------------------------------------

void CView::OnMouseButton(uint32_t q, int x, int y) {
  int hx, hy, cw, ch;
  GetCanvasArea(hx, hy, cw, ch);
  const int cx = x - hx, cy = y - hy;
  if (cx < 0 || cy < 0 || cx >= cw || cy >= ch) {
    // A press outside the canvas clears the selection. A release outside clears it only while a
    // use-mode button is held, since there the selection is just the pressed button; an edit
    // selection survives.
    if (dragMode == DragMode::Press || IsDown(q)) {
      selection.SetSize(0);
      bandVisible = 0;
    }
    moveCount = 0;
    dragMode = DragMode::None;
    RenderAndBlit();
    return;
  }
  // A running tool takes the clicks in both modes, before any hit test. When Click reports the
  // end, its undo must be committed before the delete, and the pointer is cleared so that later
  // events reach the normal handling again.
  if (tool) {
    if (tool->Click(q, cx, cy)) {
      tool->CommitUndo(undo);
      delete tool;
      tool = nullptr;
    }
    UpdateControls();
    RenderAndBlit();
    return;
  }
  const int hit = HitTest(cx, cy);
  if (mode == ViewMode::Use) {
    if (IsDown(q) && hit >= 0) {
      dragMode = DragMode::Press;
      SetSingle(selection, uint32_t(hit));
      const CTab &tab = GetCurrentTab();
      const CButton &button = tab.buttons.GetAt(uint32_t(hit));
      // Read before any command runs, so that all the lines get the state the button had when it
      // was pressed.
      const int32_t toggle = button.unsel;
      const lw::CLiveGuard alive = Guard();
      if (button.clone && !tab.clones.empty()) {
        CPtrArray<CStr> lines;
        RewriteCommandsForClone(tab, button, GetCloneIndex(), lines);
        ExecuteCommands(this, lines, q, toggle);
      } else {
        ExecuteCommands(this, button.commands, q, toggle);
      }
      // A line may have destroyed this view together with its instance.
      if (!alive)
        return;
    } else {
      dragMode = DragMode::None;
      selection.SetSize(0);
    }
    RenderAndBlit();
    return;
  }
  // A release, or a button other than left and right, ends the gesture but keeps the selection.
  // With moveCount back at 0, the next drag pushes an undo record of its own.
  if (!IsDown(q) || (Button(q) != LWMQ_LEFT && Button(q) != LWMQ_RIGHT)) {
    dragMode = DragMode::None;
    bandVisible = 0;
    moveCount = 0;
    RenderAndBlit();
    RefreshToolBox();
    return;
  }
  if (Button(q) == LWMQ_LEFT) {
    OnLeftPress(q, hit, cx, cy);
    RenderAndBlit();
    RefreshToolBox();
    return;
  }
  // A right press on a button outside the selection selects it alone. On a selected one the whole
  // selection stays, so the menu can serve several buttons; on bare canvas it stays too, and the
  // selection menu then opens with a hit of -1.
  if (hit >= 0 && !Contains(selection, uint32_t(hit)))
    SetSingle(selection, uint32_t(hit));
  RenderAndBlit();
  const lw::CLiveGuard alive = Guard();
  if (HasCurrentTab() && selection.GetCount() && IsButtonIndex(selection.GetAt(0)))
    DeploySelectionMenu(*this, hit);
  else
    DeployCanvasMenu(*this, cx, cy);
  if (!alive)
    return;
  moveCount = 0;
  dragMode = DragMode::None;
  RenderAndBlit();
}

void CView::OnLeftPress(uint32_t q, int hit, int cx, int cy) {
  // Every press starts a gesture of its own, also when the release of the last one was lost.
  dragMode = DragMode::None;
  moveCount = 0;
  const uint32_t keys = Keys(q);
  if (hit < 0) {
    if (keys == LWMQ_SHIFT || keys == LWMQ_CTRL) {
      // The selection at the press is kept in bandBase, because each mouse move works out the
      // result from it afresh.
      dragMode = keys == LWMQ_SHIFT ? DragMode::BandAdd : DragMode::BandSubtract;
      bandBase = selection;
    } else {
      selection.SetSize(0);
      dragMode = DragMode::BandReplace;
    }
    lastX = cx;
    lastY = cy;
    return;
  }
  const uint32_t index = uint32_t(hit);
  // Ctrl takes a selected button out and Shift puts an unselected one in, both without starting a
  // drag. Ctrl on an unselected button changes nothing. What is left, a plain press or Shift on a
  // selected button, goes on to a move.
  if (Contains(selection, index)) {
    if (keys == LWMQ_CTRL) {
      RemoveValue(selection, index);
      return;
    }
  } else if (keys == LWMQ_SHIFT) {
    selection.Add(index);
    return;
  } else if (keys == LWMQ_CTRL) {
    return;
  } else {
    SetSingle(selection, index);
  }
  dragMode = DragMode::Move;
  lastX = cx;
  lastY = cy;
}

// --- Mouse moves ---------------------------------------------------------------------------------

void CView::OnMouseMove(uint32_t q, int x, int y) {
  int hx, hy, cw, ch;
  GetCanvasArea(hx, hy, cw, ch);
  const int cx = x - hx, cy = y - hy;
  bandVisible = 0;
  if (tool) {
    tool->Drag(q, cx, cy);
    RenderAndBlit();
    return;
  }
  if (dragMode == DragMode::Move) {
    if (HasCurrentTab())
      DragSelection(cx, cy, cw, ch);
    return;
  }
  if (dragMode != DragMode::BandReplace && dragMode != DragMode::BandAdd &&
      dragMode != DragMode::BandSubtract)
    return;
  // Only the moving corner is clamped, so a band pulled past the canvas stops at its edge. The
  // inner max keeps the upper bound from falling below 0, which std::clamp requires.
  const int bx = std::clamp(cx, 0, std::max(cw, 0)), by = std::clamp(cy, 0, std::max(ch, 0));
  const int left = std::min(lastX, bx), right = std::max(lastX, bx);
  const int top = std::min(lastY, by), bottom = std::max(lastY, by);
  if (HasCurrentTab()) {
    CArray<uint32_t> hits;
    SelectButtonsInRect(hits, GetCurrentTab().buttons, left, top, right, bottom, displayWidth,
                        displayHeight);
    // Each move starts again from the base, so a button the band has left gets its old state back.
    // With base {1, 4} and hits {4, 6}, adding gives {1, 4, 6} and subtracting gives {1}.
    if (dragMode == DragMode::BandReplace) {
      selection = hits;
    } else if (dragMode == DragMode::BandAdd) {
      selection = bandBase;
      for (uint32_t i = 0; i < hits.GetCount(); ++i)
        if (!Contains(selection, hits.GetAt(i)))
          selection.Add(hits.GetAt(i));
    } else {
      selection.SetSize(0);
      for (uint32_t i = 0; i < bandBase.GetCount(); ++i)
        if (!Contains(hits, bandBase.GetAt(i)))
          selection.Add(bandBase.GetAt(i));
    }
  }
  bandVisible = 1;
  bandRect[0] = left;
  bandRect[1] = top;
  bandRect[2] = right;
  bandRect[3] = bottom;
  RenderAndBlit();
}

void CView::DragSelection(int cx, int cy, int cw, int ch) {
  CPtrArray<CButton> &buttons = GetCurrentTab().buttons;
  // Only the first step of a drag records the buttons, before they move, so one undo covers the
  // whole gesture.
  if (moveCount == 0) {
    CUndoRecord record(UndoKind::Modified);
    for (uint32_t i = 0; i < selection.GetCount(); ++i)
      if (IsButtonIndex(selection.GetAt(i)))
        record.AddButton(buttons.GetAt(selection.GetAt(i)));
    undo.Push(record);
    UpdateControls();
  }
  ++moveCount;
  // Without a display size there is no position to compute.
  if (displayWidth > 0 && displayHeight > 0) {
    for (uint32_t i = 0; i < selection.GetCount(); ++i) {
      if (!IsButtonIndex(selection.GetAt(i)))
        continue;
      CButton &b = buttons.GetAt(selection.GetAt(i));
      const double hw = b.w * 0.5, hh = b.h * 0.5;
      // The offset is the mouse's way since the last step, because lastX and lastY advance each
      // time. At display width 400, u 25 and a step of 10 pixels give 110, stored as 27.5 percent.
      const int nx = Pixel(displayWidth * b.u * 0.01 + cx - lastX);
      const int ny = Pixel(displayHeight * b.v * 0.01 + cy - lastY);
      // Keeps the whole box on the canvas: with w 60 and cw 400 the centre stays within 30 and
      // 370. For a box larger than the canvas the lower limit wins, so its left or top edge rests
      // at 0.
      b.u = std::max(Pixel(hw), std::min(nx, Pixel(cw - hw))) * 100.0 / displayWidth;
      b.v = std::max(std::min(ny, Pixel(ch - hh)), Pixel(hh)) * 100.0 / displayHeight;
    }
  }
  lastX = cx;
  lastY = cy;
  RenderAndBlit();
}

// --- Wheel and keys ------------------------------------------------------------------------------

void CView::OnMouseWheel(int delta) {
  if (!HasCurrentTab() || GetCurrentTab().clones.empty())
    return;
  const int last = int(GetCurrentTab().clones.size()) - 1;
  // A positive delta goes towards the first clone, and the index stops at both ends: from index 1
  // a delta of 3 gives 0, not -2.
  SetCloneIndex(std::clamp(GetCloneIndex() - delta, 0, last));
}

// Returns 1 for a key it acted on. Arrows count only while kNudgeKey is held, which OnKeyUp ends;
// otherwise they return 0, as does kNudgeKey itself.
int CView::OnKeyDown(int key) {
  switch (key) {
  case kNudgeKey:
    nudgeKeyHeld = 1;
    return 0;
  case kUndoKey:
    OnUndo();
    return 1;
  case kLeftKey:
  case kRightKey:
  case kUpKey:
  case kDownKey:
    if (!nudgeKeyHeld)
      return 0;
    NudgeSelection(key == kLeftKey    ? -1
                   : key == kRightKey ? 1
                                      : 0,
                   key == kUpKey     ? -1
                   : key == kDownKey ? 1
                                     : 0);
    return 1;
  default:
    return 0;
  }
}

int CView::OnKeyUp(int key) {
  if (key == kNudgeKey)
    nudgeKeyHeld = 0;
  return 1;
}

// Moves by display pixels through the percent values: at display width 400 a dx of 1 adds 0.25 to
// u. Without a display size the division has no base, so nothing moves.
void CView::NudgeSelection(int dx, int dy) {
  if (mode != ViewMode::Edit)
    return;
  if (displayWidth > 0 && displayHeight > 0) {
    for (uint32_t i = 0; i < selection.GetCount(); ++i) {
      if (!IsButtonIndex(selection.GetAt(i)))
        continue;
      CButton &b = GetCurrentTab().buttons.GetAt(selection.GetAt(i));
      b.u = (displayWidth * b.u * 0.01 + dx) * 100.0 / displayWidth;
      b.v = (displayHeight * b.v * 0.01 + dy) * 100.0 / displayHeight;
    }
  }
  RenderAndBlit();
}

} // namespace lwp::csp
