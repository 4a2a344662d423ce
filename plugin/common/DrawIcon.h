// The small icons that the dialogs' cell painters draw into list rows.
#pragma once

#include <lwraster.h>

#include <cstdint>

namespace lwp::lwpanel {

struct Icon {
  int32_t width;
  int32_t height;
  const uint8_t *mask; // width x height bytes, row by row; non-zero = set
};

// 0 check mark, 1 up triangle, 2 down triangle, 3 right marker, 4 down marker, 5 box, 6 bone
// shape, 7 diamond, 8 closed padlock, 9 open padlock, 10 triangle, 11 filled rounded square.
inline constexpr int kIconCount = 12;
extern const Icon kIconTable[kIconCount];

// Draws every set pixel of the icon at (x + column, y + row) in the colour; nothing for an
// index outside the table or an icon of height below 1.
void DrawIcon(const LWRasterFuncs *rasterFuncs, LWRasterID raster, int32_t x, int32_t y, int icon,
              int color);

} // namespace lwp::lwpanel
