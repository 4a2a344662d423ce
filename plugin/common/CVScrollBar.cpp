/*
 * Draws a vertical scroll bar into its own raster and turns mouse and wheel events into scroll
 * reports. The row counts and the top row belong to the client: Draw and HandleMouse copy them
 * with ReadClient before Thumb converts them to pixels. HandleMouse never moves the thumb itself;
 * it calls the scroll function, and a true result redraws the panel, which is when a new top row
 * shows. The scroll function must therefore be set before events arrive.
 */
#include "RasterControls.h"

#include <algorithm>
#include <cassert>

namespace lwp::lwpanel {

namespace {

constexpr int32_t kMinThumb = 24;
constexpr int32_t kLongThumb = 48; // from this length the grip has eight lines

} // namespace

CVScrollBar::CVScrollBar(uint32_t id, LWRasterFuncs *rasterFuncs, int32_t h, IVScrollBar *client)
    : CRasterControl(id, rasterFuncs, kWidth, h), m_client(client) {
  m_raster = Remake(nullptr, m_w, m_h);
}

CVScrollBar *CVScrollBar::Add(CLWPanel &panel, int32_t h, IVScrollBar *client) {
  auto *bar = new CVScrollBar(panel.NextControlId(), panel.GetRasterFuncs(), h, client);
  panel.AppendControl(std::unique_ptr<IControl>(bar));
  return bar;
}

CVScrollBar::~CVScrollBar() {
  Remake(m_raster, 0, 0);
}

void CVScrollBar::SetW(int32_t w) {
  m_w = w;
  m_dirty = true;
  m_raster = Remake(m_raster, m_w, m_h);
}

void CVScrollBar::SetH(int32_t h) {
  m_h = h;
  m_dirty = true;
  m_raster = Remake(m_raster, m_w, m_h);
}

void CVScrollBar::ReadClient() {
  m_rowCount = m_client->GetRowCount();
  m_pageRows = m_client->GetPageRows();
  m_topRow = m_client->GetTopRow();
}

// Converts rows to pixels with one scale, height / rows. With a height of 200, 100 rows, 20 per
// page and top row 50, the scale is 2, so thumb = 40 and pos = 100. With 1000 rows the thumb would
// be 4 and is raised to 24; top row 980 then gives pos 196, which is pulled back to 176 so that
// the thumb ends at the bottom. False means that all rows fit and the thumb fills the bar.
bool CVScrollBar::Thumb(int32_t &thumb, int32_t &pos) const {
  if (m_rowCount <= m_pageRows || m_rowCount <= 0) {
    thumb = m_h;
    pos = 0;
    return false;
  }
  const float scale = static_cast<float>(m_h) / static_cast<float>(m_rowCount);
  thumb = std::max(static_cast<int32_t>(static_cast<float>(m_pageRows) * scale), kMinThumb);
  pos = std::max(static_cast<int32_t>(static_cast<float>(m_topRow) * scale), 0);
  if (pos + thumb >= m_h)
    pos = m_h - thumb;
  return true;
}

// --- Drawing -------------------------------------------------------------------------------------

void CVScrollBar::DrawGrip(int32_t y, int color) {
  m_rasterFuncs->drawLine(m_raster, color, 3, y, m_w - 3, y);
}

LWRasterID CVScrollBar::Draw(int mode) {
  // DR_REFRESH repeats the last real mode, so only the other modes are remembered; HandleMouse
  // reads the remembered mode too.
  if (mode != DR_REFRESH)
    m_drawMode = static_cast<uint32_t>(mode);
  if (m_drawMode == DR_ERASE || IsEmpty() || !m_raster) {
    m_dirty = false;
    return nullptr;
  }
  const LWRasterFuncs &r = *m_rasterFuncs;
  const int32_t w = m_w, h = m_h;
  r.eraseBox(m_raster, 0, 0, w, h);
  ReadClient();
  int32_t thumb = 0, pos = 0;
  const bool scrolls = Thumb(thumb, pos);
  r.drawBox(m_raster, ListColor::Header, 1, 1, w - 2, h - 2);
  r.drawBox(m_raster, scrolls ? ListColor::Thumb : ListColor::ThumbIdle, 1, pos + 1, w - 2,
            thumb - 2);
  r.drawLine(m_raster, ListColor::Line, 0, 2, 0, h - 4);
  r.drawLine(m_raster, ListColor::Line, w - 1, 2, w - 1, h - 4);
  r.drawLine(m_raster, ListColor::Line, 2, 0, w - 4, 0);
  r.drawLine(m_raster, ListColor::Line, 2, h - 1, w - 4, h - 1);
  r.drawPixel(m_raster, ListColor::Line, 1, 1);
  r.drawPixel(m_raster, ListColor::Line, w - 2, 1);
  r.drawPixel(m_raster, ListColor::Line, 1, h - 2);
  r.drawPixel(m_raster, ListColor::Line, w - 2, h - 2);
  r.drawLine(m_raster, ListColor::Line, 2, pos, w - 4, pos);
  r.drawLine(m_raster, ListColor::Line, 2, pos + thumb - 1, w - 4, pos + thumb - 1);
  r.drawPixel(m_raster, ListColor::Line, 1, pos + 1);
  r.drawPixel(m_raster, ListColor::Line, w - 2, pos + 1);
  // The grip lines are placed in pairs around the middle of the thumb; the outer pairs reach 10
  // pixels from it and are left out on a short thumb.
  const int32_t c = thumb / 2 + pos;
  DrawGrip(c - 4, ListColor::GripLight);
  DrawGrip(c - 3, ListColor::Background);
  DrawGrip(c + 3, ListColor::GripLight);
  DrawGrip(c + 4, ListColor::Background);
  if (thumb >= kLongThumb) {
    DrawGrip(c - 10, ListColor::GripLight);
    DrawGrip(c - 9, ListColor::Background);
    DrawGrip(c + 9, ListColor::GripLight);
    DrawGrip(c + 10, ListColor::Background);
  }
  m_dirty = false;
  return m_raster;
}

// --- Mouse ---------------------------------------------------------------------------------------

bool CVScrollBar::Report(CLWPanel &panel, ScrollBarEvent event) {
  assert(m_scrollFn && "SetScrollFn before the panel opens");
  if (m_scrollFn(&event, m_scrollData))
    panel.Redraw();
  return true;
}

bool CVScrollBar::HandleMouse(CLWPanel *panel, bool captured) {
  // An erased bar takes no events. The row stored here lasts only until the next ReadClient.
  if (m_drawMode == DR_ERASE) {
    m_topRow = 0;
    return false;
  }
  const uint32_t event = panel->GetEvent();
  const uint32_t q = panel->GetQualifiers();
  // A mouse event without the button down ends the drag, even outside the bar, and is left for
  // others to handle.
  if (event == PanelEvent::Mouse && !(q & LWMQ_DOWN)) {
    m_dragging = false;
    return false;
  }
  if (IsEmpty() || (event != PanelEvent::Mouse && event != PanelEvent::MouseWheel))
    return false;
  // While captured, the bar goes on following the mouse outside its own area.
  if (!captured && !Contains(panel->GetMouseX(), panel->GetMouseY()))
    return false;
  ReadClient();
  const int32_t ry = panel->GetMouseY() - m_y;
  int32_t thumb = 0, pos = 0;
  // With nothing to scroll the event is still taken, but no report is made. Passing this test also
  // guarantees more rows than one page, which the clamp below needs for its limits to be in order.
  if (!Thumb(thumb, pos) || thumb == m_h)
    return true;
  // Three rows for each wheel unit, cut so that the top row stays between 0 and the last page: at
  // top row 1, a wheel value of 1 gives -1 instead of -3.
  if (event == PanelEvent::MouseWheel) {
    const int32_t delta =
        std::clamp(-3 * panel->GetWheel(), -m_topRow, m_rowCount - m_pageRows - m_topRow);
    return Report(*panel, {0, 0, 0, delta});
  }
  const bool onThumb = ry >= pos && ry <= pos + thumb;
  // On the track the report carries one page up or down, with 0 in the first field; a drag has 1
  // there and an absolute top row.
  if (!onThumb) {
    m_dragging = false;
    return Report(*panel, {0, ry < pos ? -m_pageRows : m_pageRows, q, 0});
  }
  // A press on the thumb, or a hold that reaches it from the track, grabs it there.
  if (panel->GetPressCount() == 0 || !m_dragging) {
    m_dragTopRow = m_topRow;
    m_dragging = true;
    m_dragAnchorY = ry;
    return true;
  }
  // Measured from where the drag began, not from the last event, so rounding does not add up. With
  // 100 rows on a height of 200, 10 pixels down from top row 50 gives 55.
  int32_t value = static_cast<int32_t>(static_cast<float>(ry - m_dragAnchorY) *
                                       (static_cast<float>(m_rowCount) / static_cast<float>(m_h))) +
                  m_dragTopRow;
  if (value >= 0 && value + m_pageRows >= m_rowCount)
    value = m_rowCount - m_pageRows;
  return Report(*panel, {1, value, q, 0});
}

} // namespace lwp::lwpanel
