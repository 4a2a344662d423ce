// Scenario verbs of the simulated scene.
#include "Host.h"
#include "Scenario.h"

namespace sim {

void AddSceneVerbs(Scenario &s) {
  s.SetVerb("scene", [](VerbCall &c) {
    if (c.words.size() != 1)
      return std::string("usage: scene <file.json>");
    const std::string error = c.host.LoadScene(c.words[0]);
    return error.empty() ? error : "scene " + c.words[0] + ": " + error;
  });
}

} // namespace sim
