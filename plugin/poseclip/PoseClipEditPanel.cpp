// The edit panel: building and opening it, the selection of character, clip set and pose, and
// the character, clip-set and pose operations. The bound-item and channel lists are in
// PoseClipEditBindings.cpp.
//
// Sections: control table and callbacks; building and opening; selection; characters; clip
// sets; poses; hand-overs; popup items.
#include "PoseClipEditPanel.h"
#include "PoseClipAskName.h"
#include "PoseClipBinding.h"
#include "PoseClipEditSeams.h"
#include "PoseClipInstance.h"
#include "PoseClipMirror.h"

#include "../common/CallbackGuard.h"
#include "../common/PanelValues.h"
#include "../common/lwtool2.h"

#include <algorithm>
#include <numeric>

namespace lwp::poseclip {

namespace {

using Member = void (CPoseClipEditPanel::*)();

// The edit panel behind a callback's user data (its ticket), or null when it has ended.
CPoseClipEditPanel *LivePanel(void *data) {
  return lw::FindLive<CPoseClipEditPanel>(data);
}

// --- Control table and callbacks -----------------------------------------------------------------

// The item callbacks of the popups and lists, each answering through one member of the panel.
template <int (CPoseClipEditPanel::*count)() const> int CountFn(void *data) {
  // The member is a template argument, so each instance is a plain function the host can call,
  // with the panel's ticket as user data. An ended panel reports no items.
  return lw::GuardCallback(0, [&] {
    const CPoseClipEditPanel *self = LivePanel(data);
    return self ? (self->*count)() : 0;
  });
}
template <const char *(CPoseClipEditPanel::*name)(int) const>
const char *NameFn(void *data, int index) {
  return lw::GuardCallback<const char *>("", [&] {
    const CPoseClipEditPanel *self = LivePanel(data);
    return self ? (self->*name)(index) : "";
  });
}
const char *ChannelCellFn(void *data, int row, int column) {
  return lw::GuardCallback<const char *>("", [&] {
    const CPoseClipEditPanel *self = LivePanel(data);
    return self ? self->ChannelCell(row, column) : "";
  });
}
int ChannelColumnWidthFn(void *, int column) {
  // Two columns of 150 pixels; the width 0 for a further index tells the host that there are no
  // more columns.
  return column == 0 || column == 1 ? 150 : 0;
}

enum class Kind { Popup, Button, Toggle, List, MultiList };

// One row of the control table. Its position is the control's EEditControl value, so a row moved
// or inserted without the same change in the enum ties events to the wrong control. The callbacks
// count and name serve popups and the plain list; the multi-column list gets its own in
// AddControl.
struct ControlSpec {
  Kind kind;
  const char *label;
  int width, x, y;
  void (*event)(CPoseClipEditPanel *self); // what the control's event runs
  LWPanCountFunc *count = nullptr;
  LWPanNameFunc *name = nullptr;
};

// Wraps a member without arguments as the plain function pointer that the table stores.
template <Member member> void Run(CPoseClipEditPanel *self) {
  (self->*member)();
}
template <EEditControl toggle> void RunToggle(CPoseClipEditPanel *self) {
  self->OnToggle(toggle);
}
void RunBindItem(CPoseClipEditPanel *self) {
  // A control the host did not make reads as -1, the same value ResetLists uses for no chosen row.
  self->OnBindItem(self->controls[kBindItemList]
                       ? lwp::lwpanel::GetControlInt(self->controls[kBindItemList], CTL_VALUE)
                       : -1);
}
void RunChannel(CPoseClipEditPanel *self) {
  self->OnChannel(self->controls[kChannelList]
                      ? lwp::lwpanel::GetControlInt(self->controls[kChannelList], CTL_VALUE)
                      : -1);
}

using P = CPoseClipEditPanel;

// In the order of EEditControl.
const ControlSpec kControls[kEditControlCount] = {
    {Kind::Popup, "Character", 160, 12, 10, Run<&P::OnCharacter>, CountFn<&P::CharacterCount>,
     NameFn<&P::CharacterName>},
    {Kind::Button, "New", 40, 235, 10, Run<&P::OnNewCharacter>},
    {Kind::Button, "Del", 40, 275, 10, Run<&P::OnDeleteCharacter>},
    {Kind::Button, "Rename", 64, 315, 10, Run<&P::OnRenameCharacter>},
    {Kind::Button, "Control", 64, 379, 10, Run<&P::OnClipSetControl>},
    {Kind::Button, "Clone", 64, 443, 10, Run<&P::OnClone>},
    {Kind::Popup, "Set", 160, 48, 35, Run<&P::OnClipSet>, CountFn<&P::ClipSetCount>,
     NameFn<&P::ClipSetName>},
    {Kind::Button, "New", 40, 235, 35, Run<&P::OnNewClipSet>},
    {Kind::Button, "Del", 40, 275, 35, Run<&P::OnDeleteClipSet>},
    {Kind::Button, "Rename", 64, 315, 35, Run<&P::OnRenameClipSet>},
    {Kind::Button, "Repose", 64, 379, 35, Run<&P::OnReposeClipSet>},
    {Kind::Popup, "Pose", 160, 40, 60, Run<&P::OnPose>, CountFn<&P::PoseCount>,
     NameFn<&P::PoseName>},
    {Kind::Button, "New", 40, 235, 60, Run<&P::OnNewPose>},
    {Kind::Button, "Del", 40, 275, 60, Run<&P::OnDeletePose>},
    {Kind::Button, "Rename", 64, 315, 60, Run<&P::OnRenamePose>},
    {Kind::Button, "Repose", 64, 379, 60, Run<&P::OnReposePose>},
    {Kind::Button, "Load", 80, 10, 95, P::OnLoad},
    {Kind::Button, "Load append", 80, 90, 95, P::OnLoadAppend},
    {Kind::Button, "Load pose", 80, 170, 95, P::OnLoadPose},
    {Kind::Button, "Save all", 80, 10, 115, P::OnSaveAll},
    {Kind::Button, "Save char", 80, 90, 115, P::OnSaveCharacter},
    {Kind::Button, "Save set", 80, 170, 115, P::OnSaveClipSet},
    {Kind::Button, "Save pose", 80, 250, 115, P::OnSavePose},
    {Kind::Button, "Item add", 80, 10, 140, Run<&P::OnItemAdd>},
    {Kind::Button, "Item del", 80, 90, 140, Run<&P::OnItemDelete>},
    {Kind::Toggle, "T", 20, 180, 140, RunToggle<kToggleT>},
    {Kind::Toggle, "R", 20, 200, 140, RunToggle<kToggleR>},
    {Kind::Toggle, "S", 20, 220, 140, RunToggle<kToggleS>},
    {Kind::Toggle, "M", 20, 240, 140, RunToggle<kToggleM>},
    {Kind::Button, "Morph Import", 100, 280, 140, Run<&P::OnMorphImport>},
    {Kind::List, "Set Bind Items", 130, 10, 170, RunBindItem, CountFn<&P::BindItemCount>,
     NameFn<&P::BindItemName>},
    {Kind::Button, "Item del", 100, 10, 335, Run<&P::OnBindItemDelete>},
    {Kind::MultiList, "Channel", 130, 160, 170, RunChannel},
    {Kind::Button, "Channel del", 100, 160, 335, Run<&P::OnChannelDelete>},
};

// The one event callback of the controls. It finds the control's index by comparing handles and
// runs the table row of that index.
void ControlEvent(LWControl *control, void *data) {
  lw::GuardCallback([&] {
    CPoseClipEditPanel *self = LivePanel(data);
    if (!self || !control)
      return;
    for (uint32_t i = 0; i < kEditControlCount; ++i)
      if (self->controls[i] == control) {
        kControls[i].event(self);
        // Leave at once: the operation may have run a dialog during which the panel ended, so self
        // must not be read for another turn of the loop.
        return;
      }
  });
}

void CloseEvent(LWPanelID, void *data) {
  lw::GuardCallback([&] {
    // Closing just clears the flag. The panel and its controls stay, and the next Open shows them
    // again.
    if (CPoseClipEditPanel *self = LivePanel(data))
      self->isOpen = 0;
  });
}

void ResizeEvent(LWPanelID, void *data, int width, int height) {
  lw::GuardCallback([&] {
    if (CPoseClipEditPanel *self = LivePanel(data))
      self->OnResize(width, height);
  });
}

// Makes one control from its table row. The type string and the descriptor member filled in must
// belong together, since the host reads the shared descriptor according to the type. A null result
// is passed on and ends up in the panel's control array, whose users test for it.
LWControl *AddControl(LWPanelID panel, const ControlSpec &spec) {
  LWPanControlDesc &d = lwp::lwpanel::g_ctlDesc;
  // The descriptor is one shared object, so it is emptied first; otherwise fields of the control
  // made before could remain in it.
  d = {};
  const char *type = "ButtonControl";
  switch (spec.kind) {
  case Kind::Popup:
    type = "CustomPopupControl";
    d.customPopup = {LWT_POPUP, spec.width, spec.count, spec.name};
    break;
  case Kind::Button:
    d.area = {LWT_AREA, spec.width, 0};
    break;
  case Kind::Toggle:
    type = "BoolButtonControl";
    d.generic = {LWT_BOOLEAN, spec.width};
    break;
  case Kind::List:
    type = "ListBoxControl";
    d.listbox = {LWT_POPUP, spec.width, 6, 0, spec.count, spec.name};
    break;
  case Kind::MultiList:
    type = "MultiListBoxControl";
    d.multiList = {
        LWT_MLIST,     spec.width,          6, 0, CountFn<&CPoseClipEditPanel::ChannelCount>,
        ChannelCellFn, ChannelColumnWidthFn};
    break;
  }
  LWControl *control = lw::PanelFuncs().addControl(panel, type, &d, spec.label);
  if (control) {
    lwp::lwpanel::SetControlInt(control, CTL_X, spec.x);
    lwp::lwpanel::SetControlInt(control, CTL_Y, spec.y);
  }
  return control;
}

// The first "<stem><i>" for i = 1, 2, ... that `taken` does not know; the 9998th at most.
template <class Taken> std::string ProposeName(const char *format, Taken &&taken) {
  // With Set1 and Set2 taken the result is Set3. If all 9998 candidates are taken, the last one is
  // proposed although it is in use; the user can still change it in the dialog.
  std::string name;
  for (int i = 1; i <= 9998; ++i) {
    name = lw::Format(format, i);
    if (!taken(name))
      break;
  }
  return name;
}

bool InRange(uint32_t index, size_t count) {
  // The common test of a selection index. It relies on kNoIndex lying beyond any list, so that
  // nothing selected and an outdated index take the same path.
  return size_t{index} < count;
}

int AsInt(uint32_t index) {
  return static_cast<int>(index);
}

} // namespace

// --- Building and opening ------------------------------------------------------------------------

void CPoseClipEditPanel::Create() {
  // The panel is built once; later calls return here, so a reopened panel keeps its controls and
  // its selection.
  if (panel)
    return;
  LWPanelFuncs &panels = lw::PanelFuncs();
  // The title is a member, so the pointer given to the host stays valid after this call.
  title = lw::Format("%s(Edit)", "KZ:PoseClip");
  panel = panels.create(title.c_str(), &panels);
  if (!panel)
    return;
  for (uint32_t i = 0; i < kEditControlCount; ++i)
    controls[i] = AddControl(panel, kControls[i]);
  // Events are attached after the whole array is filled, because ControlEvent looks a control up
  // in it. The user data is the ticket and not the panel's address: a callback that arrives after
  // the panel has ended finds nothing instead of a dangling pointer.
  for (LWControl *control : controls)
    if (control) {
      lwp::lwpanel::SetControlPtr(control, CTL_USERDATA, life.Ticket());
      lwp::lwpanel::SetControlPtr(control, CTL_USEREVENT, reinterpret_cast<void *>(ControlEvent));
    }
  // Clip set and pose start unselected; Refresh chooses them from the actual lists. The toggles,
  // in contrast, are set from the members, which hold their state.
  clipSet = pose = kNoIndex;
  SetValue(kClipSetPopup, 0);
  SetValue(kPosePopup, 0);
  SetValue(kToggleT, AsInt(usePosition));
  SetValue(kToggleR, AsInt(useRotation));
  SetValue(kToggleS, AsInt(useScale));
  SetValue(kToggleM, AsInt(useMorph));
  panels.set(panel, PAN_USERDATA, life.Ticket());
  panels.set(panel, PAN_USERCLOSE, reinterpret_cast<void *>(CloseEvent));
  panels.set(panel, PAN_USERRESIZE, reinterpret_cast<void *>(ResizeEvent));
  // The host takes these numbers by address. The same pair serves as minimum and as first size, so
  // the panel can grow from here but not shrink.
  int w = 524, h = 310;
  panels.set(panel, PAN_MINW, &w);
  panels.set(panel, PAN_MINH, &h);
  panels.set(panel, PAN_W, &w);
  panels.set(panel, PAN_H, &h);
}

void CPoseClipEditPanel::Open() {
  Create();
  if (!panel)
    return;
  // The data may have changed while the panel was closed, so selection and lists are put in order
  // before it appears.
  Refresh();
  // Without the blocking flag the call returns while the panel is up; isOpen takes the host's
  // answer and CloseEvent clears it later.
  isOpen = static_cast<uint32_t>(lw::PanelFuncs().open(panel, PANF_NOBUTT | PANF_RESIZE));
}

void CPoseClipEditPanel::OnResize(int width, int height) {
  // The width is split into two lists with 10 pixels at both sides and between them. For width
  // 524, half is 247: the lists start at 10 and 267, and the right one ends at 514.
  const int half = (width - 30) / 2;
  LWControl *items = controls[kBindItemList];
  LWControl *channels = controls[kChannelList];
  if (!items || !channels)
    return;
  using lwp::lwpanel::GetControlInt;
  using lwp::lwpanel::SetControlInt;
  for (auto [list, x] : {std::pair{items, 10}, std::pair{channels, half + 20}}) {
    SetControlInt(list, CTL_X, x);
    SetControlInt(list, CTL_Y, 170);
    SetControlInt(list, CTL_W, half);
    // Of the height, 200 pixels go to the controls above and the delete buttons below: a panel 310
    // high gets lists 110 high.
    SetControlInt(list, CTL_H, height - 200);
  }
  // The height is read back from the host, not reused from the calculation. When it is 110 the
  // delete buttons go to 275, each at the left edge of its list.
  const int y2 = GetControlInt(items, CTL_H) + 165;
  for (auto [button, list] :
       {std::pair{kBindItemDelete, items}, std::pair{kChannelDelete, channels}})
    if (controls[button]) {
      SetControlInt(controls[button], CTL_X, GetControlInt(list, CTL_X));
      SetControlInt(controls[button], CTL_Y, y2);
    }
  channels->draw(channels, DR_RENDER);
}

// --- Selection -----------------------------------------------------------------------------------

const CPoseCharacter *CPoseClipEditPanel::CurrentCharacter() const {
  // The pointer leads into the instance's vector. Adding, erasing or sorting characters
  // invalidates it, and so may a dialog, which is why the operations look it up again afterwards.
  return InRange(character, instance->characters.size()) ? &instance->characters[character]
                                                         : nullptr;
}

const CClipSet *CPoseClipEditPanel::CurrentClipSet() const {
  const CPoseCharacter *c = CurrentCharacter();
  // Each level is tested under the one above it, so an invalid character also means no clip set,
  // whatever clipSet holds.
  return c && InRange(clipSet, c->clipSets.size()) ? &c->clipSets[clipSet] : nullptr;
}

CClipSet *CPoseClipEditPanel::CurrentClipSet() {
  // Reuses the const lookup. Dropping const is allowed because the clip set found belongs to the
  // instance's modifiable character list.
  return const_cast<CClipSet *>(std::as_const(*this).CurrentClipSet());
}

void CPoseClipEditPanel::ClampPose() {
  const CClipSet *set = CurrentClipSet();
  const size_t poses = set ? set->poses.size() : 0;
  // A valid index is kept; otherwise the first pose is chosen, or none in an empty set. Index 4 in
  // a set of three poses becomes 0. The popup shows 0 in both fallback cases, so the member pose,
  // not the popup, tells whether there is a selection.
  if (!InRange(pose, poses)) {
    pose = poses ? 0 : kNoIndex;
    SetValue(kPosePopup, 0);
  } else {
    SetValue(kPosePopup, AsInt(pose));
  }
}

// Brings clip set and pose back into range after the character or its lists changed. The clip set
// has to be settled first, because ClampPose takes its pose count from the current one.
void CPoseClipEditPanel::ClampClipSet() {
  const CPoseCharacter *c = CurrentCharacter();
  const size_t sets = c ? c->clipSets.size() : 0;
  if (InRange(clipSet, sets)) {
    SetValue(kClipSetPopup, AsInt(clipSet));
    ClampPose();
  } else if (!sets) {
    clipSet = pose = kNoIndex;
    SetValue(kClipSetPopup, 0);
    SetValue(kPosePopup, 0);
  } else {
    // The pose index is not reset here: ClampPose keeps it when the first set has a pose of that
    // number.
    clipSet = 0;
    SetValue(kClipSetPopup, 0);
    ClampPose();
  }
}

// Repairs the selection from the top down, then redraws what depends on it. The operations call it
// after changing the data, and it can also be called before the panel is built, when it does
// nothing.
void CPoseClipEditPanel::Refresh() {
  if (!panel)
    return;
  const size_t count = instance->characters.size();
  if (InRange(character, count)) {
    ClampClipSet();
  } else if (count) {
    character = 0;
    ClampClipSet();
  } else {
    character = clipSet = pose = kNoIndex;
    SetValue(kCharacterPopup, 0);
    SetValue(kClipSetPopup, 0);
    SetValue(kPosePopup, 0);
  }
  RedrawPopups();
  // The bound items depend on the selected clip set, so they are rebuilt after the selection is
  // valid and before their lists are drawn.
  RebuildBindItems();
  Redraw(kBindItemList);
  Redraw(kChannelList);
}

void CPoseClipEditPanel::OnCharacter() {
  const int v = GetValue(kCharacterPopup);
  if (v >= 0 && InRange(uint32_t(v), instance->characters.size())) {
    // The old clip set and pose numbers are carried over to the new character where it has them;
    // ClampClipSet replaces the ones it lacks.
    character = uint32_t(v);
    ClampClipSet();
  } else {
    character = clipSet = pose = kNoIndex;
    SetValue(kCharacterPopup, 0);
    SetValue(kClipSetPopup, 0);
    SetValue(kPosePopup, 0);
  }
  RedrawPopups();
  RebuildBindItems();
  ResetLists();
}

void CPoseClipEditPanel::OnClipSet() {
  const CPoseCharacter *c = CurrentCharacter();
  if (!c)
    return;
  const int v = GetValue(kClipSetPopup);
  // An invalid choice passes through kNoIndex, which ClampClipSet then turns into the first set if
  // the character has one.
  clipSet = v >= 0 && InRange(uint32_t(v), c->clipSets.size()) ? uint32_t(v) : kNoIndex;
  ClampClipSet();
  Redraw(kClipSetPopup);
  Redraw(kPosePopup);
  RebuildBindItems();
  ResetLists();
}

void CPoseClipEditPanel::OnPose() {
  const CClipSet *set = CurrentClipSet();
  if (!set)
    return;
  const int v = GetValue(kPosePopup);
  // Here an invalid popup value leaves the former pose selected, unlike in OnCharacter and
  // OnClipSet.
  if (v >= 0 && InRange(uint32_t(v), set->poses.size()))
    pose = uint32_t(v);
  RebuildBindItems();
  ResetLists();
}

// --- Characters ----------------------------------------------------------------------------------

void CPoseClipEditPanel::OnNewCharacter() {
  std::string name = ProposeName("Character%d", [&](const std::string &n) {
    // The find functions return the list's size when the name is unknown, so a smaller result
    // means taken.
    return FindCharacter(instance->characters, n) < instance->characters.size();
  });
  // The blocking dialog lets the host run other callbacks, and the instance may end meanwhile. The
  // guard is a local, so it can be tested without touching the panel, and that test must stand
  // before the next use of instance. The other operations that open a dialog follow the same
  // pattern.
  const lw::CLiveGuard alive = instance->Guard();
  if (!AskName("New Character", 0, name) || !alive)
    return;
  CharacterList &characters = instance->characters;
  CPoseCharacter added;
  // A character starts with one name. The entry at index 0 must exist, since the popup and
  // renaming read it without a test.
  added.names = {name};
  characters.push_back(std::move(added));
  std::stable_sort(characters.begin(), characters.end(), CharacterLess);
  // Sorting moves the new entry away from the end, so its index is looked up by name.
  character = uint32_t(FindCharacter(characters, name));
  SetValue(kCharacterPopup, AsInt(character));
  // The new character has no clip sets yet; the indices left from the former one would mean
  // nothing.
  clipSet = pose = kNoIndex;
  SetValue(kClipSetPopup, 0);
  SetValue(kPosePopup, 0);
  RedrawPopups();
  Refresh();
  instance->NotifyChanged(this);
}

void CPoseClipEditPanel::OnDeleteCharacter() {
  CharacterList &characters = instance->characters;
  if (!InRange(character, characters.size()))
    return;
  characters.erase(characters.begin() + character);
  if (characters.empty()) {
    character = kNoIndex;
    SetValue(kCharacterPopup, 0);
  } else {
    // The entry before the deleted one is selected: deleting 2 selects 1. Deleting 0 keeps the
    // index 0, which now means the following character. Refresh then brings clip set and pose into
    // range.
    if (character > 0)
      --character;
    SetValue(kCharacterPopup, AsInt(character));
  }
  RedrawPopups();
  Refresh();
  instance->NotifyChanged(this);
}

void CPoseClipEditPanel::OnRenameCharacter() {
  if (!CurrentCharacter())
    return;
  std::string name = CurrentCharacter()->names[0];
  const lw::CLiveGuard alive = instance->Guard();
  // The conditions are in a needed order: the entry first, then whether the instance lives, and
  // last the lookup, which reads the instance. The character may have been removed during the
  // dialog.
  if (!AskName("Rename Character", 0, name) || !alive || !CurrentCharacter())
    return;
  CharacterList &characters = instance->characters;
  // Index 0 is the name the popup shows and the proposal comes from; further names of the
  // character stay as they are.
  characters[character].names[0] = name;
  std::stable_sort(characters.begin(), characters.end(), CharacterLess);
  character = uint32_t(FindCharacter(characters, name));
  SetValue(kCharacterPopup, AsInt(character));
  Redraw(kCharacterPopup);
  Refresh();
  instance->NotifyChanged(this);
}

void CPoseClipEditPanel::OnClipSetControl() {
  const lw::CLiveGuard alive = instance->Guard();
  // The dialog works on the instance's data directly, so the guard is tested before anything is
  // read back.
  RunClipSetControl(*instance, character);
  if (!alive)
    return;
  // The dialog may have renamed the character: sort, and keep the same character selected.
  CharacterList &characters = instance->characters;
  std::vector<size_t> order(characters.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return CharacterLess(characters[a], characters[b]); });
  CharacterList sorted;
  sorted.reserve(characters.size());
  for (size_t k = 0; k < order.size(); ++k) {
    if (order[k] == character)
      character = uint32_t(k);
    sorted.push_back(std::move(characters[order[k]]));
  }
  characters = std::move(sorted);
  if (InRange(character, characters.size()))
    SetValue(kCharacterPopup, AsInt(character));
  Refresh();
  RedrawPopups();
  instance->NotifyChanged(this);
  // The mirror panel is refreshed directly, in addition to the general notice.
  RefreshMirror();
}

