/*
 * Wraps a host panel and its controls in one object and turns the host's C callbacks into events
 * for a single handler. Create makes the panel and registers the callbacks with the wrapper as
 * user data, so it must succeed before controls are added or the panel is opened. Each callback
 * finds the wrapper again and enters a Handle method, which updates the stored mouse, key, size or
 * draw state before calling the handler, so the handler reads its event data from the panel.
 * Controls are owned in one list whose order governs layout, drawing and who is offered the mouse
 * first.
 */
#include "CLWPanel.h"

#include "CallbackGuard.h"
#include "PanelValues.h"
#include "lwtool2.h"

#include <lwservices.h>

namespace lwp::lwpanel {

namespace {

constexpr int kTextBufferSize = 260;

// --- Host callbacks: each forwards to the wrapper held as the panel's user data ------------------

CLWPanel *From(void *data) {
  return static_cast<CLWPanel *>(data);
}

// The guard in this and the following callbacks keeps a C++ exception from unwinding into the
// host.
void OnDraw(LWPanelID, void *data, DrMode mode) {
  lw::GuardCallback([&] {
    if (data)
      From(data)->HandleDraw(mode);
  });
}
void OnOpen(LWPanelID, void *data) {
  lw::GuardCallback([&] {
    if (data)
      From(data)->HandleOpen();
  });
}
void OnClose(LWPanelID, void *data) {
  lw::GuardCallback([&] {
    if (data)
      From(data)->HandleClose();
  });
}
void OnActivate(LWPanelID, void *data) {
  lw::GuardCallback([&] {
    if (data)
      From(data)->HandleActivate();
  });
}
void OnResize(LWPanelID, void *data, int w, int h) {
  lw::GuardCallback([&] {
    if (data)
      From(data)->HandleResize(w, h);
  });
}
int OnKeyDown(LWPanelID, void *data, int key) {
  // Without a wrapper, or after an exception, the key is answered with 0.
  return lw::GuardCallback(0, [&] { return data ? From(data)->HandleKey(key, true) : 0; });
}
int OnKeyUp(LWPanelID, void *data, int key) {
  return lw::GuardCallback(0, [&] { return data ? From(data)->HandleKey(key, false) : 0; });
}
void OnMouse(LWPanelID, void *data, int qualifiers, int x, int y) {
  lw::GuardCallback([&] {
    if (data)
      From(data)->HandleMouse(qualifiers, x, y);
  });
}
void OnMouseWheel(LWPanelID, void *data, int wheel, int x, int y) {
  lw::GuardCallback([&] {
    if (data)
      From(data)->HandleWheel(wheel, x, y);
  });
}

template <class F> void *AsPointer(F *fn) {
  return reinterpret_cast<void *>(fn);
}

} // namespace

CLWPanel::CLWPanel() {
  m_controls.reserve(20);
}

// --- Lifecycle -----------------------------------------------------------------------------------

bool CLWPanel::Create(const PanelDesc &desc) {
  m_global = desc.global;
  m_openFlags = desc.openFlags;
  m_isOpen = false;
  m_panelFuncs = static_cast<LWPanelFuncs *>(m_global(LWPANELFUNCS_GLOBAL, GFUSE_TRANSIENT));
  if (!m_panelFuncs) {
    lw::ReportError("g_global( LWPANELFUNCS_GLOBAL, GFUSE_TRANSIENT )");
    return false;
  }
  // Set before create, so that the panel services can reach the host's globals when they build the
  // panel.
  m_panelFuncs->globalFun = m_global;
  m_rasterFuncs = static_cast<LWRasterFuncs *>(m_global(LWRASTERFUNCS_GLOBAL, GFUSE_TRANSIENT));
  if (!m_rasterFuncs) {
    lw::ReportError("g_global( LWRASTERFUNCS_GLOBAL, GFUSE_TRANSIENT )");
    return false;
  }
  m_panel = m_panelFuncs->create(desc.title, m_panelFuncs);
  if (!m_panel)
    return false;
  // The user data goes in first, so a callback registered below already finds its wrapper.
  m_panelFuncs->set(m_panel, PAN_USERDATA, this);
  m_panelFuncs->set(m_panel, PAN_USERDRAW, AsPointer(OnDraw));
  m_panelFuncs->set(m_panel, PAN_USEROPEN, AsPointer(OnOpen));
  m_panelFuncs->set(m_panel, PAN_USERCLOSE, AsPointer(OnClose));
  m_panelFuncs->set(m_panel, PAN_USERACTIVATE, AsPointer(OnActivate));
  m_panelFuncs->set(m_panel, PAN_USERRESIZE, AsPointer(OnResize));
  m_panelFuncs->set(m_panel, PAN_USERKEYS, AsPointer(OnKeyDown));
  m_panelFuncs->set(m_panel, PAN_USERKEYUPS, AsPointer(OnKeyUp));
  m_panelFuncs->set(m_panel, PAN_MOUSEBUTTON, AsPointer(OnMouse));
  // Buttons and movement share one callback; HandleMouse tells them apart by the qualifiers.
  m_panelFuncs->set(m_panel, PAN_MOUSEMOVE, AsPointer(OnMouse));
  m_panelFuncs->set(m_panel, PAN_MOUSEWHEEL, AsPointer(OnMouseWheel));
  m_handler = desc.handler;
  m_user = desc.user;
  // The size and the centred position are also kept as pending values, which HandleOpen applies
  // again when the panel first opens.
  m_pendingW = desc.width;
  m_pendingH = desc.height;
  SetPanelInt(PAN_W, desc.width);
  SetPanelInt(PAN_H, desc.height);
  SetPanelInt(PAN_MINW, desc.minWidth);
  SetPanelInt(PAN_MINH, desc.minHeight);
  SetPanelInt(PAN_MAXW, desc.maxWidth);
  SetPanelInt(PAN_MAXH, desc.maxHeight);
  const LWDisplayMetrics *display = m_panelFuncs->drawFuncs->dispMetrics();
  // Centres the panel on the display: a 400 wide panel on a 1920 wide display gets x = 760.
  m_pendingX = (display->width - desc.width) / 2;
  m_pendingY = (display->height - desc.height) / 2;
  SetPanelInt(PAN_X, m_pendingX);
  SetPanelInt(PAN_Y, m_pendingY);
  m_captured = nullptr;
  m_pressCount = 0;
  m_drawMode = 3;
  m_event = 0;
  m_key = 0;
  m_qualifiers = 0;
  m_mouseX = 0;
  m_prevX = -1;
  m_resizeW = m_resizeH = 0;
  return true;
}

void CLWPanel::Destroy() {
  m_isOpen = false;
  // The host panel is closed while the controls still exist, since closing can call back into
  // HandleClose and the handler.
  if (m_panel)
    m_panelFuncs->close(m_panel);
  // The captured control points into m_controls, so it is dropped before the list frees its
  // objects.
  m_captured = nullptr;
  m_controls.clear();
  if (m_panel) {
    m_panelFuncs->destroy(m_panel);
    // A null panel turns later calls to Open, Close, Redraw, Relayout and AddControl into no-ops.
    m_panel = nullptr;
  }
}

int CLWPanel::Open(void *user) {
  if (!m_panel || m_isOpen)
    return 0;
  m_user = user;
  // Set before the host call because callbacks can run inside it, and a blocking panel returns
  // from open only after it has closed; setting the flag afterwards would undo what HandleClose
  // stored.
  m_isOpen = true;
  return m_panelFuncs->open(m_panel, static_cast<int>(m_openFlags));
}

void CLWPanel::Close() {
  if (m_panel && m_isOpen)
    m_panelFuncs->close(m_panel);
  m_isOpen = false;
}

void CLWPanel::Redraw() {
  if (m_panel)
    m_panelFuncs->draw(m_panel, DR_REFRESH);
}

// --- Controls ------------------------------------------------------------------------------------

CLWctl *CLWPanel::AddControl(const char *type, const char *label, uint32_t category, void *owner,
                             LWCtlEventFunc *event) {
  if (!m_panel)
    return nullptr;
  LWControl *control = m_panelFuncs->addControl(m_panel, type, &g_ctlDesc, label);
  if (!control)
    return nullptr;
  auto object = std::make_unique<CLWctl>(NextControlId(), control, category);
  // The owner is stored before the event function is installed, so an event finds its user data in
  // place.
  SetControlPtr(control, CTL_USERDATA, owner);
  if (event)
    SetControlPtr(control, CTL_USEREVENT, reinterpret_cast<void *>(event));
  // The raw pointer is taken before the move; m_controls keeps the ownership and the caller just
  // borrows the control.
  CLWctl *result = object.get();
  m_controls.push_back(std::move(object));
  return result;
}

// Takes ownership. A control added later is laid out and drawn after the earlier ones and is
// offered the mouse after them.
void CLWPanel::AppendControl(std::unique_ptr<IControl> control) {
  m_controls.push_back(std::move(control));
}

CLWctl *CLWPanel::FindControl(LWControl *control) const {
  for (const auto &c : m_controls)
    if (c->GetKind() == ControlKind::Native) {
      // The kind test above is what makes this downcast valid, since the list also holds controls
      // that are not CLWctl objects.
      auto *native = static_cast<CLWctl *>(c.get());
      if (native->GetControl() == control)
        return native;
    }
  return nullptr;
}

std::string CLWPanel::GetControlText(uint32_t id) const {
  // The id is used directly as an index into m_controls, so ids must follow the order in which
  // controls are added.
  if (id >= m_controls.size() || m_controls[id]->GetKind() != ControlKind::Native)
    return "";
  char buffer[kTextBufferSize] = {};
  // g_strValue is shared, so type, buffer and length are set again before every read. The text is
  // limited to 259 characters and a terminator.
  g_strValue.str.type = LWT_STRING;
  g_strValue.str.buf = buffer;
  g_strValue.str.bufLen = kTextBufferSize;
  LWControl *control = static_cast<CLWctl *>(m_controls[id].get())->GetControl();
  control->get(control, CTL_VALUE, &g_strValue);
  buffer[kTextBufferSize - 1] = 0;
  return buffer;
}

// --- Layout --------------------------------------------------------------------------------------

int CLWPanel::PanelInt(int tag) const {
  // Cleared first, so a tag that the host leaves unanswered reads as 0 and not as the value of an
  // earlier query.
  g_panelInt = 0;
  m_panelFuncs->get(m_panel, tag, &g_panelInt);
  return g_panelInt;
}

void CLWPanel::SetPanelInt(int tag, int value) {
  g_panelInt = value;
  m_panelFuncs->set(m_panel, tag, &g_panelInt);
}

namespace {

// The new size on one axis; -1 when it is not to be set.
int32_t NewSize(uint32_t mode, int32_t current, int32_t anchorSize, int32_t panelSize,
                int32_t inset) {
  // A mode that is not recognised gives the current size back. With an anchor 200 wide and an
  // inset of 10 the result is 190. An inset larger than the reference gives a negative result,
  // which LayoutControl does not apply.
  int32_t size = current;
  if (mode == SizeMode::Keep)
    return -1;
  if (mode == SizeMode::Anchor)
    size = anchorSize - inset;
  else if (mode == SizeMode::Panel)
    size = panelSize - inset;
  return size;
}

struct Axis {
  int32_t anchorPos, anchorHot, anchorSize; // the anchor's, or unused without one
  int32_t nearMargin, farMargin, size, panelSize;
};

// The new position on one axis; `hot` is set when it is an active-area position.
int32_t NewPosition(uint32_t mode, bool anchored, const Axis &a, int32_t own, int32_t ownHot,
                    bool &hot) {
  hot = false;
  if (!anchored) {
    switch (mode) {
    case PosMode::AlignNear:
      return a.nearMargin;
    case PosMode::AlignFar:
      // A control 80 wide with a far margin of 10 in a panel 400 wide lands at 310, leaving the
      // margin between it and the edge.
      return a.panelSize - a.farMargin - a.size;
    case PosMode::AlignHot:
      hot = true;
      return ownHot;
    // Offset and Follow need an anchor, so without one the control stays where it is.
    default:
      return own;
    }
  }
  switch (mode) {
  case PosMode::Offset:
    return a.anchorPos + a.nearMargin;
  case PosMode::AlignNear:
    // Both near edges line up exactly; the near margin counts only for Offset and Follow.
    return a.anchorPos;
  case PosMode::AlignFar:
    // With the anchor at 100 and 200 wide, a far margin of 10 and a control 80 wide, the position
    // is 210.
    return a.anchorPos + a.anchorSize - a.farMargin - a.size;
  case PosMode::AlignHot:
    hot = true;
    return a.anchorHot;
  case PosMode::Follow:
    // Placed behind the anchor: 100 + 200 with a near margin of 5 gives 305.
    return a.anchorPos + a.anchorSize + a.nearMargin;
  default:
    return own;
  }
}

} // namespace

void CLWPanel::LayoutControl(IControl &c, int panelW, int panelH) {
  IControl *anchor = c.GetAnchor();
  uint32_t xMode, yMode, wMode, hMode;
  c.GetPosModes(xMode, yMode);
  c.GetSizeModes(wMode, hMode);
  int32_t wInset, hInset;
  c.GetSizeInsets(wInset, hInset);
  const Margins m = c.GetMargins();
  // A control without an anchor is measured against the panel's size as the host reports it now,
  // which replaces the sizes passed in.
  if (!anchor) {
    panelW = PanelInt(PAN_W);
    panelH = PanelInt(PAN_H);
  }
  const int32_t ax = anchor ? anchor->GetX() : 0, ay = anchor ? anchor->GetY() : 0;
  const int32_t ahx = anchor ? anchor->GetHotX() : 0, ahy = anchor ? anchor->GetHotY() : 0;
  // The panel stands in for a missing anchor, so the anchor size mode then works like the panel
  // mode.
  const int32_t aw = anchor ? anchor->GetW() : panelW, ah = anchor ? anchor->GetH() : panelH;
  // Sizes are settled before positions, because far alignment subtracts the control's final size.
  const int32_t w = NewSize(wMode, c.GetW(), aw, panelW, wInset);
  if (w >= 0)
    c.SetW(w);
  const int32_t h = NewSize(hMode, c.GetH(), ah, panelH, hInset);
  if (h >= 0)
    c.SetH(h);
  const int32_t W = c.GetW(), H = c.GetH();
  bool hot = false;
  const int32_t x = NewPosition(xMode, anchor, {ax, ahx, aw, m.left, m.right, W, panelW}, c.GetX(),
                                c.GetHotX(), hot);
  // An active-area position has to go through the hot setter; SetX would take it for the control's
  // outer edge.
  hot ? c.SetHotX(x) : c.SetX(x);
  const int32_t y = NewPosition(yMode, anchor, {ay, ahy, ah, m.top, m.bottom, H, panelH}, c.GetY(),
                                c.GetHotY(), hot);
  hot ? c.SetHotY(y) : c.SetY(y);
}

void CLWPanel::Relayout() {
  if (!m_panel)
    return;
  const int panelW = PanelInt(PAN_W), panelH = PanelInt(PAN_H);
  // Runs in list order, so an anchor must be added before the controls that hang on it; otherwise
  // they are placed by its old position and size.
  for (const auto &c : m_controls)
    LayoutControl(*c, panelW, panelH);
}

// --- Callback bodies -----------------------------------------------------------------------------

int CLWPanel::CallHandler(uint32_t event) {
  // Without a handler the event word stays unchanged and the result is 0.
  if (!m_handler)
    return 0;
  m_event = event;
  return m_handler(this);
}

void CLWPanel::HandleDraw(int mode) {
  for (const auto &c : m_controls) {
    // The host draws its own controls as the dialog last left them (ghosted, erased); the
    // panel's mode would undo that at every full draw, the first one at open among them.
    LWRasterID raster = c->Draw(c->GetKind() == ControlKind::Native ? DR_REFRESH : mode);
    int32_t ox = 0, oy = 0;
    c->GetDrawOffset(ox, oy);
    // Controls that return a raster are copied to the panel at their position plus draw offset; a
    // null raster means there is nothing to copy.
    if (raster)
      m_rasterFuncs->blitPanel(raster, 0, 0, m_panel, c->GetX() + ox, c->GetY() + oy, c->GetW(),
                               c->GetH());
  }
  if (m_handler)
    m_drawMode = static_cast<uint32_t>(mode);
  // The handler runs after the controls, so what it draws ends up on top of them.
  CallHandler(PanelEvent::Draw);
}

void CLWPanel::HandleOpen() {
  // Applied at the first opening only; clearing m_pendingW lets later openings keep the place and
  // size the panel has by then.
  if (m_pendingW > 0) {
    SetPanelInt(PAN_X, m_pendingX);
    SetPanelInt(PAN_Y, m_pendingY);
    SetPanelInt(PAN_W, m_pendingW);
    SetPanelInt(PAN_H, m_pendingH);
    m_pendingW = 0;
  }
  m_isOpen = true;
  m_captured = nullptr;
  // A key released while the panel was closed sends no key-up here, so the modifiers start as not
  // held.
  m_keyCtrl = m_keyAlt = m_keyShift = false;
  CallHandler(PanelEvent::Open);
}

void CLWPanel::HandleClose() {
  m_captured = nullptr;
  // Cleared before the handler is called, so it already sees the panel as closed.
  m_isOpen = false;
  CallHandler(PanelEvent::Close);
}

void CLWPanel::HandleActivate() {
  m_captured = nullptr;
  // Key-ups may have gone to another window in the meantime, so held modifiers are forgotten
  // rather than left stuck.
  m_keyCtrl = m_keyAlt = m_keyShift = false;
  CallHandler(PanelEvent::Activate);
}

void CLWPanel::HandleResize(int w, int h) {
  if (m_handler) {
    m_resizeW = w;
    m_resizeH = h;
  }
  CallHandler(PanelEvent::Resize);
}

int CLWPanel::HandleKey(int key, bool down) {
  bool *flag = nullptr;
  // The low 16 bits are enough to recognise the modifiers, while m_key keeps the complete value
  // for the handler.
  switch (key & 0xFFFF) {
  case LWDK_CTRL:
    flag = &m_keyCtrl;
    break;
  case LWDK_ALT:
    flag = &m_keyAlt;
    break;
  case LWDK_SHIFT:
    flag = &m_keyShift;
    break;
  default:
    break;
  }
  if (flag)
    *flag = down;
  if (m_handler)
    m_key = static_cast<uint32_t>(key);
  return CallHandler(down ? PanelEvent::KeyDown : PanelEvent::KeyUp);
}

void CLWPanel::OfferMouse() {
  // The first control that accepts the event ends the search. It captures the mouse only while a
  // button is down, so hovering does not bind later movement to it.
  for (const auto &c : m_controls)
    if (c->HandleMouse(this, false)) {
      if (m_qualifiers & LWMQ_DOWN)
        m_captured = c.get();
      return;
    }
}

void CLWPanel::HandleMouse(int qualifiers, int x, int y) {
  const bool pressed = (qualifiers & LWMQ_DOWN) != 0;
  // Capture ends before the event is passed on, so a release is offered to the controls in list
  // order and not reserved for the one that was dragged.
  if (!pressed) {
    m_captured = nullptr;
    m_pressCount = 0;
  }
  m_prevX = m_mouseX;
  m_prevY = m_mouseY;
  m_mouseX = x;
  m_mouseY = y;
  m_qualifiers = static_cast<uint32_t>(qualifiers);
  m_wheel = 0;
  // The controls read the event word, so it is set before they are offered the event.
  m_event = PanelEvent::Mouse;
  // During a drag the captured control alone receives the movement, even when the pointer has left
  // it.
  if (m_captured)
    m_captured->HandleMouse(this, true);
  else
    OfferMouse();
  // The handler is told even when a control has taken the event.
  CallHandler(PanelEvent::Mouse);
  if (pressed)
    ++m_pressCount;
}

void CLWPanel::HandleWheel(int wheel, int x, int y) {
  m_prevX = m_mouseX;
  m_prevY = m_mouseY;
  m_mouseX = x;
  m_mouseY = y;
  m_wheel = wheel;
  // A wheel event breaks off a drag: capture is dropped and the press count restarts, so the next
  // event with the button down counts as a new press.
  m_captured = nullptr;
  m_pressCount = 0;
  m_qualifiers = 0;
  m_event = PanelEvent::MouseWheel;
  // The first control that accepts the wheel ends the search, but it is not captured.
  for (const auto &c : m_controls)
    if (c->HandleMouse(this, false))
      break;
  CallHandler(PanelEvent::MouseWheel);
}

} // namespace lwp::lwpanel
