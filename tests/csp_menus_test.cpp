// The canvas and selection menus of a view in edit mode and the tool box "CSPToolBox": item
// texts and ghosting, the presets, loading and saving, the tool box's binding to the view that
// opened it last, its texts, its window style and its end.
#include "support/EditView.h"
#include "support/TempDir.h"

#include <charselect/CharSelectXml.h>
#include <charselect/ToolBox.h>
#include <charselect/ViewMenus.h>

#include <Servers.h>

#include <algorithm>

using namespace lwp::csp;

namespace {

// Fixture for the two context menus and the tool box. Menu choices and file answers are queued
// with the host before the click that uses them, and the results are read from the transcript, the
// panels and the shared character list.
class MenuTest : public kztest::EditViewTest {
protected:
  void SetUp() override {
    sim::EnableDesktopWindows(true);
    EditViewTest::SetUp();
    // Fills the tool box texts for the host's current locale. A test that changes the locale
    // afterwards has to call this again before it opens the view.
    InitToolBoxTexts(sim::Host::GlobalFunction());
  }
  void TearDown() override {
    EditViewTest::TearDown();
    // The tool box is a global that outlives the fixture, so it is destroyed here to give the next
    // test a fresh start. Some tests have already destroyed it through a view's close or the
    // module's shutdown, so Destroy has to accept being called again.
    g_toolBox.Destroy();
    sim::EnableDesktopWindows(false);
  }
  // A right click at the canvas point that the menu answers with `path` (empty: dismissed).
  void RightClick(int cx, int cy, std::vector<std::string> path) {
    // The choice has to be queued before the press, because the menu opens and is answered while
    // the press is being handled. A path with two names picks a submenu and then an item in it.
    host.Panels().ScriptMenu(std::move(path));
    Press(cx, cy, LWMQ_RIGHT);
    Release(cx, cy);
  }
  // The last "menu level <depth>" line of the transcript.
  std::string LastMenuLevel(int depth) const {
    // The trailing space keeps depth 1 from matching a line for depth 10. The search runs from the
    // newest line back and gives an empty string when no such menu was shown, which then fails the
    // caller's Has checks.
    const std::string prefix = "menu level " + std::to_string(depth) + " ";
    const auto &lines = host.Log().Lines();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
      if (it->rfind(prefix, 0) == 0)
        return *it;
    return "";
  }
  static bool Has(const std::string &line, const std::string &part) {
    return line.find(part) != std::string::npos;
  }
  // Looked up afresh on each call, because the panel is destroyed and rebuilt during some tests.
  // It is null while no tool box exists, and Ghosted and PressToolBox use it without a check, so a
  // view in edit mode has to be open first.
  sim::SimPanel *ToolBox() { return host.Panels().FindPanel("CSPToolBox"); }
  bool Ghosted(const std::string &control) { return Control(*ToolBox(), control).Ghosted(); }
  void PressToolBox(const std::string &control) {
    ASSERT_TRUE(host.Panels().PressControl(Control(*ToolBox(), control)));
  }
  // The index -1 writes the whole list; an index of 0 or more would write that one character.
  void WriteFile(const std::string &path, const CharacterList &list) {
    kztest::TempDir::Write(path, CharactersXmlText(list, -1));
  }
  // Queues one answer for the next file requester. A requester that finds no answer counts as
  // cancelled, which the tests use on purpose.
  void AnswerFile(const std::string &path) {
    host.Dialogs().QueueFile({sim::FileAnswer::Choose, path});
  }
  kztest::TempDir dir;
};

TEST_F(MenuTest, SelectionMenuRowsAndGhostingFollowTheSelection) {
  AddButton(40, 40, 20, 20, {}, "Head");
  AddButton(120, 40, 20, 20, {}, "Hand");
  Open();
  Click(40, 40);
  // The path names an item that is ghosted while only one button is selected. The host refuses the
  // choice, so no tool starts, but the menu levels are still written to the transcript for the
  // checks below.
  RightClick(40, 40, {"edit tools", "Deform Tool"});
  std::string top = LastMenuLevel(0);
  EXPECT_TRUE(Has(top, "count 21 | \"Head\" flags 0")) << top;
  EXPECT_TRUE(Has(top, "\"Add Item Select\" flags 8")) << "no scene item selected";
  EXPECT_TRUE(Has(top, "\"Replace Tool\" flags 0 table 1"));
  EXPECT_TRUE(Has(top, "\"Align left\" flags 8") && Has(top, "\"X space\" flags 8"));
  EXPECT_TRUE(Has(top, "\"edit tools\" flags 0 submenu table 1"));
  EXPECT_EQ(LastMenuLevel(1), "menu level 1 count 3 | \"Mirror(Y axis)\" flags 0 | "
                              "\"Mirror(X axis)\" flags 0 | \"Deform Tool\" flags 8");
  EXPECT_EQ(view.tool, nullptr) << "a ghosted item cannot be chosen";

  // The scene now has a selected item, which enables the entries that take scene items. The
  // alignment entries depend on something else, the second selected button added next.
  LoadJson(R"json({ "objects": [{ "name": "Body" }], "selection": ["Body"] })json");
  // This press adds Hand to the selection instead of replacing it, as the count of 2 below
  // confirms.
  Press(120, 40, LWMQ_LEFT, 2);
  Release(120, 40);
  RightClick(120, 40, {"edit tools", "Deform Tool"});
  top = LastMenuLevel(0);
  EXPECT_TRUE(Has(top, "\"Add Item Select\" flags 0") && Has(top, "\"Align left\" flags 0"));
  EXPECT_NE(view.tool, nullptr) << "two selected: the scale tool runs";
  EXPECT_EQ(view.selection.GetCount(), 2u);

  RightClick(120, 40, {"edit tools", "Mirror(Y axis)"});
  EXPECT_NE(view.tool, nullptr) << "the running tool was replaced";
}

TEST_F(MenuTest, SelectionMenuActionsRefreshTheView) {
  AddButton(40, 40, 20, 20, {}, "A");
  AddButton(120, 80, 20, 20, {}, "B");
  Open();
  Click(40, 40);
  Press(120, 80, LWMQ_LEFT, 2);
  Release(120, 80);
  RightClick(120, 80, {"Align top"});
  // Aligning to the top takes the smaller y of the two: A lies at 40 and B at 80, so B moves up to
  // 40. That is why the next right click aims at (120, 40).
  EXPECT_DOUBLE_EQ(Y(Tab().buttons.GetAt(1)), 40);
  // The delete entry asks for confirmation, and this answer has to be waiting when it does. Align
  // and delete each leave one undo step, which gives the 2 below.
  host.Dialogs().QueueMessage(1);
  RightClick(120, 40, {"delete"});
  EXPECT_EQ(Tab().buttons.GetCount(), 0u);
  EXPECT_EQ(view.undo.GetCount(), 2u);
}

TEST_F(MenuTest, CanvasMenuPresetsLieSevenPixelsUpAndLeftOfAPlainButton) {
  // The selection lists Tail first although Body comes first among the objects. The presets'
  // command lines below follow the selection order, and only the first line selects afresh while
  // the others add to it.
  LoadJson(R"json({ "objects": [{ "name": "Body" }, { "name": "Tail" }, { "name": "Ear" }],
                    "selection": ["Tail", "Body", "Ear"] })json");
  Open();
  // The preset's button ends 7 pixels before the point, so the second click misses it; a left
  // click on the empty canvas drops the new button's selection (else the selection menu shows).
  RightClick(100, 100, {"select button"});
  Click(250, 350);
  RightClick(100, 100, {"button"});
  Click(250, 350);
  RightClick(200, 200, {"visible button"});
  ASSERT_EQ(Tab().buttons.GetCount(), 3u);
  const CButton &select = Tab().buttons.GetAt(0), &plain = Tab().buttons.GetAt(1),
                &visible = Tab().buttons.GetAt(2);
  // Both buttons were made by a right click on the same point, so the difference is the preset's
  // offset alone.
  EXPECT_NEAR(X(plain) - X(select), 7, 1e-9);
  EXPECT_NEAR(Y(plain) - Y(select), 7, 1e-9);
  EXPECT_EQ(Lines(plain), std::vector<std::string>{});
  EXPECT_EQ(Lines(select),
            (std::vector<std::string>{"selectByName \"Tail\"", "addSelectByName \"Body\"",
                                      "addSelectByName \"Ear\""}));
  EXPECT_EQ(Lines(visible), (std::vector<std::string>{"toggleItemVisibility false \"Tail\"",
                                                      "toggleItemVisibility false \"Body\"",
                                                      "toggleItemVisibility false \"Ear\""}));
  // The button created last is the only one selected: each new button replaces the selection
  // instead of joining it.
  EXPECT_EQ(Selection(), std::vector<uint32_t>{2});
  EXPECT_TRUE(Has(LastMenuLevel(0), "count 20 | \"==EDIT======\" flags 2 table 0"));