void CPoseClipEditPanel::OnClone() {
  const CPoseCharacter *c = CurrentCharacter();
  // The clone editor is not opened for a character without clip sets.
  if (!c || c->clipSets.empty())
    return;
  const lw::CLiveGuard alive = instance->Guard();
  RunCloneEditor(*instance, character);
  if (!alive)
    return;
  instance->NotifyChanged(this);
  RefreshMirror();
}

// --- Clip sets -----------------------------------------------------------------------------------

void CPoseClipEditPanel::OnNewClipSet() {
  if (!CurrentCharacter())
    return;
  // The scene selection is read before the dialog, so the new set binds the items selected when
  // the button was pressed, even if the selection changes while the name is typed.
  const std::vector<LWItemID> selected = lw::GetSelectedItems();
  std::string name = ProposeName("Set%d", [&](const std::string &n) {
    const auto &sets = CurrentCharacter()->clipSets;
    return FindClipSet(sets, n) < sets.size();
  });
  const lw::CLiveGuard alive = instance->Guard();
  if (!AskName("New set", 0, name) || !alive || !CurrentCharacter())
    return;
  CPoseCharacter &c = instance->characters[character];
  // The set is built for as many clones as the character has names and filled completely before it
  // joins the list. The toggles decide which kinds of channels are bound.
  CClipSet set(static_cast<int>(c.names.size()));
  set.AddItemChannels(selected, usePosition, useRotation, useScale, useMorph);
  set.name = name;
  set.PadCloneGroups();
  c.clipSets.push_back(std::move(set));
  // Equal names keep their former order because the sort is stable. Sorting can move the new set,
  // hence the lookup after it.
  std::stable_sort(c.clipSets.begin(), c.clipSets.end(),
                   [](const CClipSet &a, const CClipSet &b) { return NameLess(a.name, b.name); });
  clipSet = uint32_t(FindClipSet(c.clipSets, name));
  SetValue(kClipSetPopup, AsInt(clipSet));
  // A set just made has no poses, so the pose of the former set is dropped.
  pose = kNoIndex;
  SetValue(kPosePopup, 0);
  Redraw(kClipSetPopup);
  Redraw(kPosePopup);
  Refresh();
  instance->NotifyChanged(this);
}

