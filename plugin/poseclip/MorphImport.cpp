#include "MorphImport.h"

#include "PoseClipDialogs.h"
#include "PoseClipEditSeams.h"
#include "PoseClipInstance.h"

#include "../common/CallbackGuard.h"
#include "../common/PanelValues.h"
#include "../common/lwtool2.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

// Index: channels and rows; the dialog (building, controls, import, list).

namespace lwp::poseclip {

using lwpanel::CLWPanel;
using lwpanel::MultiListEvent;
using lwpanel::ScrollBarEvent;

// --- Channels and rows ---------------------------------------------------------------------------

void CollectMorphChannels(std::vector<std::string> &out, LWItemID item, LWChanGroupID group) {
  LWChannelInfo &channels = lw::ChannelInfo();
  // Depth first without recursion: the groups still to walk, the next one last.
  std::vector<LWChanGroupID> pending{group};
  // Each group gives its own channels before those of its subgroups. With groups A and B under the
  // start and A1 under A, the order is start, A, A1, B. Results are appended, so the caller clears
  // the vector if it wants a fresh list.
  while (!pending.empty()) {
    const LWChanGroupID current = pending.back();
    pending.pop_back();
    // This also covers a null start group, which then adds nothing.
    if (!current)
      continue;
    for (LWChannelID c = channels.nextChannel(current, nullptr); c;
         c = channels.nextChannel(current, c)) {
      std::string path = lw::GetChannelPath(c, item);
      if (lw::IsMorphChannel(path))
        out.push_back(std::move(path));
    }
    // Only the subgroups pushed in this round are reversed, so the first of them is popped next
    // while groups already waiting keep their places beneath.
    const size_t mark = pending.size();
    for (LWChanGroupID sub = channels.nextGroup(current, nullptr); sub;
         sub = channels.nextGroup(current, sub))
      pending.push_back(sub);
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
  }
}

MorphRows BuildMorphRows(const std::vector<std::string> &names, const std::string &prefix,
                         bool removePrefix) {
  MorphRows rows;
  for (const std::string &name : names) {
    // The comparison is case-sensitive, and an empty prefix lets every name through. With prefix
    // "Face." and removal on, "Face.Smile" becomes the pose "Smile", while the channel keeps its
    // full name because Import binds by it.
    if (name.size() < prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
      continue;
    rows.push_back({name, removePrefix ? name.substr(prefix.size()) : name});
  }
  return rows;
}

// --- The dialog: building ------------------------------------------------------------------------

void CMorphImportDialog::Open(CPoseClipInstance &owner, uint32_t characterIndex) {
  if (characterIndex >= owner.characters.size())
    return;
  instance = &owner;
  instanceAlive = owner.Guard();
  character = static_cast<int32_t>(characterIndex);
  objects.clear();
  morphChannels.clear();
  rows.clear();
  LWItemInfo &items = lw::ItemInfo();
  for (LWItemID object = items.first(LWI_OBJECT, LWITEM_NULL); object; object = items.next(object))
    if (items.type(object) == LWI_OBJECT && !lw::IsNullObject(object) &&
        std::find(objects.begin(), objects.end(), object) == objects.end())
      objects.push_back(object);
  if (objects.empty())
    return;
  panel = CreateDialogPanel("Morph Import", 300, 400, this,
                            PANF_BLOCKING | PANF_MOUSETRAP | PANF_RESIZE);
  if (!panel || !Create())
    return;
  panel->Relayout();
  ChannelsOf(objects[0]);
  SetControlValue(kMorphItem, 0);
  SetControlValue(kMorphRemovePrefix, 1);
  rows = BuildMorphRows(morphChannels, std::string(), true);
  UpdateAddButton();
  panel->Open(this);
}

bool CMorphImportDialog::Create() {
  using lwpanel::CLWctl;
  using lwpanel::g_ctlDesc;
  namespace Pos = lwpanel::PosMode;
  // Every native control has the dialog as user data and OnControl as event callback.
  const auto add = [this](const char *type, const char *label) {
    return panel->AddControl(type, label, 0, this, OnControl);
  };
  const auto below = [](CLWctl *control, CLWctl *anchor, int32_t gap, uint32_t xMode) {
    control->SetAnchor(anchor);
    control->SetMargins(gap, 0, 0, 0);
    control->SetPosModes(xMode, Pos::Follow);
  };
  // The descriptor is shared by the whole dialog code, so it is cleared before each control and
  // then given only the fields that control type uses. A value left by the previous control could
  // otherwise carry over.
  g_ctlDesc = {};
  g_ctlDesc.customPopup = {LWT_POPUP, 200, ObjectCount, ObjectName};
  CLWctl *item = add("CustomPopupControl", "Item");
  g_ctlDesc = {};
  g_ctlDesc.generic = {LWT_STRING, 30};
  CLWctl *set = add("EditControl", "Set");
  g_ctlDesc = {};
  g_ctlDesc.customPopup = {LWT_POPUP, 22, ClipSetCount, ClipSetName};
  CLWctl *setPopup = add("CustomPopupControl", "");
  g_ctlDesc = {};
  g_ctlDesc.generic = {LWT_STRING, 30};
  CLWctl *prefix = add("EditControl", "Prefix");
  g_ctlDesc = {};
  g_ctlDesc.generic = {LWT_BOOLEAN, 0};
  CLWctl *remove = add("BoolControl", "Remove Prefix");
  g_ctlDesc = {};
  g_ctlDesc.area = {LWT_AREA, 80, 0};
  CLWctl *addButton = add("ButtonControl", "Add");
  // A refused control would leave the ids of the later ones wrong: such a dialog is not shown.
  if (!item || !set || !setPopup || !prefix || !remove || !addButton)
    return false;
  item->SetPosModes(Pos::Offset, Pos::Offset);
  item->SetHotX(80);
  item->SetY(4);
  below(set, item, 2, Pos::AlignHot);
  // The popup is anchored to the Set field rather than placed below it, so that the two share a
  // line; the next row again hangs from the field.
  setPopup->SetAnchor(set);
  setPopup->SetMargins(0, 0, -8, 0);
  setPopup->SetPosModes(Pos::Follow, Pos::AlignNear);
  below(prefix, set, 2, Pos::AlignHot);
  below(remove, prefix, 2, Pos::AlignHot);
  below(addButton, remove, 8, Pos::AlignNear);

  lwpanel::MultiListCallbacks callbacks;
  callbacks.countFn = RowCount;
  callbacks.textFn = CellText;
  callbacks.columnWidthFn = ColumnWidth;
  callbacks.eventFn = OnListEvent;
  callbacks.userData = this;
  list = lwpanel::CMultiList::Add(*panel, 370, 350, callbacks);
  list->SetMargins(4, 0, 0, 0);
  list->SetPosModes(Pos::Offset, Pos::Follow);
  list->SetX(4);
  list->SetY(156);
  list->SetSizeModes(lwpanel::SizeMode::Anchor, lwpanel::SizeMode::Anchor);
  list->SetSizeInsets(8, 192);
  AddListScrollBar(*panel, *list, 350, OnScroll, this);
  return true;
}

// --- The dialog: controls ------------------------------------------------------------------------

LWControl *CMorphImportDialog::ControlOf(uint32_t id) const {
  // The kind is tested before the cast because the panel also holds controls that are not native,
  // such as the list, and these have no LWControl to return.
  lwpanel::IControl *control = panel ? panel->GetControlAt(id) : nullptr;
  return control && control->GetKind() == lwpanel::ControlKind::Native
             ? static_cast<lwpanel::CLWctl *>(control)->GetControl()
             : nullptr;
}

int CMorphImportDialog::ControlValue(uint32_t id) const {
  LWControl *control = ControlOf(id);
  // A missing control reads as 0, which callers cannot tell from a real 0 such as the first popup
  // entry.
  return control ? lwpanel::GetControlInt(control, CTL_VALUE) : 0;
}

void CMorphImportDialog::SetControlValue(uint32_t id, int value) const {
  if (LWControl *control = ControlOf(id))
    lwpanel::SetControlInt(control, CTL_VALUE, value);
}

CPoseCharacter *CMorphImportDialog::Character() const {
  if (!instance || !instanceAlive || character < 0 ||
      static_cast<size_t>(character) >= instance->characters.size())
    return nullptr;
  return &instance->characters[static_cast<size_t>(character)];
}

LWItemID CMorphImportDialog::ChosenObject() const {
  const int index = ControlValue(kMorphItem);
  return index >= 0 && static_cast<size_t>(index) < objects.size()
             ? objects[static_cast<size_t>(index)]
             : nullptr;
}

void CMorphImportDialog::ChannelsOf(LWItemID object) {
  // Clearing comes first so that an object without a channel group, or no object, leaves an empty
  // list instead of the previous object's channels.
  morphChannels.clear();
  if (LWChanGroupID group = object ? lw::ItemInfo().chanGroup(object) : nullptr)
    CollectMorphChannels(morphChannels, object, group);
}

void CMorphImportDialog::RebuildRows() {
  rows = BuildMorphRows(morphChannels, panel->GetControlText(kMorphPrefix),
                        ControlValue(kMorphRemovePrefix) != 0);
}

void CMorphImportDialog::UpdateAddButton() {
  // Add is ghosted unless there is a row to import and a set name to put it under. Every change
  // that affects either must therefore be followed by this call.
  if (lwpanel::IControl *add = panel ? panel->GetControlAt(kMorphAdd) : nullptr)
    add->Draw(!rows.empty() && !panel->GetControlText(kMorphSet).empty() ? DR_RENDER : DR_GHOST);
}

void CMorphImportDialog::HandleControl(uint32_t id) {
  switch (id) {
  case kMorphItem:
    // The channels must be read before the rows are built, as RebuildRows works only on the stored
    // list. The current prefix settings carry over to the new object.
    ChannelsOf(ChosenObject());
    RebuildRows();
    break;
  case kMorphSet:
    break;
  case kMorphSetPopup: {
    const CPoseCharacter *owner = Character();
    const int index = ControlValue(kMorphSetPopup);
    if (owner && index >= 0 && static_cast<size_t>(index) < owner->clipSets.size()) {
      // The name goes to the field through a buffer of the size the field reads back.
      char buffer[lw::kAnsiBufferSize];
      std::snprintf(buffer, sizeof buffer, "%s",
                    owner->clipSets[static_cast<size_t>(index)].name.c_str());
      // The value only points at the local buffer, so it is good for the set call just below and
      // not beyond this block.
      lwpanel::g_strValue.str = {LWT_STRING, buffer, static_cast<int>(sizeof buffer)};
      if (LWControl *field = ControlOf(kMorphSet))
        field->set(field, CTL_VALUE, &lwpanel::g_strValue);
    }
    break;
  }
  case kMorphPrefix:
  case kMorphRemovePrefix:
    RebuildRows();
    break;
  case kMorphAdd:
    // Import leaves the rows, the object and the set name as they are, so the button state needs
    // no update and the function returns early.
    Import();
    return;
  default:
    return;
  }
  UpdateAddButton();
  panel->Redraw();
}

void CMorphImportDialog::OnControl(LWControl *control, void *data) {
  lw::GuardCallback([&] {
    auto *dialog = static_cast<CMorphImportDialog *>(data);
    if (!dialog || !dialog->panel)
      return;
    // The host reports its own control handle; the panel's wrapper for it supplies the id that
    // HandleControl switches on.
    if (const lwpanel::CLWctl *found = dialog->panel->FindControl(control))
      dialog->HandleControl(found->GetId());
  });
}

// --- The dialog: import --------------------------------------------------------------------------

void CMorphImportDialog::Import() {
  CPoseCharacter *owner = Character();
  const LWItemID object = ChosenObject();
  const char *objectName = object ? lw::ItemInfo().name(object) : nullptr;
  // An object that has left the scene names nothing to bind.
  if (!owner || !objectName || !*objectName)
    return;
  const std::string item = objectName;
  const std::string setName = panel->GetControlText(kMorphSet);
  // FindClipSet answers the size of the vector when no set has the name. The set appended in that
  // case lands at exactly that index, so s is right for both cases.
  size_t s = FindClipSet(owner->clipSets, setName);
  if (s == owner->clipSets.size()) {
    owner->clipSets.emplace_back(static_cast<int>(owner->names.size())).name = setName;
  }
  // The reference is taken after the possible append, which may move the sets, and must not be
  // used after the sort of clipSets below, which reorders them.
  CClipSet &set = owner->clipSets[s];
  for (const CMorphRow &row : rows) {
    // The binding is added before the pose is captured, so the channel the pose sets to 1.0 is
    // already part of the set. Rows "Smile" and "Frown" thus give two bindings and two poses, each
    // with its own channel at 1.0.
    set.AddBinding(item, row.channel, std::string(), 0.0);
    set.CapturePoseWithValue(row.pose, row.channel, 1.0);
  }
  set.PadCloneGroups();
  std::stable_sort(set.poses.begin(), set.poses.end(),
                   [](const CClipData &a, const CClipData &b) { return NameLess(a.name, b.name); });
  std::stable_sort(owner->clipSets.begin(), owner->clipSets.end(),
                   [](const CClipSet &a, const CClipSet &b) { return NameLess(a.name, b.name); });
}

// --- The dialog: popups and list -----------------------------------------------------------------

int CMorphImportDialog::ObjectCount(void *data) {
  return data ? static_cast<int>(static_cast<CMorphImportDialog *>(data)->objects.size()) : 0;
}

const char *CMorphImportDialog::ObjectName(void *data, int index) {
  return lw::GuardCallback(static_cast<const char *>(""), [&]() -> const char * {
    const auto *dialog = static_cast<CMorphImportDialog *>(data);
    if (!dialog || index < 0 || static_cast<size_t>(index) >= dialog->objects.size())
      return "";
    // The name is asked from the host at each call instead of being stored, and a null answer
    // becomes an empty text.
    const char *name = lw::ItemInfo().name(dialog->objects[static_cast<size_t>(index)]);
    return name ? name : "";
  });
}

int CMorphImportDialog::ClipSetCount(void *data) {
  // Going through Character each time means a set added by Import is counted at the next request,
  // and a vanished instance gives 0.
  const CPoseCharacter *owner =
      data ? static_cast<CMorphImportDialog *>(data)->Character() : nullptr;
  return owner ? static_cast<int>(owner->clipSets.size()) : 0;
}

const char *CMorphImportDialog::ClipSetName(void *data, int index) {
  const CPoseCharacter *owner =
      data ? static_cast<CMorphImportDialog *>(data)->Character() : nullptr;
  if (!owner || index < 0 || static_cast<size_t>(index) >= owner->clipSets.size())
    return "";
  return owner->clipSets[static_cast<size_t>(index)].name.c_str();
}

int32_t CMorphImportDialog::RowCount(void *data) {
  return data ? static_cast<int32_t>(static_cast<CMorphImportDialog *>(data)->rows.size()) : 0;
}

const char *CMorphImportDialog::CellText(void *data, int32_t row, int32_t column) {
  return lw::GuardCallback(static_cast<const char *>(""), [&]() -> const char * {
    auto *dialog = static_cast<CMorphImportDialog *>(data);
    if (!dialog)
      return "";
    // Titles go to the list as they are: it converts them itself.
    if (row < 0)
      return column == 0 ? "Morph Channel" : column == 1 ? "Pose Name" : "";
    if (static_cast<size_t>(row) >= dialog->rows.size())
      return "";
    const CMorphRow &r = dialog->rows[static_cast<size_t>(row)];
    // One buffer serves both columns, so each text must be used before the next cell is requested.
    lw::AnsiToUtf8(column == 0 ? r.channel.c_str() : r.pose.c_str(), dialog->cellBuffer);
    return dialog->cellBuffer;
  });
}

int32_t CMorphImportDialog::ColumnWidth(void *data, int32_t listWidth, int32_t column) {
  if (!data)
    return -1;
  return column == 0 ? listWidth / 2 : -1;
}

int32_t CMorphImportDialog::OnListEvent(MultiListEvent *event, void *data) {
  return lw::GuardCallback(0, [&] {
    auto *dialog = static_cast<CMorphImportDialog *>(data);
    if (!dialog || !event || !dialog->list)
      return 0;
    // Only the wheel has an effect here: rows cannot be selected, and Import takes all that are
    // listed.
    if (event->wheel)
      ScrollListTo(*dialog->list, dialog->list->GetTopRow() + event->wheel);
    return 1;
  });
}

int32_t CMorphImportDialog::OnScroll(ScrollBarEvent *event, void *data) {
  return lw::GuardCallback(0, [&] {
    auto *dialog = static_cast<CMorphImportDialog *>(data);
    return dialog && event && dialog->list ? ScrollList(*dialog->list, *event) : 0;
  });
}

// --- The edit panel's hand-over ------------------------------------------------------------------

void RunMorphImport(CPoseClipInstance &instance, uint32_t character) {
  // The dialog can live on the stack because its panel is opened blocking: the object the
  // callbacks point to stays alive until the panel has closed.
  CMorphImportDialog dialog;
  dialog.Open(instance, character);
}

} // namespace lwp::poseclip