  LoadJson(R"json({ "objects": [{ "name": "Body" }] })json");
  RightClick(30, 30, {"select button"});
  EXPECT_EQ(Tab().buttons.GetCount(), 3u) << "no scene selection: no preset";
  host.RefuseService(LWINTERFACEINFO_GLOBAL);
  RightClick(30, 30, {"visible button"});
  EXPECT_EQ(Tab().buttons.GetCount(), 3u) << "an unreadable scene selection changes nothing";
}

TEST_F(MenuTest, PresetsNearTheCanvasEdgesStillLieSevenPixelsUpAndLeftOfAPlainButton) {
  LoadJson(R"json({ "objects": [{ "name": "Body" }], "selection": ["Body"] })json");
  Open();
  // Points so close to the edge that the buttons begin outside the canvas. For x = 3 the plain
  // button lies at 3 - 7 = -4 and the presets at -11, so positions must not be clamped to 0, which
  // would destroy the distance of 7.
  const struct { int x, y; } points[] = {{3, 3}, {3, 120}, {120, 3}};
  for (const auto &p : points) {
    SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
    // The count before this round is the index of its first button, so first and first + 1 are the
    // presets and first + 2 is the plain button.
    const uint32_t first = Tab().buttons.GetCount();
    // Each new button is made selected: a click on the empty canvas lets the next right click
    // open the canvas menu again. The plain button comes last, as it covers the point.
    for (const char *item : {"select button", "visible button", "button"}) {
      RightClick(p.x, p.y, {item});
      Click(250, 350);
    }
    ASSERT_EQ(Tab().buttons.GetCount(), first + 3);
    const CButton &plain = Tab().buttons.GetAt(first + 2);
    EXPECT_NEAR(X(plain), p.x - 7, 1e-9);
    EXPECT_NEAR(Y(plain), p.y - 7, 1e-9);
    for (uint32_t preset : {first, first + 1}) {
      EXPECT_NEAR(X(plain) - X(Tab().buttons.GetAt(preset)), 7, 1e-9);
      EXPECT_NEAR(Y(plain) - Y(Tab().buttons.GetAt(preset)), 7, 1e-9);
    }
  }
}

