// The edit-mode operations of a view on its current character, tab and selection.
#include "View.h"

#include "EditTools.h"
#include "ReplaceTool.h"
#include "TabProperty.h"

#include "../common/PanelValues.h"
#include "../common/lwtool2.h"

#include <lwhost.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace lwp::csp {

namespace {

// For a Modified record, call this before the buttons change; for an Added one, after they are in
// the tab.
CUndoRecord RecordButtons(UndoKind kind, const std::vector<CButton *> &buttons) {
  CUndoRecord record(kind);
  for (const CButton *button : buttons)
    record.AddButton(*button);
  return record;
}

void SetInt(LWControl *control, int tag, int value) {
  if (control)
    lwp::lwpanel::SetControlInt(control, tag, value);
}

void Draw(LWControl *control, DrMode mode) {
  if (control)
    control->draw(control, mode);
}

} // namespace

// Returns the buttons in the order they were selected, not in tab order, and skips indices that no
// longer fit. The pointers lead to the tab's own buttons, so don't use them once a button, tab or
// character has been removed.
std::vector<CButton *> CView::GetSelectedButtons() {
  std::vector<CButton *> buttons;
  for (uint32_t i = 0; i < selection.GetCount(); ++i)
    if (IsButtonIndex(selection.GetAt(i)))
      buttons.push_back(&GetCurrentButtons().GetAt(selection.GetAt(i)));
  return buttons;
}

// The pixel size that the percent centres refer to. It falls back to the canvas area unless both
// display sides are positive, and can still be zero or less if the canvas is, so callers that
// divide by it must check.
void CView::GetDisplaySize(int &W, int &H) const {
  int x, y;
  GetCanvasArea(x, y, W, H);
  if (displayWidth > 0 && displayHeight > 0) {
    W = displayWidth;
    H = displayHeight;
  }
}

// --- Button property -----------------------------------------------------------------------------

int CView::EditButtonProperty() {
  const std::vector<CButton *> buttons = GetSelectedButtons();
  if (buttons.empty())
    return 0;
  // Taken before the dialog can change anything, but pushed only when the edit reports a change,
  // so a cancelled dialog leaves no undo step.
  const CUndoRecord record = RecordButtons(UndoKind::Modified, buttons);
  const int result = selection.GetCount() == 1 ? EditOneButton() : EditManyButtons();
  if (result)
    undo.Push(record);
  return result;
}

// --- Replace Tool --------------------------------------------------------------------------------

void CView::RunReplaceTool() {
  const std::vector<CButton *> buttons = GetSelectedButtons();
  if (buttons.empty())
    return;
  const CUndoRecord record = RecordButtons(UndoKind::Modified, buttons);
  CReplaceSettings settings;
  const lw::CLiveGuard alive = Guard();
  // The view's life is tested after Run returns, because the dialog may outlast the view. Past
  // this point the collected button pointers and the undo list are used, which needs both the
  // confirmation and a living view.
  if (CReplaceTool::Run(buttons, settings) != 1 || !alive)
    return;
  for (CButton *button : buttons)
    for (uint32_t k = 0; k < button->commands.GetCount(); ++k)
      button->commands.GetAt(k) = ApplyReplaceToLine(button->commands.GetAt(k), settings);
  undo.Push(record);
}

// --- Align and space -----------------------------------------------------------------------------

