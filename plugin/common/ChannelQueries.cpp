// Channel queries of the host toolkit (declared in lwtool2.h).
#include "HostText.h"
#include "lwtool2.h"

#include <algorithm>
#include <string_view>

namespace lw {

namespace {

// Whether the path is the prefix followed by exactly one of the axis letters.
bool IsAxisPath(const std::string &path, std::string_view prefix, std::string_view letters) {
  // The size test comes first, so back() is never reached on an empty path.
  return path.size() == prefix.size() + 1 && path.compare(0, prefix.size(), prefix) == 0 &&
         letters.find(path.back()) != std::string_view::npos;
}

// Ties a channel path to the item parameter that holds its value and to the component of that
// vector.
struct ParamChannel {
  const char *path;
  LWItemParam param;
  int axis;
};
const ParamChannel kParamChannels[] = {
    {"Position.X", LWIP_POSITION, 0}, {"Position.Y", LWIP_POSITION, 1},
    {"Position.Z", LWIP_POSITION, 2}, {"Rotation.H", LWIP_ROTATION, 0},
    {"Rotation.P", LWIP_ROTATION, 1}, {"Rotation.B", LWIP_ROTATION, 2},
    {"Scale.X", LWIP_SCALING, 0},     {"Scale.Y", LWIP_SCALING, 1},
    {"Scale.Z", LWIP_SCALING, 2},
};

// Compares the whole path, dot included, so a map matches only when its own name has the
// "group.name" form.
bool IsMorfMapName(const std::string &path) {
  const int count = SceneObjects().numVMaps(LWVMAP_MORF);
  for (int i = 0; i < count; ++i)
    if (HostText(SceneObjects().vmapName(LWVMAP_MORF, i)) == path)
      return true;
  return false;
}

} // namespace

// --- Paths and values --------------------------------------------------------------------------

std::string GetChannelPath(LWChannelID channel, LWItemID item) {
  std::string path = HostText(ChannelInfo().channelName(channel));
  // The item's own group ends the walk and is not part of the path: channel "X" in group
  // "Position" directly below it gives "Position.X". When the item has no group, the walk goes on
  // to the topmost parent.
  const LWChanGroupID stop = ItemInfo().chanGroup(item);
  for (LWChanGroupID group = ChannelInfo().channelParent(channel); group && group != stop;
       group = ChannelInfo().groupParent(group))
    path = HostText(ChannelInfo().groupName(group)) + "." + path;
  return path;
}

double GetChannelValue(LWChannelID channel, LWItemID item) {
  const LWTime time = TimeInfo().time;
  const std::string path = GetChannelPath(channel, item);
  // Paths in the table are answered from the item's parameter at the current time; other channels
  // are evaluated directly.
  for (const ParamChannel &p : kParamChannels) {
    if (path == p.path) {
      LWDVector value = {0, 0, 0};
      ItemInfo().param(item, p.param, time, value);
      return value[p.axis];
    }
  }
  return ChannelInfo().channelEvaluate(channel, time);
}

// --- Kinds and axes ----------------------------------------------------------------------------

bool IsMorphChannel(const std::string &path) {
  // Needs exactly one dot with text on both sides: "MorphGroup.Smile" passes, while ".Smile",
  // "MorphGroup." and "A.B.C" fail before the host's maps are searched.
  const size_t dot = path.find('.');
  if (dot == 0 || dot == std::string::npos || dot + 1 == path.size() ||
      path.find('.', dot + 1) != std::string::npos)
    return false;
  return path.compare(0, dot, "MorphGroup") == 0 || IsMorfMapName(path);
}

ChannelKind GetChannelKind(const std::string &path) {
  int axis = 0;
  return GetChannelKindAxis(path, axis);
}

// The tables share the index k, so their rows must stay in the same order. For "Rotation.P", k = 1
// matches and a = 1 gives axis 1. Morph and other channels leave the axis at 0.
ChannelKind GetChannelKindAxis(const std::string &path, int &axis) {
  static const ChannelKind kinds[] = {ChannelKind::Position, ChannelKind::Rotation,
                                      ChannelKind::Scale};
  static const char *const prefixes[] = {"Position.", "Rotation.", "Scale."};
  static const char *const letters[] = {"XYZ", "HPB", "XYZ"};
  static const char *const suffixes[][3] = {
      {".X", ".Y", ".Z"}, {".H", ".P", ".B"}, {".X", ".Y", ".Z"}};
  axis = 0;
  for (int k = 0; k < 3; ++k) {
    if (!IsAxisPath(path, prefixes[k], letters[k]))
      continue;
    for (int a = 0; a < 3; ++a) {
      // IsAxisPath has already fixed the path to a prefix and one letter, so its only dot is the
      // one before the axis letter and a plain search is enough.
      if (path.find(suffixes[k][a]) != std::string::npos) {
        axis = a;
        break;
      }
    }
    return kinds[k];
  }
  return IsMorphChannel(path) ? ChannelKind::Morph : ChannelKind::Other;
}

// --- Finding channels --------------------------------------------------------------------------

LWChannelID FindChannelInGroup(const std::string &name, LWChanGroupID group) {
  // Compares bare channel names, not paths. A group's own channels are tried before its subgroups,
  // which are then searched depth first; the first match wins, so equal names deeper down are not
  // reached.
  if (!group)
    return nullptr;
  for (LWChannelID c = ChannelInfo().nextChannel(group, nullptr); c;
       c = ChannelInfo().nextChannel(group, c))
    if (HostText(ChannelInfo().channelName(c)) == name)
      return c;
  for (LWChanGroupID sub = ChannelInfo().nextGroup(group, nullptr); sub;
       sub = ChannelInfo().nextGroup(group, sub))
    if (LWChannelID c = FindChannelInGroup(name, sub))
      return c;
  return nullptr;
}

void AppendGroupChannels(std::vector<LWChannelID> &channels, LWChanGroupID group) {
  // With no exceptions the whole tree below the group is collected.
  AppendChannelsExcept(channels, group, {});
}

void AppendChannelsExcept(std::vector<LWChannelID> &channels, LWChanGroupID group,
                          const std::vector<std::string> &except) {
  // A null group would walk the scene's top-level groups.
  if (!group)
    return;
  for (LWChannelID c = ChannelInfo().nextChannel(group, nullptr); c;
       c = ChannelInfo().nextChannel(group, c))
    channels.push_back(c);
  for (LWChanGroupID sub = ChannelInfo().nextGroup(group, nullptr); sub;
       sub = ChannelInfo().nextGroup(group, sub)) {
    // The exceptions apply to direct subgroups only. A skipped subgroup loses its whole branch,
    // while an accepted one is collected in full, even if a group deeper inside has an excepted
    // name.
    const std::string name = HostText(ChannelInfo().groupName(sub));
    if (std::find(except.begin(), except.end(), name) == except.end())
      AppendChannelsExcept(channels, sub, {});
  }
}

std::vector<LWChannelID> GetItemChannels(LWItemID item) {
  std::vector<LWChannelID> channels;
  const LWChanGroupID group = ItemInfo().chanGroup(item);
  if (!group)
    return channels;
  channels.reserve(64);
  // Subgroups named like one of the item's bones are left out, so a bone's channels are not
  // counted as the object's. The match is by name alone: any other direct subgroup with a bone's
  // name is skipped too.
  AppendChannelsExcept(channels, group, GetItemNames(GetObjectBones(item)));
  return channels;
}

// The path must be in the form that GetChannelPath builds, relative to the item. Each call
// collects the item's channels again, so repeated lookups cost a full walk each.
LWChannelID FindItemChannel(LWItemID item, const std::string &path) {
  if (path.empty())
    return nullptr;
  for (LWChannelID c : GetItemChannels(item))
    if (GetChannelPath(c, item) == path)
      return c;
  return nullptr;
}

} // namespace lw
