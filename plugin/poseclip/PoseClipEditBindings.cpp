// The edit panel's lower half: the T/R/S/M toggles, "Item add" and "Item del" on the items
// selected in Layout, the "Set Bind Items" list with its own "Item del", and the "Channel" list
// with "Channel del".
#include "PoseClipBinding.h"
#include "PoseClipEditPanel.h"
#include "PoseClipInstance.h"

#include "../common/PanelValues.h"
#include "../common/lwtool2.h"

#include <algorithm>
#include <functional>

namespace lwp::poseclip {

namespace {

bool InRange(uint32_t index, size_t count) {
  return size_t{index} < count;
}

// Where a selection lands when its old index is past the end: 3 entries give 2, an empty list
// gives kNoIndex.
uint32_t LastOrNone(size_t count) {
  return count ? uint32_t(count - 1) : kNoIndex;
}

// The scene's channels of a row's item; none for the row of unresolved bindings.
std::vector<LWChannelID> SceneChannels(const CBindItemRow &row) {
  return row.item ? lw::GetItemChannels(row.item) : std::vector<LWChannelID>();
}

} // namespace

// The bindings are copied before the first removal, because each RemoveChannel shifts the indices
// behind it. Every copy is then found again by its names, and one that is already gone is passed
// over. Indices out of range are ignored, and only kinds chosen by the toggles are removed.
void RemoveItemBindings(const CPoseClipEditPanel &panel, CClipSet &set,
                        std::vector<uint32_t> indices) {
  if (set.cloneMaps.empty())
    return;
  std::sort(indices.begin(), indices.end());
  std::vector<CBindMap> taken;
  for (uint32_t i : indices)
    if (InRange(i, set.cloneMaps[0].size()))
      taken.push_back(set.cloneMaps[0][i]);
  for (const CBindMap &map : taken) {
    if (!KindChosen(map.channel, panel.usePosition, panel.useRotation, panel.useScale,
                    panel.useMorph))
      continue;
    const int at = set.FindChannel(map.item, map.channel, map.object);
    if (at >= 0)
      set.RemoveChannel(size_t(at));
  }
}

void CPoseClipEditPanel::RemoveSelectedItems(CClipSet &set, const std::vector<LWItemID> &items) {
  std::vector<uint32_t> indices;
  if (!set.cloneMaps.empty())
    for (LWItemID item : items) {
      // A null item would match every unresolved binding, since those have a null handle too.
      if (!item)
        continue;
      const BindList &maps = set.cloneMaps[0];
      for (size_t i = 0; i < maps.size(); ++i)
        if (maps[i].itemId == item)
          indices.push_back(uint32_t(i));
    }
  RemoveItemBindings(*this, set, std::move(indices));
}

// Builds one row per distinct item handle of clone group 0, each with its channel paths and value
// texts. The selection is dropped first because old indices mean nothing in the new rows; callers
// that want to keep it save it beforehand and set it again.
void CPoseClipEditPanel::RebuildBindItems() {
  selectedItem = selectedChannel = kNoIndex;
  bindItems.clear();
  const CClipSet *set = CurrentClipSet();
  if (!set || set->cloneMaps.empty())
    return;
  const BindList &maps = set->cloneMaps[0];
  std::vector<LWItemID> handles;
  for (const CBindMap &map : maps)
    handles.push_back(map.itemId);
  // Sorting brings equal handles together for unique; std::less gives pointers a total order. All
  // unresolved bindings share the null handle and so make one row.
  std::sort(handles.begin(), handles.end(), std::less<LWItemID>());
  handles.erase(std::unique(handles.begin(), handles.end()), handles.end());
  const bool fromPose = !set->poses.empty() && InRange(pose, set->poses.size());
  for (LWItemID handle : handles) {
    CBindItemRow &row = bindItems.emplace_back();
    row.item = handle;
    row.itemName = ItemName(handle);
    row.object = BoneObject(handle);
    row.objectName = ItemName(row.object);
    for (size_t i = 0; i < maps.size(); ++i) {
      // Channels are matched by item name, not by handle. The null row has an empty name, so it
      // lists only bindings whose item name is empty.
      if (maps[i].item != row.itemName)
        continue;
      // The current pose supplies the value; the binding's base stands in when there is no such
      // pose or its value list is too short.
      const double value = fromPose && i < set->poses[pose].values.size()
                               ? set->poses[pose].values[i]
                               : maps[i].base;
      row.channels.push_back(maps[i].channel);
      row.values.push_back(FormatChannelValue(maps[i].channel, value));
    }
  }
}

// Restores a selection after the rows changed. A row past the end moves to the last row with no
// channel; a channel past the end moves to the last channel. With channel 3 of 4 deleted, 3
// channels remain and channel 2 is selected.
void CPoseClipEditPanel::SelectBindRow(uint32_t row, uint32_t channel) {
  if (!CurrentClipSet())
    return;
  if (row == kNoIndex) {
    selectedItem = selectedChannel = kNoIndex;
    SetValue(kBindItemList, -1);
    SetValue(kChannelList, -1);
    return;
  }
  if (!InRange(row, bindItems.size())) {
    selectedItem = LastOrNone(bindItems.size());
    selectedChannel = kNoIndex;
  } else {
    selectedItem = row;
    const size_t channels = bindItems[row].channels.size();
    selectedChannel = InRange(channel, channels) ? channel : LastOrNone(channels);
  }
  SetValue(kBindItemList, static_cast<int>(selectedItem));
  SetValue(kChannelList, static_cast<int>(selectedChannel));
}

// --- Toggles and the Layout selection ------------------------------------------------------------

void CPoseClipEditPanel::OnToggle(EEditControl toggle) {
  const uint32_t value = GetValue(toggle) ? 1 : 0;
  switch (toggle) {
  case kToggleT:
    usePosition = value;
    break;
  case kToggleR:
    useRotation = value;
    break;
  case kToggleS:
    useScale = value;
    break;
  case kToggleM:
    useMorph = value;
    break;
  default:
    break;
  }
}

void CPoseClipEditPanel::OnItemAdd() {
  CClipSet *set = CurrentClipSet();
  if (!set)
    return;
  set->AddItemChannels(lw::GetSelectedItems(), usePosition, useRotation, useScale, useMorph);
  // AddItemChannels extends clone group 0 only, so the other groups are padded before anything
  // reads them by the new indices.
  set->PadCloneGroups();
  ShowNewBindings();
}

void CPoseClipEditPanel::OnItemDelete() {
  CClipSet *set = CurrentClipSet();
  if (!set)
    return;
  RemoveSelectedItems(*set, lw::GetSelectedItems());
  ShowNewBindings();
}

// Common end of adding and deleting. The notification goes out last, when this panel's rows
// already match the clip set.
void CPoseClipEditPanel::ShowNewBindings() {
  RebuildBindItems();
  ResetLists();
  instance->NotifyChanged(this);
}

// --- The two lists -------------------------------------------------------------------------------

void CPoseClipEditPanel::OnBindItem(int index) {
  // The index serves only to tell a deselection; the row itself is read from the list control.
  // Channel 0 is preselected even for a row without channels, so users of selectedChannel must
  // check its range.
  if (index == -1) {
    selectedItem = selectedChannel = kNoIndex;
  } else {
    selectedItem = static_cast<uint32_t>(GetValue(kBindItemList));
    selectedChannel = 0;
    SetValue(kChannelList, 0);
  }
  Redraw(kChannelList);
}

void CPoseClipEditPanel::OnChannel(int index) {
  if (!InRange(selectedItem, bindItems.size()))
    return;
  selectedChannel = index == -1 ? kNoIndex : static_cast<uint32_t>(GetValue(kChannelList));
}

// Removes the bindings that match the item's channels in the scene; the T/R/S/M toggles play no
// part. The row of unresolved bindings has no scene item, so nothing is removed for it.
void CPoseClipEditPanel::OnBindItemDelete() {
  CClipSet *set = CurrentClipSet();
  if (!set || !InRange(selectedItem, bindItems.size()))
    return;
  const CBindItemRow row = bindItems[selectedItem];
  for (LWChannelID channel : SceneChannels(row)) {
    // The object name is part of the key: it tells apart bones of the same name in different
    // objects.
    const int at =
        set->FindChannel(row.itemName, lw::GetChannelPath(channel, row.item), row.objectName);
    if (at >= 0)
      set->RemoveChannel(size_t(at));
  }
  const uint32_t previous = selectedItem;
  RebuildBindItems();
  // The selection keeps its position, so the row that moved up is selected next. With 5 rows and
  // row 4 deleted, it goes to row 3.
  selectedItem = InRange(previous, bindItems.size()) ? previous : LastOrNone(bindItems.size());
  selectedChannel = kNoIndex;
  SetValue(kBindItemList, static_cast<int>(selectedItem));
  SetValue(kChannelList, -1);
  Redraw(kBindItemList);
  Redraw(kChannelList);
  instance->NotifyChanged(this);
}

void CPoseClipEditPanel::OnChannelDelete() {
  CClipSet *set = CurrentClipSet();
  if (!set || !InRange(selectedItem, bindItems.size()))
    return;
  const CBindItemRow row = bindItems[selectedItem];
  // A row without channels still takes channel 0 when it is clicked: nothing to delete then.
  if (!InRange(selectedChannel, row.channels.size()))
    return;
  const std::string &wanted = row.channels[selectedChannel];
  // The wanted path is looked for among the item's scene channels, and only the first match is
  // removed; a channel the scene no longer has stays bound.
  for (LWChannelID channel : SceneChannels(row)) {
    const std::string path = lw::GetChannelPath(channel, row.item);
    if (path != wanted)
      continue;
    const int at = set->FindChannel(row.itemName, path, row.objectName);
    if (at >= 0)
      set->RemoveChannel(size_t(at));
    break;
  }
  // Saved here because RebuildBindItems resets both to kNoIndex; SelectBindRow then moves them to
  // the nearest valid entries if needed.
  const uint32_t previousRow = selectedItem, previousChannel = selectedChannel;
  RebuildBindItems();
  SelectBindRow(previousRow, previousChannel);
  Redraw(kBindItemList);
  Redraw(kChannelList);
  instance->NotifyChanged(this);
}

// --- List items ----------------------------------------------------------------------------------

int CPoseClipEditPanel::BindItemCount() const {
  return static_cast<int>(bindItems.size());
}

const char *CPoseClipEditPanel::BindItemName(int row) const {
  return row >= 0 && InRange(uint32_t(row), bindItems.size())
             ? bindItems[size_t(row)].itemName.c_str()
             : "";
}

// The count belongs to the row selected in the item list, so the channel list is empty while none
// is selected.
int CPoseClipEditPanel::ChannelCount() const {
  return InRange(selectedItem, bindItems.size())
             ? static_cast<int>(bindItems[selectedItem].channels.size())
             : 0;
}

const char *CPoseClipEditPanel::ChannelCell(int row, int column) const {
  // Row -1 is the heading row; columns past the second have a blank heading.
  if (row == -1)
    return column == 0 ? "Channel" : column == 1 ? "Pose Value" : "";
  if (row < 0 || column < 0 || !InRange(selectedItem, bindItems.size()))
    return "";
  const CBindItemRow &item = bindItems[selectedItem];
  if (!InRange(uint32_t(row), item.channels.size()))
    return "";
  // RebuildBindItems fills channels and values in pairs, so one range check covers both. The
  // returned text belongs to the row and is valid only until the rows are rebuilt.
  return column == 0 ? item.channels[size_t(row)].c_str() : item.values[size_t(row)].c_str();
}

} // namespace lwp::poseclip
