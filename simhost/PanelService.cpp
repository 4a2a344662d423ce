// "LWPanelServices 3" of the simulated host: panels, their callbacks, blocking opens answered
// by scripts, and user actions on panels.
#include "Host.h"
#include "PanelHost.h"

#include <algorithm>

namespace sim {

namespace {

// --- C entry points of the panel record ----------------------------------------------------------

SimPanel *LivePanel(LWPanelID id, const char *what) {
  // This is the gate in front of the record's entry points: the id a module passes in is looked up
  // among the current host's panels before anything reads through it. Without a current host the
  // call quietly does nothing.
  PanelHost *host = PanelHost::Current();
  if (!host)
    return nullptr;
  SimPanel *panel = host->Panel(id);
  // A null id returns null without a log line. A non-null id that is not in the list is logged,
  // for example as "draw of an unknown panel".
  if (!panel && id)
    host->RecordStale(std::string(what) + " of an unknown panel");
  return panel;
}

extern "C" LWPanelID SimPanCreate(const char *title, LWPanelFuncs *) {
  PanelHost *host = PanelHost::Current();
  return host ? host->CreatePanel(title) : nullptr;
}
extern "C" void SimPanDestroy(LWPanelID id) {
  // DestroyPanel uses the result of its own lookup unchecked, so the id has to be proved live here
  // first. The same holds for OpenPanel below.
  if (PanelHost *host = PanelHost::Current(); host && LivePanel(id, "destroy"))
    host->DestroyPanel(id);
}
extern "C" int SimPanOpen(LWPanelID id, int flags) {
  PanelHost *host = PanelHost::Current();
  return host && LivePanel(id, "open") ? host->OpenPanel(id, flags) : 0;
}
extern "C" int SimPanHandle(LWPanelID, int) {
  return 0;
}
extern "C" void SimPanDraw(LWPanelID id, DrMode mode) {
  if (SimPanel *panel = LivePanel(id, "draw"))
    PanelHost::Current()->Draw(*panel, mode);
}
extern "C" void SimPanClose(LWPanelID id) {
  if (SimPanel *panel = LivePanel(id, "close"))
    PanelHost::Current()->ClosePanel(*panel);
}
extern "C" void SimPanGet(LWPanelID id, int tag, void *value) {
  // GetPanelTag writes through `value`, so a null pointer stops here and leaves no entry in
  // tagCalls. SimPanSet lets null through, because a null callback or user data is a valid setting
  // there.
  if (SimPanel *panel = LivePanel(id, "get"); panel && value)
    PanelHost::Current()->GetPanelTag(*panel, tag, value);
}
extern "C" void SimPanSet(LWPanelID id, int tag, void *value) {
  if (SimPanel *panel = LivePanel(id, "set"))
    PanelHost::Current()->SetPanelTag(*panel, tag, value);
}
extern "C" LWControl *SimPanAddControl(LWPanelID id, const char *type, LWPanControlDesc *desc,
                                       const char *label) {
  SimPanel *panel = LivePanel(id, "addControl");
  return panel ? PanelHost::Current()->AddControl(*panel, type, desc, label) : nullptr;
}
extern "C" LWControl *SimPanNextControl(LWPanelID id, LWControl *control) {
  SimPanel *panel = LivePanel(id, "nextControl");
  if (!panel || panel->controls.empty())
    return nullptr;
  // A null control starts the walk, and passing back the record just received continues it in the
  // order of `controls`.
  if (!control)
    return &panel->controls.front()->record;
  // Stopping one short of the end keeps `i + 1` in range. The last control therefore falls out of
  // the loop and yields null, just like a control that belongs to another panel.
  for (size_t i = 0; i + 1 < panel->controls.size(); ++i)
    if (&panel->controls[i]->record == control)
      return &panel->controls[i + 1]->record;
  return nullptr;
}

extern "C" void SimPanDestroyControl(LWControl *record) {
  PanelHost *host = PanelHost::Current();
  if (!host)
    return;
  // The record is looked up before use, so destroying a control twice ends as a stale-handle line
  // in the log. A null record is ignored without one.
  if (SimControl *control = host->Control(record))
    host->DestroyControl(*control);
  else if (record)
    host->RecordStale("destroyControl of an unknown control");
}

// --- Drawing functions on panels -----------------------------------------------------------------

Surface *PanelSurface(LWPanelID id) {
  // The functions that paint get their surface here, so one check covers them: on a dead id they
  // log "drawing of an unknown panel" and paint nothing.
  SimPanel *panel = LivePanel(id, "drawing");
  return panel ? &panel->surface : nullptr;
}
extern "C" void SimPanDrawPixel(LWPanelID id, int color, int x, int y) {
  if (Surface *s = PanelSurface(id))
    s->SetPixel(x, y, PaletteColor(color));
}
extern "C" void SimPanDrawRGBPixel(LWPanelID id, int r, int g, int b, int x, int y) {
  // The casts keep the low eight bits of each component, so 255 stays 255 but 256 becomes 0.
  // Callers have to pass values from 0 to 255 to get the colour they mean.
  if (Surface *s = PanelSurface(id))
    s->SetPixel(x, y, Rgb{uint8_t(r), uint8_t(g), uint8_t(b)});
}
extern "C" void SimPanDrawLine(LWPanelID id, int color, int x1, int y1, int x2, int y2) {
  if (Surface *s = PanelSurface(id))
    s->Line(x1, y1, x2, y2, PaletteColor(color));
}
extern "C" void SimPanDrawBox(LWPanelID id, int color, int x, int y, int w, int h) {
  if (Surface *s = PanelSurface(id))
    s->Box(x, y, w, h, PaletteColor(color));
}
extern "C" void SimPanDrawRGBBox(LWPanelID id, int r, int g, int b, int x, int y, int w, int h) {
  if (Surface *s = PanelSurface(id))
    s->Box(x, y, w, h, Rgb{uint8_t(r), uint8_t(g), uint8_t(b)});
}
extern "C" void SimPanDrawBorder(LWPanelID id, int indent, int x, int y, int w, int h) {
  if (Surface *s = PanelSurface(id)) {
    const Rgb c = indent ? Rgb{60, 60, 60} : Rgb{180, 180, 180};
    // The far edges lie at `x + w - 1` and `y + h - 1`, inside the box: x = 5 and w = 10 put the
    // right edge in column 14. All four sides share the one shade chosen by `indent`.
    s->Line(x, y, x + w - 1, y, c);
    s->Line(x, y + h - 1, x + w - 1, y + h - 1, c);
    s->Line(x, y, x, y + h - 1, c);
    s->Line(x + w - 1, y, x + w - 1, y + h - 1, c);
  }
}
// Text measures don't depend on the panel, so the id is not checked and measuring with a dead id
// leaves no trace in the log. The height ignores the text as well.
extern "C" int SimPanTextWidth(LWPanelID, const char *text) {
  return TextWidth(text);
}
extern "C" int SimPanTextHeight(LWPanelID, const char *) {
  return kTextHeight;
}
extern "C" void SimPanDrawText(LWPanelID id, const char *text, int color, int x, int y) {
  if (Surface *s = PanelSurface(id))
    s->Text(x, y, text, PaletteColor(color));
}
extern "C" const LWDisplayMetrics *SimPanDispMetrics() {
  return &PanelHost::Metrics();
}

} // namespace

// --- PanelHost: records and lookups --------------------------------------------------------------

void FillRasterFuncs(LWRasterFuncs &funcs);
void FillMenuFuncs(LWPanelMenuFuncs &funcs);
void FillXPanelFuncs(LWXPanelFuncs &funcs);

PanelHost::PanelHost(Host &host) : m_host(host) {
  // The functions are assigned by position, so this order must follow the order of the members in
  // the record. Two entries with the same signature could be swapped without the compiler
  // noticing.
  m_drawFuncs = {SimPanDrawPixel,  SimPanDrawRGBPixel, SimPanDrawLine,  SimPanDrawBox,
                 SimPanDrawRGBBox, SimPanDrawBorder,   SimPanTextWidth, SimPanTextHeight,
                 SimPanDrawText,   SimPanDispMetrics};
  m_panelFuncs.create = SimPanCreate;
  m_panelFuncs.destroy = SimPanDestroy;
  m_panelFuncs.open = SimPanOpen;
  m_panelFuncs.handle = SimPanHandle;
  m_panelFuncs.draw = SimPanDraw;
  m_panelFuncs.close = SimPanClose;
  m_panelFuncs.get = SimPanGet;
  m_panelFuncs.set = SimPanSet;
  m_panelFuncs.addControl = SimPanAddControl;
  m_panelFuncs.nextControl = SimPanNextControl;
  m_panelFuncs.destroyControl = SimPanDestroyControl;
  // The panel record points at a member of this same object, so the pointer modules receive
  // through it is good for as long as this PanelHost lives.
  m_panelFuncs.drawFuncs = &m_drawFuncs;
  FillRasterFuncs(m_rasterFuncs);
  FillMenuFuncs(m_menuFuncs);
  FillXPanelFuncs(m_xpanelFuncs);
}

PanelHost::~PanelHost() = default;

const LWDisplayMetrics &PanelHost::Metrics() {
  static const LWDisplayMetrics kMetrics{1280, 1024, 1, 1, 256, 24, kTextHeight, 11};
  return kMetrics;
}

void PanelHost::Log(const std::string &line) {
  m_host.Log().Add(line);
}

void PanelHost::AddProblem(const std::string &problem) {
  // The problem is stored before the handler is called, so a handler that looks at the stored list
  // already finds it there.
  m_problems.push_back(problem);
  if (m_problemHandler)
    m_problemHandler(problem);
}

void PanelHost::RecordStale(const std::string &what) {
  Log("stale handle: " + what);
}

SimPanel *PanelHost::Panel(LWPanelID id) {
  // Only addresses are compared and `id` is not dereferenced. That is what lets callers test an id
  // after a callback may have destroyed its panel.
  for (auto &p : m_panels)
    if (p.get() == id)
      return p.get();
  return nullptr;
}

SimPanel *PanelHost::FindPanel(const std::string &title) {
  SimPanel *closed = nullptr;
  // The search runs from the newest panel to the oldest and an open one wins. With an old open
  // "Info" and two newer closed ones, the open one is returned; if all three are closed, the
  // newest is.
  for (auto it = m_panels.rbegin(); it != m_panels.rend(); ++it)
    if ((*it)->title == title) {
      if ((*it)->open)
        return it->get();
      if (!closed)
        closed = it->get();
    }
  return closed;
}

SimControl *PanelHost::FindControl(SimPanel &panel, const std::string &labelOrIndex) {
  for (auto &c : panel.controls)
    if (c->label == labelOrIndex)
      return c.get();
  // Labels are tried first, so a control actually labelled "#2" beats the index form. Otherwise
  // "#2" is the third control, since the index counts from 0, and an index past the end finds
  // nothing.
  if (labelOrIndex.size() > 1 && labelOrIndex[0] == '#') {
    const size_t index = std::strtoul(labelOrIndex.c_str() + 1, nullptr, 10);
    if (index < panel.controls.size())
      return panel.controls[index].get();
  }
  return nullptr;
}

// --- Panel lifecycle -----------------------------------------------------------------------------

LWPanelID PanelHost::CreatePanel(const char *title) {
  auto panel = std::make_unique<SimPanel>();
  panel->title = title ? title : "";
  panel->w = 200;
  panel->h = 100;
  panel->surface.Resize(panel->w, panel->h);
  m_panels.push_back(std::move(panel));
  // The id is the address of the SimPanel itself. It stays the same when the vector grows, because
  // the vector holds pointers and not the panels.
  return m_panels.back().get();
}

void PanelHost::DestroyPanel(LWPanelID id) {
  SimPanel *panel = Panel(id);
  // Closing comes first, while the panel is still in the list, so that its close callback runs
  // with an id that lookups accept.
  if (panel->open)
    ClosePanel(*panel);
  // The module may still hold its controls: their records stay readable, and are found stale.
  for (auto &c : panel->controls)
    m_deadControls.push_back(std::move(c));
  std::erase_if(m_panels, [&](const auto &p) { return p.get() == panel; });
}

void PanelHost::DestroyControl(SimControl &control) {
  auto &list = control.panel->controls;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &control) {
      // The control is moved to the dead list instead of being freed, so a record pointer kept by
      // the module can still be read. The loop must end after the erase, which invalidates `it`.
      m_deadControls.push_back(std::move(*it));
      list.erase(it);
      return;
    }
}

