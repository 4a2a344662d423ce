// The simulated scene as JSON: loading and saving (docs/scene.md).
#include "Scene.h"

#include <lwmeshes.h>
#include <lwrender.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sim {

namespace {

using nlohmann::json;

// A loading error; the message names the place in the file.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws a LoadError, which LoadSceneJson turns into its returned text, such as "scene.fps: must
// be positive". Being noreturn, it lets Resolve end in a call to it without a return value.
[[noreturn]] void Fail(const std::string &where, const std::string &what) {
  throw LoadError(where + ": " + what);
}

// Treats a JSON null like a missing key, so the readers below use their fallback for both. The
// pointer refers into the node and is valid only as long as the document is.
const json *Field(const json &node, const char *key) {
  const auto it = node.find(key);
  return it == node.end() || it->is_null() ? nullptr : &*it;
}

// A missing key gives the fallback, but a value of the wrong type fails the load instead of being
// replaced by it. Number, Integer, Array and Vector keep the same rule.
std::string String(const json &node, const char *key, const std::string &where,
                   const std::string &fallback = "") {
  const json *f = Field(node, key);
  if (!f)
    return fallback;
  if (!f->is_string())
    Fail(where + "." + key, "expected a string");
  return f->get<std::string>();
}

double Number(const json &node, const char *key, const std::string &where, double fallback) {
  const json *f = Field(node, key);
  if (!f)
    return fallback;
  // Whole numbers pass here too, so "fps": 30 and "fps": 30.0 both load.
  if (!f->is_number())
    Fail(where + "." + key, "expected a number");
  return f->get<double>();
}

long long Integer(const json &node, const char *key, const std::string &where, long long fallback) {
  const json *f = Field(node, key);
  if (!f)
    return fallback;
  // A number written with a fraction part is refused even when it is whole: 3 passes, 3.0 does
  // not.
  if (!f->is_number_integer())
    Fail(where + "." + key, "expected an integer");
  return f->get<long long>();
}

const json &Array(const json &node, const char *key, const std::string &where) {
  // The function returns a reference, so the result for a missing key must outlive the call; the
  // static array gives callers something they can loop over zero times.
  static const json empty = json::array();
  const json *f = Field(node, key);
  if (!f)
    return empty;
  if (!f->is_array())
    Fail(where + "." + key, "expected an array");
  return *f;
}

std::array<double, 3> Vector(const json &node, const char *key, const std::string &where,
                             std::array<double, 3> fallback) {
  const json *f = Field(node, key);
  if (!f)
    return fallback;
  if (!f->is_array() || f->size() != 3 || !(*f)[0].is_number() || !(*f)[1].is_number() ||
      !(*f)[2].is_number())
    Fail(where + "." + key, "expected three numbers");
  return {(*f)[0].get<double>(), (*f)[1].get<double>(), (*f)[2].get<double>()};
}

// Builds the path of a list entry for error messages: "scene", "objects" and 2 give
// "scene.objects[2]", and nested calls extend it.
std::string At(const std::string &where, const char *key, size_t index) {
  return where + "." + key + "[" + std::to_string(index) + "]";
}

// Packs the first character into the highest byte: "MORF" becomes 0x4D4F5246. FourCCText must
// unpack in the same order.
uint32_t FourCC(const std::string &text, const std::string &where) {
  if (text.size() != 4)
    Fail(where, "expected a four-character type");
  uint32_t code = 0;
  // Without the unsigned cast, a character above 0x7F could be negative where char is signed, and
  // its sign bits would overwrite the bytes already packed.
  for (char c : text)
    code = code << 8 | static_cast<unsigned char>(c);
  return code;
}

std::string FourCCText(uint32_t code) {
  std::string text(4, ' ');
  // Shifts by 24, 16, 8 and 0 in turn, so the highest byte comes out first, the reverse of FourCC.
  for (int i = 0; i < 4; ++i)
    text[static_cast<size_t>(i)] = static_cast<char>(code >> (24 - 8 * i) & 0xff);
  return text;
}

// --- Loading -----------------------------------------------------------------------------------

class Loader {
public:
  explicit Loader(Scene &scene) : m_scene(scene) {}
  void Load(const json &root);

private:
  // A parent reference put aside until every item exists, with the path to name if it cannot be
  // resolved.
  struct PendingParent {
    Item *item;
    json ref;
    std::string where;
  };

