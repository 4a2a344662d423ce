// Runs a function on a thread of its own with a small stack, as a host's worker or plug-in
// thread may have: code whose stack use grows with its input overflows there.
#pragma once

#include <cstddef>
#include <functional>

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace kztest {

inline constexpr size_t kSmallStack = 256 * 1024;

// Calls `work` on a new thread whose stack holds `bytes` and waits for it; false when the thread
// could not be started.
inline bool RunOnSmallStack(const std::function<void()> &work, size_t bytes = kSmallStack) {
  struct Call {
    static void Run(void *p) { (*static_cast<const std::function<void()> *>(p))(); }
  };
  void *argument = const_cast<std::function<void()> *>(&work);
#ifdef _WIN32
  HANDLE thread = CreateThread(
      nullptr, bytes,
      [](LPVOID p) -> DWORD {
        Call::Run(p);
        return 0;
      },
      argument, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!thread)
    return false;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return true;
#else
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, bytes);
  pthread_t thread;
  const int started = pthread_create(
      &thread, &attributes,
      [](void *p) -> void * {
        Call::Run(p);
        return nullptr;
      },
      argument);
  pthread_attr_destroy(&attributes);
  if (started != 0)
    return false;
  pthread_join(thread, nullptr);
  return true;
#endif
}

} // namespace kztest
