/*
 * Keeps a clip set's tables in step: a channel is one position shared by the clone lists, the pose
 * values and the rest values, so dropping or moving a channel is applied to all of them. Resolve
 * turns stored names into scene handles, and capturing poses and sorting channels then work from
 * those handles. Normalize evens out the list lengths, and IsValid tests them without changing
 * anything.
 */
#include "PoseClipRecords.h"

#include "../common/lwtool2.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <unordered_set>

namespace lwp::poseclip {

namespace {

// The position of the first element whose name equals `name`, or the list's size.
template <class List, class Name>
size_t FindByName(const List &list, const std::string &name, Name nameOf) {
  const auto at = std::find_if(list.begin(), list.end(),
                               [&](const auto &element) { return nameOf(element) == name; });
  return static_cast<size_t>(at - list.begin());
}

// The three names that identify a binding, viewing the binding's own strings.
struct BindingNames {
  std::string_view item, channel, object;
  bool operator==(const BindingNames &) const = default;
};

struct BindingNamesHash {
  size_t operator()(const BindingNames &n) const {
    const std::hash<std::string_view> hash;
    size_t h = hash(n.item);
    // The running hash is multiplied before each part is mixed in, so swapping two names generally
    // gives a different hash.
    for (const std::string_view part : {n.channel, n.object})
      h = h * 0x100000001b3ull ^ hash(part);
    return h;
  }
};

// Keeps the elements whose channel is marked in `keep`, in their order; elements at or beyond
// the channel count stay where they are behind them.
template <class T> void KeepChannels(std::vector<T> &list, const std::vector<bool> &keep) {
  size_t to = 0;
  for (size_t from = 0; from < list.size(); ++from)
    if (from >= keep.size() || keep[from]) {
      // Moving an element onto itself could lose its strings, so one that is already in place is
      // left alone.
      if (to != from)
        list[to] = std::move(list[from]);
      ++to;
    }
  list.resize(to);
}

// Turns a handle into a number so that unrelated handles can be ordered. The order follows
// addresses, so it need not be the same in another session.
uint64_t HandleKey(const void *handle) {
  return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle));
}

// Rearranges the list so that position k holds the former element order[k], when the list has
// one element per channel.
template <class T> void Permute(std::vector<T> &list, const std::vector<size_t> &order) {
  // Clone lists without bindings and rest values not yet captured are shorter than the order and
  // must stay as they are.
  if (list.size() != order.size())
    return;
  std::vector<T> sorted;
  sorted.reserve(list.size());
  // Each index occurs once in the order, so no element is moved from twice. With order {2, 0, 1},
  // the list {a, b, c} becomes {c, a, b}.
  for (size_t from : order)
    sorted.push_back(std::move(list[from]));
  list = std::move(sorted);
}

template <class T> void EraseAt(std::vector<T> &list, size_t i) {
  if (i < list.size())
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

// Needs only the item and channel handles, so a channel without an envelope, for which Resolve
// returns false, still gives its scene value.
double CurrentValue(const CBindMap &map) {
  return map.channelId && map.itemId ? lw::GetChannelValue(map.channelId, map.itemId) : 0.0;
}

} // namespace

// --- Bindings ------------------------------------------------------------------------------------

bool CBindMap::Resolve() {
  // Clearing first keeps handles of an earlier scene from surviving a failed look-up.
  itemId = channelId = envelopeId = objectId = nullptr;
  if (item.empty() || channel.empty())
    return false;
  if (!object.empty()) {
    objectId = lw::FindItemByName(object);
    if (!objectId)
      return false;
    itemId = lw::FindBoneByName(item, objectId);
  } else {
    itemId = lw::FindItemByName(item);
  }
  if (!itemId)
    return false;
  channelId = lw::FindItemChannel(itemId, channel);
  if (!channelId)
    return false;
  envelopeId = lw::ChannelInfo().channelEnvelope(channelId);
  return envelopeId != nullptr;
}

// --- Clip sets -----------------------------------------------------------------------------------

CClipSet::CClipSet(int cloneCount) : cloneMaps(cloneCount > 0 ? size_t(cloneCount) : 0) {}

int CClipSet::FindChannel(const std::string &itemName, const std::string &channelName,
                          const std::string &objectName) const {
  // The count test also covers a set without clone lists, where cloneMaps[0] would not exist.
  if (itemName.empty() || channelName.empty() || ChannelCount() == 0)
    return -1;
  const BindList &maps = cloneMaps[0];
  for (size_t i = 0; i < maps.size(); ++i)
    if (maps[i].item == itemName && maps[i].channel == channelName && maps[i].object == objectName)
      return static_cast<int>(i);
  return -1;
}

void CClipSet::RemoveChannel(size_t i) {
  if (i >= ChannelCount())
    return;
  for (BindList &maps : cloneMaps)
    EraseAt(maps, i);
  for (CClipData &pose : poses)
    EraseAt(pose.values, i);
  EraseAt(restPose.values, i);
}

