// Pose auto-fit: the "Scale Adjust" dialog that fits the position channels of a character's poses
// to a rig of other proportions. It measures the present rest positions of the bound items
// against the stored bases, lets the user add a scale per axis and pose, keys the fitted pose for
// preview and writes the fitted values back into the library.
//
// The dialog works on clone 0 (the character's own bindings) and only fits "Position.X/Y/Z"
// channels; every other channel keeps its values.
//
// Sections: fit records; the dialog.
#pragma once

#include "PoseClipRecords.h"

#include "../common/CLWPanel.h"
#include "../common/CPopupMenu.h"
#include "../common/LiveObjects.h"
#include "../common/RasterControls.h"
#include "../common/TextFunctions.h"

#include <lwrender.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace lwp::poseclip {

class CPoseClipInstance;

// --- Fit records ---------------------------------------------------------------------------------

// One clone-0 channel, as the fit sees it.
struct CFitChannel {
  uint32_t kind = 0; // lw::ChannelKind of the channel name; only 0 (position) is measured
  int32_t axis = -1; // 1, 2, 3 for "Position.X", "Position.Y", "Position.Z"; -1 otherwise
  LWItemID item = nullptr;
  LWChannelID channel = nullptr;
  LWEnvelopeID envelope = nullptr;
  // In the fit set: the binding's base (0.0 without envelope); in a pose's copy: the pose's value
  // (the fit set's base without envelope).
  double base = 0.0;
  double delta = 0.0; // present rest value - base
  double ratio = 1.0; // present rest value / base
};

struct CFitPose {
  std::vector<CFitChannel> channels; // the fit set's channels, base holding the pose's value
  double scaleX = 1.0, scaleY = 1.0, scaleZ = 1.0;
  // The scale of a position axis (1 X, 2 Y, 3 Z); 1.0 for any other.
  double Scale(int32_t axis) const;
  // True when a scale differs from 1.0 by more than 1e-6 (the row is marked).
  bool IsScaled() const;
};

// One clip set of the character.
struct CFitSet {
  uint32_t checked = 0; // measured by "Pose AutoFit"; at start 1 when a channel is a position one
  std::vector<CFitChannel> channels; // one per clone-0 binding, same order
  std::vector<CFitPose> poses;       // one per pose, same order

  // Builds the records of the clip set's clone-0 bindings and poses.
  static CFitSet FromClipSet(const CClipSet &set);
  // Selects each distinct bound item (ascending by handle) and resets its translation.
  void ResetTranslation() const;
  // Reads the bound items' positions at the current time: delta and ratio of every position
  // channel, copied into every pose.
  void Measure();
  // The fitted value of channel j in pose p: (v - b) x r x s + (b + d) for a position channel
  // (b, d: the fit set's base and delta; v, r: the pose's value and ratio; s: the pose's scale of
  // the axis); the pose's value for any other channel.
  double FittedValue(size_t pose, size_t channel) const;
};

// --- The dialog ----------------------------------------------------------------------------------

class CScaleAdjustDialog {
public:
  CScaleAdjustDialog();
  CScaleAdjustDialog(const CScaleAdjustDialog &) = delete;
  CScaleAdjustDialog &operator=(const CScaleAdjustDialog &) = delete;
  ~CScaleAdjustDialog();

  // Nothing for a character outside the instance's characters. Otherwise builds the panel (once)
  // and the fit sets, runs the dialog blocking and, when something was fitted or scaled, writes
  // the fitted values back into the library after it closed.
  void Open(CPoseClipInstance *instance, uint32_t character);

  // Keys the selected pose's fitted values at the current time and refreshes the views; nothing
  // without a selected clip set and pose.
  void Apply();
  // Stores the fitted values of every fit set in the library: the bases of the bound channels
  // with an envelope and their values in every pose.
  void WriteBack();
  // "Pose AutoFit": resets and measures every checked fit set, then keys the selected pose.
  void AutoFit();

  const std::vector<CFitSet> &FitSets() const { return fitSets; }
  int32_t SelectedSet() const { return selectedSet; }
  int32_t SelectedPose() const { return selectedPose; }
  bool IsDirty() const { return dirty != 0; }

  // --- Callbacks (each does nothing for a null dialog) -------------------------------------------
  static void OnControl(LWControl *control, void *data);
  static int32_t ClipSetCount(void *data);
  static const char *ClipSetHeader(void *data, int32_t row, int32_t column);
  static int32_t ColumnWidth(void *data, int32_t listWidth, int32_t column);
  static uint8_t IsClipSetSelected(void *data, int32_t row);
  static void DrawClipSetCell(void *data, LWRasterID raster, int32_t columnWidth, int32_t rowHeight,
                              int32_t row, int32_t column);
  static int32_t OnClipSetListEvent(lwpanel::MultiListEvent *event, void *data);
  static int32_t OnClipSetScroll(lwpanel::ScrollBarEvent *event, void *data);
  static int32_t PoseCount(void *data);
  static const char *PoseHeader(void *data, int32_t row, int32_t column);
  static uint8_t IsPoseSelected(void *data, int32_t row);
  static void DrawPoseCell(void *data, LWRasterID raster, int32_t columnWidth, int32_t rowHeight,
                           int32_t row, int32_t column);
  static int32_t OnPoseListEvent(lwpanel::MultiListEvent *event, void *data);
  static int32_t OnPoseScroll(lwpanel::ScrollBarEvent *event, void *data);

private:
  bool Build();
  void Create();
  void Layout(int32_t width);
  void LoadScaleControls();
  void GhostScaleControls();
  void Save();
  void EditScale(uint32_t axis);
  CFitPose *CurrentPose();
  CClipSet *ClipSetAt(size_t set) const;
  int32_t HandleClipSetEvent(const lwpanel::MultiListEvent &event);
  int32_t HandlePoseEvent(const lwpanel::MultiListEvent &event);
  // True for the first event of a press, false for the rest of it (one press acts once).
  bool TakePress(const lwpanel::MultiListEvent &event);
  friend int OnScaleAdjustPanelEvent(lwpanel::CLWPanel *panel);

  uint32_t character = 0;
  CPoseClipInstance *instance = nullptr;
  lw::CLiveGuard instanceAlive; // taken at Open: the dialog's callbacks may end the instance
  std::vector<CFitSet> fitSets;
  uint32_t dirty = 0;
  uint32_t allChecked = 0;
  int32_t selectedSet = -1;
  int32_t selectedPose = -1;
  std::unique_ptr<lwpanel::CLWPanel> panel;
  GlobalFunc *global;
  std::unique_ptr<lwpanel::CPopupMenu> menu;
  uint32_t scaleCopied = 0;
  double copiedScale[3] = {0.0, 0.0, 0.0};

  // Controls the callbacks tell apart (null when the host refused one).
  lwpanel::CLWctl *autoFitButton = nullptr, *saveButton = nullptr, *border = nullptr;
  lwpanel::CLWctl *scaleFields[3] = {nullptr, nullptr, nullptr};
  lwpanel::CLWctl *lockButton = nullptr;
  lwpanel::CMultiList *clipSetList = nullptr, *poseList = nullptr;
  bool pressTaken = false; // the press under way has acted
  char textBuffer[lw::kAnsiBufferSize] = {};
};

// The panel wrapper's handler: a draw lets go of the mouse, a resize lays the dialog out for the
// new width; 1 (0 for a null wrapper).
int OnScaleAdjustPanelEvent(lwpanel::CLWPanel *panel);

} // namespace lwp::poseclip