  Item &LoadItem(const json &node, int type, Item *object, const std::string &where);
  void LoadMotion(Item &item, const json &node, const std::string &where);
  void LoadGroupContents(ChannelGroup &group, const json &node, const std::string &where);
  void LoadKeys(Envelope &envelope, const json &node, const std::string &where);
  Item *Resolve(const json &ref, const std::string &where) const;
  void CheckCycles() const;

  Scene &m_scene;
  std::vector<PendingParent> m_parents;
};

// Works in two passes: first it creates all items while collecting their parent references, then
// it links them. The cycle check follows once every link is set, and the selection is resolved
// last.
void Loader::Load(const json &root) {
  if (!root.is_object())
    Fail("scene", "expected an object");
  m_scene.name = String(root, "name", "scene");
  m_scene.fps = Number(root, "fps", "scene", 30);
  // Must come before the frame is converted below, which divides by fps.
  if (!(m_scene.fps > 0))
    Fail("scene.fps", "must be positive");
  // "frame" wins over "time" when both are given: frame 45 at 30 fps is a time of 1.5.
  m_scene.time = Field(root, "frame") ? Integer(root, "frame", "scene", 0) / m_scene.fps
                                      : Number(root, "time", "scene", 0);
  static const struct {
    const char *key;
    int type;
  } kLists[] = {{"objects", LWI_OBJECT}, {"lights", LWI_LIGHT}, {"cameras", LWI_CAMERA}};
  for (const auto &list : kLists) {
    const json &items = Array(root, list.key, "scene");
    for (size_t i = 0; i < items.size(); ++i)
      LoadItem(items[i], list.type, nullptr, At("scene", list.key, i));
  }
  // Runs after all three lists are loaded, so an item may name a parent that appears later in the
  // text or in another list.
  for (const PendingParent &p : m_parents) {
    Item *parent = nullptr;
    // A bone names its parent among its object's bones first.
    if (p.item->type == LWI_BONE && p.ref.is_string())
      for (Item *bone : p.item->object->bones)
        if (!parent && bone->name == p.ref.get<std::string>())
          parent = bone;
    if (!parent)
      parent = Resolve(p.ref, p.where);
    if (!parent)
      Fail(p.where, "no item " + p.ref.dump());
    // Also covers parents found by identifier or by the scene-wide search, which can yield a light
    // or a bone of another object.
    if (p.item->type == LWI_BONE && parent != p.item->object &&
        (parent->type != LWI_BONE || parent->object != p.item->object))
      Fail(p.where, "a bone's parent is its object or one of its bones");
    m_scene.SetParent(*p.item, parent);
  }
  CheckCycles();
  std::vector<Item *> selection;
  const json &selected = Array(root, "selection", "scene");
  for (size_t i = 0; i < selected.size(); ++i) {
    Item *item = Resolve(selected[i], At("scene", "selection", i));
    if (!item)
      Fail(At("scene", "selection", i), "no item " + selected[i].dump());
    // Drops repeated entries and keeps the first, since SetSelection stores the list as given. The
    // order matters: the front is the most recently selected item.
    if (std::find(selection.begin(), selection.end(), item) == selection.end())
      selection.push_back(item);
  }
  m_scene.SetSelection(std::move(selection));
}

// Creates the item first and then fills it from the node. A failure halfway leaves a partly built
// item, which is harmless to the caller because LoadSceneJson discards the whole scene being
// loaded.
Item &Loader::LoadItem(const json &node, int type, Item *object, const std::string &where) {
  if (!node.is_object())
    Fail(where, "expected an object");
  const json *name = Field(node, "name");
  if (!name || !name->is_string())
    Fail(where + ".name", "expected a string");
  // Zero, the fallback, makes AddItem choose the next free identifier.
  const long long id = Integer(node, "id", where, 0);
  if (id != 0) {
    // The range is tested before the value is narrowed to 32 bits. The top four bits must match
    // the item type and the lower 28 must not be zero: 268435461 is 0x10000005, valid for an
    // object and refused for a light.
    if (id < 0 || id >= 0x80000000LL || (static_cast<uint32_t>(id) & 0xf0000000u) != IdBase(type) ||
        (id & 0x0fffffff) == 0)
      Fail(where + ".id", "not an identifier of this item type");
    // Identifiers that AddItem chose for earlier items count as used as well.
    if (m_scene.FindItem(static_cast<uint32_t>(id)))
      Fail(where + ".id", "used twice");
  }
  Item &item = m_scene.AddItem(type, name->get<std::string>(), object, static_cast<uint32_t>(id));
  item.visibility = static_cast<unsigned>(Integer(node, "visibility", where, item.visibility));
  if (const json *active = Field(node, "active")) {
    if (!active->is_boolean())
      Fail(where + ".active", "expected true or false");
    item.active = active->get<bool>();
  }
  const json &servers = Array(node, "servers", where);
  for (size_t i = 0; i < servers.size(); ++i)
    item.servers.push_back({String(servers[i], "class", At(where, "servers", i)),
                            String(servers[i], "name", At(where, "servers", i))});
  // Only recorded here; Load resolves it once all items exist.
  if (const json *parent = Field(node, "parent"))
    m_parents.push_back({&item, *parent, where + ".parent"});
  // Runs before LoadGroupContents, so channels declared under "groups" have the last word. With
  // "position" [1, 2, 3] and a Position group whose X channel has value 5, X ends as 5.
  LoadMotion(item, node, where);
  if (type == LWI_BONE) {
    const json *rest = Field(node, "rest");
    if (rest) {
      item.restPosition = Vector(*rest, "position", where + ".rest", {0, 0, 0});
      item.restRotation = Vector(*rest, "rotation", where + ".rest", {0, 0, 0});
    }
  }
  if (type == LWI_OBJECT) {
    // Without this key fileName stays unset, which is what marks a null object.
    if (Field(node, "file"))
      item.fileName = String(node, "file", where);
    if (const json *levels = Field(node, "patchLevel")) {
      if (!levels->is_array() || levels->size() != 2 || !(*levels)[0].is_number_integer() ||
          !(*levels)[1].is_number_integer())
        Fail(where + ".patchLevel", "expected [display, render]");
      item.displayLevel = (*levels)[0].get<int>();
      item.renderLevel = (*levels)[1].get<int>();
    }
    const json &vmaps = Array(node, "vmaps", where);
    for (size_t i = 0; i < vmaps.size(); ++i) {
      const std::string at = At(where, "vmaps", i);
      item.vmaps.push_back({FourCC(String(vmaps[i], "type", at, "MORF"), at + ".type"),
                            String(vmaps[i], "name", at)});
    }
    // Bones form a flat list under their object, as a "bones" key is read for objects only; the
    // hierarchy among them comes from "parent".
    const json &bones = Array(node, "bones", where);
    for (size_t i = 0; i < bones.size(); ++i)
      LoadItem(bones[i], LWI_BONE, &item, At(where, "bones", i));
  }
  // Comes after the bones, so the object's group already holds their groups when its own declared
  // groups are matched by name.
  LoadGroupContents(*item.group, node, where);
  return item;
}

// Writes the constant value of all nine motion channels, falling back to 0 for position and
// rotation and 1 for scale. Envelopes use this value only while they have no keys.
void Loader::LoadMotion(Item &item, const json &node, const std::string &where) {
  static const char *const kKeys[] = {"position", "rotation", "scale"};
  for (int g = 0; g < 3; ++g) {
    const double base = g == 2 ? 1.0 : 0.0;
    const auto v = Vector(node, kKeys[g], where, {base, base, base});
    for (int a = 0; a < 3; ++a)
      item.motion[static_cast<size_t>(g * 3 + a)]->envelope.value = v[static_cast<size_t>(a)];
  }
}

// A declared channel or group that has the name of an existing one merges into it.
void Loader::LoadGroupContents(ChannelGroup &group, const json &node, const std::string &where) {
  // The node may be an item's own node or a nested group's, since both hold their contents under
  // the same two keys.
  const json &channels = Array(node, "channels", where);
  for (size_t i = 0; i < channels.size(); ++i) {
    const std::string at = At(where, "channels", i);
    if (!channels[i].is_object())
      Fail(at, "expected an object");
    const std::string name = String(channels[i], "name", at);
    Channel *channel = group.FindChannel(name);
    if (!channel)
      channel = &m_scene.AddChannel(group, name);
    // The present value is the fallback, so a channel that lists only keys keeps what LoadMotion
    // set.
    channel->envelope.value = Number(channels[i], "value", at, channel->envelope.value);
    LoadKeys(channel->envelope, channels[i], at);
  }
  const json &groups = Array(node, "groups", where);
  for (size_t i = 0; i < groups.size(); ++i) {
    const std::string at = At(where, "groups", i);
    if (!groups[i].is_object())
      Fail(at, "expected an object");
    const std::string name = String(groups[i], "name", at);
    ChannelGroup *sub = group.FindGroup(name);
    // A bone's group is filled from the bone's own node, so a declared group of the same name gets
    // a new group instead of merging into it.
    if (!sub || sub->bone)
      sub = &m_scene.AddGroup(group, name);
    LoadGroupContents(*sub, groups[i], at);
  }
}

void Loader::LoadKeys(Envelope &envelope, const json &node, const std::string &where) {
  const json &keys = Array(node, "keys", where);
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string at = At(where, "keys", i);
    // Presence is tested here because Number would quietly supply 0 for a missing time or value.
    if (!keys[i].is_object() || !Field(keys[i], "time") || !Field(keys[i], "value"))
      Fail(at, "a key needs a time and a value");
    // A second entry at exactly the same time gets the existing key back, so its value, shape,
    // tension, continuity and bias replace the earlier ones.
    Key &key =
        m_scene.SetKey(envelope, Number(keys[i], "time", at, 0), Number(keys[i], "value", at, 0));
    key.shape = static_cast<int>(Integer(keys[i], "shape", at, 0));
    key.tension = Number(keys[i], "tension", at, 0);
    key.continuity = Number(keys[i], "continuity", at, 0);
    key.bias = Number(keys[i], "bias", at, 0);
    const json &params = Array(keys[i], "params", at);
    // Key::params has room for four; the loop below relies on this limit when it indexes the
    // array.
    if (params.size() > 4)
      Fail(at + ".params", "at most four parameters");
    for (size_t p = 0; p < params.size(); ++p) {
      if (!params[p].is_number())
        Fail(at + ".params", "expected numbers");
      key.params[p] = params[p].get<double>();
    }
  }
}

