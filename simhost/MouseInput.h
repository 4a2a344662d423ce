// The system's side of mouse button input, for the module's thread mouse hook.
//
// Windows: real input. The first use shows a small top-most window, brings it to the front and
// puts the pointer over it; each button change is sent with SendInput and the thread's messages
// are pumped until the window has received it, so the hook installed for this thread sees it as
// it would in the host. POSIX: the module file's exported KZPlatformDeliverMouseMessage hands the
// message to the hook installed there.
#pragma once

namespace sim {

class ModuleLoader;

// Sends a left button press (down) or release through the system. False when the input was lost
// (Windows: the window did not receive it within two seconds).
bool SendLeftButton(const ModuleLoader &module, bool down);

// POSIX: where button messages go when the loaded module exports no delivery function (tests
// that run the module's code linked into the test program pass its KZPlatformDeliverMouseMessage).
using MouseDelivery = int (*)(unsigned message);
void SetFallbackMouseDelivery(MouseDelivery deliver);

} // namespace sim
