// Scenario files: one verb a line, played against a host (see docs/layout-sim.md).
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sim {

class Host;
class PanelHost;
struct SimPanel;

// What a verb receives: the host and the rest of the line after the verb, split into words
// (double quotes group a word; in every word \\, \", \n, \r and \xNN stand for their bytes, as
// the transcript writes them), and the raw rest of the line.
struct VerbCall {
  Host &host;
  std::vector<std::string> words;
  std::string rest;
  std::string baseDir; // the scenario file's folder, where copy-file's sources are
  std::string verb;    // the verb itself, for the texts of its errors
  int line = 0;        // the line of the scenario file (of the outer line inside a dialog script)
  bool unterminated = false; // the rest of the line has a double quote that no quote closes
};

// The shortest text that reads back as the same number.
std::string ExactNumber(double value);
// "<verb>: '<word>' is not a number".
std::string NotANumber(const VerbCall &call, const std::string &word);
// Reads words[from] .. words[from + count - 1] as whole integers (0x... allowed): `usage` when
// there are fewer words, NotANumber for the first that is none, else "".
std::string ReadInts(const VerbCall &call, size_t from, size_t count, int *out,
                     const std::string &usage);
// ReadInts, and LeftOver for any word after them.
std::string ReadOnlyInts(const VerbCall &call, size_t from, size_t count, int *out,
                         const std::string &usage);
// "<verb>: '<word>' is left over after the arguments" for the first word from `count` on; ""
// when there is none.
std::string LeftOver(const VerbCall &call, size_t count);

// Returns an empty text on success, else the error to report.
using Verb = std::function<std::string(VerbCall &)>;

class Scenario {
public:
  Scenario();
  void SetVerb(const std::string &name, Verb verb) { m_verbs[name] = std::move(verb); }
  // A verb whose rest of the line is a text of its own (`command`, `note`): a lone double quote
  // in it is no error.
  void SetTextVerb(const std::string &name, Verb verb) {
    SetVerb(name, std::move(verb));
    m_textVerbs.insert(name);
  }
  std::vector<std::string> VerbNames() const;

  // Plays every line. Stops at the first failing line and returns false with Error() naming
  // the line; comments (#) and blank lines are skipped. `firstLine` numbers the first line
  // (a dialog script's lines are numbered as the scenario line they are written on: 0 keeps
  // the number out of the error).
  bool Play(Host &host, const std::string &text, const std::string &baseDir = ".",
            int firstLine = 1);
  // Plays the file in its own folder: the process works there (and in the work folder after a
  // `work-folder` line) while the lines play, and in the folder it had before afterwards. A
  // scenario that ends with answers queued that nothing used (requesters, message boxes,
  // dialogs, menus) fails, naming them.
  bool PlayFile(Host &host, const std::string &path);
  const std::string &Error() const { return m_error; }
  // The error without its "line <n>: ".
  const std::string &Problem() const { return m_problem; }

  // Splits words as VerbCall does; `unterminated` tells of a quote that no quote closes.
  static std::vector<std::string> SplitWords(const std::string &text, bool *unterminated = nullptr);

private:
  std::map<std::string, Verb> m_verbs;
  std::set<std::string> m_textVerbs;
  std::string m_error, m_problem;
};

// One verb of layout-sim's --help, in the group of docs/layout-sim.md that describes it.
struct VerbHelp {
  const char *group;
  const char *verb;
  const char *arguments;
  const char *effect;
};
// Every verb of a Scenario, group by group.
const std::vector<VerbHelp> &VerbHelpTable();
// The usage line, then the verbs by group, one line each.
std::string HelpText();

// The verbs of the core host (module, services, commands); Scenario() installs them.
void AddCoreVerbs(Scenario &scenario);
// The verbs of the simulated scene (loading a scene file).
void AddSceneVerbs(Scenario &scenario);
// Master handlers, scene files, requesters, message boxes and files (MasterVerbs.cpp).
void AddMasterVerbs(Scenario &scenario);
// The verbs of the simulated panels (PanelVerbs.cpp).
void AddPanelVerbs(Scenario &scenario);

// The words from `from` on as a mouse button (left, middle, right; 32, 64, 96) and modifier keys
// (ctrl 1, shift 2); the error naming any other word, else "".
std::string ParseMouseWords(const VerbCall &call, size_t from, int &button, int &modifiers);
// The panel a verb names: the open panel of that title made last (else the closed one made
// last); "<title>#2" the open one of that title made before it, "#3" the one before that, when
// no panel has the whole name as its title. Null when there is none.
SimPanel *NamedPanel(PanelHost &host, const std::string &name);

// The verbs of the character select views: canvas gestures, popups, keys and screenshots.
void AddViewVerbs(Scenario &scenario);
// Another plug-in on the pose clip library's ring topics (RingPeer.cpp).
void AddRingVerbs(Scenario &scenario);

// The folder that the `work-folder` verb works in: `folder` when set (it is kept; a relative one
// is taken from the current folder at this call), else a fresh folder of this process in the
// temporary folder, which RemoveWorkFolder() or the process's end deletes. The verb makes it, leaving a marker file
// in it, or empties a folder that has the marker; a folder without the marker that holds
// anything is refused and left as it is.
void SetWorkFolder(const std::string &folder);
// Why the verb would refuse that folder (the set one for ""), or "" when it would take it.
std::string CheckWorkFolder(const std::string &folder = "");
void RemoveWorkFolder();
// The folder the last `work-folder` line made (empty before the first), for a look at its files
// after the scenario played.
std::string WorkFolder();

} // namespace sim
