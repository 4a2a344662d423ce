#include "../MouseHook.h"

namespace plat {

namespace {
MouseHookProc g_proc = nullptr;
uintptr_t g_serial = 0; // the handle of the installed hook; 0 when none
uintptr_t g_lastSerial = 0;
} // namespace

MouseHook InstallThreadMouseHook(MouseHookProc proc) {
  if (!proc)
    return nullptr;
  g_proc = proc;
  g_serial = ++g_lastSerial;
  return reinterpret_cast<MouseHook>(g_serial);
}

bool RemoveMouseHook(MouseHook hook) {
  if (!hook || reinterpret_cast<uintptr_t>(hook) != g_serial)
    return false;
  g_proc = nullptr;
  g_serial = 0;
  return true;
}

intptr_t CallNextMouseHook(MouseHook, int, uintptr_t, intptr_t) {
  return 0; // the end of the chain
}

} // namespace plat

// The simulated system's delivery of one mouse message to the thread's hook: 1 when a hook ran.
extern "C" __attribute__((visibility("default"))) int
KZPlatformDeliverMouseMessage(unsigned message) {
  if (!plat::g_proc)
    return 0;
  // The system's message record: position and window; the hook only tests it for null.
  struct {
    long x = 0, y = 0;
    void *window = nullptr;
  } record;
  plat::g_proc(0, message, reinterpret_cast<intptr_t>(&record));
  return 1;
}
