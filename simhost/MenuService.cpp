// "PanelMenuServices 2" of the simulated host: a deploy is answered by the next scripted path,
// asking the menu's callbacks what a host would ask and logging their answers.
#include "Host.h"
#include "PanelHost.h"
#include "Transcript.h"

#include <cstdlib>

namespace sim {

namespace {

// These entry points are plain C functions without an object to work on, so each asks for the
// current panel host. Without one they answer null or -1, or do nothing.
extern "C" LWPanMenuID SimMenuCreate(LWPanMenuDesc *desc, void *data) {
  PanelHost *host = PanelHost::Current();
  return host && desc ? host->CreateMenu(desc, data) : nullptr;
}
extern "C" int SimMenuDeploy(LWPanMenuID menu, LWPanelID panel, int item) {
  PanelHost *host = PanelHost::Current();
  return host ? host->DeployMenu(menu, panel, item) : -1;
}
extern "C" void *SimMenuUserData(LWPanMenuID menu) {
  PanelHost *host = PanelHost::Current();
  return host ? host->MenuUserData(menu) : nullptr;
}
extern "C" void SimMenuDestroy(LWPanMenuID menu) {
  if (PanelHost *host = PanelHost::Current())
    host->DestroyMenu(menu);
}

} // namespace

void FillMenuFuncs(LWPanelMenuFuncs &f) {
  // Filled by position, so the order has to match the fields of the struct.
  f = {SimMenuCreate, SimMenuDeploy, SimMenuUserData, SimMenuDestroy};
}

LWPanMenuID PanelHost::CreateMenu(const LWPanMenuDesc *desc, void *data) {
  auto menu = std::make_unique<SimMenu>();
  // The descriptor is copied, so the caller's struct may go away, but the callbacks in it must
  // stay callable. The address of the heap object serves as the menu's id and stays the same while
  // the list grows.
  menu->desc = *desc;
  menu->data = data;
  m_menus.push_back(std::move(menu));
  return m_menus.back().get();
}

void PanelHost::DestroyMenu(LWPanMenuID id) {
  const auto before = m_menus.size();
  // The id is only compared, not followed, so one that was already destroyed is harmless here; an
  // unchanged size shows that it was unknown.
  std::erase_if(m_menus, [&](const auto &m) { return m.get() == id; });
  if (m_menus.size() == before)
    RecordStale("menu destroy");
}

// Answers with the data of the level on which the last successful pick was made, not with the
// pointer given at creation. An item number counts within its own level, so the caller needs both
// to know what was chosen.
void *PanelHost::MenuUserData(LWPanMenuID id) {
  for (auto &m : m_menus)
    if (m.get() == id)
      return m->chosenLevel;
  RecordStale("menu userData");
  return nullptr;
}

namespace {

// Lists one level as "menu level" lines; returns its item names.
std::vector<std::string> ShowLevel(PanelHost &host, const LWPanMenuDesc &d, void *data, int depth) {
  // A missing callback counts as no items, an empty name or flags 0.
  const int count = d.count ? d.count(data) : 0;
  const int *table = d.itemTable ? d.itemTable(data) : nullptr;
  std::vector<std::string> names;
  std::string line = "menu level " + std::to_string(depth) + " count " + std::to_string(count);
  for (int i = 0; i < count; ++i) {
    const char *name = d.name ? d.name(data, i) : nullptr;
    // An item without a name still takes its place in the list, so positions in `names` stay equal
    // to item numbers.
    names.emplace_back(name ? name : "");
    line += " | " + QuoteText(names.back()) + " flags " +
            std::to_string(d.itemFlags ? d.itemFlags(data, i) : 0);
    if (d.submenu && d.submenu(data, i))
      line += " submenu";
    if (table)
      line += " table " + std::to_string(table[i]);
  }
  host.Log(line);
  return names;
}

// A name wins over a number: with the items "2", "a" and "b", the step "2" picks item 0, while "1"
// picks item 1 and "3" picks nothing. The test for an empty step is needed because strtol reads it
// as 0 with nothing left over.
int PickIndex(const std::string &step, const std::vector<std::string> &names) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == step)
      return static_cast<int>(i);
  char *end = nullptr;
  const long v = std::strtol(step.c_str(), &end, 10);
  return !step.empty() && !*end && v >= 0 && v < static_cast<long>(names.size())
             ? static_cast<int>(v)
             : -1;
}

} // namespace

int PanelHost::DeployMenu(LWPanMenuID id, LWPanelID panelId, int item) {
  SimMenu *menu = nullptr;
  for (auto &m : m_menus)
    if (m.get() == id)
      menu = m.get();
  if (!menu) {
    RecordStale("menu deploy");
    return -1;
  }
  SimPanel *panel = Panel(panelId);
  Log("menu shown on " + QuoteText(panel ? panel->title : std::string("?")) + " item " +
      std::to_string(item));
  if (m_menuScripts.empty()) {
    Log("menu unanswered");
    m_unanswered.push_back("menu");
    AddProblem("no script answered a menu");
    return -1;
  }
  // The script is taken off the queue before it is followed, so a path that ends in a cancel is
  // spent as well.
  const std::vector<std::string> path = std::move(m_menuScripts.front());
  m_menuScripts.pop_front();
  const LWPanMenuDesc &d = menu->desc;
  void *level = menu->data;
  // Every step but the last must lead into a submenu. With the path "Shapes", "Box" the first pass
  // moves `level` to the submenu of "Shapes", and the second returns the number of "Box" within
  // that submenu.
  for (size_t depth = 0; depth < path.size(); ++depth) {
    const std::vector<std::string> names = ShowLevel(*this, d, level, static_cast<int>(depth));
    const int index = PickIndex(path[depth], names);
    if (index < 0) {
      Log("menu has no item " + QuoteText(path[depth]) + "; cancelled");
      return -1;
    }
    void *sub = d.submenu ? d.submenu(level, index) : nullptr;
    if (depth + 1 < path.size()) {
      if (!sub) {
        Log("menu item " + QuoteText(names[index]) + " has no submenu; cancelled");
        return -1;
      }
      level = sub;
      continue;
    }
    if (d.itemFlags && (d.itemFlags(level, index) & LWPMI_GHOSTED)) {
      Log("menu item " + QuoteText(names[index]) + " is ghosted; cancelled");
      return -1;
    }
    // Stored only for a completed pick; a cancelled deploy leaves the level of the pick before it.
    menu->chosenLevel = level;
    Log("menu chose " + std::to_string(index) + " " + QuoteText(names[index]));
    return index;
  }
  // Reached only with an empty path, since the loop otherwise returns at its last step. An empty
  // script thus stands for a user who opens the menu and dismisses it.
  ShowLevel(*this, d, level, 0);
  Log("menu cancelled");
  return -1;
}

} // namespace sim
