// Pixel surfaces of the simulated panels and rasters: a fixed palette for the LWPanels colour
// indices, a small fixed-width font and PNG screenshots (docs/panels.md).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb &) const = default;
};

// The font: every byte below 0x80 and every UTF-8 lead byte is one cell of kCharWidth pixels;
// continuation bytes take no room. Lines are kTextHeight pixels high.
inline constexpr int kCharWidth = 7;
inline constexpr int kTextHeight = 14;
int TextWidth(const char *text);

// The palette colour of an LWPanels colour index (unknown indices map to a fixed grey).
Rgb PaletteColor(int index);
// What eraseBox and a new raster fill with.
inline constexpr Rgb kBackground{110, 110, 110};

class Surface {
public:
  Surface() = default;
  Surface(int w, int h) { Resize(w, h); }
  // A surface that uses `storage` for its pixels (its contents do not matter).
  Surface(int w, int h, std::vector<Rgb> storage) : m_pixels(std::move(storage)) { Resize(w, h); }
  size_t Capacity() const { return m_pixels.capacity(); }
  // Gives the pixel buffer away for reuse; the surface is empty afterwards.
  std::vector<Rgb> TakePixels() {
    m_w = m_h = 0;
    return std::move(m_pixels);
  }
  // New size, every pixel the background.
  void Resize(int w, int h);
  int Width() const { return m_w; }
  int Height() const { return m_h; }

  // Pixel at (x, y); the background outside.
  Rgb Pixel(int x, int y) const;
  // Drawing clips to the surface; a call that had to clip anything counts once.
  void SetPixel(int x, int y, Rgb c) {
    if (Inside(x, y))
      m_pixels[static_cast<size_t>(y) * m_w + x] = c;
    else
      ++m_clipped;
  }
  void Box(int x, int y, int w, int h, Rgb c);
  void Line(int x1, int y1, int x2, int y2, Rgb c);
  void Text(int x, int y, const char *text, Rgb c);
  // Copies (sx, sy, w, h) of src to (dx, dy); pixels outside either surface are skipped.
  void Blit(const Surface &src, int sx, int sy, int dx, int dy, int w, int h);
  int ClippedCalls() const { return m_clipped; }

  // Writes an RGB PNG; false when the file cannot be written.
  bool SavePng(const std::string &path) const;
  // The same for a region.
  bool SavePng(const std::string &path, int x, int y, int w, int h) const;

private:
  // Sizes are never negative: one unsigned comparison per axis holds both bounds.
  bool Inside(int x, int y) const {
    return unsigned(x) < unsigned(m_w) && unsigned(y) < unsigned(m_h);
  }
  void Plot(int x, int y, Rgb c, bool &clipped);
  // Blit from another surface, a row at a time.
  void BlitRows(const Surface &src, int sx, int sy, int dx, int dy, int w, int h);
  // An image of a panel text's image tag at a text position: MIMG_RIGHTARROW a right arrow,
  // any other name a hollow box.
  void Image(int x, int y, const std::string &name, Rgb c, bool &clipped);

  int m_w = 0, m_h = 0;
  std::vector<Rgb> m_pixels;
  int m_clipped = 0;
};

} // namespace sim
