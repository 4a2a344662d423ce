// The view record, building and opening its panel, the popups and buttons, the panel callbacks
// other than mouse and keys, and the layout on resize.
#include "View.h"

#include "CharSelectTexts.h"
#include "CloneTable.h"
#include "ViewSeams.h"

#include "../common/CallbackGuard.h"
#include "../common/PanelValues.h"
#include "../common/lwtool2.h"

#include <lwraster.h>

#include <cstdio>
#include <cstring>
#include <set>

namespace lwp::csp {

namespace {

// Addresses of the views that exist now: the constructor adds one and the destructor takes it out.
// The set orders by address, so iteration does not follow the order of creation.
std::set<const CView *> &LiveViews() {
  static std::set<const CView *> views;
  return views;
}

// The pointer is what Build stored as user data of the panel or control. The callbacks still test
// it for null, which covers a call that comes before the user data is set.
CView *ViewOf(void *data) {
  return static_cast<CView *>(data);
}

// --- Trampolines -------------------------------------------------------------------------------

int CharacterCount(void *data) {
  return lw::GuardCallback(0, [&] {
    CView *v = ViewOf(data);
    return v && v->characters ? int(v->characters->GetCount()) : 0;
  });
}
const char *CharacterName(void *data, int index) {
  return lw::GuardCallback<const char *>("", [&]() -> const char * {
    CView *v = ViewOf(data);
    if (!v || !v->characters || index < 0 || uint32_t(index) >= v->characters->GetCount())
      return "";
    // The text belongs to the character record, so the pointer is good only while that record and
    // its name stay unchanged.
    return v->characters->GetAt(uint32_t(index)).name.Text();
  });
}
int TabCount(void *data) {
  return lw::GuardCallback(0, [&] {
    CView *v = ViewOf(data);
    if (!v || !v->characters || v->currentCharacter < 0 ||
        uint32_t(v->currentCharacter) >= v->characters->GetCount())
      return 0;
    return int(v->characters->GetAt(uint32_t(v->currentCharacter)).tabs.GetCount());
  });
}
const char *TabName(void *data, int index) {
  return lw::GuardCallback<const char *>("", [&]() -> const char * {
    CView *v = ViewOf(data);
    // TabCount gives 0 unless the character list and the current character are valid, so this one
    // test also covers the lookups below.
    if (!v || index < 0 || index >= TabCount(data))
      return "";
    return v->characters->GetAt(uint32_t(v->currentCharacter))
        .tabs.GetAt(uint32_t(index))
        .name.Text();
  });
}
int CloneCount(void *data) {
  return lw::GuardCallback(0, [&] {
    CView *v = ViewOf(data);
    return v && v->HasCurrentTab() ? int(v->GetCurrentTab().clones.size()) : 0;
  });
}
const char *CloneName(void *data, int index) {
  return lw::GuardCallback<const char *>("", [&]() -> const char * {
    // Static because the pointer must outlive the call. All views share the buffer, and the next
    // call overwrites it.
    static char name[260];
    CView *v = ViewOf(data);
    if (!v || !v->HasCurrentTab())
      return "";
    // The rows count from one: index 0 shows as "(1)".
    std::snprintf(name, sizeof name, "(%d)", index + 1);
    return name;
  });
}

// A control's event callback that runs one member function of its view.
template <void (CView::*Method)()> void ViewEvent(LWControl *, void *data) {
  // Method is a template argument, so each instantiation is a plain function that can be stored as
  // a callback. The view arrives only through data.
  lw::GuardCallback([&] {
    if (CView *v = ViewOf(data))
      (v->*Method)();
  });
}

// A panel's open, close or activate callback that runs one member function of its view.
template <void (CView::*Method)()> void ViewHook(LWPanelID, void *data) {
  lw::GuardCallback([&] {
    if (CView *v = ViewOf(data))
      (v->*Method)();
  });
}

// The clone selector and the update, regist and cancel buttons share this callback, so the control
// is passed on for OnCloneButton to tell them apart.
void CloneEvent(LWControl *control, void *data) {
  lw::GuardCallback([&] {
    if (CView *v = ViewOf(data))
      v->OnCloneButton(control);
  });
}
// Renders before copying, so drawing the canvas control also brings the raster up to date;
// UpdateControls and others rely on this to show changes.
void CanvasDraw(LWControl *, void *data, DrMode) {
  lw::GuardCallback([&] {
    if (CView *v = ViewOf(data)) {
      v->renderer.Render(*v);
      v->BlitCanvas();
    }
  });
}

// Only copies the raster as it was last rendered. A change to buttons or selection needs
// CanvasDraw or RenderAndBlit before it can show here.
void PanelDraw(LWPanelID, void *data, DrMode) {
  lw::GuardCallback([&] {
    if (CView *v = ViewOf(data))
      v->BlitCanvas();
  });
}
void PanelResize(LWPanelID, void *data, int w, int h) {
  lw::GuardCallback([&] {
    if (CView *v = ViewOf(data))
      v->OnPanelResize(w, h);
  });
}
int PanelKeyDown(LWPanelID, void *data, int key) {
  return lw::GuardCallback(0, [&] {
    CView *v = ViewOf(data);
    return v ? v->OnKeyDown(key) : 0;
  });
}
int PanelKeyUp(LWPanelID, void *data, int key) {
  return lw::GuardCallback(0, [&] {
    CView *v = ViewOf(data);
    return v ? v->OnKeyUp(key) : 0;
  });
}
void PanelMouseButton(LWPanelID, void *data, int qualifiers, int x, int y) {
  lw::GuardCallback([&] {
    if (CView *v = ViewOf(data))
      v->OnMouseButton(uint32_t(qualifiers), x, y);
  });
}
void PanelMouseMove(LWPanelID, void *data, int qualifiers, int x, int y) {
  lw::GuardCallback([&] {
    if (CView *v = ViewOf(data))
      v->OnMouseMove(uint32_t(qualifiers), x, y);
  });
}
void PanelWheel(LWPanelID, void *data, int wheel, int, int) {
  lw::GuardCallback([&] {
    if (CView *v = ViewOf(data))
      v->OnMouseWheel(wheel);
  });
}

// --- Control helpers ---------------------------------------------------------------------------

int GetInt(LWControl *control, int tag) {
  // A control that does not exist reads as 0, so GetCanvasArea yields an empty area before the
  // panel is built and after Close.
  return control ? lwp::lwpanel::GetControlInt(control, tag) : 0;
}
void SetInt(LWControl *control, int tag, int value) {
  if (control)
    lwp::lwpanel::SetControlInt(control, tag, value);
}
void Place(LWControl *control, int x, int y) {
  SetInt(control, CTL_X, x);
  SetInt(control, CTL_Y, y);
}
void Draw(LWControl *control, DrMode mode) {
  if (control)
    control->draw(control, mode);
}
void SetPanelInt(LWPanelID panel, int tag, int value) {
  // Integer attributes are handed over by address, while SetPanelPtr passes the pointer itself as
  // the value. Mixing up the two helpers compiles in one direction but stores the wrong thing.
  lw::PanelFuncs().set(panel, tag, &value);
}
void SetPanelPtr(LWPanelID panel, int tag, void *value) {
  lw::PanelFuncs().set(panel, tag, value);
}
template <class F> void SetPanelCallback(LWPanelID panel, int tag, F *function) {
  lw::PanelFuncs().set(panel, tag, reinterpret_cast<void *>(function));
}

// The index is not checked against the table; BuildControls uses values up to 10. Without a loaded
// table every label is empty.
const char *Label(int index) {
  return g_viewLabels ? g_viewLabels[index] : "";
}

} // namespace

// --- Record --------------------------------------------------------------------------------------

CView::CView() : global(g_global) {
  LiveViews().insert(this);
}

CView::~CView() {
  // The view leaves the live set before anything is taken down, so GetOtherViews no longer offers
  // it to another view. Close runs before the records are emptied, because the tool and the panel
  // callbacks work on them.
  LiveViews().erase(this);
  Close();
  undo.Clear(nullptr);
  clipboard.SetSize(0);
  renderer.Destroy();
  selection.SetSize(0);
  bandBase.SetSize(0);
}

std::vector<CView *> CView::GetOtherViews() const {
  std::vector<CView *> views;
  // Views belong together when they point at the same character list. With A and B on one list and
  // C on another, A gets only B; a view without a list gets none.
  for (const CView *view : LiveViews())
    if (view != this && characters && view->characters == characters)
      views.push_back(const_cast<CView *>(view));
  return views;
}

bool CView::HasCurrentTab() const {
  // Both indices are checked against the lists at each call, since records can be removed after an
  // index was set. An index of -1 means none.
  if (!characters || currentCharacter < 0 || uint32_t(currentCharacter) >= characters->GetCount())
    return false;
  const CCharacter &c = characters->GetAt(uint32_t(currentCharacter));
  return currentTab >= 0 && uint32_t(currentTab) < c.tabs.GetCount();
}

CTab &CView::GetCurrentTab() {
  // One object serves all views as the fallback, so anything written to it would show up in later
  // calls. Test HasCurrentTab before changing the result.
  static CTab empty;
  if (!HasCurrentTab())
    return empty;
  return characters->GetAt(uint32_t(currentCharacter)).tabs.GetAt(uint32_t(currentTab));
}

const CTab &CView::GetCurrentTab() const {
  return const_cast<CView *>(this)->GetCurrentTab();
}

CPtrArray<CButton> &CView::GetCurrentButtons() {
  static CPtrArray<CButton> empty;
  return HasCurrentTab() ? GetCurrentTab().buttons : empty;
}

bool CView::IsButtonIndex(uint32_t index) const {
  return HasCurrentTab() && index < GetCurrentTab().buttons.GetCount();
}

CImageEntry *CView::FindTabImage() const {
  if (!HasCurrentTab() || !images || images->GetCount() == 0)
    return nullptr;
  // The lookup goes by the tab's picture text at each call. The result is kept in `image`, which
  // has to be looked up again whenever the cache or the tab changes.
  return FindImageEntry(*images, GetCurrentTab().image.Text());
}

// --- Building and opening ------------------------------------------------------------------------

void CView::BuildControls() {
  // One shared description is refilled for each control. It is cleared before each use so that
  // nothing from the previous control is left in it.
  LWPanControlDesc &d = lwp::lwpanel::g_ctlDesc;
  auto add = [&](const char *type, const char *label) {
    return lw::PanelFuncs().addControl(panel, type, &d, label);
  };
  auto popup = [&](int width, LWPanCountFunc *count, LWPanNameFunc *name, const char *label) {
    d = {};
    d.customPopup = {LWT_POPUP, width, count, name};
    return add("CustomPopupControl", label);
  };
  auto button = [&](int width, const char *label) {
    d = {};
    d.area = {LWT_AREA, width, 0};
    return add("ButtonControl", label);
  };
  characterPopup = popup(160, CharacterCount, CharacterName, Label(0));
  tabPopup = popup(100, TabCount, TabName, Label(1));
  d = {};
  d.generic = {LWT_STRING, 17};
  cloneBaseField = add("InfoControl", Label(3));
  cloneSelector = popup(64, CloneCount, CloneName, Label(4));
  updateButton = button(64, Label(5));
  registButton = button(64, Label(6));
  cancelButton = button(64, Label(7));
  d = {};
  // The items come from the loaded menu texts, or the list is null when there are none. Their
  // order matters: OnModeChange takes item 1 as Edit and any other as Use.
  d.choice = {
      LWT_CHOICE, 50,
      const_cast<const char **>(g_viewMenuTexts.empty() ? nullptr : g_viewMenuTexts[kModeMenu]), 0};
  modePopup = add("PopupControl", Label(8));
  undoButton = button(56, Label(9));
  fitImageButton = button(64, Label(10));
  d = {};
  d.area = {LWT_AREA, 256, 360};
  canvas = add("CanvasControl", "");
}

void CView::Build() {
  if (panel || !g_panelFuncs)
    return;
  // The second number is padded to two digits: 1 and 50 give 1.50, while 1 and 5 would give 1.05.
  std::snprintf(title, sizeof title, "%s(%d.%02d)%s", "KZ:CharSelectManager", 1, 50,
                " build 250619");
  panelFuncs = g_panelFuncs;
  panel = panelFuncs->create(title, panelFuncs);
  if (!panel)
    return;
  BuildControls();
  // The selector and the regist button share one place, as do the update and cancel buttons;
  // UpdateControls shows one pair in use mode and the other in edit mode. The places of the Mode
  // popup and the fit button hold for a width of 276 and match OnPanelResize: 276 - 96 = 180 and
  // 276 - 76 = 200.
  const struct {
    LWControl *control;
    int x, y;
    LWCtlEventFunc *event;
  } layout[] = {{characterPopup, 10, 0, ViewEvent<&CView::OnCharacterSelect>},
                {tabPopup, 41, 28, ViewEvent<&CView::OnTabSelect>},
                {cloneBaseField, 10, 56, nullptr},
                {cloneSelector, 196, 56, CloneEvent},
                {updateButton, 274, 56, CloneEvent},
                {registButton, 196, 56, CloneEvent},
                {cancelButton, 274, 56, CloneEvent},
                {modePopup, 180, 0, ViewEvent<&CView::OnModeChange>},
                {undoButton, 170, 28, ViewEvent<&CView::OnUndo>},
                {fitImageButton, 200, 28, ViewEvent<&CView::OnFitImage>},
                {canvas, 10, 80, nullptr}};
  for (const auto &row : layout) {
    // A control that could not be made is left out; the helpers accept null, so the rest of the
    // panel still works.
    if (!row.control)
      continue;
    Place(row.control, row.x, row.y);
    // Only rows with an event get the user data here. The popups' count and name functions need it
    // as well, and the canvas, which has no event, receives its own below.
    if (row.event) {
      lwp::lwpanel::SetControlPtr(row.control, CTL_USEREVENT, reinterpret_cast<void *>(row.event));
      lwp::lwpanel::SetControlPtr(row.control, CTL_USERDATA, this);
    }
  }
  // Keeps the popup in step with the mode, which is set to Use below.
  SetInt(modePopup, CTL_VALUE, 0);
  if (canvas) {
    lwp::lwpanel::SetControlPtr(canvas, CTL_USERDRAW, reinterpret_cast<void *>(CanvasDraw));
    lwp::lwpanel::SetControlPtr(canvas, CTL_USERDATA, this);
  }
  SetPanelPtr(panel, PAN_USERDATA, this);
  SetPanelCallback(panel, PAN_USERDRAW, PanelDraw);
  SetPanelCallback(panel, PAN_USERACTIVATE, ViewHook<&CView::OnPanelActivate>);
  SetPanelCallback(panel, PAN_USEROPEN, ViewHook<&CView::OnPanelOpen>);
  SetPanelCallback(panel, PAN_USERCLOSE, ViewHook<&CView::OnPanelClose>);
  SetPanelCallback(panel, PAN_USERKEYS, PanelKeyDown);
  SetPanelCallback(panel, PAN_MOUSEBUTTON, PanelMouseButton);
  SetPanelCallback(panel, PAN_MOUSEMOVE, PanelMouseMove);
  SetPanelCallback(panel, PAN_USERKEYUPS, PanelKeyUp);
  SetPanelCallback(panel, PAN_MOUSEWHEEL, PanelWheel);
  SetPanelCallback(panel, PAN_USERRESIZE, PanelResize);
  // The canvas of 256 x 360 plus the margins that OnPanelResize subtracts: 256 + 20 = 276 and 360
  // + 100 = 460. Change these numbers together.
  SetPanelInt(panel, PAN_W, 276);
  SetPanelInt(panel, PAN_H, 460);
  SetPanelInt(panel, PAN_MINW, 350);
  SetPanelInt(panel, PAN_MINH, 400);
  mode = ViewMode::Use;
  // With no current character, Open selects the first one.
  currentCharacter = currentTab = -1;
  image = nullptr;
  renderer.canvasWidth = 256;
  renderer.canvasHeight = 360;
  renderer.dirty = true;
  CreateViewMenus(*this);
}

int CView::Open() {
  Build();
  if (!panel)
    return 0;
  const uint32_t count = characters ? characters->GetCount() : 0;
  // A view opened again keeps its character and tab if they still exist. Otherwise it starts at
  // the first: an empty list gives -1 and -1, a first character without tabs gives 0 and -1.
  if (currentCharacter < 0 || uint32_t(currentCharacter) >= count) {
    currentCharacter = count ? 0 : -1;
    currentTab = count && characters->GetAt(0).tabs.GetCount() ? 0 : -1;
    SetPopup(characterPopup, 0);
    SetPopup(tabPopup, 0);
  } else {
    SetPopup(characterPopup, currentCharacter);
    if (!HasCurrentTab())
      currentTab = -1;
    // The popup has no row for "none", so it shows row 0. OnTabSelect reads that value back below,
    // so the first tab becomes current if there is one.
    SetPopup(tabPopup, currentTab < 0 ? 0 : currentTab);
  }
  // The cache may have been emptied while the view was closed; nothing may draw the old entry.
  image = FindTabImage();
  FitToCanvas();
  ResetGesture();
  // OnPanelOpen sets this to 1 when the host reports the panel open; the result of the open call
  // is not used for it.
  isOpen = 0;
  UpdateControls();
  const int result = lw::PanelFuncs().open(panel, PANF_MOUSETRAP | PANF_NOBUTT | PANF_RESIZE);
  // Runs whatever the open call returned: it gathers the clones, binds the picture and starts a
  // new undo history, so undo steps do not survive closing and opening again.
  OnTabSelect();
  return result;
}

void CView::EndTool() {
  // The view owns the tool. The pointer must be null afterwards, because UpdateControls and the
  // layout take any other value for a running tool.
  delete tool;
  tool = nullptr;
}

void CView::Close() {
  isOpen = 0;
  EndTool();
  // The record the panel was made with, whatever later activations were granted: a panel left
  // open would call back into a view that is gone.
  if (panel && panelFuncs) {
    panelFuncs->close(panel);
    CloseToolBoxPanel();
    panelFuncs->destroy(panel);
  }
  // The controls went with the panel, so their pointers are cleared too. The drawing and layout
  // methods then return early, and a second Close, such as the one from the destructor, skips the
  // panel.
  panel = nullptr;
  characterPopup = tabPopup = canvas = cloneBaseField = cloneSelector = nullptr;
  updateButton = registButton = cancelButton = modePopup = undoButton = fitImageButton = nullptr;
  DeleteViewMenus(*this);
  DestroyToolBox();
}

void CView::ResetToFirst() {
  if (!panel)
    return;
  const uint32_t count = characters ? characters->GetCount() : 0;
  currentCharacter = count ? 0 : -1;
  currentTab = count && characters->GetAt(0).tabs.GetCount() ? 0 : -1;
  // The popups must be set before OnTabSelect, which takes the tab from the popup and not from
  // currentTab.
  SetPopup(characterPopup, 0);
  SetPopup(tabPopup, 0);
  dragMode = DragMode::None;
  selection.SetSize(0);
  Draw(characterPopup, DR_REFRESH);
  Draw(tabPopup, DR_REFRESH);
  OnTabSelect();
}

// --- Drawing -------------------------------------------------------------------------------------

void CView::UpdateControls() {
  if (!panel)
    return;
  LWPanelFuncs &funcs = lw::PanelFuncs();
  const bool edit = mode == ViewMode::Edit, running = tool != nullptr;
  // While a tool runs in edit mode, the popups are ghosted so that the user does not switch
  // character, tab or mode under it.
  const DrMode popups = edit && running ? DR_GHOST : DR_RENDER;
  Draw(characterPopup, popups);
  Draw(tabPopup, popups);
  Draw(cloneSelector, edit ? DR_ERASE : DR_RENDER);
  Draw(updateButton, edit ? DR_ERASE : DR_RENDER);
  Draw(registButton, !edit ? DR_ERASE : running ? DR_GHOST : DR_RENDER);
  Draw(cancelButton, !edit ? DR_ERASE : running ? DR_GHOST : DR_RENDER);
  Draw(modePopup, popups);
  // Undo is usable only in edit mode, without a running tool and with at least one recorded step.
  Draw(undoButton, !edit ? DR_ERASE : running || undo.GetCount() == 0 ? DR_GHOST : DR_RENDER);
  Draw(fitImageButton, DR_RENDER);
  Draw(canvas, DR_REFRESH);
  funcs.draw(panel, DR_REFRESH);
}

void CView::GetCanvasArea(int &x, int &y, int &w, int &h) const {
  x = GetInt(canvas, CTL_HOTX);
  y = GetInt(canvas, CTL_HOTY);
  w = GetInt(canvas, CTL_HOTW);
  h = GetInt(canvas, CTL_HOTH);
}

void CView::BlitCanvas() {
  if (!panel || !canvas || !g_rasterFuncs)
    return;
  int x, y, w, h;
  GetCanvasArea(x, y, w, h);
  // The raster's top left corner goes to the corner of the drawing area. Without a raster the area
  // is filled with one colour, so old pixels do not stay visible.
  if (renderer.raster)
    g_rasterFuncs->blitPanel(renderer.raster, 0, 0, panel, x, y, w, h);
  else if (const LWPanelFuncs &funcs = lw::PanelFuncs(); funcs.drawFuncs)
    funcs.drawFuncs->drawBox(panel, 4138, x, y, w, h);
}

void CView::RenderAndBlit() {
  renderer.Render(*this);
  BlitCanvas();
}

void CView::FitDisplay(int cw, int ch) {
  if (!image) {
    displayWidth = cw;
    displayHeight = ch;
    return;
  }
  // Scales to the canvas width first and, if the result is too high, to the height instead; the
  // proportions stay and small pictures grow. In a canvas of 256 x 360, a picture of 128 x 128
  // becomes 256 x 256, while one of 256 x 720 first gives a height of 720 and is then halved to
  // 128 x 360. The picture's width and height must not be 0.
  const int iw = image->width, ih = image->height;
  float s = float(cw) / float(iw);
  displayHeight = int(float(ih) * s);
  displayWidth = int(float(iw) * s);
  if (displayHeight > ch) {
    s = float(ch) / float(ih);
    displayWidth = int(float(iw) * s);
    displayHeight = int(float(ih) * s);
  }
}

void CView::FitToCanvas() {
  int x, y, cw, ch;
  GetCanvasArea(x, y, cw, ch);
  FitDisplay(cw, ch);
  renderer.canvasWidth = cw;
  renderer.canvasHeight = ch;
  renderer.dirty = true;
}

// --- Popups and buttons --------------------------------------------------------------------------

void CView::SetPopup(LWControl *control, int value) {
  SetInt(control, CTL_VALUE, value);
}

int CView::GetCloneIndex() const {
  return GetInt(cloneSelector, CTL_VALUE);
}

void CView::SetCloneIndex(int value) {
  SetInt(cloneSelector, CTL_VALUE, value);
}

void CView::SetCloneBaseText(const char *text) {
  if (!cloneBaseField)
    return;
  char buffer[512];
  // The control gets a local copy, cut to 511 characters plus the terminator; null shows as empty
  // text.
  std::snprintf(buffer, sizeof buffer, "%s", text ? text : "");
  LWValue value{};
  value.str = {LWT_STRING, buffer, int(sizeof buffer)};
  cloneBaseField->set(cloneBaseField, CTL_VALUE, &value);
}

void CView::ResetGesture() {
  dragMode = DragMode::None;
  selection.SetSize(0);
  moveCount = 0;
}

void CView::OnCharacterSelect() {
  const int value = GetInt(characterPopup, CTL_VALUE);
  if (characters && value >= 0 && uint32_t(value) < characters->GetCount()) {
    currentCharacter = value;
    // The first tab is chosen, or none if the character has no tabs. The tab popup is set to 0
    // below to match, because OnTabSelect reads it.
    currentTab = characters->GetAt(uint32_t(value)).tabs.GetCount() ? 0 : -1;
  } else {
    currentCharacter = currentTab = -1;
    SetPopup(characterPopup, 0);
  }
  SetPopup(tabPopup, 0);
  dragMode = DragMode::None;
  selection.SetSize(0);
  Draw(tabPopup, DR_REFRESH);
  OnTabSelect();
}

// The indices are not checked here. OnTabSelect tests them through HasCurrentTab and falls back to
// no tab if they name nothing.
void CView::SelectCharacterTab(int32_t c, int32_t t) {
  currentCharacter = c;
  currentTab = t;
  SetPopup(characterPopup, c);
  SetPopup(tabPopup, t);
  dragMode = DragMode::None;
  selection.SetSize(0);
  OnTabSelect();
}

void CView::OnTabSelect() {
  // A tool works on buttons of the tab it began on.
  EndTool();
  // The popup's value replaces currentTab, so code that changes the tab sets the popup first and
  // then calls this method.
  const int value = GetInt(tabPopup, CTL_VALUE);
  currentTab = value;
  if (!HasCurrentTab()) {
    currentTab = -1;
    undo.Clear(nullptr);
  } else {
    CTab &tab = GetCurrentTab();
    image = nullptr;
    displayWidth = displayHeight = 0;
    SetCloneBaseText(tab.clone.Text());
    // The chosen clone number carries over to the new tab if it exists there. With value 2
    // remembered, a tab with three clones keeps it and a tab with two goes back to 0.
    const int remembered = GetCloneIndex();
    tab.GatherClones();
    SetCloneIndex(remembered >= 0 && size_t(remembered) < tab.clones.size() ? remembered : 0);
    // The picture must be bound before the fit, which computes the display size from it.
    image = FindTabImage();
    FitToCanvas();
    // The history is bound to this tab and starts empty, so Undo cannot reach changes made on the
    // tab shown before.
    undo.Clear(&tab);
  }
  ResetGesture();
  UpdateControls();
  Draw(canvas, DR_REFRESH);
}

void CView::OnCloneButton(LWControl *control) {
  // Choosing a clone needs no work here; GetCloneIndex reads the selector when the value is
  // wanted.
  if (control == cloneSelector || !characters || currentCharacter < 0 ||
      uint32_t(currentCharacter) >= characters->GetCount())
    return;
  CCharacter &character = characters->GetAt(uint32_t(currentCharacter));
  // The three buttons act on every tab of the current character, not only on the one shown.
  for (uint32_t t = 0; t < character.tabs.GetCount(); ++t) {
    CTab &tab = character.tabs.GetAt(t);
    if (control == updateButton) {
      tab.GatherClones();
    } else if (control == registButton) {
      tab.RegisterCloneBase();
      SetCloneBaseText(tab.clone.Text());
    } else if (control == cancelButton) {
      tab.clone.Assign("");
      tab.clones.clear();
      SetCloneBaseText(tab.clone.Text());
    }
  }
}

void CView::OnUndo() {
  if (undo.GetCount() && undo.tab) {
    // The tool's buttons may be about to go; it ends without recording.
    EndTool();
    // Read before the undo, while the step is still the last record. Undoing an Added step takes
    // buttons away, and the other views on the same list must then drop what refers to them.
    const bool removes = undo.records.back().kind == UndoKind::Added;
    undo.Undo();
    DropStaleSelection();
    if (removes)
      NotifyTreeChanged();
  }
  UpdateControls();
}

void CView::OnFitImage() {
  CImageEntry *picture = FindTabImage();
  if (!picture || !panel)
    return;
  // Adds the margins that the layout subtracts: a picture of 400 x 300 asks for a panel of 420 x
  // 400, which leaves a canvas of 400 x 300.
  SetPanelInt(panel, PAN_W, picture->width + 20);
  SetPanelInt(panel, PAN_H, picture->height + 100);
  LayOutForPanelSize();
  // The layout has just fitted the picture to the canvas. This puts back its own size, which
  // differs when the host limits the panel, and the tool is told again because the layout gave it
  // the fitted size.
  displayWidth = picture->width;
  displayHeight = picture->height;
  if (tool)
    tool->Resize(displayWidth, displayHeight);
  lw::PanelFuncs().draw(panel, DR_REFRESH);
}

void CView::OnModeChange() {
  mode = GetInt(modePopup, CTL_VALUE) == 1 ? ViewMode::Edit : ViewMode::Use;
  // The selection does not carry over from one mode to the other.
  ResetGesture();
  if (mode == ViewMode::Edit)
    OpenToolBox(*this);
  else
    CloseToolBoxPanel();
  UpdateControls();
  Draw(canvas, DR_REFRESH);
}

// --- Panel callbacks -----------------------------------------------------------------------------

void CView::OnPanelActivate() {
  // Drops the mouse and key state from before the activation, so the next gesture or nudge starts
  // afresh.
  moveCount = 0;
  nudgeKeyHeld = 0;
  if (mode == ViewMode::Edit)
    OpenToolBox(*this);
}

void CView::OnPanelOpen() {
  isOpen = 1;
  // The panel opens at least as large as its minimum, wider than the size it was built for.
  LayOutForPanelSize();
}

void CView::OnPanelClose() {
  // The panel is only hidden, not destroyed, so the view keeps its character and tab for the next
  // Open.
  isOpen = 0;
  CloseToolBoxPanel();
}

void CView::LayOutForPanelSize() {
  if (!panel)
    return;
  LWPanelFuncs &funcs = lw::PanelFuncs();
  // Starting from 0 means that a size the host does not fill in leaves the layout as it is.
  int w = 0, h = 0;
  funcs.get(panel, PAN_W, &w);
  funcs.get(panel, PAN_H, &h);
  if (w > 0 && h > 0)
    OnPanelResize(w, h);
}

void CView::OnPanelResize(int w, int h) {
  // The canvas takes its new size first, because FitToCanvas reads the drawing area back from the
  // control. At 350 x 400 the canvas is 330 x 300, the Mode popup moves to x 254 and the fit
  // button to x 274, so both keep their distance from the right edge.
  SetInt(canvas, CTL_W, w - 20);
  SetInt(canvas, CTL_H, h - 100);
  FitToCanvas();
  Place(modePopup, w - 96, 0);
  Place(fitImageButton, w - 76, 28);
  // Comes after FitToCanvas, which computes the display size passed on here.
  if (tool)
    tool->Resize(displayWidth, displayHeight);
}

} // namespace lwp::csp
