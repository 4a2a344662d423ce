/*
 * Carries a pose clip instance through its life in the host: creation, loading, scene events,
 * saving and destruction. The host holds the instance as an opaque pointer, which each callback
 * casts back after a null check. Creation lists the instance and attaches it to the ring, and
 * destruction undoes both before deleting it. Saving writes just the file paths, so loading has to
 * read the characters again from the listed files.
 */
#include "PoseClipHandler.h"

#include "ClipPoseXml.h"
#include "PoseClipFileList.h"
#include "PoseClipInstance.h"
#include "PoseClipRing.h"
#include "PoseClipTexts.h"

#include "../common/CallbackGuard.h"
#include "../common/SceneState.h"
#include "../common/SharedCallbacks.h"
#include "../common/TextFunctions.h"
#include "../common/lwtool2.h"

#include <lwcommring.h>
#include <lwhost.h>

#include <algorithm>
#include <cstring>

uint8_t g_comInitialized = 0;

namespace lwp::poseclip {

namespace {

CPoseClipInstance *Self(LWInstance instance) {
  return static_cast<CPoseClipInstance *>(instance);
}

LWInstanceFuncs g_instanceFuncs = {};

// Reads one listed clipPose file into the library; a file that cannot be read or parsed is
// passed over without a message.
void LoadListedFile(CPoseClipInstance &self, const std::string &path) {
  CClipPoseFile file;
  if (path.empty() || !LoadClipPoseFile(path, file))
    return;
  NameLegacyCharacters(file, lw::ExtractFileName(path));
  // The first three kinds are appended alike, and nothing is resolved here: the bindings wait for
  // the scene-ready event, when ResolveOnce runs. A pose file adds no characters and only brings
  // up a message.
  switch (file.kind) {
  case kAll:
  case kCharacter:
  case kClipSetKind:
    self.characters.insert(self.characters.end(), file.characters.begin(), file.characters.end());
    break;
  case kPose:
    ShowMessage(kUseLoadPose);
    break;
  default:
    ShowMessage(kWrongDataFormat);
    break;
  }
}

void AttachRing(CPoseClipInstance *instance) {
  if (!g_commRing || !g_commRing->ringAttach)
    return;
  instance->ring = g_commRing;
  g_commRing->ringAttach(kSelectTopic, instance, OnSelectRingEvent);
  g_commRing->ringAttach(kKeyControlTopic, instance, OnKeyControlRingEvent);
}

// Through the ring the instance attached to: a later activation that the host refused the ring
// service leaves g_commRing null, and an instance that stayed attached would be called after its
// end.
void DetachRing(CPoseClipInstance *instance) {
  LWCommRingFuncs *ring = instance->ring;
  if (!ring || !ring->ringDetach)
    return;
  // Topic and instance pointer must match the pairs given to ringAttach, so a topic added there
  // needs its detach here.
  ring->ringDetach(kSelectTopic, instance);
  ring->ringDetach(kKeyControlTopic, instance);
  instance->ring = nullptr;
}

} // namespace

LWInstance CreateInstance(void *, void *, LWError *) {
  return lw::GuardCallback(static_cast<LWInstance>(nullptr), [&]() -> LWInstance {
    auto *instance = new CPoseClipInstance();
    g_poseClipInstances.push_back(instance);
    AttachRing(instance);
    return instance;
  });
}

void DestroyInstance(LWInstance instance) {
  lw::GuardCallback([&] {
    if (!instance)
      return;
    // Only a listed instance is detached, and its entry goes before the delete so that the list
    // never holds a dead pointer.
    auto at = std::find(g_poseClipInstances.begin(), g_poseClipInstances.end(), Self(instance));
    if (at != g_poseClipInstances.end()) {
      DetachRing(Self(instance));
      g_poseClipInstances.erase(at);
    }
    delete Self(instance);
  });
}

LWError LoadInstance(LWInstance instance, const LWLoadState *state) {
  return lw::GuardCallback(static_cast<LWError>(nullptr), [&]() -> LWError {
    if (!instance || !state)
      return nullptr;
    CPoseClipInstance &self = *Self(instance);
    lw::LoadFileList(*state, self.fileListPanel->paths);
    // A copy: the error boxes run host callbacks, which may also end the instance.
    const std::vector<std::string> paths = self.fileListPanel->paths;
    const lw::CLiveGuard alive = self.Guard();
    // The guard is asked again before each file, and self must not be used once it fails. An
    // unreadable file does not stop the loop: if the second of three fails, the first and third
    // are still loaded.
    for (size_t i = 0; i < paths.size() && alive; ++i)
      LoadListedFile(self, paths[i]);
    return nullptr;
  });
}

LWError SaveInstance(LWInstance instance, const LWSaveState *state) {
  return lw::GuardCallback(static_cast<LWError>(nullptr), [&]() -> LWError {
    if (instance && state)
      lw::SaveFileList(*state, Self(instance)->fileListPanel->paths);
    return nullptr;
  });
}

const char *DescribeInstance(LWInstance instance) {
  return lw::GuardCallback(static_cast<const char *>(""), [&]() -> const char * {
    if (!instance)
      return "";
    // The text is kept in the instance because the host receives a bare pointer, which a local
    // string would leave dangling. The format pads the minor number to two digits, so 5 would read
    // 05.
    std::string &text = Self(instance)->description;
    text = lw::StrPrintf("%s(%d.%02d)", kServerName, 1, 50);
    return text.c_str();
  });
}

double OnMasterEvent(LWInstance instance, const LWMasterAccess *access) {
  return lw::GuardCallback(0.0, [&] {
    if (!instance || !access)
      return 0.0;
    CPoseClipInstance &self = *Self(instance);
    switch (access->eventCode) {
    case LWEVNT_COMMAND:
      // The name may stand anywhere in the command text. The null test comes first because strstr
      // must not be given a null pointer.
      if (access->eventData &&
          std::strstr(static_cast<const char *>(access->eventData), "LoadFromScene"))
        self.UpdateStoredNames();
      break;
    case LWEVNT_NOTIFY_SCENE_READY:
      self.ResolveOnce();
      break;
    case LWEVNT_NOTIFY_ITEM_ADDED:
    case LWEVNT_NOTIFY_ITEM_RENAMED:
      // Names are only collected here, one event at a time; ApplyRenamedItems handles them
      // together when the host reports the end of the run.
      self.RememberRenamedItem(static_cast<LWItemID>(access->eventData));
      break;
    case LWEVNT_NOTIFY_ITEMS_ADDED:
    case LWEVNT_NOTIFY_RENAMES_DONE:
      self.ApplyRenamedItems();
      break;
    default:
      break;
    }
    return 0.0;
  });
}

void FillHandlerRecord(LWMasterHandler &record, void *priv) {
  // The values are positional and must follow the field order of LWInstanceFuncs. The record keeps
  // just the table's address, so the table has to outlive this call.
  g_instanceFuncs = {priv,         CreateInstance, DestroyInstance, lwp::CopyInstance,
                     LoadInstance, SaveInstance,   DescribeInstance};
  record = {&g_instanceFuncs, nullptr, LWMAST_SCENE, OnMasterEvent, lw::ReturnTwo};
}

} // namespace lwp::poseclip
