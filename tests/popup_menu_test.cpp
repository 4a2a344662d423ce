// The popup menu over the simulated "PanelMenuServices 2", and the shared constant and copy
// callbacks.
#include "support/PanelFixture.h"

#include <common/CPopupMenu.h>
#include <common/SharedCallbacks.h>

#include <lwpanelmenu.h>
#include <lwxpanel.h>

#include <optional>

namespace {

using namespace lwp::lwpanel;

// Every menu here is shown over one panel, created anew for each test under the title that the
// expected log lines quote.
class PopupMenuTest : public kztest::PanelFixture {
protected:
  void SetUp() override {
    PanelFixture::SetUp();
    panel = panels.PanelFuncs()->create("Owner", panels.PanelFuncs());
  }
  LWPanelID panel = nullptr;
};

TEST_F(PopupMenuTest, CopyPasteMenu_AnswersItsOwnItemsAndGivesItselfAsData) {
  int owner = 0;
  CPopupMenu menu;
  // Build is not needed for the direct callback calls below: they are static and take the menu
  // itself as their data.
  menu.InitFromItems(sim::Host::GlobalFunction(), &owner);
  EXPECT_EQ(CPopupMenu::OnCount(&menu), 2);
  EXPECT_STREQ(CPopupMenu::OnName(&menu, 0), "Copy");
  EXPECT_STREQ(CPopupMenu::OnName(&menu, 1), "Paste");
  const int *table = CPopupMenu::OnMenuTable(&menu);
  // Compares addresses, not contents: the callback must hand out the shared array itself. The
  // assertion stops the test before the entries are read through a wrong pointer.
  ASSERT_EQ(table, g_popupDefaultValue);
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[1], 0);
  EXPECT_EQ(menu.GetOwner(), &owner);

  ASSERT_TRUE(menu.Build());
  // The choice is scripted before Deploy, which shows the menu and returns the chosen index:
  // "Paste" is item 1.
  panels.ScriptMenu({"Paste"});
  // Marked after Build, so the exact comparison below covers only what Deploy logs; one extra line
  // would fail it.
  const size_t mark = Mark();
  EXPECT_EQ(menu.Deploy(panel), 1);
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{
                                  "menu shown on \"Owner\" item -1",
                                  "menu level 0 count 2 | \"Copy\" flags 2 table 0 | \"Paste\" "
                                  "flags 2 table 0",
                                  "menu chose 1 \"Paste\"",
                              }))
      << "no submenus; every item answers 2";
  // The owner passed to InitFromItems stays available from GetOwner but is not what the callbacks
  // receive.
  EXPECT_EQ(menu.GetUserData(), &menu) << "an own-list menu is its own callback data";
}

// Count and Name ignore their data, so they also work with a null owner. Flags reads the owner
// through it and needs a real one.
struct Owner {
  int ghosted = 1;
  static int Count(void *) { return 3; }
  static const char *Name(void *, int index) {
    static const char *const names[] = {"Add", "Delete", "Rename"};
    // There is no range check: the index must stay below the 3 that Count reports.
    return names[index];
  }
  static int Flags(void *data, int index) {
    return index == static_cast<Owner *>(data)->ghosted ? LWPMI_GHOSTED : LWPMI_ENABLED;
  }
};

TEST_F(PopupMenuTest, OwnerMenu_CallbacksGetTheOwnerAndGhostedItemsCannotBeChosen) {
  Owner owner;
  CPopupMenu menu(Owner::Count, Owner::Name, nullptr, &owner);
  menu.SetItemFlags(Owner::Flags);
  ASSERT_TRUE(menu.Build());
  // A path step can be a label or an index: no item is labelled "2", so it picks the third one,
  // "Rename". A ghosted item, a cancelled menu and an unknown label all give -1.
  struct Case {
    std::vector<std::string> path;
    int result;
  } cases[] = {
      {{"Delete"}, -1}, // ghosted
      {{"2"}, 2},       // by index
      {{}, -1},         // the user chooses nothing
      {{"Missing"}, -1},
  };
  for (const auto &c : cases) {
    panels.ScriptMenu(c.path);
    EXPECT_EQ(menu.Deploy(panel), c.result) << (c.path.empty() ? "cancel" : c.path[0]);
  }
  // The result -1 alone cannot tell a ghosted item from a plain cancel; the log line does.
  EXPECT_TRUE(host.Log().Contains("menu item \"Delete\" is ghosted; cancelled"));
  EXPECT_EQ(menu.GetUserData(), &owner);
}