namespace {

// One axis of the alignments: the centre in percent, the size in pixels.
struct CAxis {
  // Pointers to members let one routine serve both directions: kHorizontal reads u and w,
  // kVertical reads v and h.
  double CButton::*centre;
  int32_t CButton::*size;
};
constexpr CAxis kHorizontal{&CButton::u, &CButton::w}, kVertical{&CButton::v, &CButton::h};

// The button with the smallest (or largest) centre; the earliest among equal ones.
CButton *Extreme(const std::vector<CButton *> &buttons, const CAxis &axis, bool largest) {
  CButton *found = buttons.front();
  for (CButton *b : buttons)
    if (largest ? b->*axis.centre > found->*axis.centre : b->*axis.centre < found->*axis.centre)
      found = b;
  return found;
}

// Edge alignment: every box's low (or high) edge on the reference's, its centre on a whole pixel.
void AlignEdges(const std::vector<CButton *> &buttons, const CAxis &axis, bool high, int size) {
  // The reference is the button with the extreme centre, which need not have the extreme edge when
  // sizes differ. The line is fixed before the loop, so moving the reference itself does no harm.
  // At size 400, a reference at 25 percent and 60 wide puts the low line at 70; a button 100 wide
  // then gets its centre at 120, or 30 percent.
  const CButton &r = *Extreme(buttons, axis, high);
  const double half = r.*axis.size * 0.5, edge = size * (r.*axis.centre) * 0.01;
  const double line = high ? edge + half : edge - half;
  for (CButton *b : buttons) {
    const double halfB = b->*axis.size * 0.5;
    b->*axis.centre = Pixel(high ? line - halfB : line + halfB) * 100.0 / size;
  }
}

void AlignCentres(const std::vector<CButton *> &buttons, const CAxis &axis) {
  // The midpoint of the two extreme centres, not the average of all: centres 10, 20 and 60 give
  // 35. It works in percent alone, so no pixel size is needed.
  const double middle =
      (Extreme(buttons, axis, false)->*axis.centre + Extreme(buttons, axis, true)->*axis.centre) *
      0.5;
  for (CButton *b : buttons)
    b->*axis.centre = middle;
}

// Equal gaps between the first and the last selected button, which stay; the ones between are
// placed in order of their centres.
void SpaceEqually(const std::vector<CButton *> &buttons, const CAxis &axis, int size) {
  const size_t n = buttons.size();
  if (n < 3)
    return;
  CButton *first = buttons.front(), *last = buttons.back();
  // The ends are the first and last in selection order, wherever the others lie. They may have
  // been picked in either direction, so they are sorted into a low and a high one first.
  const bool firstLow = first->*axis.centre <= last->*axis.centre;
  const CButton &a = firstLow ? *first : *last, &z = firstLow ? *last : *first;
  const double low = size * (a.*axis.centre) * 0.01 + a.*axis.size * 0.5;
  // The free stretch between the facing edges of the two ends. At size 400, ends at 10 and 90
  // percent, each 40 wide, face each other at 60 and 340, so the span is 280.
  const int span = Pixel(size * (z.*axis.centre) * 0.01 - z.*axis.size * 0.5 - low);
  std::vector<CButton *> middle(buttons.begin() + 1, buttons.end() - 1);
  int64_t sizes = 0;
  for (const CButton *b : middle)
    sizes += b->*axis.size;
  std::stable_sort(middle.begin(), middle.end(), [&](const CButton *p, const CButton *q) {
    return p->*axis.centre < q->*axis.centre;
  });
  // There are n - 1 gaps among n buttons. With a span of 280 and two middle buttons 40 and 60
  // wide, each gap is (280 - 100) / 3 = 60, and their centres land at 140 and 250. If the middle
  // buttons need more room than there is, the gap is 0 and they stand edge to edge from the low
  // end, possibly over the high one.
  const int64_t step = std::max<int64_t>((span - sizes) / int64_t(n - 1), 0);
  int position = Pixel(low);
  for (CButton *b : middle) {
    const double centre = double(position + step) + b->*axis.size * 0.5;
    b->*axis.centre = centre * 100.0 / size;
    position = Pixel(centre + b->*axis.size * 0.5);
  }
}

} // namespace

void CView::AlignButtons(int alignMode) {
  if (!HasCurrentTab())
    return;
  const std::vector<CButton *> buttons = GetSelectedButtons();
  undo.Push(RecordButtons(UndoKind::Modified, buttons));
  int W, H;
  GetDisplaySize(W, H);
  if (buttons.empty() || W <= 0 || H <= 0)
    return;
  // Modes 0 and 2 align the low and high horizontal edges, 4 and 6 the vertical ones. 1 and 5
  // align centres, 7 and 3 even out the gaps, horizontally and vertically in that order. Other
  // values move nothing.
  switch (alignMode) {
  case 0:
  case 2:
    AlignEdges(buttons, kHorizontal, alignMode == 2, W);
    break;
  case 4:
  case 6:
    AlignEdges(buttons, kVertical, alignMode == 6, H);
    break;
  case 1:
    AlignCentres(buttons, kHorizontal);
    break;
  case 5:
    AlignCentres(buttons, kVertical);
    break;
  case 7:
    SpaceEqually(buttons, kHorizontal, W);
    break;
  case 3:
    SpaceEqually(buttons, kVertical, H);
    break;
  default:
    break;
  }
}

