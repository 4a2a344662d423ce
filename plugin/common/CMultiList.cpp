/*
 * Draws a table with a header and scrollable rows into a raster, and turns mouse input into event
 * records for the owner. Counts, texts, column widths and selection are fetched through the
 * owner's callbacks on use, so the list holds no row data. Draw builds each cell in a one-row
 * raster and copies it into the body raster. HandleMouse finds the cell from the same column
 * widths and row height, so the two must stay in step.
 */
#include "RasterControls.h"

#include "TextFunctions.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace lwp::lwpanel {

// The old raster is destroyed before the new one is made, so callers must store the result over
// the old handle. A size of zero or less only frees, which is how the destructor uses it.
LWRasterID CRasterControl::Remake(LWRasterID raster, int32_t w, int32_t h) {
  if (raster)
    m_rasterFuncs->destroy(raster);
  return w > 0 && h > 0 ? m_rasterFuncs->create(w, h, 0) : nullptr;
}

// --- Making and sizing ---------------------------------------------------------------------------

CMultiList::CMultiList(uint32_t id, LWRasterFuncs *rasterFuncs, int32_t w, int32_t h,
                       int32_t textHeight, const MultiListCallbacks &callbacks)
    : CRasterControl(id, rasterFuncs, w, h), m_rowHeight(textHeight + 4), m_textHeight(textHeight),
      m_cb(callbacks) {
  // One row is given to the header and a partial row is dropped: h = 210 with a row height of 20
  // gives 10 - 1 = 9.
  m_pageRows = h / m_rowHeight - 1;
  m_bodyRaster = Remake(nullptr, w, h);
  m_rowRaster = Remake(nullptr, w, m_rowHeight);
}

CMultiList *CMultiList::Add(CLWPanel &panel, int32_t w, int32_t h,
                            const MultiListCallbacks &callbacks) {
  const int32_t textHeight = panel.GetPanelFuncs()->drawFuncs->dispMetrics()->textHeight;
  auto *list =
      new CMultiList(panel.NextControlId(), panel.GetRasterFuncs(), w, h, textHeight, callbacks);
  // The id passed above is the list length before this call, so it matches the control's index.
  // The panel owns the list and the caller's pointer is only borrowed.
  panel.AppendControl(std::unique_ptr<IControl>(list));
  return list;
}

CMultiList::~CMultiList() {
  Remake(m_bodyRaster, 0, 0);
  Remake(m_rowRaster, 0, 0);
}

void CMultiList::SetW(int32_t w) {
  m_w = w;
  m_dirty = true;
  // Both rasters span the full width, so both are remade.
  m_bodyRaster = Remake(m_bodyRaster, m_w, m_h);
  m_rowRaster = Remake(m_rowRaster, m_w, m_rowHeight);
}

void CMultiList::SetH(int32_t h) {
  m_h = h;
  m_dirty = true;
  m_pageRows = m_h / m_rowHeight - 1;
  m_bodyRaster = Remake(m_bodyRaster, m_w, m_h);
  m_rowRaster = Remake(m_rowRaster, m_w, m_rowHeight);
}

int32_t CMultiList::GetRowCount() {
  return m_cb.countFn(m_cb.userData);
}

// Asks for columns 0, 1 and so on until the callback returns -1, which it must do at some point as
// nothing else ends the loop. The last column takes the remaining width: 300 wide with 100, 80, -1
// gives 100, 80, 120. It is 0 when the others already fill the list.
void CMultiList::ColumnWidths(std::vector<int32_t> &widths) {
  widths.clear();
  int32_t sum = 0;
  for (int32_t c = 0;; ++c) {
    const int32_t w = m_cb.columnWidthFn(m_cb.userData, m_w, c);
    if (w == -1)
      break;
    widths.push_back(w);
    sum += w;
  }
  widths.push_back(std::max(m_w - sum, 0));
}

// --- Drawing -------------------------------------------------------------------------------------

void CMultiList::DrawRow(int32_t row, int32_t bodyY, const std::vector<int32_t> &widths) {
  const LWRasterFuncs &r = *m_rasterFuncs;
  const bool header = row < 0;
  const int color = header ? ListColor::Header
                    : m_cb.isSelectedFn && m_cb.isSelectedFn(m_cb.userData, row)
                        ? ListColor::Selected
                        : ListColor::Background;
  const int32_t textY = (m_rowHeight - m_textHeight) / 2;
  int32_t x = 0;
  for (int32_t c = 0; c < static_cast<int32_t>(widths.size()); ++c) {
    // The row raster is reused for each cell, so it is cleared first; otherwise a long text would
    // show through in the next cell.
    r.drawBox(m_rowRaster, color, 0, 0, m_w, m_rowHeight);
    if (m_cb.cellPaintFn)
      m_cb.cellPaintFn(m_cb.userData, m_rowRaster, widths[c], m_rowHeight, row, c);
    const char *text = m_cb.textFn(m_cb.userData, row, c);
    if (text && header) {
      char buffer[lw::kAnsiBufferSize];
      lw::AnsiToUtf8(text, buffer);
      r.drawText(m_rowRaster, buffer, ListColor::HeaderText, 4, textY);
    } else if (text) {
      r.drawText(m_rowRaster, text, ListColor::RowText, 4, textY);
    }
    r.drawLine(m_rowRaster, ListColor::Line, 0, m_rowHeight - 1, m_w, m_rowHeight - 1);
    // Copying just the column's width cuts off text that runs past it.
    r.blitRaster(m_rowRaster, 0, 0, m_bodyRaster, x, bodyY, widths[c], m_rowHeight);
    x += widths[c];
  }
}

