// The edit-mode operations of a view on its current character, tab and selection.
#include "View.h"

#include "ReplaceTool.h"

namespace lwp::csp {

std::vector<CButton *> CView::GetSelectedButtons() {
  std::vector<CButton *> buttons;
  for (uint32_t i = 0; i < selection.GetCount(); ++i)
    if (IsButtonIndex(selection.GetAt(i)))
      buttons.push_back(&GetCurrentButtons().GetAt(selection.GetAt(i)));
  return buttons;
}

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
  CUndoRecord record(UndoKind::Modified);
  for (CButton *button : buttons)
    record.AddButton(*button);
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
  CUndoRecord record(UndoKind::Modified);
  for (CButton *button : buttons)
    record.AddButton(*button);
  CReplaceSettings settings;
  if (CReplaceTool::Run(buttons, settings) != 1)
    return;
  for (CButton *button : buttons)
    for (uint32_t k = 0; k < button->commands.GetCount(); ++k)
      button->commands.GetAt(k) = ApplyReplaceToLine(button->commands.GetAt(k), settings);
  undo.Push(record);
}

} // namespace lwp::csp
