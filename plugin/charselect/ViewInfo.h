// What a test host can read of a view: the current tab's buttons with all their fields, and the
// selection, undo history and running edit tool the view keeps.
#pragma once

#include <kzviewinfo.h>

namespace lwp::csp {

// Describes the view of a live instance whose panel is `panel` (see kzviewinfo.h); 1 when there
// is one, else 0.
int DescribeView(LWPanelID panel, const KZViewSink &sink);
// Describes the selection, undo history and tool of that view (see kzviewinfo.h); 1 when there
// is one, else 0.
int DescribeViewState(LWPanelID panel, const KZStateSink &sink);

} // namespace lwp::csp
