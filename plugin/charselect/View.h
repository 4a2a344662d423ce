// A view: one floating LWPanels window of a character select instance with its character and
// tab popups, the canvas, the clone row and the Mode popup. Each instance has kMaxViews of them,
// all showing the instance's character list, each with its own current character and tab,
// selection, clipboard and undo history.
//
// Sections of the implementation: View.cpp (record, building, opening, popups, buttons, panel
// callbacks, layout), ViewCanvas.cpp (mouse, wheel and keys on the canvas), ButtonCommands.cpp
// (the command executor and its handlers), ViewEdit.cpp (the edit operations).
#pragma once

#include "ButtonUndo.h"
#include "CanvasRenderer.h"
#include "CanvasTool.h"
#include "CharSelectRecords.h"
#include "ImageCache.h"

#include "../common/CArray.h"
#include "../common/CPtrArray.h"
#include "../common/CStr.h"
#include "../common/LiveObjects.h"

#include <lwglobal.h>
#include <lwpanel.h>
#include <lwrender.h>

#include <cstdint>
#include <vector>

namespace lwp::csp {

inline constexpr int kMaxViews = 10;

enum class ViewMode : int32_t { Use = 0, Edit = 1 };

enum class DragMode : int32_t {
  None = 0,
  Press = 1,        // use mode: the mouse went down on a button
  Move = 2,         // edit mode: the selected buttons follow the mouse
  BandReplace = 3,  // rubber band; the selection becomes the buttons inside
  BandAdd = 4,      // rubber band adding to the selection saved at the press
  BandSubtract = 5, // rubber band removing from the selection saved at the press
};

// The right-click menus of the canvas; built by their own part of the panel.
class CCanvasMenu;
class CSelectionMenu;

class CView {
public:
  CView();
  CView(const CView &) = delete;
  CView &operator=(const CView &) = delete;
  ~CView();

  // --- Life of the panel ------------------------------------------------------------------------
  // Builds the panel once; resets mode and indices. Nothing when the panel exists.
  void Build();
  // Builds, validates the current character and tab, and opens the panel non-blocking; the
  // host's open result, 0 when there is no panel.
  int Open();
  // Ends a running tool, closes and destroys the panel and the menus.
  void Close();
  // Only with a panel: the first character and its first tab become current.
  void ResetToFirst();

  // --- Current records --------------------------------------------------------------------------
  bool HasCurrentTab() const;
  // The current tab, or a shared empty tab when there is none.
  CTab &GetCurrentTab();
  const CTab &GetCurrentTab() const;
  CPtrArray<CButton> &GetCurrentButtons();
  // The cached picture of the current tab, or null (no tab, no match, an unusable picture).
  CImageEntry *FindTabImage() const;
  // Whether the selected index i names a button of the current tab.
  bool IsButtonIndex(uint32_t index) const;

  // --- Drawing ----------------------------------------------------------------------------------
  // Redraws the controls for the mode, then the canvas and the whole panel.
  void UpdateControls();
  // Copies the renderer's raster onto the canvas's drawing area.
  void BlitCanvas();
  // Render, then BlitCanvas.
  void RenderAndBlit();
  // The canvas's drawing area in panel pixels.
  void GetCanvasArea(int &x, int &y, int &w, int &h) const;
  // The display size for the current picture inside a canvas of cw x ch.
  void FitDisplay(int cw, int ch);
  // FitDisplay for the canvas's drawing area; the renderer takes the canvas size and repaints
  // from scratch.
  void FitToCanvas();

  // --- Controls ---------------------------------------------------------------------------------
  void OnCharacterSelect();
  void OnTabSelect();
  void OnCloneButton(LWControl *control);
  void OnUndo();
  void OnFitImage();
  void OnModeChange();
  void OnPanelOpen();
  void OnPanelActivate();
  void OnPanelClose();
  void OnPanelResize(int w, int h);
  // OnPanelResize with the size the panel has: the host keeps a panel within its limits and need
  // not report a size that the module set itself.
  void LayOutForPanelSize();
  // Makes character c and its tab t current (as a choice in both popups would), then runs the
  // tab change.
  void SelectCharacterTab(int32_t c, int32_t t);
  // The clone selector's value.
  int GetCloneIndex() const;
  void SetCloneIndex(int value);

  // --- Canvas (ViewCanvas.cpp) ------------------------------------------------------------------
  void OnMouseButton(uint32_t qualifiers, int x, int y);
  void OnMouseMove(uint32_t qualifiers, int x, int y);
  void OnMouseWheel(int delta);
  int OnKeyDown(int key);
  int OnKeyUp(int key);
  // Edit mode only: moves every selected button by (dx, dy) display pixels, then redraws.
  void NudgeSelection(int dx, int dy);
  // Index of the last button of the current tab whose box holds canvas (cx, cy); -1 for none.
  int HitTest(int cx, int cy) const;

