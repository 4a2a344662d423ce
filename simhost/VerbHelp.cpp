// layout-sim's --help: every scenario verb with one line, in the groups of docs/layout-sim.md.
#include "Scenario.h"

namespace sim {

const std::vector<VerbHelp> &VerbHelpTable() {
  static const std::vector<VerbHelp> kTable = {
      {"Commands and services", "command", "<line>", "the user types a host command line"},
      {"Commands and services", "activate", "<class> <server> <version>",
       "the host activates a server"},
      {"Commands and services", "refuse-service", "\"<request>\"",
       "the host refuses a service request"},
      {"Commands and services", "grant-service", "\"<request>\"", "... grants it again"},
      {"Commands and services", "locale", "<number>", "the \"Locale Info\" value (0 refuses it)"},
      {"Commands and services", "refuse-command", "<glob> | \"<glob>\"",
       "refuse the command lines the glob matches"},
      {"Commands and services", "accept-commands", "", "drop every refusal rule"},
      {"Commands and services", "note", "<text>", "writes \"# <text>\" into the transcript"},
      {"Commands and services", "unload", "", "shuts the module down and unloads it"},

      {"Scene and items", "scene", "<file.json>", "loads a scene file"},
      {"Scene and items", "add-item", "object|light|camera <name> | bone <name> <object>",
       "a new item at the end of its list"},
      {"Scene and items", "rename-item", "<name> <new name>", "renames an item"},
      {"Scene and items", "remove-item", "<name>", "an item leaves the scene"},
      {"Scene and items", "notify", "<code> [<item>]", "sends a scene notification"},
      {"Scene and items", "show-keys", "<item id>",
       "writes the item's channels and keys at full precision"},

      {"Master instances and scene files", "clear-scene", "",
       "removes every master-handler instance"},
      {"Master instances and scene files", "remove-instance", "<id>", "removes one instance"},
      {"Master instances and scene files", "open-interface", "<id>|0",
       "activates the instance's master interface"},
      {"Master instances and scene files", "save-scene", "<file>",
       "writes the scene with every instance's state"},
      {"Master instances and scene files", "load-scene", "<file>", "loads a saved scene"},
      {"Master instances and scene files", "state-read-fails", "<n>",
       "the n-th read of the next state load fails"},
      {"Master instances and scene files", "state-truncate", "<bytes>",
       "the next state load sees only its first bytes"},

      {"Requesters and messages", "file-answer", "<path>|cancel|fail",
       "answers the next file requester"},
      {"Requesters and messages", "color-answer", "<r> <g> <b>|cancel",
       "answers the next colour requester"},
      {"Requesters and messages", "message-answer", "ok|cancel|yes|no",
       "answers the next question box"},
      {"Requesters and messages", "show-clipboard", "", "writes the clipboard's text"},

      {"Files and the work folder", "work-folder", "",
       "a fresh folder (--work-dir, or a temporary one) becomes the working folder"},
      {"Files and the work folder", "make-folder", "<path>", "makes a folder (and its parents)"},
      {"Files and the work folder", "copy-file", "<file> <target>",
       "copies a file beside the scenario"},
      {"Files and the work folder", "show-file", "<path>", "writes a file's size and lines"},
      {"Files and the work folder", "list-files", "", "writes every file of the working folder"},
      {"Files and the work folder", "compare-file", "<path> <file>",
       "the file must equal the one beside the scenario"},

      {"Panels", "press", "\"<panel>\" <x> <y> [left|middle|right] [ctrl] [shift]",
       "mouse button down at panel coordinates"},
      {"Panels", "drag", "\"<panel>\" <x> <y> [ctrl] [shift]", "pointer move, button held"},
      {"Panels", "move", "\"<panel>\" <x> <y>", "pointer move without a button"},
      {"Panels", "release", "\"<panel>\" <x> <y>", "button up"},
      {"Panels", "wheel", "\"<panel>\" <amount> <x> <y>", "the wheel over a point"},
      {"Panels", "key", "\"<panel>\" down|up <code>", "a key event"},
      {"Panels", "resize", "\"<panel>\" <w> <h>", "the user resizes the panel"},
      {"Panels", "activate-panel", "\"<panel>\"", "the panel becomes the active window"},
      {"Panels", "draw-panel", "\"<panel>\" [<mode>]", "the host draws the panel again"},
      {"Panels", "close-panel", "\"<panel>\"", "the user closes a non-blocking panel"},
      {"Panels", "button", "\"<panel>\" \"<control>\"", "press a button"},
      {"Panels", "set-value", "\"<panel>\" \"<control>\" \"<value>\"",
       "type, pick or set a control's value"},
      {"Panels", "drag-slider", "\"<panel>\" \"<control>\" <value>...",
       "drag a slider through the values"},
      {"Panels", "click-row", "\"<panel>\" \"<control>\" <row>", "click a row of a list"},
      {"Panels", "click-canvas", "\"<panel>\" \"<control>\" <x> <y>",
       "click an area or canvas control"},
      {"Panels", "show-panel", "\"<panel>\"", "writes the panel's geometry and controls"},
      {"Panels", "show-items", "\"<panel>\" \"<control>\"",
       "writes a popup's, choice's or list's items"},
      {"Panels", "show-window", "\"<panel>\"", "writes the style of the panel's window"},
      {"Panels", "show-state", "\"<panel>\"",
       "writes a view's selection, undo history and tool, or a main panel's history"},
      {"Panels", "screenshot", "\"<panel>\" <file.png> [\"<control>\"]",
       "saves the panel's pixels as a PNG"},

      {"Dialogs, menus and XPanels", "dialog", "\"<title>\" ok|cancel [<line>; <line> ...]",
       "script for the next blocking open of that title"},
      {"Dialogs, menus and XPanels", "menu-choose", "<item> [<submenu item> ...]",
       "the next popup menu chooses this path"},
      {"Dialogs, menus and XPanels", "menu-cancel", "", "the next popup menu chooses nothing"},
      {"Dialogs, menus and XPanels", "xpanel-button", "\"<label>\"", "press an XPanel button"},

      {"Character select views", "view-click", "<x> <y> [left|middle|right] [ctrl] [shift]",
       "press and release on the newest view's canvas"},
      {"Character select views", "view-press", "<x> <y> [...]", "button down on the canvas"},
      {"Character select views", "view-drag", "<x> <y> [...]", "pointer move, button held"},
      {"Character select views", "view-release", "<x> <y> [...]", "button up"},
      {"Character select views", "view-band", "<x1> <y1> <x2> <y2> [ctrl] [shift]",
       "a rubber band"},
      {"Character select views", "view-pick", "character|tab|clone|mode <index>",
       "choose in one of the view's popups"},
      {"Character select views", "view-key", "down|up <code>", "a key on the view"},
      {"Character select views", "view-wheel", "<amount>", "the wheel on the view"},
      {"Character select views", "view-screenshot", "<file.png> [canvas]",
       "saves the newest view as a PNG"},
      {"Character select views", "show-buttons", "[\"<view>\"]",
       "writes every field of the view's buttons"},

      {"Communication Ring", "ring-send", "\"<topic>\" <code> [...]",
       "another plug-in sends on a ring topic"},
      {"Communication Ring", "ring-send-null", "\"<topic>\" <code>", "... with null event data"},
      {"Communication Ring", "show-ring-reply", "", "writes the last reply record"},
  };
  return kTable;
}

std::string HelpText() {
  std::string text =
      "usage: layout-sim --module <file.p> [--work-dir <folder>] <scenario>\n"
      "       layout-sim --help\n"
      "Loads the module into the simulated Layout host, plays the scenario (one verb "
      "a line) and\nprints the transcript; docs/layout-sim.md describes every "
      "verb and transcript line.\n";
  std::string group;
  for (const VerbHelp &verb : VerbHelpTable()) {
    if (verb.group != group) {
      group = verb.group;
      text += "\n" + group + ":\n";
    }
    std::string line =
        std::string("  ") + verb.verb + (*verb.arguments ? " " : "") + verb.arguments;
    line += line.size() < 40 ? std::string(40 - line.size(), ' ')
                             : std::string("\n") + std::string(40, ' ');
    text += line + verb.effect + "\n";
  }
  return text;
}

} // namespace sim
