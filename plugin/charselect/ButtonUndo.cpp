/*
 * Keeps button edits as records and takes them back newest first. A record is filled through
 * AddButton, Push stores a copy of it, and Undo hands the newest one to Apply, which reverses it
 * on the tab and leaves it empty. Buttons are looked up by serial each time, because positions in
 * the tab shift.
 */
#include "ButtonUndo.h"

namespace lwp::csp {

// --- CUndoRecord -------------------------------------------------------------------------------

void CUndoRecord::AddButton(const CButton &button) {
  switch (kind) {
  case UndoKind::Modified:
  case UndoKind::Added:
    buttons.push_back(&button);
    break;
  case UndoKind::Deleted:
    // The button is about to be removed and its address would dangle; the null keeps this list in
    // step with the other two.
    buttons.push_back(nullptr);
    break;
  default:
    return;
  }
  saved.push_back(button);
  m_serials.push_back(button.GetSerial());
}

int CUndoRecord::FindButton(const CTab &tab, size_t entry) const {
  for (uint32_t i = 0; i < tab.buttons.GetCount(); ++i)
    if (tab.buttons.GetAt(i).GetSerial() == m_serials[entry])
      return static_cast<int>(i);
  return -1;
}

void CUndoRecord::Apply(CTab &tab) {
  switch (kind) {
  case UndoKind::Modified:
    for (size_t i = 0; i < saved.size(); ++i)
      if (const int at = FindButton(tab, i); at >= 0)
        tab.buttons.GetAt(static_cast<uint32_t>(at)) = saved[i];
    break;
  case UndoKind::Added:
    for (size_t i = 0; i < saved.size(); ++i)
      if (const int at = FindButton(tab, i); at >= 0)
        tab.buttons.RemoveAt(static_cast<uint32_t>(at));
    break;
  case UndoKind::Deleted:
    for (size_t i = 0; i < saved.size(); ++i) {
      // Checked before Add, so that the new copy is not itself found; a serial already in use is
      // not given out twice.
      const bool serialFree = FindButton(tab, i) < 0;
      CButton &restored = tab.buttons.Add(saved[i]);
      if (serialFree)
        restored.m_serial = m_serials[i];
    }
    break;
  default:
    break;
  }
  buttons.clear();
  saved.clear();
  m_serials.clear();
}

// --- CUndoHistory ------------------------------------------------------------------------------

void CUndoHistory::Clear(CTab *newTab) {
  tab = newTab;
  m_tabSerial = newTab ? newTab->GetSerial() : 0;
  records.clear();
}

void CUndoHistory::Push(const CUndoRecord &record) {
  records.push_back(record);
  while (records.size() > kUndoDepth)
    records.pop_front();
}

bool CUndoHistory::Undo() {
  if (records.empty() || !tab)
    return false;
  // The stored pointer is only compared here, since a destroyed tab must not be dereferenced.
  if (CTab::FindLive(m_tabSerial) != tab) {
    Clear(nullptr);
    return false;
  }
  records.back().Apply(*tab);
  records.pop_back();
  return true;
}

} // namespace lwp::csp
