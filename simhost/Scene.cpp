/*
 * Holds the simulated scene: items, their channel groups, channels, envelopes and keys, and the
 * selection. Ownership runs down from the item list through groups and channels to keys, while
 * sets, maps and tables of raw pointers beside it tell whether a handle from the module is known.
 * Whatever adds or removes an object must therefore update both sides, and must unregister before
 * it destroys. Child lists are built only when asked for, after a change of parents or items has
 * marked them stale.
 */
#include "Scene.h"

#include <lwrender.h>

#include <algorithm>

namespace sim {

namespace {

const char *const kMotionGroups[] = {"Position", "Rotation", "Scale"};
const char *const kMotionChannels[][3] = {{"X", "Y", "Z"}, {"H", "P", "B"}, {"X", "Y", "Z"}};

} // namespace

// The type sits in the top 4 bits, plus one so that no id of a valid type is 0: type 0 starts at
// 0x10000000, type 3 at 0x40000000. The low 28 bits are the serial.
uint32_t IdBase(int type) {
  return static_cast<uint32_t>(type + 1) << 28;
}

LWItemID ToItemId(uint32_t id) {
  return reinterpret_cast<LWItemID>(static_cast<uintptr_t>(id));
}

// Ids have 32 bits, so a wider handle cannot be one of ours. It becomes 0 and is not cut down to
// what might look like a valid id.
uint32_t FromItemId(LWItemID id) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(id);
  return value > 0xffffffffu ? 0 : static_cast<uint32_t>(value);
}

Channel *ChannelGroup::FindChannel(const std::string &channelName) const {
  for (const auto &c : channels)
    if (c->name == channelName)
      return c.get();
  return nullptr;
}

ChannelGroup *ChannelGroup::FindGroup(const std::string &groupName) const {
  for (const auto &g : groups)
    if (g->name == groupName)
      return g.get();
  return nullptr;
}

// --- Building ------------------------------------------------------------------------------------

void Scene::Clear() {
  // The raw-pointer indexes are emptied together with m_items, which owns what they point at.
  // Anything left in them would pass for a live handle.
  m_selection.clear();
  m_byId.clear();
  for (auto &list : m_byType)
    list.clear();
  for (auto &list : m_bySerial)
    list.clear();
  m_childrenStale = true;
  m_items.clear();
  m_groups.clear();
  m_channels.clear();
  m_keys.clear();
  m_envelopes.clear();
  // Serials start over, so a scene built next gets the same ids for the same order of items.
  m_nextSerial = {1, 1, 1, 1};
  fps = 30;
  time = 0;
  name.clear();
}

// An id of 0 asks for the next free one of the type; any other is used as given. A bone needs a
// non-null object, whose group will own the bone's group; other types own their group themselves
// and ignore `object`.
Item &Scene::AddItem(int type, const std::string &itemName, Item *object, uint32_t id) {
  auto owned = std::make_unique<Item>();
  Item &item = *owned;
  uint32_t &serial = m_nextSerial[static_cast<size_t>(type)];
  item.id = id ? id : IdBase(type) | serial;
  // Moves the counter past an id given from outside: 0x10000005 makes the next serial 6. The max
  // keeps a lower id from moving it back.
  serial = std::max(serial, (item.id & 0x0fffffffu) + 1);
  item.type = type;
  item.name = itemName;
  item.visibility = type == LWI_OBJECT ? 7 : 1;
  if (type == LWI_BONE) {
    item.object = object;
    item.parent = object;
    auto group = std::make_unique<ChannelGroup>();
    group->name = itemName;
    group->parent = object->group;
    group->bone = &item;
    item.group = group.get();
    m_groups.insert(item.group);
    object->group->groups.push_back(std::move(group));
    // `order` is the item's index in its list. Next and RemoveItem depend on it, so it is taken
    // just before the push.
    item.order = object->bones.size();
    object->bones.push_back(&item);
  } else {
    item.ownGroup = std::make_unique<ChannelGroup>();
    item.ownGroup->name = itemName;
    item.ownGroup->owner = &item;
    item.group = item.ownGroup.get();
    m_groups.insert(item.group);
    std::vector<Item *> &list = m_byType[static_cast<size_t>(type)];
    item.order = list.size();
    list.push_back(&item);
  }
  // The nine motion channels lie in one array at g * 3 + a, so pitch is 1 * 3 + 1 = 4. Scale
  // starts at 1, the others at 0.
  for (int g = 0; g < 3; ++g) {
    ChannelGroup &motion = AddGroup(*item.group, kMotionGroups[g]);
    for (int a = 0; a < 3; ++a)
      item.motion[static_cast<size_t>(g * 3 + a)] =
          &AddChannel(motion, kMotionChannels[g][a], g == 2 ? 1.0 : 0.0);
  }
  m_byId[item.id] = &item;
  const uint32_t itemSerial = item.id & 0x0fffffffu;
  // Small serials get a slot in a table per type for lookup without a search. Larger ones are
  // found only through m_byId, so one huge id does not grow the table.
  if (itemSerial < kDenseSerials) {
    std::vector<Item *> &bySerial = m_bySerial[static_cast<size_t>(type)];
    if (bySerial.size() <= itemSerial)
      bySerial.resize(itemSerial + 1);
    bySerial[itemSerial] = &item;
  }
  m_childrenStale = true;
  m_items.push_back(std::move(owned));
  return item;
}

