// The module descriptor the host reads when it loads the plug-in file, with the table of the
// six servers, and the view and panel descriptions that test hosts read (kzviewinfo.h). Nothing
// else runs at load time.
#include "Servers.h"

#include "charselect/ViewInfo.h"
#include "common/CallbackGuard.h"
#include "common/lwtool2.h"
#include "poseclip/PoseClipPanelInfo.h"

#include <lwmodule.h>

namespace {

void *Startup() {
  return lw::ModuleStartup();
}
void Shutdown(void *serverData) {
  lwp::csp::Shutdown();
  lw::ModuleShutdown(serverData);
}

ServerRecord g_serverDefs[] = {
    {"MasterHandler", "KZ:CharSelectManager", lwp::csp::ActivateHandler, nullptr},
    {"MasterInterface", "KZ:CharSelectManager", lwp::csp::ActivateInterface, nullptr},
    {"LayoutGeneric", "KZ:CharSelectManagerOpen", lwp::csp::ActivateOpenCommand, nullptr},
    {"MasterHandler", "KZ:PoseClip", lwp::poseclip::ActivateHandler, nullptr},
    {"MasterInterface", "KZ:PoseClip", lwp::poseclip::ActivateInterface, nullptr},
    {"LayoutGeneric", "KZ:PoseClipOpen", lwp::poseclip::ActivateOpenCommand, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace

#ifdef _WIN32
#define KZ_EXPORT __declspec(dllexport)
#else
#define KZ_EXPORT __attribute__((visibility("default")))
#endif

extern "C" KZ_EXPORT ModuleDescriptor _mod_descrip;
ModuleDescriptor _mod_descrip = {MOD_SYSSYNC, MOD_SYSVER, MOD_MACHINE,
                                 Startup,     Shutdown,   g_serverDefs};

extern "C" KZ_EXPORT int KZ_DescribeView(LWPanelID panel, const KZViewSink *sink) {
  return lw::GuardCallback(0, [&] { return sink ? lwp::csp::DescribeView(panel, *sink) : 0; });
}
[[maybe_unused]] KZDescribeViewFunc *const g_describeViewType = KZ_DescribeView;

extern "C" KZ_EXPORT int KZ_DescribeState(LWPanelID panel, const KZStateSink *sink) {
  return lw::GuardCallback(0, [&] {
    return sink && (lwp::csp::DescribeViewState(panel, *sink) ||
                    lwp::poseclip::DescribeMainPanelState(panel, *sink));
  });
}
[[maybe_unused]] KZDescribeStateFunc *const g_describeStateType = KZ_DescribeState;
