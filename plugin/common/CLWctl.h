// One native LWPanels control inside a CLWPanel. The LWControl belongs to the host's panel and
// goes with it; every value goes through g_intValue and the control's get and set functions.
#pragma once

#include "IControl.h"

#include <lwpanel.h>

namespace lwp::lwpanel {

class CLWctl : public CControlLayout {
public:
  // `id` is the control's index in its panel's list; `category` 0 for button and border
  // controls, 1 for text and list box controls.
  CLWctl(uint32_t id, LWControl *control, uint32_t category)
      : m_id(id), m_category(category), m_control(control) {}

  uint32_t GetId() const { return m_id; }
  LWControl *GetControl() const { return m_control; }
  virtual uint32_t GetCategory() const { return m_category; }
  void SetCategory(uint32_t category) { m_category = category; }

  uint32_t GetKind() const override { return ControlKind::Native; }
  LWRasterID Draw(int mode) override; // the control draws itself; null
  void SetX(int32_t x) override;      // CTL_X
  int32_t GetX() const override;
  void SetY(int32_t y) override; // CTL_Y
  int32_t GetY() const override;
  void SetHotX(int32_t x) override; // CTL_X := x - CTL_LABELWIDTH
  int32_t GetHotX() const override; // CTL_HOTX
  void SetHotY(int32_t y) override; // CTL_Y
  int32_t GetHotY() const override; // CTL_HOTY
  void SetW(int32_t w) override;    // CTL_W
  int32_t GetW() const override;
  void SetH(int32_t h) override; // CTL_H
  int32_t GetH() const override;
  void SetHotW(int32_t w) override; // CTL_HOTW
  int32_t GetHotW() const override;
  void SetHotH(int32_t h) override; // CTL_HOTH
  int32_t GetHotH() const override;
  bool HandleMouse(CLWPanel *, bool) override { return false; }
  bool IsDirty() const override { return false; }

private:
  uint32_t m_id;
  uint32_t m_category;
  LWControl *m_control;
};

} // namespace lwp::lwpanel
