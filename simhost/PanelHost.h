// The simulated panel services: LWPanels panels and native controls, rasters, popup menus and
// XPanels, drawn to pixel surfaces (docs/panels.md).
//
// Index:
//   SimControl, SimPanel   the state a test can read: geometry, values, draw modes, tag calls
//   PanelHost              the services' records, user actions (mouse, keys, controls), blocking
//                          dialogs answered by scripts, scripted menu choices, XPanel buttons
#pragma once

#include "Surface.h"

#include <lwpanel.h>
#include <lwpanelmenu.h>
#include <lwraster.h>
#include <lwxpanel.h>

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sim {

class Host;
struct SimPanel;

struct SimControl {
  LWControl record{}; // what the module holds; priv1 points back here
  SimPanel *panel = nullptr;
  std::string type, label; // the label without its rich-text codes
  bool highlight = false;  // rich text "(c:Nc_HILIGHT)": drawn in the highlight colour
  bool downArrow = false;  // rich text "(i:MIMG_DOWNARROW)": a down arrow at the right end
  LWPanControlDesc desc{};
  std::vector<std::string> items; // "PopupControl", "ChoiceControl" items; "TextControl" lines
  int x = 0, y = 0, hotW = 0, hotH = 0, labelWidth = 0;
  int intValue = 0;
  double floatValue = 0;
  std::string strValue;
  int rangeMin = 0, rangeMax = 0;
  int mouseX = 0, mouseY = 0; // the last click, relative to the active area
  void *userData = nullptr;
  LWCtlEventFunc *event = nullptr;
  LWCtlDrawFunc *drawFn = nullptr;
  int drawMode = DR_RENDER;          // the last mode the module drew it with (DR_REFRESH keeps it)
  std::vector<std::string> tagCalls; // "get 4", "set 0 12", ... in order

  int HotX() const { return x + labelWidth; }
  int Width() const { return labelWidth + hotW; }
  int Height() const { return hotH; }
  bool Ghosted() const { return drawMode == DR_GHOST; }
  bool Erased() const { return drawMode == DR_ERASE; } // hidden until the module draws it again
  // Whether the user can act on it: its panel is open and it is neither ghosted nor erased.
  bool Usable() const;
};

struct SimPanel {
  std::string title;
  int x = 0, y = 0, w = 0, h = 0, minW = 0, minH = 0, maxW = 0, maxH = 0;
  bool open = false;
  int flags = 0;
  void *userData = nullptr;
  LWPanDrawFunc *drawFn = nullptr;
  LWPanHookFunc *openFn = nullptr, *closeFn = nullptr, *activateFn = nullptr;
  LWPanKeyFunc *keyDownFn = nullptr, *keyUpFn = nullptr;
  LWPanMouseFunc *buttonFn = nullptr, *moveFn = nullptr;
  LWPanWheelFunc *wheelFn = nullptr;
  LWPanResizeFunc *resizeFn = nullptr;
  std::vector<std::unique_ptr<SimControl>> controls;
  Surface surface;
  bool buttonDown = false;
  int button = LWMQ_LEFT; // the button held down
  int openCount = 0;
  std::vector<std::string> tagCalls; // "set 2 300", "get 0", ...
  // The top-level window of class "WMgrBasic" while the panel is open: a real window on Windows
  // (`window`), its style word on POSIX (`windowStyle`).
  void *window = nullptr;
  unsigned long windowStyle = 0;

  LWPanelID Id() { return this; }
};

// The panel windows (PanelWindows.cpp): made at open with the panel's title and the style of an
// overlapped window with system menu, minimise and maximise boxes, removed at close. Only while
// they are enabled (off at start): on Windows they are the desktop's, found by every program
// that runs at the same time, so layout-sim and the tests of the tool box's window turn them on
// and CTest runs those one at a time.
void EnableDesktopWindows(bool on);
void OpenPanelWindow(SimPanel &panel);
void ClosePanelWindow(SimPanel &panel);
// The window's style word; 0 without a window.
unsigned long PanelWindowStyle(const SimPanel &panel);

// Answers one blocking dialog: runs inside the open call after Open and the first Draw; true
// closes it with OK, false with Cancel.
using DialogScript = std::function<bool(SimPanel &)>;

struct SimMenu {
  LWPanMenuDesc desc{};
  void *data = nullptr;        // the top level's data
  void *chosenLevel = nullptr; // the data of the level of the last choice
};

struct SimXPanel {
  int type = 0;
  std::vector<LWXPanelControl> controls;
  std::vector<std::string> labels; // parallel to controls
  std::string panelLabel;
  std::vector<std::pair<unsigned long, LWXPanelBtnClickFunc *>> notify;
  LWXPanelGetFunc *get = nullptr;
  LWXPanelSetFunc *set = nullptr;
  bool described = false;
  void *inst = nullptr;
  std::vector<std::pair<unsigned long, void *>> data;
};

class PanelHost {
public:
  explicit PanelHost(Host &host);
  PanelHost(const PanelHost &) = delete;
  PanelHost &operator=(const PanelHost &) = delete;
  ~PanelHost();

  LWPanelFuncs *PanelFuncs() { return &m_panelFuncs; }
  LWRasterFuncs *RasterFuncs() { return &m_rasterFuncs; }
  LWPanelMenuFuncs *MenuFuncs() { return &m_menuFuncs; }
  LWXPanelFuncs *XPanelFuncs() { return &m_xpanelFuncs; }
  static const LWDisplayMetrics &Metrics();

  // --- Panels ----------------------------------------------------------------------------------
  // The live panel of that title made last (open ones first), or null.
  SimPanel *FindPanel(const std::string &title);
  // The live panel of that id, or null (a destroyed or foreign id).
  SimPanel *Panel(LWPanelID id);
  const std::vector<std::unique_ptr<SimPanel>> &Panels() const { return m_panels; }
  // The live control of that record, or null (its panel was destroyed).
  SimControl *Control(LWControl *record);
  // The first control whose label is `label`, else the one at that index ("#3"), or null.
  SimControl *FindControl(SimPanel &panel, const std::string &labelOrIndex);

  // User actions on an open panel; each calls the module's callbacks as the host would.
  void Draw(SimPanel &panel, int mode);
  void Activate(SimPanel &panel);
  // Press, drag (move with the button held), move and release; button is 32, 64 or 96,
  // modifiers 1 (Ctrl) and 2 (Shift). Mouse callbacks are called only for panels opened with
  // PANF_MOUSETRAP.
  void Press(SimPanel &panel, int x, int y, int button = 32, int modifiers = 0);
  void Drag(SimPanel &panel, int x, int y, int modifiers = 0);
  void Move(SimPanel &panel, int x, int y, int modifiers = 0);
  void Release(SimPanel &panel, int x, int y, int modifiers = 0);
  void Wheel(SimPanel &panel, int amount, int x, int y);
  // Key down and up; the result of the module's callback (0 without one).
  int Key(SimPanel &panel, int code, bool down);
  // The user drags the frame to a new size (clamped to the panel's limits).
  void Resize(SimPanel &panel, int w, int h);
  // The user closes a panel: with OK (true) or Cancel for a blocking one.
  void CloseByUser(SimPanel &panel, bool ok = true);

  // Control actions; each fires the control's event callback. False when the control cannot
  // take the action (ghosted, wrong type, bad value).
  bool PressControl(SimControl &control);
  bool SetControlValue(SimControl &control, const std::string &value);
  bool ClickListRow(SimControl &control, int row);
  bool ClickCanvas(SimControl &control, int x, int y);
  // The user drags a slider with the left button: the button goes down through the system
  // (Host::LeftButton), the slider takes each value in turn with its event, the button comes up,
  // and one more event follows with the last value, as a host sends when the drag ends. False
  // (and nothing done) for a ghosted control or one that is no slider.
  bool DragSlider(SimControl &control, const std::vector<int> &values);
  // A control's printable value ("" for buttons).
  std::string ControlValueText(SimControl &control);
  // The items a popup, choice or list offers, through the module's item callbacks: one row per
  // item, one text per column (a multi-column list's titles are not included).
  std::vector<std::vector<std::string>> ControlItems(SimControl &control);
  // A multi-column list's columns: each title (its name callback for row -1) and width as the
  // width callback answers it (-1: the rest of the list); empty for any other control.
  std::vector<std::pair<std::string, int>> ControlColumns(SimControl &control);

  // --- Blocking dialogs ------------------------------------------------------------------------
  // Scripts are used once each, in the order given, by the next blocking open of that title.
  void ScriptDialog(const std::string &title, DialogScript script);
  size_t PendingScripts() const { return m_scripts.size(); }
  // The titles of the scripts no open has used yet, in the order given.
  std::vector<std::string> PendingScriptTitles() const;
  // A problem is a blocking open or a menu that no script answered (the dialog closes with
  // Cancel, the menu chooses nothing) or a failing dialog script. The handler is told of each
  // at once; scenarios fail the line on which one happened.
  void OnProblem(std::function<void(const std::string &)> handler) {
    m_problemHandler = std::move(handler);
  }
  void AddProblem(const std::string &problem);
  std::vector<std::string> TakeProblems() { return std::exchange(m_problems, {}); }
  const std::vector<std::string> &Unanswered() const { return m_unanswered; }

  // --- Menus -----------------------------------------------------------------------------------
  // The next deploy takes this path: an item per level ("2", or an item name), or {} to cancel.
  void ScriptMenu(std::vector<std::string> path) { m_menuScripts.push_back(std::move(path)); }
  size_t PendingMenus() const { return m_menuScripts.size(); }
  size_t LiveMenus() const { return m_menus.size(); }

  // --- Rasters ---------------------------------------------------------------------------------
  // Null for a destroyed or foreign id. Drawing calls come many to one raster: the last one
  // found is reached without a search.
  Surface *Raster(LWRasterID id) {
    return id && id == m_lastRaster ? m_lastRaster : FindRaster(id);
  }
  // The raster Raster() found last when it is that one, else null (no search).
  Surface *LastRaster(LWRasterID id) const { return id == m_lastRaster ? m_lastRaster : nullptr; }
  size_t LiveRasters() const { return m_rasters.size(); }

  // --- XPanels ---------------------------------------------------------------------------------
  // The live XPanel made last that has a control with that label (any XPanel for ""), or null.
  SimXPanel *FindXPanel(const std::string &label = "");
  // Calls the button's notification; false when it has none or no such button.
  bool PressXPanelButton(SimXPanel &panel, const std::string &label);
  SimXPanel *XPanel(LWXPanelID id);

  // The C entry points reach the current host's panel host through here.
  static PanelHost *Current();

  // Used by the service functions.
  Host &Owner() { return m_host; }
  void Log(const std::string &line);
  LWPanelID CreatePanel(const char *title);
  void DestroyPanel(LWPanelID id);
  int OpenPanel(LWPanelID id, int flags);
  void ClosePanel(SimPanel &panel);
  void SetPanelTag(SimPanel &panel, int tag, void *value);
  void GetPanelTag(SimPanel &panel, int tag, void *value);
  LWControl *AddControl(SimPanel &panel, const char *type, LWPanControlDesc *desc,
                        const char *label);
  void DestroyControl(SimControl &control);
  void DrawControl(SimControl &control, int mode);
  void SetControlTag(SimControl &control, int tag, LWValue *value);
  void GetControlTag(SimControl &control, int tag, LWValue *value);
  LWRasterID CreateRaster(int w, int h);
  void DestroyRaster(LWRasterID id);
  LWPanMenuID CreateMenu(const LWPanMenuDesc *desc, void *data);
  int DeployMenu(LWPanMenuID id, LWPanelID panel, int item);
  void *MenuUserData(LWPanMenuID id);
  void DestroyMenu(LWPanMenuID id);
  LWXPanelID CreateXPanel(int type, LWXPanelControl *controls);
  void DestroyXPanel(LWXPanelID id);
  void HintXPanel(SimXPanel &panel, unsigned long cid, LWXPanelHint *hints);
  void RecordStale(const std::string &what);

private:
  void Mouse(SimPanel &panel, LWPanMouseFunc *fn, int qualifiers, int x, int y);
  void RunBlocking(SimPanel &panel);
  void DrawNativeControl(SimControl &control, int mode);
  bool FireEvent(SimControl &control);
  void ApplyLimits(SimPanel &panel);

  Host &m_host;
  LWPanelFuncs m_panelFuncs{};
  LWPanDrawFuncs m_drawFuncs{};
  LWRasterFuncs m_rasterFuncs{};
  LWPanelMenuFuncs m_menuFuncs{};
  LWXPanelFuncs m_xpanelFuncs{};

  std::vector<std::unique_ptr<SimPanel>> m_panels;
  std::vector<std::unique_ptr<SimControl>> m_deadControls; // of destroyed panels
  std::vector<std::unique_ptr<Surface>> m_rasters;
  Surface *FindRaster(LWRasterID id);
  // The pixel buffer of the largest raster destroyed since the last create, for the next one.
  std::vector<Rgb> m_spareRaster;
  Surface *m_lastRaster = nullptr; // the raster Raster() found last, while it lives
  std::vector<std::unique_ptr<SimMenu>> m_menus;
  std::vector<std::unique_ptr<SimXPanel>> m_xpanels;

  std::deque<std::pair<std::string, DialogScript>> m_scripts;
  std::vector<std::string> m_unanswered;
  std::vector<std::string> m_problems;
  std::function<void(const std::string &)> m_problemHandler;
  std::deque<std::vector<std::string>> m_menuScripts;
  std::vector<SimPanel *> m_blocking; // the blocking opens under way, innermost last
};

} // namespace sim
