/*
 * Gives the host fixed answers, each made inside GuardCallback like the module's other callbacks.
 * The functions keep no state. The overloads differ in their parameter lists, so the function
 * pointer type at the place of use picks the right one.
 */
#include "SharedCallbacks.h"

#include "CallbackGuard.h"

namespace lw {

unsigned int ReturnZero(void *) {
  return GuardCallback(0u, [] { return 0u; });
}
void *ReturnZero(void *, int) {
  return GuardCallback(static_cast<void *>(nullptr), [] { return static_cast<void *>(nullptr); });
}
void *ReturnZero(void *, unsigned long) {
  return GuardCallback(static_cast<void *>(nullptr), [] { return static_cast<void *>(nullptr); });
}
int ReturnZero(void *, unsigned long, void *) {
  return GuardCallback(0, [] { return 0; });
}
unsigned int ReturnTwo(void *) {
  return GuardCallback(0u, [] { return 2u; });
}
int ReturnTwo(void *, int) {
  return GuardCallback(0, [] { return 2; });
}

} // namespace lw

namespace lwp {

// Neither instance is changed; the pointers are only tested for null.
const char *CopyInstance(void *to, void *from) {
  return lw::GuardCallback("Couldn't copy data !", [&] {
    return to && from ? "Copy not supported !" : "Couldn't copy data !";
  });
}

} // namespace lwp
