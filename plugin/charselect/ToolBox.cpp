/*
 * Lays out a strip of headings, buttons and borders from parallel tables and turns clicks on it
 * into calls on the owning view. An entry's index in the label and kind tables is also its control
 * id, which kMenuControls, UpdateGhosting and RunControl use as plain numbers, so inserting an
 * entry means renumbering all of them. InitToolBoxTexts must run before the first Open, because
 * labels are read only while the controls are built. A click passes from OnControlEvent to
 * RunControl, which may first deploy a popup menu. Menus and dialogs can end the view, so a live
 * guard is taken beforehand and asked again afterwards.
 */
#include "ToolBox.h"

#include "CharSelectTexts.h"
#include "View.h"
#include "ViewMenus.h"
#include "ViewSeams.h"

#include "../common/CallbackGuard.h"
#include "../common/PanelValues.h"
#include "../common/lwtool2.h"
#include "../platform/WindowStyle.h"

#include <lwservices.h>

#include <string>

// Null until InitToolBoxTexts has run; LabelOf then uses empty texts.
const char *const *g_toolBoxLabels = nullptr;
// Indexed by ToolBoxMenu, as are the counts below; both are empty until InitToolBoxTexts fills
// them, and the menus then report no items.
std::vector<const char *const *> g_toolBoxMenuTexts;
std::vector<int> g_toolBoxMenuCounts;

