// What the pose clip dialogs built on the panel wrapper share.
#pragma once

#include "../common/CLWPanel.h"

namespace lwp::poseclip {

// The wrapper's handler of the Morph Import, Clipset Control and Item Remap dialogs: a draw lets
// go of the mouse (no control stays captured, the press count starts again); a resize lays the
// controls out for the new size. 1, or 0 for a null wrapper.
int OnDialogEvent(lwpanel::CLWPanel *panel);

} // namespace lwp::poseclip
