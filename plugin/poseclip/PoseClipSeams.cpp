#include "PoseClipSeams.h"

namespace lwp::poseclip {

void CMirrorPanel::Refresh() {}

void OnSelectRingEvent(void *, void *, int, void *) {}
void OnKeyControlRingEvent(void *, void *, int, void *) {}

} // namespace lwp::poseclip
