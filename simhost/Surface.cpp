#include "Surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_ONLY_FILES
#include <stb/stb_image_write.h>

namespace sim {

namespace {

// 5 x 7 glyphs of the printable ASCII range, one byte per column, bit 0 the top row.
const uint8_t kGlyphs[95][5] = {
    {0x00, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x5F, 0x00, 0x00}, {0x00, 0x07, 0x00, 0x07, 0x00},
    {0x14, 0x7F, 0x14, 0x7F, 0x14}, {0x24, 0x2A, 0x7F, 0x2A, 0x12}, {0x23, 0x13, 0x08, 0x64, 0x62},
    {0x36, 0x49, 0x55, 0x22, 0x50}, {0x00, 0x05, 0x03, 0x00, 0x00}, {0x00, 0x1C, 0x22, 0x41, 0x00},
    {0x00, 0x41, 0x22, 0x1C, 0x00}, {0x08, 0x2A, 0x1C, 0x2A, 0x08}, {0x08, 0x08, 0x3E, 0x08, 0x08},
    {0x00, 0x50, 0x30, 0x00, 0x00}, {0x08, 0x08, 0x08, 0x08, 0x08}, {0x00, 0x60, 0x60, 0x00, 0x00},
    {0x20, 0x10, 0x08, 0x04, 0x02}, {0x3E, 0x51, 0x49, 0x45, 0x3E}, {0x00, 0x42, 0x7F, 0x40, 0x00},
    {0x42, 0x61, 0x51, 0x49, 0x46}, {0x21, 0x41, 0x45, 0x4B, 0x31}, {0x18, 0x14, 0x12, 0x7F, 0x10},
    {0x27, 0x45, 0x45, 0x45, 0x39}, {0x3C, 0x4A, 0x49, 0x49, 0x30}, {0x01, 0x71, 0x09, 0x05, 0x03},
    {0x36, 0x49, 0x49, 0x49, 0x36}, {0x06, 0x49, 0x49, 0x29, 0x1E}, {0x00, 0x36, 0x36, 0x00, 0x00},
    {0x00, 0x56, 0x36, 0x00, 0x00}, {0x08, 0x14, 0x22, 0x41, 0x00}, {0x14, 0x14, 0x14, 0x14, 0x14},
    {0x00, 0x41, 0x22, 0x14, 0x08}, {0x02, 0x01, 0x51, 0x09, 0x06}, {0x32, 0x49, 0x79, 0x41, 0x3E},
    {0x7E, 0x11, 0x11, 0x11, 0x7E}, {0x7F, 0x49, 0x49, 0x49, 0x36}, {0x3E, 0x41, 0x41, 0x41, 0x22},
    {0x7F, 0x41, 0x41, 0x22, 0x1C}, {0x7F, 0x49, 0x49, 0x49, 0x41}, {0x7F, 0x09, 0x09, 0x01, 0x01},
    {0x3E, 0x41, 0x41, 0x51, 0x32}, {0x7F, 0x08, 0x08, 0x08, 0x7F}, {0x00, 0x41, 0x7F, 0x41, 0x00},
    {0x20, 0x40, 0x41, 0x3F, 0x01}, {0x7F, 0x08, 0x14, 0x22, 0x41}, {0x7F, 0x40, 0x40, 0x40, 0x40},
    {0x7F, 0x02, 0x04, 0x02, 0x7F}, {0x7F, 0x04, 0x08, 0x10, 0x7F}, {0x3E, 0x41, 0x41, 0x41, 0x3E},
    {0x7F, 0x09, 0x09, 0x09, 0x06}, {0x3E, 0x41, 0x51, 0x21, 0x5E}, {0x7F, 0x09, 0x19, 0x29, 0x46},
    {0x46, 0x49, 0x49, 0x49, 0x31}, {0x01, 0x01, 0x7F, 0x01, 0x01}, {0x3F, 0x40, 0x40, 0x40, 0x3F},
    {0x1F, 0x20, 0x40, 0x20, 0x1F}, {0x7F, 0x20, 0x18, 0x20, 0x7F}, {0x63, 0x14, 0x08, 0x14, 0x63},
    {0x03, 0x04, 0x78, 0x04, 0x03}, {0x61, 0x51, 0x49, 0x45, 0x43}, {0x00, 0x7F, 0x41, 0x41, 0x00},
    {0x02, 0x04, 0x08, 0x10, 0x20}, {0x00, 0x41, 0x41, 0x7F, 0x00}, {0x04, 0x02, 0x01, 0x02, 0x04},
    {0x40, 0x40, 0x40, 0x40, 0x40}, {0x00, 0x01, 0x02, 0x04, 0x00}, {0x20, 0x54, 0x54, 0x54, 0x78},
    {0x7F, 0x48, 0x44, 0x44, 0x38}, {0x38, 0x44, 0x44, 0x44, 0x20}, {0x38, 0x44, 0x44, 0x48, 0x7F},
    {0x38, 0x54, 0x54, 0x54, 0x18}, {0x08, 0x7E, 0x09, 0x01, 0x02}, {0x08, 0x54, 0x54, 0x54, 0x3C},
    {0x7F, 0x08, 0x04, 0x04, 0x78}, {0x00, 0x44, 0x7D, 0x40, 0x00}, {0x20, 0x40, 0x44, 0x3D, 0x00},
    {0x7F, 0x10, 0x28, 0x44, 0x00}, {0x00, 0x41, 0x7F, 0x40, 0x00}, {0x7C, 0x04, 0x18, 0x04, 0x78},
    {0x7C, 0x08, 0x04, 0x04, 0x78}, {0x38, 0x44, 0x44, 0x44, 0x38}, {0x7C, 0x14, 0x14, 0x14, 0x08},
    {0x08, 0x14, 0x14, 0x18, 0x7C}, {0x7C, 0x08, 0x04, 0x04, 0x08}, {0x48, 0x54, 0x54, 0x54, 0x20},
    {0x04, 0x3F, 0x44, 0x40, 0x20}, {0x3C, 0x40, 0x40, 0x20, 0x7C}, {0x1C, 0x20, 0x40, 0x20, 0x1C},
    {0x3C, 0x40, 0x30, 0x40, 0x3C}, {0x44, 0x28, 0x10, 0x28, 0x44}, {0x0C, 0x50, 0x50, 0x50, 0x3C},
    {0x44, 0x64, 0x54, 0x4C, 0x44}, {0x00, 0x08, 0x36, 0x41, 0x00}, {0x00, 0x00, 0x7F, 0x00, 0x00},
    {0x00, 0x41, 0x36, 0x08, 0x00}, {0x08, 0x04, 0x08, 0x10, 0x08},
};

// The glyph's top row inside a text line.
constexpr int kGlyphTop = 4;

bool IsCell(unsigned char byte) {
  return byte < 0x80 || byte >= 0xC0;
}

// An image tag of the host's panel texts: the byte 3, then "(i:<name>)". Its length at p, or 0
// when p starts none. An image takes kImageCells cells.
constexpr int kImageCells = 2;
size_t ImageTagLength(const char *p) {
  if (p[0] != '\x03' || std::strncmp(p + 1, "(i:", 3) != 0)
    return 0;
  const char *end = std::strchr(p + 4, ')');
  return end ? static_cast<size_t>(end - p) + 1 : 0;
}

} // namespace

int TextWidth(const char *text) {
  int cells = 0;
  for (const char *p = text ? text : ""; *p; ++p) {
    if (const size_t tag = ImageTagLength(p)) {
      cells += kImageCells;
      p += tag - 1;
      continue;
    }
    cells += IsCell(static_cast<unsigned char>(*p));
  }
  return cells * kCharWidth;
}

Rgb PaletteColor(int index) {
  switch (index) {
  case 4138: // canvas without a picture
    return {64, 64, 64};
  case 4139: // borders and dark texts
    return {0, 0, 0};
  case 4140: // light texts, selected rows
    return {220, 210, 150};
  case 4146: // rubber band and tool widgets
    return {255, 200, 0};
  case 4155: // scroll thumb
    return {90, 120, 190};
  case 4205: // list header texts
    return {235, 235, 235};
  case 4206: // scroll thumb when everything fits
    return {135, 135, 135};
  case 4207: // list header cells, scroll track
    return {80, 80, 80};
  case 4208: // list background, dark grip lines
    return {160, 160, 160};
  case 4209: // separators, frames, outlines
    return {30, 30, 30};
  case 4212: // light grip lines
    return {215, 215, 215};
  case 4214: // list row texts
    return {16, 16, 16};
  }
  const uint8_t grey = static_cast<uint8_t>(48 + (static_cast<unsigned>(index) * 37u) % 160u);
  return {grey, grey, grey};
}

void Surface::Resize(int w, int h) {
  m_w = std::max(w, 0);
  m_h = std::max(h, 0);
  m_pixels.assign(static_cast<size_t>(m_w) * m_h, kBackground);
}

Rgb Surface::Pixel(int x, int y) const {
  return Inside(x, y) ? m_pixels[static_cast<size_t>(y) * m_w + x] : kBackground;
}

void Surface::Plot(int x, int y, Rgb c, bool &clipped) {
  if (Inside(x, y))
    m_pixels[static_cast<size_t>(y) * m_w + x] = c;
  else
    clipped = true;
}

void Surface::Box(int x, int y, int w, int h, Rgb c) {
  if (w <= 0 || h <= 0)
    return;
  // In 64 bits: a box far off the surface with a huge size must not wrap around onto it.
  const int64_t right = int64_t{x} + w, bottom = int64_t{y} + h;
  const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  const int64_t x1 = std::min<int64_t>(right, m_w), y1 = std::min<int64_t>(bottom, m_h);
  m_clipped += x0 != x || y0 != y || x1 != right || y1 != bottom;
  for (int64_t py = y0; py < y1; ++py)
    for (int64_t px = x0; px < x1; ++px)
      m_pixels[static_cast<size_t>(py) * m_w + px] = c;
}

void Surface::Line(int x1, int y1, int x2, int y2, Rgb c) {
  bool clipped = false;
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(x1, y1, c, clipped);
    if (x1 == x2 && y1 == y2)
      break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
  m_clipped += clipped;
}

void Surface::Text(int x, int y, const char *text, Rgb c) {
  bool clipped = false;
  for (const char *p = text ? text : ""; *p; ++p) {
    if (const size_t tag = ImageTagLength(p)) {
      Image(x, y, std::string(p + 4, tag - 5), c, clipped);
      x += kImageCells * kCharWidth;
      p += tag - 1;
      continue;
    }
    const auto byte = static_cast<unsigned char>(*p);
    if (!IsCell(byte))
      continue;
    if (byte >= 0x20 && byte < 0x7F) {
      for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 7; ++row)
          if (kGlyphs[byte - 0x20][col] >> row & 1)
            Plot(x + col, y + kGlyphTop + row, c, clipped);
    } else {
      // Any other character: a hollow box.
      for (int i = 0; i < 5; ++i) {
        Plot(x + i, y + kGlyphTop, c, clipped);
        Plot(x + i, y + kGlyphTop + 6, c, clipped);
      }
      for (int i = 1; i < 6; ++i) {
        Plot(x, y + kGlyphTop + i, c, clipped);
        Plot(x + 4, y + kGlyphTop + i, c, clipped);
      }
    }
    x += kCharWidth;
  }
  m_clipped += clipped;
}

