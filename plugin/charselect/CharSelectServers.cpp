// Activations of the character select servers: KZ:CharSelectManager (MasterHandler and
// MasterInterface) and the KZ:CharSelectManagerOpen command.
#include "../Servers.h"

#include "CharSelectHandler.h"
#include "CharSelectInstance.h"
#include "CharSelectTexts.h"

#include "../common/CallbackGuard.h"
#include "../common/lwtool2.h"

#include <lwmaster.h>
#include <lwmodule.h>

namespace lwp::csp {

namespace {

// Views are built and opened by the view panel's part of the tool; until it exists an
// instance has no view to open.
void OpenFirstFreeView(CCharSelectInstance &) {}
bool HasViewInUse(const CCharSelectInstance &) {
  return false;
}

} // namespace

int ActivateHandler(int version, GlobalFunc *global, void *local, void *) {
  return lw::GuardCallback(AFUNC_BADGLOBAL, [&] {
    const int result = lw::BeginActivation(version, LWMASTER_VERSION, global);
    if (result != AFUNC_OK)
      return result;
    InitLocaleTexts(global);
    if (local)
      FillHandlerRecord(*static_cast<LWMasterHandler *>(local), reinterpret_cast<void *>(global));
    return AFUNC_OK;
  });
}

int ActivateInterface(int version, GlobalFunc *global, void *local, void *) {
  return lw::GuardCallback(AFUNC_BADGLOBAL, [&] {
    const int result = lw::BeginActivation(version, LWMASTER_VERSION, global);
    if (result != AFUNC_OK)
      return result;
    auto *record = static_cast<LWInterface *>(local);
    if (!record)
      return AFUNC_BADGLOBAL;
    record->options = nullptr;
    record->command = nullptr;
    record->panel = nullptr;
    auto *instance = static_cast<CCharSelectInstance *>(record->inst);
    if (!instance || !IsLiveInstance(instance))
      return AFUNC_BADGLOBAL;
    instance->fileList.Attach(&instance->characters);
    return AFUNC_BADGLOBAL; // the XPanel with its "FileList" button comes with the panels
  });
}

int ActivateOpenCommand(int version, GlobalFunc *global, void *, void *) {
  return lw::GuardCallback(AFUNC_BADGLOBAL, [&] {
    const int result = lw::BeginActivation(version, LWLAYOUTGENERIC_VERSION, global);
    if (result != AFUNC_OK)
      return result;
    if (g_charSelectInstances.GetCount() == 0)
      lw::EvalCommandF("ApplyServer %s %s", "MasterHandler", kServerName);
    for (uint32_t i = 0; i < g_charSelectInstances.GetCount(); ++i) {
      CCharSelectInstance &instance = *g_charSelectInstances.GetAt(i);
      if (!HasViewInUse(instance))
        OpenFirstFreeView(instance);
    }
    return AFUNC_OK;
  });
}

} // namespace lwp::csp
