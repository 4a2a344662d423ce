// Scenario verbs of the character select views: gestures at canvas coordinates, the popups of
// the view, keys, the wheel and screenshots of the canvas (docs/layout-sim.md).
#include "Host.h"
#include "ParseInt.h"
#include "Scenario.h"

#include <kzviewinfo.h>

namespace sim {

namespace {

// Controls of a view in the order the view adds them.
enum ViewControl {
  // The values are indices into the view's control list, so they must change together with the
  // order in which the view adds its controls. The gaps are positions that the verbs here do not
  // address.
  kCharacterPopup = 0,
  kTabPopup = 1,
  kCloneSelector = 3,
  kModePopup = 7,
  kCanvas = 10
};

const char kViewTitle[] = "KZ:CharSelectManager(";

// The open view made last.
SimPanel *FindView(Host &host) {
  // Searches from the back so that the newest panel wins; closed panels and panels whose title
  // does not begin with the prefix are passed over. The result is null when none is left.
  const auto &panels = host.Panels().Panels();
  for (auto it = panels.rbegin(); it != panels.rend(); ++it)
    if ((*it)->open && (*it)->title.rfind(kViewTitle, 0) == 0)
      return it->get();
  return nullptr;
}

// Only the upper bound is tested, so the index must not be negative. A view with fewer controls
// gives null, which callers have to handle.
SimControl *ViewControlAt(SimPanel &view, int index) {
  return index < int(view.controls.size()) ? view.controls[size_t(index)].get() : nullptr;
}

struct CanvasPoint {
  SimPanel *view = nullptr;
  int x = 0, y = 0; // panel coordinates
};

// The view and the panel position of the canvas point in words[first], words[first + 1].
std::string ReadPoint(VerbCall &c, size_t first, CanvasPoint &point) {
  int xy[2];
  if (auto e = ReadInts(c, first, 2, xy, "usage: " + c.verb + " <x> <y> at canvas coordinates ...");
      !e.empty())
    return e;
  point.view = FindView(c.host);
  SimControl *canvas = point.view ? ViewControlAt(*point.view, kCanvas) : nullptr;
  if (!canvas)
    return "no character select view is open";
  point.x = canvas->HotX() + xy[0];
  point.y = canvas->y + xy[1];
  return "";
}

using Gesture = void (*)(PanelHost &host, const CanvasPoint &p, int button, int modifiers);

void AddGesture(Scenario &s, const char *name, Gesture gesture) {
  s.SetVerb(name, [gesture](VerbCall &c) {
    CanvasPoint p;
    int button = LWMQ_LEFT, modifiers = 0;
    std::string error = ReadPoint(c, 0, p);
    if (error.empty())
      error = ParseMouseWords(c, 2, button, modifiers);
    if (error.empty())
      gesture(c.host.Panels(), p, button, modifiers);
    return error;
  });
}

void AddGestureVerbs(Scenario &s) {
  AddGesture(s, "view-click", [](PanelHost &h, const CanvasPoint &p, int button, int mods) {
    h.Press(*p.view, p.x, p.y, button, mods);
    h.Release(*p.view, p.x, p.y, mods);
  });
  AddGesture(s, "view-press", [](PanelHost &h, const CanvasPoint &p, int button, int mods) {
    h.Press(*p.view, p.x, p.y, button, mods);
  });
  AddGesture(s, "view-drag", [](PanelHost &h, const CanvasPoint &p, int, int mods) {
    h.Drag(*p.view, p.x, p.y, mods);
  });
  AddGesture(s, "view-release", [](PanelHost &h, const CanvasPoint &p, int, int mods) {
    h.Release(*p.view, p.x, p.y, mods);
  });
  s.SetVerb("view-band", [](VerbCall &c) {
    CanvasPoint from, to;
    int button = LWMQ_LEFT, modifiers = 0;
    std::string error = ReadPoint(c, 0, from);
    if (error.empty())
      error = ReadPoint(c, 2, to);
    if (error.empty())
      error = ParseMouseWords(c, 4, button, modifiers);
    if (!error.empty())
      return error;
    PanelHost &h = c.host.Panels();
    h.Press(*from.view, from.x, from.y, LWMQ_LEFT, modifiers);
    h.Drag(*from.view, (from.x + to.x) / 2, (from.y + to.y) / 2, modifiers);
    h.Drag(*from.view, to.x, to.y, modifiers);
    h.Release(*from.view, to.x, to.y, modifiers);
    return std::string();
  });
}

void AddControlVerbs(Scenario &s) {
  s.SetVerb("view-pick", [](VerbCall &c) {
    static const struct {
      const char *what;
      int control;
    } kPopups[] = {{"character", kCharacterPopup},
                   {"tab", kTabPopup},
                   {"clone", kCloneSelector},
                   {"mode", kModePopup}};
    SimPanel *view = FindView(c.host);
    if (!view)
      return std::string("no character select view is open");
    for (const auto &popup : kPopups) {
      if (c.words.size() != 2 || c.words[0] != popup.what)
        continue;
      SimControl *control = ViewControlAt(*view, popup.control);
      if (control && control->Erased())
        return "the view's " + c.words[0] + " popup is hidden";
      if (control && control->Ghosted())
        return "the view's " + c.words[0] + " popup is ghosted";
      if (!control || !c.host.Panels().SetControlValue(*control, c.words[1]))
        return "the view's " + c.words[0] + " popup does not take " + c.words[1];
      return std::string();
    }
    return std::string("usage: view-pick character|tab|clone|mode <index>");
  });
  s.SetVerb("view-key", [](VerbCall &c) {
    int code = 0;
    SimPanel *view = FindView(c.host);
    if (!view)
      return std::string("no character select view is open");
    if (c.words.size() != 2 || (c.words[0] != "down" && c.words[0] != "up"))
      return c.words.size() > 2 ? LeftOver(c, 2) : std::string("usage: view-key down|up <code>");
    if (!ParseWholeInt(c.words[1], code))
      return NotANumber(c, c.words[1]);
    const int used = c.host.Panels().Key(*view, code, c.words[0] == "down");
    c.host.Log().Add("view key " + c.words[0] + " " + c.words[1] + " -> " + std::to_string(used));
    return std::string();
  });
  s.SetVerb("view-wheel", [](VerbCall &c) {
    int amount = 0;
    SimPanel *view = FindView(c.host);
    if (!view)
      return std::string("no character select view is open");
    if (auto e = ReadOnlyInts(c, 0, 1, &amount, "usage: view-wheel <amount>"); !e.empty())
      return e;
    c.host.Panels().Wheel(*view, amount, 0, 0);
    return std::string();
  });
  s.SetVerb("view-screenshot", [](VerbCall &c) {
    SimPanel *view = FindView(c.host);
    SimControl *canvas = view ? ViewControlAt(*view, kCanvas) : nullptr;
    if (!canvas)
      return std::string("no character select view is open");
    if (c.words.empty() || c.words.size() > 2 || (c.words.size() == 2 && c.words[1] != "canvas"))
      return std::string("usage: view-screenshot <file.png> [canvas]");
    const bool written = c.words.size() == 2
                             ? view->surface.SavePng(c.words[0], canvas->HotX(), canvas->y,
                                                     canvas->hotW, canvas->hotH)
                             : view->surface.SavePng(c.words[0]);
    if (!written)
      return "cannot write " + c.words[0];
    c.host.Log().Add("view screenshot " + EscapeText(c.words[0]));
    return std::string();
  });
}

// --- show-buttons: the view's buttons as the module keeps them -----------------------------------

std::string Number(double value) {
  return ExactNumber(value);
}

std::string Rgb(const unsigned char (&c)[3]) {
  return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

// The context is the Host that show-buttons puts into the sink. A null character or tab is logged
// as the bare word null, which keeps it distinct from an empty name in quotes.
void LogView(void *context, const char *character, const char *tab, int count) {
  static_cast<Host *>(context)->Log().Add("view " + QuoteText(character) + " " + QuoteText(tab) +
                                          " buttons " + std::to_string(count));
}

// Each button takes one line, with its text lines indented further below it, so the order of the
// log shows which button they belong to.
void LogButton(void *context, int index, const KZButtonInfo *b) {
  Transcript &log = static_cast<Host *>(context)->Log();
  log.Add("  button " + std::to_string(index) + " " + QuoteText(b->label) + " u " + Number(b->u) +
          " v " + Number(b->v) + " w " + std::to_string(b->w) + " h " + std::to_string(b->h) +
          " tcol " + Rgb(b->tcol) + " ncol " + Rgb(b->ncol) + " nalp " + Number(b->nalp) +
          " scol " + Rgb(b->scol) + " salp " + Number(b->salp) + " unsel " +
          std::to_string(b->unsel) + " clone " + std::to_string(b->clone) + " lines " +
          std::to_string(b->lineCount));
  for (int i = 0; i < b->lineCount; ++i)
    log.Add("    line " + QuoteText(b->lines[i]));
}

// --- show-state: what a view or a pose clip main panel keeps ------------------------------------

std::string Counted(int count, const char *const *texts) {
  std::string line = " " + std::to_string(count);
  for (int i = 0; i < count; ++i)
    line += std::string(" ") + texts[i];
  return line;
}

void LogSelection(void *context, const int *indices, int count) {
  std::string line = "  selection";
  for (int i = 0; i < count; ++i)
    line += " " + std::to_string(indices[i]);
  static_cast<Host *>(context)->Log().Add(line + (count ? "" : " none"));
}

void LogHistory(void *context, const char *list, int count, const char *const *kinds) {
  static_cast<Host *>(context)->Log().Add(std::string("  ") + list + Counted(count, kinds));
}

void LogTool(void *context, const KZToolInfo *tool) {
  Transcript &log = static_cast<Host *>(context)->Log();
  if (!tool) {
    log.Add("  tool none");
    return;
  }
  log.Add("  tool " + QuoteText(tool->name) + " anchor " + std::to_string(tool->anchorX) + " " +
          std::to_string(tool->anchorY) + " mode " + std::to_string(tool->mode) + " box " +
          std::to_string(tool->box[0]) + " " + std::to_string(tool->box[1]) + " " +
          std::to_string(tool->box[2]) + " " + std::to_string(tool->box[3]) + " buttons " +
          std::to_string(tool->buttonCount));
  static const char *const kKinds[] = {"button", "checkbox", "handle"};
  for (int i = 0; i < tool->widgetCount; ++i) {
    const KZToolWidgetInfo &w = tool->widgets[i];
    log.Add("    widget " + std::to_string(i) + " " +
            (w.kind >= 0 && w.kind < 3 ? kKinds[w.kind] : "unknown") + " " + QuoteText(w.label) +
            " at " + std::to_string(w.x) + " " + std::to_string(w.y) + " size " +
            std::to_string(w.w) + " " + std::to_string(w.h) + " value " + std::to_string(w.value) +
            " relative " + std::to_string(w.relative));
  }
}

void AddInspectionVerbs(Scenario &s) {
  s.SetVerb("show-state", [](VerbCall &c) {
    if (c.words.empty())
      return std::string("usage: show-state \"<panel>\"");
    if (auto e = LeftOver(c, 1); !e.empty())
      return e;
    SimPanel *panel = NamedPanel(c.host.Panels(), c.words[0]);
    if (!panel)
      return "no panel " + QuoteText(c.words[0].c_str());
    auto *describe =
        reinterpret_cast<KZDescribeStateFunc *>(c.host.ModuleSymbol(KZ_DESCRIBESTATE_NAME));
    if (!describe)
      return std::string("the module has no " KZ_DESCRIBESTATE_NAME);
    c.host.Log().Add("state " + QuoteText(panel->title));
    const KZStateSink sink{&c.host, LogSelection, LogHistory, LogTool};
    if (!describe(panel->Id(), &sink))
      return "the module keeps no view or main panel of the panel " + QuoteText(panel->title);
    return std::string();
  });
  s.SetVerb("show-buttons", [](VerbCall &c) {
    if (auto e = LeftOver(c, 1); !e.empty())
      return e;
    SimPanel *view = c.words.empty() ? FindView(c.host) : NamedPanel(c.host.Panels(), c.words[0]);
    if (!view || !view->open)
      return c.words.empty() ? std::string("no character select view is open")
                             : "no open panel " + QuoteText(c.words[0].c_str());
    auto *describe =
        reinterpret_cast<KZDescribeViewFunc *>(c.host.ModuleSymbol(KZ_DESCRIBEVIEW_NAME));
    if (!describe)
      return std::string("the module has no " KZ_DESCRIBEVIEW_NAME);
    const KZViewSink sink{&c.host, LogView, LogButton};
    if (!describe(view->Id(), &sink))
      return "the module knows no view of the panel " + QuoteText(view->title);
    return std::string();
  });
}

} // namespace

void AddViewVerbs(Scenario &s) {
  AddGestureVerbs(s);
  AddControlVerbs(s);
  AddInspectionVerbs(s);
}

} // namespace sim