int PanelHost::OpenPanel(LWPanelID id, int flags) {
  SimPanel &panel = *Panel(id);
  // Opening an open panel counts as success but changes nothing: the old flags stay, openCount
  // doesn't rise and the open callback is not run again.
  if (panel.open)
    return 1;
  panel.flags = flags;
  panel.open = true;
  panel.buttonDown = false;
  ++panel.openCount;
  // The limits come before the window is made and before the open callback, so both see the final
  // size.
  ApplyLimits(panel);
  OpenPanelWindow(panel);
  Log("panel open " + QuoteText(panel.title) + " " + std::to_string(flags));
  if (panel.openFn)
    panel.openFn(&panel, panel.userData);
  // The open callback may have closed or destroyed the panel. The lookup has to stand before
  // `panel.open`, because the reference is dead once the panel is destroyed.
  if (Panel(id) && panel.open)
    Draw(panel, DR_RENDER);
  if (!(flags & PANF_BLOCKING))
    return 1;
  if (!Panel(id) || !panel.open)
    return 0;
  // Dialogs can nest, as a script may open another blocking panel. The last entry is the one being
  // answered, which CloseByUser relies on, so the push and the pop below must stay paired.
  m_blocking.push_back(&panel);
  // The first script with this title is taken, so several scripts queued for one title answer its
  // successive openings in the order they were added.
  const auto script = std::find_if(m_scripts.begin(), m_scripts.end(),
                                   [&](const auto &s) { return s.first == panel.title; });
  bool ok = false;
  if (script == m_scripts.end()) {
    // A dialog without a script doesn't wait: it is recorded, reported as a problem and then
    // closed as if cancelled, since `ok` is still false.
    Log("dialog " + QuoteText(panel.title) + " unanswered");
    m_unanswered.push_back(panel.title);
    AddProblem("no script answered the dialog \"" + panel.title + "\"");
  } else {
    // The script is moved out and erased before it runs. It may queue scripts or open dialogs
    // itself, which changes m_scripts and would invalidate the iterator; erasing first also means
    // it answers one opening only.
    DialogScript run = std::move(script->second);
    m_scripts.erase(script);
    ok = run(panel);
  }
  m_blocking.pop_back();
  if (!Panel(id) || !panel.open)
    return 0; // the module closed or destroyed it inside the script
  Log("dialog " + QuoteText(panel.title) + " answered " + (ok ? "OK" : "Cancel"));
  ClosePanel(panel);
  return ok ? 1 : 0;
}