TEST_F(MenuTest, ReplacingLoadChangesNothingUnlessAFileWasRead) {
  AddButton(40, 40, 20, 20, {}, "Old");
  Open();
  CView other;
  OpenOther(other);
  // Index 0 names the button Old. The replacing load below brings characters without buttons, so
  // this index has to be dropped from a view that did not start the load itself.
  other.selection.Add(0);
  const std::string notXml = dir.File("not.xml"), good = dir.File("good.xml");
  kztest::TempDir::Write(notXml, "this is no XML");
  CharacterList list;
  list.Add().name.Assign("New");
  list.GetAt(0).tabs.Add().name.Assign("Face");
  list.Add().name.Assign("Second");
  WriteFile(good, list);

  // Each case prepares one way for the load to fail. The cancelled one queues nothing, and the
  // other two choose a file that does not exist or cannot be parsed.
  struct Case {
    const char *what;
    std::function<void()> answer;
  } cases[] = {{"cancelled", [] {}},
               {"unreadable", [&] { AnswerFile(dir.File("missing.xml")); }},
               {"not XML", [&] { AnswerFile(notXml); }}};
  for (const Case &c : cases) {
    c.answer();
    RightClick(200, 200, {"load..."});
    ASSERT_EQ(characters.GetCount(), 1u) << c.what;
    EXPECT_STREQ(characters.GetAt(0).name.Text(), "Hero") << c.what;
  }

  AnswerFile(good);
  RightClick(200, 200, {"load..."});
  ASSERT_EQ(characters.GetCount(), 2u);
  EXPECT_STREQ(characters.GetAt(0).name.Text(), "New");
  // A successful replacing load starts over at the first character and its first tab, as the old
  // indices may not exist in the new list.
  EXPECT_EQ(view.currentCharacter, 0);
  EXPECT_EQ(view.currentTab, 0);
  EXPECT_EQ(other.selection.GetCount(), 0u) << "the other view dropped indices that name nothing";

  // Shows the second character so that the cancelled append has something to change: it leaves the
  // list alone but still moves the view back to character 0.
  view.SelectCharacterTab(1, -1);
  RightClick(200, 200, {"load append..."});
  EXPECT_EQ(characters.GetCount(), 2u);
  EXPECT_EQ(view.currentCharacter, 0) << "a cancelled append still shows the first character";
  AnswerFile(good);
  RightClick(200, 200, {"load append..."});
  // Appending adds the file's two characters behind the two already there, so its second one lands
  // at index 3.
  ASSERT_EQ(characters.GetCount(), 4u);
  EXPECT_STREQ(characters.GetAt(3).name.Text(), "Second");
}

