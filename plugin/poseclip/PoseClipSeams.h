// The pose clip instance's meeting points with the parts of the library that are built on their
// own: the mirror panel and the ring listeners. Until those parts exist, each of these does
// nothing.
#pragma once

#include "PoseClipFileList.h"
#include "PoseClipPanel.h"

#include <lwpanel.h>
#include <lwxpanel.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lwp::poseclip {

class CPoseClipInstance;

// The mirror tool's panel.
class CMirrorPanel {
public:
  explicit CMirrorPanel(CPoseClipInstance *owner) : instance(owner) {}
  CMirrorPanel(const CMirrorPanel &) = delete;
  CMirrorPanel &operator=(const CMirrorPanel &) = delete;

  void Refresh();

  LWPanelID panel = nullptr;
  uint32_t isOpen = 0;
  CPoseClipInstance *instance;
};

// --- Ring topics ---------------------------------------------------------------------------------

inline constexpr char kSelectTopic[] = "KZ_ATT_POSECLIP";
inline constexpr char kKeyControlTopic[] = "KZ_ATS_KEYCONTROL";

// Event data of "KZ_ATT_POSECLIP" event 0: the character and clip set to select.
struct CSelectMessage {
  std::string character; // empty: select nothing
  std::string clipSet;   // empty: not given
};

// The listeners of the two topics; the client data is the instance.
void OnSelectRingEvent(void *instance, void *portData, int eventCode, void *eventData);
void OnKeyControlRingEvent(void *instance, void *portData, int eventCode, void *eventData);

} // namespace lwp::poseclip