void PanelHost::ClosePanel(SimPanel &panel) {
  if (!panel.open)
    return;
  // The state is cleared before the close callback runs, so a callback that closes the panel again
  // returns at the test above instead of recursing.
  panel.open = false;
  panel.buttonDown = false;
  ClosePanelWindow(panel);
  Log("panel close " + QuoteText(panel.title));
  if (panel.closeFn)
    panel.closeFn(&panel, panel.userData);
}

void PanelHost::ScriptDialog(const std::string &title, DialogScript script) {
  m_scripts.emplace_back(title, std::move(script));
}

std::vector<std::string> PanelHost::PendingScriptTitles() const {
  std::vector<std::string> titles;
  for (const auto &script : m_scripts)
    titles.push_back(script.first);
  return titles;
}

void PanelHost::ApplyLimits(SimPanel &panel) {
  // A limit of zero or less means no limit. The maximum is applied after the minimum and wins a
  // conflict: width 200 with minimum 300 and maximum 250 becomes 300, then 250.
  if (panel.minW > 0)
    panel.w = std::max(panel.w, panel.minW);
  if (panel.minH > 0)
    panel.h = std::max(panel.h, panel.minH);
  if (panel.maxW > 0)
    panel.w = std::min(panel.w, panel.maxW);
  if (panel.maxH > 0)
    panel.h = std::min(panel.h, panel.maxH);
  if (panel.surface.Width() != panel.w || panel.surface.Height() != panel.h)
    panel.surface.Resize(panel.w, panel.h);
}