void CPoseClipEditPanel::OnDeleteClipSet() {
  if (!CurrentClipSet())
    return;
  auto &sets = instance->characters[character].clipSets;
  sets.erase(sets.begin() + clipSet);
  if (!sets.empty()) {
    // As with characters, the set before the deleted one is selected, and index 0 stays 0. The
    // pose then restarts at the first one of that set, or at none.
    if (clipSet > 0)
      --clipSet;
    SetValue(kClipSetPopup, AsInt(clipSet));
    pose = sets[clipSet].poses.empty() ? kNoIndex : 0;
  } else {
    clipSet = pose = kNoIndex;
    SetValue(kClipSetPopup, 0);
  }
  SetValue(kPosePopup, 0);
  Redraw(kClipSetPopup);
  Redraw(kPosePopup);
  Refresh();
  instance->NotifyChanged(this);
}

void CPoseClipEditPanel::OnRenameClipSet() {
  if (!CurrentClipSet())
    return;
  std::string name = CurrentClipSet()->name;
  const lw::CLiveGuard alive = instance->Guard();
  if (!AskName("Rename set", 0, name) || !alive || !CurrentClipSet())
    return;
  auto &sets = instance->characters[character].clipSets;
  sets[clipSet].name = name;
  std::stable_sort(sets.begin(), sets.end(),
                   [](const CClipSet &a, const CClipSet &b) { return NameLess(a.name, b.name); });
  // The selection follows the renamed set to its sorted place. The pose index stays valid because
  // the poses move along with their set.
  clipSet = uint32_t(FindClipSet(sets, name));
  SetValue(kClipSetPopup, AsInt(clipSet));
  Redraw(kClipSetPopup);
  Refresh();
  instance->NotifyChanged(this);
}

