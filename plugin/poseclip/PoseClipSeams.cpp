#include "PoseClipSeams.h"
#include "PoseClipAskName.h"

namespace lwp::poseclip {

void CMirrorPanel::Refresh() {}

// Until the edit panel's name dialog is built no name is given.
bool AskName(const char *, int, std::string &) {
  return false;
}

void OnFileListButton(LWXPanelID, int) {}

void OnSelectRingEvent(void *, void *, int, void *) {}
void OnKeyControlRingEvent(void *, void *, int, void *) {}

} // namespace lwp::poseclip
