#include "FileListPanel.h"
#include "CharSelectInstance.h"

#include "../common/CallbackGuard.h"
#include "../common/lwtool2.h"

namespace lwp::csp {

void CFileListPanel::Attach(CharacterList *list) {
  characters = list;
}

void CFileListPanel::Show() {}

void OnFileListButton(LWXPanelID panel, int) {
  lw::GuardCallback([&] {
    if (!g_xpanelFuncs || !g_xpanelFuncs->getData)
      return;
    if (CCharSelectInstance *owner = FindFileListOwner(g_xpanelFuncs->getData(panel, 0)))
      owner->fileList.Show();
  });
}

} // namespace lwp::csp