// Takes the present scene as the new base of the bindings, for each clone separately. Stored pose
// values stay unchanged, but the blend measures them against the base: a pose value of 3.0 at
// scale 1 stands for a change of 2.0 over base 1.0 and of 1.0 over base 2.0.
void CPoseClipEditPanel::OnReposeClipSet() {
  CClipSet *set = CurrentClipSet();
  if (!set)
    return;
  for (BindList &maps : set->cloneMaps)
    for (CBindMap &map : maps)
      map.base = SceneValue(map);
}

// --- Poses ---------------------------------------------------------------------------------------

void CPoseClipEditPanel::OnNewPose() {
  if (!CurrentClipSet())
    return;
  std::string name = ProposeName("Pose%d", [&](const std::string &n) {
    const auto &poses = CurrentClipSet()->poses;
    return FindPose(poses, n) < poses.size();
  });
  const lw::CLiveGuard alive = instance->Guard();
  if (!AskName("New pose", 0, name) || !alive || !CurrentClipSet())
    return;
  // The set is fetched after the dialog; a reference taken before it could point into a list that
  // has since been changed.
  CClipSet &set = *CurrentClipSet();
  set.CapturePose(name);
  std::stable_sort(set.poses.begin(), set.poses.end(),
                   [](const CClipData &a, const CClipData &b) { return NameLess(a.name, b.name); });
  pose = uint32_t(FindPose(set.poses, name));
  SetValue(kPosePopup, AsInt(pose));
  Redraw(kPosePopup);
  Refresh();
  instance->NotifyChanged(this);
}

