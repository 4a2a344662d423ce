// Character select records and button edit undo.
#include <charselect/ButtonUndo.h>
#include <charselect/CharSelectRecords.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace lwp::csp;

// Checks how buttons, tabs and characters are copied, and how undo records bring a tab back to an
// earlier state. A CUndoRecord is given the buttons of one edit, a CUndoHistory keeps pushed
// records for one tab, and Undo applies the newest one. Order matters: a modified or deleted
// button is recorded before it changes or goes, an added one after it is in the tab. Several tests
// remove buttons or tabs whose memory may be reused, so an address alone cannot identify what a
// record belongs to.
CButton MakeButton(const char *label, double u, std::initializer_list<const char *> lines = {}) {
  CButton b;
  b.text.Assign(label);
  b.u = u;
  b.v = u / 2;
  b.w = 40;
  b.h = 20;
  for (const char *line : lines)
    b.commands.Add().Assign(line);
  return b;
}

// Joins the labels in tab order, so one string comparison checks the count, the content and the
// order of the buttons.
std::string Labels(const CTab &tab) {
  std::string out;
  for (uint32_t i = 0; i < tab.buttons.GetCount(); ++i)
    out += std::string(i ? "," : "") + tab.buttons.GetAt(i).text.Text();
  return out;
}

// A tab with buttons "b0" .. "b<n-1>" at u = 10 * i.
void Fill(CTab &tab, int n) {
  // The u value encodes the starting index: b3 gets 30, so a restored button can be checked by its
  // position as well as its label.
  for (int i = 0; i < n; ++i)
    tab.buttons.Add(MakeButton(("b" + std::to_string(i)).c_str(), 10.0 * i));
}

TEST(CspRecords, NewAndOutOfRangeButtonsHaveTheDefaults) {
  CTab tab;
  const CButton &made = tab.buttons.Add();
  // Index 7 lies far past the only button. GetAt must still answer a readable default button, and
  // the list must not grow to provide it.
  const CButton &pastEnd = tab.buttons.GetAt(7);
  for (const CButton *b : {&made, &pastEnd}) {
    EXPECT_STREQ(b->text.Text(), "");
    EXPECT_EQ(b->u, 0.0);
    EXPECT_EQ(b->w, 0);
    EXPECT_EQ(b->tcol, (CColor{0, 0, 0})) << "black label";
    EXPECT_EQ(b->ncol, (CColor{255, 255, 255})) << "white fill";
    EXPECT_EQ(b->scol, (CColor{0, 255, 0})) << "green selection fill";
    EXPECT_EQ(b->nalp, 100.0);
    EXPECT_EQ(b->salp, 100.0);
    EXPECT_EQ(b->unsel, 1);
    EXPECT_EQ(b->clone, 1);
    EXPECT_EQ(b->commands.GetCount(), 0u);
  }
  EXPECT_EQ(tab.buttons.GetCount(), 1u) << "reading past the end adds nothing";
}

TEST(CspRecords, ButtonAssignmentCopiesEverythingButTheSerial) {
  // The second command line is empty on purpose: a count of 2 after the copy shows that empty
  // lines are carried over too.
  CButton source = MakeButton("Arm", 12.5, {"selectByName \"Arm\"", ""});
  source.tcol = {255, 0, 0};
  source.nalp = 37.8;
  source.unsel = 0;
  CButton target;
  // Read before the assignment, because the target has to keep this serial while its other fields
  // are overwritten. Copy construction differs only in that the new button gets a serial of its
  // own.
  const Serial serial = target.GetSerial();
  target = source;
  EXPECT_STREQ(target.text.Text(), "Arm");
  EXPECT_EQ(target.u, 12.5);
  EXPECT_EQ(target.tcol, (CColor{255, 0, 0}));
  EXPECT_EQ(target.nalp, 37.8);
  EXPECT_EQ(target.unsel, 0);
  ASSERT_EQ(target.commands.GetCount(), 2u);
  EXPECT_STREQ(target.commands.GetAt(0).Text(), "selectByName \"Arm\"");
  EXPECT_NE(target.commands.GetAt(0).Text(), source.commands.GetAt(0).Text())
      << "command lines are new strings";
  EXPECT_EQ(target.GetSerial(), serial);
  EXPECT_NE(CButton(source).GetSerial(), source.GetSerial()) << "a copy is another button";
}

