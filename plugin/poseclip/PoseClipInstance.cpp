/*
 * Holds the pose library together with its panels, and keeps stored item names in step with the
 * host. Renames are handled in two stages: RememberRenamedItem collects name stems, and
 * ApplyRenamedItems later rereads the names of bindings that start with one. It walks characters,
 * clip sets, clones and bindings in the same way as UpdateStoredNames, which rereads them without
 * a filter. Edits go through NotifyChanged, which raises `changed` and redraws the open panels;
 * nothing here lowers that flag.
 */
#include "PoseClipInstance.h"

#include "PoseClipEditPanel.h"
#include "PoseClipFileList.h"
#include "PoseClipMirror.h"
#include "PoseClipPanel.h"

#include "../common/HostText.h"
#include "../common/lwtool2.h"

#include <lwpanel.h>

#include <algorithm>

std::vector<lwp::poseclip::CPoseClipInstance *> g_poseClipInstances;

namespace lwp::poseclip {

namespace {

// The host's name of the item; "" for a null handle (the host is not asked) or one that names
// nothing.
std::string CurrentName(LWItemID item) {
  return item ? lw::HostText(lw::ItemInfo().name(item)) : std::string();
}

void TakeCurrentName(std::string &stored, LWItemID item) {
  std::string name = CurrentName(item);
  if (!name.empty())
    stored = std::move(name);
}

bool StartsWith(const std::string &text, const std::string &stem) {
  return text.size() >= stem.size() && text.compare(0, stem.size(), stem) == 0;
}

template <class F> void ForEachBinding(CharacterList &characters, F &&visit) {
  for (CPoseCharacter &character : characters)
    for (CClipSet &set : character.clipSets)
      for (BindList &maps : set.cloneMaps)
        for (CBindMap &map : maps)
          visit(map);
}

// Without the panel service (refused at a later activation) the host's own end of the panel is
// left to the host: a destructor throws nothing.
void DestroyPanel(LWPanelID &panel) {
  if (!panel || !g_panelFuncs)
    return;
  g_panelFuncs->close(panel);
  g_panelFuncs->destroy(panel);
  panel = nullptr;
}

template <class Panel> bool ShowsOpen(const Panel &panel, const void *caller) {
  return panel.panel && panel.isOpen && &panel != caller;
}

} // namespace

// The panels receive `this` before renameStems and the members declared after it are initialised,
// so a panel constructor must not read those.
CPoseClipInstance::CPoseClipInstance()
    : editPanel(std::make_unique<CPoseClipEditPanel>(this)),
      mainPanel(std::make_unique<CPoseClipPanel>(this)),
      mirrorPanel(std::make_unique<CMirrorPanel>(this)),
      fileListPanel(std::make_unique<CFileListPanel>(this)) {}

// The body runs before the unique_ptr members are released, so the panel objects that hold the
// host handles still exist here.
CPoseClipInstance::~CPoseClipInstance() {
  DestroyPanel(editPanel->panel);
  DestroyPanel(mainPanel->panel);
  DestroyPanel(mirrorPanel->panel);
  DestroyPanel(fileListPanel->panel);
}

void CPoseClipInstance::Sort(CharacterList &list) {
  // Sorting moves whole records: an index or pointer into these lists taken earlier may name
  // another entry afterwards. Entries with equal names have no guaranteed order among themselves.
  std::sort(list.begin(), list.end(), CharacterLess);
  for (CPoseCharacter &character : list) {
    std::sort(character.clipSets.begin(), character.clipSets.end(),
              [](const CClipSet &a, const CClipSet &b) { return NameLess(a.name, b.name); });
    for (CClipSet &set : character.clipSets)
      std::sort(set.poses.begin(), set.poses.end(),
                [](const CClipData &a, const CClipData &b) { return NameLess(a.name, b.name); });
  }
}

void CPoseClipInstance::NotifyChanged(const void *caller) {
  changed = 1;
  if (ShowsOpen(*editPanel, caller))
    editPanel->Refresh();
  if (ShowsOpen(*mainPanel, caller))
    mainPanel->Refresh();
  if (ShowsOpen(*mirrorPanel, caller))
    mirrorPanel->Refresh();
}

void CPoseClipInstance::ResolveOnce() {
  if (namesResolved)
    return;
  for (CPoseCharacter &character : characters)
    ResolveClipSets(character.clipSets);
  // The null caller excludes no panel, so each open one redraws with the bindings just resolved.
  NotifyChanged(nullptr);
  namesResolved = 1;
  changed = 1;
}

void CPoseClipInstance::UpdateStoredNames() {
  ForEachBinding(characters, [](CBindMap &map) {
    TakeCurrentName(map.item, map.itemId);
    TakeCurrentName(map.object, map.objectId);
  });
}

void CPoseClipInstance::RememberRenamedItem(LWItemID item) {
  changed = 1;
  const std::string name = CurrentName(item);
  // The last " (" counts, so "Arm (L) (2)" leaves the stem "Arm (L)". A name without one adds no
  // stem.
  const size_t at = name.rfind(" (");
  if (at != std::string::npos)
    renameStems.push_back(name.substr(0, at));
}

void CPoseClipInstance::ApplyRenamedItems() {
  if (renameStems.empty())
    return;
  changed = 1;
  for (const std::string &stem : renameStems)
    ForEachBinding(characters, [&](CBindMap &map) {
      // The prefix test may catch too much, as "Null" also matches "NullHand". That does no harm,
      // because each binding rereads the name of its own handle and never takes the stem.
      if (StartsWith(map.item, stem))
        TakeCurrentName(map.item, map.itemId);
      if (StartsWith(map.object, stem))
        TakeCurrentName(map.object, map.objectId);
    });
  renameStems.clear();
}

// Compares addresses without dereferencing the argument, so a pointer to an instance that is
// already gone may be passed.
bool IsLiveInstance(const CPoseClipInstance *instance) {
  return instance && std::find(g_poseClipInstances.begin(), g_poseClipInstances.end(), instance) !=
                         g_poseClipInstances.end();
}

} // namespace lwp::poseclip