// An item named by its name (the first in host order) or by its identifier.
Item *Loader::Resolve(const json &ref, const std::string &where) const {
  // Returns null when nothing matches, leaving the message to the caller, but fails itself on a
  // reference of the wrong kind, such as -1, 1.5 or true.
  if (ref.is_string())
    return m_scene.FindItem(ref.get<std::string>());
  if (ref.is_number_unsigned())
    return ref.get<uint64_t>() > 0xffffffffu ? nullptr : m_scene.FindItem(ref.get<uint32_t>());
  Fail(where, "expected a name or an identifier");
}

// An item's chain of parents cannot be longer than the number of items unless it repeats. With two
// items that are each other's parent, the third step exceeds 2 and the load fails.
void Loader::CheckCycles() const {
  const std::vector<Item *> all = m_scene.AllItems();
  for (const Item *item : all) {
    size_t steps = 0;
    for (const Item *p = item->parent; p; p = p->parent)
      if (++steps > all.size())
        Fail("scene", "the parents of \"" + item->name + "\" form a cycle");
  }
}

// --- Saving ------------------------------------------------------------------------------------

json SaveKeys(const Envelope &envelope) {
  // Writes every field whatever the shape, so parameters that the current shape does not use
  // survive a save and load.
  json keys = json::array();
  for (const auto &k : envelope.keys)
    keys.push_back({{"time", k->time},
                    {"value", k->value},
                    {"shape", k->shape},
                    {"tension", k->tension},
                    {"continuity", k->continuity},
                    {"bias", k->bias},
                    {"params", k->params}});
  return keys;
}

