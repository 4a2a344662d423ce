// The simulated panel services as a module sees them through the sdk records: XPanel buttons,
// blocking dialogs answered by scripts (nested, unanswered), native controls, rasters and
// scenario verbs.
#include "support/PanelFixture.h"

#include <common/CLWPanel.h>
#include <common/PanelValues.h>

#include <simhost/Scenario.h>

#include <cstdio>

#include <lwpanel.h>
#include <lwraster.h>
#include <lwxpanel.h>

namespace {

using kztest::PanelFixture;

class SimPanelsTest : public PanelFixture {
protected:
  LWPanelFuncs &pf() { return *panels.PanelFuncs(); }

  // Both the callback and its data travel as pointers inside an integer value, each under its own
  // control tag. A null event is allowed and makes a button without a callback.
  LWControl *AddButton(LWPanelID panel, const char *label, LWCtlEventFunc *event, void *data) {
    LWPanControlDesc desc{};
    desc.area = {LWT_AREA, 80, 0};
    LWControl *c = pf().addControl(panel, "ButtonControl", &desc, label);
    LWValue v{};
    v.intv = {LWT_INTEGER, 0, data};
    c->set(c, CTL_USERDATA, &v);
    v.intv.ptr = reinterpret_cast<void *>(event);
    c->set(c, CTL_USEREVENT, &v);
    return c;
  }

  // Each call uses a new Scenario, but the effects stay in the host: dialog scripts queued here
  // wait there until a later open uses them. The error text is kept so that a failing check can
  // print it.
  bool Play(const std::string &text) {
    sim::Scenario scenario;
    const bool ok = scenario.Play(host, text);
    error = scenario.Error();
    return ok;
  }

  std::string error;
};

// --- XPanels -------------------------------------------------------------------------------------

struct XpState {
  // The notification receives just a panel and a control id, without a user pointer, so its
  // results have to go into a global.
  int presses = 0;
  int cid = 0;
  LWXPanelID panel = nullptr;
};
XpState g_xp;

void OnFileListButton(LWXPanelID panel, int cid) {
  ++g_xp.presses;
  g_xp.cid = cid;
  g_xp.panel = panel;
}

TEST_F(SimPanelsTest, XPanelView_ButtonPressedFromTestAndScenarioReachesItsNotification) {
  // The global outlives a single test, so it is cleared before the presses are counted.
  g_xp = {};
  LWXPanelFuncs &xf = *panels.XPanelFuncs();
  // Control, hint and data lists carry no length; each ends with its own closing entry.
  LWXPanelControl controls[] = {{0x8001, "FileList", "vButton"}, {0, nullptr, nullptr}};
  LWXPanelID xp = xf.create(LWXP_VIEW, controls);
  ASSERT_NE(xp, nullptr);
  LWXPanelHint hints[] = {XpLABEL(0, "KZ:PoseClip"), XpBUTNOTIFY(0x8001, OnFileListButton), XpEND};
  xf.hint(xp, 0, hints);
  LWXPanelDataDesc data[] = {{0, nullptr, nullptr}};
  xf.describe(xp, data, nullptr, nullptr);
  int client = 7;
  xf.setData(xp, 0, &client);
  // The panel hands back the same pointer it was given, so the variable must live as long as it is
  // in use there.
  EXPECT_EQ(xf.getData(xp, 0), &client);
  EXPECT_EQ(xf.getData(xp, 5), nullptr) << "unset client data reads as null";

  // The panel is looked up by its control's name; the label checked next comes from the hints and
  // not from create.
  sim::SimXPanel *found = panels.FindXPanel("FileList");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->panelLabel, "KZ:PoseClip");
  EXPECT_TRUE(panels.PressXPanelButton(*found, "FileList"));
  EXPECT_TRUE(Play("xpanel-button \"FileList\"")) << error;
  // One press came from the test and one from the scenario, and both went through the hinted
  // notification.
  EXPECT_EQ(g_xp.presses, 2);
  EXPECT_EQ(g_xp.cid, 0x8001);
  EXPECT_EQ(g_xp.panel, xp);
  EXPECT_FALSE(Play("xpanel-button \"Nothing\""));
  EXPECT_NE(error.find("no XPanel has a button \"Nothing\""), std::string::npos) << error;
  xf.destroy(xp);
  // Without a name the search accepts any XPanel, so null proves that none is left.
  EXPECT_EQ(panels.FindXPanel(), nullptr);
}

