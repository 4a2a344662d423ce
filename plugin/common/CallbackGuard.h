// The one exception guard around every function that the host calls.
//
// No exception may leave a host callback: a toolkit exception has already put its error line on
// the status line, so the callback just stops and returns the result it gives when it has nothing
// to do. Standard exceptions (out of memory, a bad regular expression) end the same way.
#pragma once

#include "LwExceptions.h"

#include <exception>
#include <utility>

namespace lw {

// Runs body(); returns its result, or `neutral` when it throws.
template <class R, class F> R GuardCallback(R neutral, F &&body) noexcept {
  try {
    return std::forward<F>(body)();
  } catch (const ex::CBaseEx &) {
  } catch (const std::exception &) {
  }
  return neutral;
}

// The same for callbacks without a result.
template <class F> void GuardCallback(F &&body) noexcept {
  try {
    std::forward<F>(body)();
  } catch (const ex::CBaseEx &) {
  } catch (const std::exception &) {
  }
}

} // namespace lw
