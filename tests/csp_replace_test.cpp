// The Replace Tool: rewriting item names and command words in button lines, its preview lists,
// and the modal panel run over a view's selected buttons.
#include "support/EditView.h"

#include <charselect/ReplaceTool.h>

#include <string>

namespace {

using namespace lwp::csp;

// Covers the Replace Tool at three levels: rewriting one line or name, building the preview lists,
// and running the panel over selected buttons. The settings made here carry a mode and two texts,
// which mean prefix and suffix or find and replacement, depending on the mode. ApplyReplaceToLine
// gives the text a button would store, while ApplyReplaceToName gives the bare name for a preview,
// and the two differ when nothing can be replaced. The panel tests queue a script first, call
// RunReplaceTool, then check the buttons and the undo count.
CReplaceSettings Settings(ReplaceMode mode, const char *a, const char *b) {
  CReplaceSettings s;
  s.mode = uint32_t(mode);
  s.a.Assign(a);
  s.b.Assign(b);
  return s;
}

TEST(ReplaceRewriteTest, LinesAreRewrittenAsTheModeSays) {
  // Short aliases keep each case on one or two lines: mode, the two texts, the line, the expected
  // result.
  const auto P = ReplaceMode::AddPrefixSuffix, I = ReplaceMode::ReplaceItem,
             C = ReplaceMode::ReplaceCommand;
  // With the 14 characters in front and the closing quote, this name makes a line of 615 bytes,
  // beyond the 511 limit.
  const std::string longName(600, 'x');
  const struct {
    ReplaceMode mode;
    const char *a, *b, *line, *expected;
  } cases[] = {
      // the prefix goes after the namespace, which ends at the first colon
      {P, "L_", "", R"(selectByName "Rig:Arm")", R"(selectByName "Rig:L_Arm")"},
      {P, "L_", "", R"(selectByName "Arm")", R"(selectByName "L_Arm")"},
      {P, "L_", "_R", R"(addSelectByName "A:B:Arm")", R"(addSelectByName "A:L_B:Arm_R")"},
      // only the first occurrence in the name part; the namespace is never touched
      {I, "Left", "Right", R"(selectByName "Rig:LeftArm_Left")",
       R"(selectByName "Rig:RightArm_Left")"},
      {I, "Left", "Right", R"(selectByName "Left:Arm")", R"(selectByName "Left:Arm")"},
      // an empty find text puts the replacement in front of the name part
      {I, "", "R_", R"(selectByName "Rig:Arm")", R"(selectByName "Rig:R_Arm")"},
      // only the first quoted name of a line, also in a comment that holds a keyword
      {P, "L_", "", R"(setKeyValue "Arm" "Bone" 1)", R"(setKeyValue "L_Arm" "Bone" 1)"},
      {P, "L_", "", R"(// selectByName "Arm")", R"(// selectByName "L_Arm")"},
      // no keyword (with its blank), no pair of quotes: unchanged
      {P, "L_", "", R"(selectTab "Rig:Arm" "x")", R"(selectTab "Rig:Arm" "x")"},
      {P, "L_", "", R"(selectByName"Arm")", R"(selectByName"Arm")"},
      {P, "L_", "", R"(selectByName "Arm)", R"(selectByName "Arm)"},
      {P, "", "", R"(selectByName "Arm")", R"(selectByName "Arm")"},
      // command words, case-sensitively, the rest kept
      {C, "select", "addSelect", R"(selectByName "Arm")", R"(addSelectByName "Arm")"},
      {C, "select", "addSelect", R"(selectTab "a" "b")", R"(addSelectTab "a" "b")"},
      {C, "select", "addSelect", R"(addSelectByName "Arm")", R"(addSelectByName "Arm")"},
      {C, "Ref", "Pre", "Refresh", "Preresh"},
      // a word that would become empty stays
      {C, "selectByName", "", R"(selectByName "Arm")", R"(selectByName "Arm")"},
      {C, "x", "y", R"( selectByName "x")", R"( selectByName "x")"},
  };
  // Each message prints the line and both texts, so a failing case can be found without counting
  // rows.
  for (const auto &c : cases) {
    const CStr result = ApplyReplaceToLine(CStr(c.line), Settings(c.mode, c.a, c.b));
    EXPECT_STREQ(result.Text(), c.expected) << c.line << " with " << c.a << " / " << c.b;
  }
  const std::string longLine = "selectByName \"" + longName + "\"";
  EXPECT_EQ(ApplyReplaceToLine(CStr(longLine.c_str()), Settings(P, "L_", "")).Text(), longLine)
      << "a line past 511 bytes is left as it is";
  // 14 + 494 + 1 gives 509 bytes, which is within the limit, but "L_" and "_R" would make it 513.
  // The length of the result must be checked as well as that of the input, and the whole line is
  // kept rather than cut.
  const std::string nearLimit = "selectByName \"" + std::string(494, 'x') + "\"";
  EXPECT_EQ(ApplyReplaceToLine(CStr(nearLimit.c_str()), Settings(P, "L_", "_R")).Text(), nearLimit)
      << "a rewrite that would pass 511 bytes is not made";
}

TEST(ReplaceRewriteTest, NamesJoinTheTextsEvenWithoutASource) {
  // Prefix and suffix are joined around an empty name, so "L_" and "_X" give "L__X" with nothing
  // between them.
  EXPECT_STREQ(
      ApplyReplaceToName(CStr(""), Settings(ReplaceMode::AddPrefixSuffix, "L_", "_X")).Text(),
      "L__X")
      << "the preview of a keyword line without quotes";
  EXPECT_STREQ(ApplyReplaceToName(CStr("Arm"), Settings(ReplaceMode::ReplaceItem, "", "")).Text(),
               "")
      << "no text set: empty, not the source";
  CReplaceSettings unknown = Settings(ReplaceMode::ReplaceItem, "A", "B");
  // 7 is none of the modes used in these tests. The name preview then answers empty while the line
  // comes back unchanged, so an unknown mode cannot wipe a stored command.
  unknown.mode = 7;
  EXPECT_STREQ(ApplyReplaceToName(CStr("Arm"), unknown).Text(), "");
  EXPECT_STREQ(ApplyReplaceToLine(CStr(R"(selectByName "Arm")"), unknown).Text(),
               R"(selectByName "Arm")");
}

TEST(ReplaceRewriteTest, PreviewListsNumberOnlyTheFirstLineOfEachButton) {
  // The three buttons differ in their first line: b1 starts with one that has no item keyword, b2
  // with a proper one, and b3 has a keyword but no quotes.
  CButton b1, b2, b3;
  for (const char *line : {R"(selectTab "x" "y")", R"(selectByName "A")"})
    b1.commands.Add().Assign(line);
  for (const char *line : {R"(setKeyAtCurrent "B")", "Refresh"})
    b2.commands.Add().Assign(line);
  b3.commands.Add().Assign("selectByName NoQuotes");
  const std::vector<CButton *> buttons{&b1, &b2, &b3};
  const auto items = MakeReplaceItemList(buttons);
  ASSERT_EQ(items.size(), 3u) << "lines without a keyword give no row";
  // A number counts buttons from 1 and goes only on a button's first line. b1's first line gives
  // no row here, so its second line appears unnumbered and " 1" is missing. b3 still gets a row,
  // with an empty name.
  const char *const itemRows[][2] = {{"", "A"}, {" 2", "B"}, {" 3", ""}};
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_STREQ(items[i].number.Text(), itemRows[i][0]) << i;
    EXPECT_STREQ(items[i].source.Text(), itemRows[i][1]) << i;
  }
  const auto commands = MakeReplaceCommandList(buttons);
  // The command list takes lines without an item keyword too, so all five appear and b1 shows its
  // " 1".
  const char *const commandRows[][2] = {{" 1", "selectTab"},
                                        {"", "selectByName"},
                                        {" 2", "setKeyAtCurrent"},
                                        {"", "Refresh"},
                                        {" 3", "selectByName"}};
  ASSERT_EQ(commands.size(), 5u);
  for (size_t i = 0; i < commands.size(); ++i) {
    EXPECT_STREQ(commands[i].number.Text(), commandRows[i][0]) << i;
    EXPECT_STREQ(commands[i].source.Text(), commandRows[i][1]) << i;
  }
}

