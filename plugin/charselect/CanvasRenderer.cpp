/*
 * Draws the button canvas into an off-screen raster through the host's raster and image functions.
 * Render is the entry: it rebuilds the raster and the scaled background picture when they are
 * marked dirty or the raster is missing, then paints from back to front: picture, buttons,
 * selection band, active tool. The background is held twice, as a raster for fast blitting and as
 * a pixmap whose pixels translucent fills read back. Box coordinates go through Pixel and
 * ClipToCanvas, which keep extreme positions and sizes from overflowing.
 */
#include "CanvasRenderer.h"

#include "AlphaBlend.h"
#include "View.h"

#include "../common/lwtool2.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace lwp::csp {

namespace {

// What blends under a translucent fill where there is no picture.
constexpr uint8_t kEmptyBackground[3] = {110, 110, 112};

// The table row of an opacity: 0 (no fill) .. 99, or 100 for solid.
int OpacityLevel(double alpha) {
  // Written as a negation so that NaN also gives 0.
  if (!(alpha > 0.0))
    return 0;
  // Truncation keeps 99.7 at level 99, still translucent, and turns 0.5 into 0, no fill.
  return alpha >= 100.0 ? 100 : int(alpha);
}

// The order of every button of the tab in the selection (0 for the first selected), -1 for
// buttons that are not selected; a button listed twice keeps its first place.
std::vector<int> SelectionOrders(const CArray<uint32_t> &selection, uint32_t buttonCount) {
  std::vector<int> orders(buttonCount, -1);
  for (uint32_t i = 0; i < selection.GetCount(); ++i) {
    const uint32_t index = selection.GetAt(i);
    // Stale indexes past the end are skipped. A selection of 4, 2, 4 gives button 4 order 0 and
    // button 2 order 1.
    if (index < buttonCount && orders[index] < 0)
      orders[index] = int(i);
  }
  return orders;
}

} // namespace

int Pixel(double value) {
  // Only NaN differs from itself; it would pass through the clamp, and converting it to int is
  // undefined.
  if (!(value == value))
    return 0;
  return int(std::clamp(value, -1.0e7, 1.0e7));
}

CCanvasRenderer::CCanvasRenderer() {
  BuildAlphaBlendTable();
}

CCanvasRenderer::~CCanvasRenderer() {
  Destroy();
}

void CCanvasRenderer::Destroy() {
  // The host tables may be null here, as Render also allows; the pointers are cleared either way,
  // so a second call does nothing.
  if (g_rasterFuncs) {
    if (raster)
      g_rasterFuncs->destroy(raster);
    if (backgroundRaster)
      g_rasterFuncs->destroy(backgroundRaster);
  }
  if (backgroundPixmap && g_imageUtil)
    g_imageUtil->destroy(backgroundPixmap);
  raster = backgroundRaster = nullptr;
  backgroundPixmap = nullptr;
}

// Needs g_rasterFuncs, which Render checks first. The result may be null, so callers test raster
// before drawing.
void CCanvasRenderer::ReplaceRaster() {
  if (raster)
    g_rasterFuncs->destroy(raster);
  raster = g_rasterFuncs->create(canvasWidth, canvasHeight, 0);
}