void CPoseClipEditPanel::OnDeletePose() {
  CClipSet *set = CurrentClipSet();
  if (!set)
    return;
  // Without a valid pose nothing is erased, though the panels are still refreshed and notified.
  if (InRange(pose, set->poses.size())) {
    set->poses.erase(set->poses.begin() + pose);
    if (set->poses.empty()) {
      pose = kNoIndex;
      SetValue(kPosePopup, 0);
    } else {
      if (pose > 0)
        --pose;
      SetValue(kPosePopup, AsInt(pose));
    }
  }
  Redraw(kPosePopup);
  Refresh();
  instance->NotifyChanged(this);
}

void CPoseClipEditPanel::OnRenamePose() {
  const CClipSet *current = CurrentClipSet();
  if (!current || !InRange(pose, current->poses.size()))
    return;
  std::string name = current->poses[pose].name;
  const lw::CLiveGuard alive = instance->Guard();
  if (!AskName("Rename pose", 0, name) || !alive)
    return;
  // The rename checks the pose again after the dialog, because the set or its pose list may have
  // become shorter in the meantime.
  CClipSet *set = CurrentClipSet();
  if (!set || !InRange(pose, set->poses.size()))
    return;
  set->poses[pose].name = name;
  std::stable_sort(set->poses.begin(), set->poses.end(),
                   [](const CClipData &a, const CClipData &b) { return NameLess(a.name, b.name); });
  pose = uint32_t(FindPose(set->poses, name));
  SetValue(kPosePopup, AsInt(pose));
  Redraw(kPosePopup);
  Refresh();
  instance->NotifyChanged(this);
}

