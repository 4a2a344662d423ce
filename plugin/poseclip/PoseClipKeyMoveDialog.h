// The "Key Move" dialog: asks for a frame range and an offset in frames.
#pragma once

#include "../common/CLWPanel.h"

#include <cstdint>
#include <memory>

namespace lwp::poseclip {

class CKeyMoveDialog {
public:
  // Shows the dialog (blocking, OK and Cancel) with "Range" 1, "~" 120 and "Offset" 1. 0 when it
  // was cancelled, has no panel or is open already; else the host's open result, and the three
  // values are written.
  int Ask(int32_t &first, int32_t &last, int32_t &offset);
  // Adds the three controls to the wrapper.
  void Create();

  std::unique_ptr<lwpanel::CLWPanel> wrapper; // null until first asked; Destroy() drops the panel
};

// The wrapper's event handler: a draw drops the mouse capture and the press count; always 1.
int OnKeyMovePanelEvent(lwpanel::CLWPanel *panel);

} // namespace lwp::poseclip
