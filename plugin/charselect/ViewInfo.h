// What a test host can read of a view: the current tab's buttons with all their fields.
#pragma once

#include <kzviewinfo.h>

namespace lwp::csp {

// Describes the view of a live instance whose panel is `panel` (see kzviewinfo.h); 1 when there
// is one, else 0.
int DescribeView(LWPanelID panel, const KZViewSink &sink);

} // namespace lwp::csp
