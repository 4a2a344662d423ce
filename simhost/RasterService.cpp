// "RasterServices 4" of the simulated host: rasters are pixel surfaces.
#include "Host.h"
#include "PanelHost.h"

#include <algorithm>

namespace sim {

namespace {

// Records the failed call and gives back null, so that Live can report and return in one
// expression.
[[gnu::noinline]] Surface *Stale(PanelHost &host, const char *what) {
  host.RecordStale(std::string("raster ") + what);
  return nullptr;
}

// Without a current host this gives null silently; with one, an id the host does not find is
// recorded under `what`. Callers only have to skip their drawing on null.
Surface *Live(LWRasterID id, const char *what) {
  PanelHost *host = PanelHost::Current();
  if (!host)
    return nullptr;
  Surface *s = host->Raster(id);
  return s ? s : Stale(*host, what);
}

// Each component keeps its low 8 bits: 256 becomes 0 and -1 becomes 255.
Rgb RgbOf(int r, int g, int b) {
  return Rgb{uint8_t(r), uint8_t(g), uint8_t(b)};
}

// The last raster used, without a search; null when the call must go the full way.
Surface *LastRaster(LWRasterID id) {
  PanelHost *host = PanelHost::Current();
  return host ? host->LastRaster(id) : nullptr;
}

// The slow path of SimRasDrawPixel: the lookup goes through Live, so an unknown id is recorded
// here and not in the fast path.
[[gnu::noinline]] void DrawPixelFully(LWRasterID id, int color, int x, int y) {
  if (Surface *s = Live(id, "drawPixel"))
    s->SetPixel(x, y, PaletteColor(color));
}
[[gnu::noinline]] void DrawRGBPixelFully(LWRasterID id, int r, int g, int b, int x, int y) {
  if (Surface *s = Live(id, "drawRGBPixel"))
    s->SetPixel(x, y, RgbOf(r, g, b));
}

// Pixel calls come many to one raster: the last one used is drawn into here without a call.
extern "C" void SimRasDrawPixel(LWRasterID id, int color, int x, int y) {
  if (Surface *s = LastRaster(id))
    s->SetPixel(x, y, PaletteColor(color));
  else
    DrawPixelFully(id, color, x, y);
}
extern "C" void SimRasDrawRGBPixel(LWRasterID id, int r, int g, int b, int x, int y) {
  if (Surface *s = LastRaster(id))
    s->SetPixel(x, y, RgbOf(r, g, b));
  else
    DrawRGBPixelFully(id, r, g, b, x, y);
}
extern "C" void SimRasDrawLine(LWRasterID id, int color, int x1, int y1, int x2, int y2) {
  if (Surface *s = Live(id, "drawLine"))
    s->Line(x1, y1, x2, y2, PaletteColor(color));
}
extern "C" void SimRasDrawBox(LWRasterID id, int color, int x, int y, int w, int h) {
  if (Surface *s = Live(id, "drawBox"))
    s->Box(x, y, w, h, PaletteColor(color));
}
extern "C" void SimRasDrawRGBBox(LWRasterID id, int r, int g, int b, int x, int y, int w, int h) {
  if (Surface *s = Live(id, "drawRGBBox"))
    s->Box(x, y, w, h, RgbOf(r, g, b));
}
extern "C" void SimRasEraseBox(LWRasterID id, int x, int y, int w, int h) {
  if (Surface *s = Live(id, "eraseBox"))
    s->Box(x, y, w, h, kBackground);
}
extern "C" void SimRasDrawBorder(LWRasterID id, int indent, int x, int y, int w, int h) {
  if (Surface *s = Live(id, "drawBorder")) {
    // A nonzero indent gives the dark grey 60, zero the light grey 180, on all four sides alike.
    const Rgb c = indent ? Rgb{60, 60, 60} : Rgb{180, 180, 180};
    // The far edges lie at x + w - 1 and y + h - 1, which keeps the border inside the box: x 10
    // and w 5 end at column 14.
    s->Line(x, y, x + w - 1, y, c);
    s->Line(x, y + h - 1, x + w - 1, y + h - 1, c);
    s->Line(x, y, x, y + h - 1, c);
    s->Line(x + w - 1, y, x + w - 1, y + h - 1, c);
  }
}
extern "C" void SimRasDrawText(LWRasterID id, const char *text, int color, int x, int y) {
  if (Surface *s = Live(id, "drawText"))
    s->Text(x, y, text, PaletteColor(color));
}
// The third argument is ignored. The result is null without a host and when CreateRaster refuses
// the size.
extern "C" LWRasterID SimRasCreate(int w, int h, int) {
  PanelHost *host = PanelHost::Current();
  return host ? host->CreateRaster(w, h) : nullptr;
}
extern "C" void SimRasDestroy(LWRasterID id) {
  if (PanelHost *host = PanelHost::Current(); host && id)
    host->DestroyRaster(id);
}
extern "C" void SimRasBlitPanel(LWRasterID src, int sx, int sy, LWPanelID panel, int dx, int dy,
                                int w, int h) {
  Surface *from = Live(src, "blitPanel");
  SimPanel *to = PanelHost::Current() ? PanelHost::Current()->Panel(panel) : nullptr;
  // A non-null `from` proves that Live found a current host, so Current() can be dereferenced
  // here. A stale source was already recorded by Live.
  if (from && !to)
    PanelHost::Current()->RecordStale("blitPanel to an unknown panel");
  if (from && to)
    to->surface.Blit(*from, sx, sy, dx, dy, w, h);
}
extern "C" void SimRasBlitRaster(LWRasterID src, int sx, int sy, LWRasterID dst, int dx, int dy,
                                 int w, int h) {
  // Both ids are looked up before either is tested, so two stale ids leave two records.
  Surface *from = Live(src, "blitRaster source");
  Surface *to = Live(dst, "blitRaster target");
  if (from && to)
    to->Blit(*from, sx, sy, dx, dy, w, h);
}
extern "C" int SimRasTextWidth(LWRasterID, const char *text) {
  return TextWidth(text);
}

} // namespace

void FillRasterFuncs(LWRasterFuncs &f) {
  // The list is positional: its entries must stay in the member order of LWRasterFuncs.
  f = {SimRasDrawPixel, SimRasDrawRGBPixel, SimRasDrawLine, SimRasDrawBox, SimRasDrawRGBBox,
       SimRasEraseBox,  SimRasDrawBorder,   SimRasDrawText, SimRasCreate,  SimRasDestroy,
       SimRasBlitPanel, SimRasBlitRaster,   SimRasTextWidth};
}

// An id is the surface's address and is only compared here, never dereferenced, so an id of a
// destroyed raster can be looked up too. A hit becomes the last raster; a miss leaves m_lastRaster
// as it was.
Surface *PanelHost::FindRaster(LWRasterID id) {
  for (auto &r : m_rasters)
    if (r.get() == id)
      return m_lastRaster = r.get();
  return nullptr;
}

LWRasterID PanelHost::CreateRaster(int w, int h) {
  if (w < 1 || h < 1) {
    Log("raster create " + std::to_string(w) + "x" + std::to_string(h) + " refused");
    return nullptr;
  }
  // The new surface is handed the pixel buffer that DestroyRaster kept.
  m_rasters.push_back(std::make_unique<Surface>(w, h, std::move(m_spareRaster)));
  return m_rasters.back().get();
}

void PanelHost::DestroyRaster(LWRasterID id) {
  if (!Raster(id)) {
    RecordStale("raster destroy");
    return;
  }
  // This must follow the lookup above, which may itself have made this raster the last one. A
  // pointer left here would let the pixel calls draw into a freed surface.
  if (m_lastRaster == id)
    m_lastRaster = nullptr;
  // The larger of the two buffers is kept as the spare. The pixels have to be taken before the
  // erase below, which destroys the surface.
  for (const auto &r : m_rasters)
    if (r.get() == id && r->Capacity() > m_spareRaster.capacity())
      m_spareRaster = r->TakePixels();
  std::erase_if(m_rasters, [&](const auto &r) { return r.get() == id; });
}

} // namespace sim