// --- Characters and tabs -------------------------------------------------------------------------

bool CView::HasCurrentCharacter() const {
  // The index is tested for a negative value before the cast; -1, meaning none, would otherwise
  // become a huge unsigned number.
  return characters && currentCharacter >= 0 && uint32_t(currentCharacter) < characters->GetCount();
}

// The view only borrows the picture, so it is let go and not deleted. The display size then
// returns to the canvas size; if there was no picture, it stays as it was.
void CView::DropPicture() {
  if (!image)
    return;
  image = nullptr;
  int x, y;
  GetCanvasArea(x, y, displayWidth, displayHeight);
}

void CView::NewCharacter() {
  if (!characters)
    return;
  // A running tool was given pointers to buttons, so it ends before the current character and tab
  // change under it.
  EndTool();
  characters->Add().name.Assign("undefined");
  currentCharacter = int32_t(characters->GetCount()) - 1;
  currentTab = -1;
  DropPicture();
  ResetGesture();
  undo.Clear(nullptr);
  SetPopup(characterPopup, currentCharacter);
  Draw(characterPopup, DR_REFRESH);
  Draw(tabPopup, DR_REFRESH);
  Draw(canvas, DR_REFRESH);
}

void CView::EditCharacterProperty() {
  if (!HasCurrentCharacter() || !g_panelFuncs)
    return;
  LWPanelID dialog = g_panelFuncs->create("Charactor property", g_panelFuncs);
  if (!dialog)
    return;
  LWPanControlDesc desc{};
  desc.generic = {LWT_STRING, 40};
  LWControl *field = g_panelFuncs->addControl(dialog, "EditControl", &desc, "name");
  if (field) {
    SetInt(field, CTL_X, 10);
    SetInt(field, CTL_Y, 10);
    lw::SetControlString(field, characters->GetAt(uint32_t(currentCharacter)).name.Text());
  }
  int size = 320;
  g_panelFuncs->set(dialog, PAN_W, &size);
  size = 80;
  g_panelFuncs->set(dialog, PAN_H, &size);
  const lw::CLiveGuard alive = Guard();
  const bool ok = g_panelFuncs->open(dialog, PANF_BLOCKING | PANF_CANCEL) == 1;
  // The dialog blocks, so the view and its current character are checked again before the name is
  // written. An empty name is ignored and the old one stays.
  if (ok && alive && field && HasCurrentCharacter()) {
    const std::string name = lw::GetControlString(field);
    if (!name.empty())
      characters->GetAt(uint32_t(currentCharacter)).name.Assign(name.c_str());
  }
  // The dialog is destroyed even if the view has gone, and only after the field was read, since
  // the field belongs to it.
  g_panelFuncs->destroy(dialog);
  if (alive)
    Draw(characterPopup, DR_REFRESH);
}

namespace {

// The host's OK/Cancel box with a question about one name; true for OK.
bool AskOkCancel(const char *title, const char *format, const char *name) {
  // Without the host's message functions the answer is no, so nothing is deleted unasked. A long
  // name is cut to fit the 512-byte question.
  if (!g_messageFuncs)
    return false;
  char question[512];
  std::snprintf(question, sizeof question, format, name);
  return g_messageFuncs->okCancel(title, question, nullptr) == 1;
}

} // namespace

void CView::DeleteCharacter() {
  if (!HasCurrentCharacter())
    return;
  const uint32_t index = uint32_t(currentCharacter);
  const lw::CLiveGuard alive = Guard();
  const bool ok = AskOkCancel("Delete charactor", "Delete charactor: %s ?",
                              characters->GetAt(index).name.Text());
  if (!alive)
    return;
  // The list may have become shorter while the box was open, so the remembered index is checked
  // again. ResetToFirst below runs after a cancel too.
  if (ok && index < characters->GetCount()) {
    EndTool();
    characters->RemoveAt(index);
    NotifyTreeChanged();
  }
  ResetToFirst();
}