namespace lwp::csp {

CToolBox g_toolBox;

namespace {

enum Kind : uint8_t { kHeading = 63, kButton = 16, kBorder = 65 };

// --- Texts ---------------------------------------------------------------------------------------

const char *const kLabelsEnglish[kToolBoxControlCount] = {
    "File",
    "Save",
    "Load",
    "Base",
    "Character",
    "Tab",
    "Button",
    "Create",
    "Property",
    "Delete",
    "Button Tools",
    "Copy",
    "Paste",
    "Duplicate",
    "Edit",
    "Button Command",
    "Add Item Select",
    "Add Item Visible",
    "",
    "Set Item Select",
    "Set Item Visible",
    "",
    "Replace Tool",
    "Button Align",
    "Left",
    "Center",
    "Right",
    "Y Equal Space",
    "",
    "Top",
    "Middle",
    "Bottom",
    "X Equal Space",
};

// Shift-JIS bytes, in the entry order of the English table. A literal is split wherever a letter
// that is also a hex digit follows an escape, since "\x83C" would otherwise be read as one longer
// escape. A doubled backslash is the second byte of a two-byte character.
const char *const kLabelsJapanese[kToolBoxControlCount] = {
    "\x83t\x83@\x83"
    "C\x83\x8b",                               // ファイル
    "\x95\xdb\x91\xb6",                        // 保存
    "\x93\xc7\x8d\x9e\x82\xdd",                // 読込み
    "\x83x\x81[\x83X",                         // ベース
    "\x83L\x83\x83\x83\x89\x83N\x83\x5e\x81[", // キャラクター
    "\x83\x5e\x83u",                           // タブ
    "\x83\x7b\x83\x5e\x83\x93",                // ボタン
    "\x90V\x8bK\x8d\xec\x90\xac",              // 新規作成
    "\x83v\x83\x8d\x83p\x83"
    "e\x83"
    "B",                // プロパティ
    "\x8d\xed\x8f\x9c", // 削除
    "\x83\x7b\x83\x5e\x83\x93\x83"
    "c\x81[\x83\x8b",                                     // ボタンツール
    "\x83R\x83s\x81[",                                    // コピー
    "\x83y\x81[\x83X\x83g",                               // ペースト
    "\x95\xa1\x90\xbb",                                   // 複製
    "\x95\xd2\x8fW",                                      // 編集
    "\x83\x7b\x83\x5e\x83\x93\x83R\x83\x7d\x83\x93\x83h", // ボタンコマンド
    "\x83"
    "A\x83"
    "C\x83"
    "e\x83\x80\x91I\x91\xf0\x92\xc7\x89\xc1", // アイテム選択追加
    "\x83"
    "A\x83"
    "C\x83"
    "e\x83\x80\x95\\\x8e\xa6\x92\xc7\x89\xc1", // アイテム表示追加
    "",
    "\x83"
    "A\x83"
    "C\x83"
    "e\x83\x80\x91I\x91\xf0\x92u\x8a\xb7", // アイテム選択置換
    "\x83"
    "A\x83"
    "C\x83"
    "e\x83\x80\x95\\\x8e\xa6\x92u\x8a\xb7", // アイテム表示置換
    "",
    "\x88\xea\x8a\x87\x92u\x8a\xb7\x83"
    "c\x81[\x83\x8b",                           // 一括置換ツール
    "\x83\x7b\x83\x5e\x83\x93\x90\xae\x97\xf1", // ボタン整列
    "\x8d\xb6\x91\xb5\x82\xa6",                 // 左揃え
    "\x92\x86\x90S\x91\xb5\x82\xa6",            // 中心揃え
    "\x89"
    "E\x91\xb5\x82\xa6", // 右揃え
    "\x8f"
    "c\x8b\xcf\x93\x99\x94z\x92u", // 縦均等配置
    "",
    "\x8f\xe3\x91\xb5\x82\xa6",           // 上揃え
    "\x92\x86\x89\x9b\x91\xb5\x82\xa6",   // 中央揃え
    "\x89\xba\x91\xb5\x82\xa6",           // 下揃え
    "\x89\xa1\x8b\xcf\x93\x99\x94z\x92u", // 横均等配置
};
// An item's position is the choice its menu returns, so the order in each table must agree with
// OnMenuFlags, with the code that acts on the choice and with the table of the other language.
const char *const kSaveItemsEnglish[] = {"Save", "Save Character"};
const char *const kLoadItemsEnglish[] = {"Load", "Load Append"};
// The Tab menu has the same items.
const char *const kCharacterItemsEnglish[] = {"Create", "Property", "Delete"};
const char *const kCreateItemsEnglish[] = {"Default Button", "Select Item", "Visibility"};
const char *const kEditItemsEnglish[] = {"Mirror(Yaxis)", "Mirror(Xaxis)", "Deform Tool"};
const char *const kSaveItemsJapanese[] = {
    "\x82\xb7\x82\xd7\x82\xc4\x95\xdb\x91\xb6", // すべて保存
    "\x8c\xbb\x8d\xdd\x82\xcc\x83L\x83\x83\x83\x89\x83N\x83\x5e\x81["
    "\x82\xf0\x95\xdb\x91\xb6", // 現在のキャラクターを保存
};
const char *const kLoadItemsJapanese[] = {
    "\x90V\x8bK\x82\xc9\x93\xc7\x8d\x9e\x82\xdd", // 新規に読込み
    "\x92\xc7\x89\xc1\x93\xc7\x8d\x9e\x82\xdd",   // 追加読込み
};
const char *const kCharacterItemsJapanese[] = {
    "\x90V\x8bK\x8d\xec\x90\xac", // 新規作成
    "\x83v\x83\x8d\x83p\x83"
    "e\x83"
    "B",                // プロパティ
    "\x8d\xed\x8f\x9c", // 削除
};
const char *const kCreateItemsJapanese[] = {
    "\x8b\xf3\x82\xcc\x83\x7b\x83\x5e\x83\x93", // 空のボタン
    "\x83"
    "A\x83"
    "C\x83"
    "e\x83\x80\x91I\x91\xf0",         // アイテム選択
    "\x95\\\x8e\xa6\x90\xd8\x91\xd6", // 表示切替
};
const char *const kEditItemsJapanese[] = {
    "\x83\x7e\x83\x89\x81[(\x8d\xb6\x89"
    "E)",                                      // ミラー(左右)
    "\x83\x7e\x83\x89\x81[(\x8f\xe3\x89\xba)", // ミラー(上下)
    "\x95\xcf\x8c\x60\x83"
    "c\x81[\x83\x8b", // 変形ツール
};

// --- The strip -----------------------------------------------------------------------------------

constexpr int kPanelWidth = 120, kPanelHeight = 580;
constexpr uint32_t kOpenFlags = 72;
// Given to the panel and again to ClearWindowStyle in Open, which must both use the same text.
constexpr char kTitle[] = "CSPToolBox";

// The control id of each menu button, in menu order.
constexpr uint32_t kMenuControls[kToolBoxMenuCount] = {1, 2, 4, 5, 7, 14};

// Per-item tables: a 1 ends a group.
int g_menuTables[kToolBoxMenuCount][3] = {{0, 0},    {0, 0},    {0, 1, 0},
                                          {0, 1, 0}, {1, 0, 0}, {0, 0, 0}};
// The user data of each menu: its index.
int g_menuIds[kToolBoxMenuCount] = {0, 1, 2, 3, 4, 5};

// Control 7 gives 4, the Create menu; a control without a menu gives -1.
int MenuOf(uint32_t control) {
  for (int m = 0; m < kToolBoxMenuCount; ++m)
    if (kMenuControls[m] == control)
      return m;
  return -1;
}

// Adds the host's control codes to the plain text: a highlight colour for headings, and a down
// arrow for buttons that deploy a menu. Other buttons and borders keep the bare text.
std::string LabelOf(uint32_t id) {
  const char *text = g_toolBoxLabels ? g_toolBoxLabels[id] : "";
  if (kToolBoxControlKinds[id] == kHeading)
    return std::string("\x03(c:Nc_HILIGHT)") + text;
  if (MenuOf(id) >= 0)
    return std::string("\x03(g:4)") + text + "\x03(a:100)\x03(i:MIMG_DOWNARROW)";
  return text;
}

// Reads the menu index back from the user data set in CreateMenus. Null data or an index out of
// range gives -1, which each menu callback answers with an empty result or a ghosted item.
int MenuId(void *data) {
  const int menu = data ? *static_cast<const int *>(data) : -1;
  return menu >= 0 && menu < kToolBoxMenuCount ? menu : -1;
}

bool IsOwnerSelecting(CView &view, size_t count) {
  return view.GetSelectedButtons().size() >= count;
}

// Sets the state by drawing the control in normal or ghosted mode. An id without a host control is
// skipped.
void DrawControl(lwpanel::CLWPanel &panel, uint32_t id, bool enabled) {
  auto *control = dynamic_cast<lwpanel::CLWctl *>(panel.GetControlAt(id));
  if (control && control->GetControl())
    control->GetControl()->draw(control->GetControl(), enabled ? DR_RENDER : DR_GHOST);
}

} // namespace

// Borders stand at 18, 21 and 28, where the label tables hold empty texts; RunControl's arithmetic
// on ids steps over these gaps.
const uint8_t kToolBoxControlKinds[kToolBoxControlCount] = {
    kHeading, kButton,  kButton, kHeading, kButton, kButton,  kHeading, kButton, kButton,
    kButton,  kHeading, kButton, kButton,  kButton, kButton,  kHeading, kButton, kButton,
    kBorder,  kButton,  kButton, kBorder,  kButton, kHeading, kButton,  kButton, kButton,
    kButton,  kBorder,  kButton, kButton,  kButton, kButton};

void InitToolBoxTexts(GlobalFunc *global) {
  // The host returns the locale number in the pointer itself, so it is converted and not
  // dereferenced. Without a host function the value is 0, which selects English.
  const uint32_t locale = global ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(
                                       global(LWLOCALEINFO_GLOBAL, GFUSE_TRANSIENT)))
                                 : 0;
  const bool japanese = (locale & 0xFFFF) == LWLOCALEID_JAPANESE;
  g_toolBoxLabels = japanese ? kLabelsJapanese : kLabelsEnglish;
  // The character table is listed twice because the Character and Tab menus show the same items.
  if (japanese)
    g_toolBoxMenuTexts = {kSaveItemsJapanese,      kLoadItemsJapanese,   kCharacterItemsJapanese,
                          kCharacterItemsJapanese, kCreateItemsJapanese, kEditItemsJapanese};
  else
    g_toolBoxMenuTexts = {kSaveItemsEnglish,      kLoadItemsEnglish,   kCharacterItemsEnglish,
                          kCharacterItemsEnglish, kCreateItemsEnglish, kEditItemsEnglish};
  // These must equal the lengths of the tables above: OnMenuName checks its index against them
  // before reading a table that carries no length.
  g_toolBoxMenuCounts = {2, 2, 3, 3, 3, 3};
}

