// The pose clip main panel: selects a character, a clone and a clip set, shows one row per pose
// with a weight field and a slider that blend the poses onto the bound channels, and carries the
// buttons for rest capture, pose capture, key commands, undo and redo and the other tools.
//
// The panel keeps positions into the instance's library (character, clone, clip set, first row),
// never addresses, and checks them again whenever it refreshes. Every index is unsigned 32-bit;
// kNoIndex (all bits set) is never in range.
//
// Sections of the sources: PoseClipPanel.cpp (panel, controls, layout, popups, rows, hook),
// PoseClipBlendCommands.cpp (blend, rows, Reset, SliderReset, PoseCapture, Select, Mode),
// PoseClipHistoryCommands.cpp (history states, Undo, Redo), PoseClipKeyCommands.cpp (Copy, Paste,
// Delete, Move and the "Key Move" dialog).
#pragma once

#include "PoseClipBlend.h"
#include "PoseClipHistory.h"
#include "PoseClipKeys.h"
#include "PoseClipRecords.h"

#include "../common/LiveObjects.h"
#include "../platform/MouseHook.h"

#include <lwpanel.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace lwp::poseclip {

class CPoseClipInstance;

inline constexpr uint32_t kNoSelection = 0xffffffffu;

// The panel's fixed controls, in the order the panel object holds them.
enum EMainControl : uint32_t {
  kMainCharacter,
  kMainClone,
  kMainSync,
  kMainSet,
  kMainReset,
  kMainSliderReset,
  kMainPoseCapture,
  kMainCopy,
  kMainPaste,
  kMainMove,
  kMainDelete,
  kMainUndo,
  kMainRedo,
  kMainMode,
  kMainScroll,
  kMainEdit,
  kMainSelect,
  kMainMirror,
  kMainScale,
  kMainBorder,
  kMainControlCount
};

// The controls of one pose row.
enum ERowControl : uint32_t { kRowName, kRowField, kRowSlider, kRowZero, kRowSolo, kRowControls };
using PoseRow = std::array<LWControl *, kRowControls>;

class CPoseClipPanel {
public:
  explicit CPoseClipPanel(CPoseClipInstance *owner) : instance(owner) {}
  CPoseClipPanel(const CPoseClipPanel &) = delete;
  CPoseClipPanel &operator=(const CPoseClipPanel &) = delete;
  // Lets go of the mouse hook when this was the last open main panel.
  ~CPoseClipPanel();

  // --- Panel -------------------------------------------------------------------------------------
  // Builds the panel and its controls; nothing when it exists.
  void Create();
  // Builds when needed, refreshes, resolves every binding and opens the panel (not blocking);
  // the open result, 0 when no panel could be built.
  int Open();
  // Checks the selection against the library, shows it and rebuilds the rows; drops the copied
  // keys. Nothing while the panel is not built.
  void Refresh();
  void Layout(int w, int h);
  void BuildPoseRows(int w, int h);
  void RefreshPoseRows();
  void UpdateGhosting();
  void ValidateClipSet();
  void ValidateClone();
  // The current clip set, or null.
  CClipSet *CurrentClipSet();
  // The current clone's bindings in the current clip set, or null.
  BindList *CurrentBindings();

  // --- Control callbacks (PoseClipPanel.cpp) ---------------------------------------------------
  void OnCharacter(LWControl *control);
  void OnClone(LWControl *control);
  void OnClipSet(LWControl *control); // null: from Layout, without rest capture and history
  void OnScroll(LWControl *control);
  void OnSync(LWControl *control);
  void OnEdit(LWControl *control);
  void OnMirror(LWControl *control);
  void OnScale(LWControl *control);
  // --- Panel callbacks -------------------------------------------------------------------------
  void OnActivate();
  void OnOpen();
  void OnClose();

  // --- Blending (PoseClipBlendCommands.cpp) ----------------------------------------------------
  // Keys the blended value of every targeted binding with an envelope at the current time.
  void ApplyWeights();
  // Rebuilds targetItems from the Mode choice and the host's selection.
  void UpdateTargetItems();
  void OnWeightField(LWControl *control);
  void OnWeightSlider(LWControl *control);
  void OnZeroPose(LWControl *control);
  void OnSoloPose(LWControl *control);
  void OnReset(LWControl *control);
  void OnSliderReset(LWControl *control);
  void OnPoseCapture(LWControl *control);
  void OnSelect(LWControl *control);
  void OnMode(LWControl *control);

  // --- History (PoseClipHistoryCommands.cpp) ---------------------------------------------------
  std::unique_ptr<CHistoryState> MakeWeightState(int32_t kind);
  // Records the scene after a change: a state with the keys at the current frame.
  void CommitHistory();
  // At activation: starts a new history when the library or selection changed.
  void EnsureHistory();
  void RestoreSelection(const CHistoryState &state);
  void RestoreWeights(const CHistoryState &state);
  void OnUndo(LWControl *control);
  void OnRedo(LWControl *control);
  void Redo();
  // Undo and Redo drawn normally or ghosted by their lists.
  void DrawHistoryButtons();

  // --- Key commands (PoseClipKeyCommands.cpp) --------------------------------------------------
  void OnCopy(LWControl *control);
  void OnPaste(LWControl *control);
  void OnDelete(LWControl *control);
  void OnMove(LWControl *control);

  // --- Rows --------------------------------------------------------------------------------------
  // Row r shows pose `pose`: name, weight and the truncated weight on the slider.
  void ShowRow(size_t r, size_t pose);
  // Row r shows `weight` in its field and on its slider.
  void ShowRowWeight(size_t r, double weight);
  // The row whose control of that kind is `control`, or rows.size().
  size_t FindRow(LWControl *control, ERowControl kind) const;

  std::string title;
  LWPanelID panel = nullptr;
  std::array<LWControl *, kMainControlCount> controls{};
  std::vector<PoseRow> rows;
  uint32_t isOpen = 0;
  CPoseClipInstance *instance; // the owner (not owned)
  uint32_t character = kNoSelection;
  uint32_t clone = kNoSelection;
  uint32_t clipSet = kNoSelection;
  uint32_t firstRow = kNoSelection;
  int32_t width = 0, height = 0;
  uint32_t mode = 0; // 0 "All", 1 "Select Item", 2 "Select + Children"
  int32_t lastPose = -1;
  std::set<LWItemID> targetItems; // empty: every bound item
  uint32_t clipCharacter = kNoSelection, clipClone = kNoSelection, clipClipSet = kNoSelection;
  std::vector<CChannelKeys> keyClipboard;
  CEditHistory history;
  // The user data of every callback of the panel is life.Ticket(): a callback that arrives after
  // the panel ended finds nothing.
  lw::CLifeMark life{this};

private:
  void Restore(const CHistoryState &state, bool bothRanges);
  void RedrawPopups();
  void RefreshMirror();
};

// The thread mouse hook procedure of every main panel.
intptr_t OnMouseHook(int code, uintptr_t message, intptr_t data);

} // namespace lwp::poseclip

// The thread mouse hook (null when none) and the left button as it last saw it: 0, 160 after a
// press, 32 after a release; the weight sliders read and clear it.
extern plat::MouseHook g_mouseHook;
extern uint32_t g_mouseButtonState;