void Surface::Image(int x, int y, const std::string &name, Rgb c, bool &clipped) {
  const int w = kImageCells * kCharWidth - 2, top = y + kGlyphTop;
  if (name == "MIMG_RIGHTARROW") {
    for (int i = 0; i < w - 4; ++i)
      Plot(x + i, top + 3, c, clipped);
    for (int i = 0; i < 4; ++i)
      for (int j = -i; j <= i; ++j)
        Plot(x + w - 1 - i, top + 3 + j, c, clipped);
    return;
  }
  for (int i = 0; i < w; ++i) {
    Plot(x + i, top, c, clipped);
    Plot(x + i, top + 6, c, clipped);
  }
  for (int i = 1; i < 6; ++i) {
    Plot(x, top + i, c, clipped);
    Plot(x + w - 1, top + i, c, clipped);
  }
}

void Surface::Blit(const Surface &src, int sx, int sy, int dx, int dy, int w, int h) {
  if (&src != this) {
    BlitRows(src, sx, sy, dx, dy, w, h);
    return;
  }
  // Onto itself pixel by pixel in reading order, so that an overlapping copy reads what it
  // already wrote, as it always did.
  bool clipped = false;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      if (!src.Inside(sx + c, sy + r)) {
        clipped = true;
        continue;
      }
      Plot(dx + c, dy + r, src.Pixel(sx + c, sy + r), clipped);
    }
  m_clipped += clipped;
}

