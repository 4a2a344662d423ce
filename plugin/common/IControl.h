// The control interface of the panel wrapper (CLWPanel.h) and the layout state every control
// keeps: anchor, position and size modes, margins and size insets.
#pragma once

#include <lwraster.h>

#include <cstdint>

namespace lwp::lwpanel {

class CLWPanel;

// What GetKind answers.
namespace ControlKind {
inline constexpr uint32_t Native = 0; // CLWctl
inline constexpr uint32_t Raster = 2; // drawn by the module into rasters
} // namespace ControlKind

// How CLWPanel::Relayout places a control on one axis (near = left or top, far = right or
// bottom). Any other value keeps the position.
namespace PosMode {
inline constexpr uint32_t Offset = 0;    // anchor's near edge + own near margin; no anchor: keep
inline constexpr uint32_t AlignNear = 1; // anchor's near edge; no anchor: own near margin
inline constexpr uint32_t AlignFar = 2;  // anchor's far edge - far margin - size; or the panel's
inline constexpr uint32_t AlignHot = 3;  // the anchor's active-area position (own without one)
inline constexpr uint32_t Follow = 4;    // anchor's far edge + own near margin; no anchor: keep
} // namespace PosMode

// How Relayout sizes a control on one axis; any other value sets the current size again.
namespace SizeMode {
inline constexpr uint32_t Keep = 0;
inline constexpr uint32_t Anchor = 1; // anchor's size - inset (the panel's without an anchor)
inline constexpr uint32_t Panel = 2;  // panel size - inset
} // namespace SizeMode

struct Margins {
  int32_t top = 0, bottom = 0, left = 0, right = 0;
};

class IControl {
public:
  virtual ~IControl() = default;

  virtual uint32_t GetKind() const = 0;
  // The control the layout places this one against; null = the panel.
  virtual IControl *GetAnchor() const = 0;
  virtual void SetAnchor(IControl *anchor) = 0;
  // Renders for a draw mode (0 erase, 1 render, 2 ghost, 3 the last mode): a raster that the
  // panel copies at (GetX, GetY) plus the draw offset, or null when nothing is to be copied.
  virtual LWRasterID Draw(int mode) = 0;
  virtual void GetDrawOffset(int32_t &x, int32_t &y) const = 0;
  virtual void SetPosModes(uint32_t xMode, uint32_t yMode) = 0;
  virtual void GetPosModes(uint32_t &xMode, uint32_t &yMode) const = 0;
  virtual void SetSizeModes(uint32_t wMode, uint32_t hMode) = 0;
  virtual void GetSizeModes(uint32_t &wMode, uint32_t &hMode) const = 0;
  virtual void SetX(int32_t x) = 0;
  virtual int32_t GetX() const = 0;
  virtual void SetY(int32_t y) = 0;
  virtual int32_t GetY() const = 0;
  virtual void SetHotX(int32_t x) = 0; // a native control moves so its active area starts at x
  virtual int32_t GetHotX() const = 0;
  virtual void SetHotY(int32_t y) = 0;
  virtual int32_t GetHotY() const = 0;
  virtual void SetW(int32_t w) = 0;
  virtual int32_t GetW() const = 0;
  virtual void SetH(int32_t h) = 0;
  virtual int32_t GetH() const = 0;
  virtual void SetHotW(int32_t w) = 0;
  virtual int32_t GetHotW() const = 0;
  virtual void SetHotH(int32_t h) = 0;
  virtual int32_t GetHotH() const = 0;
  virtual void SetMargins(int32_t top, int32_t bottom, int32_t left, int32_t right) = 0;
  virtual Margins GetMargins() const = 0;
  virtual void SetSizeInsets(int32_t wInset, int32_t hInset) = 0;
  virtual void GetSizeInsets(int32_t &wInset, int32_t &hInset) const = 0;
  // Offered a mouse or wheel event of the panel, whose event fields it reads; true when it
  // takes the event. `captured` is set when the control holds the mouse.
  virtual bool HandleMouse(CLWPanel *panel, bool captured) = 0;
  virtual bool IsDirty() const = 0;
};

// The layout fields that every control stores the same way. Changed() runs after each write
// (raster controls mark themselves dirty there).
class CControlLayout : public IControl {
public:
  IControl *GetAnchor() const override { return m_anchor; }
  void SetAnchor(IControl *anchor) override {
    m_anchor = anchor;
    Changed();
  }
  void SetPosModes(uint32_t xMode, uint32_t yMode) override {
    m_xMode = xMode;
    m_yMode = yMode;
    Changed();
  }
  void GetPosModes(uint32_t &xMode, uint32_t &yMode) const override {
    xMode = m_xMode;
    yMode = m_yMode;
  }
  void SetSizeModes(uint32_t wMode, uint32_t hMode) override {
    m_wMode = wMode;
    m_hMode = hMode;
    Changed();
  }
  void GetSizeModes(uint32_t &wMode, uint32_t &hMode) const override {
    wMode = m_wMode;
    hMode = m_hMode;
  }
  void SetMargins(int32_t top, int32_t bottom, int32_t left, int32_t right) override {
    m_margins = {top, bottom, left, right};
    Changed();
  }
  Margins GetMargins() const override { return m_margins; }
  void SetSizeInsets(int32_t wInset, int32_t hInset) override {
    m_wInset = wInset;
    m_hInset = hInset;
    Changed();
  }
  void GetSizeInsets(int32_t &wInset, int32_t &hInset) const override {
    wInset = m_wInset;
    hInset = m_hInset;
  }
  void GetDrawOffset(int32_t &x, int32_t &y) const override { x = y = 0; }

protected:
  virtual void Changed() {}

private:
  IControl *m_anchor = nullptr;
  uint32_t m_xMode = 0, m_yMode = 0, m_wMode = 0, m_hMode = 0;
  Margins m_margins;
  int32_t m_wInset = 0, m_hInset = 0;
};

} // namespace lwp::lwpanel