// --- Blocking dialogs ----------------------------------------------------------------------------

struct Dialogs {
  // innerResult starts at -1, which is neither OK (1) nor Cancel (0), so a callback that never ran
  // can be told from an answered dialog.
  LWPanelFuncs *pf = nullptr;
  LWPanelID inner = nullptr;
  int innerResult = -1;
};

// The blocking open returns only when the inner dialog has been answered, so this callback is
// still running, inside the outer dialog, during that whole time.
void OpenInner(LWControl *, void *data) {
  auto *d = static_cast<Dialogs *>(data);
  d->innerResult = d->pf->open(d->inner, PANF_BLOCKING | PANF_CANCEL);
}

TEST_F(SimPanelsTest, BlockingDialogs_NestAndAreAnsweredByTheirScripts) {
  Dialogs d{&pf()};
  LWPanelID outer = pf().create("Outer", &pf());
  d.inner = pf().create("Inner", &pf());
  AddButton(outer, "Open inner", OpenInner, &d);
  // The scripts are queued before any dialog opens, because the blocking open below gives the test
  // no chance to act. The outer script presses the button first and answers OK after that.
  ASSERT_TRUE(Play("dialog \"Outer\" ok button \"Outer\" \"Open inner\"\n"
                   "dialog \"Inner\" cancel\n"))
      << error;
  // Taken after Play, so the comparison starts with the opening of the outer dialog.
  const size_t mark = Mark();
  EXPECT_EQ(pf().open(outer, PANF_BLOCKING | PANF_CANCEL), 1);
  EXPECT_EQ(d.innerResult, 0);
  // The order proves the nesting: the inner dialog opens, is answered and closes between the
  // button press and the outer answer.
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{
                                  "panel open \"Outer\" 3",
                                  "control \"Outer\" \"Open inner\" \"\"",
                                  "panel open \"Inner\" 3",
                                  "dialog \"Inner\" answered Cancel",
                                  "panel close \"Inner\"",
                                  "dialog \"Outer\" answered OK",
                                  "panel close \"Outer\"",
                              }));
  // Each script is used up by the dialog it answered.
  EXPECT_EQ(panels.PendingScripts(), 0u);
}

TEST_F(SimPanelsTest, UnansweredBlockingDialog_ClosesWithCancelAndFailsTheScenarioLine) {
  // The test provokes a problem on purpose, so the problem callback is removed first.
  panels.OnProblem(nullptr);
  LWPanelID panel = pf().create("Lonely", &pf());
  Dialogs d{&pf(), panel};
  LWPanelID opener = pf().create("Opener", &pf());
  AddButton(opener, "Go", OpenInner, &d);
  // The opener is not blocking: it stays open while the scenario presses its button.
  pf().open(opener, PANF_NOBUTT);
  EXPECT_FALSE(Play("note before\nbutton \"Opener\" \"Go\"\nnote never\n"));
  EXPECT_EQ(error, "line 2: no script answered the dialog \"Lonely\"");
  // The dialog did return, with 0 for Cancel; a callback that had not run would have left -1.
  EXPECT_EQ(d.innerResult, 0);
  EXPECT_FALSE(host.Log().Contains("# never"));
  EXPECT_TRUE(host.Log().Contains("dialog \"Lonely\" unanswered"));
}

// --- Native controls -----------------------------------------------------------------------------

