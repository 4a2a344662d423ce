// The edit operations of a view: alignments and equal spacing, copy, paste, duplicate and
// delete of buttons, characters and tabs, command lines from the scene selection, and the other
// views of the instance after a removal.
#include "support/EditView.h"
#include "support/Pictures.h"
#include "support/TempDir.h"

#include <charselect/ButtonProperty.h>

namespace {

using namespace lwp::csp;

// Drives a view's edit operations and checks the tab's buttons, the selection, the undo history
// and the logged dialogs after each. Tests place buttons first, then open the view, select by
// index and call the operation. Dialog answers are queued or scripted before the call that opens
// the dialog, because the call returns only once the dialog is answered. Positions are stored in
// percent of the display while alignment works in pixels, so the alignment tests fix the display
// size to get exact numbers.
class EditTest : public kztest::EditViewTest {
protected:
  // Buttons on a 200 x 200 display: centre u in percent, width w (v 50, h 10); a column puts the
  // pairs in v and h instead (u 50, w 10).
  void Row(std::vector<std::pair<double, int>> buttons, bool column = false) {
    for (const auto &[centre, size] : buttons) {
      CButton &b = Tab().buttons.Add();
      b.u = column ? 50 : centre;
      b.v = column ? centre : 50;
      b.w = column ? 10 : size;
      b.h = column ? size : 10;
    }
  }
  // Sets the pixel size that percentages are converted with. At 200 x 200 one percent is two
  // pixels, so a centre on a whole pixel is a multiple of 0.5 percent.
  void UseDisplay(int w, int h) {
    view.displayWidth = w;
    view.displayHeight = h;
  }
  std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < Tab().buttons.GetCount(); ++i)
      out.emplace_back(Tab().buttons.GetAt(i).text.Text());
    return out;
  }
  // Compares whole lines, so the dialog's kind, title, text and answer must all match.
  bool Logged(const std::string &line) const {
    for (const std::string &l : host.Log().Lines())
      if (l == line)
        return true;
    return false;
  }
};

