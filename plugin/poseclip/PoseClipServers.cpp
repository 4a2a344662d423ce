// Activations of the pose clip servers: KZ:PoseClip (MasterHandler and
// MasterInterface) and the KZ:PoseClipOpen command.
#include "../Servers.h"

#include "../common/CallbackGuard.h"
#include "../common/lwtool2.h"

#include <lwmodule.h>

namespace lwp::poseclip {

int ActivateHandler(int version, GlobalFunc *global, void *, void *) {
  return lw::GuardCallback(AFUNC_BADGLOBAL,
                           [&] { return lw::BeginActivation(version, LWMASTER_VERSION, global); });
}

int ActivateInterface(int version, GlobalFunc *global, void *, void *) {
  return lw::GuardCallback(AFUNC_BADGLOBAL,
                           [&] { return lw::BeginActivation(version, LWMASTER_VERSION, global); });
}

int ActivateOpenCommand(int version, GlobalFunc *global, void *, void *) {
  return lw::GuardCallback(AFUNC_BADGLOBAL, [&] {
    return lw::BeginActivation(version, LWLAYOUTGENERIC_VERSION, global);
  });
}

} // namespace lwp::poseclip
