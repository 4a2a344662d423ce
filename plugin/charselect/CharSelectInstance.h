// One character select master-handler instance and the process-wide list of live instances.
#pragma once

#include "CharSelectRecords.h"
#include "CharSelectXml.h"
#include "FileListPanel.h"
#include "ImageCache.h"
#include "View.h"

#include "../common/CArray.h"
#include "../common/LiveObjects.h"

namespace lwp::csp {

inline constexpr int kDescriptionSize = 512;

class CCharSelectInstance {
public:
  CCharSelectInstance() = default;
  CCharSelectInstance(const CCharSelectInstance &) = delete;
  CCharSelectInstance &operator=(const CCharSelectInstance &) = delete;
  ~CCharSelectInstance();

  // The reader's message and the missing-picture questions of a scene load may end the instance.
  lw::CLifeMark life{this};
  CharacterList characters;
  CImageCache images; // the pictures of every tab, shared by the views
  CView views[kMaxViews];
  char description[kDescriptionSize] = "";
  CFileListPanel fileList;
};

// Opens the first view that is not in use (a built panel that is open), trying the next slot when
// one cannot be built, and stops there whatever the host's open answers; nothing when all ten
// are in use.
void OpenFirstFreeView(CCharSelectInstance &instance);
// Whether one of the instance's views is in use.
bool HasViewInUse(const CCharSelectInstance &instance);

// True when the instance is in g_charSelectInstances.
bool IsLiveInstance(const CCharSelectInstance *instance);
// The live instance whose File list object this is, or null.
CCharSelectInstance *FindFileListOwner(const void *fileList);

} // namespace lwp::csp

// Every live instance in creation order; only the Open command walks it.
extern CArray<lwp::csp::CCharSelectInstance *> g_charSelectInstances;