TEST_F(EditTest, AlignmentsPlaceCentresAsTheModeSays) {
  const struct {
    int mode;
    std::vector<std::pair<double, int>> buttons;
    std::vector<uint32_t> selection;
    // For the left case: the reference has its centre at pixel 40 and is 15 wide, so L = 40 - 7.5
    // = 32.5. The other is 10 wide and belongs at 37.5, which is cut to pixel 37, or 18.5 percent.
    // The right case works alike: 65 - 7.5 = 57.5 becomes 57, or 28.5 percent.
    std::vector<double> u; // expected, by button index (v for the vertical modes 3 to 6)
  } cases[] = {
      // left: the second is the reference (L = 32.5); centres on whole pixels
      {0, {{30, 10}, {20, 15}}, {0, 1}, {18.5, 20}},
      // right: R = 200 * 0.3 + 5 = 65
      {2, {{30, 10}, {20, 15}}, {0, 1}, {30, 28.5}},
      // centre: halfway between the outermost centres, not on a pixel
      {1, {{30, 10}, {20.25, 15}}, {0, 1}, {25.125, 25.125}},
      // X equal space: g = 150, S = 50, step 33: centres 68 and 126; sorted by u
      {7, {{10, 10}, {60, 30}, {50, 20}, {90, 10}}, {0, 1, 2, 3}, {10, 63, 34, 90}},
      // the ends are the first and last selected, even with one further out
      {7, {{10, 10}, {95, 10}, {50, 10}}, {0, 1, 2}, {10, 30, 50}},
      // wider than the span: step 0, edge to edge from the left end
      {7, {{10, 10}, {30, 100}, {40, 10}}, {0, 1, 2}, {10, 37.5, 40}},
      // ends at the same u: the first selected is the left end
      {7, {{50, 10}, {20, 10}, {50, 30}}, {0, 1, 2}, {50, 55, 50}},
      // two selected: nothing moves
      {7, {{10, 10}, {90, 10}}, {0, 1}, {10, 90}},
      // Y equal space, the first selected at the bottom: the top end is the last selected
      {3, {{90, 10}, {60, 30}, {50, 20}, {10, 10}}, {0, 1, 2, 3}, {90, 63, 34, 10}},
      // middle: halfway between the outermost centres, not between the ends of the selection
      {5, {{30, 10}, {70, 10}, {20.25, 15}}, {0, 1, 2}, {45.125, 45.125, 45.125}},
      // an unknown mode moves nothing
      {9, {{10, 10}, {90, 10}}, {0, 1}, {10, 90}},
  };
  Open();
  for (const auto &c : cases) {
    const bool vertical = c.mode >= 3 && c.mode <= 6;
    // Empties the tab, so that the indices in each case's selection start at 0 again.
    Tab().buttons.SetSize(0);
    Row(c.buttons, vertical);
    // The display size must be in place before the alignment below, which converts between percent
    // and pixels with it.
    UseDisplay(200, 200);
    Select(c.selection);
    const size_t records = view.undo.GetCount();
    // For equal spacing with four buttons: the gap runs from pixel 25 to 175, 150 in all, and the
    // inner buttons fill 50 of it. The remaining 100 is split into three steps of 33. The 20 wide
    // button comes first, with its centre at 25 + 33 + 10 = 68, and the 30 wide one follows at 78
    // + 33 + 15 = 126.
    view.AlignButtons(c.mode);
    for (uint32_t i = 0; i < c.u.size(); ++i) {
      const CButton &b = Tab().buttons.GetAt(i);
      EXPECT_DOUBLE_EQ(vertical ? b.v : b.u, c.u[i]) << "mode " << c.mode << ", button " << i;
      EXPECT_DOUBLE_EQ(vertical ? b.u : b.v, 50) << "the other coordinate stays";
    }
    // The history holds at most kUndoDepth steps, so once it is full another alignment leaves the
    // count unchanged.
    EXPECT_EQ(view.undo.GetCount(), std::min<size_t>(records + 1, kUndoDepth))
        << "one step, also when nothing moves";
  }
}

TEST_F(EditTest, VerticalAlignmentsAndUndo) {
  Open();
  UseDisplay(200, 200);
  // The same sizes and centres as in the left and right cases above, turned to v and h, so the
  // expected numbers are the same.
  for (double v : {30.0, 20.0}) {
    CButton &b = Tab().buttons.Add();
    b.v = v;
    b.w = 10;
    b.h = v == 30.0 ? 10 : 15;
  }
  Select({0, 1});
  view.AlignButtons(4);
  EXPECT_DOUBLE_EQ(Tab().buttons.GetAt(0).v, 18.5);
  EXPECT_DOUBLE_EQ(Tab().buttons.GetAt(1).v, 20);
  // Puts the first button back to 30, which the next alignment needs: its bottom edge, 60 + 5 =
  // 65, gives 28.5 for the other one.
  view.OnUndo();
  EXPECT_DOUBLE_EQ(Tab().buttons.GetAt(0).v, 30);
  view.AlignButtons(6);
  EXPECT_DOUBLE_EQ(Tab().buttons.GetAt(1).v, 28.5);
  EXPECT_DOUBLE_EQ(Tab().buttons.GetAt(0).u, 0) << "the other coordinate never changes";
}