TEST_F(SimPanelsTest, NativeControls_GeometryValuesAndGhosting) {
  LWPanelID panel = pf().create("Controls", &pf());
  LWPanControlDesc desc{};
  desc.generic = {LWT_STRING, 10};
  LWControl *edit = pf().addControl(panel, "EditControl", &desc, "Name");
  // The same description record is filled again for the next control, after the edit control has
  // been added.
  desc.choice = {LWT_CHOICE, 0, nullptr, 0};
  // The item list ends with a null pointer. A popup's value is the index in this list, so "edit"
  // reads as 1.
  const char *items[] = {"use", "edit", nullptr};
  desc.choice.items = items;
  LWControl *popup = pf().addControl(panel, "PopupControl", &desc, "Mode");
  EXPECT_EQ(pf().addControl(panel, "NoSuchControl", &desc, "x"), nullptr);
  EXPECT_TRUE(host.Log().Contains("unknown control type \"NoSuchControl\" refused"));

  LWValue v{};
  v.intv = {LWT_INTEGER, 30, nullptr};
  edit->set(edit, CTL_X, &v);
  // The type is set before the call, to ask for the value as an integer.
  auto get = [&](LWControl *c, int tag) {
    LWValue r{};
    r.intv.type = LWT_INTEGER;
    c->get(c, tag, &r);
    return r.intv.value;
  };
  EXPECT_EQ(get(edit, CTL_LABELWIDTH), 4 * sim::kCharWidth + 8) << "label text width + gap";
  // The label lies between the control's x and its hot area, so moving the control to 30 moves the
  // hot area along.
  EXPECT_EQ(get(edit, CTL_HOTX), 30 + get(edit, CTL_LABELWIDTH));
  EXPECT_EQ(get(edit, CTL_HOTW), 10 * sim::kCharWidth + 8) << "ten characters wide";
  EXPECT_EQ(get(edit, CTL_W), get(edit, CTL_LABELWIDTH) + get(edit, CTL_HOTW));

  pf().open(panel, PANF_NOBUTT);
  sim::SimPanel &p = *panels.FindPanel("Controls");
  EXPECT_TRUE(panels.SetControlValue(*panels.FindControl(p, "Name"), "Alice"));
  char buffer[4];
  // A string read needs the caller's buffer and its size: 4 bytes hold three letters and the
  // closing zero, which turns "Alice" into "Ali".
  v.str = {LWT_STRING, buffer, sizeof buffer};
  edit->get(edit, CTL_VALUE, &v);
  EXPECT_STREQ(buffer, "Ali") << "a read stops at the buffer's length";
  EXPECT_TRUE(panels.SetControlValue(*panels.FindControl(p, "Mode"), "edit"));
  EXPECT_EQ(get(popup, CTL_VALUE), 1);
  // A text that is not among the items is refused.
  EXPECT_FALSE(panels.SetControlValue(*panels.FindControl(p, "Mode"), "neither"));

  // The order matters: the refresh comes after the ghosting, to show that it repaints without
  // bringing the control back to normal.
  popup->draw(popup, DR_GHOST);
  popup->draw(popup, DR_REFRESH);
  EXPECT_TRUE(panels.FindControl(p, "Mode")->Ghosted()) << "a refresh keeps the ghost mode";
  EXPECT_FALSE(panels.SetControlValue(*panels.FindControl(p, "Mode"), "use"))
      << "a ghosted control takes no user action";
  // The refused action left the earlier choice in place.
  EXPECT_EQ(get(popup, CTL_VALUE), 1);
}

TEST_F(SimPanelsTest, HiddenControl_TakesNoActionAndDrawsNothingOverItsNeighbour) {
  LWPanelID panel = pf().create("Shared", &pf());
  LWControl *shown = AddButton(panel, "Shown", nullptr, nullptr);
  LWControl *hidden = AddButton(panel, "Hidden", nullptr, nullptr);
  LWValue v{};
  v.intv = {LWT_INTEGER, 0, nullptr};
  hidden->set(hidden, CTL_Y, &v); // the same place as "Shown", as paired controls of a row
  pf().open(panel, PANF_NOBUTT);
  // The hidden button is erased after the shown one was rendered, on the same spot, so an erase
  // that painted over its area would wipe out its neighbour.
  shown->draw(shown, DR_RENDER);
  hidden->draw(hidden, DR_ERASE);
  sim::SimPanel &p = *panels.FindPanel("Shared");
  EXPECT_FALSE(panels.PressControl(*panels.FindControl(p, "Hidden"))) << "erased: not reachable";
  EXPECT_TRUE(panels.PressControl(*panels.FindControl(p, "Shown")));
  // The whole panel is drawn again, because this pass visits both controls and must skip the
  // erased one.
  panels.Draw(p, DR_RENDER);
  EXPECT_EQ(p.surface.Pixel(2, 2), (sim::Rgb{175, 175, 175})) << "the shown button's face";
}

