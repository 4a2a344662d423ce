/*
 * Passes geometry calls from the panel's layout straight on to the host's control. Nothing is
 * cached here: a getter asks the control each time, so the answer is the host's current value and
 * not the last one set. The control pointer is used without a null test, so the object needs a
 * live control.
 */
#include "CLWctl.h"

#include "PanelValues.h"

namespace lwp::lwpanel {

LWRasterID CLWctl::Draw(int mode) {
  m_control->draw(m_control, mode);
  return nullptr;
}

void CLWctl::SetX(int32_t x) {
  SetControlInt(m_control, CTL_X, x);
}
int32_t CLWctl::GetX() const {
  return GetControlInt(m_control, CTL_X);
}
void CLWctl::SetY(int32_t y) {
  SetControlInt(m_control, CTL_Y, y);
}
int32_t CLWctl::GetY() const {
  return GetControlInt(m_control, CTL_Y);
}

// The hot area starts after the label, so the control itself goes further left: x = 100 with a
// label width of 60 writes 40.
void CLWctl::SetHotX(int32_t x) {
  const int labelWidth = GetControlInt(m_control, CTL_LABELWIDTH);
  SetControlInt(m_control, CTL_X, x - labelWidth);
}

int32_t CLWctl::GetHotX() const {
  return GetControlInt(m_control, CTL_HOTX);
}
// Labels take no height above the hot area, so y is written without an offset.
void CLWctl::SetHotY(int32_t y) {
  SetControlInt(m_control, CTL_Y, y);
}
int32_t CLWctl::GetHotY() const {
  return GetControlInt(m_control, CTL_HOTY);
}
void CLWctl::SetW(int32_t w) {
  SetControlInt(m_control, CTL_W, w);
}
int32_t CLWctl::GetW() const {
  return GetControlInt(m_control, CTL_W);
}
void CLWctl::SetH(int32_t h) {
  SetControlInt(m_control, CTL_H, h);
}
int32_t CLWctl::GetH() const {
  return GetControlInt(m_control, CTL_H);
}
void CLWctl::SetHotW(int32_t w) {
  SetControlInt(m_control, CTL_HOTW, w);
}
int32_t CLWctl::GetHotW() const {
  return GetControlInt(m_control, CTL_HOTW);
}
void CLWctl::SetHotH(int32_t h) {
  SetControlInt(m_control, CTL_HOTH, h);
}
int32_t CLWctl::GetHotH() const {
  return GetControlInt(m_control, CTL_HOTH);
}

} // namespace lwp::lwpanel