TEST(CspRecords, TabAssignmentKeepsTheTargetsCloneTable) {
  CTab source;
  source.name.Assign("Face");
  source.image.Assign("C:\\img\\face.png");
  source.clone.Assign("Rig ");
  source.type = 2;
  Fill(source, 2);
  // The item ids are made-up pointer values that are only stored here, not dereferenced. The
  // source's row has one id and the target's has two, so a size of 2 after the assignment shows
  // whose table survived.
  source.clones = {{reinterpret_cast<ItemId>(1)}};
  CTab target;
  target.clones = {{reinterpret_cast<ItemId>(7), reinterpret_cast<ItemId>(8)}};
  target = source;
  EXPECT_STREQ(target.name.Text(), "Face");
  EXPECT_STREQ(target.image.Text(), "C:\\img\\face.png");
  EXPECT_STREQ(target.clone.Text(), "Rig ");
  EXPECT_EQ(target.type, 2);
  EXPECT_EQ(Labels(target), "b0,b1");
  EXPECT_NE(&target.buttons.GetAt(0), &source.buttons.GetAt(0)) << "buttons are copied deep";
  ASSERT_EQ(target.clones.size(), 1u) << "the clone table is never copied";
  EXPECT_EQ(target.clones[0].size(), 2u);

  CharacterList list;
  CCharacter original;
  original.name.Assign("Hero");
  original.tabs.Add(source);
  // Both Add calls copy. The tab in the list is therefore a new one that starts with an empty
  // clone table, although source has one.
  list.Add(original);
  EXPECT_STREQ(list.GetAt(0).name.Text(), "Hero");
  EXPECT_TRUE(list.GetAt(0).tabs.GetAt(0).clones.empty()) << "an appended copy has no clones";
  EXPECT_EQ(Labels(list.GetAt(0).tabs.GetAt(0)), "b0,b1");
}

// --- Undo --------------------------------------------------------------------------------------

TEST(CspUndo, RecordKinds) {
  CTab tab;
  Fill(tab, 3);
  CUndoHistory history;
  history.Clear(&tab);

  CUndoRecord modified(UndoKind::Modified);
  CButton &b1 = tab.buttons.GetAt(1);
  // Recorded before the label, position and lines change, because the record has to hold the old
  // state.
  modified.AddButton(b1);
  history.Push(modified);
  b1.text.Assign("moved");
  b1.u = 99;
  b1.commands.Add().Assign("added line");

  CUndoRecord added(UndoKind::Added);
  // Add returns the button now in the tab, and that one is recorded, so undo knows which button to
  // remove.
  added.AddButton(tab.buttons.Add(MakeButton("new", 1)));
  history.Push(added);

  CUndoRecord deleted(UndoKind::Deleted);
  deleted.AddButton(tab.buttons.GetAt(0));
  tab.buttons.RemoveAt(0);
  history.Push(deleted);

  CUndoRecord none(UndoKind::None);
  none.AddButton(tab.buttons.GetAt(0));
  EXPECT_TRUE(none.IsEmpty()) << "a None record records nothing";
  // Push leaves the caller's record filled, so it can still be inspected after being handed to the
  // history.
  EXPECT_EQ(deleted.buttons.size(), 1u);
  EXPECT_EQ(deleted.buttons[0], nullptr) << "a deleted button is recorded as a null entry";

  EXPECT_EQ(Labels(tab), "moved,b2,new");
  // Undo runs newest first: the deletion returns b0 at the end, then "new" is removed, then
  // "moved" becomes b1 again with u = 10 and no lines.
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(Labels(tab), "moved,b2,new,b0") << "a deleted button comes back at the end";
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(Labels(tab), "moved,b2,b0") << "the added button is removed";
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(Labels(tab), "b1,b2,b0");
  EXPECT_EQ(tab.buttons.GetAt(0).u, 10.0) << "position restored";
  EXPECT_EQ(tab.buttons.GetAt(0).commands.GetCount(), 0u) << "command lines restored";
  EXPECT_FALSE(history.Undo()) << "an empty history does nothing";
}

TEST(CspUndo, DeletedButtonsComeBackInRecordedOrderWithAllFields) {
  CTab tab;
  Fill(tab, 5);
  tab.buttons.GetAt(3).commands.Add().Assign("selectByName \"Leg\"");
  CUndoRecord record(UndoKind::Deleted);
  // Removing index 3 first leaves index 1 valid; the other way round, b3 would have slid to index
  // 2. b3 is recorded first and so returns before b1.
  for (uint32_t index : {3u, 1u}) { // deletion goes from the highest index down
    record.AddButton(tab.buttons.GetAt(index));
    tab.buttons.RemoveAt(index);
  }
  record.Apply(tab);
  EXPECT_EQ(Labels(tab), "b0,b2,b4,b3,b1");
  EXPECT_EQ(tab.buttons.GetAt(3).u, 30.0);
  EXPECT_STREQ(tab.buttons.GetAt(3).commands.GetAt(0).Text(), "selectByName \"Leg\"");
  EXPECT_TRUE(record.IsEmpty()) << "applying empties the record";
  EXPECT_EQ(record.kind, UndoKind::Deleted);
}