void CView::NewTab() {
  if (!HasCurrentCharacter())
    return;
  EndTool();
  CCharacter &character = characters->GetAt(uint32_t(currentCharacter));
  CTab &tab = character.tabs.Add();
  tab.name.Assign("undefined");
  currentTab = int32_t(character.tabs.GetCount()) - 1;
  DropPicture();
  ResetGesture();
  SetPopup(tabPopup, currentTab);
  SetCloneBaseText(tab.clone.Text());
  SetCloneIndex(0);
  // Undo starts empty and bound to the new tab, because records of the tab shown before don't
  // apply to it.
  undo.Clear(&tab);
  Draw(tabPopup, DR_REFRESH);
  Draw(canvas, DR_REFRESH);
}

void CView::EditTabProperty() {
  if (!HasCurrentTab())
    return;
  const CTab &tab = GetCurrentTab();
  // The panel works on copies, so a cancel leaves the tab untouched. Each text is cut to 511
  // characters.
  char name[512], picture[512];
  std::snprintf(name, sizeof name, "%s", tab.name.Text());
  std::snprintf(picture, sizeof picture, "%s", tab.image.Text());
  const lw::CLiveGuard alive = Guard();
  if (!RunTabPropertyPanel(name, picture) || !alive || !HasCurrentTab())
    return;
  EndTool();
  // Fetched again instead of reusing the reference from before the panel, during which the tree
  // may have changed.
  CTab &edited = GetCurrentTab();
  edited.name.Assign(name);
  edited.image.Assign(picture);
  if (images && characters) {
    // No view may draw an entry of the old cache while the pictures load again.
    for (CView *other : GetOtherViews())
      other->image = nullptr;
    image = nullptr;
    // Emptying the cache makes the pictures of all characters load again, not just this tab's. The
    // guard goes along because the view is checked once more after loading.
    images->SetSize(0);
    // The buttons are centres in percent already: no tab is converted again.
    LoadTabImages(*images, *characters, "3.0", 0, &alive);
    if (!alive)
      return;
  }
  image = FindTabImage();
  int x, y, cw, ch;
  GetCanvasArea(x, y, cw, ch);
  FitDisplay(cw, ch);
  NotifyTreeChanged();
}

void CView::DeleteTab() {
  if (HasCurrentTab()) {
    const uint32_t index = uint32_t(currentTab);
    const lw::CLiveGuard alive = Guard();
    const bool ok =
        AskOkCancel("Delete tab", "Delete tab: %s ?",
                    characters->GetAt(uint32_t(currentCharacter)).tabs.GetAt(index).name.Text());
    if (!alive)
      return;
    // Deletes only if the current tab still has the index that was asked about; a switch to
    // another tab during the question cancels the removal.
    if (ok && HasCurrentTab() && uint32_t(currentTab) == index) {
      EndTool();
      characters->GetAt(uint32_t(currentCharacter)).tabs.RemoveAt(index);
      NotifyTreeChanged();
    }
  }
  ResetToFirst();
}

// --- Buttons -------------------------------------------------------------------------------------

CButton *CView::NewButtonAt(int x, int y) {
  if (!HasCurrentTab())
    return nullptr;
  int W, H;
  GetDisplaySize(W, H);
  // The point goes on as it is, also left of or above the canvas (a preset's point lies 7
  // pixels up and left of the click): the placement takes it back as a signed number.
  CButton *button = AddButtonAt(*characters, uint32_t(currentCharacter), uint32_t(currentTab),
                                uint32_t(x), uint32_t(y), W, H);
  // Recorded after the placement, so the undo step holds the finished button. If the placement
  // gives null, nothing is recorded and the caller gets null.
  if (button)
    undo.Push(RecordButtons(UndoKind::Added, {button}));
  return button;
}

CButton *CView::NewDefaultButton() {
  int W, H;
  GetDisplaySize(W, H);
  CButton *button = NewButtonAt(W / 2, H / 2);
  if (button) {
    selection.SetSize(0);
    // A new button stands at the end of the tab's list, so the last index selects it.
    selection.Add(GetCurrentButtons().GetCount() - 1);
  }
  return button;
}

// A single button is named by its text, and its index must be valid, as it isn't checked here. Any
// other count gets the general question.
bool CView::ConfirmDeleteButtons(const CPtrArray<CButton> &buttons,
                                 const CArray<uint32_t> &selected) {
  if (selected.GetCount() == 1)
    return AskOkCancel("Delete button", "Delete button: %s ?",
                       buttons.GetAt(selected.GetAt(0)).text.Text());
  return g_messageFuncs &&
         g_messageFuncs->okCancel("Delete button", "Delete buttons ?", nullptr) == 1;
}

