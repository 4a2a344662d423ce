// What a test host can read of a pose clip main panel: its undo, current and redo states.
#pragma once

#include <kzviewinfo.h>

namespace lwp::poseclip {

// Describes the history of the main panel of a live instance whose panel is `panel` (see
// kzviewinfo.h); 1 when there is one, else 0.
int DescribeMainPanelState(LWPanelID panel, const KZStateSink &sink);

} // namespace lwp::poseclip
