// The panel wrapper against the simulated host: layout by anchors and modes, the events a
// handler sees, mouse capture, wheel events, the modes of a panel draw, first-open placement and
// control texts.
#include "support/PanelFixture.h"

#include <common/CLWPanel.h>
#include <common/PanelValues.h>
#include <common/RasterControls.h>

#include <memory>

namespace {

using namespace lwp::lwpanel;

// Records what the handler saw.
struct Seen {
  // Filled in the order the handler is called, so comparing the whole vector checks the sequence
  // as well as the set of events.
  std::vector<uint32_t> events;
  std::vector<uint32_t> pressCounts; // at each Mouse event
  // Returned for every event, not just keys. The blocking dialog test sets it to 1 and expects
  // that 1 back from the key press.
  int keyResult = 0;
};

// Reaches its record through the panel's user pointer, so whatever is passed as desc.user or to
// Open must point to a live Seen. The press count is taken only for Mouse events, which keeps
// pressCounts indexed by mouse event and not by position in events.
int RecordEvent(CLWPanel *panel) {
  auto *seen = static_cast<Seen *>(panel->GetUser());
  seen->events.push_back(panel->GetEvent());
  if (panel->GetEvent() == PanelEvent::Mouse)
    seen->pressCounts.push_back(panel->GetPressCount());
  return seen->keyResult;
}

// Each test gets one wrapper and one record. Create has to succeed before controls are added or
// Sim is called. A test may destroy the panel and create it again, as the relayout cases do.
class PanelWrapperTest : public kztest::PanelFixture {
protected:
  // The title is also the key by which Sim and ScriptDialog find the panel, so it must stay "Test"
  // in step with them.
  bool Create(int w = 300, int h = 200, uint32_t flags = PANF_MOUSETRAP | PANF_NOBUTT) {
    PanelDesc desc;
    desc.global = sim::Host::GlobalFunction();
    desc.title = "Test";
    desc.width = w;
    desc.height = h;
    desc.handler = RecordEvent;
    desc.user = &seen;
    desc.openFlags = flags;
    return panel.Create(desc);
  }
  // Dereferences the lookup directly, so it needs an existing panel: FindPanel gives null after a
  // refused Create or after Destroy.
  sim::SimPanel &Sim() { return *panels.FindPanel("Test"); }

  // The width travels in the global g_ctlDesc and not as an argument, so it has to be set right
  // before AddControl, with no other control added in between.
  CLWctl *AddButton(const char *label, int width) {
    g_ctlDesc.area = {LWT_AREA, width, 0};
    return panel.AddControl("ButtonControl", label, 0, this, nullptr);
  }
  // As with AddButton, the global descriptor carries the size, here a count of characters. The
  // category is 1 instead of 0, which the control text test reads back through GetCategory.
  CLWctl *AddEdit(const char *label, int chars) {
    g_ctlDesc.generic = {LWT_STRING, chars};
    return panel.AddControl("EditControl", label, 1, this, nullptr);
  }

