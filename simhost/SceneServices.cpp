#include "SceneServices.h"

#include "Host.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {

// --- Reaching the scene ------------------------------------------------------------------------

SceneServices *Services() {
  Host *host = Host::Current();
  return host ? &host->GetSceneServices() : nullptr;
}

Scene *CurrentScene() {
  SceneServices *s = Services();
  return s ? &s->GetScene() : nullptr;
}

Item *ItemOf(LWItemID id) {
  Scene *scene = CurrentScene();
  return scene ? scene->ItemOf(id) : nullptr;
}

LWItemID IdOf(const Item *item) {
  return item ? ToItemId(item->id) : LWITEM_NULL;
}

// The element after `item` in `list`, or null.
template <class T> T *After(const std::vector<T *> &list, const T *item) {
  for (size_t i = 0; i + 1 < list.size(); ++i)
    if (list[i] == item)
      return list[i + 1];
  return nullptr;
}

std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// --- LW Item Info 9 ----------------------------------------------------------------------------

LWItemID ItemFirst(int type, LWItemID parent) {
  Scene *scene = CurrentScene();
  if (!scene)
    return LWITEM_NULL;
  if (type == LWI_BONE) {
    Item *object = scene->ItemOf(parent);
    return object && object->type == LWI_OBJECT && !object->bones.empty()
               ? IdOf(object->bones.front())
               : LWITEM_NULL;
  }
  if (type < LWI_OBJECT || type > LWI_CAMERA)
    return LWITEM_NULL;
  const std::vector<Item *> &list = type == LWI_OBJECT  ? scene->Objects()
                                    : type == LWI_LIGHT ? scene->Lights()
                                                        : scene->Cameras();
  return list.empty() ? LWITEM_NULL : IdOf(list.front());
}

LWItemID ItemNext(LWItemID id) {
  Item *item = ItemOf(id);
  return item ? IdOf(CurrentScene()->Next(item)) : LWITEM_NULL;
}

LWItemID ItemFirstChild(LWItemID id) {
  Item *item = ItemOf(id);
  if (!item)
    return LWITEM_NULL;
  const std::vector<Item *> &children = CurrentScene()->Children(item);
  return children.empty() ? LWITEM_NULL : IdOf(children.front());
}

LWItemID ItemNextChild(LWItemID parentId, LWItemID prevId) {
  Item *parent = ItemOf(parentId), *prev = ItemOf(prevId);
  if (!parent || !prev || prev->parent != parent)
    return LWITEM_NULL;
  return IdOf(CurrentScene()->NextChild(prev));
}

LWItemID ItemParent(LWItemID id) {
  Item *item = ItemOf(id);
  return item ? IdOf(item->parent) : LWITEM_NULL;
}

int ItemType(LWItemID id) {
  Item *item = ItemOf(id);
  return item ? item->type : -1;
}

const char *ItemName(LWItemID id) {
  Item *item = ItemOf(id);
  return item ? item->name.c_str() : nullptr;
}

void ItemParam(LWItemID id, LWItemParam param, LWTime time, LWDVector vector) {
  vector[0] = vector[1] = vector[2] = 0;
  Item *item = ItemOf(id);
  const int which = param == LWIP_POSITION   ? 0
                    : param == LWIP_ROTATION ? 1
                    : param == LWIP_SCALING  ? 2
                                             : -1;
  if (!item || which < 0)
    return;
  const auto v = CurrentScene()->Motion(*item, which, time);
  for (int a = 0; a < 3; ++a)
    vector[a] = v[static_cast<size_t>(a)];
}

LWChanGroupID ItemChanGroup(LWItemID id) {
  Item *item = ItemOf(id);
  return item ? item->group : nullptr;
}