void CCanvasRenderer::Rebuild(const CView &view) {
  ReplaceRaster();
  if (backgroundRaster)
    g_rasterFuncs->destroy(backgroundRaster);
  if (backgroundPixmap)
    g_imageUtil->destroy(backgroundPixmap);
  backgroundRaster = nullptr;
  backgroundPixmap = nullptr;
  backgroundWidth = canvasWidth;
  backgroundHeight = canvasHeight;
  // Cleared before the early returns, so a missing picture or a failed resample is not tried again
  // on every draw.
  dirty = false;
  const CImageEntry *entry = view.image;
  if (!entry || !entry->pixmap || view.displayWidth < 1 || view.displayHeight < 1)
    return;
  backgroundPixmap = g_imageUtil->resample(entry->pixmap, view.displayWidth, view.displayHeight,
                                           LWRESAMPLE_BILINEAR);
  if (backgroundPixmap)
    backgroundRaster = g_rasterFuncs->create(view.displayWidth, view.displayHeight, 0);
  // Pixmap and raster are kept together or not at all, so the blit and the translucent fills agree
  // on whether there is a picture.
  if (!backgroundRaster) {
    if (backgroundPixmap)
      g_imageUtil->destroy(backgroundPixmap);
    backgroundPixmap = nullptr;
    return;
  }
  backgroundWidth = view.displayWidth;
  backgroundHeight = view.displayHeight;
  for (int y = 0; y < backgroundHeight; ++y)
    for (int x = 0; x < backgroundWidth; ++x) {
      uint8_t rgb[3] = {0, 0, 0};
      g_imageUtil->getPixel(backgroundPixmap, x, y, rgb);
      g_rasterFuncs->drawRGBPixel(backgroundRaster, rgb[0], rgb[1], rgb[2], x, y);
    }
}

// Cuts the box to the canvas and returns false, leaving box untouched, when nothing remains. With
// x = -10 and w = 30 the left edge becomes 0 and the width 20. The 64-bit sums matter because x +
// w can exceed the int range.
bool CCanvasRenderer::ClipToCanvas(int64_t x, int64_t y, int64_t w, int64_t h, CBox &box) const {
  if (w <= 0 || h <= 0)
    return false;
  const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(x + w, canvasWidth);
  const int64_t bottom = std::min<int64_t>(y + h, canvasHeight);
  if (left >= right || top >= bottom)
    return false;
  box = {int(left), int(top), int(right - left), int(bottom - top)};
  return true;
}

void CCanvasRenderer::DrawBox(int colour, int64_t x, int64_t y, int64_t w, int64_t h) {
  CBox box;
  if (ClipToCanvas(x, y, w, h, box))
    g_rasterFuncs->drawBox(raster, colour, box.x, box.y, box.w, box.h);
}

void CCanvasRenderer::FillTranslucent(const CBox &interior, const uint8_t color[3], int alpha) {
  for (int y = interior.y; y < interior.y + interior.h; ++y)
    for (int x = interior.x; x < interior.x + interior.w; ++x) {
      // Pixels outside the picture blend over this plain colour.
      uint8_t bg[3] = {kEmptyBackground[0], kEmptyBackground[1], kEmptyBackground[2]};
      if (backgroundPixmap && x < backgroundWidth && y < backgroundHeight)
        g_imageUtil->getPixel(backgroundPixmap, x, y, bg);
      // The table is indexed by opacity level, background value and fill value, one lookup per
      // channel; DrawButtons passes levels 1 to 99 only.
      g_rasterFuncs->drawRGBPixel(raster, g_alphaBlendTable[alpha][bg[0]][color[0]],
                                  g_alphaBlendTable[alpha][bg[1]][color[1]],
                                  g_alphaBlendTable[alpha][bg[2]][color[2]], x, y);
    }
}