void Surface::BlitRows(const Surface &src, int sx, int sy, int dx, int dy, int w, int h) {
  if (w <= 0 || h <= 0)
    return;
  // The columns and rows of the w x h block that lie inside both surfaces, in 64 bits.
  const int64_t c0 = std::max({int64_t(0), -int64_t(sx), -int64_t(dx)});
  const int64_t r0 = std::max({int64_t(0), -int64_t(sy), -int64_t(dy)});
  const int64_t c1 = std::min({int64_t(w), int64_t(src.m_w) - sx, int64_t(m_w) - dx});
  const int64_t r1 = std::min({int64_t(h), int64_t(src.m_h) - sy, int64_t(m_h) - dy});
  m_clipped += c0 != 0 || r0 != 0 || c1 != w || r1 != h;
  if (c1 <= c0 || r1 <= r0)
    return;
  for (int64_t r = r0; r < r1; ++r)
    std::memcpy(&m_pixels[size_t((dy + r) * m_w + dx + c0)],
                &src.m_pixels[size_t((sy + r) * src.m_w + sx + c0)], size_t(c1 - c0) * sizeof(Rgb));
}

bool Surface::SavePng(const std::string &path) const {
  return SavePng(path, 0, 0, m_w, m_h);
}

bool Surface::SavePng(const std::string &path, int x, int y, int w, int h) const {
  if (w <= 0 || h <= 0)
    return false;
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(w) * h * 3);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const Rgb p = Pixel(x + c, y + r);
      rgb.insert(rgb.end(), {p.r, p.g, p.b});
    }
  return stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3) != 0;
}

} // namespace sim