// Captures the selected pose anew under its old name, from the bindings of the first clone. Value
// i of a pose belongs to binding i, and the loop ends with the shorter list, so it neither reads
// past the bindings nor lengthens the pose.
void CPoseClipEditPanel::OnReposePose() {
  CClipSet *set = CurrentClipSet();
  if (!set || !InRange(pose, set->poses.size()) || set->cloneMaps.empty())
    return;
  std::vector<double> &values = set->poses[pose].values;
  const BindList &maps = set->cloneMaps[0];
  for (size_t i = 0; i < maps.size() && i < values.size(); ++i)
    values[i] = SceneValue(maps[i]);
}

// --- Hand-overs ----------------------------------------------------------------------------------

void CPoseClipEditPanel::OnMorphImport() {
  const lw::CLiveGuard alive = instance->Guard();
  // The import gets the character's index and changes the instance's data, so the lists are
  // rebuilt after it and their chosen rows dropped.
  RunMorphImport(*instance, character);
  if (!alive)
    return;
  RebuildBindItems();
  ResetLists();
  Refresh();
  instance->NotifyChanged(this);
}

void CPoseClipEditPanel::RefreshMirror() {
  CMirrorPanel &mirror = *instance->mirrorPanel;
  // A mirror panel that is unbuilt or closed is left alone. The mirrorPanel object itself must
  // exist, as it is dereferenced before this test.
  if (mirror.panel && mirror.isOpen)
    mirror.Refresh();
}

