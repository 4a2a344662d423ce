// The main panel's blend: keys from the pose weights, the target items of the Mode choice, the
// weight rows, and the buttons Reset, SliderReset, PoseCapture and Select.
#include "PoseClipBlend.h"
#include "PoseClipInstance.h"
#include "PoseClipPanel.h"
#include "PoseClipPanelControls.h"

#include "PoseClipAskName.h"

#include "../common/lwtool2.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace lwp::poseclip {

namespace {

// A typed weight as the pose keeps it: NaN reads as 0, infinities as the slider's far ends.
double TypedWeight(double w) {
  if (std::isnan(w))
    return 0.0;
  // A finite weight keeps its fraction, so 33.7 stays 33.7; an infinite one becomes an end of the
  // int range, which leaves the blend a finite number to work with.
  return std::isinf(w) ? static_cast<double>(SliderWeight(w)) : w;
}

} // namespace

// Keys the blend at the scene time. The index i names both the binding and the channel of the clip
// set, so skipped bindings must still advance it. An empty targetItems means no restriction. With
// base weight 0, scale 1, rest and base 1.0, a pose value of 3.0 at weight 50 adds 0.5 x (3.0 -
// 1.0), and the key gets 2.0.
void CPoseClipPanel::ApplyWeights() {
  CClipSet *set = CurrentClipSet();
  BindList *maps = CurrentBindings();
  if (!set || !maps)
    return;
  const double t = lw::TimeInfo().time;
  for (size_t i = 0; i < maps->size(); ++i) {
    const CBindMap &map = (*maps)[i];
    if (!targetItems.empty() && !targetItems.count(map.itemId))
      continue;
    if (!map.envelopeId)
      continue;
    CreateFiniteKey(map.envelopeId, t, BlendedValue(*set, map, i));
  }
}

void CPoseClipPanel::UpdateTargetItems() {
  if (!CurrentBindings())
    return;
  // Modes other than 1 and 2 leave the set empty, which ApplyWeights reads as no restriction.
  // Without bindings the method has returned before this point and the former targets stay.
  targetItems.clear();
  if (mode != 1 && mode != 2)
    return;
  for (LWItemID item : lw::GetSelectedItems()) {
    targetItems.insert(item);
    if (mode == 2)
      for (LWItemID child : lw::GetChildItems(item, 1))
        targetItems.insert(child);
  }
}

void CPoseClipPanel::OnMode(LWControl *) {
  mode = static_cast<uint32_t>(GetInt(controls[kMainMode], CTL_VALUE));
  UpdateTargetItems();
}

// --- Rows ----------------------------------------------------------------------------------------

void CPoseClipPanel::OnWeightField(LWControl *control) {
  CClipSet *set = CurrentClipSet();
  if (!set)
    return;
  const size_t r = FindRow(control, kRowField);
  if (r < rows.size()) {
    // Rows are a window on the pose list: with firstRow 10, row 2 stands for pose 12. The window
    // can reach past the last pose, hence the size test before a weight is stored.
    const size_t pose = firstRow + r;
    lastPose = static_cast<int32_t>(pose);
    const double w = TypedWeight(GetFloat(control));
    // The slider holds whole numbers while the pose keeps the typed fraction: 33.7 shows as 33 but
    // blends as 33.7.
    SetValue(rows[r][kRowSlider], SliderWeight(w));
    if (pose < set->poses.size())
      set->poses[pose].weight = w;
  }
  ApplyWeights();
  CommitHistory();
}

void CPoseClipPanel::OnWeightSlider(LWControl *control) {
  CClipSet *set = CurrentClipSet();
  if (!set)
    return;
  const size_t r = FindRow(control, kRowSlider);
  if (r < rows.size()) {
    const size_t pose = firstRow + r;
    lastPose = static_cast<int32_t>(pose);
    const int w = GetInt(control, CTL_VALUE);
    SetFloat(rows[r][kRowField], w);
    if (pose < set->poses.size())
      set->poses[pose].weight = w;
  }
  ApplyWeights();
  // A drag keys at every event and records one state when the button has come up.
  if (g_mouseButtonState == 32) {
    // Clearing the state keeps later slider events from recording the same release again.
    g_mouseButtonState = 0;
    CommitHistory();
  }
}