TEST_F(SimPanelsTest, ControlsSideBySide_ReadAsSeparateControls) {
  LWPanelID panel = pf().create("Row", &pf());
  LWControl *left = AddButton(panel, "A", nullptr, nullptr);
  LWControl *right = AddButton(panel, "B", nullptr, nullptr);
  pf().open(panel, PANF_NOBUTT);
  sim::SimPanel &p = *panels.FindPanel("Row");
  const sim::SimControl &a = *panels.FindControl(p, "A");
  LWValue v{};
  // HotX + hotW is the first pixel to the right of A's face, so the two faces touch without a gap
  // or an overlap.
  v.intv = {LWT_INTEGER, a.HotX() + a.hotW, nullptr}; // B's face begins where A's ends
  right->set(right, CTL_X, &v);
  // Type and pointer stay from the line above; only the number changes for the second tag.
  v.intv.value = a.y;
  right->set(right, CTL_Y, &v);
  left->draw(left, DR_RENDER);
  right->draw(right, DR_RENDER);
  panels.Draw(p, DR_RENDER);
  const sim::SimControl &b = *panels.FindControl(p, "B");
  ASSERT_EQ(b.HotX(), a.HotX() + a.hotW);
  // Half the height keeps the side samples clear of the top and bottom edges.
  const int y = a.y + a.hotH / 2;
  const sim::Rgb edge{60, 60, 60}, face{175, 175, 175};
  EXPECT_EQ(p.surface.Pixel(a.HotX(), y), edge) << "A's left edge";
  // A's last column and B's first one are neighbours, and both must be edge coloured. That double
  // line is what separates the two buttons.
  EXPECT_EQ(p.surface.Pixel(a.HotX() + a.hotW - 1, y), edge) << "A's right edge";
  EXPECT_EQ(p.surface.Pixel(b.HotX(), y), edge) << "B's left edge";
  EXPECT_EQ(p.surface.Pixel(b.HotX() + b.hotW - 1, y), edge) << "B's right edge";
  EXPECT_EQ(p.surface.Pixel(a.HotX() + 1, a.y), edge) << "the top edge";
  EXPECT_EQ(p.surface.Pixel(a.HotX() + 1, a.y + a.hotH - 1), edge) << "the bottom edge";
  EXPECT_EQ(p.surface.Pixel(a.HotX() + 1, a.y + 1), face);
}

TEST_F(SimPanelsTest, StaleHandles_AreRecordedAndIgnored) {
  LWPanelID panel = pf().create("Gone", &pf());
  LWControl *button = AddButton(panel, "B", nullptr, nullptr);
  // Destroying the panel also ends its controls, so the button pointer is stale from here on.
  pf().destroy(panel);
  LWValue v{};
  v.intv.type = LWT_INTEGER;
  button->get(button, CTL_X, &v); // the control went with its panel
  int w = 0;
  pf().get(panel, PAN_W, &w);
  pf().open(panel, 0);
  LWRasterFuncs &rf = *panels.RasterFuncs();
  LWRasterID raster = rf.create(4, 4, 0);
  rf.destroy(raster);
  // The fourth use of a dead handle, after the control read, the panel read and the panel open.
  rf.drawBox(raster, 4208, 0, 0, 4, 4);
  // A width of 0 is refused with null. It is a bad size and not a stale handle, so it does not add
  // to the four counted below.
  EXPECT_EQ(rf.create(0, 5, 0), nullptr);
  EXPECT_EQ(host.Log().Starting("stale handle: ").size(), 4u);
  EXPECT_TRUE(host.Log().Contains("stale handle: control get"));
}

// --- Rasters -------------------------------------------------------------------------------------

