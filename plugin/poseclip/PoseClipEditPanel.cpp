#include "PoseClipEditPanel.h"

namespace lwp::poseclip {

void CPoseClipEditPanel::Refresh() {}

} // namespace lwp::poseclip
