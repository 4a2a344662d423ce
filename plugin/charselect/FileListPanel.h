// The File list of one character select instance: the XML files the scene reloads, and the
// "File list" panel in which the user adds and removes them.
#pragma once

#include "CharSelectRecords.h"

#include <lwxpanel.h>

namespace lwp::csp {

class CFileListPanel {
public:
  // What the panel works on; set by the master interface before it can be shown.
  void Attach(CharacterList *characters);

  // Shows the "File list" panel as a modal dialog. The panel itself is built by its own part of
  // the tool; until it exists this shows nothing.
  void Show();

  void *panel = nullptr;               // the LWPanels panel; null while not built
  CharacterList *characters = nullptr; // the instance's characters (not owned)
  CPtrArray<CStr> paths;               // XML file paths in the order they were added
};

// The master interface's "FileList" button: shows the File list of the panel's instance (the
// File list object is the panel's client data, id 0). Does nothing when that instance has been
// destroyed meanwhile.
void OnFileListButton(LWXPanelID panel, int cid);

} // namespace lwp::csp
