// The tool box "CSPToolBox": one narrow panel per process, a strip of headings, buttons and six
// drop-down menus that run the edit operations and start the edit tools on the view that opened
// it last (its owner). Every view of every instance shares it.
#pragma once

#include "../common/CLWPanel.h"
#include "../common/CPopupMenu.h"
#include "../common/LiveObjects.h"

#include <lwglobal.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace lwp::csp {

class CView;

inline constexpr int kToolBoxControlCount = 33;
inline constexpr int kToolBoxMenuCount = 6;

// The six menus in the order of their text tables.
enum ToolBoxMenu {
  kSaveMenu = 0,
  kLoadMenu = 1,
  kCharacterMenu = 2,
  kTabMenu = 3,
  kCreateMenu = 4,
  kEditMenu = 5
};

// The host control type of each strip entry: 63 a heading (TextControl), 16 a button 120 pixels
// wide (ButtonControl), 65 a border 120 x 4 (BorderControl).
extern const uint8_t kToolBoxControlKinds[kToolBoxControlCount];

class CToolBox {
public:
  CToolBox() = default;
  CToolBox(const CToolBox &) = delete;
  CToolBox &operator=(const CToolBox &) = delete;
  // Makes no host call: a tool box still built at exit is left to the process (the module's
  // shutdown destroys it while the host is there).
  ~CToolBox();

  // Binds the tool box to the view, builds it once, refreshes it and opens it non-blocking, and
  // takes the system menu and the minimise and maximise boxes from its window.
  void Open(CView &view);
  // Closes the panel when it is open; the owner stays.
  void ClosePanel();
  // Destroys the menus and the panel; no owner afterwards.
  void Destroy();
  // Enables or ghosts the strip buttons for the owner's selection; nothing without an owner.
  void UpdateGhosting();
  // UpdateGhosting and a redraw of the panel, when there is one.
  void Refresh();

  // The owner, when it is still a live view with a panel; otherwise the owner is forgotten.
  CView *GetOwner();
  lwpanel::CLWPanel *GetPanel() const { return panel.get(); }
  lwpanel::CPopupMenu *GetMenu(int menu) const;

  static void OnControlEvent(LWControl *control, void *data);
  static int OnPanelEvent(lwpanel::CLWPanel *panel);

  // The menus' callbacks; their data names the menu, the state is the tool box's.
  static int OnMenuCount(void *data);
  static const char *OnMenuName(void *data, int index);
  static int OnMenuFlags(void *data, int index);
  static int *OnMenuTable(void *data);

private:
  void BuildControls();
  void CreateMenus();
  void RunControl(uint32_t id, CView &owner);
  // Deploys one menu on the tool box's panel: the choice, or -1.
  int DeployMenu(int menu);
  void DeployLoadMenu(CView &owner);
  void DeployButtonMenu(CView &owner);
  void DeployEditMenu(CView &owner);

  std::unique_ptr<lwpanel::CLWPanel> panel;
  std::unique_ptr<lwpanel::CPopupMenu> menus[kToolBoxMenuCount];
  CView *owner = nullptr;
  lw::CLiveGuard ownerAlive; // of `owner`: its instance may end while the tool box stays
};

extern CToolBox g_toolBox;

// Japanese tables when the low 16 bits of the host's "Locale Info" value are 1041, else English.
void InitToolBoxTexts(GlobalFunc *global);

} // namespace lwp::csp

// The strip texts (33 entries; the label forms are added when the controls are made), the six
// menu text tables and their item counts 2, 2, 3, 3, 3, 3.
extern const char *const *g_toolBoxLabels;
extern std::vector<const char *const *> g_toolBoxMenuTexts;
extern std::vector<int> g_toolBoxMenuCounts;