// Adds to the node it is given, so an item's channels and groups land beside its other fields,
// where LoadGroupContents looks for them. Empty lists are left out, as loading reads a missing
// list as empty.
void SaveGroupContents(const ChannelGroup &group, json &node) {
  json channels = json::array();
  for (const auto &c : group.channels) {
    json channel = {{"name", c->name}, {"value", c->envelope.value}};
    if (!c->envelope.keys.empty())
      channel["keys"] = SaveKeys(c->envelope);
    channels.push_back(std::move(channel));
  }
  json groups = json::array();
  for (const auto &g : group.groups) {
    // SaveItem writes a bone's group with the bone; writing it here as well would load back as an
    // extra plain group.
    if (g->bone)
      continue;
    json sub = {{"name", g->name}};
    SaveGroupContents(*g, sub);
    groups.push_back(std::move(sub));
  }
  if (!channels.empty())
    node["channels"] = std::move(channels);
  if (!groups.empty())
    node["groups"] = std::move(groups);
}

// Position, rotation and scale get no keys of their own: they are saved as channels of the item's
// groups, together with their keys.
json SaveItem(const Item &item) {
  json node = {{"id", item.id}, {"name", item.name}};
  // The owning object is left out as a bone's parent, so the round trip relies on AddItem making
  // it the default. Other parents go by identifier because names can repeat.
  if (item.parent && item.parent != item.object)
    node["parent"] = item.parent->id;
  node["visibility"] = item.visibility;
  node["active"] = item.active;
  if (!item.servers.empty()) {
    json servers = json::array();
    for (const ServerSlot &s : item.servers)
      servers.push_back({{"class", s.serverClass}, {"name", s.name}});
    node["servers"] = std::move(servers);
  }
  if (item.type == LWI_BONE)
    node["rest"] = {{"position", item.restPosition}, {"rotation", item.restRotation}};
  if (item.type == LWI_OBJECT) {
    if (item.fileName)
      node["file"] = *item.fileName;
    // Two integers in braces become a JSON array; the braced pairs elsewhere start with a string
    // and so become object members.
    node["patchLevel"] = {item.displayLevel, item.renderLevel};
    if (!item.vmaps.empty()) {
      json vmaps = json::array();
      for (const VertexMap &m : item.vmaps)
        vmaps.push_back({{"type", FourCCText(m.type)}, {"name", m.name}});
      node["vmaps"] = std::move(vmaps);
    }
  }
  SaveGroupContents(*item.group, node);
  if (item.type == LWI_OBJECT && !item.bones.empty()) {
    json bones = json::array();
    for (const Item *bone : item.bones)
      bones.push_back(SaveItem(*bone));
    node["bones"] = std::move(bones);
  }
  return node;
}

} // namespace

