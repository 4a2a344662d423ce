// Scenario verbs of the simulated scene: loading it, and adding, renaming and removing items at
// run time with the scene notifications the host sends for them.
#include "Host.h"
#include "ParseInt.h"
#include "Requesters.h"
#include "Scenario.h"
#include "Scene.h"

#include <lwmaster.h>
#include <lwrender.h>

#include <cstdio>

namespace sim {

namespace {

std::string Quoted(const std::string &text) {
  return QuoteText(text.c_str());
}

LWItemID Handle(const Item &item) {
  return ToItemId(item.id);
}

int ItemType(const std::string &word) {
  return word == "object"   ? LWI_OBJECT
         : word == "light"  ? LWI_LIGHT
         : word == "camera" ? LWI_CAMERA
         : word == "bone"   ? LWI_BONE
                            : -1;
}

// Every channel of the group and its subgroups with its keys, at full precision; the groups of
// an object's bones are theirs.
void LogChannels(Transcript &log, const ChannelGroup &group, const std::string &path) {
  for (const auto &channel : group.channels) {
    const Envelope &e = channel->envelope;
    log.Add("  channel " + EscapeText(path + channel->name) + " value " + ExactNumber(e.value) +
            " keys " + std::to_string(e.keys.size()));
    for (const auto &key : e.keys)
      log.Add("    key " + ExactNumber(key->time) + " " + ExactNumber(key->value) + " shape " +
              std::to_string(key->shape) + " tcb " + ExactNumber(key->tension) + " " +
              ExactNumber(key->continuity) + " " + ExactNumber(key->bias) + " params " +
              ExactNumber(key->params[0]) + " " + ExactNumber(key->params[1]) + " " +
              ExactNumber(key->params[2]) + " " + ExactNumber(key->params[3]));
  }
  for (const auto &sub : group.groups)
    if (!sub->bone)
      LogChannels(log, *sub, path + sub->name + ".");
}

void AddItemVerbs(Scenario &s) {
  s.SetVerb("show-keys", [](VerbCall &c) {
    int id = 0;
    if (auto e = ReadOnlyInts(c, 0, 1, &id, "usage: show-keys <item id>"); !e.empty())
      return e;
    const Item *item = c.host.GetScene().FindItem(static_cast<uint32_t>(id));
    if (!item)
      return "show-keys: no item has the id " + c.words[0];
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(item->id));
    c.host.Log().Add("keys " + Quoted(item->name) + " id " + hex);
    if (item->group)
      LogChannels(c.host.Log(), *item->group, "");
    return std::string();
  });
  s.SetVerb("add-item", [](VerbCall &c) {
    const int type = c.words.size() >= 2 ? ItemType(c.words[0]) : -1;
    const bool bone = type == LWI_BONE;
    if (type < 0 || c.words.size() != (bone ? 3u : 2u))
      return std::string("usage: add-item object|light|camera <name> / add-item bone <name> "
                         "<object>");
    Scene &scene = c.host.GetScene();
    Item *object = bone ? scene.FindItem(c.words[2]) : nullptr;
    if (bone && (!object || object->type != LWI_OBJECT))
      return "no object " + c.words[2];
    Item &item = scene.AddItem(type, c.words[1], object);
    c.host.SceneChanged();
    c.host.Log().Add("item added " + Quoted(item.name));
    c.host.Masters().Notify(LWEVNT_NOTIFY_ITEM_ADDED, Handle(item), Quoted(item.name));
    c.host.Masters().Notify(LWEVNT_NOTIFY_ITEMS_ADDED, nullptr);
    return std::string();
  });
  s.SetVerb("rename-item", [](VerbCall &c) {
    if (c.words.size() != 2)
      return std::string("usage: rename-item <name> <new name>");
    Item *item = c.host.GetScene().FindItem(c.words[0]);
    if (!item)
      return "no item " + c.words[0];
    c.host.GetScene().RenameItem(*item, c.words[1]);
    c.host.SceneChanged();
    c.host.Log().Add("item renamed " + Quoted(c.words[0]) + " " + Quoted(item->name));
    c.host.Masters().Notify(LWEVNT_NOTIFY_ITEM_RENAMED, Handle(*item), Quoted(item->name));
    c.host.Masters().Notify(LWEVNT_NOTIFY_RENAMES_DONE, nullptr);
    return std::string();
  });
  s.SetVerb("remove-item", [](VerbCall &c) {
    if (c.words.size() != 1)
      return std::string("usage: remove-item <name>");
    Item *item = c.host.GetScene().FindItem(c.words[0]);
    if (!item)
      return "no item " + c.words[0];
    c.host.Masters().Notify(LWEVNT_NOTIFY_ITEM_REMOVING, Handle(*item), Quoted(item->name));
    c.host.GetScene().RemoveItem(*item);
    c.host.SceneChanged();
    c.host.Log().Add("item removed " + Quoted(c.words[0]));
    return std::string();
  });
  s.SetVerb("notify", [](VerbCall &c) {
    int code = 0;
    if (c.words.empty() || c.words.size() > 2 || !ParseWholeInt(c.words[0], code, 10))
      return std::string("usage: notify <code> [<item>]");
    Item *item = c.words.size() == 2 ? c.host.GetScene().FindItem(c.words[1]) : nullptr;
    if (c.words.size() == 2 && !item)
      return "no item " + c.words[1];
    c.host.Masters().Notify(code, item ? Handle(*item) : nullptr, item ? Quoted(item->name) : "");
    return std::string();
  });
}

} // namespace

void AddSceneVerbs(Scenario &s) {
  s.SetVerb("scene", [](VerbCall &c) {
    if (c.words.size() != 1)
      return std::string("usage: scene <file.json>");
    const std::string error = c.host.LoadScene(c.words[0]);
    if (!error.empty())
      return "scene " + c.words[0] + ": " + error;
    c.host.Masters().Notify(LWEVNT_NOTIFY_SCENE_READY, nullptr);
    return error;
  });
  AddItemVerbs(s);
}

} // namespace sim
