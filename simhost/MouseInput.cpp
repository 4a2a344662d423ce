/*
 * Sends left button changes by the way the platform offers: real input to a small window on
 * Windows, a direct call to a delivery function elsewhere. On Windows a change counts as delivered
 * only when its message comes out of the calling thread's queue, so the calls belong on the thread
 * that made the window. Elsewhere the module's own export is preferred, and the fallback serves
 * when it is missing.
 */
#include "MouseInput.h"

#include "ModuleLoader.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace sim {

namespace {
MouseDelivery g_fallbackDelivery = nullptr;
}

void SetFallbackMouseDelivery(MouseDelivery deliver) {
  g_fallbackDelivery = deliver;
}

#ifdef _WIN32

namespace {

HWND InputWindow() {
  // The initialiser runs once, so a failed creation is remembered too and later calls get null
  // again.
  static HWND window = [] {
    WNDCLASSA cls{};
    cls.lpfnWndProc = DefWindowProcA;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = "SimHostMouseInput";
    RegisterClassA(&cls);
    HWND w =
        CreateWindowExA(WS_EX_TOPMOST, cls.lpszClassName, "simhost input", WS_POPUP | WS_VISIBLE,
                        100, 100, 200, 200, nullptr, nullptr, cls.hInstance, nullptr);
    if (w) {
      ShowWindow(w, SW_SHOW);
      SetForegroundWindow(w);
      UpdateWindow(w);
    }
    return w;
  }();
  return window;
}

// Pumps the thread's messages until `expected` reaches the window or two seconds have passed.
bool PumpUntil(HWND window, UINT expected) {
  const ULONGLONG end = GetTickCount64() + 2000;
  bool seen = false;
  while (!seen && GetTickCount64() < end) {
    // Waits at most 20 ms at a time, so that the deadline is checked even when no message arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.hwnd == window && msg.message == expected)
        seen = true;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return seen;
}

} // namespace

bool SendLeftButton(const ModuleLoader &, bool down) {
  HWND window = InputWindow();
  if (!window)
    return false;
  SetForegroundWindow(window);
  // The window covers 100 to 300 on both axes, so this point is its middle and the click lands on
  // it.
  SetCursorPos(200, 200);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  if (SendInput(1, &input, sizeof input) != 1)
    return false;
  return PumpUntil(window, down ? WM_LBUTTONDOWN : WM_LBUTTONUP);
}

#else

bool SendLeftButton(const ModuleLoader &module, bool down) {
  // The numbers passed below are WM_LBUTTONDOWN and WM_LBUTTONUP, written out because windows.h is
  // not available in this branch.
  auto deliver = reinterpret_cast<MouseDelivery>(module.Symbol("KZPlatformDeliverMouseMessage"));
  if (!deliver)
    deliver = g_fallbackDelivery;
  // Without a hook (or without a module) the message has nowhere to go, as on Windows.
  if (deliver)
    deliver(down ? 0x201u : 0x202u);
  return true;
}

#endif

} // namespace sim