TEST_F(SimPanelsTest, Rasters_ClipAndCountOutsideDrawingAndBlitToPanels) {
  LWRasterFuncs &rf = *panels.RasterFuncs();
  LWRasterID raster = rf.create(10, 10, 0);
  sim::Surface &s = *panels.Raster(raster);
  rf.drawBox(raster, 4140, 0, 0, 10, 10);
  rf.drawLine(raster, 4209, 0, 9, 10, 9);                  // ends one pixel outside
  rf.drawPixel(raster, 4209, 20, 20);                      // wholly outside
  rf.drawPixel(raster, 4209, 3, 3);                        // inside
  // 2000000000 + 2147483647 does not fit a signed 32-bit integer; a sum that wrapped round could
  // bring the box back over the raster.
  rf.drawBox(raster, 4146, 2000000000, 0, 2147483647, 10); // its right edge passes 2^31
  // The line, the far pixel and the far box each count once; the full box and the inside pixel do
  // not count.
  EXPECT_EQ(s.ClippedCalls(), 3);
  EXPECT_EQ(s.Pixel(0, 0), sim::PaletteColor(4140)) << "a box far right never wraps onto it";
  EXPECT_EQ(s.Pixel(9, 9), sim::PaletteColor(4209));
  EXPECT_EQ(s.Pixel(3, 3), sim::PaletteColor(4209));
  EXPECT_EQ(s.Pixel(4, 4), sim::PaletteColor(4140));

  LWPanelID panel = pf().create("Blit", &pf());
  int size = 40;
  pf().set(panel, PAN_W, &size);
  pf().set(panel, PAN_H, &size);
  pf().open(panel, PANF_NOBUTT);
  // Raster pixel (4, 4) lands at panel (9, 10), and panel x 4 lies just left of the copied area.
  rf.blitPanel(raster, 0, 0, panel, 5, 6, 10, 10);
  const sim::Surface &ps = panels.FindPanel("Blit")->surface;
  EXPECT_EQ(ps.Pixel(5 + 4, 6 + 4), sim::PaletteColor(4140));
  EXPECT_EQ(ps.Pixel(4, 6), sim::kBackground);

  // Blits copy what lies inside both rasters and count once when they had to leave anything out.
  LWRasterID other = rf.create(4, 4, 0);
  sim::Surface &o = *panels.Raster(other);
  rf.blitRaster(raster, 0, 0, other, 0, 0, 4, 4);
  EXPECT_EQ(o.ClippedCalls(), 0);
  // Source columns 7 to 9 would go to -1 to 1, so only 8 and 9 arrive, at 0 and 1. Source rows 7
  // to 9 go to rows 1 to 3, and the rest of the 5 x 5 area is left out.
  rf.blitRaster(raster, 7, 7, other, -1, 1, 5, 5); // rows and columns outside both
  EXPECT_EQ(o.ClippedCalls(), 1);
  EXPECT_EQ(o.Pixel(0, 1), s.Pixel(8, 7));
  EXPECT_EQ(o.Pixel(1, 3), s.Pixel(9, 9));
  EXPECT_EQ(o.Pixel(0, 0), s.Pixel(0, 0)) << "the row above stays";
  // The source starts to the right of a raster 10 wide, so nothing is copied, yet the call counts.
  // The huge size also tests the limits of the arithmetic.
  rf.blitRaster(raster, 50, 0, other, 0, 0, 2147483647, 2147483647);
  EXPECT_EQ(o.ClippedCalls(), 2);
  // Onto itself, overlapping: in reading order, each pixel read after the one left of it moved.
  rf.drawBox(other, 4139, 0, 0, 4, 4);
  rf.drawPixel(other, 4140, 0, 0);
  // Pixel 0 is copied to 1, then the new 1 to 2 and the new 2 to 3, so the one differing pixel
  // spreads along the row. A copy through a buffer would have changed x 1 only.
  rf.blitRaster(other, 0, 0, other, 1, 0, 3, 1);
  for (int x = 0; x < 4; ++x)
    EXPECT_EQ(o.Pixel(x, 0), sim::PaletteColor(4140)) << x;
  rf.destroy(other);
  rf.destroy(raster);
}

// --- Scenario verbs on a wrapper panel -----------------------------------------------------------

