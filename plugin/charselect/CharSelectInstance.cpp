/*
 * Tears an instance down, hands out its view slots and tells which instances are live. Views point
 * into their instance's characters and images, so the destructor closes them before it empties the
 * character list.
 */
#include "CharSelectInstance.h"

CArray<lwp::csp::CCharSelectInstance *> g_charSelectInstances;

namespace lwp::csp {

CCharSelectInstance::~CCharSelectInstance() {
  images.RemoveAll();
  for (CView &view : views)
    if (view.panel)
      view.Close();
  fileList.panel = nullptr;
  fileList.paths.SetSize(0);
  images.SetSize(0);
  characters.SetSize(0);
}

void OpenFirstFreeView(CCharSelectInstance &instance) {
  for (CView &view : instance.views) {
    // A built panel that has been closed counts as free, so its slot is used again.
    if (view.panel && view.isOpen)
      continue;
    view.characters = &instance.characters;
    view.images = &instance.images;
    view.Build();
    if (!view.panel)
      continue;
    // Opened is opened, whatever the host answers: one call never opens several views.
    view.Open();
    return;
  }
}

bool HasViewInUse(const CCharSelectInstance &instance) {
  for (const CView &view : instance.views)
    if (view.panel && view.isOpen)
      return true;
  return false;
}

// Compares addresses and never follows `instance`, so a pointer to an instance already destroyed
// may be passed; it gives false, as null does.
bool IsLiveInstance(const CCharSelectInstance *instance) {
  for (uint32_t i = 0; i < g_charSelectInstances.GetCount(); ++i)
    if (instance && g_charSelectInstances.GetAt(i) == instance)
      return true;
  return false;
}

CCharSelectInstance *FindFileListOwner(const void *fileList) {
  for (uint32_t i = 0; i < g_charSelectInstances.GetCount(); ++i) {
    CCharSelectInstance *instance = g_charSelectInstances.GetAt(i);
    if (fileList && &instance->fileList == fileList)
      return instance;
  }
  return nullptr;
}

} // namespace lwp::csp
