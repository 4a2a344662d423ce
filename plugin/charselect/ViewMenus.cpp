/*
 * Supplies the two right-click menus of a view and carries out what is chosen in them. Static
 * callbacks give the host counts, names, flags and submenus; Deploy then maps the chosen index to
 * a view action, so the switch cases must keep step with the menu text tables. Actions and dialogs
 * can end the instance that owns both view and menu, so a live guard is taken beforehand and
 * tested before the view is touched again. The loading, saving and preset actions behind the menu
 * entries are here too.
 */
#include "ViewMenus.h"

#include "CharSelectTexts.h"
#include "CharSelectXml.h"
#include "View.h"
#include "ViewSeams.h"

#include "../common/CallbackGuard.h"
#include "../common/SharedCallbacks.h"
#include "../common/lwtool2.h"

#include <lwrender.h>

namespace lwp::csp {

namespace {

// The canvas menu's item table: no group marks.
int g_canvasMenuTable[20] = {};
// The selection menu's: a group ends after "delete", "edit tools", "Replace Tool" and "Y space".
int g_selectionMenuTable[21] = {0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};

const char *MenuText(int menu, int index) {
  // The cast turns a negative menu number into a huge one, so a single comparison refuses both
  // ends. Texts and counts are separate tables and each is checked.
  if (size_t(menu) >= g_viewMenuTexts.size() || size_t(menu) >= g_viewMenuCounts.size() ||
      !g_viewMenuTexts[menu] || index < 0 || index >= g_viewMenuCounts[menu])
    return "";
  const char *text = g_viewMenuTexts[menu][index];
  return text ? text : "";
}

int MenuCount(int menu) {
  return size_t(menu) < g_viewMenuCounts.size() ? g_viewMenuCounts[menu] : 0;
}

// A cast from void* adjusts no base class offset, so the pointer handed to the host must already
// be a CMenuLevel*. The constructor and OnMenuSubmenu cast to it explicitly for that reason.
const CMenuLevel *Level(void *data) {
  return static_cast<const CMenuLevel *>(data);
}

} // namespace

bool IsSceneItemSelected() {
  const auto *info =
      g_global ? static_cast<LWInterfaceInfo *>(g_global(LWINTERFACEINFO_GLOBAL, GFUSE_TRANSIENT))
               : nullptr;
  // The list ends with a null entry, so a non-null first entry means at least one selected item.
  return info && info->selItems && info->selItems[0];
}

// --- Canvas menu ---------------------------------------------------------------------------------

CCanvasMenu::CCanvasMenu(CView &view)
    : m_menu(std::make_unique<lwpanel::CPopupMenu>(OnMenuCount, OnMenuName, OnMenuTable, this)),
      m_view(view) {
  m_menu->SetItemFlags(lw::ReturnTwo);
  m_menu->Build();
}

int CCanvasMenu::OnMenuCount(void *) {
  return MenuCount(kCanvasMenu);
}

const char *CCanvasMenu::OnMenuName(void *, int index) {
  return MenuText(kCanvasMenu, index);
}

int *CCanvasMenu::OnMenuTable(void *) {
  return g_canvasMenuTable;
}

int CCanvasMenu::Deploy(int x, int y) {
  if (!m_menu || !m_menu->GetMenu())
    return -1;
  // The menu, its dialogs and questions may end the view's instance, and this menu with it.
  CView &view = m_view;
  const lw::CLiveGuard alive = view.Guard();
  const int choice = m_menu->Deploy(view.panel);
  if (choice < 0 || !alive)
    return -1;
  // An exception in an action stops here, so the refresh below still runs.
  lw::GuardCallback([&] {
    switch (choice) {
    case 1:
      view.PasteButtons();
      break;
    case 3:
      view.NewSelectedButtonAt(x, y);
      break;
    case 4:
      view.NewTab();
      view.OnTabSelect();
      break;
    case 5:
      view.NewCharacter();
      break;
    case 7:
      view.EditTabProperty();
      // The property dialog may have ended the instance.
      if (alive)
        view.OnTabSelect();
      break;
    case 8:
      view.EditCharacterProperty();
      break;
    case 10:
    // Entry 10 replaces the characters, entry 11 appends to them.
    case 11:
      view.LoadCharacters(choice == 11);
      break;
    case 12:
    // Entry 12 saves every character, entry 13 only the current one.
    case 13:
      view.SaveCharacters(choice == 13);
      break;
    case 15:
      view.DeleteTab();
      break;
    case 16:
      view.DeleteCharacter();
      break;
    case 18:
    // Entry 18 makes a button with select commands, entry 19 one with visibility commands, both
    // placed at the click.
    case 19:
      view.NewPresetButton(choice == 19, false, x, y);
      break;
    default:
      // Leaves only the lambda: for 0, 2, 6, 9, 14 and 17 the refresh still runs and the index is
      // returned.
      return; // a heading
    }
  });
  if (alive && view.panel) {
    view.UpdateControls();
    view.RenderAndBlit();
  }
  return choice;
}

// --- Selection menu ------------------------------------------------------------------------------

CSelectionMenu::CSelectionMenu(CView &view) : CMenuLevel{0, &view} {
  // OnMenuSubmenu gives out the address of the first node, so the vector must not move its
  // elements later; the reserved room allows ten nodes without a move.
  m_nodes.reserve(10);
  CMenuNode &tools = m_nodes.emplace_back();
  tools.kind = 1;
  tools.view = &view;
  m_menu = std::make_unique<lwpanel::CPopupMenu>(OnMenuCount, OnMenuName, OnMenuTable,
                                                 static_cast<CMenuLevel *>(this));
  m_menu->SetSubmenu(OnMenuSubmenu);
  m_menu->SetItemFlags(OnMenuEnable);
  m_menu->Build();
}

int CSelectionMenu::OnMenuCount(void *data) {
  const CMenuLevel *level = Level(data);
  if (!level)
    return 0;
  return level->kind == 0   ? MenuCount(kSelectionMenu)
         : level->kind == 1 ? MenuCount(kEditToolsMenu)
                            : 0;
}

const char *CSelectionMenu::OnMenuName(void *data, int index) {
  return lw::GuardCallback(static_cast<const char *>(""), [&]() -> const char * {
    const CMenuLevel *level = Level(data);
    if (!level || !level->view)
      return "";
    if (level->kind == 1)
      return MenuText(kEditToolsMenu, index);
    if (level->kind != 0)
      return "";
    if (index != 0)
      return MenuText(kSelectionMenu, index);
    CView &view = *level->view;
    // Entry 0 shows the first selected button's text. The selection may be empty or hold an index
    // that is no longer a button, and the entry is blank then.
    if (!view.selection.GetCount() || !view.IsButtonIndex(view.selection.GetAt(0)))
      return "";
    return view.GetCurrentButtons().GetAt(view.selection.GetAt(0)).text.Text();
  });
}

void *CSelectionMenu::OnMenuSubmenu(void *data, int index) {
  const CMenuLevel *level = Level(data);
  if (!level || level->kind != 0 || index != 7)
    return nullptr;
  // This downcast holds only because the one level of kind 0 is the CSelectionMenu itself. A node
  // must therefore get a non-zero kind, although its default is 0.
  auto *menu = static_cast<CSelectionMenu *>(const_cast<CMenuLevel *>(level));
  return menu->m_nodes.empty() ? nullptr : static_cast<CMenuLevel *>(&menu->m_nodes.front());
}

int CSelectionMenu::OnMenuEnable(void *data, int index) {
  return lw::GuardCallback(LWPMI_GHOSTED, [&] {
    const CMenuLevel *level = Level(data);
    if (!level || !level->view)
      return LWPMI_GHOSTED;
    CView &view = *level->view;
    const bool selected = view.selection.GetCount() && view.IsButtonIndex(view.selection.GetAt(0));
    const bool several = view.GetSelectedButtons().size() >= 2;
    // In the submenu only the scale tool needs two selected buttons; with one selected, entries 0
    // and 1 stay enabled and 2 is ghosted.
    if (level->kind == 1)
      return index == 2 && !several ? LWPMI_GHOSTED : LWPMI_ENABLED;
    if (level->kind != 0)
      return LWPMI_ENABLED;
    // The item commands need both a valid first selected button and a selected scene item.
    if (index >= 8 && index <= 11)
      return selected && IsSceneItemSelected() ? LWPMI_ENABLED : LWPMI_GHOSTED;
    if (index >= 13 && index <= 20)
      return several ? LWPMI_ENABLED : LWPMI_GHOSTED;
    return LWPMI_ENABLED;
  });
}

int *CSelectionMenu::OnMenuTable(void *data) {
  const CMenuLevel *level = Level(data);
  return level && level->kind == 0 ? g_selectionMenuTable : nullptr;
}

int CSelectionMenu::Deploy(int clickedIndex) {
  if (!m_menu || !m_menu->GetMenu())
    return -1;
  // A local reference, because the member goes with the menu if the instance ends while the menu
  // is shown.
  CView &target = *view;
  const lw::CLiveGuard alive = target.Guard();
  const int choice = m_menu->Deploy(target.panel);
  if (choice < 0 || !alive)
    return -1;
  // The user data tells which level the choice came from, as the same index means different
  // things: 2 edits the button's properties at the top level but starts the scale tool in the
  // submenu.
  const CMenuLevel *level = Level(m_menu->GetUserData());
  if (!level || level->kind == 0) {
    // Does its own guarding and refreshing, and may end the instance, so nothing is touched after
    // it.
    target.RunSelectionAction(choice);
    return choice;
  }
  lw::GuardCallback([&] {
    if (choice == 0 || choice == 1)
      target.StartMirrorTool(uint32_t(choice), clickedIndex);
    else if (choice == 2)
      target.StartScaleTool(clickedIndex);
  });
  if (alive && target.panel)
    target.UpdateControls();
  return choice;
}

// --- View actions --------------------------------------------------------------------------------

void CView::RunSelectionAction(int choice) {
  const lw::CLiveGuard alive = Guard();
  lw::GuardCallback([&] {
    switch (choice) {
    case 2:
      EditButtonProperty();
      break;
    case 3:
      CopyButtons();
      break;
    case 4:
      PasteButtons();
      break;
    case 5:
      DuplicateButtons();
      break;
    case 6:
      // The question may end the instance, so the guard is tested after the answer and before the
      // deletion.
      if (ConfirmDeleteButtons(GetCurrentButtons(), selection) && alive)
        DeleteSelectedButtons();
      break;
    case 8:
    case 9:
    case 10:
    case 11:
      // Entries 8 to 11 become actions 0 to 3, so choice 10 runs action 2.
      RunItemCommandAction(choice - 8);
      break;
    case 12:
      RunReplaceTool();
      break;
    default:
      // Entries 13 to 20 become alignments 0 to 7, so choice 15 gives 2. Other numbers do nothing
      // beyond the refresh below.
      if (choice >= 13 && choice <= 20)
        AlignButtons(choice - 13);
      break;
    }
  });
  if (alive && panel) {
    UpdateControls();
    RenderAndBlit();
  }
}

CButton *CView::NewSelectedButtonAt(int x, int y) {
  CButton *button = NewButtonAt(x, y);
  if (button) {
    selection.SetSize(0);
    // Relies on the new button being last in the tab: with five buttons before, index 5 is
    // selected. When no button is made, the old selection stays.
    selection.Add(GetCurrentButtons().GetCount() - 1);
  }
  return button;
}

void CView::LoadCharacters(bool append) {
  if (!characters || !images)
    return;
  char format[kFormatTextSize] = {};
  // The requester and the reader's messages may end the instance: the records are touched only
  // while it lives.
  const lw::CLiveGuard alive = Guard();
  CLoadedCharacters loaded = LoadCharactersXml(format);
  if (!alive)
    return;
  if (append) {
    AppendWithImages(*images, *characters, *loaded.characters, format, &alive);
    if (alive)
      ResetToFirst();
    return;
  }
  // Tested before anything is dropped, so a cancelled or failed read keeps the present characters.
  if (!loaded.fileRead)
    return;
  // No view may keep a tool, a picture or indices of the records that go now.
  EndTool();
  for (CView *other : GetOtherViews())
    other->image = nullptr;
  image = nullptr;
  *characters = *loaded.characters;
  images->SetSize(0);
  LoadTabImages(*images, *characters, format, 0, &alive);
  // Loading the pictures may end the instance as well, so the guard is tested again before members
  // are used.
  if (!alive)
    return;
  ResetToFirst();
  NotifyTreeChanged();
}

void CView::SaveCharacters(bool currentOnly) {
  if (!characters)
    return;
  const lw::CLiveGuard alive = Guard();
  // The index -1 asks for all characters; currentOnly without a current character saves nothing.
  if (!currentOnly)
    SaveCharactersXml(*characters, -1, &alive);
  else if (HasCurrentCharacter())
    SaveCharactersXml(*characters, currentCharacter, &alive);
}

void CView::NewPresetButton(bool visibility, bool centred, int x, int y) {
  if (!HasCurrentTab())
    return;
  std::vector<LWItemID> items;
  lw::AppendSelectedItems(items);
  // Checked before a button is made, so an empty scene selection leaves no button without
  // commands.
  if (items.empty())
    return;
  // The click path shifts the position by 7 both ways: a click at (100, 50) passes (93, 43).
  CButton *button = centred ? NewDefaultButton() : NewSelectedButtonAt(x - 7, y - 7);
  if (!button)
    return;
  if (visibility)
    AddVisibilityCommands(items);
  else
    AddSelectCommands(items);
}

// --- The view's meeting points
// ---------------------------------------------------------------------

void CreateViewMenus(CView &view) {
  // An existing menu is kept, so a repeated call neither leaks nor replaces it.
  if (!view.canvasMenu)
    view.canvasMenu = new CCanvasMenu(view);
  if (!view.selectionMenu)
    view.selectionMenu = new CSelectionMenu(view);
}

void DeleteViewMenus(CView &view) {
  delete view.canvasMenu;
  // Cleared so that the deploy functions do nothing afterwards and CreateViewMenus can make the
  // menus again.
  view.canvasMenu = nullptr;
  delete view.selectionMenu;
  view.selectionMenu = nullptr;
}

void DeploySelectionMenu(CView &view, int hitIndex) {
  if (view.selectionMenu)
    view.selectionMenu->Deploy(hitIndex);
}

void DeployCanvasMenu(CView &view, int cx, int cy) {
  if (view.canvasMenu)
    view.canvasMenu->Deploy(cx, cy);
}

} // namespace lwp::csp
