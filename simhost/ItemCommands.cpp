// The host commands that change the selected item ("ItemVisibility", "ItemActive",
// "SubPatchLevel", "EditServer") and "ClearScene" (docs/layout-sim.md).
#include "ItemCommands.h"

#include "Host.h"
#include "Scene.h"

#include <lwrender.h>

#include <cstdlib>
#include <sstream>

namespace sim {

namespace {

// The words of the arguments; false when one of the wanted integers is not a whole number.
bool ParseInts(const std::string &args, std::vector<long> &values, size_t count) {
  // The number of words must match exactly: with a count of 2, "3 4" passes while "3" and "3 4 5"
  // fail. Words read before a failure stay in values.
  std::istringstream in(args);
  std::string word;
  while (in >> word) {
    char *end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "3x" and "2.5" leave text behind and
    // are refused.
    if (!end || *end)
      return false;
    values.push_back(value);
  }
  return values.size() == count;
}

std::string Quoted(const Item &item) {
  return QuoteText(item.name);
}

} // namespace

// The handlers hold the host by reference, so it must outlive them.
void AddItemCommands(Host &host) {
  // Every one works on the most recently selected item and is refused without a selection.
  auto selected = [&host]() -> Item * {
    const auto &selection = host.GetScene().Selection();
    return selection.empty() ? nullptr : selection.front();
  };
  host.SetCommandHandler("ItemVisibility", [&host, selected](const std::string &args) {
    std::vector<long> v;
    Item *item = selected();
    // The order matters: v[0] exists only once ParseInts has succeeded.
    if (!item || !ParseInts(args, v, 1) || v[0] < 0 || v[0] > 7)
      return 0;
    item->visibility = unsigned(v[0]);
    host.SceneChanged();
    host.Log().Add("visibility " + Quoted(*item) + " " + std::to_string(v[0]));
    return 1;
  });
  host.SetCommandHandler("ItemActive", [&host, selected](const std::string &args) {
    Item *item = selected();
    if (!item || !args.empty())
      return 0;
    // Toggles, so sending the command twice restores the earlier state.
    item->active = !item->active;
    host.SceneChanged();
    host.Log().Add("active " + Quoted(*item) + (item->active ? " on" : " off"));
    return 1;
  });
  host.SetCommandHandler("SubPatchLevel", [&host, selected](const std::string &args) {
    std::vector<long> v;
    Item *item = selected();
    // Both levels may be 0 but not negative, and items other than objects are refused before the
    // arguments are parsed.
    if (!item || item->type != LWI_OBJECT || !ParseInts(args, v, 2) || v[0] < 0 || v[1] < 0)
      return 0;
    item->displayLevel = int(v[0]);
    item->renderLevel = int(v[1]);
    host.SceneChanged();
    host.Log().Add("subpatch " + Quoted(*item) + " " + std::to_string(v[0]) + " " +
                   std::to_string(v[1]));
    return 1;
  });
  host.SetCommandHandler("ClearScene", [&host](const std::string &args) {
    if (!args.empty())
      return 0;
    // The instances are destroyed while the scene still holds its items; the services are brought
    // in step after both have been cleared.
    host.Masters().Clear();
    host.GetScene().Clear();
    host.SceneChanged();
    host.Log().Add("scene cleared");
    return 1;
  });
  host.SetCommandHandler("EditServer", [&host, selected](const std::string &args) {
    std::istringstream in(args);
    std::string serverClass, rest;
    long index = 0;
    Item *item = selected();
    // A third word makes the line malformed, as does an index below 1.
    if (!item || !(in >> serverClass >> index) || (in >> rest) || index < 1)
      return 0;
    // The index counts the slots of the wanted class alone, from 1. With slots of classes A, B, A,
    // the arguments "A 2" pick the third slot. The item is not changed; a match is just logged,
    // and too high an index is refused.
    long n = 0;
    for (const ServerSlot &slot : item->servers)
      if (slot.serverClass == serverClass && ++n == index) {
        host.Log().Add("editor " + Quoted(*item) + " " + EscapeText(serverClass) + " " +
                       std::to_string(index) + " " + EscapeText(slot.name));
        return 1;
      }
    return 0;
  });
}

} // namespace sim