TEST_F(MenuTest, SaveMenusWriteAllOrTheCurrentCharacter) {
  Open();
  characters.Add().name.Assign("Other");
  // The canvas menu with the first character current, the tool box's Save menu with the second.
  const struct {
    const char *all, *current;
    std::function<void(const char *)> choose;
  } menus[] = {
      {"save...", "save charactor...", [&](const char *item) { RightClick(200, 200, {item}); }},
      {"Save", "Save Character",
       [&](const char *item) {
         host.Panels().ScriptMenu({item});
         PressToolBox("#1");
       }},
  };
  // The number picks both the menu and the current character, so each menu is tried with a
  // different character and a save that always wrote the first one would fail in the second round.
  for (int current : {0, 1}) {
    const auto &menu = menus[current];
    view.SelectCharacterTab(current, -1);
    const std::string all = dir.File("all.xml"), one = dir.File("one.xml");
    AnswerFile(all);
    menu.choose(menu.all);
    AnswerFile(one);
    menu.choose(menu.current);
    EXPECT_EQ(kztest::TempDir::Read(all), CharactersXmlText(characters, -1)) << menu.all;
    EXPECT_EQ(kztest::TempDir::Read(one), CharactersXmlText(characters, current)) << menu.current;
  }

  view.NewCharacter();
  view.currentCharacter = -1;
  AnswerFile(dir.File("none.xml"));
  RightClick(200, 200, {"save charactor..."});
  // The queued answer is still waiting, which shows that no requester was opened. The four answers
  // queued in the loop had all been used up.
  EXPECT_EQ(host.Dialogs().PendingFileAnswers(), 1u) << "no current character: no requester";
}