TEST_F(EditTest, DeleteGoesFromTheHighestIndexAndUndoAppendsInThatOrder) {
  for (const char *label : {"0", "1", "2", "3", "4"})
    AddButton(20, 20, 10, 10, {std::string("selectByName \"") + label + "\""}, label);
  Open();
  // Deliberately unsorted. Removing from the highest index down keeps the lower selected indices
  // valid while the list shrinks.
  Select({4, 1, 3});
  // Queues the answer 1, which the dialog logs as ok; 0 is logged as cancel.
  host.Dialogs().QueueMessage(1);
  EXPECT_TRUE(CView::ConfirmDeleteButtons(Tab().buttons, view.selection));
  EXPECT_TRUE(Logged(R"(message okCancel "Delete button" "Delete buttons ?" null -> ok)"));
  EXPECT_EQ(view.DeleteSelectedButtons(), 1);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"0", "2"}));
  EXPECT_TRUE(view.selection.GetCount() == 0);
  view.OnUndo();
  // Deletion took 4, 3 and then 1, and undo appends them in that order instead of returning them
  // to their old places.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"0", "2", "4", "3", "1"}));
  EXPECT_EQ(Lines(Tab().buttons.GetAt(4)), (std::vector<std::string>{"selectByName \"1\""}));
  // After the undo, index 1 holds the button labelled "2". With a single button selected the
  // question names it, and as no answer is queued, the dialog ends with cancel.
  Select({1});
  EXPECT_FALSE(CView::ConfirmDeleteButtons(Tab().buttons, view.selection));
  EXPECT_TRUE(Logged(R"(message okCancel "Delete button" "Delete button: 2 ?" null -> cancel)"));
}

TEST_F(EditTest, PasteLandsOnTheOriginalsAndDuplicateEightPixelsOff) {
  AddButton(40, 40, 10, 10, {"Refresh"}, "A");
  AddButton(80, 40, 10, 10, {}, "B");
  Open();
  EXPECT_EQ(view.PasteButtons(), 0) << "empty clipboard";
  // B is selected before A, so the pasted copies must come out as B, A and not in tab order.
  Select({1, 0});
  EXPECT_TRUE(view.CopyButtons());
  EXPECT_EQ(view.PasteButtons(), 1);
  // The selection moves to the pasted buttons, which were appended behind the two originals.
  EXPECT_EQ(Selection(), (std::vector<uint32_t>{2, 3}));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"A", "B", "B", "A"})) << "in selection order";
  EXPECT_DOUBLE_EQ(X(Tab().buttons.GetAt(3)), 40);
  EXPECT_EQ(Lines(Tab().buttons.GetAt(3)), (std::vector<std::string>{"Refresh"}));
  Select({0});
  EXPECT_EQ(view.DuplicateButtons(), 1);
  EXPECT_EQ(Selection(), (std::vector<uint32_t>{4}));
  // The original is centred at 40, and the copy lies 8 pixels further along both axes.
  EXPECT_DOUBLE_EQ(X(Tab().buttons.GetAt(4)), 48);
  EXPECT_DOUBLE_EQ(Y(Tab().buttons.GetAt(4)), 48);
  // One step for the paste and one for the duplicate. The paste from an empty clipboard and the
  // copy recorded nothing.
  EXPECT_EQ(view.undo.GetCount(), 2u);
  // Both steps are undone while button 4 is selected, which leaves that index pointing past the
  // two remaining buttons.
  view.OnUndo();
  view.OnUndo();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(view.selection.GetCount() == 0) << "indices past the tab's buttons are dropped";
}

TEST_F(EditTest, NewButtonsAreRecordedAndTheDefaultOneIsSelected) {
  Open();
  CButton *b = view.NewDefaultButton();
  ASSERT_NE(b, nullptr);
  EXPECT_DOUBLE_EQ(X(*b), kCanvasW / 2 - 7) << "lower right corner on the display centre";
  EXPECT_EQ(Selection(), (std::vector<uint32_t>{0}));
  ASSERT_NE(view.NewButtonAt(30, 30), nullptr);
  EXPECT_EQ(Selection(), (std::vector<uint32_t>{0})) << "NewButtonAt leaves the selection";
  // Takes back the latest addition only, so the default button from the first call remains.
  view.OnUndo();
  EXPECT_EQ(Tab().buttons.GetCount(), 1u);
  // With -1 no tab is current, so there is no list a button could go into and the result is null.
  view.currentTab = -1;
  EXPECT_EQ(view.NewButtonAt(30, 30), nullptr);
}