LWRasterID CMultiList::Draw(int mode) {
  // A refresh keeps the stored mode, so an erased list stays erased when the panel redraws.
  if (mode != DR_REFRESH)
    m_drawMode = static_cast<uint32_t>(mode);
  if (m_drawMode == DR_ERASE || IsEmpty() || !m_bodyRaster || !m_rowRaster) {
    m_dirty = false;
    return nullptr;
  }
  const LWRasterFuncs &r = *m_rasterFuncs;
  r.drawBox(m_bodyRaster, ListColor::Background, 0, 0, m_w, m_h);
  const int32_t count = m_cb.countFn(m_cb.userData);
  std::vector<int32_t> widths;
  ColumnWidths(widths);
  DrawRow(-1, 0, widths);
  // Slot 0 belongs to the header, so with a row height of 20 and m_topRow 5, row 5 lands at y =
  // 20.
  for (int32_t k = 0; k < m_pageRows && m_topRow + k < count; ++k)
    DrawRow(m_topRow + k, m_rowHeight * (k + 1), widths);
  r.drawLine(m_bodyRaster, ListColor::Line, 0, 0, m_w - 1, 0);
  r.drawLine(m_bodyRaster, ListColor::Line, 0, m_h - 1, m_w, m_h - 1);
  r.drawLine(m_bodyRaster, ListColor::Line, 0, 0, 0, m_h - 1);
  r.drawLine(m_bodyRaster, ListColor::Line, m_w - 1, 0, m_w - 1, m_h - 1);
  int32_t x = 0;
  // Column lines come after the rows, whose copied cells would cover them.
  for (const int32_t w : widths) {
    x += w;
    r.drawLine(m_bodyRaster, ListColor::Line, x, 0, x, m_h - 1);
  }
  m_dirty = false;
  return m_bodyRaster;
}

// --- Mouse ---------------------------------------------------------------------------------------

bool CMultiList::HandleMouse(CLWPanel *panel, bool) {
  if (m_drawMode == DR_ERASE || m_drawMode == DR_GHOST) {
    m_topRow = 0;
    return false;
  }
  const uint32_t event = panel->GetEvent();
  if (IsEmpty() || (event != PanelEvent::Mouse && event != PanelEvent::MouseWheel) ||
      !Contains(panel->GetMouseX(), panel->GetMouseY()))
    return false;
  const int32_t count = m_cb.countFn(m_cb.userData);
  const int32_t rx = panel->GetMouseX() - m_x, ry = panel->GetMouseY() - m_y;
  MultiListEvent record{-1, -1, rx, ry, 0, 0, 0, -1};
  if (event == PanelEvent::MouseWheel) {
    // When all rows fit on the page there is nothing to scroll, and the event is left unhandled.
    if (count <= m_pageRows)
      return false;
    // Three rows per wheel step with the sign turned: a wheel value of 1 reports -3. m_topRow is
    // not moved here.
    record.wheel = -3 * panel->GetWheel();
  } else {
    std::vector<int32_t> widths;
    ColumnWidths(widths);
    int32_t sum = 0;
    // The last column is the default for an rx at or past the sum. With widths 100, 80, 120, an rx
    // of 150 stops at 180, column 1.
    record.column = static_cast<int32_t>(widths.size()) - 1;
    for (int32_t c = 0; c < static_cast<int32_t>(widths.size()); ++c) {
      sum += widths[c];
      if (rx < sum) {
        record.column = c;
        break;
      }
    }
    const int32_t line = ry / m_rowHeight - 1;
    // Rows past the count, and the strip below the last row that is drawn, hold no row.
    if (line >= 0 && (m_topRow + line >= count || line >= m_pageRows))
      return false;
    record.row = line < 0 ? -1 : m_topRow + line;
    const uint32_t q = panel->GetQualifiers();
    const bool drag = (q & LWMQ_DOWN) && (q & LWMQ_BUTTONS) == LWMQ_LEFT &&
                      panel->GetPressCount() > 0 && record.row >= 0;
    // A drag starts on a row at press count 1 and then reports each change of row once: pressing
    // on 3 and moving to 4 sends dragFrom 3, moving on to 5 sends 4. A press that began on the
    // header leaves -1 and reports no drag.
    if (!drag)
      m_dragRow = -1;
    else if (panel->GetPressCount() == 1)
      m_dragRow = record.row;
    if (m_dragRow != -1 && m_dragRow != record.row) {
      record.dragFrom = m_dragRow;
      m_dragRow = record.row;
    }
    record.qualifiers = q;
    record.pressCount = panel->GetPressCount();
  }
  assert(m_cb.eventFn && "a list needs its event callback");
  if (m_cb.eventFn(&record, m_cb.userData)) {
    m_dirty = true;
    panel->Redraw();
  }
  // The event counts as handled even when the callback asks for no redraw.
  return true;
}

} // namespace lwp::lwpanel