TEST_F(MenuTest, ToolBoxGhostsByTheOwnersSelection) {
  AddButton(40, 40, 20, 20, {}, "A");
  AddButton(120, 40, 20, 20, {}, "B");
  Open();
  ASSERT_NE(ToolBox(), nullptr);
  for (const char *name : {"Property", "Delete", "Copy", "Duplicate", "Add Item Select",
                           "Replace Tool", "Left", "X Equal Space"})
    EXPECT_TRUE(Ghosted(name)) << name;
  EXPECT_FALSE(Ghosted("Paste"));
  Click(40, 40);
  EXPECT_FALSE(Ghosted("Property"));
  EXPECT_TRUE(Ghosted("Replace Tool")) << "no scene item selected";
  EXPECT_TRUE(Ghosted("Left"));
  LoadJson(R"json({ "objects": [{ "name": "Body" }], "selection": ["Body"] })json");
  Press(120, 40, LWMQ_LEFT, 2);
  Release(120, 40);
  EXPECT_FALSE(Ghosted("Replace Tool"));
  EXPECT_FALSE(Ghosted("Left"));
  // Both buttons already lie at y 40, so Top has nothing to move. The two presses together leave a
  // single undo step.
  PressToolBox("Top");
  PressToolBox("Add Item Visible");
  EXPECT_EQ(Lines(Tab().buttons.GetAt(0)),
            std::vector<std::string>{"toggleItemVisibility false \"Body\""});
  EXPECT_EQ(view.undo.GetCount(), 1u);
}

TEST_F(MenuTest, ToolBoxActsOnTheViewThatOpenedItLast) {
  AddButton(40, 40, 20, 20, {}, "A");
  AddButton(120, 80, 20, 20, {}, "B");
  Open();
  CView other;
  OpenOther(other);
  sim::SimPanel *second = host.Panels().Panel(other.panel);
  // Switches the second view to edit mode through its own control, which binds the tool box to
  // that view.
  ASSERT_TRUE(host.Panels().SetControlValue(*second->controls[7], "1"));
  EXPECT_EQ(g_toolBox.GetOwner(), &other);
  other.selection.Add(0);
  other.selection.Add(1);
  // The selection was filled directly and not by clicks, so the tool box has to be told to update
  // its ghosting before Right is pressed.
  g_toolBox.Refresh();
  PressToolBox("Right");
  EXPECT_DOUBLE_EQ(X(Tab().buttons.GetAt(0)), X(Tab().buttons.GetAt(1)));
  // Both views show the same buttons, but the undo step belongs to the view the tool box acted
  // for.
  EXPECT_EQ(other.undo.GetCount(), 1u);
  EXPECT_EQ(view.undo.GetCount(), 0u);

  // The tool box writes this entry without the space that the selection menu has in "Mirror(X
  // axis)", so the two names cannot be exchanged in a script.
  host.Panels().ScriptMenu({"Mirror(Xaxis)"});
  PressToolBox("#14");
  EXPECT_NE(other.tool, nullptr);
  host.Panels().ScriptMenu({"Deform Tool"});
  PressToolBox("#14");
  EXPECT_NE(other.tool, nullptr) << "the running mirror gave way to the scale tool";
  EXPECT_EQ(other.undo.GetCount(), 1u) << "... without a step of its own";

  host.Panels().Activate(*panel);
  EXPECT_EQ(g_toolBox.GetOwner(), &view) << "activating an edit-mode view binds it again";
}

TEST_F(MenuTest, ToolBoxPanelWindowAndRebuild) {
  Open();
  sim::SimPanel *box = ToolBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->w, 120);
  EXPECT_EQ(box->h, 580);
  EXPECT_EQ(box->flags, 72);
  // The mask 0xB0000 joins the Win32 bits WS_SYSMENU (0x80000), WS_MINIMIZEBOX (0x20000) and
  // WS_MAXIMIZEBOX (0x10000).
  EXPECT_EQ(sim::PanelWindowStyle(*box) & 0xB0000, 0u)
      << "no system menu, no minimise and no maximise box";
  EXPECT_NE(sim::PanelWindowStyle(*box) & 0xC00000, 0u) << "the caption stays";
  // The width is put back to 120 after the resize and the activation that follows it, so a
  // stretched tool box does not stay stretched.
  host.Panels().Resize(*box, 300, 580);
  host.Panels().Activate(*box);
  EXPECT_EQ(box->w, 120);
  const LWPanelID first = g_toolBox.GetPanel()->GetPanel();

  view.Close();
  EXPECT_EQ(ToolBox(), nullptr) << "a view's close destroys the tool box";
  EXPECT_EQ(g_toolBox.GetOwner(), nullptr);
  EXPECT_EQ(g_toolBox.GetMenu(kSaveMenu), nullptr);
  Open();
  ASSERT_NE(ToolBox(), nullptr);
  EXPECT_NE(g_toolBox.GetMenu(kEditMenu), nullptr);
  // The rebuilt panel has a new window, so the style bits have to be removed again and not just
  // once per session.
  EXPECT_EQ(sim::PanelWindowStyle(*ToolBox()) & 0xB0000, 0u);
  (void)first;
}