// --- Life ----------------------------------------------------------------------------------------

CToolBox::~CToolBox() {
  // The host may be gone at exit: nothing here may reach it.
  for (auto &menu : menus)
    (void)menu.release();
  (void)panel.release();
}

CView *CToolBox::GetOwner() {
  // The guard is asked first: once it has expired, owner may point to a destroyed view and must
  // not be read. Other methods therefore take the owner from here and not from the field.
  if (owner && (!ownerAlive || !owner->panel))
    owner = nullptr;
  return owner;
}

lwpanel::CPopupMenu *CToolBox::GetMenu(int menu) const {
  return menu >= 0 && menu < kToolBoxMenuCount ? menus[menu].get() : nullptr;
}

void CToolBox::Open(CView &view) {
  // Rebinding comes before the panel check, so a view that opens an existing tool box takes it
  // over without a rebuild.
  owner = &view;
  ownerAlive = view.Guard();
  if (!panel) {
    lw::PanelFuncs(); // a refused panel service stops here, with its one error line
    lwpanel::PanelDesc desc;
    desc.global = g_global;
    desc.title = kTitle;
    desc.width = kPanelWidth;
    desc.height = kPanelHeight;
    desc.handler = OnPanelEvent;
    desc.user = this;
    desc.openFlags = kOpenFlags;
    panel = std::make_unique<lwpanel::CLWPanel>();
    // A failed creation drops the wrapper, so the next Open tries again from the start.
    if (!g_global || !panel->Create(desc)) {
      panel.reset();
      return;
    }
    BuildControls();
    CreateMenus();
    // Laid out once all controls have their positions.
    panel->Relayout();
  }
  if (GetOwner())
    UpdateGhosting();
  panel->Redraw();
  // A panel that is already open is only refreshed, not opened a second time.
  if (panel->GetPanel() && !panel->IsOpen()) {
    panel->SetUser(this);
    panel->Open(this);
    // Opening draws every control afresh.
    if (panel && GetOwner())
      UpdateGhosting();
  }
  // Comes after opening, when the window exists, and is repeated on each call that gets this far.
  plat::ClearWindowStyle("WMgrBasic", kTitle, plat::kMenuAndBoxStyles);
}

