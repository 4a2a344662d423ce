/*
 * Runs a small blocking LightWave panel with one string field and hands the typed name back. The
 * panel lives only as long as the call: it is created, filled with the proposal, opened and
 * destroyed in one pass.
 */
#include "PoseClipAskName.h"

#include "../common/PanelValues.h"
#include "../common/lwtool2.h"

#include <lwpanel.h>

namespace lwp::poseclip {

bool AskName(const char *title, int, std::string &text) {
  LWPanelFuncs &panels = lw::PanelFuncs();
  LWPanelID panel = panels.create(title, &panels);
  if (!panel)
    return false;
  LWPanControlDesc &d = lwp::lwpanel::g_ctlDesc;
  // The descriptor is global, so it is cleared first; settings left by an earlier control would
  // otherwise reach addControl.
  d = {};
  d.generic = {LWT_STRING, 40};
  LWControl *edit = panels.addControl(panel, "EditControl", &d, "Name");
  bool answered = false;
  if (edit) {
    lwp::lwpanel::SetControlInt(edit, CTL_X, 13);
    lwp::lwpanel::SetControlInt(edit, CTL_Y, 10);
    std::string proposed = text;
    LWValue value{};
    value.str = {LWT_STRING, proposed.data(), int(proposed.size())};
    edit->set(edit, CTL_VALUE, &value);
    int w = 320, h = 100;
    panels.set(panel, PAN_W, &w);
    panels.set(panel, PAN_H, &h);
    if (panels.open(panel, PANF_BLOCKING | PANF_CANCEL)) {
      std::string entered = lw::GetControlString(edit);
      if (!entered.empty()) {
        text = std::move(entered);
        answered = true;
      }
    }
  }
  // Reached with or without the edit control, so the panel is freed either way.
  panels.destroy(panel);
  return answered;
}

} // namespace lwp::poseclip
