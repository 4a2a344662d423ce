// The clone editor's "Clone Edit" dialog: building, running, buttons, the "Clone List", the item
// list with its scroll bar and item menu.
#include "CloneEditor.h"

#include "PoseClipAskName.h"
#include "PoseClipBinding.h"
#include "PoseClipDialogs.h"
#include "PoseClipInstance.h"

#include "../common/CallbackGuard.h"
#include "../common/DrawIcon.h"
#include "../common/PanelValues.h"
#include "../common/TextFunctions.h"
#include "../common/lwtool2.h"

#include <cstdio>

namespace lwp::poseclip {

using lwpanel::CLWPanel;
using lwpanel::MultiListEvent;
using lwpanel::ScrollBarEvent;

namespace {

// The buttons' labels, by which OnButton tells them apart, in id order.
enum Button { kNew, kDel, kRename, kCloneSearch, kBoneAttach, kFitScale, kButtonCount };
// Create and OnButton index `buttons` with these values, and the header sizes that array with its
// own constant, so a button added on one side alone stops the build here.
static_assert(kButtonCount == CCloneEditor::kButtons);
const char *const kButtonLabels[kButtonCount] = {"New",          "Del",         "Rename",
                                                 "Clone Search", "Bone Attach", "Fit Scale"};

constexpr int kIconColor = 4205;

// The editor of a callback, its character looked up again (the host's callbacks may have ended
// the instance).
CCloneEditor *Editor(void *data) {
  auto *editor = static_cast<CCloneEditor *>(data);
  // Rebind's answer is not passed on: the editor is returned even when its character is gone, so a
  // callback that reads the character's records has to test `character` for null itself. Those
  // that need only the trees can go on.
  if (editor)
    editor->Rebind();
  return editor;
}

} // namespace

// --- Running -------------------------------------------------------------------------------------

CCloneEditor::~CCloneEditor() {
  // The menu's callbacks carry this editor as their user data, so it goes first, while the panel
  // and the trees still exist.
  itemMenu.reset();
  if (panel)
    panel->Destroy();
}

// Without an owner the pointer given to Run is kept. With one it is worked out again from the
// index, because the character list may have moved or shrunk since the last callback: index 2 in a
// list now two long gives null. The guard is tested first, since `owner` may not be dereferenced
// once the instance has ended.
bool CCloneEditor::Rebind() {
  if (!owner)
    return character != nullptr;
  character = ownerAlive && ownerCharacter < owner->characters.size()
                  ? &owner->characters[ownerCharacter]
                  : nullptr;
  return character != nullptr;
}

void CCloneEditor::Run(CPoseClipInstance &instance, size_t characterIndex) {
  if (characterIndex >= instance.characters.size())
    return;
  // Owner, guard and index have to be in place before the other Run starts, because every callback
  // of the dialog looks the character up through them.
  owner = &instance;
  ownerAlive = instance.Guard();
  ownerCharacter = characterIndex;
  Run(instance.characters[characterIndex]);
}

void CCloneEditor::Run(CPoseCharacter &edited) {
  character = &edited;
  selected = -1;
  // The lists are evened out before the trees are built, so that each clone name has a list in
  // every clip set to read from.
  EvenCloneLists(edited);
  BuildTrees();
  if (!panel && !Create())
    return;
  // Open blocks until the user closes the dialog. When the panel is already open, a second call
  // only renews the trees and the selection behind it.
  if (!panel->IsOpen())
    panel->Open(this);
  // The character may have gone while the dialog was up, so it is looked up before it is read. The
  // first name is the character's own, hence a size above 1 means that there is at least one
  // clone.
  if (Rebind() && character->names.size() > 1)
    ResolveClipSets(character->clipSets);
}

bool CCloneEditor::Create() {
  panel = CreateDialogPanel("Clone Edit", 360, 500, this,
                            PANF_BLOCKING | PANF_MOUSETRAP | PANF_RESIZE, OnPanelEvent);
  if (!panel)
    return false;
  // Makes one button and files it under its enum value, which is where OnButton looks for it. The
  // description is a global shared by all controls, so it is cleared before each use; otherwise
  // fields set for the previous control would still be there.
  auto button = [&](Button which, int width) {
    lwpanel::g_ctlDesc = {};
    lwpanel::g_ctlDesc.area = {LWT_AREA, width, 0};
    buttons[which] = panel->AddControl("ButtonControl", kButtonLabels[which], 0, this, OnButton);
    return buttons[which];
  };
  // Chains a control to the one before it, so the row needs a fixed position for its first button
  // only. A control that could not be made is skipped.
  auto follow = [](lwpanel::CLWctl *control, lwpanel::IControl *anchor) {
    if (!control)
      return;
    control->SetPosModes(lwpanel::PosMode::Follow, lwpanel::PosMode::AlignNear);
    control->SetAnchor(anchor);
  };
  lwpanel::CLWctl *add = button(kNew, 64);
  if (add) {
    add->SetPosModes(lwpanel::PosMode::Offset, lwpanel::PosMode::Offset);
    add->SetHotX(8);
    add->SetY(4);
  }
  lwpanel::CLWctl *del = button(kDel, 64);
  follow(del, add);
  lwpanel::CLWctl *rename = button(kRename, 64);
  follow(rename, del);
  lwpanel::CLWctl *search = button(kCloneSearch, 88);
  if (search)
    search->SetMargins(0, 0, 48, 0);
  follow(search, rename);

  lwpanel::g_ctlDesc = {};
  lwpanel::g_ctlDesc.listbox = {LWT_POPUP, 100, 9, 0, CloneCount, CloneName};
  cloneList = panel->AddControl("ListBoxControl", "Clone List", 1, this, OnCloneList);
  if (cloneList) {
    cloneList->SetX(6);
    cloneList->SetY(32);
    cloneList->SetSizeModes(lwpanel::SizeMode::Anchor, lwpanel::SizeMode::Keep);
    cloneList->SetSizeInsets(12, 0);
  }
  lwpanel::g_ctlDesc = {};
  lwpanel::g_ctlDesc.area = {LWT_AREA, 100, 0};
  if (lwpanel::CLWctl *border = panel->AddControl("BorderControl", "", 0, this, nullptr)) {
    border->SetX(0);
    border->SetY(185);
    border->SetSizeModes(lwpanel::SizeMode::Anchor, lwpanel::SizeMode::Keep);
  }
  lwpanel::CLWctl *attach = button(kBoneAttach, 96);
  if (attach) {
    attach->SetX(4);
    attach->SetY(192);
  }
  follow(button(kFitScale, 96), attach);

  lwpanel::MultiListCallbacks callbacks;
  callbacks.countFn = RowCount;
  callbacks.textFn = CellText;
  callbacks.columnWidthFn = ColumnWidth;
  callbacks.eventFn = OnListEvent;
  callbacks.cellPaintFn = DrawCell;
  callbacks.userData = this;
  list = lwpanel::CMultiList::Add(*panel, 370, 350, callbacks);
  list->SetX(6);
  list->SetY(220);
  list->SetSizeModes(lwpanel::SizeMode::Anchor, lwpanel::SizeMode::Anchor);
  list->SetSizeInsets(28, 256);
  AddListScrollBar(*panel, *list, 350, OnScroll, this);

  // The menu is built once, but its entries are not fixed: ItemMenuCount fills `menuItems` again
  // for the row in `menuRow`.
  itemMenu = std::make_unique<lwpanel::CPopupMenu>(ItemMenuCount, ItemMenuName, nullptr, this);
  itemMenu->Build();
  // Followed and anchored controls depend on each other and on the panel's size, so the layout
  // runs after the last one is added, and again at every resize.
  panel->Relayout();
  return true;
}

int CCloneEditor::OnPanelEvent(CLWPanel *panel) {
  if (!panel)
    return 0;
  if (panel->GetEvent() == lwpanel::PanelEvent::Resize)
    panel->Relayout();
  return 1;
}

// --- Buttons and the "Clone List" ----------------------------------------------------------------

void CCloneEditor::SetListValue(int32_t row) {
  if (cloneList)
    lwpanel::SetControlInt(cloneList->GetControl(), CTL_VALUE, row);
}

// Sets the field and the control together. The operations read only `selected`; OnCloneList
// carries the user's choice the other way, from the control to the field.
void CCloneEditor::SetSelected(int32_t row) {
  selected = row;
  SetListValue(row);
}

void CCloneEditor::NewClone() {
  std::string name = "New Clone";
  // AskName is modal, so the character is looked up again before it is touched; a cancelled dialog
  // leaves everything as it was.
  if (!AskName("New Clone", 0, name) || !Rebind())
    return;
  // The order matters: lists are evened out against the old names, then the name is appended, then
  // its lists are added at the new index. The tree comes last because it is built for a clone that
  // must already have its name and bindings.
  EvenCloneLists(*character);
  character->names.push_back(name);
  AddCloneLists(*character);
  // For a character with no clones yet, names grows from 1 to 2, the tree is built for clone 1 and
  // becomes `cloneTrees[0]`, and row 0 is selected.
  cloneTrees.push_back(BuildCloneTree(character->names.size() - 1));
  SetSelected(int32_t(cloneTrees.size()) - 1);
}

void CCloneEditor::DeleteClone() {
  if (!SelectedTree())
    return;
  // Row 1 of the list is clone 2: it is entry 2 in the names and in each clip set's lists, but
  // entry 1 in `cloneTrees`. All three must lose the same clone, or later clones would show
  // another one's bindings.
  const size_t k = size_t(selected) + 1;
  for (CClipSet &set : character->clipSets)
    if (k < set.cloneMaps.size())
      set.cloneMaps.erase(set.cloneMaps.begin() + std::ptrdiff_t(k));
  character->names.erase(character->names.begin() + std::ptrdiff_t(k));
  cloneTrees.erase(cloneTrees.begin() + selected);
  // The rows after the deleted one have moved up, so the old number would now mean a different
  // clone.
  SetSelected(-1);
}

void CCloneEditor::RenameClone() {
  if (!SelectedTree())
    return;
  const size_t k = size_t(selected) + 1;
  // AskName edits a copy, so cancelling cannot leave a half-made change in the records.
  std::string name = character->names[k];
  if (!AskName("Rename Clone", 0, name) || !Rebind() || !SelectedTree())
    return;
  // The name is held twice: the "Clone List" reads the character's names, the item list's title
  // reads the tree.
  character->names[k] = name;
  cloneTrees[size_t(selected)].name = name;
}

void CCloneEditor::OnButton(LWControl *control, void *data) {
  lw::GuardCallback([&] {
    CCloneEditor *editor = Editor(data);
    if (!editor || !editor->panel || !editor->character)
      return;
    // Buttons are told apart by comparing control pointers. A control that is not among them
    // leaves `which` at kButtonCount, and the default case then returns without a redraw.
    const lwpanel::CLWctl *found = editor->panel->FindControl(control);
    int which = kButtonCount;
    for (int b = 0; b < kButtonCount; ++b)
      if (found && editor->buttons[b] == found)
        which = b;
    switch (which) {
    case kNew:
      editor->NewClone();
      break;
    case kDel:
      editor->DeleteClone();
      break;
    case kRename:
      editor->RenameClone();
      break;
    case kCloneSearch:
      editor->CloneSearch();
      // The search ends with no clone selected, so "Bone Attach" and "Fit Scale" do nothing until
      // the user picks a row.
      editor->SetSelected(-1);
      break;
    case kBoneAttach:
      editor->BoneAttach();
      break;
    case kFitScale:
      editor->FitScale();
      break;
    default:
      return;
    }
    editor->panel->Redraw();
  });
}

int CCloneEditor::CloneCount(void *data) {
  const CCloneEditor *editor = Editor(data);
  // The first name is the character's own and gets no row: three names make two rows.
  return editor && editor->character ? int(editor->character->names.size()) - 1 : 0;
}

const char *CCloneEditor::CloneName(void *data, int index) {
  const CCloneEditor *editor = Editor(data);
  if (!editor || !editor->character)
    return "";
  if (index == -1)
    return "Clone Character";
  if (index < 0 || index >= CloneCount(data))
    return "";
  // The pointer leads into the stored string, so it holds only until that name is changed or the
  // list of names is.
  return editor->character->names[size_t(index) + 1].c_str();
}

void CCloneEditor::OnCloneList(LWControl *control, void *data) {
  lw::GuardCallback([&] {
    CCloneEditor *editor = Editor(data);
    if (!editor || !editor->panel)
      return;
    const int row = lwpanel::GetControlInt(control, CTL_VALUE);
    // A value outside the rows keeps the previous selection, so this callback never clears it.
    if (row >= 0 && row < CloneCount(data))
      editor->selected = row;
    editor->panel->Redraw();
  });
}

// --- The item list -------------------------------------------------------------------------------

int32_t CCloneEditor::RowCount(void *data) {
  // The rows come from the base tree, so the list is filled even while no clone is selected.
  const CCloneEditor *editor = Editor(data);
  return editor ? int32_t(editor->baseTree.nodes.size()) : 0;
}

const char *CCloneEditor::CellText(void *data, int32_t row, int32_t column) {
  return lw::GuardCallback(static_cast<const char *>(""), [&]() -> const char * {
    CCloneEditor *editor = Editor(data);
    if (!editor || column < 0 || column > 1)
      return "";
    const CCloneTree *clone = editor->SelectedTree();
    // Titles go to the list as they are: it converts them itself.
    if (row < 0)
      return column == 0 ? editor->baseTree.name.c_str() : clone ? clone->name.c_str() : "";
    if (size_t(row) >= editor->baseTree.nodes.size())
      return "";
    const CCloneNode &base = editor->baseTree.nodes[size_t(row)];
    char text[sizeof editor->cellBuffer];
    if (column == 0) {
      // The leading spaces keep the text clear of the icon that DrawCell paints in the same cell,
      // further in for bones than for objects. A name too long for the buffer is cut.
      std::snprintf(text, sizeof text, "%s%s",
                    base.kind == CloneNodeKind::Object ? "      " : "         ", base.name.c_str());
    } else {
      const CCloneNode *node =
          clone && size_t(row) < clone->nodes.size() ? &clone->nodes[size_t(row)] : nullptr;
      // The item decides, not the name: a node without an item shows an empty cell whatever its
      // name says.
      std::snprintf(text, sizeof text, "%s", node && node->item ? node->name.c_str() : "");
    }
    // All cells share this one buffer, so the returned text lasts only until the next cell is
    // asked for.
    lw::AnsiToUtf8(text, editor->cellBuffer);
    return editor->cellBuffer;
  });
}

int32_t CCloneEditor::ColumnWidth(void *data, int32_t listWidth, int32_t column) {
  return data && column == 0 ? listWidth / 2 : -1;
}

void CCloneEditor::DrawCell(void *data, LWRasterID raster, int32_t columnWidth, int32_t,
                            int32_t row, int32_t column) {
  lw::GuardCallback([&] {
    const CCloneEditor *editor = Editor(data);
    if (!editor || !editor->panel || row < 0 || size_t(row) >= editor->baseTree.nodes.size())
      return;
    LWRasterFuncs *r = editor->panel->GetRasterFuncs();
    if (column == 0) {
      const bool object = editor->baseTree.nodes[size_t(row)].kind == CloneNodeKind::Object;
      // Objects get their icon at x 2 and bones at x 18, in step with the deeper indent CellText
      // gives bone names.
      lwpanel::DrawIcon(r, raster, object ? 2 : 18, 1, object ? 5 : 6, kIconColor);
    } else if (column == 1) {
      // The menu mark is painted in every row, with or without a clone selected; HandleListEvent
      // is what refuses to open the menu without one. In a column 185 wide it starts at x 163.
      lwpanel::DrawIcon(r, raster, columnWidth - 22, 4, 2, kIconColor);
    }
  });
}

int32_t CCloneEditor::HandleListEvent(const MultiListEvent &event) {
  // The flag is cleared before anything else is looked at, so an event without a held button ends
  // the press even if it is a wheel turn or lies outside the rows.
  const bool held = (event.qualifiers & LWMQ_DOWN) != 0;
  if (!held)
    menuShown = false;
  if (event.wheel) {
    ScrollListTo(*list, list->GetTopRow() + event.wheel);
    return 1;
  }
  if (!held || menuShown || event.column != 1 || event.row < 0 || event.row >= RowCount(this) ||
      !SelectedTree())
    return 0;
  // Set before the menu opens, because further events of the same press would otherwise open it
  // again.
  menuShown = true;
  ChooseItem(event.row);
  panel->ReleaseMouse();
  return 1;
}

void CCloneEditor::ChooseItem(int32_t row) {
  // ItemMenuCount reads `menuRow` to decide what to offer, so it has to be set before the menu is
  // shown.
  menuRow = row;
  const int chosen = itemMenu ? itemMenu->Deploy(panel->GetPanel(), -1) : -1;
  // The tree is fetched only after the menu has closed, since the instance may have ended in the
  // meantime. A closed menu without a choice gives a negative index and changes nothing.
  CCloneTree *tree = Rebind() ? SelectedTree() : nullptr;
  if (chosen < 0 || size_t(chosen) >= menuItems.size() || !tree ||
      size_t(row) >= tree->nodes.size())
    return;
  CCloneNode &node = tree->nodes[size_t(row)];
  node.item = menuItems[size_t(chosen)];
  node.name = ItemName(node.item);
  // The tree is only the dialog's view; this call carries the choice into the clone's bindings.
  // Entry 0 of the menu is null, so "(none)" takes the same path and unassigns the item.
  ApplyNode(size_t(selected) + 1, size_t(row));
}

int32_t CCloneEditor::OnListEvent(MultiListEvent *event, void *data) {
  return lw::GuardCallback(0, [&] {
    CCloneEditor *editor = Editor(data);
    return editor && event && editor->list && editor->character ? editor->HandleListEvent(*event)
                                                                : 0;
  });
}

int32_t CCloneEditor::OnScroll(ScrollBarEvent *event, void *data) {
  return lw::GuardCallback(0, [&] {
    CCloneEditor *editor = Editor(data);
    if (!editor || !event || !editor->list)
      return 0;
    return ScrollList(*editor->list, *event);
  });
}

// --- The item menu -------------------------------------------------------------------------------

int CCloneEditor::ItemMenuCount(void *data) {
  return lw::GuardCallback(0, [&] {
    CCloneEditor *editor = Editor(data);
    if (!editor)
      return 0;
    std::vector<LWItemID> &items = editor->menuItems;
    // The list is rebuilt at each count, so it follows the scene, and entry 0 stays null for
    // "(none)". ChooseItem later uses the menu's index on this same list without any offset.
    items.assign(1, nullptr);
    const int32_t row = editor->menuRow;
    if (row < 0 || size_t(row) >= editor->baseTree.nodes.size())
      return 1;
    const CCloneNode &base = editor->baseTree.nodes[size_t(row)];
    LWItemInfo &info = lw::ItemInfo();
    if (base.kind == CloneNodeKind::Object) {
      for (LWItemID object = info.first(LWI_OBJECT, LWITEM_NULL); object;
           object = info.next(object))
        items.push_back(object);
    } else if (const CCloneTree *tree = editor->SelectedTree()) {
      // A bone can only come from the object the clone uses in the same place. With base nodes
      // object 0, bones 1 and 2, object 3, bone 4, row 4 has head 3, and the bones of the clone's
      // node 3 are offered. If that node has no object, "(none)" is the only entry.
      const size_t head = size_t(base.objectNode);
      const LWItemID object = head < tree->nodes.size() ? tree->nodes[head].item : nullptr;
      if (object)
        for (LWItemID bone : lw::GetObjectBones(object))
          items.push_back(bone);
    }
    return int(items.size());
  });
}

const char *CCloneEditor::ItemMenuName(void *data, int index) {
  return lw::GuardCallback(static_cast<const char *>(""), [&]() -> const char * {
    const CCloneEditor *editor = Editor(data);
    if (!editor)
      return "";
    if (index <= 0)
      return "(none)";
    if (size_t(index) >= editor->menuItems.size())
      return "";
    const char *name = lw::ItemInfo().name(editor->menuItems[size_t(index)]);
    return name ? name : "";
  });
}

} // namespace lwp::poseclip
