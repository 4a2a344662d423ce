// The simulated host's scene: objects with their bones, lights and cameras in the host's order,
// the item hierarchy, each item's channel group tree with an envelope per channel, vertex maps,
// visibility, applied servers, the selection and the current time.
//
// Every handle the services hand out (item identifiers, group, channel, envelope and key
// handles) is looked up here before it is used: an unknown or stale handle finds nothing.
#pragma once

#include <lwtypes.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace sim {

struct Item;
struct ChannelGroup;

// One envelope key. Shape 0 is TCB (tension, continuity, bias); the other shapes keep their
// four parameters.
struct Key {
  double time = 0, value = 0;
  int shape = 0;
  double tension = 0, continuity = 0, bias = 0;
  std::array<double, 4> params{};
};

// Keys in time order; the value at a time is interpolated between them (TCB as
// Kochanek-Bartels, shape 3 linear, shape 4 stepped, the other shapes linear), held constant
// before the first and after the last key, and `value` when there are none.
struct Envelope {
  double value = 0;
  std::vector<std::unique_ptr<Key>> keys;
  double Evaluate(double time) const;
};

struct Channel {
  std::string name;
  ChannelGroup *parent = nullptr;
  Envelope envelope;
};

struct ChannelGroup {
  std::string name;
  ChannelGroup *parent = nullptr;
  Item *bone = nullptr;  // set on the group of a bone, which lies inside its object's group
  Item *owner = nullptr; // set on the own group of an object, light or camera
  std::vector<std::unique_ptr<Channel>> channels;
  std::vector<std::unique_ptr<ChannelGroup>> groups;

  Channel *FindChannel(const std::string &name) const;
  ChannelGroup *FindGroup(const std::string &name) const;
};

struct ServerSlot {
  std::string serverClass, name;
};

struct VertexMap {
  uint32_t type = 0; // four-character code
  std::string name;
};

struct Item {
  uint32_t id = 0;
  int type = 0; // LWI_OBJECT .. LWI_BONE
  std::string name;
  Item *parent = nullptr; // set through Scene::SetParent
  size_t order = 0;       // place in its host list (the type's items or its object's bones)
  Item *object = nullptr; // the owning object of a bone
  unsigned visibility = 1;
  bool active = true;
  std::vector<ServerSlot> servers;
  ChannelGroup *group = nullptr;          // owned by `ownGroup` or by the object's group
  std::unique_ptr<ChannelGroup> ownGroup; // objects, lights, cameras
  std::array<Channel *, 9> motion{};      // Position.X .. Scale.Z
  // Objects.
  std::optional<std::string> fileName; // none: a null object
  int displayLevel = 3, renderLevel = 3;
  std::vector<VertexMap> vmaps;
  std::vector<Item *> bones; // in host order
  // Kept by the scene from the parents: the children in host order and the item's place among
  // its parent's children.
  std::vector<Item *> children;
  size_t childPlace = 0;
  // Bones.
  std::array<double, 3> restPosition{}, restRotation{};
};

class Scene {
public:
  Scene() = default;
  Scene(const Scene &) = delete;
  Scene &operator=(const Scene &) = delete;
  // Moving keeps every handle valid: the parts live on the heap.
  Scene(Scene &&) = default;
  Scene &operator=(Scene &&) = default;

  // --- Building ----------------------------------------------------------------------------------
  void Clear();
  // A new item of the type (a bone needs its object) with the next free identifier, or with `id`
  // when it is non-zero. Its channel group gets the Position, Rotation and Scale subgroups.
  Item &AddItem(int type, const std::string &name, Item *object = nullptr, uint32_t id = 0);
  // Removes the item (an object with its bones) with its channels and keys, whose handles then
  // find nothing; its children take its parent. Identifiers are not given out again.
  void RemoveItem(Item &item);
  // The item and its own channel group take the name.
  void RenameItem(Item &item, const std::string &name);
  // A new subgroup / channel; registers its handle.
  ChannelGroup &AddGroup(ChannelGroup &parent, const std::string &name);
  Channel &AddChannel(ChannelGroup &parent, const std::string &name, double value = 0);
  // A key at the time; an existing key at exactly that time takes the value instead.
  Key &SetKey(Envelope &envelope, double time, double value);
  // Removes the key; false when it is not a key of the envelope.
  bool RemoveKey(Envelope &envelope, const Key *key);
  // Puts the key back in time order after its time changed.
  void SortKeys(Envelope &envelope);