int CView::DeleteSelectedButtons() {
  if (GetSelectedButtons().empty())
    return 0;
  EndTool();
  CPtrArray<CButton> &buttons = GetCurrentButtons();
  // Removing from the highest index down keeps the remaining indices right. With 2 and 5 selected,
  // removing 2 first would turn the old 5 into 4, and the wrong button would go next. The sort
  // also puts equal indices side by side for the test in the loop.
  std::qsort(selection.GetData(), selection.GetCount(), sizeof(uint32_t),
             lw::CompareUIntDescending);
  CUndoRecord record(UndoKind::Deleted);
  for (uint32_t i = 0; i < selection.GetCount(); ++i) {
    const uint32_t index = selection.GetAt(i);
    // A repeated index would delete the next button down.
    if ((i > 0 && selection.GetAt(i - 1) == index) || index >= buttons.GetCount())
      continue;
    record.AddButton(buttons.GetAt(index));
    buttons.RemoveAt(index);
  }
  selection.SetSize(0);
  undo.Push(record);
  // Other views may show the same tab, so they must drop indices and tools that relied on the
  // removed buttons.
  NotifyTreeChanged();
  return 1;
}

bool CView::CopyButtons() {
  const std::vector<CButton *> selected = GetSelectedButtons();
  if (selected.empty())
    return false;
  // Cleared only once there is something to copy, so copying with nothing selected keeps the
  // earlier clipboard.
  clipboard.SetSize(0);
  for (const CButton *button : selected)
    clipboard.Add(*button);
  return true;
}

// Leaves exactly the new copies selected, which DuplicateButtons relies on to shift them. The
// sources may lie in the very list that grows, so the loop needs Add to leave existing buttons in
// place.
int CView::AppendCopies(const std::vector<const CButton *> &sources) {
  CPtrArray<CButton> &buttons = GetCurrentButtons();
  CUndoRecord record(UndoKind::Added);
  selection.SetSize(0);
  for (const CButton *source : sources) {
    record.AddButton(buttons.Add(*source));
    selection.Add(buttons.GetCount() - 1);
  }
  undo.Push(record);
  return 1;
}

int CView::PasteButtons() {
  if (!HasCurrentTab() || clipboard.GetCount() == 0)
    return 0;
  std::vector<const CButton *> sources;
  for (uint32_t i = 0; i < clipboard.GetCount(); ++i)
    sources.push_back(&clipboard.GetAt(i));
  return AppendCopies(sources);
}

int CView::DuplicateButtons() {
  const std::vector<CButton *> selected = GetSelectedButtons();
  if (selected.empty())
    return 0;
  AppendCopies({selected.begin(), selected.end()});
  // The copies stand 8 canvas pixels right of and below their originals.
  if (renderer.canvasWidth > 0 && renderer.canvasHeight > 0)
    for (CButton *copy : GetSelectedButtons()) {
      // Eight pixels turned into percent: on a canvas 400 wide, u grows by 2.
      copy->u += 8 * 100.0 / renderer.canvasWidth;
      copy->v += 8 * 100.0 / renderer.canvasHeight;
    }
  return 1;
}

// --- Command lines from the scene selection ------------------------------------------------------

namespace {

std::string ItemName(LWItemID item) {
  const char *name = g_itemInfo ? g_itemInfo->name(item) : nullptr;
  return name ? name : "";
}

// Appends `word "name"` when it fits a buffer of `size` bytes; longer lines are not made.
void AppendLine(CButton &button, const char *format, const std::string &name, size_t size) {
  // The size includes the closing zero, so a limit of 260 takes lines of up to 259 characters. A
  // longer one is dropped whole, because a cut line would lose its closing quote.
  std::vector<char> line(size);
  const int n = std::snprintf(line.data(), size, format, name.c_str());
  if (n >= 0 && size_t(n) < size)
    button.commands.Add().Assign(line.data());
}

} // namespace