// Builds a separate scene and moves it into place as the last step, so an error at any point
// leaves the caller's scene untouched. On success the old items are destroyed, and pointers to
// them must not be used again.
std::string LoadSceneJson(Scene &scene, const std::string &text) {
  Scene loaded;
  try {
    Loader(loaded).Load(json::parse(text));
  } catch (const LoadError &e) {
    // Valid JSON that does not describe a scene ends here with its place; text the parser rejects
    // ends in the handler below.
    return e.what();
  } catch (const json::exception &e) {
    return std::string("not JSON: ") + e.what();
  }
  scene = std::move(loaded);
  return {};
}

std::string LoadSceneFile(Scene &scene, const std::string &path) {
  // Binary mode passes the bytes to the parser without newline translation.
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return "cannot read " + path;
  std::ostringstream text;
  text << in.rdbuf();
  return LoadSceneJson(scene, text.str());
}

std::string SaveSceneJson(const Scene &scene) {
  // Saves the time itself and no "frame", so a time between two frames is kept exactly where it
  // was.
  json root = {{"name", scene.name}, {"fps", scene.fps}, {"time", scene.time}};
  static const char *const kLists[] = {"objects", "lights", "cameras"};
  // Must list the vectors in the same order as the names in kLists, as the loop pairs them by
  // index.
  const std::vector<Item *> *lists[] = {&scene.Objects(), &scene.Lights(), &scene.Cameras()};
  for (int l = 0; l < 3; ++l) {
    json items = json::array();
    for (const Item *item : *lists[l])
      items.push_back(SaveItem(*item));
    root[kLists[l]] = std::move(items);
  }
  // Identifiers in selection order, which Load resolves through Resolve and keeps in that order.
  json selection = json::array();
  for (const Item *item : scene.Selection())
    selection.push_back(item->id);
  root["selection"] = std::move(selection);
  return root.dump(2) + "\n";
}

} // namespace sim