const char *ItemServer(LWItemID id, const char *serverClass, int index) {
  Item *item = ItemOf(id);
  if (!item || !serverClass || index < 1)
    return nullptr;
  int slot = 0;
  for (const ServerSlot &s : item->servers)
    if (s.serverClass == serverClass && ++slot == index)
      return s.name.c_str();
  return nullptr;
}

unsigned ItemFlags(LWItemID id) {
  Item *item = ItemOf(id);
  return item && item->active ? LWITEMF_ACTIVE : 0u;
}

// --- LW Object Info 14 and Scene Objects 9 -----------------------------------------------------

Item *ObjectOf(LWItemID id) {
  Item *item = ItemOf(id);
  return item && item->type == LWI_OBJECT ? item : nullptr;
}

const char *ObjectFileName(LWItemID id) {
  Item *object = ObjectOf(id);
  return object && object->fileName ? object->fileName->c_str() : nullptr;
}

void ObjectPatchLevel(LWItemID id, int *display, int *render) {
  Item *object = ObjectOf(id);
  if (display)
    *display = object ? object->displayLevel : 0;
  if (render)
    *render = object ? object->renderLevel : 0;
}

// The distinct map names of the type, pointing into the objects' own records.
std::vector<const std::string *> VertexMaps(unsigned type) {
  std::vector<const std::string *> names;
  Scene *scene = CurrentScene();
  if (!scene)
    return names;
  for (const Item *object : scene->Objects())
    for (const VertexMap &map : object->vmaps) {
      bool seen = false;
      for (const std::string *n : names)
        seen = seen || *n == map.name;
      if (map.type == type && !seen)
        names.push_back(&map.name);
    }
  return names;
}

int NumVMaps(unsigned type) {
  return static_cast<int>(VertexMaps(type).size());
}

const char *VMapName(unsigned type, int index) {
  const auto names = VertexMaps(type);
  return index >= 0 && static_cast<size_t>(index) < names.size()
             ? names[static_cast<size_t>(index)]->c_str()
             : nullptr;
}

// --- LW Interface Info 8 -----------------------------------------------------------------------

unsigned InterfaceItemFlags(LWItemID id) {
  Item *item = ItemOf(id);
  return item && CurrentScene()->IsSelected(item) ? LWITEMF_SELECTED : 0u;
}

unsigned InterfaceItemVis(LWItemID id) {
  Item *item = ItemOf(id);
  return item ? item->visibility : 0u;
}

// --- Channel Info 3 ----------------------------------------------------------------------------

ChannelGroup *GroupOf(LWChanGroupID group) {
  Scene *scene = CurrentScene();
  return scene ? scene->GroupOf(group) : nullptr;
}

Channel *ChannelOf(LWChannelID channel) {
  Scene *scene = CurrentScene();
  return scene ? scene->ChannelOf(channel) : nullptr;
}

LWChanGroupID NextGroup(LWChanGroupID parentId, LWChanGroupID prevId) {
  Scene *scene = CurrentScene();
  if (!scene)
    return nullptr;
  std::vector<ChannelGroup *> groups;
  if (!parentId) {
    groups = scene->TopGroups();
  } else if (ChannelGroup *parent = scene->GroupOf(parentId)) {
    for (const auto &g : parent->groups)
      groups.push_back(g.get());
  }
  if (!prevId)
    return groups.empty() ? nullptr : groups.front();
  return After(groups, static_cast<ChannelGroup *>(scene->GroupOf(prevId)));
}

LWChannelID NextChannel(LWChanGroupID groupId, LWChannelID prevId) {
  ChannelGroup *group = GroupOf(groupId);
  if (!group || group->channels.empty())
    return nullptr;
  if (!prevId)
    return group->channels.front().get();
  Channel *prev = ChannelOf(prevId);
  for (size_t i = 0; prev && i + 1 < group->channels.size(); ++i)
    if (group->channels[i].get() == prev)
      return group->channels[i + 1].get();
  return nullptr;
}

const char *GroupName(LWChanGroupID id) {
  ChannelGroup *group = GroupOf(id);
  return group ? group->name.c_str() : nullptr;
}