TEST_F(MenuTest, ModuleShutdownDestroysTheToolBox) {
  Open();
  ASSERT_NE(ToolBox(), nullptr);
  // The view is still open here, so the shutdown itself has to release the panel, the menus and
  // the owner.
  Shutdown();
  EXPECT_EQ(ToolBox(), nullptr);
  EXPECT_EQ(g_toolBox.GetPanel(), nullptr);
  EXPECT_EQ(g_toolBox.GetMenu(kSaveMenu), nullptr);
  EXPECT_EQ(g_toolBox.GetOwner(), nullptr);
}

TEST_F(MenuTest, ToolBoxWithoutALiveOwnerDoesNothing) {
  AddButton(40, 40, 20, 20, {}, "A");
  Open();
  // Held by a pointer so that the view can be destroyed before the test ends and the tool box
  // checked afterwards.
  auto other = std::make_unique<CView>();
  OpenOther(*other);
  ASSERT_TRUE(host.Panels().SetControlValue(*host.Panels().Panel(other->panel)->controls[7], "1"));
  other->selection.Add(0);
  // Fills the clipboard, so a Paste that did act would raise the button count to 2. Without it the
  // unchanged count would prove nothing.
  ASSERT_TRUE(other->CopyButtons());
  // The owner loses its panel without the usual close: the tool box must not act for it.
  const LWPanelID kept = other->panel;
  other->panel = nullptr;
  PressToolBox("Paste");
  EXPECT_EQ(Tab().buttons.GetCount(), 1u);
  // The press also drops the binding, so the tool box does not keep pointing at a view that has no
  // panel.
  EXPECT_EQ(g_toolBox.GetOwner(), nullptr);
  // The panel is handed back before the view is destroyed, so that its end can close the real
  // panel and take the tool box with it.
  other->panel = kept;
  other.reset();
  EXPECT_EQ(ToolBox(), nullptr);
}

TEST_F(MenuTest, ToolBoxTextsInJapanese) {
  host.SetLocale(1041);
  // SetUp has already filled the texts for the earlier locale, so they are filled again before
  // Open builds the tool box from them.
  InitToolBoxTexts(sim::Host::GlobalFunction());
  Open();
  // アイテム選択置換: not the selection menu's アイテム選択置き換え.
  EXPECT_EQ(Control(*ToolBox(), "#19").label, "\x83"
                                              "A\x83"
                                              "C\x83"
                                              "e\x83\x80\x91I\x91\xf0\x92u\x8a\xb7");
  EXPECT_EQ(Control(*ToolBox(), "#0").label, "\x83t\x83@\x83"
                                             "C\x83\x8b")
      << "ファイル, without its rich-text code";
  EXPECT_TRUE(Control(*ToolBox(), "#0").highlight);
  EXPECT_TRUE(Control(*ToolBox(), "#1").downArrow);
  // An empty path dismisses the menu. It is opened only so that its rows appear in the transcript.
  host.Panels().ScriptMenu({});
  PressToolBox("#2");
  // 新規に読込み, as the transcript writes its bytes.
  EXPECT_TRUE(Has(LastMenuLevel(0), R"(count 2 | "\x90V\x8bK\x82\xc9\x93\xc7\x8d\x9e\x82\xdd")"))
      << LastMenuLevel(0);
}

} // namespace
