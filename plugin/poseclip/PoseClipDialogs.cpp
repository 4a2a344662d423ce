#include "PoseClipDialogs.h"

namespace lwp::poseclip {

int OnDialogEvent(lwpanel::CLWPanel *panel) {
  if (!panel)
    return 0;
  if (panel->GetEvent() == lwpanel::PanelEvent::Draw)
    panel->ReleaseMouse();
  else if (panel->GetEvent() == lwpanel::PanelEvent::Resize)
    panel->Relayout();
  return 1;
}

} // namespace lwp::poseclip
