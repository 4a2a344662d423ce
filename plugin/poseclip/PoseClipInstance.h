// One pose clip master-handler instance: the character library of a scene, its four panels, the
// bookkeeping that lets bindings follow renamed items, and the process-wide list of instances.
#pragma once

#include "PoseClipRecords.h"

#include "../common/LiveObjects.h"

#include <lwcommring.h>
#include <lwrender.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lwp::poseclip {

class CPoseClipEditPanel;
class CPoseClipPanel;
class CMirrorPanel;
class CFileListPanel;

class CPoseClipInstance {
public:
  // An empty library and four panel objects without LWPanels panels; `changed` set.
  CPoseClipInstance();
  CPoseClipInstance(const CPoseClipInstance &) = delete;
  CPoseClipInstance &operator=(const CPoseClipInstance &) = delete;
  // Closes, then destroys, every LWPanels panel that exists: edit, main, mirror, File list.
  ~CPoseClipInstance();

  // Orders the characters (CharacterLess), then every character's clip sets and every clip
  // set's poses by name (NameLess).
  static void Sort(CharacterList &characters);

  // After an edit: sets `changed` and refreshes the open edit, main and mirror panels, in this
  // order, except `caller` (a panel object, the instance itself or null: then all of them).
  void NotifyChanged(const void *caller);
  // Resolves the bindings of every character once, at the first scene notification that asks
  // for it; later calls do nothing.
  void ResolveOnce();
  // Every binding takes the current names of the items it is resolved to (a binding without a
  // handle, or whose handle names nothing, keeps its stored name).
  void UpdateStoredNames();
  // Sets `changed`; remembers the part of the item's name before its last " (".
  void RememberRenamedItem(LWItemID item);
  // With remembered parts: every binding whose stored item (object) name starts with one takes
  // the current name of its item (object); then the parts are forgotten.
  void ApplyRenamedItems();

  std::string description; // the line last returned to the host
  CharacterList characters;
  std::unique_ptr<CPoseClipEditPanel> editPanel;
  std::unique_ptr<CPoseClipPanel> mainPanel;
  std::unique_ptr<CMirrorPanel> mirrorPanel;
  std::unique_ptr<CFileListPanel> fileListPanel; // holds the File list the scene saves
  std::vector<std::string> renameStems;
  uint8_t namesResolved = 0;       // 1 after the first resolving notification
  uint8_t changed = 1;             // the library or selection changed since the history was reset
  LWCommRingFuncs *ring = nullptr; // the ring its listeners are attached to; null when none
  // Registers the instance while it lives; its panels live exactly as long. Code returning from
  // a modal call asks a guard of it (Guard) before it touches the instance or its panels again.
  lw::CLifeMark life{this};

  lw::CLiveGuard Guard() const { return lw::CLiveGuard(life); }
};

// True when the instance is in g_poseClipInstances.
bool IsLiveInstance(const CPoseClipInstance *instance);

} // namespace lwp::poseclip

// Every live instance in creation order; only the Open command walks it.
extern std::vector<lwp::poseclip::CPoseClipInstance *> g_poseClipInstances;
