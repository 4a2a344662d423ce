/*
 * Gets the process id from the platform's own C library call.
 */
#include "ProcessId.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace sim {

long ProcessId() {
#ifdef _WIN32
  return _getpid();
#else
  return getpid();
#endif
}

} // namespace sim
