// The edit tools on a view's canvas: the mirror tool moves or copies the selected buttons to
// their mirror image about a draggable axis; the scale tool ("Deform Tool") scales and moves them
// with a box of nine handles.
#pragma once

#include "CanvasTool.h"

#include "../common/CPtrArray.h"

#include <cstdint>
#include <vector>

namespace lwp::csp {

class CMirrorCopy : public ICSPToolBase {
public:
  // mode 0: about a vertical axis ("Mirror(Y axis)"); 1: about a horizontal one ("Mirror(X
  // axis)"). Copies are appended to `tabButtons`.
  CMirrorCopy(uint32_t mode, CPtrArray<CButton> &tabButtons);

  void Begin(std::vector<CButton *> selected, int displayWidth, int displayHeight,
             int clickedIndex) override;
  void Drag(uint32_t qualifiers, int x, int y) override;
  int Click(uint32_t qualifiers, int x, int y) override;
  void Resize(int displayWidth, int displayHeight) override;
  void Draw(LWRasterID raster) override;
  void CommitUndo(CUndoHistory &undo) override;
  // Places every preview at its button's mirror image and the O K group beside the axis.
  void UpdatePreview();

  enum Widget { kAxis = 0, kOk = 1, kCancel = 2, kDuplicate = 3 };

  CPtrArray<CButton> &tabButtons;
  CUndoRecord record;
  std::vector<CButton *> selected;
  CToolWidget widgets[4];
  std::vector<CToolWidget> previews; // one per selected button, canvas coordinates
  uint32_t mode;
  int32_t imageWidth = 0, imageHeight = 0;
};

class CScaleTool : public ICSPToolBase {
public:
  CScaleTool() = default;

  void Begin(std::vector<CButton *> selected, int displayWidth, int displayHeight,
             int clickedIndex) override;
  void Drag(uint32_t qualifiers, int x, int y) override;
  int Click(uint32_t qualifiers, int x, int y) override;
  void Resize(int displayWidth, int displayHeight) override;
  void Draw(LWRasterID raster) override;
  void CommitUndo(CUndoHistory &undo) override;
  // Places the handles and O K and Cancel, then applies scale, pivot and offset to the buttons.
  void LayoutAndApply();

  enum Widget { kMove = 4, kOk = 9, kCancel = 10 };

  CUndoRecord record;
  std::vector<CButton *> selected;
  std::vector<CButton> saved; // the buttons as they were at Begin, for Cancel
  CToolWidget widgets[11];
  int32_t imageWidth = 0, imageHeight = 0;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t minSize = 5;
  int32_t activeHandle = -1;
  int32_t pressX = 0, pressY = 0;
  float scaleX = 1, scaleY = 1, pivotX = 0, pivotY = 0, offsetX = 0, offsetY = 0;

private:
  void DragHandle(int dx, int dy);
  void DragBox(int dx, int dy);
};

} // namespace lwp::csp