TEST_F(EditTest, CharactersAndTabs) {
  AddButton(40, 40, 10, 10);
  Open();
  Select({0});
  // Puts a step into the history, so that the count of 0 after NewCharacter proves it was cleared.
  view.AlignButtons(0);
  view.NewCharacter();
  EXPECT_EQ(characters.GetCount(), 2u);
  EXPECT_STREQ(characters.GetAt(1).name.Text(), "undefined");
  EXPECT_EQ(view.currentCharacter, 1);
  // The new character has no tabs yet, hence no current one.
  EXPECT_EQ(view.currentTab, -1);
  EXPECT_EQ(view.undo.GetCount(), 0u) << "a new character starts a new history";
  view.NewTab();
  EXPECT_STREQ(characters.GetAt(1).tabs.GetAt(0).name.Text(), "undefined");
  EXPECT_EQ(view.currentTab, 0);
  // The history belongs to one tab and is bound to it by address.
  EXPECT_EQ(view.undo.tab, &characters.GetAt(1).tabs.GetAt(0));

  // The script has to be registered before EditCharacterProperty opens the dialog; returning true
  // closes it with the new name accepted.
  host.Panels().ScriptDialog("Charactor property", [&](sim::SimPanel &dialog) {
    EXPECT_EQ(dialog.w, 320);
    EXPECT_EQ(host.Panels().ControlValueText(Control(dialog, "name")), "undefined");
    Set(dialog, "name", "Villain");
    return true;
  });
  view.EditCharacterProperty();
  host.Panels().ScriptDialog("Charactor property", [&](sim::SimPanel &dialog) {
    Set(dialog, "name", "");
    return true;
  });
  view.EditCharacterProperty();
  EXPECT_STREQ(characters.GetAt(1).name.Text(), "Villain") << "an empty name is ignored";

  host.Dialogs().QueueMessage(0);
  view.DeleteTab();
  EXPECT_TRUE(Logged(R"(message okCancel "Delete tab" "Delete tab: undefined ?" null -> cancel)"));
  EXPECT_EQ(characters.GetAt(1).tabs.GetCount(), 1u);
  EXPECT_EQ(view.currentCharacter, 0) << "Cancel too shows the first character and tab";
  EXPECT_EQ(view.currentTab, 0);
  // The cancelled deletion moved the view to the first character, so the second one has to be
  // shown again before it can be deleted.
  view.SelectCharacterTab(1, 0);
  host.Dialogs().QueueMessage(1);
  view.DeleteCharacter();
  EXPECT_TRUE(
      Logged(R"(message okCancel "Delete charactor" "Delete charactor: Villain ?" null -> ok)"));
  EXPECT_EQ(characters.GetCount(), 1u);
  EXPECT_EQ(view.currentCharacter, 0);
  // This deletes the only character left, after which both current indices are -1.
  host.Dialogs().QueueMessage(1);
  view.DeleteCharacter();
  EXPECT_EQ(view.currentCharacter, -1);
  EXPECT_EQ(view.currentTab, -1);
  view.NewTab();
  EXPECT_EQ(characters.GetCount(), 0u) << "no character, no tab";
}

TEST_F(EditTest, TabPropertyReloadsPicturesWithoutConvertingAgain) {
  const std::string folder = kztest::TempFolder("edit");
  const std::string picture = folder + "tab.png";
  // The picture is twice as wide as high, which gives the display height of half the canvas width
  // checked below.
  ASSERT_TRUE(kztest::WritePicture(picture, kztest::PictureFormat::Png, 100, 50,
                                   kztest::MakePixels(100, 50, 10, 20, 30, false)));
  CButton &b = AddButton(40, 40, 10, 10);
  // Noted before the view opens, to compare with the values after the picture has been loaded.
  const double u = b.u, v = b.v;
  Open();
  host.Panels().ScriptDialog("Tab property", [&](sim::SimPanel &dialog) {
    Set(dialog, "name", "Face");
    Set(dialog, "image", picture);
    return true;
  });
  view.EditTabProperty();
  view.OnTabSelect();
  EXPECT_STREQ(Tab().name.Text(), "Face");
  ASSERT_NE(view.image, nullptr);
  EXPECT_EQ(view.displayWidth, kCanvasW);
  EXPECT_EQ(view.displayHeight, kCanvasW / 2);
  // Compared exactly, not with a tolerance: converting from pixels to percent a second time would
  // change the values, even if only by rounding.
  EXPECT_EQ(Tab().buttons.GetAt(0).u, u) << "the buttons are percent already";
  EXPECT_EQ(Tab().buttons.GetAt(0).v, v);
}

