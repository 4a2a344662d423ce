// The modal "Button property" dialog: label, colours, opacities, place, size, flags and command
// lines of the selected buttons, with lists that put command templates, item names and channel
// names on the clipboard, and the Replace Tool for the edited buttons' lines.
//
// Sections of the implementation: trampolines, building, field events, command rows, lists and
// clipboard, opening for one button and for several (CView::EditOneButton, EditManyButtons).
#pragma once

#include "CharSelectRecords.h"
#include "ReplaceTool.h"

#include "../common/CPtrArray.h"
#include "../common/CStr.h"
#include "../common/LiveObjects.h"

#include <lwpanel.h>
#include <lwrender.h>

#include <cstdint>
#include <vector>

namespace lwp::csp {

inline constexpr int kCommandRows = 10;

// The fields whose change marks the dialog draws, in this order.
enum class ButtonField : uint32_t { Text, Tcol, Ncol, Nalp, Scol, Salp, X, Y, W, H, Unsel, Clone };
inline constexpr int kButtonFieldCount = 12;

// Puts the text on the system clipboard; always 1 (a clipboard that refuses it is not reported).
int SetClipboardText(const char *text);

class CButtonPropertyDialog {
public:
  CButtonPropertyDialog() = default;
  CButtonPropertyDialog(const CButtonPropertyDialog &) = delete;
  CButtonPropertyDialog &operator=(const CButtonPropertyDialog &) = delete;
  ~CButtonPropertyDialog() = default; // the opening function destroys the panel

  // Fills the fields from a button; x and y from its centre on a W x H display (0 without one).
  void Fill(const CButton &button, int W, int H);
  // Creates the panel once and shows every field; clears the change flags, pads the lines to ten
  // rows and sets the scroll bar. Nothing when the panel exists or the host gives none.
  void Build();
  // Ghosts the row edits and the three lists (several buttons: lines are not edited).
  void GhostLineEditing();

  // --- Callbacks (the trampolines call these) -------------------------------------------------
  void OnPanelDraw();
  void OnColorDraw(LWControl *control);
  void OnColorEvent(LWControl *control);
  void OnValueChange(LWControl *control);
  void OnEditChange(LWControl *control);
  void OnButtonEvent(LWControl *control);
  void RefreshCommandRows();
  int OnCommandCount() const;
  const char *OnCommandName(int index) const;
  void OnCommandSelect(LWControl *control);
  int OnItemCount() const;
  const char *OnItemName(int index) const;
  void OnItemSelect(LWControl *control);
  int OnChannelCount() const;
  const char *OnChannelName(int index) const;
  void OnChannelSelect(LWControl *control);

  bool IsChanged(ButtonField field) const { return changed[uint32_t(field)] != 0; }

  // --- Fields ---------------------------------------------------------------------------------
  char title[512] = "Button property";
  LWPanelID panel = nullptr;
  LWControl *textEdit = nullptr, *xNum = nullptr, *yNum = nullptr, *wNum = nullptr, *hNum = nullptr,
            *colorPopup = nullptr, *normalSwatch = nullptr, *normalAlpha = nullptr,
            *selectSwatch = nullptr, *selectAlpha = nullptr, *toggleBool = nullptr,
            *cloneBool = nullptr, *renameButton = nullptr;
  LWControl *rowLabels[kCommandRows] = {}, *rowEdits[kCommandRows] = {};
  LWControl *scrollBar = nullptr, *plusButton = nullptr, *commandList = nullptr,
            *itemList = nullptr, *channelList = nullptr;
  std::vector<CButton *> buttons; // the edited buttons, in selection order
  // The guard of the buttons' view when it has one: once the dialog's callbacks have ended the
  // view's instance, `buttons` is not read any more.
  const lw::CLiveGuard *owner = nullptr;
  CStr text;
  CColor tcol{0, 0, 0};
  CColor ncol{255, 255, 255};
  int32_t nalp = 100;
  CColor scol{0, 255, 0};
  int32_t salp = 100;
  int32_t x = 0, y = 0, w = 0, h = 0;
  int32_t unsel = 1;
  int32_t clone = 0;
  CReplaceSettings replaceSettings; // last confirmed in the Replace Tool
  CPtrArray<CStr> lines;
  uint32_t changed[kButtonFieldCount] = {};
  uint32_t replaceActive = 0;
  const std::vector<LWItemID> *items = nullptr; // owned by the opening function
  int32_t chosenItem = -1;
  std::vector<LWChannelID> *channels = nullptr; // owned by the opening function

private:
  bool ListsLive() const;
  void SetChanged(ButtonField field);
  int ScrollTop() const;
  void SetRangeMax();
};

} // namespace lwp::csp
