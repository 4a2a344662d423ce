// Activations of the character select servers: KZ:CharSelectManager (MasterHandler and
// MasterInterface) and the KZ:CharSelectManagerOpen command.
#include "../Servers.h"

#include "CharSelectHandler.h"
#include "CharSelectInstance.h"
#include "CharSelectTexts.h"

#include "../common/CallbackGuard.h"
#include "../common/SharedCallbacks.h"
#include "../common/lwtool2.h"

#include <lwmaster.h>
#include <lwmodule.h>
#include <lwxpanel.h>

namespace lwp::csp {

namespace {

constexpr unsigned long kFileListButton = 0x8001;

// The master interface's XPanel: one "FileList" button, no values; null when the host refuses.
LWXPanelID BuildInterfacePanel(CCharSelectInstance &instance) {
  if (!g_xpanelFuncs || !g_xpanelFuncs->create)
    return nullptr;
  static LWXPanelControl s_controls[] = {{kFileListButton, "FileList", "vButton"},
                                         {0, nullptr, nullptr}};
  static LWXPanelDataDesc s_data[] = {{0, nullptr, nullptr}};
  LWXPanelID panel = g_xpanelFuncs->create(LWXP_VIEW, s_controls);
  if (!panel)
    return nullptr;
  LWXPanelHint hints[] = {XpLABEL(0, kServerName), XpBUTNOTIFY(kFileListButton, OnFileListButton),
                          XpEND};
  g_xpanelFuncs->hint(panel, 0, hints);
  LWXPanelGetFunc *get = lw::ReturnZero;
  LWXPanelSetFunc *set = lw::ReturnZero;
  g_xpanelFuncs->describe(panel, s_data, get, set);
  g_xpanelFuncs->viewInst(panel, &instance.fileList);
  g_xpanelFuncs->setData(panel, 0, &instance.fileList);
  return panel;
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
    instance->fileList.Attach(&instance->characters, &instance->images, &instance->views[0]);
    record->panel = BuildInterfacePanel(*instance);
    if (!record->panel)
      return AFUNC_BADGLOBAL;
    OpenFirstFreeView(*instance);
    return AFUNC_OK;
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
