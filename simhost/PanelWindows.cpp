// The top-level windows of the simulated panels, of the host's window class "WMgrBasic".
#include "Host.h"
#include "PanelHost.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#endif

namespace sim {

namespace {

constexpr char kWindowClass[] = "WMgrBasic";
// An overlapped window: caption, system menu, sizing frame, minimise and maximise boxes.
constexpr unsigned long kOverlappedWindow = 0x00CF0000;

bool g_desktopWindows = false;

} // namespace

void EnableDesktopWindows(bool on) {
  g_desktopWindows = on;
}

#ifdef _WIN32

namespace {

// Registered once it succeeds; a failed try (a desktop still starting up) is tried again at the
// next window.
bool RegisterWindowClass() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kWindowClass;
    registered = RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    if (!registered)
      std::fprintf(stderr, "simhost: RegisterClassA failed (%lu)\n", GetLastError());
  }
  return registered;
}

} // namespace

void OpenPanelWindow(SimPanel &panel) {
  if (!g_desktopWindows || panel.window || !RegisterWindowClass())
    return;
  // Never shown: the panel's pixels are the simulated host's own. A desktop under load may
  // refuse a window for a moment: a few tries, then the reason on stderr.
  for (int attempt = 0; attempt < 5 && !panel.window; ++attempt) {
    if (attempt > 0)
      Sleep(50);
    panel.window =
        CreateWindowExA(0, kWindowClass, panel.title.c_str(), kOverlappedWindow, panel.x, panel.y,
                        panel.w, panel.h, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  if (!panel.window)
    std::fprintf(stderr, "simhost: CreateWindowExA failed for \"%s\" (%lu)\n", panel.title.c_str(),
                 GetLastError());
}

void ClosePanelWindow(SimPanel &panel) {
  if (panel.window)
    DestroyWindow(static_cast<HWND>(panel.window));
  panel.window = nullptr;
}

unsigned long PanelWindowStyle(const SimPanel &panel) {
  return panel.window ? static_cast<unsigned long>(
                            GetWindowLongPtrA(static_cast<HWND>(panel.window), GWL_STYLE))
                      : 0;
}

#else

void OpenPanelWindow(SimPanel &panel) {
  if (!g_desktopWindows)
    return;
  panel.window = &panel;
  panel.windowStyle = kOverlappedWindow;
}

void ClosePanelWindow(SimPanel &panel) {
  panel.window = nullptr;
  panel.windowStyle = 0;
}

unsigned long PanelWindowStyle(const SimPanel &panel) {
  return panel.window ? panel.windowStyle : 0;
}

#endif

} // namespace sim

#ifndef _WIN32
// The desktop's window-style change for a module (see plugin/platform/posix): the newest open
// panel of that title stands for the top-level window of class "WMgrBasic".
extern "C" __attribute__((visibility("default"))) int
kz_desktop_clear_window_style(const char *className, const char *title, unsigned long bits) {
  sim::PanelHost *host = sim::PanelHost::Current();
  if (!host || !className || !title || std::string(className) != sim::kWindowClass)
    return 0;
  sim::SimPanel *found = nullptr;
  for (const auto &panel : host->Panels())
    if (panel->open && panel->window && panel->title == title)
      found = panel.get();
  if (!found)
    return 0;
  found->windowStyle &= ~bits;
  return 1;
}
#endif