TEST_F(EditTest, CommandLinesFromTheSceneSelection) {
  // The selection lists Tail before Body, the reverse of the object order, and the generated lines
  // must follow the selection.
  LoadJson(R"json({ "objects": [{ "name": "Body" }, { "name": "Tail" }],
                    "selection": ["Tail", "Body"] })json");
  CButton &b = AddButton(40, 40, 10, 10, {"AddSelectBYNAME \"x\""});
  AddButton(80, 40, 10, 10);
  Open();
  Select({0});
  // Action 0 appends to the lines already there. The button starts with a selecting line, so the
  // first new line must not be selectByName, which would drop the earlier selection.
  view.RunItemCommandAction(0);
  EXPECT_EQ(Lines(b), (std::vector<std::string>{"AddSelectBYNAME \"x\"", "addSelectByName \"Tail\"",
                                                "addSelectByName \"Body\""}))
      << "a selecting line in any capitals: only addSelectByName";
  // Action 2 replaces all lines, so its first line starts a new selection and the next one adds to
  // it.
  view.RunItemCommandAction(2);
  EXPECT_EQ(Lines(b),
            (std::vector<std::string>{"selectByName \"Tail\"", "addSelectByName \"Body\""}));
  view.RunItemCommandAction(3);
  EXPECT_EQ(Lines(b), (std::vector<std::string>{"toggleItemVisibility false \"Tail\"",
                                                "toggleItemVisibility false \"Body\""}));
  // Action 1 appends two visibility lines to the two that action 3 has just written.
  view.RunItemCommandAction(1);
  EXPECT_EQ(Lines(b).size(), 4u);
  EXPECT_EQ(view.undo.GetCount(), 0u) << "presets record nothing";
  // 300 characters lie between the two limits: too long for a select line, short enough for a
  // visibility line.
  const std::string longName(300, 'n');
  LoadJson(R"json({ "objects": [{ "name": ")json" + longName + R"json(" }],
                    "selection": [")json" +
           longName + R"json("] })json");
  // The replacing action clears the old four lines even though it can make no new one.
  view.RunItemCommandAction(2);
  EXPECT_TRUE(Lines(b).empty()) << "a select line longer than its 260 bytes is not made";
  view.RunItemCommandAction(1);
  EXPECT_EQ(Lines(b).size(), 1u) << "a visibility line has 512 bytes";
}

TEST_F(EditTest, OtherViewsOfTheInstanceLetGoOfWhatWasRemoved) {
  for (int i = 0; i < 4; ++i)
    AddButton(20 + 40 * i, 40, 10, 10);
  Open();
  CView other;
  OpenOther(other);
  // Of these two indices only 0 is still valid once two of the four buttons are gone.
  other.selection.Add(3);
  other.selection.Add(0);
  // Gives the other view a step to lose; without it the count of 0 below would prove nothing.
  other.undo.Push(CUndoRecord(UndoKind::Modified));
  Select({2, 1});
  view.DeleteSelectedButtons();
  EXPECT_EQ(other.selection.GetCount(), 1u) << "index 3 names no button now";
  EXPECT_EQ(other.undo.GetCount(), 0u);
  EXPECT_EQ(view.undo.GetCount(), 1u) << "the acting view keeps its step";
  host.Dialogs().QueueMessage(1);
  view.DeleteCharacter();
  // Both views show the same character list, so deleting in one must reset the current index in
  // the other.
  EXPECT_EQ(other.currentCharacter, -1) << "its character is gone";
  other.Close();
}

} // namespace