void CToolBox::ClosePanel() {
  if (panel && panel->IsOpen())
    panel->Close();
}

// The menus go before the panel they are deployed on. A second call finds only null pointers, and
// a later Open builds everything anew.
void CToolBox::Destroy() {
  for (auto &menu : menus)
    menu.reset();
  if (panel) {
    panel->Close();
    panel->Destroy();
    panel.reset();
  }
  owner = nullptr;
}

// Adds the entries in table order and stacks them from the top. Six headings of 20, 24 buttons of
// 18 and three borders of 4 take 564 pixels, which fits the panel height of 580; a new entry must
// keep within that.
void CToolBox::BuildControls() {
  using lwpanel::g_ctlDesc;
  int y = 0;
  for (uint32_t id = 0; id < kToolBoxControlCount; ++id) {
    const uint8_t kind = kToolBoxControlKinds[id];
    const std::string label = LabelOf(id);
    lwpanel::CLWctl *control = nullptr;
    // Cleared for each entry, because the descriptor is shared and each kind fills a different
    // member.
    g_ctlDesc = {};
    if (kind == kHeading) {
      // Static, so that the pointer left in the shared descriptor stays valid after this block.
      static const char *const noLines[] = {nullptr};
      g_ctlDesc.text = {LWT_TEXT, 0, const_cast<const char **>(noLines)};
      control = panel->AddControl("TextControl", label.c_str(), 1, nullptr, nullptr);
    } else if (kind == kBorder) {
      g_ctlDesc.area = {LWT_AREA, kPanelWidth, 4};
      control = panel->AddControl("BorderControl", label.c_str(), 0, nullptr, nullptr);
    } else {
      g_ctlDesc.area = {LWT_AREA, kPanelWidth, 0};
      // Only buttons get an event callback; its user data is this tool box, which OnControlEvent
      // casts back.
      control = panel->AddControl("ButtonControl", label.c_str(), 0, this, OnControlEvent);
    }
    if (control) {
      control->SetX(0);
      control->SetY(y);
    }
    // Advances even when the host gave no control, so later entries keep their places. The first
    // entries start at 0, 20, 38 and 56.
    y += kind == kHeading ? 20 : kind == kButton ? 18 : 4;
  }
}

