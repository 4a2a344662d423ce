/*
 * Gives the mirror panel a refresh that does nothing.
 */
#include "PoseClipSeams.h"

namespace lwp::poseclip {

void CMirrorPanel::Refresh() {}

} // namespace lwp::poseclip
