// Scenario files: one verb a line, played against a host (see docs/scenario.md).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sim {

class Host;

// What a verb receives: the host and the rest of the line after the verb, split into words
// (double quotes group a word; in every word \\, \", \n, \r and \xNN stand for their bytes, as
// the transcript writes them), and the raw rest of the line.
struct VerbCall {
  Host &host;
  std::vector<std::string> words;
  std::string rest;
  std::string baseDir; // the scenario file's folder, where copy-file's sources are
};

// Returns an empty text on success, else the error to report.
using Verb = std::function<std::string(VerbCall &)>;

class Scenario {
public:
  Scenario();
  void SetVerb(const std::string &name, Verb verb) { m_verbs[name] = std::move(verb); }

  // Plays every line. Stops at the first failing line and returns false with Error() naming
  // the line; comments (#) and blank lines are skipped.
  bool Play(Host &host, const std::string &text, const std::string &baseDir = ".");
  // Plays the file in its own folder: the process works there (and in the work folder after a
  // `work-folder` line) while the lines play, and in the folder it had before afterwards.
  bool PlayFile(Host &host, const std::string &path);
  const std::string &Error() const { return m_error; }

  // Splits words as VerbCall does.
  static std::vector<std::string> SplitWords(const std::string &text);

private:
  std::map<std::string, Verb> m_verbs;
  std::string m_error;
};

// The verbs of the core host (module, services, commands); Scenario() installs them.
void AddCoreVerbs(Scenario &scenario);
// The verbs of the simulated scene (loading a scene file).
void AddSceneVerbs(Scenario &scenario);
// Master handlers, scene files, requesters, message boxes and files (MasterVerbs.cpp).
void AddMasterVerbs(Scenario &scenario);
// The verbs of the simulated panels (PanelVerbs.cpp).
void AddPanelVerbs(Scenario &scenario);

// The words from `from` on as a mouse button (left, middle, right; 32, 64, 96) and modifier keys
// (ctrl 1, shift 2); false at any other word.
bool ParseMouseWords(const VerbCall &call, size_t from, int &button, int &modifiers);

// The verbs of the character select views: canvas gestures, popups, keys and screenshots.
void AddViewVerbs(Scenario &scenario);
// Another plug-in on the pose clip library's ring topics (RingPeer.cpp).
void AddRingVerbs(Scenario &scenario);

// The folder that the `work-folder` verb empties and works in: `folder` when set (it is kept;
// a relative one is taken from the current folder at this call), else a folder of this process
// in the temporary folder, which RemoveWorkFolder() deletes.
void SetWorkFolder(const std::string &folder);
void RemoveWorkFolder();
// The folder the last `work-folder` line made (empty before the first), for a look at its files
// after the scenario played.
std::string WorkFolder();

} // namespace sim