void CToolBox::CreateMenus() {
  for (int m = 0; m < kToolBoxMenuCount; ++m) {
    // The user data points into g_menuIds, which lives as long as the process, so it outlasts the
    // menu.
    menus[m] =
        std::make_unique<lwpanel::CPopupMenu>(OnMenuCount, OnMenuName, OnMenuTable, &g_menuIds[m]);
    // The flags callback is set before Build, so the menu is built with it in place.
    menus[m]->SetItemFlags(OnMenuFlags);
    menus[m]->Build();
  }
}

// --- Ghosting ------------------------------------------------------------------------------------

void CToolBox::UpdateGhosting() {
  CView *view = GetOwner();
  if (!view || !panel)
    return;
  // Only the buttons listed below change here. Those that deploy menus stay enabled, because
  // OnMenuFlags decides for each of their items; Paste stays enabled too.
  const bool tab = view->HasCurrentTab();
  const bool one = IsOwnerSelecting(*view, 1), two = IsOwnerSelecting(*view, 2);
  // The scene is asked last, and only when a tab and a selected button exist.
  const bool item = tab && one && IsSceneItemSelected();
  // Property, Delete, Copy and Duplicate need one selected button.
  for (uint32_t id : {8u, 9u, 11u, 13u})
    DrawControl(*panel, id, one);
  // The item commands and the Replace Tool need a selected scene item as well.
  for (uint32_t id : {16u, 17u, 19u, 20u, 22u})
    DrawControl(*panel, id, item);
  // Aligning and spacing need at least two buttons.
  for (uint32_t id : {24u, 25u, 26u, 27u, 29u, 30u, 31u, 32u})
    DrawControl(*panel, id, tab && two);
}

void CToolBox::Refresh() {
  if (!panel || !GetOwner())
    return;
  UpdateGhosting();
  panel->Redraw();
}

// --- Menus ---------------------------------------------------------------------------------------

int CToolBox::OnMenuCount(void *data) {
  const int menu = MenuId(data);
  // The size test covers a call before InitToolBoxTexts, which gives 0 items.
  return menu >= 0 && size_t(menu) < g_toolBoxMenuCounts.size() ? g_toolBoxMenuCounts[menu] : 0;
}

const char *CToolBox::OnMenuName(void *data, int index) {
  const int menu = MenuId(data);
  // The tests run from left to right, so no table is indexed before the menu and the index have
  // been checked. An empty text, not null, answers a bad request.
  if (menu < 0 || size_t(menu) >= g_toolBoxMenuTexts.size() || index < 0 ||
      index >= OnMenuCount(data) || !g_toolBoxMenuTexts[menu])
    return "";
  return g_toolBoxMenuTexts[menu][index];
}

int *CToolBox::OnMenuTable(void *data) {
  const int menu = MenuId(data);
  return menu >= 0 ? g_menuTables[menu] : nullptr;
}