// --- Panel tags ----------------------------------------------------------------------------------

void PanelHost::SetPanelTag(SimPanel &panel, int tag, void *value) {
  // Sizes and positions come as a pointer to an int; the other tags pass the pointer itself.
  const bool isNumber = tag <= PAN_H || (tag >= PAN_MINW && tag <= PAN_MAXH);
  // A null pointer counts as 0 for the number tags, which for the four limits means that the limit
  // is lifted.
  const int number = isNumber && value ? *static_cast<int *>(value) : 0;
  std::string call = "set " + std::to_string(tag);
  switch (tag) {
  case PAN_X:
    panel.x = number;
    break;
  case PAN_Y:
    panel.y = number;
    break;
  case PAN_W:
    panel.w = number;
    break;
  case PAN_H:
    panel.h = number;
    break;
  case PAN_MINW:
    panel.minW = number;
    break;
  case PAN_MINH:
    panel.minH = number;
    break;
  case PAN_MAXW:
    panel.maxW = number;
    break;
  case PAN_MAXH:
    panel.maxH = number;
    break;
  case PAN_USERDATA:
    panel.userData = value;
    break;
  case PAN_USERDRAW:
    panel.drawFn = reinterpret_cast<LWPanDrawFunc *>(value);
    break;
  case PAN_USEROPEN:
    panel.openFn = reinterpret_cast<LWPanHookFunc *>(value);
    break;
  case PAN_USERCLOSE:
    panel.closeFn = reinterpret_cast<LWPanHookFunc *>(value);
    break;
  case PAN_USERACTIVATE:
    panel.activateFn = reinterpret_cast<LWPanHookFunc *>(value);
    break;
  case PAN_USERKEYS:
    panel.keyDownFn = reinterpret_cast<LWPanKeyFunc *>(value);
    break;
  case PAN_USERKEYUPS:
    panel.keyUpFn = reinterpret_cast<LWPanKeyFunc *>(value);
    break;
  case PAN_MOUSEBUTTON:
    panel.buttonFn = reinterpret_cast<LWPanMouseFunc *>(value);
    break;
  case PAN_MOUSEMOVE:
    panel.moveFn = reinterpret_cast<LWPanMouseFunc *>(value);
    break;
  case PAN_MOUSEWHEEL:
    panel.wheelFn = reinterpret_cast<LWPanWheelFunc *>(value);
    break;
  case PAN_USERRESIZE:
    panel.resizeFn = reinterpret_cast<LWPanResizeFunc *>(value);
    break;
  case PAN_TO_FRONT:
    Log("panel front " + QuoteText(panel.title));
    break;
  // An unknown tag changes nothing, yet it is still recorded in tagCalls below.
  default:
    break;
  }
  if (isNumber)
    call += " " + std::to_string(number);
  panel.tagCalls.push_back(call);
  // A new size or limit takes effect at once: a minimum width of 300 set on a panel 200 wide
  // widens it to 300. The surface follows, but there is no redraw and no resize callback.
  if (isNumber && tag != PAN_X && tag != PAN_Y)
    ApplyLimits(panel);
}