void CView::AddSelectCommands(const std::vector<LWItemID> &items) {
  if (!HasCurrentTab() || selection.GetCount() == 0 || !IsButtonIndex(selection.GetAt(0)))
    return;
  CButton &target = GetCurrentButtons().GetAt(selection.GetAt(0));
  bool selecting = false;
  // Looks for an earlier select line in any letter case; addSelectByName counts too, since it
  // contains selectbyname. If there is none, items A and B give selectByName "A" and
  // addSelectByName "B"; otherwise both are added with addSelectByName.
  for (uint32_t i = 0; i < target.commands.GetCount() && !selecting; ++i) {
    std::string line = target.commands.GetAt(i).Text();
    std::transform(line.begin(), line.end(), line.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    selecting = line.find("selectitem") != std::string::npos ||
                line.find("selectbyname") != std::string::npos;
  }
  for (size_t i = 0; i < items.size(); ++i)
    AppendLine(target, i == 0 && !selecting ? "selectByName \"%s\"" : "addSelectByName \"%s\"",
               ItemName(items[i]), 260);
}

void CView::RunItemCommandAction(int action) {
  if (!HasCurrentTab())
    return;
  // Actions 0 and 2 write select lines, 1 and 3 visibility lines; 2 and 3 clear the old lines
  // first. Action 4 opens the replace tool, which needs no scene items and so comes before those
  // checks.
  if (action == 4) {
    RunReplaceTool();
    return;
  }
  if (action < 0 || action > 3)
    return;
  std::vector<LWItemID> items;
  lw::AppendSelectedItems(items);
  if (items.empty() || selection.GetCount() == 0 || !IsButtonIndex(selection.GetAt(0)))
    return;
  CButton &target = GetCurrentButtons().GetAt(selection.GetAt(0));
  // Cleared only after the checks above, so an empty scene selection can't wipe the button's
  // commands.
  if (action >= 2)
    target.commands.SetSize(0);
  if (action % 2 == 0) {
    AddSelectCommands(items);
    return;
  }
  AddVisibilityCommands(items);
}

void CView::AddVisibilityCommands(const std::vector<LWItemID> &items) {
  if (!HasCurrentTab() || selection.GetCount() == 0 || !IsButtonIndex(selection.GetAt(0)))
    return;
  CButton &target = GetCurrentButtons().GetAt(selection.GetAt(0));
  for (LWItemID item : items)
    AppendLine(target, "toggleItemVisibility false \"%s\"", ItemName(item), 512);
}

// --- Edit tools ----------------------------------------------------------------------------------

void CView::StartTool(ICSPToolBase *newTool, int clickedIndex) {
  // Takes ownership of newTool: it is deleted here if no button is selected, otherwise the view
  // keeps it until the tool ends. The previous tool ends first, so its changes are settled before
  // the buttons are collected.
  EndTool();
  std::vector<CButton *> buttons = GetSelectedButtons();
  if (buttons.empty()) {
    delete newTool;
    return;
  }
  int W, H;
  GetDisplaySize(W, H);
  tool = newTool;
  tool->Begin(std::move(buttons), W, H, clickedIndex);
  UpdateControls();
  RenderAndBlit();
}

void CView::StartMirrorTool(uint32_t mirrorMode, int clickedIndex) {
  if (HasCurrentTab())
    StartTool(new CMirrorCopy(mirrorMode, GetCurrentButtons()), clickedIndex);
}

void CView::StartScaleTool(int clickedIndex) {
  if (HasCurrentTab())
    StartTool(new CScaleTool(), clickedIndex);
}

// --- Views of one instance -----------------------------------------------------------------------

void CView::NotifyTreeChanged() {
  for (CView *other : GetOtherViews())
    other->OnTreeChanged();
}

// Run after another view has changed the shared tree. The tool ends first, then selection and
// picture are matched to what is left. A view without a panel skips the fitting and the controls.
// Undo is cleared in each case, since its records may no longer fit the tree.
void CView::OnTreeChanged() {
  EndTool();
  if (!HasCurrentTab()) {
    if (panel)
      ResetToFirst();
    else
      undo.Clear(nullptr);
    return;
  }
  DropStaleSelection();
  dragMode = DragMode::None;
  image = FindTabImage();
  if (panel) {
    FitToCanvas();
    UpdateControls();
  }
  undo.Clear(&GetCurrentTab());
}

// Drops only indices past the end. After a removal lower down, a kept index may mean a different
// button than before.
void CView::DropStaleSelection() {
  uint32_t kept = 0;
  for (uint32_t i = 0; i < selection.GetCount(); ++i)
    if (IsButtonIndex(selection.GetAt(i)))
      selection.SetAt(kept++, selection.GetAt(i));
  selection.SetSize(kept);
}

} // namespace lwp::csp