int CToolBox::OnMenuFlags(void *data, int index) {
  return lw::GuardCallback(LWPMI_GHOSTED, [&] {
    // The user data holds only the menu's index, so the owner comes from the global tool box.
    // Without one, each item is ghosted.
    CView *view = g_toolBox.GetOwner();
    if (!view)
      return LWPMI_GHOSTED;
    const bool character = view->HasCurrentCharacter(), tab = view->HasCurrentTab();
    bool enabled = false;
    switch (MenuId(data)) {
    case kSaveMenu:
      enabled = character;
      break;
    case kLoadMenu:
      enabled = true;
      break;
    case kCharacterMenu:
      // Creating a character is possible at any time; Property and Delete need a current one.
      enabled = index == 0 || character;
      break;
    case kTabMenu:
      // A new tab needs a character to hold it; the other two items need a current tab.
      enabled = index == 0 ? character : tab;
      break;
    case kCreateMenu:
      // The default button needs only a tab, while the two presets also need a selected scene
      // item.
      enabled = tab && (index == 0 || IsSceneItemSelected());
      break;
    case kEditMenu:
      // Mirroring works from one selected button, the Deform Tool from two.
      enabled = tab && IsOwnerSelecting(*view, index == 2 ? 2 : 1);
      break;
    default:
      break;
    }
    return enabled ? LWPMI_ENABLED : LWPMI_GHOSTED;
  });
}

// Gives -1 also when the menu or the panel does not exist, so callers treat that like a menu
// closed without a choice.
int CToolBox::DeployMenu(int menu) {
  lwpanel::CPopupMenu *popup = GetMenu(menu);
  return popup && panel ? popup->Deploy(panel->GetPanel()) : -1;
}

void CToolBox::DeployLoadMenu(CView &view) {
  // Taken before the menu opens, since the view may end while it is up; the reference may be used
  // afterwards only if the guard still holds.
  const lw::CLiveGuard alive = view.Guard();
  const int choice = DeployMenu(kLoadMenu);
  if (alive && (choice == 0 || choice == 1))
    view.LoadCharacters(choice == 1);
}

void CToolBox::DeployButtonMenu(CView &view) {
  const lw::CLiveGuard alive = view.Guard();
  const int choice = DeployMenu(kCreateMenu);
  // The guard is tested before the view is touched. The tab is checked again because it may have
  // changed while the menu was open.
  if (choice < 0 || !alive || !view.HasCurrentTab())
    return;
  if (choice == 0)
    view.NewDefaultButton();
  else if (choice == 1 || choice == 2)
    view.NewPresetButton(choice == 2, true, 0, 0);
  view.UpdateControls();
}

void CToolBox::DeployEditMenu(CView &view) {
  const lw::CLiveGuard alive = view.Guard();
  const int choice = DeployMenu(kEditMenu);
  if (choice < 0 || choice > 2 || !alive || !view.HasCurrentTab())
    return;
  // The first selected index is handed to the tool as the clicked button, or -1 for an empty
  // selection.
  const int clicked = view.selection.GetCount() ? int(view.selection.GetAt(0)) : -1;
  if (choice == 2)
    view.StartScaleTool(clicked);
  else
    view.StartMirrorTool(uint32_t(choice), clicked);
  view.UpdateControls();
}

// --- Events --------------------------------------------------------------------------------------

int CToolBox::OnPanelEvent(lwpanel::CLWPanel *wrapper) {
  return lw::GuardCallback(1, [&] {
    if (!wrapper)
      return 1;
    // Opening and activating set the width back to that of the strip; a draw event drops the
    // panel's capture.
    const uint32_t event = wrapper->GetEvent();
    if (event == lwpanel::PanelEvent::Draw)
      wrapper->DropCapture();
    else if (event == lwpanel::PanelEvent::Open || event == lwpanel::PanelEvent::Activate)
      wrapper->SetWidth(kPanelWidth);
    return 1;
  });
}

void CToolBox::OnControlEvent(LWControl *control, void *data) {
  lw::GuardCallback([&] {
    auto *box = static_cast<CToolBox *>(data);
    if (!box || !box->panel)
      return;
    // The owner is looked up at the time of the click, so a click after the view has ended does
    // nothing.
    CView *view = box->GetOwner();
    if (!view)
      return;
    const lwpanel::CLWctl *found = box->panel->FindControl(control);
    // A control that is not found runs no action, but the refresh below still takes place.
    if (found)
      box->RunControl(found->GetId(), *view);
    // The action may have closed views and with them the tool box.
    view = box->GetOwner();
    if (box->panel && view) {
      box->UpdateGhosting();
      box->panel->Redraw();
    }
    if (view)
      view->RenderAndBlit();
  });
}