void PanelHost::GetPanelTag(SimPanel &panel, int tag, void *value) {
  panel.tagCalls.push_back("get " + std::to_string(tag));
  int *number = static_cast<int *>(value);
  switch (tag) {
  case PAN_X:
    *number = panel.x;
    break;
  case PAN_Y:
    *number = panel.y;
    break;
  case PAN_W:
    *number = panel.w;
    break;
  case PAN_H:
    *number = panel.h;
    break;
  case PAN_MINW:
    *number = panel.minW;
    break;
  case PAN_MINH:
    *number = panel.minH;
    break;
  case PAN_MAXW:
    *number = panel.maxW;
    break;
  case PAN_MAXH:
    *number = panel.maxH;
    break;
  case PAN_USERDATA:
    *static_cast<void **>(value) = panel.userData;
    break;
  // The module receives a pointer into the panel's own string, which is valid until the title
  // changes or the panel is destroyed.
  case PAN_TITLE:
    *static_cast<const char **>(value) = panel.title.c_str();
    break;
  default:
    break;
  }
}

// --- User actions --------------------------------------------------------------------------------

void PanelHost::Draw(SimPanel &panel, int mode) {
  if (!panel.open)
    return;
  LWPanelID id = &panel;
  // The background wipes the last picture, then the controls are painted, and the module's draw
  // callback comes last so that its output lies on top.
  panel.surface.Box(0, 0, panel.w, panel.h, kBackground);
  // Erased controls stay hidden, so that two controls may share one place.
  for (size_t i = 0; i < panel.controls.size() && Panel(id); ++i)
    if (panel.controls[i]->drawMode != DR_ERASE)
      DrawNativeControl(*panel.controls[i], panel.controls[i]->drawMode);
  if (Panel(id) && panel.drawFn)
    panel.drawFn(id, panel.userData, mode);
}