const char *ChannelName(LWChannelID id) {
  Channel *channel = ChannelOf(id);
  return channel ? channel->name.c_str() : nullptr;
}

LWChanGroupID GroupParent(LWChanGroupID id) {
  ChannelGroup *group = GroupOf(id);
  return group ? group->parent : nullptr;
}

LWChanGroupID ChannelParent(LWChannelID id) {
  Channel *channel = ChannelOf(id);
  return channel ? channel->parent : nullptr;
}

double ChannelEvaluate(LWChannelID id, LWTime time) {
  Channel *channel = ChannelOf(id);
  return channel ? channel->envelope.Evaluate(time) : 0.0;
}

LWEnvelopeID ChannelEnvelope(LWChannelID id) {
  Channel *channel = ChannelOf(id);
  return channel ? &channel->envelope : nullptr;
}

// --- Animation Envelopes 4 ---------------------------------------------------------------------

Channel *EnvelopeChannel(LWEnvelopeID envelope) {
  Scene *scene = CurrentScene();
  return scene ? scene->ChannelOfEnvelope(envelope) : nullptr;
}

Key *KeyOf(LWEnvelopeID envelope, LWEnvKeyframeID key) {
  Channel *channel = EnvelopeChannel(envelope);
  return channel ? CurrentScene()->KeyOf(channel->envelope, key) : nullptr;
}

void LogKey(const char *verb, const Channel &channel, const std::string &what) {
  SceneServices *s = Services();
  s->GetHost().Log().Add(std::string("key ") + verb + " " + s->ChannelLabel(channel) + " " + what);
}

LWEnvKeyframeID CreateKey(LWEnvelopeID envelope, LWTime time, double value) {
  Channel *channel = EnvelopeChannel(envelope);
  if (!channel)
    return nullptr;
  Key &key = CurrentScene()->SetKey(channel->envelope, time, value);
  LogKey("create", *channel, Number(time) + " " + Number(value));
  return &key;
}

void DestroyKey(LWEnvelopeID envelope, LWEnvKeyframeID id) {
  Key *key = KeyOf(envelope, id);
  if (!key)
    return;
  Channel *channel = EnvelopeChannel(envelope);
  const double time = key->time;
  CurrentScene()->RemoveKey(channel->envelope, key);
  LogKey("destroy", *channel, Number(time));
}

LWEnvKeyframeID FindKey(LWEnvelopeID envelope, LWTime time) {
  Channel *channel = EnvelopeChannel(envelope);
  if (!channel)
    return nullptr;
  for (const auto &k : channel->envelope.keys)
    if (k->time == time)
      return k.get();
  return nullptr;
}

LWEnvKeyframeID NextKey(LWEnvelopeID envelope, LWEnvKeyframeID id) {
  Channel *channel = EnvelopeChannel(envelope);
  if (!channel || channel->envelope.keys.empty())
    return nullptr;
  if (!id)
    return channel->envelope.keys.front().get();
  Key *key = KeyOf(envelope, id);
  const auto &keys = channel->envelope.keys;
  for (size_t i = 0; key && i + 1 < keys.size(); ++i)
    if (keys[i].get() == key)
      return keys[i + 1].get();
  return nullptr;
}

// The double field of a tag, or null for LWKEY_SHAPE and unknown tags.
double *KeyField(Key &key, LWKeyTag tag) {
  switch (tag) {
  case LWKEY_VALUE:
    return &key.value;
  case LWKEY_TIME:
    return &key.time;
  case LWKEY_TENSION:
    return &key.tension;
  case LWKEY_CONTINUITY:
    return &key.continuity;
  case LWKEY_BIAS:
    return &key.bias;
  case LWKEY_PARAM_0:
  case LWKEY_PARAM_1:
  case LWKEY_PARAM_2:
  case LWKEY_PARAM_3:
    return &key.params[static_cast<size_t>(tag - LWKEY_PARAM_0)];
  default:
    return nullptr;
  }
}

