// Scenario verbs of the simulated scene.
#include "Host.h"
#include "Scenario.h"

namespace sim {

void AddSceneVerbs(Scenario &s) {
  s.SetVerb("scene", [](VerbCall &c) {
    if (c.words.size() != 1)
      return std::string("usage: scene <file.json>");
    const std::string &file = c.words[0];
    const bool absolute =
        !file.empty() && (file[0] == '/' || file[0] == '\\' || (file.size() > 1 && file[1] == ':'));
    const std::string error = c.host.LoadScene(absolute ? file : c.baseDir + "/" + file);
    return error.empty() ? error : "scene " + file + ": " + error;
  });
}

} // namespace sim
