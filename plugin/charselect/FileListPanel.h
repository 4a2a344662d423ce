// The File list of one character select instance: the XML files the scene reloads, and the
// modal "File list" panel, opened from the master interface, in which the user adds and removes
// them.
#pragma once

#include "CharSelectRecords.h"
#include "ImageCache.h"

#include "../common/LiveObjects.h"

#include <lwpanel.h>
#include <lwxpanel.h>

namespace lwp::csp {

class CView;

class CFileListPanel {
public:
  // What the panel works on; set by the master interface before it can be shown. `views` is the
  // instance's first view; kMaxViews views follow it.
  void Attach(CharacterList *characters, CImageCache *images, CView *views);

  // Builds the panel once; nothing when it exists or the host gives none.
  void Build();
  // "Add": asks for an XML file, records its path, reads it into the instance, loads its
  // pictures and resets every view to the first character and tab.
  void OnAdd();
  // "Del": removes the selected path; the characters read from it stay.
  void OnDelete();
  int GetCount() const { return int(paths.GetCount()); }
  // The row's path; "" for a row outside the list.
  const char *GetName(int row) const;

  LWPanelID panel = nullptr; // the panel while the modal dialog is open
  LWControl *addButton = nullptr, *deleteButton = nullptr, *list = nullptr;
  CharacterList *characters = nullptr; // the instance's (not owned)
  CImageCache *images = nullptr;       // the instance's (not owned)
  CView *views = nullptr;              // the instance's first view (not owned)
  CPtrArray<CStr> paths;               // XML file paths in the order they were added
  // The user data of the panel's callbacks and the XPanel's client data is life.Ticket().
  lw::CLifeMark life{this};
};

// The notification of the master interface's "FileList" button: shows the File list panel of
// the XPanel's client data (id 0) as a modal dialog; nothing without one or when its instance
// is gone.
void OnFileListButton(LWXPanelID panel, int cid);

} // namespace lwp::csp
