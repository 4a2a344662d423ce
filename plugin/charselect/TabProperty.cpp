/*
 * Opens a blocking two-field dialog over a pair of text buffers, and converts between canvas
 * pixels and the percentages in which buttons store their centres. AddField fills the shared
 * control descriptor, SetText and GetText carry the texts, and both skip a control the host did
 * not give. AddButtonAt and SelectButtonsInRect use opposite directions of the same scaling, so a
 * change to one needs the other.
 */
#include "TabProperty.h"

#include "../common/PanelValues.h"
#include "../common/lwtool2.h"

#include <lwpanel.h>

#include <cstdio>
#include <cstring>

namespace lwp::csp {

namespace {

LWControl *AddField(LWPanelID panel, const char *type, int width, const char *label, int x, int y) {
  LWPanControlDesc &d = lwp::lwpanel::g_ctlDesc;
  // The descriptor is shared, so values left by the previous control are cleared first.
  d = {};
  d.generic = {LWT_STRING, width};
  LWControl *control = g_panelFuncs->addControl(panel, type, &d, label);
  if (control) {
    lwp::lwpanel::SetControlInt(control, CTL_X, x);
    lwp::lwpanel::SetControlInt(control, CTL_Y, y);
  }
  return control;
}

void SetText(LWControl *control, char (&text)[512]) {
  if (!control)
    return;
  LWValue value{};
  value.str = {LWT_STRING, text, int(std::strlen(text))};
  control->set(control, CTL_VALUE, &value);
}

void GetText(LWControl *control, char (&text)[512]) {
  if (!control)
    return;
  LWValue value{};
  // The host gets the full buffer size, and the last byte is then forced to zero so that a text
  // filling the buffer still ends.
  value.str = {LWT_STRING, text, int(sizeof text)};
  control->get(control, CTL_VALUE, &value);
  text[sizeof text - 1] = 0;
}

} // namespace

int RunTabPropertyPanel(char (&name)[512], char (&image)[512]) {
  if (!g_panelFuncs)
    return 0;
  LWPanelID panel = g_panelFuncs->create("Tab property", g_panelFuncs);
  if (!panel)
    return 0;
  LWControl *nameField = AddField(panel, "EditControl", 40, "name", 13, 10);
  LWControl *imageField = AddField(panel, "LoadControl", 80, "image", 10, 40);
  SetText(nameField, name);
  SetText(imageField, image);
  int w = 320, h = 120;
  g_panelFuncs->set(panel, PAN_W, &w);
  g_panelFuncs->set(panel, PAN_H, &h);
  // Blocks until the user closes the dialog, so the fields can be read before the panel is
  // destroyed below.
  const int result = g_panelFuncs->open(panel, PANF_BLOCKING | PANF_CANCEL);
  if (result == 1) {
    GetText(nameField, name);
    GetText(imageField, image);
  }
  g_panelFuncs->destroy(panel);
  return result == 1 ? 1 : 0;
}

CButton *AddButtonAt(CharacterList &characters, uint32_t c, uint32_t t, uint32_t x, uint32_t y,
                     int32_t W, int32_t H) {
  if (characters.GetCount() == 0 || c >= characters.GetCount() || W < 1 || H < 1)
    return nullptr;
  CCharacter &character = characters.GetAt(c);
  if (character.tabs.GetCount() == 0 || t >= character.tabs.GetCount())
    return nullptr;
  CButton &button = character.tabs.GetAt(t).buttons.Add();
  button.w = button.h = 14;
  // The signed differences x - 7 and y - 7, taken in 64-bit floats so that no point overflows.
  button.u = (double(int32_t(x)) - 7.0) * 100.0 / W;
  // With y = 107 and H = 400 this gives 25: centre at pixel 100, lower edge at 107.
  button.v = (double(int32_t(y)) - 7.0) * 100.0 / H;
  return &button;
}

void SelectButtonsInRect(CArray<uint32_t> &selection, const CPtrArray<CButton> &buttons,
                         int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t W,
                         int32_t H) {
  for (uint32_t i = 0; i < buttons.GetCount(); ++i) {
    const CButton &b = buttons.GetAt(i);
    const double cx = W * b.u * 0.01, cy = H * b.v * 0.01;
    // Written as a negated test, so a NaN coordinate counts as not touching.
    if (!(cx + b.w * 0.5 >= left && right >= cx - b.w * 0.5 && cy + b.h * 0.5 >= top &&
          bottom >= cy - b.h * 0.5))
      continue;
    bool present = false;
    for (uint32_t k = 0; k < selection.GetCount() && !present; ++k)
      present = selection.GetAt(k) == i;
    if (!present)
      selection.Add(i);
  }
}

} // namespace lwp::csp
