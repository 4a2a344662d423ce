/*
 * Runs a modal dialog that lists one character's clip sets, lets the user flag any number of them,
 * and copies the flagged ones to another character or deletes them. Open fills the state before it
 * opens the panel, because the static callbacks get the dialog back through their user data and
 * read that state. They reach the records through Library() and Character(), which look the
 * instance up afresh on each call. The flags in `selected` run parallel to the character's clip
 * sets, so whatever removes a clip set must remove its flag too. CopyClipSets and DeleteClipSets
 * do the record work without touching the panel.
 */
#include "ClipSetControl.h"

#include "PoseClipDialogs.h"
#include "PoseClipEditSeams.h"
#include "PoseClipInstance.h"

#include "../common/CallbackGuard.h"
#include "../common/PanelValues.h"
#include "../common/lwtool2.h"

#include <algorithm>

// Index: copying and deleting; the dialog (building, list, buttons, the "Copy to" question).

namespace lwp::poseclip {

using lwpanel::CLWPanel;
using lwpanel::MultiListEvent;
using lwpanel::ScrollBarEvent;

// --- Copying and deleting ------------------------------------------------------------------------

void CopyClipSets(const CPoseCharacter &from, const std::vector<uint32_t> &flags,
                  CPoseCharacter &to) {
  // Copying onto itself would append to the vector being read, and the sort would then move clip
  // sets away from their flags.
  if (&from == &to)
    return;
  const size_t clones = to.names.size();
  // The shorter of the two lists ends the loop, so a clip set without a flag counts as not
  // selected.
  for (size_t i = 0; i < from.clipSets.size() && i < flags.size(); ++i) {
    if (!flags[i])
      continue;
    // The reference holds only until the next emplace_back, which may move the vector's storage;
    // it is used within this pass alone.
    CClipSet &copy = to.clipSets.emplace_back(from.clipSets[i]);
    // The target's clones line up with its own clone lists: one list per name.
    if (copy.cloneMaps.size() > clones)
      copy.cloneMaps.resize(clones);
    // With three names in the target, a clip set that came with one clone list gets two more here,
    // while one that came with five was cut to three above.
    while (copy.cloneMaps.size() < clones)
      copy.AddClone();
  }
  // Stable, so among names that compare equal the target's own clip sets stay ahead of the copies,
  // and the copies keep their list order.
  std::stable_sort(to.clipSets.begin(), to.clipSets.end(),
                   [](const CClipSet &a, const CClipSet &b) { return NameLess(a.name, b.name); });
}

// The index moves on only when nothing was erased, since an erase brings the next entry to the
// same place. Flags 1, 1, 0 erase twice at index 0 and then step over the third entry, leaving one
// clip set with flag 0.
void DeleteClipSets(CPoseCharacter &character, std::vector<uint32_t> &flags) {
  for (size_t i = 0; i < flags.size() && i < character.clipSets.size();) {
    if (flags[i]) {
      flags.erase(flags.begin() + ptrdiff_t(i));
      character.clipSets.erase(character.clipSets.begin() + ptrdiff_t(i));
    } else {
      ++i;
    }
  }
}

// --- The dialog: building ------------------------------------------------------------------------

void CClipSetControlDialog::Open(CPoseClipInstance &owner, int32_t characterIndex) {
  if (characterIndex < 0 || size_t(characterIndex) >= owner.characters.size())
    return;
  // The panel is built on the first call only. The instance is not set yet at that point, so a
  // list callback arriving during the layout finds no character and reports no rows.
  if (!panel) {
    panel = CreateDialogPanel("Clipset Control", 300, 400, this,
                              PANF_BLOCKING | PANF_MOUSETRAP | PANF_RESIZE, OnPanelEvent);
    if (!panel)
      return;
    Create();
    panel->Relayout();
  }
  // All of this must be in place before the panel opens: it is a blocking panel, and its callbacks
  // use these fields until the user closes it.
  instance = &owner;
  instanceAlive = owner.Guard();
  character = characterIndex;
  // One cleared flag per clip set, so nothing from an earlier opening stays selected.
  selected.assign(owner.characters[size_t(characterIndex)].clipSets.size(), 0);
  pressActed = false;
  if (!panel->IsOpen())
    panel->Open(this);
}

void CClipSetControlDialog::Create() {
  // The shared control descriptor must be filled in before each AddControl call that depends on
  // it.
  lwpanel::g_ctlDesc.area = {LWT_AREA, 80, 0};
  lwpanel::CLWctl *copy = panel->AddControl("ButtonControl", "Copy", 0, this, OnButton);
  if (copy) {
    copy->SetPosModes(lwpanel::PosMode::Offset, lwpanel::PosMode::Offset);
    copy->SetX(4);
    copy->SetY(4);
  }
  lwpanel::g_ctlDesc.area = {LWT_AREA, 80, 0};
  if (lwpanel::CLWctl *del = panel->AddControl("ButtonControl", "Delete", 0, this, OnButton)) {
    del->SetAnchor(copy);
    del->SetPosModes(lwpanel::PosMode::Follow, lwpanel::PosMode::AlignNear);
  }
  list = AddScrolledList(*panel,
                         {.countFn = RowCount,
                          .textFn = CellText,
                          .columnWidthFn = ColumnWidth,
                          .eventFn = OnListEvent,
                          .isSelectedFn = IsRowSelected,
                          .userData = this},
                         68, OnScroll);
}

CharacterList *CClipSetControlDialog::Library() const {
  return instance && instanceAlive ? &instance->characters : nullptr;
}

CPoseCharacter *CClipSetControlDialog::Character() const {
  CharacterList *library = Library();
  // The index is checked again on each call because the library can change while the dialog is
  // open. Fetch the pointer anew after anything that lets other panels run.
  if (!library || character < 0 || size_t(character) >= library->size())
    return nullptr;
  return &(*library)[size_t(character)];
}

// --- The dialog: list ----------------------------------------------------------------------------

void CClipSetControlDialog::HandleListEvent(const MultiListEvent &event) {
  const bool held = (event.qualifiers & LWMQ_DOWN) != 0;
  if (!held)
    pressActed = false;
  if (event.wheel) {
    // Wheel events end here, so scrolling never changes the selection.
    ScrollListTo(*list, list->GetTopRow() + event.wheel);
    return;
  }
  // A held button brings an event with every move: only its first one clicks.
  if (!held || pressActed || event.row < 0)
    return;
  // Set only once a row is hit. A press that starts off the rows (row below 0) is not used up and
  // still clicks the first row it is dragged onto.
  pressActed = true;
  ClickFlaggedRow(selected, size_t(event.row), event.qualifiers);
}

int CClipSetControlDialog::OnPanelEvent(CLWPanel *wrapper) {
  // A press may end off the list's rows, which then see no release: any release ends it.
  if (wrapper && IsPanelRelease(*wrapper))
    if (auto *dialog = static_cast<CClipSetControlDialog *>(wrapper->GetUser()))
      dialog->pressActed = false;
  return OnDialogEvent(wrapper);
}

int32_t CClipSetControlDialog::RowCount(void *data) {
  return lw::GuardCallback(0, [&] {
    const CPoseCharacter *c =
        data ? static_cast<CClipSetControlDialog *>(data)->Character() : nullptr;
    return c ? int32_t(c->clipSets.size()) : 0;
  });
}

const char *CClipSetControlDialog::CellText(void *data, int32_t row, int32_t) {
  return lw::GuardCallback(static_cast<const char *>(""), [&]() -> const char * {
    auto *dialog = static_cast<CClipSetControlDialog *>(data);
    if (!dialog)
      return "";
    // The title goes to the list as it is: it converts it itself.
    if (row < 0)
      return "Clipset";
    const CPoseCharacter *c = dialog->Character();
    if (!c || size_t(row) >= c->clipSets.size())
      return "";
    // The list receives a pointer, so the text has to outlive this call and sits in the dialog's
    // buffer. The next CellText or TargetName call overwrites it.
    lw::AnsiToUtf8(c->clipSets[size_t(row)].name.c_str(), dialog->textBuffer);
    return dialog->textBuffer;
  });
}

int32_t CClipSetControlDialog::ColumnWidth(void *, int32_t, int32_t) {
  return -1;
}

uint8_t CClipSetControlDialog::IsRowSelected(void *data, int32_t row) {
  const auto *dialog = static_cast<CClipSetControlDialog *>(data);
  // Reads only the flags, so a row beyond them shows as not selected.
  return dialog && row >= 0 && size_t(row) < dialog->selected.size() &&
         dialog->selected[size_t(row)];
}

int32_t CClipSetControlDialog::OnListEvent(MultiListEvent *event, void *data) {
  return lw::GuardCallback(0, [&] {
    auto *dialog = static_cast<CClipSetControlDialog *>(data);
    if (!dialog || !event || !dialog->list)
      return 0;
    dialog->HandleListEvent(*event);
    return 1;
  });
}

int32_t CClipSetControlDialog::OnScroll(ScrollBarEvent *event, void *data) {
  return lw::GuardCallback(0, [&] {
    auto *dialog = static_cast<CClipSetControlDialog *>(data);
    if (!dialog || !event || !dialog->list)
      return 0;
    return ScrollList(*dialog->list, *event);
  });
}

// --- The dialog: buttons -------------------------------------------------------------------------

void CClipSetControlDialog::OnButton(LWControl *control, void *data) {
  lw::GuardCallback([&] {
    auto *dialog = static_cast<CClipSetControlDialog *>(data);
    if (!dialog || !dialog->panel)
      return;
    const lwpanel::CLWctl *found = dialog->panel->FindControl(control);
    if (!found)
      return;
    // Create adds "Copy" first and "Delete" second; the two are told apart here by id alone.
    if (found->GetId() == 0)
      dialog->Copy();
    else if (found->GetId() == 1)
      dialog->Delete();
  });
}

void CClipSetControlDialog::Delete() {
  if (CPoseCharacter *c = Character())
    DeleteClipSets(*c, selected);
  panel->Redraw();
}

void CClipSetControlDialog::Copy() {
  // The question comes first and the character is looked up afterwards, because the instance may
  // end while the "Copy to" panel is open, and a pointer taken earlier would then dangle.
  const int32_t target = AskTarget();
  CPoseCharacter *from = Character();
  if (target < 0 || !from)
    return;
  // AskTarget has checked the index against the library, and a non-null `from` means the library
  // is still there. Choosing the dialog's own character changes nothing.
  CopyClipSets(*from, selected, (*Library())[size_t(target)]);
  panel->Redraw();
}

int32_t CClipSetControlDialog::AskTarget() {
  LWPanelFuncs &panels = lw::PanelFuncs();
  LWPanelID ask = panels.create("Copy to", &panels);
  if (!ask)
    return -1;
  LWPanControlDesc &d = lwpanel::g_ctlDesc;
  // The descriptor is shared with other controls, so values left from an earlier one are cleared
  // before the popup's are set.
  d = {};
  d.customPopup = {LWT_POPUP, 160, TargetCount, TargetName};
  int32_t target = -1;
  if (LWControl *popup = panels.addControl(ask, "CustomPopupControl", &d, "Character")) {
    lwpanel::SetControlPtr(popup, CTL_USERDATA, this);
    lwpanel::SetControlInt(popup, CTL_X, 8);
    lwpanel::SetControlInt(popup, CTL_Y, 10);
    // The first character is preselected, so confirming without touching the popup answers 0.
    lwpanel::SetControlInt(popup, CTL_VALUE, 0);
    int w = 200, h = 80;
    panels.set(ask, PAN_W, &w);
    panels.set(ask, PAN_H, &h);
    // The call blocks until the panel closes, and a zero result leaves the target at -1. The
    // popup's value has to be read before the panel is destroyed below.
    if (panels.open(ask, PANF_BLOCKING | PANF_CANCEL)) {
      const int value = lwpanel::GetControlInt(popup, CTL_VALUE);
      // The list may not hold what the popup answers.
      const CharacterList *library = Library();
      if (library && value >= 0 && size_t(value) < library->size())
        target = value;
    }
  }
  panels.destroy(ask);
  return target;
}

int CClipSetControlDialog::TargetCount(void *data) {
  return lw::GuardCallback(0, [&] {
    const auto *dialog = static_cast<CClipSetControlDialog *>(data);
    const CharacterList *library = dialog ? dialog->Library() : nullptr;
    return library ? int(library->size()) : 0;
  });
}

const char *CClipSetControlDialog::TargetName(void *data, int index) {
  return lw::GuardCallback(static_cast<const char *>(""), [&]() -> const char * {
    auto *dialog = static_cast<CClipSetControlDialog *>(data);
    const CharacterList *library = dialog ? dialog->Library() : nullptr;
    if (!library || index < 0 || size_t(index) >= library->size())
      return "";
    const CPoseCharacter &c = (*library)[size_t(index)];
    lw::AnsiToUtf8(c.names.empty() ? "" : c.names[0].c_str(), dialog->textBuffer);
    return dialog->textBuffer;
  });
}

// --- The edit panel's hand-over ------------------------------------------------------------------

void RunClipSetControl(CPoseClipInstance &instance, uint32_t character) {
  CClipSetControlDialog dialog;
  // An index too large for int32_t becomes -1, which Open refuses, instead of wrapping to some
  // other value. The dialog can live on the stack because Open returns only after the panel has
  // closed.
  dialog.Open(instance, character > uint32_t(INT32_MAX) ? -1 : int32_t(character));
}

} // namespace lwp::poseclip