TEST_F(PopupMenuTest, Destroy_OnlyWhenTheServiceAndTheMenuExist) {
  struct Case {
    const char *what;
    bool refuseService, build;
    size_t liveWhileAlive;
  } cases[] = {
      {"service refused: nothing is created or destroyed", true, true, 0},
      {"never built: nothing to destroy", false, false, 0},
      {"built: destroyed with the object", false, true, 1},
  };
  for (const auto &c : cases) {
    // Set on every turn, before the menu is constructed, because the refusal of the first case
    // would otherwise carry over to the later ones.
    if (c.refuseService)
      host.RefuseService(LWPANELMENUSERVICES_GLOBAL);
    else
      host.GrantService(LWPANELMENUSERVICES_GLOBAL);
    // The optional lets the test end the menu's life at a chosen point and count the live menus
    // before and after.
    std::optional<CPopupMenu> menu;
    menu.emplace(Owner::Count, Owner::Name, nullptr, nullptr);
    if (c.build) {
      EXPECT_EQ(menu->Build(), !c.refuseService) << c.what;
    }
    EXPECT_EQ(panels.LiveMenus(), c.liveWhileAlive) << c.what;
    if (!c.liveWhileAlive) {
      EXPECT_EQ(menu->Deploy(panel), -1) << c.what << ": without a menu nothing is shown";
    }
    menu.reset();
    EXPECT_EQ(panels.LiveMenus(), 0u) << c.what;
  }
  // Checked once for all three cases: no turn may have used a handle that was no longer valid.
  EXPECT_TRUE(host.Log().Starting("stale handle: ").empty());
}

// --- Shared callbacks ----------------------------------------------------------------------------

TEST(SharedCallbacks, ConstantsHaveTheHostsSignatures) {
  // The assignments are part of the test: one name has to convert to callback types with different
  // results and parameters, or the file does not compile.
  LWXPanelGetFunc *get = lw::ReturnZero;
  LWXPanelSetFunc *set = lw::ReturnZero;
  LWPanMenuDesc desc{};
  desc.submenu = lw::ReturnZero;
  desc.itemFlags = lw::ReturnTwo;
  unsigned int (*flags)(void *) = lw::ReturnTwo;
  unsigned int (*noFlags)(void *) = lw::ReturnZero;
  int value = 5;
  EXPECT_EQ(get(&value, 1), nullptr);
  EXPECT_EQ(set(&value, 1, &value), 0);
  EXPECT_EQ(desc.submenu(&value, 3), nullptr);
  EXPECT_EQ(desc.itemFlags(&value, 3), 2);
  EXPECT_EQ(flags(nullptr), 2u);
  EXPECT_EQ(noFlags(&value), 0u);
}

TEST(SharedCallbacks, CopyInstance_NeverCopies) {
  // The values differ, so a copy in either direction would show in the final checks.
  int a = 1, b = 2;
  struct Case {
    void *to, *from;
    const char *answer;
  } cases[] = {
      {&a, &b, "Copy not supported !"},
      {nullptr, &b, "Couldn't copy data !"},
      {&a, nullptr, "Couldn't copy data !"},
      {nullptr, nullptr, "Couldn't copy data !"},
  };
  for (const auto &c : cases)
    EXPECT_STREQ(lwp::CopyInstance(c.to, c.from), c.answer);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

// --- Submenus in the simulated service -----------------------------------------------------------

struct Levels {
  // The values are never read; the address of each member tells the callbacks which level they are
  // asked about.
  int top = 0, tools = 0;
};

int LevelCount(void *) {
  return 2;
}
Levels g_levels;
const char *TopOrToolsName(void *data, int index) {
  if (data == &g_levels.tools)
    return index == 0 ? "Scale" : "Mirror";
  return index == 0 ? "Plain" : "Tools";
}
void *ToolsSubmenu(void *data, int index) {
  // Only item 1 of the top level leads down; the tools level gets null for both items, which ends
  // the nesting there.
  return data == &g_levels.top && index == 1 ? &g_levels.tools : nullptr;
}

TEST_F(PopupMenuTest, SimulatedMenu_PathGoesDownIntoSubmenuData) {
  LWPanMenuDesc desc{LevelCount, TopOrToolsName, ToolsSubmenu, nullptr, nullptr};
  LWPanelMenuFuncs &mf = *panels.MenuFuncs();
  LWPanMenuID menu = mf.create(&desc, &g_levels.top);
  panels.ScriptMenu({"Tools", "Mirror"});
  // "Tools" is item 1 of the top level and "Mirror" item 1 of the next, so the result 1 fits
  // either level; the user data checked next shows that the lower one was reached.
  EXPECT_EQ(mf.deploy(menu, panel, -1), 1);
  EXPECT_EQ(mf.userData(menu), &g_levels.tools) << "the data of the chosen level";
  panels.ScriptMenu({"Plain", "Scale"});
  EXPECT_EQ(mf.deploy(menu, panel, -1), -1);
  EXPECT_TRUE(host.Log().Contains("menu item \"Plain\" has no submenu; cancelled"));
  // Created directly through the service, with no CPopupMenu to destroy it.
  mf.destroy(menu);
}

} // namespace