void CToolBox::RunControl(uint32_t id, CView &view) {
  // Menus, dialogs and questions may end the view's instance: after each, the view is asked.
  const lw::CLiveGuard alive = view.Guard();
  // Turns the choice into -1 when the view ended while the menu was up, so the cases below fall
  // through without touching it.
  auto deploy = [&](int menu) {
    const int choice = DeployMenu(menu);
    return alive ? choice : -1;
  };
  switch (id) {
  case 1:
    if (const int choice = deploy(kSaveMenu); choice == 0 || choice == 1)
      view.SaveCharacters(choice == 1);
    return;
  case 2:
    DeployLoadMenu(view);
    return;
  case 4:
    switch (deploy(kCharacterMenu)) {
    case 0:
      view.NewCharacter();
      break;
    case 1:
      view.EditCharacterProperty();
      break;
    case 2:
      view.DeleteCharacter();
      break;
    default:
      break;
    }
    return;
  case 5:
    switch (deploy(kTabMenu)) {
    case 0:
      view.NewTab();
      view.OnTabSelect();
      view.UpdateControls();
      break;
    case 1:
      view.EditTabProperty();
      // The dialog may have ended the view, so the guard is asked before the tab is selected
      // again.
      if (!alive)
        return;
      view.OnTabSelect();
      view.UpdateControls();
      break;
    case 2:
      view.DeleteTab();
      if (alive)
        view.UpdateControls();
      break;
    default:
      break;
    }
    return;
  case 7:
    DeployButtonMenu(view);
    return;
  case 8:
    // The controls are updated only when the edit reports true and the view still lives.
    if (view.EditButtonProperty() && alive)
      view.UpdateControls();
    return;
  case 9:
    // The question comes first and the guard after it, so nothing is deleted on a refusal or in a
    // view that ended meanwhile.
    if (CView::ConfirmDeleteButtons(view.GetCurrentButtons(), view.selection) && alive) {
      view.DeleteSelectedButtons();
      view.UpdateControls();
    }
    return;
  case 11:
    view.CopyButtons();
    view.UpdateControls();
    return;
  case 12:
    view.PasteButtons();
    view.UpdateControls();
    return;
  case 13:
    view.DuplicateButtons();
    view.UpdateControls();
    return;
  case 14:
    DeployEditMenu(view);
    return;
  case 16:
  case 17:
    // Actions are numbered without the borders: controls 16 and 17 run 0 and 1.
    view.RunItemCommandAction(int(id) - 16);
    return;
  case 19:
  case 20:
    // The border at 18 shifts the offset by one: controls 19 and 20 run actions 2 and 3, and 22,
    // after another border, runs 4.
    view.RunItemCommandAction(int(id) - 17);
    return;
  case 22:
    view.RunItemCommandAction(4);
    return;
  default:
    // Controls 24 to 27 give alignments 0 to 3, and 29 to 32 give 4 to 7, stepping over the border
    // at 28. Headings, borders and unknown ids do nothing.
    if (id >= 24 && id <= 27)
      view.AlignButtons(int(id) - 24);
    else if (id >= 29 && id <= 32)
      view.AlignButtons(int(id) - 25);
    return;
  }
}

// --- The view's meeting points -------------------------------------------------------------------

void OpenToolBox(CView &view) {
  g_toolBox.Open(view);
}

void CloseToolBoxPanel() {
  g_toolBox.ClosePanel();
}

// Has to run while the host is still there, because the destructor of g_toolBox only lets go of
// its pointers and destroys nothing.
void DestroyToolBox() {
  g_toolBox.Destroy();
}

void RefreshToolBox() {
  g_toolBox.Refresh();
}

} // namespace lwp::csp
