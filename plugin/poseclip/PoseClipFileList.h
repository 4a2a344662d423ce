// The File list of one pose clip instance: the clipPose files the scene reloads, and the modal
// "File list" panel, opened from the master interface, in which the user adds and removes them.
#pragma once

#include "../common/LiveObjects.h"

#include <lwpanel.h>
#include <lwxpanel.h>

#include <string>
#include <vector>

namespace lwp::poseclip {

class CPoseClipInstance;

class CFileListPanel {
public:
  explicit CFileListPanel(CPoseClipInstance *owner) : instance(owner) {}
  CFileListPanel(const CFileListPanel &) = delete;
  CFileListPanel &operator=(const CFileListPanel &) = delete;

  // Builds the panel when there is none; nothing when the host gives none.
  void Create();
  // "Add": asks for a clipPose file, reads it (a "3.0" file through the item remap step),
  // records its path and appends copies of its characters to the instance's. A file that
  // cannot be read, a refused kind or a cancelled remap records nothing.
  void OnAdd();
  // "Del": removes the selected path; the characters read from it stay.
  void OnDelete();
  // The panel's new size: the list box takes all but 10 pixels of the width and 80 of the height.
  void OnResize(int width, int height);
  int FileCount() const { return static_cast<int>(paths.size()); }
  // Path `row`, or null for a row outside the list.
  const char *FileName(int row) const;

  LWPanelID panel = nullptr; // only while the modal dialog runs
  LWControl *addButton = nullptr, *delButton = nullptr, *fileList = nullptr;
  CPoseClipInstance *instance;    // the owner (not owned)
  std::vector<std::string> paths; // in the order they were added; a path may repeat
  // The user data of the panel's callbacks and the XPanel's client data is life.Ticket().
  lw::CLifeMark life{this};
};

// The master interface's "FileList" button: shows the File list panel of the XPanel's client
// data (id 0) as a modal dialog, built afresh and destroyed when it closes; nothing without one
// or when its instance is gone.
void OnFileListButton(LWXPanelID panel, int cid);

} // namespace lwp::poseclip
