// The edit panel of one pose clip instance, in which the animator builds the library by hand:
// characters, clones, clip sets, poses and the bound channels.
#pragma once

#include <lwpanel.h>

#include <cstdint>

namespace lwp::poseclip {

class CPoseClipInstance;

class CPoseClipEditPanel {
public:
  explicit CPoseClipEditPanel(CPoseClipInstance *owner) : instance(owner) {}
  CPoseClipEditPanel(const CPoseClipEditPanel &) = delete;
  CPoseClipEditPanel &operator=(const CPoseClipEditPanel &) = delete;

  // Checks the selection against the library and shows it again. Nothing while not built.
  void Refresh();

  LWPanelID panel = nullptr; // null until first built; the instance closes and destroys it
  uint32_t isOpen = 0;
  CPoseClipInstance *instance; // the owner (not owned)
};

} // namespace lwp::poseclip