// --- The panel over a view's selection
// ------------------------------------------------------------

class ReplaceToolTest : public kztest::EditViewTest {
protected:
  std::string Cell(sim::SimPanel &dialog, int row, int column) {
    sim::SimControl &list = Control(dialog, "Preview");
    // Reads the preview through the list's own callback, as the panel would when drawing. Row -1
    // asks for the column title.
    const char *text = list.desc.multiList.nameFn(list.userData, row, column);
    // Building a std::string from a null pointer is undefined, so null is turned into empty text.
    // A test that sees "" therefore cannot tell the two apart.
    return text ? text : "";
  }
  int Rows(sim::SimPanel &dialog) {
    sim::SimControl &list = Control(dialog, "Preview");
    return list.desc.multiList.countFn(list.userData);
  }
};

TEST_F(ReplaceToolTest, PreviewFollowsTheFieldsAndOkRewritesTheSelectedButtons) {
  AddButton(40, 40, 20, 20, {R"(selectByName "Rig:Arm")", R"(addSelectByName "Hand")"});
  AddButton(80, 40, 20, 20, {R"(selectByName "Leg")"});
  AddButton(120, 40, 20, 20, {R"(selectByName "Other")"});
  Open();
  // Button 1 is selected first, so "Leg" becomes row 0 with number 1, ahead of the two lines of
  // button 0. The third button stays unselected to show that it is left alone.
  Select({1, 0});
  host.Panels().ScriptDialog("Replace Tool", [&](sim::SimPanel &dialog) {
    EXPECT_EQ(dialog.flags, PANF_BLOCKING | PANF_CANCEL | PANF_RESIZE);
    EXPECT_EQ(host.Panels().ControlValueText(Control(dialog, "Mode")), "1") << "Replace Item";
    EXPECT_EQ(Cell(dialog, -1, 0), "No.");
    // One line from button 1 and two from button 0 make three rows, so valid rows are 0 to 2 and
    // columns 0 to 2 hold number, source and result.
    EXPECT_EQ(Rows(dialog), 3) << "the selected buttons' keyword lines, in selection order";
    EXPECT_EQ(Cell(dialog, 0, 0), " 1");
    EXPECT_EQ(Cell(dialog, 0, 1), "Leg");
    EXPECT_EQ(Cell(dialog, 1, 1), "Rig:Arm");
    EXPECT_EQ(Cell(dialog, 3, 1), "") << "a row past the list answers the empty text";
    EXPECT_EQ(Cell(dialog, 0, 3), "");
    // Switching the mode changes which fields are drawn, so the Prefix field is filled only after
    // this step.
    EXPECT_TRUE(Set(dialog, "Mode", "Add Item Prefix, Suffix"));
    EXPECT_EQ(Control(dialog, "").drawMode, DR_ERASE) << "the find field gives way to Prefix";
    EXPECT_EQ(Control(dialog, "Prefix").drawMode, DR_RENDER);
    EXPECT_TRUE(Set(dialog, "Prefix", "L_"));
    EXPECT_EQ(Cell(dialog, 1, 2), "Rig:L_Arm") << "typing updates the preview at once";
    EXPECT_EQ(Cell(dialog, 2, 2), "L_Hand");
    // The preview follows the panel size: 400 x 500 leaves it 384 x 396, that is 16 less in width
    // and 104 less in height.
    host.Panels().Resize(dialog, 400, 500);
    EXPECT_EQ(Control(dialog, "Preview").Width(), 384);
    EXPECT_EQ(Control(dialog, "Preview").Height(), 396);
    dialog.surface.SavePng("replace_tool_panel.png");
    return true;
  });
  view.RunReplaceTool();
  // Results are read by tab index, not in selection order, so button 0 comes first here although
  // it was selected second.
  EXPECT_EQ(
      Lines(Tab().buttons.GetAt(0)),
      (std::vector<std::string>{R"(selectByName "Rig:L_Arm")", R"(addSelectByName "L_Hand")"}));
  EXPECT_EQ(Lines(Tab().buttons.GetAt(1)), (std::vector<std::string>{R"(selectByName "L_Leg")"}));
  EXPECT_EQ(Lines(Tab().buttons.GetAt(2)), (std::vector<std::string>{R"(selectByName "Other")"}))
      << "not selected";
  EXPECT_EQ(host.Panels().FindPanel("Replace Tool"), nullptr) << "the panel ends with the tool";
  // Both buttons share one undo record, so a single OnUndo restores the lines of each.
  ASSERT_EQ(view.undo.GetCount(), 1u);
  view.OnUndo();
  EXPECT_EQ(Lines(Tab().buttons.GetAt(0)),
            (std::vector<std::string>{R"(selectByName "Rig:Arm")", R"(addSelectByName "Hand")"}));
  EXPECT_EQ(Lines(Tab().buttons.GetAt(1)), (std::vector<std::string>{R"(selectByName "Leg")"}));
}

