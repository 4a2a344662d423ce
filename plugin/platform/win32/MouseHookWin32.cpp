/*
 * Hooks the calling thread's mouse messages and hands them to one process-wide procedure.
 * Trampoline has the signature the system calls and forwards to g_proc, which can pass a message
 * on with CallNextMouseHook.
 */
#include "../MouseHook.h"

#include <windows.h>

namespace plat {

namespace {

MouseHookProc g_proc = nullptr;

LRESULT CALLBACK Trampoline(int code, WPARAM message, LPARAM data) {
  if (g_proc)
    return g_proc(code, static_cast<uintptr_t>(message), static_cast<intptr_t>(data));
  return CallNextHookEx(nullptr, code, message, data);
}

} // namespace

MouseHook InstallThreadMouseHook(MouseHookProc proc) {
  if (!proc)
    return nullptr;
  HHOOK hook = SetWindowsHookExA(WH_MOUSE, Trampoline, nullptr, GetCurrentThreadId());
  // Stored only on success, so a failed install leaves the earlier procedure in place.
  if (hook)
    g_proc = proc;
  return hook;
}

bool RemoveMouseHook(MouseHook hook) {
  return hook && UnhookWindowsHookEx(static_cast<HHOOK>(hook));
}

intptr_t CallNextMouseHook(MouseHook hook, int code, uintptr_t message, intptr_t data) {
  return CallNextHookEx(static_cast<HHOOK>(hook), code, static_cast<WPARAM>(message),
                        static_cast<LPARAM>(data));
}

} // namespace plat
