// The panel wrapper: owns one LWPanels panel and its control objects, lays the controls out by
// anchors, margins and size modes, and delivers every panel callback to one handler.
//
// The handler runs after each callback has updated the fields; it reads GetEvent() and the
// fields of that event. Its result goes back to the host for KeyDown and KeyUp.
#pragma once

#include "CLWctl.h"
#include "IControl.h"

#include <lwglobal.h>
#include <lwpanel.h>
#include <lwraster.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lwp::lwpanel {

namespace PanelEvent {
inline constexpr uint32_t Draw = 1;
inline constexpr uint32_t Open = 2;
inline constexpr uint32_t Close = 3;
inline constexpr uint32_t Activate = 4;
inline constexpr uint32_t Resize = 5;
inline constexpr uint32_t KeyDown = 6;
inline constexpr uint32_t KeyUp = 7;
inline constexpr uint32_t Mouse = 8;
inline constexpr uint32_t MouseWheel = 9;
} // namespace PanelEvent

using PanelHandler = int (*)(CLWPanel *panel);

// What Create needs. Sizes go to the host as they are (0 = no limit for the maxima).
struct PanelDesc {
  GlobalFunc *global = nullptr;
  const char *title = "";
  int32_t width = 0, height = 0, minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
  PanelHandler handler = nullptr; // may be null
  void *user = nullptr;
  uint32_t openFlags = 0; // PANF_* flags handed to open
};

class CLWPanel {
public:
  CLWPanel();
  CLWPanel(const CLWPanel &) = delete;
  CLWPanel &operator=(const CLWPanel &) = delete;
  ~CLWPanel() { Destroy(); }

  // Requests the panel and raster services through desc.global, makes the host panel, registers
  // every callback and sets the size, its limits and a position centred on the display; the
  // position and size are applied again at the first open. False when the host made no panel,
  // and after the toolkit's error line when it refused either service.
  bool Create(const PanelDesc &desc);
  // Closes and destroys the panel and every control; the wrapper can be created again.
  void Destroy();
  // Opens the panel with its open flags when it exists and is not open; `user` becomes the
  // handler's user pointer. The host's result (blocking: 1 OK, 0 Cancel); 0 when not opened.
  int Open(void *user);
  // Closes an open panel through the host.
  void Close();
  // Asks the host to draw the panel again (DR_REFRESH: every control in its last mode).
  void Redraw();
  // Forgets the captured control and sets the press count to -1 (all bits).
  void DropCapture() {
    m_captured = nullptr;
    m_pressCount = UINT32_MAX;
  }
  // The host panel's width (PAN_W); nothing without a panel.
  void SetWidth(int32_t w) {
    if (m_panel)
      SetPanelInt(PAN_W, w);
  }

  // Adds a native control of the host type with the descriptor in g_ctlDesc (filled by the
  // caller): category, cleared layout, CTL_USERDATA `owner` and CTL_USEREVENT `event` (when
  // set). Null when the host refuses the control; nothing is added then.
  CLWctl *AddControl(const char *type, const char *label, uint32_t category, void *owner,
                     LWCtlEventFunc *event);
  // Appends a control made by the caller (a raster control); the panel owns it from now on.
  // Its id is the list length before the call.
  void AppendControl(std::unique_ptr<IControl> control);
  uint32_t NextControlId() const { return static_cast<uint32_t>(m_controls.size()); }

  // Places and sizes every control in list order (see PosMode and SizeMode); an anchor must come
  // before the controls that refer to it.
  void Relayout();
  // The first native control holding that LWControl; null for none (raster controls skipped).
  CLWctl *FindControl(LWControl *control) const;
  // A native control's CTL_VALUE as text (at most 259 bytes); "" for raster controls and for
  // an id outside the control list.
  std::string GetControlText(uint32_t id) const;
  IControl *GetControlAt(uint32_t id) const {
    return id < m_controls.size() ? m_controls[id].get() : nullptr;
  }
  size_t ControlCount() const { return m_controls.size(); }

  // --- Fields the handler and the controls read ----------------------------------------------
  GlobalFunc *GetGlobal() const { return m_global; }
  LWPanelFuncs *GetPanelFuncs() const { return m_panelFuncs; }
  LWRasterFuncs *GetRasterFuncs() const { return m_rasterFuncs; }
  LWPanelID GetPanel() const { return m_panel; }
  void *GetUser() const { return m_user; }
  void SetUser(void *user) { m_user = user; }
  IControl *GetCaptured() const { return m_captured; }
  // Lets go of the captured control and sets the press count to -1 (as a fresh press reads it
  // after its increment).
  void ReleaseMouse() {
    m_captured = nullptr;
    m_pressCount = static_cast<uint32_t>(-1);
  }
  uint32_t GetEvent() const { return m_event; }
  uint32_t GetDrawMode() const { return m_drawMode; }
  uint32_t GetKey() const { return m_key; }
  int32_t GetResizeW() const { return m_resizeW; }
  int32_t GetResizeH() const { return m_resizeH; }
  uint32_t GetQualifiers() const { return m_qualifiers; }
  int32_t GetMouseX() const { return m_mouseX; }
  int32_t GetMouseY() const { return m_mouseY; }
  int32_t GetPrevX() const { return m_prevX; }
  int32_t GetPrevY() const { return m_prevY; }
  uint32_t GetPressCount() const { return m_pressCount; }
  int32_t GetWheel() const { return m_wheel; }
  bool IsCtrlDown() const { return m_keyCtrl; }
  bool IsAltDown() const { return m_keyAlt; }
  bool IsShiftDown() const { return m_keyShift; }
  uint32_t GetOpenFlags() const { return m_openFlags; }
  bool IsOpen() const { return m_isOpen; }

  // --- Callback bodies (the host's trampolines forward here) ----------------------------------
  void HandleDraw(int mode);
  void HandleOpen();
  void HandleClose();
  void HandleActivate();
  void HandleResize(int w, int h);
  int HandleKey(int key, bool down);
  void HandleMouse(int qualifiers, int x, int y);
  void HandleWheel(int wheel, int x, int y);

private:
  int PanelInt(int tag) const;
  void SetPanelInt(int tag, int value);
  int CallHandler(uint32_t event);
  void OfferMouse();
  void LayoutControl(IControl &control, int panelW, int panelH);

  GlobalFunc *m_global = nullptr;
  LWPanelFuncs *m_panelFuncs = nullptr;
  LWRasterFuncs *m_rasterFuncs = nullptr;
  LWPanelID m_panel = nullptr;
  void *m_user = nullptr;
  std::vector<std::unique_ptr<IControl>> m_controls; // owned; index = control id
  IControl *m_captured = nullptr;
  uint32_t m_event = 0;
  uint32_t m_drawMode = 3;
  uint32_t m_key = 0;
  int32_t m_resizeW = 0, m_resizeH = 0;
  uint32_t m_qualifiers = 0;
  int32_t m_mouseX = 0, m_mouseY = 0;
  int32_t m_prevX = -1, m_prevY = 0;
  uint32_t m_pressCount = 0;
  int32_t m_wheel = 0;
  bool m_keyCtrl = false, m_keyAlt = false, m_keyShift = false; // 0x1061, 0x1062, 0x1060
  uint32_t m_openFlags = 0;
  bool m_isOpen = false;
  int32_t m_pendingX = 0, m_pendingY = 0, m_pendingW = 0, m_pendingH = 0;
  PanelHandler m_handler = nullptr;
};

} // namespace lwp::lwpanel
