// The "Button property" dialog over one and over several selected buttons: fields, command rows,
// change marks, the colour requester, the clipboard lists and the Rename tool.
#include "support/EditView.h"

#include <charselect/ButtonProperty.h>
#include <simhost/Clipboard.h>

#include <cmath>
#include <limits>

namespace {

using namespace lwp::csp;
using sim::Rgb;

// Plays the property dialog from start to finish through queued handlers. A test adds buttons to
// the tab, opens the view, selects by index, queues a handler with Script and then calls
// EditButtonProperty, which runs the handler while the dialog is up. Expectations inside the
// handler see the dialog's controls; those after the call see what reached the buttons and the
// undo list. The handler must therefore be queued before the call, and its return value picks
// between the OK path and the Cancel path.
constexpr Rgb kMark{255, 50, 70};

class PropertyTest : public kztest::EditViewTest {
protected:
  // The clipboard starts empty, so a clipboard expectation can only be met by text put there
  // during its own test.
  void SetUp() override {
    EditViewTest::SetUp();
    sim::SetClipboardText("");
  }
  // Answers the next dialog with `body`; OK unless it returns false.
  void Script(std::function<bool(sim::SimPanel &)> body) {
    host.Panels().ScriptDialog("Button property", std::move(body));
  }
  std::string Value(sim::SimPanel &dialog, const std::string &control) {
    return host.Panels().ControlValueText(Control(dialog, control));
  }
  // Row edit k and row label k of the ten command rows.
  static std::string RowEdit(int k) { return "#" + std::to_string(23 + k); }
  // k runs from 0 to 9: labels take #13 to #22 and edits #23 to #32. A k of 10 would name the
  // first edit here, and the scroll control #33 in RowEdit.
  static std::string RowLabel(int k) { return "#" + std::to_string(13 + k); }
  // Whether the change mark under the control is drawn.
  bool Marked(sim::SimPanel &dialog, const std::string &control, int offset = 20) {
    // Samples a single pixel at the control's left edge, offset rows below its top, and wants the
    // exact mark colour. The default of 20 suits the fields and swatches; the Rename tool button
    // needs 24.
    sim::SimControl &c = Control(dialog, control);
    return dialog.surface.Pixel(c.x, c.y + offset) == kMark;
  }
};

TEST_F(PropertyTest, OneButtonOpensWithTenRowsAndKeepsInnerEmptyLines) {
  CButton &b = AddButton(64, 90, 20, 16, {"selectByName \"Body\"", "", "Refresh"}, "Head");
  // The fraction makes each step visible: the field shows 37, OK stores 37.0, and undo has to
  // bring back 37.9.
  b.nalp = 37.9;
  b.tcol = {0, 255, 0};
  Open();
  Select({0});
  Script([&](sim::SimPanel &dialog) {
    EXPECT_EQ(dialog.flags, PANF_BLOCKING | PANF_CANCEL);
    EXPECT_EQ(dialog.w, 480);
    EXPECT_EQ(dialog.h, 530);
    EXPECT_EQ(Value(dialog, "Text"), "Head");
    EXPECT_EQ(Value(dialog, "X"), "64");
    EXPECT_EQ(Value(dialog, "Y"), "90");
    EXPECT_EQ(Value(dialog, "Alpha"), "37") << "opacity in whole percent";
    EXPECT_EQ(Value(dialog, RowLabel(0)), "com 0");
    EXPECT_EQ(Value(dialog, RowEdit(2)), "Refresh");
    EXPECT_EQ(Value(dialog, RowEdit(9)), "");
    EXPECT_EQ(Control(dialog, "#33").rangeMax, 0) << "ten lines fit";
    EXPECT_FALSE(Marked(dialog, "Text")) << "Build clears every change flag";
    EXPECT_TRUE(Set(dialog, RowEdit(4), "GoToFrame 3"));
    EXPECT_TRUE(Set(dialog, "Color", "White"));
    EXPECT_TRUE(Marked(dialog, "Color"));
    dialog.surface.SavePng("button_property_panel.png");
    return true;
  });
  EXPECT_EQ(view.EditButtonProperty(), 1);
  EXPECT_EQ(Lines(b),
            (std::vector<std::string>{"selectByName \"Body\"", "", "Refresh", "", "GoToFrame 3"}))
      << "trailing empty lines dropped, inner ones kept";
  EXPECT_EQ(b.tcol, (CColor{1, 255, 0})) << "only the red byte is the choice";
  EXPECT_EQ(b.nalp, 37.0) << "written back even untouched";
  // Places are stored as a percentage of the display width, not in pixels.
  EXPECT_DOUBLE_EQ(b.u, 64 * 100.0 / kCanvasW);
  // One confirmed dialog gives one undo step, which takes back the command lines and the opacity
  // together.
  ASSERT_EQ(view.undo.GetCount(), 1u);
  view.OnUndo();
  EXPECT_EQ(Lines(b).size(), 3u);
  EXPECT_EQ(b.nalp, 37.9);
}

TEST_F(PropertyTest, PlaceConvertsThroughWholeDisplayPixels) {
  CButton &b = AddButton(0, 0, 20, 20);
  // Set directly because AddButton takes pixels. At a width of 300, 33.333 percent is 99.999
  // pixels, which truncates to 99, and 99 * 100 / 300 gives 33.0. Confirming without an edit can
  // thus shift a button slightly.
  b.u = 33.333;
  Open();
  view.displayWidth = 300;
  Select({0});
  Script([&](sim::SimPanel &dialog) {
    EXPECT_EQ(Value(dialog, "X"), "99") << "33.333 percent of 300 pixels, truncated";
    return true;
  });
  EXPECT_EQ(view.EditButtonProperty(), 1);
  EXPECT_DOUBLE_EQ(b.u, 33.0) << "stored back from the whole pixel";
}

TEST_F(PropertyTest, ManyLinesScrollAndPlusGrowsTheRange) {
  std::vector<std::string> lines;
  for (int i = 0; i < 25; ++i)
    lines.push_back("line " + std::to_string(i));
  CButton &b = AddButton(40, 40, 20, 20, lines);
  Open();
  Select({0});
  Script([&](sim::SimPanel &dialog) {
    sim::SimControl &scroll = Control(dialog, "#33");
    EXPECT_EQ(scroll.rangeMax, 15);
    EXPECT_TRUE(Set(dialog, "#33", "15"));
    EXPECT_EQ(Value(dialog, RowLabel(0)), "com15");
    EXPECT_EQ(Value(dialog, RowLabel(9)), "com24");
    EXPECT_EQ(Value(dialog, RowEdit(9)), "line 24");
    EXPECT_TRUE(host.Panels().PressControl(Control(dialog, "+")));
    EXPECT_EQ(scroll.rangeMax, 16);
    EXPECT_EQ(Value(dialog, RowLabel(0)), "com15") << "the scroll value is not moved";
    EXPECT_TRUE(Set(dialog, "#33", "16"));
    EXPECT_TRUE(Set(dialog, RowEdit(9), "added"));
    EXPECT_TRUE(Set(dialog, "#33", "15"));
    EXPECT_EQ(Value(dialog, RowEdit(9)), "line 24") << "the edit went to line 16 + 9";
    EXPECT_TRUE(Set(dialog, "#33", "16"));
    EXPECT_EQ(Value(dialog, RowEdit(9)), "added");
    for (int i = 0; i < 80; ++i)
      host.Panels().PressControl(Control(dialog, "+"));
    EXPECT_TRUE(Set(dialog, "#33", "96"));
    EXPECT_EQ(Value(dialog, RowLabel(9)), "com105") << "a label for any row number";
    return false;
  });
  EXPECT_EQ(view.EditButtonProperty(), 0);
  EXPECT_EQ(Lines(b), lines) << "Cancel writes nothing";
  EXPECT_EQ(view.undo.GetCount(), 0u);
}

TEST_F(PropertyTest, SeveralButtonsTakeOnlyTheChangedFields) {
  CButton &a = AddButton(40, 40, 20, 20, {"selectByName \"Arm\""}, "A");
  CButton &b = AddButton(100, 80, 30, 10, {"selectByName \"Leg\""}, "B");
  // The two buttons differ in colour, opacity and size, so a field copied across by mistake would
  // show up.
  b.ncol = {10, 20, 30};
  a.salp = 20;
  b.salp = 30;
  Open();
  // Button 1 is listed first, so the fields must come from the selection order and not from the
  // lowest index.
  Select({1, 0});
  Script([&](sim::SimPanel &dialog) {
    EXPECT_EQ(Value(dialog, "Text"), "B") << "filled from the first selected button";
    EXPECT_TRUE(Control(dialog, RowEdit(0)).Ghosted());
    EXPECT_TRUE(Control(dialog, "Item").Ghosted());
    EXPECT_FALSE(Control(dialog, "+").Ghosted());
    EXPECT_TRUE(Set(dialog, "W", "44"));
    EXPECT_TRUE(Set(dialog, "X", std::to_string(kCanvasW / 2)));
    // The button still works while the rows are ghosted, so this press changes the dialog's own
    // line list. The line counts checked after OK show that the list is not written to the
    // buttons.
    EXPECT_TRUE(host.Panels().PressControl(Control(dialog, "+")));
    return true;
  });
  EXPECT_EQ(view.EditButtonProperty(), 1);
  EXPECT_EQ(a.w, 44);
  EXPECT_EQ(b.w, 44);
  EXPECT_DOUBLE_EQ(a.u, 50.0) << "both centres on the same x";
  EXPECT_DOUBLE_EQ(b.u, 50.0);
  EXPECT_DOUBLE_EQ(Y(a), 40);
  EXPECT_EQ(a.h, 20) << "unchanged fields keep each button's own value";
  EXPECT_EQ(b.h, 10);
  EXPECT_EQ(std::string(a.text.Text()), "A");
  EXPECT_EQ(b.ncol, (CColor{10, 20, 30}));
  EXPECT_EQ(Lines(a).size(), 1u) << "the dialog's lines go to no button";
  // A single undo restores both buttons. The second round below starts from these restored values
  // and from the same selection.
  view.OnUndo();
  EXPECT_EQ(a.w, 20);
  EXPECT_EQ(b.w, 30);

  // The text, the normal opacity and the Rename tool's prefix, each button's own lines renamed.
  host.Panels().ScriptDialog("Replace Tool", [&](sim::SimPanel &tool) {
    // This handler runs inside the PressControl call on "Rename tool", while the property dialog
    // is still open, so it has to be queued before EditButtonProperty is called.
    host.Panels().SetControlValue(*host.Panels().FindControl(tool, "Mode"), "0");
    host.Panels().SetControlValue(*host.Panels().FindControl(tool, "Prefix"), "L_");
    return true;
  });
  Script([&](sim::SimPanel &dialog) {
    EXPECT_TRUE(Set(dialog, "Text", "Both"));
    EXPECT_TRUE(Set(dialog, "Alpha", "40"));
    EXPECT_TRUE(host.Panels().PressControl(Control(dialog, "Rename tool")));
    return true;
  });
  EXPECT_EQ(view.EditButtonProperty(), 1);
  for (const CButton *button : {&a, &b})
    EXPECT_STREQ(button->text.Text(), "Both");
  EXPECT_EQ(a.nalp, 40.0);
  EXPECT_EQ(b.nalp, 40.0);
  EXPECT_EQ(a.salp, 20.0) << "the selected opacity is not the changed one";
  EXPECT_EQ(b.salp, 30.0);
  EXPECT_EQ(a.w, 20);
  EXPECT_EQ(Lines(a), std::vector<std::string>{"selectByName \"L_Arm\""});
  EXPECT_EQ(Lines(b), std::vector<std::string>{"selectByName \"L_Leg\""});
}

TEST_F(PropertyTest, ColourRequesterValuesAreHeldToTheByteRange) {
  CButton &b = AddButton(40, 40, 20, 20);
  Open();
  Select({0});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Answers are used in the order queued: the first goes to Normal, the cancelled one to Select.
  // 0.5 * 255 is 127.5 and becomes 127, 2.0 is held to 255, and NaN, which fails every ordered
  // comparison, must end as 0.
  host.Dialogs().QueueColor({true, 0.5f, 2.0f, nan});
  host.Dialogs().QueueColor({false});
  Script([&](sim::SimPanel &dialog) {
    EXPECT_TRUE(host.Panels().ClickCanvas(Control(dialog, "Normal"), 5, 5));
    sim::SimControl &swatch = Control(dialog, "Normal");
    EXPECT_EQ(dialog.surface.Pixel(swatch.HotX() + 10, swatch.y + 10), (Rgb{127, 255, 0}));
    EXPECT_TRUE(Marked(dialog, "Normal"));
    EXPECT_TRUE(host.Panels().ClickCanvas(Control(dialog, "Select"), 5, 5));
    EXPECT_FALSE(Marked(dialog, "Select")) << "a cancelled picker changes nothing";
    return true;
  });
  // Remembers the log's length so that the search below sees only lines written by this dialog
  // run.
  const size_t mark = host.Log().Lines().size();
  EXPECT_EQ(view.EditButtonProperty(), 1);
  EXPECT_EQ(b.ncol, (CColor{127, 255, 0}));
  EXPECT_EQ(b.scol, (CColor{0, 255, 0}));
  bool asked = false;
  // rfind with position 0 is a starts-with test. The expected text stops before the third result
  // because the printed form of NaN differs between C libraries.
  for (size_t i = mark; i < host.Log().Lines().size(); ++i)
    asked |= host.Log().Lines()[i].rfind("color picker 6 \"Select Color\" 1 1 1 -> 0.5 2 ", 0) == 0;
  EXPECT_TRUE(asked) << "the swatch's colour goes to the requester as floats";
}

TEST_F(PropertyTest, ListsPutTemplatesAndQuotedNamesOnTheClipboard) {
  // The selection order is the reverse of the object order, so the Item list is shown to follow
  // the selection.
  LoadJson(R"json({ "objects": [{ "name": "Body", "file": "C:\\obj\\body.lwo" },
                                { "name": "Tail" }], "selection": ["Tail", "Body"] })json");
  AddButton(40, 40, 20, 20);
  Open();
  Select({0});
  Script([&](sim::SimPanel &dialog) {
    sim::SimControl &items = Control(dialog, "Item");
    EXPECT_EQ(items.desc.listbox.countFn(items.userData), 2) << "the scene selection at opening";
    EXPECT_STREQ(items.desc.listbox.nameFn(items.userData, 0), "Tail");
    // Index 2 is one past the end; the name callback must answer it with an empty string rather
    // than read beyond the list.
    EXPECT_STREQ(items.desc.listbox.nameFn(items.userData, 2), "");
    sim::SimControl &commands = Control(dialog, "Command");
    EXPECT_EQ(commands.desc.listbox.countFn(commands.userData), 15);
    EXPECT_STREQ(commands.desc.listbox.nameFn(commands.userData, 15), "");
    EXPECT_TRUE(host.Panels().ClickListRow(commands, 2));
    EXPECT_EQ(sim::GetClipboardText(), "setKeyAtCurrent \"item\" \"channel\" \"value\"");
    EXPECT_TRUE(host.Panels().ClickListRow(items, 1));
    EXPECT_EQ(sim::GetClipboardText(), "\"Body\"");
    sim::SimControl &channels = Control(dialog, "Channel");
    EXPECT_EQ(channels.desc.listbox.countFn(channels.userData), 9) << "position, rotation, scale";
    // Rows 0 to 2 are position, 3 to 5 rotation and 6 to 8 scale, so row 3 is the first rotation
    // channel and row 8 the last scale channel.
    EXPECT_STREQ(channels.desc.listbox.nameFn(channels.userData, 3), "H");
    EXPECT_STREQ(channels.desc.listbox.nameFn(channels.userData, -1), "");
    EXPECT_TRUE(host.Panels().ClickListRow(channels, 8));
    EXPECT_EQ(sim::GetClipboardText(), "\"Z\"");
    return false;
  });
  view.EditButtonProperty();
}