  // Declared before panel and therefore destroyed after it, so a handler call made while the panel
  // goes away would still find its record.
  Seen seen;
  CLWPanel panel;
};

// --- Relayout ------------------------------------------------------------------------------------

TEST_F(PanelWrapperTest, Relayout_PlacesAndSizesByModesAgainstAnchorsAndThePanel) {
  // Mode 9 stands on each axis that a case does not test: the control then keeps the 5 it was
  // given. Traced with the anchor: x mode 4 gives 10 + 80 + 4 = 94, x mode 2 gives 10 + 80 - 16 =
  // 74. Without it, x mode 2 gives 300 - 6 - 50 = 244.
  struct Case {
    const char *what;
    bool anchored; // against a button at (10, 40) of 80 x 20, else the 300 x 200 panel
    uint32_t xMode, yMode, wMode;
    Margins margins; // top, bottom, left, right
    // The button's own width before the layout, and the amount taken off the reference width. An
    // inset of 28 gives 300 - 28 = 272, while 400 would go below zero, so the original 50 stays.
    int32_t width, wInset;
    int32_t x, y, w; // expected
  } cases[] = {
      {"width mode 1 without anchor: panel width - inset", false, 9, 9, 1, {}, 50, 28, 5, 5, 272},
      {"an inset wider than the panel keeps the width", false, 9, 9, 1, {}, 50, 400, 5, 5, 50},
      {"x mode 4: right of the anchor + left margin",
       true,
       4,
       9,
       0,
       {0, 0, 4, 0},
       50,
       0,
       94,
       5,
       50},
      {"x mode 2: anchor's right edge - size", true, 2, 9, 3, {}, 16, 0, 74, 5, 16},
      {"x mode 1 without anchor: left margin", false, 1, 9, 0, {0, 0, 7, 0}, 50, 0, 7, 5, 50},
      {"x mode 2 without anchor: panel - right margin - size",
       false,
       2,
       9,
       0,
       {0, 0, 0, 6},
       50,
       0,
       244,
       5,
       50},
      {"y mode 0 with anchor: anchor top + top margin",
       true,
       9,
       0,
       0,
       {3, 0, 0, 0},
       50,
       0,
       5,
       43,
       50},
      {"width mode 1 with anchor: anchor width - inset", true, 9, 9, 1, {}, 50, 20, 5, 5, 60},
      {"width mode 2 with anchor: panel width - inset", true, 9, 9, 2, {}, 50, 20, 5, 5, 280},
  };
  for (const auto &c : cases) {
    ASSERT_TRUE(Create());
    CLWctl *anchor = AddButton("A", 80);
    anchor->SetX(10);
    anchor->SetY(40);
    CLWctl *subject = AddButton("B", c.width);
    subject->SetX(5);
    subject->SetY(5);
    // A null anchor makes the panel itself the reference for the modes.
    subject->SetAnchor(c.anchored ? anchor : nullptr);
    subject->SetPosModes(c.xMode, c.yMode);
    subject->SetSizeModes(c.wMode, 0);
    subject->SetMargins(c.margins.top, c.margins.bottom, c.margins.left, c.margins.right);
    subject->SetSizeInsets(c.wInset, 0);
    panel.Relayout();
    EXPECT_EQ(subject->GetX(), c.x) << c.what;
    EXPECT_EQ(subject->GetY(), c.y) << c.what;
    EXPECT_EQ(subject->GetW(), c.w) << c.what;
    // Every case starts from an empty panel; without this the controls of earlier cases would
    // still be around when the next one is created under the same title.
    panel.Destroy();
  }
}

TEST_F(PanelWrapperTest, Relayout_Mode3LinesActiveAreasUpPastTheLabels) {
  ASSERT_TRUE(Create());
  // The two labels differ in length on purpose. The hot area begins after the label, so lining up
  // hot areas must shift the field's left edge by the difference between the label widths.
  CLWctl *anchor = AddEdit("Character", 10); // label 9 characters wide
  anchor->SetX(20);
  anchor->SetY(40);
  CLWctl *field = AddEdit("Set", 10);
  field->SetAnchor(anchor);
  field->SetPosModes(PosMode::AlignHot, PosMode::AlignHot);
  panel.Relayout();
  const int anchorLabel = GetControlInt(anchor->GetControl(), CTL_LABELWIDTH);
  const int ownLabel = GetControlInt(field->GetControl(), CTL_LABELWIDTH);
  EXPECT_EQ(field->GetY(), 40) << "CTL_Y is the anchor's hot y";
  EXPECT_EQ(field->GetHotX(), anchor->GetHotX()) << "the active areas line up";
  EXPECT_EQ(field->GetX(), 20 + anchorLabel - ownLabel);
  // Guards the test itself: with equal label widths the expected x would be 20, and plain left
  // alignment would pass too.
  EXPECT_NE(anchorLabel, ownLabel);
}

// --- Events --------------------------------------------------------------------------------------

TEST_F(PanelWrapperTest, BlockingDialog_HandlerSeesOpenFirstAndCloseLast) {
  ASSERT_TRUE(Create(300, 200, PANF_BLOCKING | PANF_CANCEL | PANF_MOUSETRAP | PANF_RESIZE));
  seen.keyResult = 1;
  // Starts at a value that differs from the expected 1, so a script that never ran cannot pass.
  int keyAnswer = -1;
  // Registered before Open because a blocking Open returns only once the dialog has ended. The
  // script's return value decides the result: true gives 1, false gives 0.
  panels.ScriptDialog("Test", [&](sim::SimPanel &p) {
    panels.Press(p, 10, 10);
    panels.Drag(p, 12, 10);
    panels.Release(p, 12, 10);
    panels.Wheel(p, 1, 10, 10);
    keyAnswer = panels.Key(p, 'a', true);
    panels.Key(p, 'a', false);
    panels.Resize(p, 320, 220);
    panels.Activate(p);
    return true;
  });
  EXPECT_EQ(panel.Open(&seen), 1) << "OK";
  using E = std::vector<uint32_t>;
  namespace P = PanelEvent;
  // The script's press, drag and release are the three Mouse events. Opening is followed by a
  // Draw, and so is the Resize, which is why Draw appears twice without being scripted.
  EXPECT_EQ(seen.events, (E{P::Open, P::Draw, P::Mouse, P::Mouse, P::Mouse, P::MouseWheel,
                            P::KeyDown, P::KeyUp, P::Resize, P::Draw, P::Activate, P::Close}));
  EXPECT_EQ(keyAnswer, 1) << "the handler's key result goes back to the host";
  EXPECT_EQ(panel.GetResizeW(), 320);
  EXPECT_FALSE(panel.IsOpen());

  panels.ScriptDialog("Test", [](sim::SimPanel &) { return false; });
  EXPECT_EQ(panel.Open(&seen), 0) << "Cancel";
}

TEST_F(PanelWrapperTest, KeyFlags_FollowTheModifierKeysAndClearOnActivate) {
  ASSERT_TRUE(Create());
  panel.Open(&seen);
  sim::SimPanel &p = Sim();
  panels.Key(p, LWDK_CTRL, true);
  panels.Key(p, LWDK_SHIFT | 0x10000, true); // only the low 16 bits name the key
  EXPECT_TRUE(panel.IsCtrlDown());
  EXPECT_TRUE(panel.IsShiftDown());
  EXPECT_FALSE(panel.IsAltDown());
  // The key is reported with its high bits intact; they are ignored only when the modifier flags
  // are worked out.
  EXPECT_EQ(panel.GetKey(), static_cast<uint32_t>(LWDK_SHIFT | 0x10000));
  panels.Key(p, LWDK_CTRL, false);
  EXPECT_FALSE(panel.IsCtrlDown());
  // Shift has had no key-up at this point, so only the activation can clear its flag.
  panels.Activate(p);
  EXPECT_FALSE(panel.IsShiftDown());
}

// --- Mouse capture -------------------------------------------------------------------------------

struct ListModel {
  int rows = 40;
  std::vector<MultiListEvent> events;
};
int32_t ModelCount(void *data) {
  return static_cast<ListModel *>(data)->rows;
}
const char *ModelText(void *, int32_t, int32_t) {
  return "x";
}
int32_t ModelWidth(void *, int32_t, int32_t) {
  return -1;
}
// Stores a copy of the event, so tests can examine it after the callback has returned.
int32_t ModelEvent(MultiListEvent *e, void *data) {
  static_cast<ListModel *>(data)->events.push_back(*e);
  return 0;
}

// The list receives the address of m, not a copy, so its events land in the test's own model.
MultiListCallbacks Callbacks(ListModel &m) {
  MultiListCallbacks cb;
  cb.countFn = ModelCount;
  cb.textFn = ModelText;
  cb.columnWidthFn = ModelWidth;
  cb.eventFn = ModelEvent;
  cb.userData = &m;
  return cb;
}

TEST_F(PanelWrapperTest, PressCapturesARasterListUntilTheRelease) {
  ASSERT_TRUE(Create(400, 300));
  ListModel a, b;
  CMultiList *left = CMultiList::Add(panel, 100, 200, Callbacks(a));
  CMultiList *right = CMultiList::Add(panel, 100, 200, Callbacks(b));
  // Moves the second list to x 150 to 250, so x 50 hits only the left list and x 200 only the
  // right one.
  right->SetX(150);
  panel.Open(&seen);
  sim::SimPanel &p = Sim();

  panels.Press(p, 50, 50);
  EXPECT_EQ(panel.GetCaptured(), left);
  panels.Drag(p, 50, 60);
  panels.Drag(p, 200, 60); // over the other list, still held
  EXPECT_EQ(panel.GetCaptured(), left) << "moves outside go to the captured list";
  EXPECT_TRUE(b.events.empty()) << "the list under the pointer is not offered the move";
  // The release does two things: it ends the capture and goes to the list under the pointer. That
  // is why the right list has exactly one event here, with the down bit clear.
  panels.Release(p, 200, 60);
  EXPECT_EQ(panel.GetCaptured(), nullptr);
  ASSERT_EQ(b.events.size(), 1u) << "the release is offered where it lands";
  EXPECT_EQ(b.events[0].qualifiers & LWMQ_DOWN, 0u);
  panels.Press(p, 200, 60);
  EXPECT_EQ(panel.GetCaptured(), right);

  ASSERT_GE(a.events.size(), 2u);
  EXPECT_EQ(a.events[0].pressCount, 0u) << "the press itself";
  EXPECT_EQ(a.events[1].pressCount, 1u) << "the first move while held";
  ASSERT_GE(seen.pressCounts.size(), 4u);
  // The press counts 0 and the two drags 1 and 2. The count keeps rising across the second drag
  // although the pointer has left the captured list.
  EXPECT_EQ((std::vector<uint32_t>(seen.pressCounts.begin(), seen.pressCounts.begin() + 3)),
            (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(seen.pressCounts[3], 0u) << "the release counts from 0 again";
}

TEST_F(PanelWrapperTest, WheelNeverCapturesAndReportsQualifiers0) {
  ASSERT_TRUE(Create(400, 300));
  ListModel m;
  CMultiList::Add(panel, 100, 200, Callbacks(m));
  panel.Open(&seen);
  sim::SimPanel &p = Sim();
  // Leaves non-zero qualifiers and sends no release, so the zeros and the null capture checked
  // after the wheel cannot be left over from an idle panel.
  panels.Press(p, 50, 50, LWMQ_RIGHT, LWMQ_SHIFT);
  EXPECT_NE(panel.GetQualifiers(), 0u);
  panels.Wheel(p, 2, 50, 50);
  EXPECT_EQ(panel.GetCaptured(), nullptr);
  EXPECT_EQ(panel.GetQualifiers(), 0u);
  EXPECT_EQ(panel.GetPressCount(), 0u);
  EXPECT_EQ(panel.GetWheel(), 2);
  ASSERT_EQ(m.events.size(), 2u);
  EXPECT_EQ(m.events[1].qualifiers, 0u);
  // The panel reports the host's value 2 unchanged, while the list's event carries it times -3.
  EXPECT_EQ(m.events[1].wheel, -6);
}

// --- Drawing -------------------------------------------------------------------------------------

// The host draws its own controls as the dialog left them; only the raster controls, which the
// wrapper draws, take the panel's mode.
TEST_F(PanelWrapperTest, PanelDraws_KeepTheModesOfNativeControls) {
  ASSERT_TRUE(Create(400, 300, PANF_MOUSETRAP | PANF_NOBUTT | PANF_RESIZE));
  CLWctl *ghosted = AddButton("Ghosted", 80), *erased = AddEdit("Erased", 10);
  ListModel m;
  CMultiList *list = CMultiList::Add(panel, 100, 100, Callbacks(m));
  list->SetY(120);
  ghosted->Draw(DR_GHOST); // before the open, as dialogs do
  erased->Draw(DR_ERASE);
  panel.Open(&seen);
  sim::SimPanel &p = Sim();
  sim::SimControl &button = *panels.FindControl(p, "Ghosted"),
                  &edit = *panels.FindControl(p, "Erased");
  EXPECT_TRUE(button.Ghosted()) << "after the first draw";
  EXPECT_TRUE(edit.Erased());
  panels.Resize(p, 420, 320);
  panels.Draw(p, DR_RENDER);
  EXPECT_TRUE(button.Ghosted()) << "after a resize and a full draw";
  EXPECT_TRUE(edit.Erased());
  // Shows the split in one draw: the raster list takes the panel's ghost mode as its own.
  panels.Draw(p, DR_GHOST);
  EXPECT_EQ(list->GetDrawMode(), static_cast<uint32_t>(DR_GHOST));
  // Only a draw of the control itself changes its mode. The panel refresh that follows must leave
  // the button unghosted.
  ghosted->Draw(DR_RENDER);
  panels.Draw(p, DR_REFRESH);
  EXPECT_FALSE(button.Ghosted()) << "the dialog's own draw decides";
}

// --- Placement -----------------------------------------------------------------------------------

TEST_F(PanelWrapperTest, FirstOpenCentresThePanelAndLaterOpensLeaveIt) {
  ASSERT_TRUE(Create(300, 200));
  panel.Open(&seen);
  sim::SimPanel &p = Sim();
  // The simulated screen is 1280 x 1024, so a 300 x 200 panel opens at x 490, y 412.
  EXPECT_EQ(p.x, (1280 - 300) / 2);
  EXPECT_EQ(p.y, (1024 - 200) / 2);
  p.x = 5; // the user moves and resizes it
  p.y = 6;
  panels.Resize(p, 350, 250);
  panels.CloseByUser(p);
  EXPECT_FALSE(panel.IsOpen()) << "the close callback clears the open flag";
  panel.Open(&seen);
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 6);
  EXPECT_EQ(p.w, 350);
}

TEST_F(PanelWrapperTest, CreateSetsSizeLimitsAndCallbacks) {
  PanelDesc desc;
  desc.global = sim::Host::GlobalFunction();
  desc.title = "Test";
  desc.width = 300;
  desc.height = 400;
  desc.minWidth = 300;
  desc.minHeight = 400;
  ASSERT_TRUE(panel.Create(desc));
  sim::SimPanel &p = Sim();
  EXPECT_EQ(p.minW, 300);
  // No maximum was set in the description, and it reaches the host as 0.
  EXPECT_EQ(p.maxW, 0);
  EXPECT_NE(p.drawFn, nullptr);
  EXPECT_NE(p.wheelFn, nullptr);
  EXPECT_EQ(p.buttonFn, p.moveFn) << "one callback for buttons and moves";
  // The callbacks get back to the wrapper through this pointer, so it must be the CLWPanel itself
  // and not the handler's user data.
  EXPECT_EQ(p.userData, &panel);
  panels.Resize(p, 100, 100);
  EXPECT_EQ(p.w, 300) << "the host keeps the minimum";
}

TEST_F(PanelWrapperTest, CreateRefusedByTheHostMakesNoPanelAndWritesTheErrorLine) {
  const struct {
    const char *service, *error;
  } cases[] = {
      {"LWPanelServices 3", "error g_global( LWPANELFUNCS_GLOBAL, GFUSE_TRANSIENT )"},
      {"RasterServices 4", "error g_global( LWRASTERFUNCS_GLOBAL, GFUSE_TRANSIENT )"},
  };
  for (const auto &c : cases) {
    // Taken anew for each case, so the error line of the previous one is not counted again.
    const size_t mark = Mark();
    host.RefuseService(c.service);
    EXPECT_FALSE(Create()) << c.service;
    // Granted again before the next case, which would otherwise run with both services refused and
    // not show which one stopped it.
    host.GrantService(c.service);
    EXPECT_EQ(panels.FindPanel("Test"), nullptr) << c.service;
    EXPECT_EQ(LinesSince(mark, "error "), std::vector<std::string>{c.error});
  }
}

// --- Controls ------------------------------------------------------------------------------------

TEST_F(PanelWrapperTest, ControlTextAndFindControl) {
  ASSERT_TRUE(Create());
  CLWctl *edit = AddEdit("Name", 20);
  ListModel m;
  CMultiList::Add(panel, 100, 100, Callbacks(m));
  panel.Open(&seen);
  panels.SetControlValue(*panels.FindControl(Sim(), "Name"), "Pose1");
  EXPECT_EQ(panel.GetControlText(0), "Pose1");
  EXPECT_EQ(lw::GetControlString(edit->GetControl()), "Pose1");
  // With the terminating null, 511 characters make 512 bytes. The 512th character added below is
  // cut off, and the text stays as it was.
  const std::string full(511, 'p');
  panels.SetControlValue(*panels.FindControl(Sim(), "Name"), full);
  EXPECT_EQ(lw::GetControlString(edit->GetControl()), full) << "511 bytes fill the buffer";
  panels.SetControlValue(*panels.FindControl(Sim(), "Name"), full + "q");
  EXPECT_EQ(lw::GetControlString(edit->GetControl()), full);
  panels.SetControlValue(*panels.FindControl(Sim(), "Name"), "Pose1");
  EXPECT_EQ(panel.GetControlText(1), "") << "a raster control has no text";
  EXPECT_EQ(panel.GetControlText(2), "") << "an id past the list";
  // The largest 32-bit id: a bounds check that added 1 to it would wrap to 0 and accept it.
  EXPECT_EQ(panel.GetControlText(0xFFFFFFFF), "");
  EXPECT_EQ(panel.FindControl(edit->GetControl()), edit);
  EXPECT_EQ(panel.FindControl(nullptr), nullptr);
  EXPECT_EQ(edit->GetId(), 0u);
  EXPECT_EQ(edit->GetCategory(), 1u);

  panel.Destroy();
  EXPECT_EQ(panels.FindPanel("Test"), nullptr);
  EXPECT_EQ(panels.LiveRasters(), 0u) << "the list's rasters go with the panel";
  // Id 0 held "Pose1" until the panel was destroyed, so an empty answer shows that the control
  // list went with it.
  EXPECT_EQ(panel.GetControlText(0), "");
}

TEST_F(PanelWrapperTest, NullUserData_CallbacksReturnAtOnce) {
  ASSERT_TRUE(Create());
  sim::SimPanel &p = Sim();
  // Cleared before Open, so the callbacks that opening triggers meet the null as well. The key
  // answer 0 proves little alone, since keyResult is 0 too; the empty event list shows that the
  // handler was not reached.
  p.userData = nullptr;
  panel.Open(&seen);
  panels.Press(p, 10, 10);
  EXPECT_EQ(panels.Key(p, 'a', true), 0);
  EXPECT_TRUE(seen.events.empty());
}

} // namespace
