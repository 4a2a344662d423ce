/*
 * Runs the life of a character select instance for the host. Creation enters it in
 * g_charSelectInstances, and destruction takes it out again before freeing it. A save writes the
 * File list paths and no characters, so a load reads the listed files again to fill the instance.
 */
#include "CharSelectHandler.h"
#include "CharSelectInstance.h"

#include "../common/CallbackGuard.h"
#include "../common/SceneState.h"
#include "../common/SharedCallbacks.h"
#include "../common/lwtool2.h"

#include <cstdio>
#include <string>

namespace lwp::csp {

namespace {

CCharSelectInstance *Self(LWInstance instance) {
  return static_cast<CCharSelectInstance *>(instance);
}

// Later entries move down one slot, which keeps creation order: with A, B, C and B removed, C
// moves to slot 1 and the count becomes 2. An instance that is not listed changes nothing.
void RemoveFromList(const CCharSelectInstance *instance) {
  const uint32_t count = g_charSelectInstances.GetCount();
  for (uint32_t i = 0; i < count; ++i) {
    if (g_charSelectInstances.GetAt(i) != instance)
      continue;
    for (uint32_t k = i + 1; k < count; ++k)
      g_charSelectInstances.SetAt(k - 1, g_charSelectInstances.GetAt(k));
    g_charSelectInstances.SetSize(count - 1);
    return;
  }
}

// Static because the host's record points to it after the activation has returned.
LWInstanceFuncs g_instanceFuncs = {};

} // namespace

LWInstance CreateInstance(void *, void *, LWError *) {
  return lw::GuardCallback(static_cast<LWInstance>(nullptr), [&]() -> LWInstance {
    auto *instance = new CCharSelectInstance();
    g_charSelectInstances.Add(instance);
    return instance;
  });
}

void DestroyInstance(LWInstance instance) {
  lw::GuardCallback([&] {
    if (!instance)
      return;
    // Unlisted first, so that IsLiveInstance and the Open command cannot find an instance whose
    // destructor is running.
    RemoveFromList(Self(instance));
    delete Self(instance);
  });
}

LWError LoadInstance(LWInstance instance, const LWLoadState *state) {
  return lw::GuardCallback(static_cast<LWError>(nullptr), [&]() -> LWError {
    if (!instance || !state)
      return nullptr;
    CCharSelectInstance &self = *Self(instance);
    lw::LoadFileList(*state, self.fileList.paths);
    char format[kFormatTextSize] = "";
    // A file is read aside: its message box and picture questions may end the instance.
    const lw::CLiveGuard alive(self.life);
    // `alive` is tested before the File list is touched, because the list is a member of the
    // instance and ends with it.
    for (uint32_t i = 0; alive && i < self.fileList.paths.GetCount(); ++i) {
      const std::string path = self.fileList.paths.GetAt(i).Text();
      CharacterList read;
      // A file that fails is passed over and the next one is still tried. `alive` is asked again
      // after the read, before the instance's images and characters are used.
      if (path.empty() || LoadXmlFileInto(read, path, format) != 1 || !alive)
        continue;
      // Each read's own format decides the conversion of the characters it appended.
      AppendWithImages(self.images, self.characters, read, format, &alive);
    }
    return nullptr;
  });
}

LWError SaveInstance(LWInstance instance, const LWSaveState *state) {
  return lw::GuardCallback(static_cast<LWError>(nullptr), [&]() -> LWError {
    if (instance && state)
      lw::SaveFileList(*state, Self(instance)->fileList.paths);
    return nullptr;
  });
}

const char *DescribeInstance(LWInstance instance) {
  return lw::GuardCallback(static_cast<const char *>(""), [&]() -> const char * {
    if (!instance)
      return "";
    char *text = Self(instance)->description;
    // The buffer is the instance's own, so the text outlives this call.
    std::snprintf(text, kDescriptionSize, "%s(%d.%02d)", kServerName, 1, 50);
    return text;
  });
}

double OnMasterEvent(LWInstance, const LWMasterAccess *) {
  return 0.0;
}

void FillHandlerRecord(LWMasterHandler &record, void *priv) {
  g_instanceFuncs = {priv,         CreateInstance, DestroyInstance, lwp::CopyInstance,
                     LoadInstance, SaveInstance,   DescribeInstance};
  record = {&g_instanceFuncs, nullptr, LWMAST_SCENE, OnMasterEvent, lw::ReturnZero};
}

} // namespace lwp::csp
