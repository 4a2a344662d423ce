/*
 * Passes values between LWPanels controls and plain C++ types. The lwp::lwpanel functions fill one
 * of the shared records and call the control's get or set at once, so each record is only good
 * until the next call that uses it. The two lw functions use a record and buffer on the stack and
 * leave the shared ones untouched.
 */
#include "PanelValues.h"

#include <cstdio>

namespace lwp::lwpanel {

LWValue g_intValue = {LWT_INTEGER};
LWValue g_strValue = {LWT_STRING};
LWValue g_floatValue = {LWT_FLOAT};
LWPanControlDesc g_ctlDesc;
int g_panelInt = 0;

int GetControlInt(LWControl *control, int tag) {
  g_intValue.intv.type = LWT_INTEGER;
  // Cleared first so that a value left by the previous call is not returned when the host writes
  // nothing.
  g_intValue.intv.value = 0;
  control->get(control, tag, &g_intValue);
  return g_intValue.intv.value;
}

void SetControlInt(LWControl *control, int tag, int value) {
  g_intValue.intv.type = LWT_INTEGER;
  g_intValue.intv.value = value;
  control->set(control, tag, &g_intValue);
}

void SetControlPtr(LWControl *control, int tag, void *value) {
  g_intValue.intv.type = LWT_INTEGER;
  g_intValue.intv.ptr = value;
  control->set(control, tag, &g_intValue);
}

double GetControlFloat(LWControl *control) {
  g_floatValue.flt.type = LWT_FLOAT;
  g_floatValue.flt.value = 0.0;
  control->get(control, CTL_VALUE, &g_floatValue);
  return g_floatValue.flt.value;
}

void SetControlFloat(LWControl *control, double value) {
  g_floatValue.flt.type = LWT_FLOAT;
  g_floatValue.flt.value = value;
  control->set(control, CTL_VALUE, &g_floatValue);
}

void SetControlString(LWControl *control, const std::string &text) {
  // The host record takes a writable char pointer, so the text is copied. g_strValue still points
  // to this copy after the return, when it no longer exists; the next user has to set the buffer
  // again.
  std::string copy = text;
  g_strValue.str.type = LWT_STRING;
  g_strValue.str.buf = copy.data();
  // The length counts the terminating zero: "abc" gives 4.
  g_strValue.str.bufLen = static_cast<int>(copy.size() + 1);
  control->set(control, CTL_VALUE, &g_strValue);
}

LWControl *AddButtonAt(LWPanelFuncs &funcs, LWPanelID panel, const char *label, int width, int x,
                       int y, LWCtlEventFunc *event, void *data) {
  // The descriptor is shared, so fields left by an earlier control are cleared before the area is
  // set.
  g_ctlDesc = {};
  g_ctlDesc.area = {LWT_AREA, width, 0};
  LWControl *button = funcs.addControl(panel, "ButtonControl", &g_ctlDesc, label);
  if (button) {
    SetControlInt(button, CTL_X, x);
    SetControlInt(button, CTL_Y, y);
    SetControlPtr(button, CTL_USEREVENT, reinterpret_cast<void *>(event));
    SetControlPtr(button, CTL_USERDATA, data);
  }
  return button;
}

} // namespace lwp::lwpanel

namespace lw {

std::string GetControlString(LWControl *control) {
  char buffer[512] = {};
  LWValue value{};
  value.str.type = LWT_STRING;
  value.str.buf = buffer;
  value.str.bufLen = sizeof buffer;
  control->get(control, CTL_VALUE, &value);
  // Keeps the text terminated even if the host fills all 512 bytes.
  buffer[sizeof buffer - 1] = 0;
  return buffer;
}

void SetControlString(LWControl *control, const char *text) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%s", text ? text : "");
  LWValue value{};
  value.str = {LWT_STRING, buffer, int(sizeof buffer)};
  control->set(control, CTL_VALUE, &value);
}

} // namespace lw