void CCanvasRenderer::DrawButtons(const CView &view) {
  const CPtrArray<CButton> &buttons = view.GetCurrentTab().buttons;
  const uint32_t selected = view.selection.GetCount();
  const std::vector<int> orders = SelectionOrders(view.selection, buttons.GetCount());
  for (uint32_t i = 0; i < buttons.GetCount(); ++i) {
    const CButton &b = buttons.GetAt(i);
    if (b.w <= 0 || b.h <= 0)
      continue;
    // u and v are percentages of the display and mark the button's centre: on a 640 wide display u
    // = 25 gives cx = 160, and a width of 100 puts the left edge at 110.
    const double cx = view.displayWidth * b.u * 0.01, cy = view.displayHeight * b.v * 0.01;
    const double x0 = cx - b.w * 0.5, y0 = cy - b.h * 0.5;
    // Origins are held within +-1e7 and sizes are 32-bit, so every edge fits 64 bits; every box
    // is clipped to the canvas before the host sees it.
    const int64_t X0 = Pixel(x0), Y0 = Pixel(y0), w = b.w, h = b.h;
    const int order = orders[i];
    const CColor &colour = order >= 0 ? b.scol : b.ncol;
    const int alpha = OpacityLevel(order >= 0 ? b.salp : b.nalp);
    const uint8_t rgb[3] = {colour.r, colour.g, colour.b};
    CBox fill;
    // A solid fill covers the whole box and the border is drawn over it. A translucent one is
    // inset by a pixel on each side, so a 10 x 10 button blends 8 x 8 pixels, and one 2 pixels
    // wide has no interior and is rejected by the clip.
    if (alpha == 100 && ClipToCanvas(X0, Y0, w, h, fill))
      g_rasterFuncs->drawRGBBox(raster, rgb[0], rgb[1], rgb[2], fill.x, fill.y, fill.w, fill.h);
    else if (alpha > 0 && alpha < 100 && ClipToCanvas(X0 + 1, Y0 + 1, w - 2, h - 2, fill))
      FillTranslucent(fill, rgb, alpha);
    DrawBox(kBorderColor, X0, Y0, w, 1);
    DrawBox(kBorderColor, X0, Pixel(y0 + b.h - 1), w, 1);
    DrawBox(kBorderColor, X0, Y0, 1, h);
    DrawBox(kBorderColor, Pixel(x0 + b.w - 1), Y0, 1, h);
    if (!b.text.IsEmpty())
      g_rasterFuncs->drawText(raster, b.text.Text(), b.tcol.r ? kLightColor : kBorderColor,
                              Pixel(x0 + 2), Pixel(y0 + 2));
    // Order numbers appear only when the selection has at least two entries. They count from 1 and
    // sit in a small box starting at the button's top right corner.
    if (selected >= 2 && order >= 0) {
      const std::string digits = std::to_string(order + 1);
      const int nx = Pixel(cx + b.w * 0.5), ny = Pixel(cy - b.h * 0.5);
      DrawBox(kLightColor, nx, ny, 12, 12);
      g_rasterFuncs->drawText(raster, digits.c_str(), kBorderColor, nx, ny);
    }
  }
}

void CCanvasRenderer::Render(const CView &view) {
  if (!g_rasterFuncs || !g_imageUtil)
    return;
  // Without a tab there are no buttons to read, so the canvas is just blanked; dirty and the
  // background stay as they are for the next draw with a tab.
  if (!view.HasCurrentTab()) {
    ReplaceRaster();
    if (raster)
      g_rasterFuncs->eraseBox(raster, 0, 0, canvasWidth, canvasHeight);
    return;
  }
  if (dirty || !raster)
    Rebuild(view);
  if (!raster)
    return;
  g_rasterFuncs->eraseBox(raster, 0, 0, canvasWidth, canvasHeight);
  if (backgroundRaster)
    g_rasterFuncs->blitRaster(backgroundRaster, 0, 0, raster, 0, 0, backgroundWidth,
                              backgroundHeight);
  DrawButtons(view);
  if (view.mode == ViewMode::Edit && view.bandVisible) {
    const int l = view.bandRect[0], t = view.bandRect[1], r = view.bandRect[2],
              b = view.bandRect[3];
    g_rasterFuncs->drawLine(raster, kToolColor, l, t, r, t);
    g_rasterFuncs->drawLine(raster, kToolColor, l, t, l, b);
    g_rasterFuncs->drawLine(raster, kToolColor, l, b, r, b);
    g_rasterFuncs->drawLine(raster, kToolColor, r, t, r, b);
  }
  // Drawn last, so the tool lies over the buttons and the band.
  if (view.tool)
    view.tool->Draw(raster);
}

} // namespace lwp::csp
