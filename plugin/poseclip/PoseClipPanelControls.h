// Small null-safe helpers over LWPanels for the pose clip panels that are built directly on it:
// control descriptors, adding, placing, values, drawing and removing controls.
#pragma once

#include "../common/PanelValues.h"
#include "../common/lwtool2.h"

#include <lwpanel.h>

#include <string>

namespace lwp::poseclip {

// Builds control descriptors and wraps the host's panel calls for code that may hold null
// controls. One of the descriptor functions fills an LWPanControlDesc, AddPanelControl turns it
// into a control, and the value, drawing and removal helpers then work on that pointer. For a null
// control the integer and float readers return zero, and the value setters, DrawControl and
// DestroyControl do nothing, so a control the host refused needs no check at each use.
inline LWPanControlDesc AreaDesc(int width, int height = 0) {
  LWPanControlDesc d{};
  d.area = {LWT_AREA, width, height};
  return d;
}
inline LWPanControlDesc PopupDesc(int width, LWPanCountFunc *count, LWPanNameFunc *name) {
  LWPanControlDesc d{};
  d.customPopup = {LWT_POPUP, width, count, name};
  return d;
}
inline LWPanControlDesc ChoiceDesc(const char *const *items) {
  LWPanControlDesc d{};
  // Only the pointer to the item list is stored, so the list must outlive the descriptor's use.
  // LWPanels reads it up to a null entry.
  d.choice = {LWT_CHOICE, 0, const_cast<const char **>(items), 0};
  return d;
}
inline LWPanControlDesc RangeDesc(int length, int min, int max) {
  LWPanControlDesc d{};
  d.range = {LWT_RANGE, length, min, max};
  return d;
}
inline LWPanControlDesc GenericDesc(int type, int width) {
  LWPanControlDesc d{};
  d.generic = {type, width};
  return d;
}

// Adds a control through the shared descriptor record; null when the host refuses.
inline LWControl *AddPanelControl(LWPanelID panel, const char *type, const LWPanControlDesc &desc,
                                  const char *label) {
  // The host gets the address of this shared record, not of the caller's temporary; the next call
  // overwrites it.
  lwpanel::g_ctlDesc = desc;
  return lw::PanelFuncs().addControl(panel, type, &lwpanel::g_ctlDesc, label);
}
// Removes a control through the host (erased when the host cannot remove controls).
inline void DestroyControl(LWControl *control) {
  if (!control)
    return;
  // The fallback only wipes the drawing; the control itself still exists in the panel.
  if (lw::PanelFuncs().destroyControl)
    lw::PanelFuncs().destroyControl(control);
  else
    control->draw(control, DR_ERASE);
}

inline int GetInt(LWControl *control, int tag) {
  return control ? lwpanel::GetControlInt(control, tag) : 0;
}
inline void SetInt(LWControl *control, int tag, int value) {
  if (control)
    lwpanel::SetControlInt(control, tag, value);
}
inline void SetValue(LWControl *control, int value) {
  SetInt(control, CTL_VALUE, value);
}
inline double GetFloat(LWControl *control) {
  return control ? lwpanel::GetControlFloat(control) : 0.0;
}
inline void SetFloat(LWControl *control, double value) {
  if (control)
    lwpanel::SetControlFloat(control, value);
}
inline void SetText(LWControl *control, const std::string &text) {
  if (control)
    lwpanel::SetControlString(control, text);
}
inline void PlaceControl(LWControl *control, int x, int y) {
  // Sets the coordinates only; drawing is left to the caller.
  SetInt(control, CTL_X, x);
  SetInt(control, CTL_Y, y);
}
inline void DrawControl(LWControl *control, DrMode mode) {
  if (control)
    control->draw(control, mode);
}
inline void SetControlEvent(LWControl *control, LWCtlEventFunc *event, void *data) {
  // The data goes in before the event function, so a newly set function is not paired with the
  // previous data.
  lwpanel::SetControlPtr(control, CTL_USERDATA, data);
  lwpanel::SetControlPtr(control, CTL_USEREVENT, reinterpret_cast<void *>(event));
}

inline void SetPanelInt(LWPanelID panel, int tag, int value) {
  // Integers go to the host by address; SetPanelCallback passes the function pointer itself as the
  // value.
  lw::PanelFuncs().set(panel, tag, &value);
}
template <class F> void SetPanelCallback(LWPanelID panel, int tag, F *function) {
  lw::PanelFuncs().set(panel, tag, reinterpret_cast<void *>(function));
}

} // namespace lwp::poseclip