// Unregisters the group, its channels, envelopes and keys, then its subgroups in the same way. It
// frees nothing, and it must run while all of them still exist.
void Scene::ForgetGroup(const ChannelGroup &group) {
  m_groups.erase(&group);
  for (const auto &channel : group.channels) {
    m_channels.erase(channel.get());
    m_envelopes.erase(&channel->envelope);
    for (const auto &key : channel->envelope.keys)
      m_keys.erase(key.get());
  }
  for (const auto &sub : group.groups)
    ForgetGroup(*sub);
}

// The order matters: bones first, then the children's new parent, then the handles, the lists, and
// last the item itself. The type's serial counter is not lowered, so AddItem does not hand the
// removed id out again by itself before Clear.
void Scene::RemoveItem(Item &item) {
  if (item.type == LWI_OBJECT)
    while (!item.bones.empty())
      RemoveItem(*item.bones.back());
  for (const auto &other : m_items)
    if (other->parent == &item)
      SetParent(*other, item.parent);
  ForgetGroup(*item.group);
  std::vector<Item *> &list =
      item.type == LWI_BONE ? item.object->bones : m_byType[static_cast<size_t>(item.type)];
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(item.order));
  // Closes the gap: after order 1 of four items goes, the former 2 and 3 become 1 and 2.
  for (size_t i = item.order; i < list.size(); ++i)
    list[i]->order = i;
  // Destroys the bone's group, which ForgetGroup above still had to read.
  if (item.type == LWI_BONE)
    std::erase_if(item.object->group->groups, [&](const auto &g) { return g.get() == item.group; });
  RemoveFromSelection(&item);
  m_byId.erase(item.id);
  std::vector<Item *> &bySerial = m_bySerial[static_cast<size_t>(item.type)];
  const uint32_t serial = item.id & 0x0fffffffu;
  // The slot is cleared, not erased, because the position in the table is the serial.
  if (serial < bySerial.size())
    bySerial[serial] = nullptr;
  m_childrenStale = true;
  // Frees the item, so `item` must not be used after this line.
  std::erase_if(m_items, [&](const auto &owned) { return owned.get() == &item; });
}

// An item and its group carry the same name, and this keeps the two in step.
void Scene::RenameItem(Item &item, const std::string &itemName) {
  item.name = itemName;
  item.group->name = itemName;
}

ChannelGroup &Scene::AddGroup(ChannelGroup &parent, const std::string &groupName) {
  // Bone groups stay behind the object's other groups, so a group added later goes before them.
  auto at = std::find_if(parent.groups.begin(), parent.groups.end(),
                         [](const auto &g) { return g->bone != nullptr; });
  auto group = std::make_unique<ChannelGroup>();
  group->name = groupName;
  group->parent = &parent;
  // Taken before the move; the group stays at this address when the list grows, since the list
  // holds pointers.
  ChannelGroup &ref = *group;
  parent.groups.insert(at, std::move(group));
  m_groups.insert(&ref);
  return ref;
}