  // --- Command language (ButtonCommands.cpp) ----------------------------------------------------
  // Runs the lines in order (see the handlers); works on a copy of them and stops, without
  // touching the view again, when a line has destroyed the view.
  static void ExecuteCommands(CView *view, const CPtrArray<CStr> &lines, uint32_t qualifiers,
                              int32_t toggle);
  static void ExecSelectByName(CView *view, const char *rest, uint32_t qualifiers, int32_t toggle);
  static void ExecAddSelectByName(CView *view, const char *rest, uint32_t qualifiers,
                                  int32_t toggle);
  static void ExecSetKeyAtCurrent(CView *view, const char *rest, uint32_t qualifiers,
                                  int32_t toggle);
  static void ExecOpenMCPanel(CView *view, const char *rest, uint32_t qualifiers, int32_t toggle);
  static void ExecSelectTab(CView *view, const char *rest, uint32_t qualifiers, int32_t toggle);
  static void ExecToggleItemVisibility(CView *view, const char *rest, uint32_t qualifiers,
                                       int32_t toggle);
  static void ExecToggleMeshVisibility(CView *view, const char *rest, uint32_t qualifiers,
                                       int32_t toggle);
  static void ExecToggleNullVisibility(CView *view, const char *rest, uint32_t qualifiers,
                                       int32_t toggle);
  static void ExecToggleBoneVisibility(CView *view, const char *rest, uint32_t qualifiers,
                                       int32_t toggle);
  static void ExecDisplayPatchLevel(CView *view, const char *rest, uint32_t qualifiers,
                                    int32_t toggle);
  static void ExecSetKeyValue(CView *view, const char *rest, uint32_t qualifiers, int32_t toggle);
  static void ExecPoseClipOpen(CView *view, const char *rest, uint32_t qualifiers, int32_t toggle);

  // --- Edit operations (ViewEdit.cpp) ----------------------------------------------------------
  // Each needs what its comment names and otherwise does nothing; the callers refresh the
  // controls and the canvas afterwards.

  // The selected buttons of the current tab in selection order; indices that name no button
  // are left out.
  std::vector<CButton *> GetSelectedButtons();
  // The display size that positions convert through: the picture as shown, else (no size yet)
  // the canvas's drawing area; 0 x 0 without a canvas.
  void GetDisplaySize(int &W, int &H) const;
  // The Button property dialog (ButtonProperty.cpp) for the first selected button, or for all
  // selected buttons, writing back only the changed fields; 1 on OK. 0 without a dialog when
  // the current tab or a first selected index naming one of its buttons is missing.
  int EditOneButton();
  int EditManyButtons();
  // One selected button or several: the fitting dialog, one Modified step on OK; 1 on OK.
  int EditButtonProperty();
  // Align (0 left, 1 centre, 2 right, 4 top, 5 middle, 6 bottom) or space equally (7 along x,
  // 3 along y; the first and last selected buttons stay) the selected buttons of the current
  // tab. Records one Modified step of them first, also when the mode then moves nothing.
  void AlignButtons(int alignMode);
  bool HasCurrentCharacter() const;
  // Appends a character "undefined" and makes it current without a tab; a new undo history.
  void NewCharacter();
  // The current character's name in the "Charactor property" dialog; an empty name is ignored.
  void EditCharacterProperty();
  // Asks, deletes the current character on OK, and shows the first character and tab after OK
  // or Cancel.
  void DeleteCharacter();
  // Appends a tab "undefined" to the current character and makes it current (the caller runs
  // OnTabSelect afterwards).
  void NewTab();
  // The current tab's name and picture in the Tab property dialog; on OK the instance's
  // pictures are loaded again (the caller runs OnTabSelect afterwards).
  void EditTabProperty();
  // Asks, deletes the current tab on OK, and shows the first character and tab in every case.
  void DeleteTab();
  // A new default button whose lower right corner is the canvas point; one Added step. Null
  // without a current tab or a display.
  CButton *NewButtonAt(int x, int y);
  // NewButtonAt the display centre; the new button becomes the selection.
  CButton *NewDefaultButton();
  // The host's OK/Cancel question before a delete ("Delete button: <label> ?" for one selected
  // button, else "Delete buttons ?"); true for OK.
  static bool ConfirmDeleteButtons(const CPtrArray<CButton> &buttons,
                                   const CArray<uint32_t> &selected);
  // Removes the selected buttons, highest index first, as one Deleted step; the selection is
  // emptied. 0 without a selected button.
  int DeleteSelectedButtons();
  // The view's clipboard becomes copies of the selected buttons; false without one.
  bool CopyButtons();
  // Appends copies of the clipboard's buttons at their places and selects them; one Added
  // step. 0 without a current tab or with an empty clipboard.
  int PasteButtons();
  // Appends copies of the selected buttons 8 canvas pixels right of and below them and selects
  // them; one Added step. 0 without a selected button.
  int DuplicateButtons();
  // Appends a selectByName line (addSelectByName when the button selects already, and for
  // every further item) per item to the first selected button. Records nothing.
  void AddSelectCommands(const std::vector<LWItemID> &items);
  // Appends one toggleItemVisibility line per item to the first selected button. Records nothing.
  void AddVisibilityCommands(const std::vector<LWItemID> &items);
  // 0 "Add Item Select", 1 "Add Item Visible", 2 and 3 the same after removing the first
  // selected button's lines, from the scene selection; 4 RunReplaceTool. Records nothing.
  // Throws lw::ex::CBaseEx, changing nothing, when the scene selection cannot be read.
  void RunItemCommandAction(int action);
  // --- Edit tools (ViewEdit.cpp) --------------------------------------------------------------
  // Ends a running tool without recording and starts `newTool` (owned from now on) on the
  // selected buttons, handing it the clicked button's index (-1 for none); without a selected
  // button the new tool is deleted.
  void StartTool(ICSPToolBase *newTool, int clickedIndex = -1);
  // The mirror tool (0 about a vertical axis, 1 a horizontal one) or the scale tool.
  void StartMirrorTool(uint32_t mirrorMode, int clickedIndex = -1);
  void StartScaleTool(int clickedIndex = -1);