int KeySet(LWEnvelopeID envelope, LWEnvKeyframeID id, LWKeyTag tag, void *value) {
  Key *key = KeyOf(envelope, id);
  if (!key || !value)
    return 0;
  Channel *channel = EnvelopeChannel(envelope);
  std::string shown;
  if (tag == LWKEY_SHAPE) {
    key->shape = *static_cast<int *>(value);
    shown = std::to_string(key->shape);
  } else if (double *field = KeyField(*key, tag)) {
    *field = *static_cast<double *>(value);
    shown = Number(*field);
  } else {
    return 0;
  }
  if (tag == LWKEY_TIME)
    CurrentScene()->SortKeys(channel->envelope);
  LogKey("set", *channel, Number(key->time) + " tag " + std::to_string(tag) + " " + shown);
  return 1;
}

int KeyGet(LWEnvelopeID envelope, LWEnvKeyframeID id, LWKeyTag tag, void *value) {
  Key *key = KeyOf(envelope, id);
  if (!key || !value)
    return 0;
  if (tag == LWKEY_SHAPE) {
    *static_cast<int *>(value) = key->shape;
    return 1;
  }
  double *field = KeyField(*key, tag);
  if (!field)
    return 0;
  *static_cast<double *>(value) = *field;
  return 1;
}

// --- Commands ----------------------------------------------------------------------------------

// An item identifier written in hexadecimal, with or without 0x; null when the scene has none.
Item *ParseItem(Scene &scene, const std::string &text) {
  const size_t start = text.find_first_not_of(' ');
  const size_t end = text.find_last_not_of(' ');
  if (start == std::string::npos)
    return nullptr;
  const std::string word = text.substr(start, end - start + 1);
  char *stop = nullptr;
  const unsigned long long id = std::strtoull(word.c_str(), &stop, 16);
  if (!stop || *stop || word[0] == '-' || word[0] == '+' || id > 0xffffffffu)
    return nullptr;
  return scene.FindItem(static_cast<uint32_t>(id));
}

} // namespace

// --- SceneServices -------------------------------------------------------------------------------

SceneServices::SceneServices(Host &host) : m_host(host) {
  m_itemInfo = {ItemFirst, ItemNext,  ItemFirstChild, ItemNextChild, ItemParent, ItemType,
                ItemName,  ItemParam, ItemChanGroup,  ItemServer,    ItemFlags};
  m_objectInfo = {ObjectFileName, ObjectPatchLevel};
  m_interfaceInfo.itemFlags = InterfaceItemFlags;
  m_interfaceInfo.itemVis = InterfaceItemVis;
  m_channelInfo = {NextGroup,   NextChannel,   GroupName,       ChannelName,
                   GroupParent, ChannelParent, ChannelEvaluate, ChannelEnvelope};
  m_envelopeFuncs = {CreateKey, DestroyKey, FindKey, NextKey, KeySet, KeyGet};
  m_sceneObjects = {NumVMaps, VMapName};
  host.SetService(LWITEMINFO_GLOBAL, &m_itemInfo);
  host.SetService(LWOBJECTINFO_GLOBAL, &m_objectInfo);
  host.SetService(LWSCENEINFO_GLOBAL, &m_sceneInfo);
  host.SetService(LWTIMEINFO_GLOBAL, &m_timeInfo);
  host.SetService(LWINTERFACEINFO_GLOBAL, &m_interfaceInfo);
  host.SetService(LWCHANNELINFO_GLOBAL, &m_channelInfo);
  host.SetService(LWENVELOPEFUNCS_GLOBAL, &m_envelopeFuncs);
  host.SetService(LWSCENEOBJECTS_GLOBAL, &m_sceneObjects);
  InstallCommands();
  Publish();
}