Channel &Scene::AddChannel(ChannelGroup &parent, const std::string &channelName, double value) {
  auto channel = std::make_unique<Channel>();
  channel->name = channelName;
  channel->parent = &parent;
  channel->envelope.value = value;
  Channel &ref = *channel;
  parent.channels.push_back(std::move(channel));
  m_channels.insert(&ref);
  // Lets ChannelOfEnvelope get from an envelope handle back to its channel.
  m_envelopes[&ref.envelope] = &ref;
  return ref;
}

// A key at exactly this time gets the new value and keeps its handle. Otherwise the new key goes
// before the first later one: 1.5 among 0, 1 and 2 lands before 2. This keeps the keys ascending
// if they were so before.
Key &Scene::SetKey(Envelope &envelope, double keyTime, double value) {
  for (auto &k : envelope.keys) {
    if (k->time == keyTime) {
      k->value = value;
      return *k;
    }
  }
  auto key = std::make_unique<Key>();
  key->time = keyTime;
  key->value = value;
  Key &ref = *key;
  const auto at = std::find_if(envelope.keys.begin(), envelope.keys.end(),
                               [&](const auto &k) { return k->time > keyTime; });
  envelope.keys.insert(at, std::move(key));
  m_keys.insert(&ref);
  return ref;
}

// A key of another envelope is not found here and changes nothing.
bool Scene::RemoveKey(Envelope &envelope, const Key *key) {
  const auto at = std::find_if(envelope.keys.begin(), envelope.keys.end(),
                               [&](const auto &k) { return k.get() == key; });
  if (at == envelope.keys.end())
    return false;
  // The handle is forgotten before the erase below frees the key.
  m_keys.erase(key);
  envelope.keys.erase(at);
  return true;
}

// For keys whose times were changed in place. Keys with equal times keep their order, and handles
// stay valid because only the owning pointers move.
void Scene::SortKeys(Envelope &envelope) {
  std::stable_sort(envelope.keys.begin(), envelope.keys.end(),
                   [](const auto &a, const auto &b) { return a->time < b->time; });
}

// --- Items in host order -------------------------------------------------------------------------

std::vector<Item *> Scene::AllItems() const {
  // Each object is followed directly by its own bones; lights and then cameras come after all
  // objects.
  std::vector<Item *> all;
  for (Item *object : Objects()) {
    all.push_back(object);
    all.insert(all.end(), object->bones.begin(), object->bones.end());
  }
  all.insert(all.end(), Lights().begin(), Lights().end());
  all.insert(all.end(), Cameras().begin(), Cameras().end());
  return all;
}

// Rebuilds all child lists at once, and only if something changed. Code that sets a parent without
// SetParent must mark the lists stale itself, as AddItem does.
void Scene::IndexChildren() const {
  if (!m_childrenStale)
    return;
  for (const auto &item : m_items)
    item->children.clear();
  // Walking AllItems puts siblings in host order, and childPlace remembers each one's index so
  // that NextChild needs no search.
  for (Item *item : AllItems())
    if (item->parent) {
      item->childPlace = item->parent->children.size();
      item->parent->children.push_back(item);
    }
  m_childrenStale = false;
}

// The reference is to the item's own list, whose contents change at the next rebuild after an
// edit.
const std::vector<Item *> &Scene::Children(const Item *item) const {
  IndexChildren();
  return item->children;
}

Item *Scene::NextChild(const Item *child) const {
  IndexChildren();
  if (!child->parent)
    return nullptr;
  const std::vector<Item *> &siblings = child->parent->children;
  return child->childPlace + 1 < siblings.size() ? siblings[child->childPlace + 1] : nullptr;
}

