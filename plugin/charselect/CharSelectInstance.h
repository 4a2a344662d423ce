// One character select master-handler instance and the process-wide list of live instances.
#pragma once

#include "CharSelectRecords.h"
#include "CharSelectXml.h"
#include "FileListPanel.h"
#include "ImageCache.h"

#include "../common/CArray.h"

namespace lwp::csp {

inline constexpr int kDescriptionSize = 512;

class CCharSelectInstance {
public:
  CCharSelectInstance() = default;
  CCharSelectInstance(const CCharSelectInstance &) = delete;
  CCharSelectInstance &operator=(const CCharSelectInstance &) = delete;
  ~CCharSelectInstance();

  // Appends the characters of the XML file at `path`; see LoadXmlFileInto.
  int LoadXmlFile(const char *path, char *format);

  CharacterList characters;
  CImageCache images; // the pictures of every tab, shared by the views
  char description[kDescriptionSize] = "";
  CFileListPanel fileList;
};

// True when the instance is in g_charSelectInstances.
bool IsLiveInstance(const CCharSelectInstance *instance);
// The live instance whose File list object this is, or null.
CCharSelectInstance *FindFileListOwner(const void *fileList);

} // namespace lwp::csp

// Every live instance in creation order; only the Open command walks it.
extern CArray<lwp::csp::CCharSelectInstance *> g_charSelectInstances;
