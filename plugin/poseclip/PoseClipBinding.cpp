// Binding scene channels into a clip set, and the value texts of bound channels.
#include "PoseClipBinding.h"
#include "PoseClipRecords.h"

#include "../common/HostText.h"
#include "../common/TextFunctions.h"
#include "../common/lwtool2.h"

namespace lwp::poseclip {

namespace {

// A channel of another kind is refused here whatever the toggles say, so AddItemChannels does not
// bind one. KindChosen treats that kind apart, because removal may take it when all four toggles
// are on.
bool Chosen(lw::ChannelKind kind, bool position, bool rotation, bool scale, bool morph) {
  switch (kind) {
  case lw::ChannelKind::Position:
    return position;
  case lw::ChannelKind::Rotation:
    return rotation;
  case lw::ChannelKind::Scale:
    return scale;
  case lw::ChannelKind::Morph:
    return morph;
  case lw::ChannelKind::Other:
    break;
  }
  return false;
}

} // namespace

double SceneValue(const CBindMap &map) {
  return map.channelId && map.itemId ? lw::GetChannelValue(map.channelId, map.itemId) : 0.0;
}

std::string ItemName(LWItemID item) {
  return item ? lw::HostText(lw::ItemInfo().name(item)) : std::string();
}

LWItemID BoneObject(LWItemID item) {
  LWItemInfo &items = lw::ItemInfo();
  if (!item || items.type(item) != LWI_BONE)
    return nullptr;
  for (LWItemID parent = items.parent(item); parent; parent = items.parent(parent))
    if (items.type(parent) != LWI_BONE)
      return parent;
  return nullptr;
}

bool KindChosen(const std::string &channel, bool position, bool rotation, bool scale, bool morph) {
  const lw::ChannelKind kind = lw::GetChannelKind(channel);
  if (kind == lw::ChannelKind::Other)
    return position && rotation && scale && morph;
  return Chosen(kind, position, rotation, scale, morph);
}

// --- Bind operations of a clip set ---------------------------------------------------------------

void CClipSet::AddBinding(const std::string &item, const std::string &channel,
                          const std::string &object, double base) {
  // Item, channel and object together identify a binding; a second request for the same three
  // names changes nothing, not even the base.
  if (FindChannel(item, channel, object) >= 0)
    return;
  if (cloneMaps.empty())
    cloneMaps.emplace_back();
  CBindMap &map = cloneMaps[0].emplace_back();
  map.item = item;
  map.channel = channel;
  map.object = object;
  map.Resolve();
  map.base = base;
  map.scale = 1.0;
  // Pose values are indexed like the bindings, so each pose grows by one. Taking the base leaves
  // the channel still: with base 2.0 and scale 1.0 the blend term is 1.0 * 2.0 - 2.0 = 0 at any
  // finite weight.
  for (CClipData &pose : poses)
    pose.values.push_back(base);
  // An empty rest pose means none was captured, and BlendedValue then uses the base. Pushing a
  // value there would put the new channel's base at index 0, where channel 0 would read it.
  if (!restPose.values.empty())
    restPose.values.push_back(base);
}

void CClipSet::AddSceneBinding(const std::string &item, const std::string &channel,
                               const std::string &object) {
  if (FindChannel(item, channel, object) >= 0)
    return;
  CBindMap probe;
  probe.item = item;
  probe.channel = channel;
  probe.object = object;
  // The probe is resolved before the binding exists, so that the base is the value the channel has
  // in the scene now; a name that does not resolve starts at 0.0.
  const double base = probe.Resolve() ? SceneValue(probe) : 0.0;
  AddBinding(item, channel, object, base);
}

void CClipSet::AddItemChannels(std::vector<LWItemID> items, bool position, bool rotation,
                               bool scale, bool morph) {
  for (LWItemID item : items) {
    if (!item)
      continue;
    const std::string itemName = ItemName(item);
    const std::string objectName = ItemName(BoneObject(item));
    for (LWChannelID channel : lw::GetItemChannels(item)) {
      const std::string path = lw::GetChannelPath(channel, item);
      if (Chosen(lw::GetChannelKind(path), position, rotation, scale, morph))
        AddSceneBinding(itemName, path, objectName);
    }
  }
}

// AddBinding appends to group 0 only. Later groups get default bindings at the end, so that index
// i means the same channel in each group; a group already long enough is left alone.
void CClipSet::PadCloneGroups() {
  const size_t n = ChannelCount();
  for (size_t k = 1; k < cloneMaps.size(); ++k)
    if (cloneMaps[k].size() < n)
      cloneMaps[k].resize(n);
}

void CClipSet::AddClone() {
  cloneMaps.emplace_back(ChannelCount());
}

std::string FormatChannelValue(const std::string &channel, double value) {
  switch (lw::GetChannelKind(channel)) {
  case lw::ChannelKind::Position:
    return lw::StrPrintf("%.3f m", value);
  case lw::ChannelKind::Rotation:
    // Radians times 180/pi: a stored 1.5707963 reads "90.000 deg".
    return lw::StrPrintf("%.3f deg", value * 57.29577951308232);
  case lw::ChannelKind::Scale:
    return lw::StrPrintf("%.3f", value);
  case lw::ChannelKind::Morph:
    // Morph values are fractions, so 0.25 reads "25.000 %".
    return lw::StrPrintf("%.3f %%", value * 100.0);
  case lw::ChannelKind::Other:
    break;
  }
  return "Not Found";
}

} // namespace lwp::poseclip
