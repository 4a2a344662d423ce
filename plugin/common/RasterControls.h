// Raster-drawn controls of the panel wrapper: a multi-column list with a header row and a
// vertical scroll bar for any IVScrollBar client. Both are drawn into host rasters with the
// LWPanels colour indices below, belong to their panel's control list and destroy their rasters.
#pragma once

#include "CLWPanel.h"
#include "IControl.h"

#include <cstdint>

namespace lwp::lwpanel {

// LWPanels colour indices of the two controls.
namespace ListColor {
inline constexpr int Background = 4208; // list background, unselected rows, dark grip lines
inline constexpr int Header = 4207;     // header cells, scroll track
inline constexpr int Selected = 4140;   // selected row cells
inline constexpr int HeaderText = 4205;
inline constexpr int RowText = 4214;
inline constexpr int Line = 4209;      // separators, frames, outlines, corner pixels
inline constexpr int Thumb = 4155;     // thumb when there is something to scroll
inline constexpr int ThumbIdle = 4206; // thumb when everything fits
inline constexpr int GripLight = 4212;
} // namespace ListColor

class IVScrollBar {
public:
  virtual ~IVScrollBar() = default;
  virtual int32_t GetRowCount() = 0; // the client's total rows
  virtual int32_t GetPageRows() = 0; // rows visible at once
  virtual int32_t GetTopRow() = 0;   // the first visible row
  virtual int32_t GetRowHeight() = 0;
};

// Handed to the list's eventFn for every mouse or wheel event it takes.
struct MultiListEvent {
  int32_t row;    // -1 = header or wheel
  int32_t column; // -1 for wheel events
  int32_t x, y;   // relative to the list's corner
  uint32_t qualifiers;
  uint32_t pressCount;
  int32_t wheel;    // 0 for button and move events; -3 x the host's wheel amount
  int32_t dragFrom; // the row the dragged row comes from, or -1
};

// The list's callbacks; each receives userData. isSelectedFn and cellPaintFn may be null.
struct MultiListCallbacks {
  int32_t (*countFn)(void *userData) = nullptr;
  // Cell text, row -1 for the column title; null draws no text.
  const char *(*textFn)(void *userData, int32_t row, int32_t column) = nullptr;
  // Width of column 0, 1, ...; -1 ends the list and the last column takes the rest.
  int32_t (*columnWidthFn)(void *userData, int32_t listWidth, int32_t column) = nullptr;
  // Non-zero asks for a redraw.
  int32_t (*eventFn)(MultiListEvent *event, void *userData) = nullptr;
  uint8_t (*isSelectedFn)(void *userData, int32_t row) = nullptr;
  // Paints a cell before its text; row -1 for header cells.
  void (*cellPaintFn)(void *userData, LWRasterID rowRaster, int32_t columnWidth, int32_t rowHeight,
                      int32_t row, int32_t column) = nullptr;
  void *userData = nullptr;
};

// A raster control's own geometry and state.
class CRasterControl : public CControlLayout {
public:
  uint32_t GetKind() const override { return ControlKind::Raster; }
  uint32_t GetId() const { return m_id; }
  void SetX(int32_t x) override { m_x = x, Changed(); }
  int32_t GetX() const override { return m_x; }
  void SetHotX(int32_t x) override { SetX(x); }
  int32_t GetHotX() const override { return m_x; }
  void SetY(int32_t y) override { m_y = y, Changed(); }
  int32_t GetY() const override { return m_y; }
  void SetHotY(int32_t y) override { SetY(y); }
  int32_t GetHotY() const override { return m_y; }
  int32_t GetW() const override { return m_w; }
  int32_t GetHotW() const override { return m_w; }
  int32_t GetH() const override { return m_h; }
  int32_t GetHotH() const override { return m_h; }
  void SetHotW(int32_t) override {}
  void SetHotH(int32_t) override {}
  bool IsDirty() const override { return m_dirty; }
  uint32_t GetDrawMode() const { return m_drawMode; }

protected:
  CRasterControl(uint32_t id, LWRasterFuncs *rasterFuncs, int32_t w, int32_t h)
      : m_id(id), m_w(w), m_h(h), m_rasterFuncs(rasterFuncs) {}
  void Changed() override { m_dirty = true; }
  // A size of zero or below: nothing is drawn and no mouse event is taken.
  bool IsEmpty() const { return m_w <= 0 || m_h <= 0; }
  bool Contains(int32_t x, int32_t y) const {
    return x >= m_x && x <= m_x + m_w && y >= m_y && y <= m_y + m_h;
  }
  // A new raster, or null for an empty size; destroys `raster` first.
  LWRasterID Remake(LWRasterID raster, int32_t w, int32_t h);

