// layout-sim: loads a module into the simulated Layout host, plays a scenario file and prints
// the transcript of everything the module asked of the host (docs/layout-sim.md).
#include <simhost/Host.h>
#include <simhost/PanelHost.h>
#include <simhost/Scenario.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

int Usage(const std::string &problem) {
  std::cerr << "layout-sim: " << problem << "\n"
            << "usage: layout-sim --module <file.p> [--work-dir <folder>] <scenario>\n"
            << "       layout-sim --help\n";
  return 2;
}

// The path taken from the folder layout-sim was started in, so that the loader does not search
// its library path for a bare file name.
std::string FromStartFolder(const std::string &path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

} // namespace

int main(int argc, char **argv) {
  std::string module, scenarioPath;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::cout << sim::HelpText();
      return 0;
    }
    if (std::strcmp(argv[i], "--module") == 0 && hasValue)
      module = argv[++i];
    else if (std::strcmp(argv[i], "--work-dir") == 0 && hasValue)
      sim::SetWorkFolder(argv[++i]);
    else if (argv[i][0] == '-')
      return Usage(std::string("unknown option or missing value: ") + argv[i]);
    else if (scenarioPath.empty())
      scenarioPath = argv[i];
    else
      return Usage(std::string("a second scenario: ") + argv[i]);
  }
  if (module.empty() || scenarioPath.empty())
    return Usage(module.empty() ? "no --module" : "no scenario");
  // A work folder that would be refused is refused before anything runs.
  if (const std::string refusal = sim::CheckWorkFolder(); !refusal.empty()) {
    std::cerr << "layout-sim: " << refusal << "\n";
    return 1;
  }

  sim::Host host;
  host.Log().Echo(&std::cout);
  sim::EnableDesktopWindows(true);
  if (!host.LoadModule(FromStartFolder(module))) {
    std::cout.flush();
    std::cerr << "layout-sim: " << host.LoadError() << "\n";
    return 1;
  }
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
