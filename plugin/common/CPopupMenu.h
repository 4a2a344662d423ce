// A popup menu over "PanelMenuServices 2": either its own item texts or the owner's count, name
// and item-table callbacks.
//
// Use: construct (or InitFromItems), set the item-flag callback when the owner has one,
// Build, then Deploy as often as needed; the destructor destroys the host's menu.
#pragma once

#include <lwglobal.h>
#include <lwpanel.h>
#include <lwpanelmenu.h>

#include <string>
#include <vector>

namespace lwp::lwpanel {

// "Copy", "Paste", null.
extern const char *const g_copyPasteItems[];
// One 0 per item of g_copyPasteItems; nothing writes it.
extern int g_popupDefaultValue[2];

class CPopupMenu {
public:
  using CountFn = int (*)(void *data);
  using NameFn = const char *(*)(void *data, int index);
  using TableFn = int *(*)(void *data);
  using FlagsFn = int (*)(void *data, int index);
  using SubmenuFn = void *(*)(void *data, int index);

  CPopupMenu() = default;
  // A menu over the owner's callbacks (the item table may be null), the service requested
  // through g_global. The callbacks receive the owner.
  CPopupMenu(CountFn count, NameFn name, TableFn table, void *owner);
  CPopupMenu(const CPopupMenu &) = delete;
  CPopupMenu &operator=(const CPopupMenu &) = delete;
  ~CPopupMenu(); // destroys the host's menu when both the service and the menu exist

  // Makes this a menu of its own texts "Copy" and "Paste" with the table g_popupDefaultValue,
  // the service requested through `global`; the callbacks receive this menu.
  void InitFromItems(GlobalFunc *global, void *owner);

  // The item-flag callback; lw::ReturnTwo unless set before Build.
  void SetItemFlags(FlagsFn flags) { m_desc.itemFlags = flags; }
  // The submenu callback; lw::ReturnZero (no submenus) unless set before Build.
  void SetSubmenu(SubmenuFn submenu) { m_desc.submenu = submenu; }
  // Completes the description and creates the host's menu. False without the
  // service or when the host made no menu.
  bool Build();
  // Shows the menu over the panel with `item` marked as the current one (-1 for none): the
  // chosen index, or -1 for no choice (or no menu).
  int Deploy(LWPanelID panel, int item = -1);
  // The user data of the level of the last choice; null without a menu.
  void *GetUserData() const;

  void *GetOwner() const { return m_owner; }
  bool HasOwnList() const { return m_ownList; }
  const LWPanMenuDesc &GetDesc() const { return m_desc; }
  LWPanMenuID GetMenu() const { return m_menu; }
  const std::vector<std::string> &GetItems() const { return m_items; }

  // The own callbacks of an own-list menu (data = the menu object).
  static int OnCount(void *data);
  static const char *OnName(void *data, int index);
  static int *OnMenuTable(void *data);

private:
  void *m_owner = nullptr;
  bool m_ownList = false;
  LWPanMenuDesc m_desc{};
  GlobalFunc *m_global = nullptr;
  LWPanelMenuFuncs *m_service = nullptr;
  LWPanMenuID m_menu = nullptr;
  std::vector<std::string> m_items;
  int *m_table = nullptr;
};

} // namespace lwp::lwpanel