TEST_F(ReplaceToolTest, CancelOrNoTextChangesNothingAndRecordsNothing) {
  AddButton(40, 40, 20, 20, {R"(selectByName "Arm")"});
  Open();
  Select({0});
  // Valid texts are entered before the Cancel, so an unchanged line shows that the answer decided,
  // not a lack of input.
  host.Panels().ScriptDialog("Replace Tool", [&](sim::SimPanel &dialog) {
    Set(dialog, "#3", "Arm");
    Set(dialog, "->     ", "Leg");
    return false;
  });
  view.RunReplaceTool();
  // This run is confirmed without typing anything. It must record nothing, and the texts of the
  // cancelled run must not carry over, or "Arm" would become "Leg" here.
  host.Panels().ScriptDialog("Replace Tool", [&](sim::SimPanel &) { return true; });
  view.RunReplaceTool();
  EXPECT_EQ(Lines(Tab().buttons.GetAt(0)), (std::vector<std::string>{R"(selectByName "Arm")"}));
  EXPECT_EQ(view.undo.GetCount(), 0u);
  // No script is queued for this run. A dialog opened anyway would count as unanswered, while zero
  // pending scripts shows that the two earlier runs did open theirs.
  Select({});
  view.RunReplaceTool();
  EXPECT_EQ(host.Panels().PendingScripts(), 0u);
  EXPECT_EQ(host.Panels().Unanswered().size(), 0u) << "no selection: no dialog";
}

} // namespace
