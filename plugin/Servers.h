// The activation functions of the six servers; each tool owns its three.
#pragma once

#include <lwglobal.h>

namespace lwp::csp {
int ActivateHandler(int version, GlobalFunc *global, void *local, void *serverData);
int ActivateInterface(int version, GlobalFunc *global, void *local, void *serverData);
int ActivateOpenCommand(int version, GlobalFunc *global, void *local, void *serverData);
// The module's shutdown: the tool box goes while the host is still there.
void Shutdown();
} // namespace lwp::csp

namespace lwp::poseclip {
int ActivateHandler(int version, GlobalFunc *global, void *local, void *serverData);
int ActivateInterface(int version, GlobalFunc *global, void *local, void *serverData);
int ActivateOpenCommand(int version, GlobalFunc *global, void *local, void *serverData);
} // namespace lwp::poseclip