  uint32_t m_id;
  int32_t m_x = 0, m_y = 0, m_w, m_h;
  bool m_dirty = true;
  uint32_t m_drawMode = DR_RENDER;
  LWRasterFuncs *m_rasterFuncs;
};

class CMultiList : public CRasterControl, public IVScrollBar {
public:
  // Makes a list of that size with the next id of the panel and appends it to the panel. Row
  // height is the display's text height + 4.
  static CMultiList *Add(CLWPanel &panel, int32_t w, int32_t h,
                         const MultiListCallbacks &callbacks);
  ~CMultiList() override;

  LWRasterID Draw(int mode) override;
  bool HandleMouse(CLWPanel *panel, bool captured) override;
  void SetW(int32_t w) override;
  void SetH(int32_t h) override; // also pageRows := h / rowHeight - 1

  int32_t GetRowCount() override;
  int32_t GetPageRows() override { return m_pageRows; }
  int32_t GetTopRow() override { return m_topRow; }
  int32_t GetRowHeight() override { return m_rowHeight; }
  // The owner scrolls the list by setting the top row.
  void SetTopRow(int32_t row) { m_topRow = row; }

private:
  CMultiList(uint32_t id, LWRasterFuncs *rasterFuncs, int32_t w, int32_t h, int32_t textHeight,
             const MultiListCallbacks &callbacks);
  void ColumnWidths(std::vector<int32_t> &widths);
  void DrawRow(int32_t row, int32_t bodyY, const std::vector<int32_t> &widths);

  int32_t m_topRow = 0;
  int32_t m_pageRows;
  int32_t m_rowHeight;
  int32_t m_textHeight;
  LWRasterID m_bodyRaster = nullptr;
  LWRasterID m_rowRaster = nullptr;
  int32_t m_dragRow = -1;
  MultiListCallbacks m_cb;
};

// Handed to the bar's scrollFn: a request; the owner moves and clamps its list's top row.
struct ScrollBarEvent {
  uint8_t absolute; // 1 = value is the new top row, 0 = value is a step to add
  int32_t value;
  uint32_t qualifiers;
  int32_t wheel; // rows; when non-zero the receiver adds it and ignores the rest
};

class CVScrollBar : public CRasterControl {
public:
  static constexpr int32_t kWidth = 16;
  // A bar 16 wide with the next id of the panel, appended to it. The owner sets the scroll
  // callback before the panel opens.
  static CVScrollBar *Add(CLWPanel &panel, int32_t h, IVScrollBar *client);
  ~CVScrollBar() override;

  void SetScrollFn(int32_t (*scrollFn)(ScrollBarEvent *event, void *scrollData), void *scrollData) {
    m_scrollFn = scrollFn;
    m_scrollData = scrollData;
  }

  LWRasterID Draw(int mode) override;
  bool HandleMouse(CLWPanel *panel, bool captured) override;
  void SetW(int32_t w) override;
  void SetH(int32_t h) override;

  bool IsDragging() const { return m_dragging; }
  int32_t GetDragAnchorY() const { return m_dragAnchorY; }
  int32_t GetDragTopRow() const { return m_dragTopRow; }

private:
  CVScrollBar(uint32_t id, LWRasterFuncs *rasterFuncs, int32_t h, IVScrollBar *client);
  void ReadClient();
  // Thumb length and position for the client's rows; false when everything fits.
  bool Thumb(int32_t &thumb, int32_t &pos) const;
  bool Report(CLWPanel &panel, ScrollBarEvent event);
  void DrawGrip(int32_t y, int color);

  bool m_dragging = false;
  int32_t m_dragAnchorY = -1;
  int32_t m_dragTopRow = 0;
  int32_t m_topRow = 0, m_pageRows = 0, m_rowCount = 0;
  LWRasterID m_raster = nullptr;
  IVScrollBar *m_client;
  int32_t (*m_scrollFn)(ScrollBarEvent *event, void *scrollData) = nullptr;
  void *m_scrollData = nullptr;
};

} // namespace lwp::lwpanel
