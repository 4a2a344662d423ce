// Fuzz target: any bytes as the command lines of one button (the first byte chooses the mouse
// qualifiers and the toggle flag), tokenized and run by the executor against the command tests'
// scene in the simulated host. Each input starts from the same scene, so keys and visibility
// changes do not pile up.
#include <charselect/ButtonCommands.h>
#include <charselect/CommandTokens.h>
#include <charselect/View.h>
#include <common/LwExceptions.h>
#include <common/lwtool2.h>

#include <support/CommandScene.h>

#include <simhost/Host.h>
#include <simhost/Scene.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

sim::Host &FuzzHost() {
  static sim::Host *host = [] {
    auto *h = new sim::Host;
    lw::InitGlobals(sim::Host::GlobalFunction());
    return h;
  }();
  return *host;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  sim::Host &host = FuzzHost();
  host.Log().Clear();
  if (!sim::LoadSceneJson(host.GetScene(), kztest::kCommandScene).empty())
    __builtin_trap();
  host.SceneChanged();

  const uint8_t flags = size ? data[0] : 0;
  const std::string text(reinterpret_cast<const char *>(data) + (size ? 1 : 0),
                         size ? size - 1 : 0);
  CPtrArray<CStr> lines;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    const std::string line = text.substr(start, end - start);
    lines.Add().Assign(line.c_str());
    // Every token of the line, as the handlers read them.
    char token[lwp::csp::kTokenSize];
    for (const char *p = line.c_str(); p && *p;) {
      const char *next = lwp::csp::ReadToken(token, p);
      if (next) {
        (void)lwp::csp::IsTrueFlag(token);
        (void)lwp::csp::ParseHexItemId(token);
      }
      p = next;
    }
    start = end + 1;
  }
  try {
    lwp::csp::CView::ExecuteCommands(nullptr, lines, flags & 0x63u, (flags >> 7) & 1);
  } catch (const lw::ex::CBaseEx &) {
    // A refused service or an empty command ends the lines, as in a host callback.
  }
  return 0;
}
