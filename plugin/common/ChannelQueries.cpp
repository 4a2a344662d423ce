// Channel queries of the host toolkit (declared in lwtool2.h).
#include "HostText.h"
#include "lwtool2.h"

#include <algorithm>
#include <string_view>

namespace lw {

namespace {

// Whether the path is the prefix followed by exactly one of the axis letters.
bool IsAxisPath(const std::string &path, std::string_view prefix, std::string_view letters) {
  return path.size() == prefix.size() + 1 && path.compare(0, prefix.size(), prefix) == 0 &&
         letters.find(path.back()) != std::string_view::npos;
}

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

bool IsMorfMapName(const std::string &path) {
  const int count = g_sceneObjects->numVMaps(LWVMAP_MORF);
  for (int i = 0; i < count; ++i)
    if (HostText(g_sceneObjects->vmapName(LWVMAP_MORF, i)) == path)
      return true;
  return false;
}

} // namespace

// --- Paths and values --------------------------------------------------------------------------

std::string GetChannelPath(LWChannelID channel, LWItemID item) {
  std::string path = HostText(g_channelInfo->channelName(channel));
  const LWChanGroupID stop = g_itemInfo->chanGroup(item);
  for (LWChanGroupID group = g_channelInfo->channelParent(channel); group && group != stop;
       group = g_channelInfo->groupParent(group))
    path = HostText(g_channelInfo->groupName(group)) + "." + path;
  return path;
}

double GetChannelValue(LWChannelID channel, LWItemID item) {
  const LWTime time = g_timeInfo->time;
  const std::string path = GetChannelPath(channel, item);
  for (const ParamChannel &p : kParamChannels) {
    if (path == p.path) {
      LWDVector value = {0, 0, 0};
      g_itemInfo->param(item, p.param, time, value);
      return value[p.axis];
    }
  }
  return g_channelInfo->channelEvaluate(channel, time);
}

// --- Kinds and axes ----------------------------------------------------------------------------

bool IsMorphChannel(const std::string &path) {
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
  if (!group)
    return nullptr;
  for (LWChannelID c = g_channelInfo->nextChannel(group, nullptr); c;
       c = g_channelInfo->nextChannel(group, c))
    if (HostText(g_channelInfo->channelName(c)) == name)
      return c;
  for (LWChanGroupID sub = g_channelInfo->nextGroup(group, nullptr); sub;
       sub = g_channelInfo->nextGroup(group, sub))
    if (LWChannelID c = FindChannelInGroup(name, sub))
      return c;
  return nullptr;
}

void AppendGroupChannels(std::vector<LWChannelID> &channels, LWChanGroupID group) {
  AppendChannelsExcept(channels, group, {});
}

void AppendChannelsExcept(std::vector<LWChannelID> &channels, LWChanGroupID group,
                          const std::vector<std::string> &except) {
  // A null group would walk the scene's top-level groups.
  if (!group)
    return;
  for (LWChannelID c = g_channelInfo->nextChannel(group, nullptr); c;
       c = g_channelInfo->nextChannel(group, c))
    channels.push_back(c);
  for (LWChanGroupID sub = g_channelInfo->nextGroup(group, nullptr); sub;
       sub = g_channelInfo->nextGroup(group, sub)) {
    const std::string name = HostText(g_channelInfo->groupName(sub));
    if (std::find(except.begin(), except.end(), name) == except.end())
      AppendChannelsExcept(channels, sub, {});
  }
}

std::vector<LWChannelID> GetItemChannels(LWItemID item) {
  std::vector<LWChannelID> channels;
  const LWChanGroupID group = g_itemInfo->chanGroup(item);
  if (!group)
    return channels;
  channels.reserve(64);
  AppendChannelsExcept(channels, group, GetItemNames(GetObjectBones(item)));
  return channels;
}

LWChannelID FindItemChannel(LWItemID item, const std::string &path) {
  if (path.empty())
    return nullptr;
  for (LWChannelID c : GetItemChannels(item))
    if (GetChannelPath(c, item) == path)
      return c;
  return nullptr;
}

} // namespace lw