// Steps through items of one type; for a bone, through the bones of its object only.
Item *Scene::Next(const Item *item) const {
  const std::vector<Item *> &list =
      item->type == LWI_BONE ? item->object->bones : m_byType[static_cast<size_t>(item->type)];
  return item->order + 1 < list.size() ? list[item->order + 1] : nullptr;
}

void Scene::SetParent(Item &item, Item *parent) {
  item.parent = parent;
  m_childrenStale = true;
}

// With duplicate names the first in AllItems order is returned.
Item *Scene::FindItem(const std::string &itemName) const {
  for (Item *item : AllItems())
    if (item->name == itemName)
      return item;
  return nullptr;
}

// --- Handle lookups ------------------------------------------------------------------------------

Item *Scene::FindItem(uint32_t id) const {
  // 0x10000003 splits into type 0 and serial 3. Id 0 wraps to a huge type, fails the range test
  // and goes on to the map.
  const uint32_t type = (id >> 28) - 1, serial = id & 0x0fffffffu;
  if (type < m_bySerial.size() && serial < kDenseSerials) {
    const std::vector<Item *> &bySerial = m_bySerial[type];
    return serial < bySerial.size() ? bySerial[serial] : nullptr;
  }
  const auto it = m_byId.find(id);
  return it == m_byId.end() ? nullptr : it->second;
}

Item *Scene::ItemOf(LWItemID id) const {
  return id ? FindItem(FromItemId(id)) : nullptr;
}

// The handle's address is looked up before the cast, so an unknown pointer gives null and is never
// dereferenced.
ChannelGroup *Scene::GroupOf(LWChanGroupID group) const {
  return m_groups.count(group) ? static_cast<ChannelGroup *>(group) : nullptr;
}

Channel *Scene::ChannelOf(LWChannelID channel) const {
  return m_channels.count(channel) ? static_cast<Channel *>(channel) : nullptr;
}

Channel *Scene::ChannelOfEnvelope(LWEnvelopeID envelope) const {
  const auto it = m_envelopes.find(envelope);
  return it == m_envelopes.end() ? nullptr : it->second;
}

Key *Scene::KeyOf(const Envelope &envelope, LWEnvKeyframeID key) const {
  // The set turns away unknown handles quickly; the loop then makes sure that the key belongs to
  // this envelope and not to another.
  if (!m_keys.count(key))
    return nullptr;
  for (const auto &k : envelope.keys)
    if (k.get() == key)
      return k.get();
  return nullptr;
}

std::vector<ChannelGroup *> Scene::TopGroups() const {
  std::vector<ChannelGroup *> groups;
  // Bones are not in m_byType, so their groups appear only below their object's group.
  for (const auto &list : m_byType)
    for (Item *item : list)
      groups.push_back(item->group);
  return groups;
}

// Each name appears once, in the order of its first use over the objects.
std::vector<std::string> Scene::VertexMapNames(uint32_t type) const {
  std::vector<std::string> names;
  for (const Item *object : Objects())
    for (const VertexMap &map : object->vmaps)
      if (map.type == type && std::find(names.begin(), names.end(), map.name) == names.end())
        names.push_back(map.name);
  return names;
}

// --- Evaluation ----------------------------------------------------------------------------------

std::array<double, 3> Scene::Motion(const Item &item, int which, double at) const {
  std::array<double, 3> v{};
  for (int a = 0; a < 3; ++a)
    v[static_cast<size_t>(a)] =
        item.motion[static_cast<size_t>(which * 3 + a)]->envelope.Evaluate(at);
  return v;
}

// --- Selection -----------------------------------------------------------------------------------

void Scene::Select(Item *item) {
  m_selection.assign(1, item);
}

// New items go to the front, so the latest added comes first. An item already selected keeps its
// place.
void Scene::AddToSelection(Item *item) {
  if (!IsSelected(item))
    m_selection.insert(m_selection.begin(), item);
}

void Scene::RemoveFromSelection(Item *item) {
  m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), item), m_selection.end());
}

bool Scene::IsSelected(const Item *item) const {
  return std::find(m_selection.begin(), m_selection.end(), item) != m_selection.end();
}

} // namespace sim
