// Activations of the pose clip servers: KZ:PoseClip (MasterHandler and MasterInterface) and the
// KZ:PoseClipOpen command.
#include "../Servers.h"

#include "PoseClipFileList.h"
#include "PoseClipHandler.h"
#include "PoseClipInstance.h"
#include "PoseClipPanel.h"
#include "PoseClipRing.h"
#include "PoseClipTexts.h"

#include "../common/Activation.h"
#include "../common/FileListXPanel.h"
#include "../common/TextFunctions.h"

#include <platform/Com.h>

#include <lwcommring.h>
#include <lwgeneric.h>

namespace lwp::poseclip {

namespace {

// The flag is set only after a successful initialization, so a failed attempt is repeated at the
// next activation of the handler.
void InitializeComOnce() {
  if (!g_comInitialized && plat::InitializeThreadCom())
    g_comInitialized = 1;
}

// Null when the record or its argument function is absent; ParseOpenArguments takes null as no
// arguments.
const char *ArgumentText(const LWLayoutGeneric *local) {
  return local && local->commandArguments ? local->commandArguments(local->data) : nullptr;
}

// Opens the instance's main panel and tells every instance, through the ring, what the command
// selects.
void OpenAndSelect(CPoseClipInstance &instance, const LWLayoutGeneric *local) {
  instance.mainPanel->Open();
  // The message lives in this stack frame and the ring gets its address, so a listener has to copy
  // what it wants to keep.
  CSelectMessage message = ParseOpenArguments(ArgumentText(local));
  if (g_commRing && g_commRing->ringMessage)
    g_commRing->ringMessage(kSelectTopic, 0, &message);
}

} // namespace

// One token names the character, two name character and clip set; none, or three and more, leave
// both fields at their defaults. The arguments "Hero" "Walk" give character Hero and clipSet Walk.
CSelectMessage ParseOpenArguments(const char *arguments) {
  CSelectMessage message;
  if (!arguments || !*arguments)
    return message;
  const std::vector<std::string> tokens = lw::SplitQuotedArgs(arguments);
  if (tokens.size() == 1 || tokens.size() == 2)
    message.character = lw::Trim(tokens[0], "\"");
  if (tokens.size() == 2)
    message.clipSet = lw::Trim(tokens[1], "\"");
  return message;
}

int ActivateHandler(int version, GlobalFunc *global, void *local, void *) {
  return lw::RunActivation(version, LWMASTER_VERSION, global, [&] {
    InitLocaleTexts(global);
    if (local)
      FillHandlerRecord(*static_cast<LWMasterHandler *>(local), reinterpret_cast<void *>(global));
    InitializeComOnce();
    return AFUNC_OK;
  });
}

int ActivateInterface(int version, GlobalFunc *global, void *local, void *) {
  return lw::RunActivation(version, LWMASTER_VERSION, global, [&] {
    LWInterface *record = lw::ClearInterfaceRecord(local);
    auto *instance = record ? static_cast<CPoseClipInstance *>(record->inst) : nullptr;
    // The instance pointer comes back out of the host's record, so it is checked before anything
    // is read through it.
    if (!IsLiveInstance(instance))
      return AFUNC_BADGLOBAL;
    record->panel = lw::BuildFileListXPanel(kServerName, OnFileListButton,
                                            instance->fileListPanel->life.Ticket());
    if (!record->panel)
      return AFUNC_BADGLOBAL;
    instance->mainPanel->Open();
    return AFUNC_OK;
  });
}

int ActivateOpenCommand(int version, GlobalFunc *global, void *local, void *) {
  return lw::RunActivation(version, LWLAYOUTGENERIC_VERSION, global, [&] {
    // Applying the handler comes before the copy below, so an instance it adds to the list takes
    // part in the loop. If the list stays empty, the loop does nothing and the command still
    // returns AFUNC_OK.
    if (g_poseClipInstances.empty())
      lw::EvalCommandF("ApplyServer %s %s", "MasterHandler", kServerName);
    // A copy: opening panels and ring listeners run host callbacks.
    const std::vector<CPoseClipInstance *> instances = g_poseClipInstances;
    for (CPoseClipInstance *instance : instances)
      if (IsLiveInstance(instance))
        OpenAndSelect(*instance, static_cast<const LWLayoutGeneric *>(local));
    return AFUNC_OK;
  });
}

} // namespace lwp::poseclip
