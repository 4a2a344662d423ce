// The shared LWPanels value and descriptor records, and reading control values.
//
// One static record per value type and one control descriptor serve the toolkit and both tools:
// a caller writes a record right before the host call that reads it and never relies on it
// afterwards. Host's user-interface thread only.
#pragma once

#include <lwpanel.h>

#include <cstdint>
#include <string>

namespace lwp::lwpanel {

extern LWValue g_intValue;   // type LWT_INTEGER: value and the pointer word
extern LWValue g_strValue;   // type LWT_STRING: the caller sets buffer and length before a read
extern LWValue g_floatValue; // type LWT_FLOAT
extern LWPanControlDesc g_ctlDesc;
extern int g_panelInt; // PAN_X, PAN_Y, PAN_W and PAN_H values inside CLWPanel

// A control's integer tag through g_intValue (0 when the host writes nothing).
int GetControlInt(LWControl *control, int tag);
void SetControlInt(LWControl *control, int tag, int value);
// A pointer tag (user data, callbacks) through g_intValue's pointer word.
void SetControlPtr(LWControl *control, int tag, void *value);
// A control's CTL_VALUE as a double through g_floatValue (0 when the host writes nothing).
double GetControlFloat(LWControl *control);
void SetControlFloat(LWControl *control, double value);
// A control's CTL_VALUE set from a text through g_strValue.
void SetControlString(LWControl *control, const std::string &text);
// A "ButtonControl" `width` wide at (x, y) that calls `event` with `data`, made through
// g_ctlDesc; null when the host refuses it.
LWControl *AddButtonAt(LWPanelFuncs &funcs, LWPanelID panel, const char *label, int width, int x,
                       int y, LWCtlEventFunc *event, void *data);

} // namespace lwp::lwpanel

namespace lw {

// The control's CTL_VALUE read as a string through a record of its own with a 512-byte
// buffer: at most 511 bytes.
std::string GetControlString(LWControl *control);
// Sets the control's CTL_VALUE to the text (cut to 511 bytes) through a record of its own.
void SetControlString(LWControl *control, const char *text);

} // namespace lw