void PanelHost::Activate(SimPanel &panel) {
  if (panel.open && panel.activateFn)
    panel.activateFn(&panel, panel.userData);
}

void PanelHost::Mouse(SimPanel &panel, LWPanMouseFunc *fn, int qualifiers, int x, int y) {
  // Mouse callbacks depend on PANF_MOUSETRAP in the flags of the last opening. Without it the
  // event is dropped silently.
  if (panel.open && fn && (panel.flags & PANF_MOUSETRAP))
    fn(&panel, panel.userData, qualifiers, x, y);
}

void PanelHost::Press(SimPanel &panel, int x, int y, int button, int modifiers) {
  // The held button is remembered even if no callback takes the press, because Drag and Release
  // build their qualifiers from it.
  panel.buttonDown = true;
  panel.button = button & LWMQ_BUTTONS;
  Mouse(panel, panel.buttonFn, LWMQ_DOWN | (button & LWMQ_BUTTONS) | modifiers, x, y);
}

void PanelHost::Drag(SimPanel &panel, int x, int y, int modifiers) {
  // With a button held this sends LWMQ_DOWN and that button along with the modifiers. Without one
  // it sends the same as Move.
  Mouse(panel, panel.moveFn, (panel.buttonDown ? LWMQ_DOWN | panel.button : 0) | modifiers, x, y);
}

void PanelHost::Move(SimPanel &panel, int x, int y, int modifiers) {
  Mouse(panel, panel.moveFn, modifiers, x, y);
}

void PanelHost::Release(SimPanel &panel, int x, int y, int modifiers) {
  panel.buttonDown = false;
  // The qualifiers name the button of the last Press but lack LWMQ_DOWN, which is how the shared
  // button callback tells a release from a press.
  Mouse(panel, panel.buttonFn, panel.button | modifiers, x, y);
}

void PanelHost::Wheel(SimPanel &panel, int amount, int x, int y) {
  if (panel.open && panel.wheelFn && (panel.flags & PANF_MOUSETRAP))
    panel.wheelFn(&panel, panel.userData, amount, x, y);
}

int PanelHost::Key(SimPanel &panel, int code, bool down) {
  LWPanKeyFunc *fn = down ? panel.keyDownFn : panel.keyUpFn;
  return panel.open && fn ? fn(&panel, panel.userData, code) : 0;
}

void PanelHost::Resize(SimPanel &panel, int w, int h) {
  panel.w = w;
  panel.h = h;
  // The limits may change the requested size, so the callback below is given the panel's resulting
  // size and not the arguments. A closed panel keeps the new size for its next opening.
  ApplyLimits(panel);
  if (!panel.open)
    return;
  if (panel.resizeFn)
    panel.resizeFn(&panel, panel.userData, panel.w, panel.h);
  // The resize callback may destroy the panel. Only its address is used for this test, and Draw
  // itself skips a panel that was merely closed.
  if (Panel(&panel))
    Draw(panel, DR_RENDER);
}

void PanelHost::CloseByUser(SimPanel &panel, bool ok) {
  if (!panel.open)
    return;
  // Only the innermost running dialog is held open here. Other open panels, including an outer
  // dialog whose script is still running, are closed directly.
  if (!m_blocking.empty() && m_blocking.back() == &panel) {
    // Inside a script: the script's answer decides; this only records the wish.
    Log("dialog " + QuoteText(panel.title) + " closed by the user with " + (ok ? "OK" : "Cancel"));
    return;
  }
  ClosePanel(panel);
}

} // namespace sim