TEST(CspUndo, HistoryKeepsTheTenNewestEdits) {
  CTab tab;
  Fill(tab, 1);
  CUndoHistory history;
  history.Clear(&tab);
  for (int edit = 1; edit <= 11; ++edit) {
    CUndoRecord record(UndoKind::Modified);
    // Edit n records the value n - 1 before setting n. The record of edit 1, holding 0, is pushed
    // out by the eleventh; undo k then restores 11 - k, from 10 down to 1.
    record.AddButton(tab.buttons.GetAt(0));
    history.Push(record);
    tab.buttons.GetAt(0).u = edit;
  }
  EXPECT_EQ(history.GetCount(), kUndoDepth);
  for (int undo = 1; undo <= 10; ++undo) {
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(tab.buttons.GetAt(0).u, 11 - undo) << "newest first";
  }
  EXPECT_FALSE(history.Undo()) << "the eleventh undo does nothing";
  EXPECT_EQ(tab.buttons.GetAt(0).u, 1.0) << "the oldest edit stays";
}

TEST(CspUndo, RecordsNeverTouchButtonsThatLeftTheTab) {
  CTab tab;
  Fill(tab, 3);
  CUndoRecord added(UndoKind::Added);
  added.AddButton(tab.buttons.Add(MakeButton("new", 1)));
  CUndoRecord modified(UndoKind::Modified);
  modified.AddButton(tab.buttons.GetAt(1));
  // Index 3 is the button appended to the three of Fill. Removing it first keeps index 1 pointing
  // at b1.
  tab.buttons.RemoveAt(3); // the added button is deleted by other means
  tab.buttons.RemoveAt(1); // so is the modified one; a new button may reuse its memory
  tab.buttons.Add(MakeButton("other", 5));
  added.Apply(tab);
  modified.Apply(tab);
  EXPECT_EQ(Labels(tab), "b0,b2,other") << "nothing is removed or overwritten";
}

TEST(CspUndo, OlderRecordsFindAButtonRestoredFromADeletion) {
  CTab tab;
  Fill(tab, 2);
  CUndoHistory history;
  history.Clear(&tab);
  CUndoRecord move(UndoKind::Modified);
  move.AddButton(tab.buttons.GetAt(1));
  history.Push(move);
  tab.buttons.GetAt(1).u = 77;
  CUndoRecord del(UndoKind::Deleted);
  // This record is taken after the move, so it holds u = 77. The first undo brings the button back
  // at 77, and the older record must then recognise that restored button to set 10 again.
  del.AddButton(tab.buttons.GetAt(1));
  history.Push(del);
  tab.buttons.RemoveAt(1);
  ASSERT_TRUE(history.Undo());
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(Labels(tab), "b0,b1");
  EXPECT_EQ(tab.buttons.GetAt(1).u, 10.0) << "the move is undone on the restored button";
}

TEST(CspUndo, HistoryOfADestroyedTabIsNeverApplied) {
  CUndoHistory history;
  {
    CCharacter character;
    CTab &tab = character.tabs.Add();
    Fill(tab, 1);
    history.Clear(&tab);
    CUndoRecord record(UndoKind::Deleted);
    record.AddButton(tab.buttons.GetAt(0));
    history.Push(record);
  } // the character and its tab are deleted
  CCharacter other;
  other.tabs.Add(); // may take the old tab's place in memory
  EXPECT_FALSE(history.Undo());
  EXPECT_EQ(history.GetCount(), 0u) << "the orphaned history is dropped";
  EXPECT_EQ(other.tabs.GetAt(0).buttons.GetCount(), 0u);
}

TEST(CspUndo, ClearStartsAnEmptyHistoryForTheNewTab) {
  CTab first, second;
  Fill(first, 1);
  CUndoHistory history;
  history.Clear(&first);
  CUndoRecord record(UndoKind::Modified);
  record.AddButton(first.buttons.GetAt(0));
  history.Push(record);
  history.Clear(&second);
  EXPECT_EQ(history.GetCount(), 0u);
  EXPECT_EQ(history.tab, &second);
  history.Clear(nullptr);
  // With a null tab there is nothing to apply a record to, so Undo answers false even after a
  // push.
  history.Push(record);
  EXPECT_FALSE(history.Undo()) << "no tab, no undo";
}

} // namespace
