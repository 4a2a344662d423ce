// The "Clipset Control" dialog: the clip sets of one character in a list, any number of them
// selected, then copied to another character ("Copy", asking for the target in "Copy to") or
// deleted ("Delete"). The edit panel's "Control" button runs it modally for its character.
#pragma once

#include "PoseClipRecords.h"

#include "../common/CLWPanel.h"
#include "../common/LiveObjects.h"
#include "../common/RasterControls.h"
#include "../common/TextFunctions.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lwp::poseclip {

class CPoseClipInstance;

// Appends a copy of every flagged clip set of `from` (in list order) to `to`, each with exactly
// one clone list per entry of `to`'s names (surplus lists dropped, missing ones made of
// unassigned bindings), then sorts `to`'s clip sets by name. Nothing when both are the same
// character.
void CopyClipSets(const CPoseCharacter &from, const std::vector<uint32_t> &flags,
                  CPoseCharacter &to);
// Erases every flagged clip set of the character together with its flag; the other flags stay
// with their clip sets.
void DeleteClipSets(CPoseCharacter &character, std::vector<uint32_t> &flags);

// Made for one use: Open runs the dialog and returns when the user closes it; the destructor
// frees the panel.
class CClipSetControlDialog {
public:
  CClipSetControlDialog() = default;
  CClipSetControlDialog(const CClipSetControlDialog &) = delete;
  CClipSetControlDialog &operator=(const CClipSetControlDialog &) = delete;

  // Nothing for an instance without characters or an index that is not one of them.
  void Open(CPoseClipInstance &instance, int32_t characterIndex);

  const std::vector<uint32_t> &Selected() const { return selected; }

  // --- Callbacks (each does nothing, or answers 0 or "", for a null dialog) ------------------
  static int32_t RowCount(void *data);
  static const char *CellText(void *data, int32_t row, int32_t column);
  static int32_t ColumnWidth(void *data, int32_t listWidth, int32_t column);
  static uint8_t IsRowSelected(void *data, int32_t row);
  static int32_t OnListEvent(lwpanel::MultiListEvent *event, void *data);
  static int32_t OnScroll(lwpanel::ScrollBarEvent *event, void *data);
  static void OnButton(LWControl *control, void *data);
  static int TargetCount(void *data);
  static const char *TargetName(void *data, int index);
  // The panel's handler: OnDialogEvent, and a release anywhere on the panel ends the press under
  // way (the list hears no release off its rows).
  static int OnPanelEvent(lwpanel::CLWPanel *panel);

private:
  void Create();
  CPoseCharacter *Character() const;
  void HandleListEvent(const lwpanel::MultiListEvent &event);
  void Copy();
  void Delete();
  // The character chosen in "Copy to"; -1 for Cancel or a panel the host did not make.
  int32_t AskTarget();

  int32_t character = -1;
  // The library worked on: reached only through Library(), which is null once the dialog's or
  // the "Copy to" question's callbacks have ended the instance.
  CharacterList *Library() const;
  CPoseClipInstance *instance = nullptr;
  lw::CLiveGuard instanceAlive;
  std::unique_ptr<lwpanel::CLWPanel> panel;
  std::vector<uint32_t> selected; // one flag per clip set of the character, non-zero = selected
  lwpanel::CMultiList *list = nullptr;
  // A row was clicked during the press under way; cleared by any list or panel mouse event
  // without a held button, so one press acts once however many events it brings.
  bool pressActed = false;
  char textBuffer[lw::kAnsiBufferSize] = {};
};

} // namespace lwp::poseclip