void SceneServices::Publish() {
  m_selItems.clear();
  for (const Item *item : m_scene.Selection())
    m_selItems.push_back(ToItemId(item->id));
  m_selItems.push_back(LWITEM_NULL);
  m_interfaceInfo.selItems = m_selItems.data();
  m_interfaceInfo.curTime = m_scene.time;
  m_timeInfo.time = m_scene.time;
  m_timeInfo.frame = static_cast<LWFrame>(std::lround(m_scene.time * m_scene.fps));
  m_sceneName = m_scene.name;
  m_sceneInfo.name = m_sceneName.c_str();
  m_sceneInfo.framesPerSecond = m_scene.fps;
}

std::string SceneServices::Load(const std::string &path) {
  const std::string error = LoadSceneFile(m_scene, path);
  if (!error.empty())
    return error;
  Publish();
  const size_t slash = path.find_last_of("/\\");
  m_host.Log().Add("scene " +
                   EscapeText(slash == std::string::npos ? path : path.substr(slash + 1)));
  return {};
}

std::string SceneServices::ChannelLabel(const Channel &channel) const {
  std::string path = channel.name;
  const ChannelGroup *group = channel.parent;
  while (group && group->parent && !group->bone) {
    path = group->name + "." + path;
    group = group->parent;
  }
  // The top group is a bone's or its item's own group, which knows its item.
  std::string item = !group ? "" : group->owner ? group->owner->name : group->name;
  return QuoteText(item) + " " + EscapeText(path);
}

void SceneServices::LogSelection() {
  std::string line = "selection";
  for (const Item *item : m_scene.Selection())
    line += " " + QuoteText(item->name);
  if (m_scene.Selection().empty())
    line += " none";
  m_host.Log().Add(line);
}

void SceneServices::InstallCommands() {
  using Change = void (Scene::*)(Item *);
  const struct {
    const char *word;
    Change change;
  } kSelection[] = {{"SelectItem", &Scene::Select},
                    {"AddToSelection", &Scene::AddToSelection},
                    {"RemoveFromSelection", &Scene::RemoveFromSelection}};
  for (const auto &command : kSelection) {
    const Change change = command.change;
    m_host.SetCommandHandler(command.word, [this, change](const std::string &args) {
      Item *item = ParseItem(m_scene, args);
      if (!item)
        return 0;
      (m_scene.*change)(item);
      Publish();
      LogSelection();
      return 1;
    });
  }
  m_host.SetCommandHandler("GoToFrame", [this](const std::string &args) {
    char *stop = nullptr;
    const long frame = std::strtol(args.c_str(), &stop, 10);
    if (args.empty() || !stop || *stop)
      return 0;
    m_scene.time = static_cast<double>(frame) / m_scene.fps;
    Publish();
    m_host.Log().Add("frame " + std::to_string(frame));
    return 1;
  });
  // A generic command of the host's own: every selected item goes back to its rest position (a
  // bone) or to the origin (any other item) at the current time. A position channel without
  // keys takes the value; one with keys gets a key at the current time.
  m_host.SetCommandHandler("Generic_Reset_Translation", [this](const std::string &args) {
    if (!args.empty() || m_scene.Selection().empty())
      return 0;
    for (Item *item : m_scene.Selection()) {
      const std::array<double, 3> to =
          item->type == LWI_BONE ? item->restPosition : std::array<double, 3>{};
      for (size_t axis = 0; axis < 3; ++axis) {
        Envelope &envelope = item->motion[axis]->envelope;
        if (envelope.keys.empty())
          envelope.value = to[axis];
        else
          m_scene.SetKey(envelope, m_scene.time, to[axis]);
      }
      m_host.Log().Add("reset translation " + QuoteText(item->name) + " " + Number(to[0]) + " " +
                       Number(to[1]) + " " + Number(to[2]));
    }
    return 1;
  });
}

} // namespace sim
