// What a view asks of a running edit tool: the tool takes every mouse event of the canvas,
// draws last and records its own undo step when it ends.
#pragma once

#include "ButtonUndo.h"

#include <lwraster.h>

#include <cstdint>

namespace lwp::csp {

class ICSPToolBase {
public:
  virtual ~ICSPToolBase() = default;
  // A press or release at canvas (x, y) with the mouse qualifiers; non-zero ends the tool.
  virtual int Click(uint32_t qualifiers, int x, int y) = 0;
  // A move at canvas (x, y).
  virtual void Drag(uint32_t qualifiers, int x, int y) = 0;
  // Draws the tool's widgets onto the canvas raster, after everything else.
  virtual void Draw(LWRasterID raster) = 0;
  // The view's display size changed.
  virtual void Resize(int displayWidth, int displayHeight) = 0;
  // Pushes the tool's undo record, if any, onto the view's history.
  virtual void CommitUndo(CUndoHistory &undo) = 0;
};

} // namespace lwp::csp
