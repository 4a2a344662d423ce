// What a view asks of a running edit tool: the tool takes every mouse event of the canvas,
// draws last and records its own undo step when it ends; and the tool's on-canvas widgets.
#pragma once

#include "ButtonUndo.h"
#include "CanvasRenderer.h"
#include "CharSelectRecords.h"

#include <lwraster.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lwp::csp {

enum class WidgetKind : uint32_t { Button = 0, CheckBox = 1, Handle = 2 };

struct CToolWidget {
  WidgetKind kind = WidgetKind::Button;
  int32_t relative = -1; // -1: canvas coordinates; else relative to the tool's anchor
  int32_t x = 0, y = 0, w = 20, h = 20;
  uint32_t colour = uint32_t(kToolColor);
  std::string label;
  int value = 0; // a check box: 1 ticked
};

class ICSPToolBase {
public:
  virtual ~ICSPToolBase() = default;
  // Takes the selected buttons (in selection order; they stay the tab's) and the display size.
  virtual void Begin(std::vector<CButton *> selected, int displayWidth, int displayHeight,
                     int clickedIndex) = 0;
  // A move at canvas (x, y); only with a mouse button down (qualifier bit 128).
  virtual void Drag(uint32_t qualifiers, int x, int y) = 0;
  // A press or release at canvas (x, y) with the mouse qualifiers; 1 when the tool is finished.
  virtual int Click(uint32_t qualifiers, int x, int y) = 0;
  // The view's display size changed.
  virtual void Resize(int displayWidth, int displayHeight) = 0;
  // Draws the tool's widgets onto the canvas raster, after everything else.
  virtual void Draw(LWRasterID raster) = 0;
  // Pushes the tool's undo record, when it has a kind, onto the view's history.
  virtual void CommitUndo(CUndoHistory &undo) = 0;

  // One widget: its frame, an inner frame for a handle, a check box's tick, a label.
  void DrawWidget(LWRasterID raster, const CToolWidget &widget) const;
  // Whether (x, y) lies strictly inside the widget's frame.
  bool Hits(const CToolWidget &widget, int x, int y) const;

  int32_t anchorX = 0, anchorY = 0; // origin of the relative widgets
};

} // namespace lwp::csp
