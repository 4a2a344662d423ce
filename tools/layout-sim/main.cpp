// layout-sim: loads a module into the simulated Layout host, plays a scenario file and prints
// the transcript of everything the module asked of the host (docs/layout-sim.md).
#include <simhost/Host.h>
#include <simhost/PanelHost.h>
#include <simhost/Scenario.h>

#include <cstring>
#include <iostream>
#include <string>

namespace {

int Usage() {
  std::cerr << "usage: layout-sim --module <file.p> [--work-dir <folder>] <scenario>\n";
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  std::string module, scenarioPath;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--module") == 0 && i + 1 < argc)
      module = argv[++i];
    else if (std::strcmp(argv[i], "--work-dir") == 0 && i + 1 < argc)
      sim::SetWorkFolder(argv[++i]);
    else if (argv[i][0] == '-')
      return Usage();
    else if (scenarioPath.empty())
      scenarioPath = argv[i];
    else
      return Usage();
  }
  if (module.empty() || scenarioPath.empty())
    return Usage();

  sim::Host host;
  host.Log().Echo(&std::cout);
  sim::EnableDesktopWindows(true);
  if (!host.LoadModule(module))
    return 1;
  sim::Scenario scenario;
  const bool ok = scenario.PlayFile(host, scenarioPath);
  host.UnloadModule();
  sim::RemoveWorkFolder();
  if (!ok) {
    std::cout.flush();
    std::cerr << "layout-sim: " << scenarioPath << ": " << scenario.Error() << "\n";
    return 1;
  }
  return 0;
}
