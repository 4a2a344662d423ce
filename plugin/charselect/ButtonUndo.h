// Undo of button edits: one record per edit, a history of at most kUndoDepth records per view.
//
// A record names its buttons by pointer and serial and its history names its tab the same way;
// before touching anything it finds the button in the tab's list by serial, and the tab among
// the live tabs, so that a record never writes to or removes a button that has left its tab and
// a history whose tab is gone is never applied.
#pragma once

#include "CharSelectRecords.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace lwp::csp {

inline constexpr size_t kUndoDepth = 10;

enum class UndoKind : uint32_t {
  None = 0,     // nothing changed
  Modified = 1, // buttons change fields; undone by copying the saved states back
  Added = 2,    // buttons were appended; undone by removing them
  Deleted = 3,  // buttons are removed; undone by appending copies of the saved states
};

class CUndoRecord {
public:
  explicit CUndoRecord(UndoKind kind = UndoKind::None) : kind(kind) {}

  // Modified and Added: records the button and a copy of it. Deleted: a null entry and a copy
  // (call it before the button is removed). None or another kind: records nothing.
  void AddButton(const CButton &button);
  // Undoes the record on `tab`, then empties both lists (kind stays). Entries whose button is no
  // longer in the tab are skipped; a button restored from a Deleted record takes back the serial
  // it had, so older records find it again.
  void Apply(CTab &tab);
  bool IsEmpty() const { return saved.empty(); }

  UndoKind kind;
  std::vector<const CButton *> buttons; // not owned; null for every Deleted button
  std::vector<CButton> saved;           // owned copies, one per entry of `buttons`

private:
  int FindButton(const CTab &tab, size_t entry) const;

  std::vector<Serial> m_serials; // the serial of each recorded button
};

class CUndoHistory {
public:
  // Starts a new history for `tab` (null: the view shows no tab).
  void Clear(CTab *tab);
  // Appends a copy of the record; the oldest record is dropped past kUndoDepth.
  void Push(const CUndoRecord &record);
  // Applies and drops the newest record. False, changing nothing, when the history is empty or
  // has no tab; a history whose tab has been destroyed is emptied instead.
  bool Undo();
  size_t GetCount() const { return records.size(); }

  CTab *tab = nullptr;
  std::deque<CUndoRecord> records; // oldest at the front

private:
  Serial m_tabSerial = 0;
};

} // namespace lwp::csp
