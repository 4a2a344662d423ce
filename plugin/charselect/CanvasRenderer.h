// The off-screen painting of a view's canvas: the tab's picture scaled to the display size,
// the buttons in their colours and opacities, the selection order, the rubber band and the
// running edit tool.
#pragma once

#include <lwimage.h>
#include <lwraster.h>

#include <cstdint>

namespace lwp::csp {

class CView;

// LWPanels colour codes of the canvas.
inline constexpr int kBorderColor = 4139; // borders, dark label text, order digits
inline constexpr int kLightColor = 4140;  // light label text, the box behind order numbers
inline constexpr int kToolColor = 4146;   // the rubber band and the edit tools' widgets

// A canvas coordinate truncated toward zero. Undefined values give 0 and far-off ones are held
// within +-1e7, which no raster reaches, so that a hand-edited file cannot overflow the
// conversion.
int Pixel(double value);

class CCanvasRenderer {
public:
  // Fills the process-wide blend table on the first construction.
  CCanvasRenderer();
  CCanvasRenderer(const CCanvasRenderer &) = delete;
  CCanvasRenderer &operator=(const CCanvasRenderer &) = delete;
  ~CCanvasRenderer();

  // Paints the view's current tab into `raster`. Without a current tab the raster is replaced
  // by an erased one of the canvas size. When `dirty`, the raster is re-created and the picture
  // re-sampled first; a picture that cannot be re-sampled is drawn as none.
  void Render(const CView &view);
  // Destroys the rasters and the pixmap that exist.
  void Destroy();

  bool dirty = true;
  LWRasterID raster = nullptr;
  int32_t canvasWidth = 100, canvasHeight = 100;
  LWPixmapID backgroundPixmap = nullptr;
  LWRasterID backgroundRaster = nullptr;
  int32_t backgroundWidth = 0, backgroundHeight = 0;

private:
  // A box of canvas pixels.
  struct CBox {
    int x = 0, y = 0, w = 0, h = 0;
  };
  // The part of (x, y, w, h) that lies on the canvas; false when nothing does (also for a width
  // or height of 0 or less).
  bool ClipToCanvas(int64_t x, int64_t y, int64_t w, int64_t h, CBox &box) const;
  // drawBox of the part on the canvas; nothing when none is.
  void DrawBox(int colour, int64_t x, int64_t y, int64_t w, int64_t h);
  void ReplaceRaster();
  void Rebuild(const CView &view);
  void DrawButtons(const CView &view);
  // Blends every pixel of the clipped interior with the picture below it.
  void FillTranslucent(const CBox &interior, const uint8_t color[3], int alpha);
};

} // namespace lwp::csp
