// The instance callbacks of the KZ:CharSelectManager master handler. Each is a trampoline whose
// whole body runs inside the shared exception guard.
#pragma once

#include <lwmaster.h>

namespace lwp::csp {

inline constexpr const char *kServerName = "KZ:CharSelectManager";

// A new instance appended to g_charSelectInstances; all arguments are ignored.
LWInstance CreateInstance(void *priv, void *context, LWError *error);
// Removes the instance from g_charSelectInstances and destroys it; null does nothing.
void DestroyInstance(LWInstance instance);
// Appends the stored File list paths and reads each listed file; always null.
LWError LoadInstance(LWInstance instance, const LWLoadState *state);
// Writes the File list; always null.
LWError SaveInstance(LWInstance instance, const LWSaveState *state);
// "KZ:CharSelectManager(1.50)".
const char *DescribeInstance(LWInstance instance);
// Ignores every event; 0.0.
double OnMasterEvent(LWInstance instance, const LWMasterAccess *access);
// Fills the host's master-handler record with the callbacks above, the shared copy callback
// (which copies nothing) and flags 0 (no scene notifications).
void FillHandlerRecord(LWMasterHandler &record, void *priv);

} // namespace lwp::csp
