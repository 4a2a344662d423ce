// Scenario verbs of the simulated panels: mouse, wheel and key events at panel coordinates,
// control actions, menu choices, scripts for blocking dialogs, XPanel buttons and screenshots.
#include "Host.h"
#include "ParseInt.h"
#include "Requesters.h"
#include "Scenario.h"

#include <cstdlib>
#include <utility>

namespace sim {

SimPanel *NamedPanel(PanelHost &host, const std::string &name) {
  // The whole name is tried as a title first, so a panel whose title really contains '#' is found
  // before the suffix is given a meaning.
  if (SimPanel *panel = host.FindPanel(name))
    return panel;
  // The last '#' separates title and number, so "Slot#2#3" asks for the third panel titled
  // "Slot#2".
  const size_t hash = name.rfind('#');
  int n = 0;
  // The test for a missing '#' must come first, since `hash + 1` makes sense only when there is
  // one. Text that is no whole number, and numbers below 1, find nothing.
  if (hash == std::string::npos || !ParseWholeInt(name.substr(hash + 1), n, 10) || n < 1)
    return nullptr;
  const std::string title = name.substr(0, hash);
  const auto &panels = host.Panels();
  // Counting starts at the newest panel and skips closed ones. With three open "Info" panels
  // created as A, B and C, "Info#1" is C and "Info#3" is A. `--n` stands last so that it counts
  // matches only.
  for (auto it = panels.rbegin(); it != panels.rend(); ++it)
    if ((*it)->open && (*it)->title == title && --n == 0)
      return it->get();
  return nullptr;
}

namespace {

SimPanel *OpenPanel(VerbCall &c, std::string &error) {
  // The first word of a panel verb names the panel. NamedPanel may return a closed one, which gets
  // its own message below, so a scenario can tell a wrong title from a closed panel.
  SimPanel *panel = c.words.empty() ? nullptr : NamedPanel(c.host.Panels(), c.words[0]);
  if (!panel)
    error = "no panel \"" + (c.words.empty() ? std::string() : c.words[0]) + "\"";
  else if (!panel->open)
    error = "panel \"" + panel->title + "\" is not open";
  // An empty `error` means success, so the caller must pass in an empty string; text left in it
  // would hide a panel that was found.
  return error.empty() ? panel : nullptr;
}

SimControl *Control(VerbCall &c, SimPanel &panel, std::string &error) {
  SimControl *control =
      c.words.size() > 1 ? c.host.Panels().FindControl(panel, c.words[1]) : nullptr;
  // `error` is written only on failure, which lets the verbs return the same string afterwards as
  // their result.
  if (!control)
    error = "panel \"" + panel.title + "\" has no control \"" +
            (c.words.size() > 1 ? c.words[1] : std::string()) + "\"";
  return control;
}

// Why the user cannot act on the control: hidden, ghosted, or `otherwise`.
std::string Refusal(const SimControl &control, const std::string &otherwise) {
  const std::string name = "control " + QuoteText(control.label);
  // Hidden is tested before ghosted, so a control that is both is reported as hidden.
  if (control.Erased())
    return name + " is hidden";
  if (control.Ghosted())
    return name + " is ghosted";
  return name + " " + otherwise;
}

// Splits a dialog script at semicolons outside double quotes.
std::vector<std::string> ScriptLines(const std::string &text) {
  // The list starts with one empty line so that `lines.back()` is valid from the first character.
  // Empty text therefore gives one empty line, and a closing semicolon adds an empty one at the
  // end.
  std::vector<std::string> lines(1);
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    // Inside quotes a backslash and the character after it are copied together, so an escaped
    // quote doesn't end the quoted part. The backslash is kept because the line is parsed again
    // when it is played.
    if (ch == '\\' && quoted && i + 1 < text.size()) {
      lines.back() += ch;
      lines.back() += text[++i];
      continue;
    }
    if (ch == '"')
      quoted = !quoted;
    // For example, `press "A;B" 1 2; release "A;B" 1 2` is cut only at the middle semicolon. The
    // second line keeps its leading space.
    if (ch == ';' && !quoted)
      lines.emplace_back();
    else
      lines.back() += ch;
  }
  return lines;
}

// The rest of the line after the first `count` words.
std::string RestAfterWords(const std::string &rest, size_t count) {
  // This works on the raw text, because the rest must keep its quotes and escapes. From `"My Box"
  // ok button "P" "Go"` with a count of 2 it returns ` button "P" "Go"`, leading space included.
  size_t i = 0;
  for (size_t w = 0; w < count; ++w) {
    while (i < rest.size() && rest[i] == ' ')
      ++i;
    if (i < rest.size() && rest[i] == '"') {
      // An escaped character is stepped over, so a quote behind a backslash doesn't end the word.
      // An unclosed quote can carry `i` past the end, which the test before `substr` catches.
      for (++i; i < rest.size() && rest[i] != '"'; ++i)
        if (rest[i] == '\\')
          ++i;
      ++i;
    } else {
      while (i < rest.size() && rest[i] != ' ')
        ++i;
    }
  }
  return i < rest.size() ? rest.substr(i) : "";
}

using PanelAction = std::string (*)(VerbCall &c, SimPanel &panel);

void AddPanelVerb(Scenario &s, const std::string &name, PanelAction action) {
  // The action runs only when the first word names an open panel, so actions read their own
  // arguments from word 1 on. They return an empty string for success and a message otherwise.
  s.SetVerb(name, [action](VerbCall &c) {
    std::string error;
    SimPanel *panel = OpenPanel(c, error);
    return panel ? action(c, *panel) : error;
  });
}

std::string MouseVerb(VerbCall &c, SimPanel &p, int which) {
  int xy[2];
  // Left is the button unless a word says otherwise. Press alone passes it on: the other three
  // verbs accept a button word but don't use it, and Release reports the button that was pressed.
  int button = LWMQ_LEFT, modifiers = 0;
  const std::string usage =
      "usage: " + c.verb + " \"<panel>\" <x> <y> [left|middle|right] [ctrl] [shift]";
  // The coordinates are words 1 and 2; whatever follows from word 3 on must be a button or a
  // modifier key.
  if (auto e = ReadInts(c, 1, 2, xy, usage); !e.empty())
    return e;
  if (auto e = ParseMouseWords(c, 3, button, modifiers); !e.empty())
    return e;
  PanelHost &h = c.host.Panels();
  if (which == 0)
    h.Press(p, xy[0], xy[1], button, modifiers);
  else if (which == 1)
    h.Drag(p, xy[0], xy[1], modifiers);
  else if (which == 2)
    h.Move(p, xy[0], xy[1], modifiers);
  else
    h.Release(p, xy[0], xy[1], modifiers);
  return "";
}

void AddMouseVerbs(Scenario &s) {
  AddPanelVerb(s, "press", [](VerbCall &c, SimPanel &p) { return MouseVerb(c, p, 0); });
  AddPanelVerb(s, "drag", [](VerbCall &c, SimPanel &p) { return MouseVerb(c, p, 1); });
  AddPanelVerb(s, "move", [](VerbCall &c, SimPanel &p) { return MouseVerb(c, p, 2); });
  AddPanelVerb(s, "release", [](VerbCall &c, SimPanel &p) { return MouseVerb(c, p, 3); });
  AddPanelVerb(s, "wheel", [](VerbCall &c, SimPanel &p) {
    int v[3];
    if (auto e = ReadOnlyInts(c, 1, 3, v, "usage: wheel \"<panel>\" <amount> <x> <y>"); !e.empty())
      return e;
    c.host.Panels().Wheel(p, v[0], v[1], v[2]);
    return std::string();
  });
  AddPanelVerb(s, "key", [](VerbCall &c, SimPanel &p) {
    int code = 0;
    const char *usage = "usage: key \"<panel>\" down|up <code>";
    if (c.words.size() < 2 || (c.words[1] != "down" && c.words[1] != "up"))
      return std::string(usage);
    if (auto e = ReadOnlyInts(c, 2, 1, &code, usage); !e.empty())
      return e;
    const int result = c.host.Panels().Key(p, code, c.words[1] == "down");
    // The callback's result goes into the log, so a scenario can check it. A panel without a
    // callback for that direction logs 0 too.
    c.host.Log().Add("panel key " + c.words[1] + " " + std::to_string(code) + " -> " +
                     std::to_string(result));
    return std::string();
  });
  AddPanelVerb(s, "resize", [](VerbCall &c, SimPanel &p) {
    int v[2];
    if (auto e = ReadOnlyInts(c, 1, 2, v, "usage: resize \"<panel>\" <width> <height>"); !e.empty())
      return e;
    // The panel's limits apply to these numbers, so its size afterwards can differ from what the
    // scenario asked for.
    c.host.Panels().Resize(p, v[0], v[1]);
    return std::string();
  });
  AddPanelVerb(s, "activate-panel", [](VerbCall &c, SimPanel &p) {
    if (auto e = LeftOver(c, 1); !e.empty())
      return e;
    c.host.Panels().Activate(p);
    return std::string();
  });
  AddPanelVerb(s, "draw-panel", [](VerbCall &c, SimPanel &p) {
    int mode = DR_RENDER;
    // The mode is optional and falls back to DR_RENDER. It is parsed only when it is the single
    // extra word; longer calls go on to the check for leftover words.
    if (c.words.size() == 2 && !ParseWholeInt(c.words[1], mode))
      return NotANumber(c, c.words[1]);
    if (auto e = LeftOver(c, 2); !e.empty())
      return e;
    c.host.Panels().Draw(p, mode);
    return std::string();
  });
  AddPanelVerb(s, "close-panel", [](VerbCall &c, SimPanel &p) {
    if (auto e = LeftOver(c, 1); !e.empty())
      return e;
    // On a dialog that is running its own script this logs the wish and leaves the panel open,
    // because the script's answer decides.
    c.host.Panels().CloseByUser(p);
    return std::string();
  });
}

void AddControlVerbs(Scenario &s) {
  AddPanelVerb(s, "button", [](VerbCall &c, SimPanel &p) {
    std::string error = LeftOver(c, 2);
    if (!error.empty())
      return error;
    SimControl *control = Control(c, p, error);
    // PressControl reports only that it failed; Refusal then works out the reason from the
    // control's state, with "cannot be pressed" as the last resort. The other control verbs below
    // mostly follow this pattern.
    if (control && !c.host.Panels().PressControl(*control))
      error = Refusal(*control, "cannot be pressed");
    return error;
  });
  AddPanelVerb(s, "set-value", [](VerbCall &c, SimPanel &p) {
    if (c.words.size() != 3)
      return std::string("usage: set-value \"<panel>\" \"<control>\" \"<value>\"");
    std::string error;
    SimControl *control = Control(c, p, error);
    if (control && !c.host.Panels().SetControlValue(*control, c.words[2]))
      error = Refusal(*control, "does not take " + QuoteText(c.words[2]));
    return error;
  });
  AddPanelVerb(s, "drag-slider", [](VerbCall &c, SimPanel &p) {
    // The size is tested before the subtraction because it is unsigned: one word minus two would
    // wrap to a huge count. Five words give three values, which are handed to the slider in a
    // single call.
    std::vector<int> values(c.words.size() > 2 ? c.words.size() - 2 : 0);
    const std::string usage = "usage: drag-slider \"<panel>\" \"<control>\" <value>...";
    if (values.empty())
      return usage;
    if (auto e = ReadInts(c, 2, values.size(), values.data(), usage); !e.empty())
      return e;
    std::string error;
    SimControl *control = Control(c, p, error);
    if (control && !c.host.Panels().DragSlider(*control, values))
      error = "control \"" + control->label + "\" is no slider that can be dragged";
    return error;
  });
  AddPanelVerb(s, "click-row", [](VerbCall &c, SimPanel &p) {
    int row = 0;
    // The number is checked before the control is looked up, so a call with both wrong reports the
    // number.
    if (auto e = ReadOnlyInts(c, 2, 1, &row, "usage: click-row \"<panel>\" \"<control>\" <row>");
        !e.empty())
      return e;
    std::string error;
    SimControl *control = Control(c, p, error);
    if (control && !c.host.Panels().ClickListRow(*control, row))
      error = Refusal(*control, "has no row " + c.words[2]);
    return error;
  });
  AddPanelVerb(s, "click-canvas", [](VerbCall &c, SimPanel &p) {
    int xy[2];
    if (auto e = ReadOnlyInts(c, 2, 2, xy, "usage: click-canvas \"<panel>\" \"<control>\" <x> <y>");
        !e.empty())
      return e;
    std::string error;
    SimControl *control = Control(c, p, error);
    if (control && !c.host.Panels().ClickCanvas(*control, xy[0], xy[1]))
      error = Refusal(*control, "is no canvas");
    return error;
  });
  AddPanelVerb(s, "show-panel", [](VerbCall &c, SimPanel &p) {
    if (auto e = LeftOver(c, 1); !e.empty())
      return e;
    c.host.Log().Add("panel " + QuoteText(p.title) + " at " + std::to_string(p.x) + " " +
                     std::to_string(p.y) + " size " + std::to_string(p.w) + " " +
                     std::to_string(p.h));
    // Ghosted is tested before erased, the reverse of Refusal, so a control for which both hold is
    // listed here as ghosted.
    for (auto &ctl : p.controls)
      c.host.Log().Add("  " + ctl->type + " " + QuoteText(ctl->label) + " at " +
                       std::to_string(ctl->x) + " " + std::to_string(ctl->y) + " size " +
                       std::to_string(ctl->Width()) + " " + std::to_string(ctl->Height()) +
                       " value " + QuoteText(c.host.Panels().ControlValueText(*ctl)) +
                       (ctl->Ghosted()  ? " ghosted"
                        : ctl->Erased() ? " erased"
                                        : ""));
    return std::string();
  });
  AddPanelVerb(s, "show-items", [](VerbCall &c, SimPanel &p) {
    std::string error = LeftOver(c, 2);
    // The control is looked up only if no words were left over; otherwise that first message would
    // be overwritten.
    SimControl *control = error.empty() ? Control(c, p, error) : nullptr;
    if (!control)
      return error;
    const auto rows = c.host.Panels().ControlItems(*control);
    c.host.Log().Add("items " + QuoteText(control->label.c_str()) + " " +
                     std::to_string(rows.size()));
    const auto columns = c.host.Panels().ControlColumns(*control);
    if (!columns.empty()) {
      std::string line = "columns";
      for (const auto &[title, width] : columns)
        line += " " + QuoteText(title.c_str()) + " " + std::to_string(width);
      c.host.Log().Add(line);
    }
    for (const auto &row : rows) {
      // The leading bar means that a row without cells still produces a line, so the number of row
      // lines matches the count logged above.
      std::string line = "|";
      for (const std::string &cell : row)
        line += " " + QuoteText(cell.c_str());
      c.host.Log().Add(line);
    }
    return std::string();
  });
  AddPanelVerb(s, "show-window", [](VerbCall &c, SimPanel &p) {
    if (auto e = LeftOver(c, 1); !e.empty())
      return e;
    // A panel without a window has style 0 and answers "no" three times. The full style 0x00CF0000
    // contains all three bits tested below; with 0x30000 cleared from it, the system menu stays
    // "yes" and both boxes turn to "no".
    const unsigned long style = PanelWindowStyle(p);
    const auto yesNo = [&](unsigned long bit) { return style & bit ? "yes" : "no"; };
    c.host.Log().Add("window " + QuoteText(p.title) + " class \"WMgrBasic\" system menu " +
                     yesNo(0x80000) + " minimize box " + yesNo(0x20000) + " maximize box " +
                     yesNo(0x10000));
    return std::string();
  });
  AddPanelVerb(s, "screenshot", [](VerbCall &c, SimPanel &p) {
    if (c.words.size() != 2 && c.words.size() != 3)
      return std::string("usage: screenshot \"<panel>\" <file.png> [\"<control>\"]");
    bool written = false;
    if (c.words.size() == 3) {
      SimControl *control = c.host.Panels().FindControl(p, c.words[2]);
      if (!control)
        return "panel \"" + p.title + "\" has no control \"" + c.words[2] + "\"";
      // With a control named, the picture is cut to its rectangle in panel coordinates. Either way
      // the surface is saved as it stands, without a redraw first.
      written = p.surface.SavePng(c.words[1], control->x, control->y, control->Width(),
                                  control->Height());
    } else {
      written = p.surface.SavePng(c.words[1]);
    }
    if (!written)
      return "cannot write " + c.words[1];
    c.host.Log().Add("screenshot " + QuoteText(p.title));
    return std::string();
  });
}

void AddDialogVerbs(Scenario &s) {
  s.SetVerb("dialog", [](VerbCall &c) {
    if (c.words.size() < 2 || (c.words[1] != "ok" && c.words[1] != "cancel"))
      return std::string("usage: dialog \"<title>\" ok|cancel [<line>; <line>...]");
    const bool ok = c.words[1] == "ok";
    // The title and the answer are the first two words, and everything behind them is the script.
    // Splitting happens now, but the lines are not played until the dialog opens.
    const std::vector<std::string> lines = ScriptLines(RestAfterWords(c.rest, 2));
    // The closure outlives this verb call, so it takes copies of the strings and the line number
    // instead of a reference to `c`. The host is held by pointer and must still exist when the
    // dialog opens.
    const std::string baseDir = c.baseDir, title = c.words[0];
    const int written = c.line;
    Host *host = &c.host;
    host->Panels().ScriptDialog(title, [host, lines, ok, baseDir, title, written](SimPanel &) {
      for (size_t i = 0; i < lines.size(); ++i) {
        // A new Scenario plays each step, so nothing kept inside the Scenario carries over to the
        // next; steps share state through the host.
        Scenario inner;
        if (!inner.Play(*host, lines[i], baseDir, written)) {
          // The problem names the line where the dialog verb was written and the step counted from
          // 1, since the failure shows up later, when some other verb opens the dialog.
          host->Panels().AddProblem("the dialog script for " + QuoteText(title.c_str()) +
                                    " written on line " + std::to_string(written) + ", step " +
                                    std::to_string(i + 1) + ": " + inner.Problem());
          // A failed step ends the script and answers Cancel, even if the verb said "ok".
          return false;
        }
      }
      return ok;
    });
    return std::string();
  });
  s.SetVerb("menu-choose", [](VerbCall &c) {
    // An empty path has to be refused here, because it is what menu-cancel passes to ScriptMenu.
    if (c.words.empty())
      return std::string("usage: menu-choose <item> [<submenu item>...]");
    c.host.Panels().ScriptMenu(c.words);
    return std::string();
  });
  s.SetVerb("menu-cancel", [](VerbCall &c) {
    if (auto e = LeftOver(c, 0); !e.empty())
      return e;
    c.host.Panels().ScriptMenu({});
    return std::string();
  });
  s.SetVerb("xpanel-button", [](VerbCall &c) {
    if (c.words.size() != 1)
      return std::string("usage: xpanel-button \"<label>\"");
    // The XPanel is found by the label of its button, not by a title, so the verb takes a single
    // word.
    SimXPanel *panel = c.host.Panels().FindXPanel(c.words[0]);
    if (!panel)
      return "no XPanel has a button \"" + c.words[0] + "\"";
    if (!c.host.Panels().PressXPanelButton(*panel, c.words[0]))
      return "button \"" + c.words[0] + "\" has no notification";
    return std::string();
  });
}

} // namespace

// Buttons and modifier keys named after the coordinates: left, middle, right, ctrl, shift.
std::string ParseMouseWords(const VerbCall &c, size_t from, int &button, int &modifiers) {
  // Words may come in any order: modifiers add up, while a later button replaces an earlier one.
  // `right ctrl shift` gives the right button with both keys. Without words the caller's defaults
  // stay, and on an unknown word the earlier ones have already been applied.
  for (size_t i = from; i < c.words.size(); ++i) {
    const std::string &w = c.words[i];
    if (w == "left")
      button = LWMQ_LEFT;
    else if (w == "middle")
      button = LWMQ_MIDDLE;
    else if (w == "right")
      button = LWMQ_RIGHT;
    else if (w == "ctrl")
      modifiers |= LWMQ_CTRL;
    else if (w == "shift")
      modifiers |= LWMQ_SHIFT;
    else
      return c.verb + ": '" + EscapeText(w) +
             "' is no mouse button (left, middle, right) nor key (ctrl, shift)";
  }
  return "";
}

void AddPanelVerbs(Scenario &s) {
  AddMouseVerbs(s);
  AddControlVerbs(s);
  AddDialogVerbs(s);
}

} // namespace sim
