// The right-click menus of a view's canvas in edit mode: the selection menu (buttons are
// selected) with its "edit tools" submenu, and the canvas menu (otherwise). Each view owns one of
// each, made with its panel and deleted when it closes.
#pragma once

#include "../common/CPopupMenu.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lwp::csp {

class CView;

// What every level of the selection menu hands the host as its user data: 0 the top level, 1 the
// "edit tools" submenu.
struct CMenuLevel {
  uint32_t kind = 0;
  CView *view = nullptr;
};

struct CMenuNode : CMenuLevel {
  std::vector<CMenuNode> children;
};

// Whether the host reports a selected scene item ("LW Interface Info 8", asked afresh); false
// when the service is refused.
bool IsSceneItemSelected();

class CCanvasMenu {
public:
  explicit CCanvasMenu(CView &view);
  // Shows the menu on the view's panel and runs the choice at the canvas point of the right
  // click; the chosen index, -1 without a menu or a choice.
  int Deploy(int x, int y);

  static int OnMenuCount(void *data);
  static const char *OnMenuName(void *data, int index);
  static int *OnMenuTable(void *data);

private:
  std::unique_ptr<lwpanel::CPopupMenu> m_menu;
  CView &m_view;
};

class CSelectionMenu : public CMenuLevel {
public:
  explicit CSelectionMenu(CView &view);
  // Shows the menu; a top-level choice runs CView::RunSelectionAction, a submenu choice starts
  // an edit tool handed `clickedIndex` (the button under the pointer, or -1). The chosen index,
  // -1 without a menu or a choice.
  int Deploy(int clickedIndex);

  static int OnMenuCount(void *data);
  static const char *OnMenuName(void *data, int index);
  static void *OnMenuSubmenu(void *data, int index);
  static int OnMenuEnable(void *data, int index);
  static int *OnMenuTable(void *data);

private:
  std::vector<CMenuNode> m_nodes; // the one "edit tools" node
  std::unique_ptr<lwpanel::CPopupMenu> m_menu;
};

} // namespace lwp::csp