  // --- Menus (ViewMenus.cpp) ------------------------------------------------------------------
  // The action of a top-level item of the selection menu (2 property ... 20 X space; others do
  // nothing), then the controls and the canvas are drawn again.
  void RunSelectionAction(int choice);
  // A new button at the canvas point that becomes the only selection; null when none was made.
  CButton *NewSelectedButtonAt(int x, int y);
  // "Load XML file" into the instance: replaces its characters and pictures (`append` false) or
  // appends copies of the characters read, then this view shows the first character and tab. A
  // replacing load whose file was not read (cancelled, unreadable, not XML) changes nothing.
  void LoadCharacters(bool append);
  // "Save XML file" with every character (index -1) or the current one (nothing without one).
  void SaveCharacters(bool currentOnly);
  // The presets: with a current tab and items selected in the scene, a new button (at the
  // canvas point, or at the display centre when `centred`) selected alone, with select lines
  // (`visibility` false) or visibility lines for the scene items. Throws lw::ex::CBaseEx,
  // changing nothing, when the scene selection cannot be read.
  void NewPresetButton(bool visibility, bool centred, int x, int y);

  // Tells the other views of the same instance that characters, tabs, buttons or pictures were
  // removed or replaced: each ends its tool, drops selected indices that name no button, binds
  // its picture again and starts a new undo history. Every operation that removes or replaces
  // records calls it after the change (also a loading menu).
  void NotifyTreeChanged();

  // A selected button: the Replace Tool over the selected buttons' lines; a confirmed text
  // rewrites every line and records one Modified step.
  void RunReplaceTool();

  // A guard to take before a modal call (dialog, question, requester, menu, a command line that
  // may clear the scene): asked afterwards, it tells whether the view (and its instance) lives.
  lw::CLiveGuard Guard() const { return lw::CLiveGuard(life); }

  // --- Fields -----------------------------------------------------------------------------------
  char title[512] = {};
  LWPanelID panel = nullptr;
  LWPanelFuncs *panelFuncs = nullptr; // the record `panel` was made with; closes and destroys it
  LWControl *characterPopup = nullptr, *tabPopup = nullptr, *canvas = nullptr,
            *cloneBaseField = nullptr, *cloneSelector = nullptr, *updateButton = nullptr,
            *registButton = nullptr, *cancelButton = nullptr, *modePopup = nullptr,
            *undoButton = nullptr, *fitImageButton = nullptr;
  GlobalFunc *global = nullptr;
  int32_t isOpen = 0;
  CImageEntry *image = nullptr;
  int32_t displayWidth = 0, displayHeight = 0;
  DragMode dragMode = DragMode::None;
  int32_t lastX = 0, lastY = 0;
  uint32_t moveCount = 0;
  uint8_t nudgeKeyHeld = 0;
  CharacterList *characters = nullptr;
  CImageCache *images = nullptr;
  ViewMode mode = ViewMode::Use;
  int32_t currentCharacter = -1;
  int32_t currentTab = -1;
  CArray<uint32_t> selection;
  CArray<uint32_t> bandBase;
  CCanvasRenderer renderer;
  int32_t bandVisible = 0;
  int32_t bandRect[4] = {0, 0, 0, 0}; // left, top, right, bottom
  CCanvasMenu *canvasMenu = nullptr;
  CSelectionMenu *selectionMenu = nullptr;
  CPtrArray<CButton> clipboard;
  CUndoHistory undo;
  ICSPToolBase *tool = nullptr;
  lw::CLifeMark life{this}; // registers the view while it exists

private:
  void BuildControls();
  void SetPopup(LWControl *control, int value);
  void SetCloneBaseText(const char *text);
  void EndTool();
  void OnTreeChanged();
  void DropStaleSelection();
  void DropPicture();
  // Appends copies of the sources to the current tab and selects them; one Added step.
  int AppendCopies(const std::vector<const CButton *> &sources);
  // The other live views that show the same character list.
  std::vector<CView *> GetOtherViews() const;
  void ResetGesture();
  void OnLeftPress(uint32_t qualifiers, int hit, int cx, int cy);
  void DragSelection(int cx, int cy, int cw, int ch);
};

} // namespace lwp::csp