// --- Controls ------------------------------------------------------------------------------------

void CPoseClipEditPanel::SetValue(EEditControl control, int value) {
  // The host may have failed to make a control; a missing one is passed over, so the operations
  // need no test of their own.
  if (controls[control])
    lwp::lwpanel::SetControlInt(controls[control], CTL_VALUE, value);
}

int CPoseClipEditPanel::GetValue(EEditControl control) const {
  // Callers treat -1 as an invalid index, so a missing popup acts like one without a choice.
  return controls[control] ? lwp::lwpanel::GetControlInt(controls[control], CTL_VALUE) : -1;
}

void CPoseClipEditPanel::Redraw(EEditControl control, int mode) {
  if (controls[control])
    controls[control]->draw(controls[control], mode);
}

void CPoseClipEditPanel::RedrawPopups() {
  Redraw(kCharacterPopup);
  Redraw(kClipSetPopup);
  Redraw(kPosePopup);
}

// Row numbers chosen earlier belong to the former contents, so both lists go back to no chosen row
// before they are drawn.
void CPoseClipEditPanel::ResetLists() {
  SetValue(kBindItemList, -1);
  SetValue(kChannelList, -1);
  Redraw(kBindItemList);
  Redraw(kChannelList);
}

// --- Popup items ---------------------------------------------------------------------------------

