// The frame of every server activation: the version test and the host-service table, then the
// server's own work, all inside the shared exception guard.
#pragma once

#include "CallbackGuard.h"
#include "lwtool2.h"

#include <lwmaster.h>
#include <lwmodule.h>

#include <utility>

namespace lw {

// BeginActivation's result when it is not AFUNC_OK, else what work() returns; AFUNC_BADGLOBAL
// when anything throws.
template <class F>
int RunActivation(int version, int acceptedVersion, GlobalFunc *global, F &&work) {
  return GuardCallback(AFUNC_BADGLOBAL, [&] {
    const int result = BeginActivation(version, acceptedVersion, global);
    return result != AFUNC_OK ? result : std::forward<F>(work)();
  });
}

// The master interface's local record with its panel and callbacks cleared; null for none.
inline LWInterface *ClearInterfaceRecord(void *local) {
  auto *record = static_cast<LWInterface *>(local);
  if (record) {
    record->options = nullptr;
    record->command = nullptr;
    record->panel = nullptr;
  }
  return record;
}

} // namespace lw
