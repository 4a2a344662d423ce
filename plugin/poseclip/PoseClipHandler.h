// The instance callbacks of the KZ:PoseClip master handler. Each is a trampoline whose whole
// body runs inside the shared exception guard.
#pragma once

#include <lwmaster.h>

#include <cstdint>

namespace lwp::poseclip {

inline constexpr const char *kServerName = "KZ:PoseClip";

// A new instance appended to g_poseClipInstances and attached to both ring topics; the
// arguments are ignored.
LWInstance CreateInstance(void *priv, void *context, LWError *error);
// Detaches a listed instance from the ring topics and removes it from the list; destroys it in
// every case. Null does nothing.
void DestroyInstance(LWInstance instance);
// Appends the stored File list paths and reads each listed file into the library; always null.
LWError LoadInstance(LWInstance instance, const LWLoadState *state);
// Writes the File list; always null.
LWError SaveInstance(LWInstance instance, const LWSaveState *state);
// "KZ:PoseClip(1.50)", valid until the next call or the instance's end.
const char *DescribeInstance(LWInstance instance);
// Scene events: a command line holding "LoadFromScene" rewrites the stored names from the
// resolved items; the first scene-ready notification resolves every binding; item added or
// renamed remembers a name stem, the end of such a run applies them. Always 0.0.
double OnMasterEvent(LWInstance instance, const LWMasterAccess *access);
// Fills the host's master-handler record with the callbacks above, the shared copy callback
// (which copies nothing) and flags 2 (scene notifications wanted).
void FillHandlerRecord(LWMasterHandler &record, void *priv);

} // namespace lwp::poseclip

// 1 once COM has been initialised for the host's thread; it is never uninitialised.
extern uint8_t g_comInitialized;

namespace lwp::poseclip {

struct CSelectMessage;

// The Open command's selection from its argument text: one or two double-quoted names, each
// without its quotes, give the character and (second) the clip set; no text, or any other number
// of quoted names, gives two empty names.
CSelectMessage ParseOpenArguments(const char *arguments);

} // namespace lwp::poseclip