void CClipSet::Normalize() {
  if (name.empty())
    name = "UnnamedClipSet";
  // A channel stays when its clone-0 binding has an item and a channel name and its three names
  // are not those of an earlier channel that stays; the first occurrence is kept.
  const size_t channels = ChannelCount();
  // Example: if channel 1 of three repeats channel 0, keep is {true, false, true}. A pose {1, 2,
  // 3, 4} is compacted to {1, 3, 4} and then cut to {1, 3}; a pose {1, 2} becomes {1} and is
  // filled to {1, 0}.
  std::vector<bool> keep(channels, false);
  std::unordered_set<BindingNames, BindingNamesHash> seen;
  seen.reserve(channels);
  for (size_t i = 0; i < channels; ++i) {
    const CBindMap &map = cloneMaps[0][i];
    // The set holds views into the clone-0 strings, so every insertion must be finished before
    // KeepChannels moves those bindings. A nameless binding fails the first tests and is never
    // entered in the set.
    keep[i] = !map.item.empty() && !map.channel.empty() &&
              seen.insert({map.item, map.channel, map.object}).second;
  }
  for (BindList &maps : cloneMaps)
    KeepChannels(maps, keep);
  for (CClipData &pose : poses)
    KeepChannels(pose.values, keep);
  KeepChannels(restPose.values, keep);
  // Counted again because list 0 may have shrunk. Rest values are not resized below, so uncaptured
  // ones stay empty.
  const size_t count = ChannelCount();
  for (BindList &maps : cloneMaps)
    if (!maps.empty())
      maps.resize(count);
  for (CClipData &pose : poses)
    pose.values.resize(count, 0.0);
}

bool CClipSet::IsValid() const {
  const size_t count = ChannelCount();
  return !name.empty() &&
         std::all_of(cloneMaps.begin(), cloneMaps.end(),
                     [&](const BindList &maps) { return maps.empty() || maps.size() == count; }) &&
         std::all_of(poses.begin(), poses.end(),
                     [&](const CClipData &pose) { return pose.values.size() == count; });
}

void CClipSet::Sort() {
  std::stable_sort(poses.begin(), poses.end(),
                   [](const CClipData &a, const CClipData &b) { return NameLess(a.name, b.name); });
  const size_t count = ChannelCount();
  if (count == 0)
    return;
  // The order is worked out completely before any list moves, because the comparison reads clone
  // list 0, which is itself rearranged afterwards.
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t{0});
  const BindList &maps = cloneMaps[0];
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    // Bindings of one item end up next to each other. Unresolved bindings share the null key and
    // keep their relative order, since the sort is stable.
    const uint64_t itemA = HandleKey(maps[a].itemId), itemB = HandleKey(maps[b].itemId);
    if (itemA != itemB)
      return itemA < itemB;
    return HandleKey(maps[a].channelId) < HandleKey(maps[b].channelId);
  });
  for (BindList &list : cloneMaps)
    Permute(list, order);
  for (CClipData &pose : poses)
    Permute(pose.values, order);
  Permute(restPose.values, order);
}

CClipData &CClipSet::CapturePose(const std::string &poseName) {
  // The pose is filled in place after it is appended; appending may reallocate the list, which
  // invalidates references to earlier poses.
  CClipData &pose = poses.emplace_back();
  pose.name = poseName;
  if (!cloneMaps.empty())
    for (const CBindMap &map : cloneMaps[0])
      pose.values.push_back(CurrentValue(map));
  return pose;
}

CClipData &CClipSet::CapturePoseWithValue(const std::string &poseName,
                                          const std::string &channelName, double value) {
  CClipData &pose = poses.emplace_back();
  pose.name = poseName;
  if (!cloneMaps.empty())
    for (const CBindMap &map : cloneMaps[0])
      pose.values.push_back(map.channel == channelName ? value : CurrentValue(map));
  return pose;
}

void CClipSet::ClearPoseSpares() {
  for (CClipData &pose : poses)
    pose.spare = 0.0;
}

void CClipSet::ClearPoseWeights() {
  for (CClipData &pose : poses)
    pose.weight = 0.0;
}

void CClipSet::ClearPoseBaseWeights() {
  for (CClipData &pose : poses)
    pose.baseWeight = 0.0;
}

// --- Look-ups and orders -------------------------------------------------------------------------

size_t FindCharacter(const CharacterList &characters, const std::string &name) {
  // Reading the first name relies on a character's name list never being empty.
  return FindByName(characters, name,
                    [](const CPoseCharacter &c) -> const std::string & { return c.names.front(); });
}

size_t FindClipSet(const std::vector<CClipSet> &clipSets, const std::string &name) {
  return FindByName(clipSets, name,
                    [](const CClipSet &s) -> const std::string & { return s.name; });
}

size_t FindPose(const std::vector<CClipData> &poses, const std::string &name) {
  return FindByName(poses, name, [](const CClipData &p) -> const std::string & { return p.name; });
}

bool NameLess(const std::string &a, const std::string &b) {
  // Where char is signed, byte 0xE9 would compare as -23 and come before "A" (65); as an unsigned
  // byte it is 233 and comes after.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

bool CharacterLess(const CPoseCharacter &a, const CPoseCharacter &b) {
  return std::lexicographical_compare(a.names.begin(), a.names.end(), b.names.begin(),
                                      b.names.end(), NameLess);
}

// --- Resolution ----------------------------------------------------------------------------------

bool ResolveClipSets(std::vector<CClipSet> &clipSets) {
  size_t most = 0;
  for (const CClipSet &set : clipSets)
    most = std::max(most, set.cloneMaps.size());
  bool all = true;
  // Resolve stands before the && so that it still runs for the remaining bindings once one has
  // failed.
  for (CClipSet &set : clipSets)
    for (BindList &maps : set.cloneMaps)
      for (CBindMap &map : maps)
        all = map.Resolve() && all;
  // Sets with one and three clone lists both end up with three. The added lists are empty, which
  // IsValid accepts, and the channel count does not change.
  for (CClipSet &set : clipSets)
    set.cloneMaps.resize(std::max(set.cloneMaps.size(), most));
  return all;
}

} // namespace lwp::poseclip
