// The pose clip instance's meeting points with the parts of the library that are built on their
// own: the mirror panel. Until it exists, it does nothing.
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

} // namespace lwp::poseclip
