// The thread mouse hook: a procedure that sees the mouse messages of the calling thread before
// they are handled (Windows: WH_MOUSE for the thread). On POSIX the simulated host plays the
// system's part: it delivers button messages to the installed hook through
// KZPlatformDeliverMouseMessage, which the module file exports.
#pragma once

#include <cstdint>

namespace plat {

inline constexpr uintptr_t kLeftButtonDown = 0x201; // WM_LBUTTONDOWN
inline constexpr uintptr_t kLeftButtonUp = 0x202;   // WM_LBUTTONUP

// code: 0 or more when the procedure may act on the message; message: a window mouse message;
// data: the system's message record (never null for a real message).
using MouseHookProc = intptr_t (*)(int code, uintptr_t message, intptr_t data);
using MouseHook = void *;

// Installs the procedure for the calling thread; null when the system refused. One procedure at
// a time: a second installation while one is installed replaces the procedure that runs.
MouseHook InstallThreadMouseHook(MouseHookProc proc);
// Removes a hook installed here; false for null or a hook that is not installed.
bool RemoveMouseHook(MouseHook hook);
// Hands the message on to the next hook of the chain and returns its result.
intptr_t CallNextMouseHook(MouseHook hook, int code, uintptr_t message, intptr_t data);

} // namespace plat
