// Activations of the character select servers: KZ:CharSelectManager (MasterHandler and
// MasterInterface) and the KZ:CharSelectManagerOpen command.
#include "../Servers.h"

#include "CharSelectHandler.h"
#include "CharSelectInstance.h"
#include "CharSelectTexts.h"
#include "ToolBox.h"

#include "../common/Activation.h"
#include "../common/CallbackGuard.h"
#include "../common/FileListXPanel.h"

namespace lwp::csp {

void Shutdown() {
  lw::GuardCallback([] { g_toolBox.Destroy(); });
}

int ActivateHandler(int version, GlobalFunc *global, void *local, void *) {
  return lw::RunActivation(version, LWMASTER_VERSION, global, [&] {
    // The texts are chosen before the record is filled and also when `local` is null.
    InitLocaleTexts(global);
    InitToolBoxTexts(global);
    if (local)
      FillHandlerRecord(*static_cast<LWMasterHandler *>(local), reinterpret_cast<void *>(global));
    return AFUNC_OK;
  });
}

int ActivateInterface(int version, GlobalFunc *global, void *local, void *) {
  return lw::RunActivation(version, LWMASTER_VERSION, global, [&] {
    LWInterface *record = lw::ClearInterfaceRecord(local);
    auto *instance = record ? static_cast<CCharSelectInstance *>(record->inst) : nullptr;
    // The pointer comes from the host's record, so it is looked up among the live instances before
    // anything in it is used.
    if (!instance || !IsLiveInstance(instance))
      return AFUNC_BADGLOBAL;
    // The File list gets the instance's own characters and images and its first view, before the
    // panel that works on them is built.
    instance->fileList.Attach(&instance->characters, &instance->images, &instance->views[0]);
    record->panel =
        lw::BuildFileListXPanel(kServerName, OnFileListButton, instance->fileList.life.Ticket());
    if (!record->panel)
      return AFUNC_BADGLOBAL;
    // Each activation opens one more view, until all slots are in use.
    OpenFirstFreeView(*instance);
    return AFUNC_OK;
  });
}

int ActivateOpenCommand(int version, GlobalFunc *global, void *, void *) {
  return lw::RunActivation(version, LWLAYOUTGENERIC_VERSION, global, [&] {
    // Applying the server makes the host create an instance, which CreateInstance adds to the
    // list. The loop below counts afterwards, so the new instance gets its view in this same
    // command.
    if (g_charSelectInstances.GetCount() == 0)
      lw::EvalCommandF("ApplyServer %s %s", "MasterHandler", kServerName);
    for (uint32_t i = 0; i < g_charSelectInstances.GetCount(); ++i) {
      CCharSelectInstance &instance = *g_charSelectInstances.GetAt(i);
      // Unlike the interface activation, a repeated command opens no second view for an instance
      // that has one open.
      if (!HasViewInUse(instance))
        OpenFirstFreeView(instance);
    }
    return AFUNC_OK;
  });
}

} // namespace lwp::csp