TEST_F(PropertyTest, RenameToolActsOnlyWhenTheDialogIsConfirmed) {
  CButton &b = AddButton(40, 40, 20, 20, {"selectByName \"Arm\""});
  Open();
  Select({0});
  // Cancel goes first: it leaves "Arm" in place for the second pass, whereas a confirmed rename
  // would make that pass start from "L_Arm".
  for (bool confirm : {false, true}) {
    // Two answers are queued for each pass, one for each press below. The first confirms the tool
    // with nothing entered, which must not count as a change.
    host.Panels().ScriptDialog("Replace Tool", [&](sim::SimPanel &) { return true; });
    host.Panels().ScriptDialog("Replace Tool", [&](sim::SimPanel &tool) {
      host.Panels().SetControlValue(*host.Panels().FindControl(tool, "Mode"), "0");
      host.Panels().SetControlValue(*host.Panels().FindControl(tool, "Prefix"), "L_");
      return true;
    });
    Script([&](sim::SimPanel &dialog) {
      EXPECT_TRUE(host.Panels().PressControl(Control(dialog, "Rename tool")));
      EXPECT_FALSE(Marked(dialog, "Rename tool", 24)) << "confirmed with empty texts";
      EXPECT_TRUE(host.Panels().PressControl(Control(dialog, "Rename tool")));
      EXPECT_TRUE(Marked(dialog, "Rename tool", 24));
      // The rename is held back until OK, so the open dialog goes on showing the old text even
      // though the mark is drawn.
      EXPECT_EQ(Value(dialog, RowEdit(0)), "selectByName \"Arm\"") << "rows are not rewritten";
      return confirm;
    });
    view.EditButtonProperty();
    EXPECT_EQ(Lines(b), std::vector<std::string>{confirm ? "selectByName \"L_Arm\""
                                                         : "selectByName \"Arm\""});
  }
}

TEST_F(PropertyTest, NothingToEditOpensNoDialog) {
  AddButton(40, 40, 20, 20);
  Open();
  // Only index 0 exists. The last case mixes a missing index with a valid one, and that is refused
  // as a whole instead of editing the valid button.
  for (std::vector<uint32_t> selection : {std::vector<uint32_t>{}, {5}, {5, 0}}) {
    Select(selection);
    EXPECT_EQ(view.EditButtonProperty(), 0);
    EXPECT_EQ(view.EditOneButton(), 0);
    EXPECT_EQ(view.EditManyButtons(), 0);
  }
  // No handler is queued in this test, so a dialog opened by one of the three calls would have
  // been left without an answer.
  EXPECT_TRUE(host.Panels().Unanswered().empty());
}

} // namespace