int CPoseClipEditPanel::CharacterCount() const {
  // The popups read counts and names from the instance when the host asks. There is no copy to
  // update, so a redraw is enough after a change.
  return static_cast<int>(instance->characters.size());
}

const char *CPoseClipEditPanel::CharacterName(int index) const {
  const CharacterList &characters = instance->characters;
  // The host may still ask for an index of a list that has become shorter, so the range is tested
  // here. The pointer returned belongs to the character's own string and ends with a rename, a
  // sort or a deletion.
  return index >= 0 && InRange(uint32_t(index), characters.size())
             ? characters[size_t(index)].names[0].c_str()
             : "";
}

int CPoseClipEditPanel::ClipSetCount() const {
  const CPoseCharacter *c = CurrentCharacter();
  // Without a selected character the popup is empty; the same holds for poses without a selected
  // clip set.
  return c ? static_cast<int>(c->clipSets.size()) : 0;
}

const char *CPoseClipEditPanel::ClipSetName(int index) const {
  const CPoseCharacter *c = CurrentCharacter();
  return c && index >= 0 && InRange(uint32_t(index), c->clipSets.size())
             ? c->clipSets[size_t(index)].name.c_str()
             : "";
}

int CPoseClipEditPanel::PoseCount() const {
  const CClipSet *set = CurrentClipSet();
  return set ? static_cast<int>(set->poses.size()) : 0;
}

const char *CPoseClipEditPanel::PoseName(int index) const {
  const CClipSet *set = CurrentClipSet();
  // The index counts within the current clip set, so after a change of set the same number names
  // another pose and the popup needs a redraw.
  return set && index >= 0 && InRange(uint32_t(index), set->poses.size())
             ? set->poses[size_t(index)].name.c_str()
             : "";
}

} // namespace lwp::poseclip