  // --- Items in host order -----------------------------------------------------------------------
  const std::vector<Item *> &Objects() const { return m_byType[0]; }
  const std::vector<Item *> &Lights() const { return m_byType[1]; }
  const std::vector<Item *> &Cameras() const { return m_byType[2]; }
  // Every item: each object followed by its bones, then the lights, then the cameras.
  std::vector<Item *> AllItems() const;
  // The children of the item in host order (kept as an index, rebuilt after a change).
  const std::vector<Item *> &Children(const Item *item) const;
  // The child after `child` among its parent's children, or null.
  Item *NextChild(const Item *child) const;
  // The item after `item` in its host list (the type's items, or its object's bones), or null.
  Item *Next(const Item *item) const;
  // Gives the item another parent (null for none).
  void SetParent(Item &item, Item *parent);
  // The first item of that name in AllItems order, or null.
  Item *FindItem(const std::string &name) const;

  // --- Handle lookups (null for unknown handles) -------------------------------------------------
  Item *FindItem(uint32_t id) const;
  Item *ItemOf(LWItemID id) const;
  ChannelGroup *GroupOf(LWChanGroupID group) const;
  Channel *ChannelOf(LWChannelID channel) const;
  Channel *ChannelOfEnvelope(LWEnvelopeID envelope) const;
  Key *KeyOf(const Envelope &envelope, LWEnvKeyframeID key) const;
  // The top-level channel groups: those of the objects, lights and cameras in host order.
  std::vector<ChannelGroup *> TopGroups() const;

  // --- Evaluation --------------------------------------------------------------------------------
  // Position (0), rotation (1) or scaling (2) of the item at the time.
  std::array<double, 3> Motion(const Item &item, int which, double time) const;

  // --- Selection and time ------------------------------------------------------------------------
  // The selected items, the most recently selected first.
  const std::vector<Item *> &Selection() const { return m_selection; }
  void Select(Item *item);         // the item alone
  void AddToSelection(Item *item); // in front; nothing when already selected
  void RemoveFromSelection(Item *item);
  bool IsSelected(const Item *item) const;
  void SetSelection(std::vector<Item *> items) { m_selection = std::move(items); }

  double fps = 30;
  double time = 0;
  std::string name;

  // Vertex-map names of the type over all objects, first occurrence first, each once.
  std::vector<std::string> VertexMapNames(uint32_t type) const;

private:
  void IndexChildren() const;
  void ForgetGroup(const ChannelGroup &group);

  std::vector<std::unique_ptr<Item>> m_items;
  std::array<std::vector<Item *>, 3> m_byType;
  std::unordered_map<uint32_t, Item *> m_byId;
  // Items by type and serial, for the serials below kDenseSerials: a handle without a search.
  static constexpr uint32_t kDenseSerials = 1u << 16;
  std::array<std::vector<Item *>, 4> m_bySerial;
  mutable bool m_childrenStale = true; // Item::children needs rebuilding
  std::array<uint32_t, 4> m_nextSerial{1, 1, 1, 1};
  std::unordered_set<const void *> m_groups, m_channels, m_keys;
  std::unordered_map<const void *, Channel *> m_envelopes;
  std::vector<Item *> m_selection;
};

// The identifier's type part for each item type: objects 0x1..., lights 0x2..., cameras 0x3...,
// bones 0x4... in the high bits; every identifier stays below 2^31.
uint32_t IdBase(int type);
LWItemID ToItemId(uint32_t id);
uint32_t FromItemId(LWItemID id);

// The scene as JSON (docs/scene.md). Load replaces the scene only when the whole text is valid
// and returns "" then, else the error (naming the place) and leaves the scene as it was.
std::string LoadSceneJson(Scene &scene, const std::string &text);
std::string LoadSceneFile(Scene &scene, const std::string &path);
// Every part of the scene, in a form LoadSceneJson reads back to the same scene.
std::string SaveSceneJson(const Scene &scene);

} // namespace sim