struct VerbDialog {
  std::vector<std::string> seen;
  // The handler is a plain function, so it finds its record through the user pointer that Open was
  // given. Each event becomes one string: event, qualifiers, then the mouse position.
  static int Handler(lwp::lwpanel::CLWPanel *panel) {
    auto *d = static_cast<VerbDialog *>(panel->GetUser());
    d->seen.push_back(
        std::to_string(panel->GetEvent()) + ":" + std::to_string(panel->GetQualifiers()) + ":" +
        std::to_string(panel->GetMouseX()) + "," + std::to_string(panel->GetMouseY()));
    // Only a key press answers 1, and that answer shows up in the log line checked in the test.
    return panel->GetEvent() == lwp::lwpanel::PanelEvent::KeyDown ? 1 : 0;
  }
};

TEST_F(SimPanelsTest, ScenarioVerbs_DriveMouseKeysControlsAndScreenshots) {
  VerbDialog d;
  lwp::lwpanel::CLWPanel panel;
  lwp::lwpanel::PanelDesc desc;
  desc.global = sim::Host::GlobalFunction();
  desc.title = "Verbs";
  desc.width = 200;
  desc.height = 120;
  desc.handler = VerbDialog::Handler;
  // With a blocking dialog the queued script does all the work inside Open, and the checks follow
  // once it has returned.
  desc.openFlags = PANF_BLOCKING | PANF_CANCEL | PANF_MOUSETRAP;
  ASSERT_TRUE(panel.Create(desc));
  // This shared description is read by AddControl, so it has to be filled in just before the call.
  lwp::lwpanel::g_ctlDesc.generic = {LWT_STRING, 12};
  ASSERT_NE(panel.AddControl("EditControl", "Name", 1, &d, nullptr), nullptr);
  const std::string png = "verbs_panel.png", controlPng = "verbs_control.png";
  ASSERT_TRUE(Play("dialog \"Verbs\" ok press \"Verbs\" 10 20 right shift; drag \"Verbs\" 11 21; "
                   "release \"Verbs\" 11 21; wheel \"Verbs\" -2 5 6; key \"Verbs\" down 0x1061; "
                   "set-value \"Verbs\" \"Name\" \"a;b\"; activate-panel \"Verbs\"; "
                   "draw-panel \"Verbs\" 2; screenshot \"Verbs\" " +
                   png + "; screenshot \"Verbs\" " + controlPng + " \"Name\""))
      << error;
  EXPECT_EQ(panel.Open(&d), 1);
  EXPECT_EQ(panel.GetControlText(0), "a;b") << "a quoted semicolon stays in the value";
  // The first two events come before the script's first verb and are skipped. Setting the value
  // and taking screenshots add no entry, and the events after the wheel keep its position 5,6.
  EXPECT_EQ(std::vector<std::string>(d.seen.begin() + 2, d.seen.end()),
            (std::vector<std::string>{"8:226:10,20", "8:224:11,21", "8:96:11,21", "9:0:5,6",
                                      "6:0:5,6", "4:0:5,6", "1:0:5,6", "3:0:5,6"}))
      << "right button with Shift, held, released; the wheel; Ctrl down; activate; draw; close";
  // The draw verb's mode 2 reached the panel as DR_GHOST.
  EXPECT_EQ(panel.GetDrawMode(), static_cast<uint32_t>(DR_GHOST));
  // 4193 is 0x1061 in decimal, and the 1 is the handler's return value.
  EXPECT_TRUE(host.Log().Contains("panel key down 4193 -> 1"));
  EXPECT_EQ(host.Log().Starting("screenshot \"Verbs\"").size(), 2u);
  for (const auto &file : {png, controlPng}) {
    std::FILE *f = std::fopen(file.c_str(), "rb");
    EXPECT_NE(f, nullptr) << file;
    if (f)
      std::fclose(f);
    std::remove(file.c_str());
  }

  // The wrapper still exists but its dialog has closed, which gives another error than a title
  // that was never created.
  EXPECT_FALSE(Play("press \"Verbs\" 1 1"));
  EXPECT_EQ(error, "line 1: panel \"Verbs\" is not open");
  EXPECT_FALSE(Play("press \"Nowhere\" 1 1"));
  EXPECT_EQ(error, "line 1: no panel \"Nowhere\"");
}

} // namespace
