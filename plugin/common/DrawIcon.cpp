/*
 * Holds the icons as compact rows of bits, expands them into masks of one byte per pixel while
 * compiling, and draws them pixel by pixel. Expand fills kMasks from kRows, kIconTable pairs each
 * mask with its size, and DrawIcon reads only that table. An icon's index must mean the same in
 * all three.
 */
#include "DrawIcon.h"

#include <array>

namespace lwp::lwpanel {

namespace {

// Bounds both sides: a row has to fit in 16 bits, and a mask has room for 16 x 16 bytes.
constexpr int kMaxSide = 16;

// One icon as rows of bits, the highest of `width` bits the leftmost pixel.
struct IconRows {
  int32_t width, height;
  std::array<uint16_t, kMaxSide> rows;
};

constexpr IconRows kRows[kIconCount] = {
    {16,
     16,
     {0x0000, 0x0000, 0x0000, 0x0008, 0x0018, 0x0030, 0x1860, 0x1CC0, 0x0F80, 0x0700, 0x0200,
      0x0000, 0x0000, 0x0000, 0x0000, 0x0000}},
    {16, 8, {0x0000, 0x0180, 0x03C0, 0x07E0, 0x0FF0, 0x1FF8, 0x3FFC, 0x0000}},
    {16, 8, {0x0000, 0x3FFC, 0x1FF8, 0x0FF0, 0x07E0, 0x03C0, 0x0180, 0x0000}},
    {12, 12, {0x000, 0x000, 0x000, 0x700, 0x7F0, 0x7FE, 0x7F0, 0x700, 0x000, 0x000, 0x000, 0x000}},
    {12, 12, {0x000, 0x1F0, 0x1F0, 0x1F0, 0x0E0, 0x0E0, 0x0E0, 0x0E0, 0x040, 0x040, 0x040, 0x000}},
    {16,
     16,
     {0x0000, 0x07FE, 0x0806, 0x100A, 0x3FF2, 0x4012, 0x4012, 0x4012, 0x4012, 0x4012, 0x4012,
      0x4014, 0x4018, 0x4010, 0x7FE0, 0x0000}},
    {16,
     16,
     {0x0000, 0x0C00, 0x1200, 0x3200, 0x4600, 0x4900, 0x3880, 0x0440, 0x0220, 0x011C, 0x0092,
      0x0062, 0x004C, 0x0048, 0x0030, 0x0000}},
    {8, 8, {0x00, 0x18, 0x3C, 0x7E, 0x7E, 0x3C, 0x18, 0x00}},
    {16,
     16,
     {0x0000, 0x0F00, 0x1F80, 0x30C0, 0x30C0, 0x30C0, 0x30C0, 0x7FE0, 0x79E0, 0x70E0, 0x70E0,
      0x79E0, 0x79E0, 0x79E0, 0x7FE0, 0x0000}},
    {16,
     16,
     {0x0000, 0x0078, 0x0084, 0x0186, 0x0186, 0x0186, 0x0186, 0x7FE6, 0x79E4, 0x70E0, 0x70E0,
      0x79E0, 0x79E0, 0x79E0, 0x7FE0, 0x0000}},
    {15, 8, {0x01C0, 0x03E0, 0x07F0, 0x0FF8, 0x1FFC, 0x3FFE, 0x7FFF, 0x7FFF}},
    {16,
     16,
     {0x7FFE, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
      0xFFFF, 0xFFFF, 0xFFFF, 0x7FFE, 0x0000}},
};

using Mask = std::array<uint8_t, kMaxSide * kMaxSide>;

// Packs the mask by the icon's own width, not by kMaxSide. In an icon 12 wide, column 0 reads bit
// 11 and column 11 reads bit 0, and the pixel at row 2, column 3 lands at 2 * 12 + 3 = 27. Bytes
// after the last pixel stay 0.
constexpr Mask Expand(const IconRows &icon) {
  Mask mask{};
  for (int r = 0; r < icon.height; ++r)
    for (int c = 0; c < icon.width; ++c)
      mask[r * icon.width + c] = (icon.rows[r] >> (icon.width - 1 - c)) & 1;
  return mask;
}

constexpr std::array<Mask, kIconCount> kMasks = [] {
  std::array<Mask, kIconCount> masks{};
  for (int i = 0; i < kIconCount; ++i)
    masks[i] = Expand(kRows[i]);
  return masks;
}();

} // namespace

// The sizes repeat those in kRows and must change with them, since a different width would read
// the packed mask askew. The pointers stay valid because kMasks is static.
const Icon kIconTable[kIconCount] = {
    {16, 16, kMasks[0].data()}, {16, 8, kMasks[1].data()},  {16, 8, kMasks[2].data()},
    {12, 12, kMasks[3].data()}, {12, 12, kMasks[4].data()}, {16, 16, kMasks[5].data()},
    {16, 16, kMasks[6].data()}, {8, 8, kMasks[7].data()},   {16, 16, kMasks[8].data()},
    {16, 16, kMasks[9].data()}, {15, 8, kMasks[10].data()}, {16, 16, kMasks[11].data()},
};

void DrawIcon(const LWRasterFuncs *rasterFuncs, LWRasterID raster, int32_t x, int32_t y, int icon,
              int color) {
  if (icon < 0 || icon >= kIconCount)
    return;
  // Unset pixels are not touched, so the background shows through.
  const Icon &i = kIconTable[icon];
  for (int32_t r = 0; r < i.height; ++r)
    for (int32_t c = 0; c < i.width; ++c)
      if (i.mask[r * i.width + c])
        rasterFuncs->drawPixel(raster, color, x + c, y + r);
}

} // namespace lwp::lwpanel