void CPoseClipPanel::OnZeroPose(LWControl *control) {
  const size_t r = FindRow(control, kRowZero);
  if (r < rows.size()) {
    const size_t pose = firstRow + r;
    lastPose = static_cast<int32_t>(pose);
    CClipSet *set = CurrentClipSet();
    if (set && pose < set->poses.size())
      set->poses[pose].weight = 0.0;
    ShowRowWeight(r, 0.0);
  }
  ApplyWeights();
  CommitHistory();
}

void CPoseClipPanel::OnSoloPose(LWControl *control) {
  CClipSet *set = CurrentClipSet();
  // The pass covers the rows of the panel; a pose outside that window keeps its weight and still
  // counts in the blend.
  for (size_t r = 0; r < rows.size(); ++r) {
    const size_t pose = firstRow + r;
    const bool solo = rows[r][kRowSolo] == control;
    if (solo)
      lastPose = static_cast<int32_t>(pose);
    const double w = solo ? 100.0 : 0.0;
    if (set && pose < set->poses.size())
      set->poses[pose].weight = w;
    ShowRowWeight(r, w);
  }
  ApplyWeights();
  CommitHistory();
}

// --- Buttons -------------------------------------------------------------------------------------

void CPoseClipPanel::OnReset(LWControl *) {
  CClipSet *set = CurrentClipSet();
  if (!set)
    return;
  set->ClearPoseSpares();
  set->ClearPoseWeights();
  set->ClearPoseBaseWeights();
  for (size_t r = 0; r < rows.size(); ++r)
    ShowRowWeight(r, 0.0);
  lastPose = -1;
  // Without captured rest values the blend starts from each binding's base. As the weights and
  // base weights are zero by now, ApplyWeights keys that base, so it must come after the clearing.
  set->restPose = CClipData();
  ApplyWeights();
  CommitHistory();
}

void CPoseClipPanel::OnSliderReset(LWControl *) {
  CClipSet *set = CurrentClipSet();
  if (!set)
    return;
  set->ClearPoseWeights();
  set->ClearPoseBaseWeights();
  // Rest values are captured for the current clone and become the start of later blends. No key is
  // made here, unlike in OnReset.
  set->CaptureRestValues(clone);
  for (size_t r = 0; r < rows.size(); ++r)
    ShowRowWeight(r, 0.0);
  CommitHistory();
}

void CPoseClipPanel::OnPoseCapture(LWControl *) {
  CClipSet *set = CurrentClipSet();
  if (!set)
    return;
  std::string name;
  for (int i = 1; i <= 9998; ++i) {
    name = lw::Format("Pose%d", i);
    if (FindPose(set->poses, name) == set->poses.size())
      break;
  }
  // The guard is taken before the blocking dialog and tested before any member is touched again,
  // since the instance may end while the dialog is up.
  const lw::CLiveGuard alive = instance->Guard();
  if (!AskName("New pose", 0, name) || !alive || name.empty())
    return;
  // The dialog ran host callbacks: the clip set is looked up again.
  set = CurrentClipSet();
  if (!set)
    return;
  set->CapturePose(name);
  std::stable_sort(set->poses.begin(), set->poses.end(),
                   [](const CClipData &a, const CClipData &b) { return NameLess(a.name, b.name); });
  Refresh();
  instance->NotifyChanged(this);
  EnsureHistory();
}

void CPoseClipPanel::OnSelect(LWControl *) {
  const BindList *maps = CurrentBindings();
  if (!maps)
    return;
  std::vector<LWItemID> items;
  // An item with several bound channels occurs several times in the bindings; it is passed on
  // once, in the order of its first binding.
  for (const CBindMap &map : *maps)
    if (map.itemId && std::find(items.begin(), items.end(), map.itemId) == items.end())
      items.push_back(map.itemId);
  lw::SelectItems(items);
}

} // namespace lwp::poseclip
