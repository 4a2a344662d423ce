// The main panel's history: states of its selection, weights and keys, recorded after every
// change, and Undo and Redo that go back to a state's frame and write its keys back.
#include "PoseClipInstance.h"
#include "PoseClipPanel.h"
#include "PoseClipPanelControls.h"

#include "../common/lwtool2.h"

namespace lwp::poseclip {

namespace {

int32_t CurrentFrame() {
  auto *time = static_cast<LWTimeInfo *>(g_global(LWTIMEINFO_GLOBAL, GFUSE_TRANSIENT));
  return time ? static_cast<int32_t>(time->frame) : 0;
}

} // namespace

std::unique_ptr<CHistoryState> CPoseClipPanel::MakeWeightState(int32_t kind) {
  auto state = std::make_unique<CHistoryState>();
  state->character = character;
  state->clone = clone;
  state->clipSet = clipSet;
  state->mode = mode;
  state->frame = CurrentFrame();
  state->kind = kind;
  if (const CClipSet *set = CurrentClipSet())
    for (size_t i = 0; i < set->poses.size(); ++i) {
      state->weights[static_cast<int32_t>(i)] = set->poses[i].weight;
      state->baseWeights[static_cast<int32_t>(i)] = set->poses[i].baseWeight;
    }
  return state;
}

void CPoseClipPanel::DrawHistoryButtons() {
  DrawControl(controls[kMainUndo], history.undo.empty() ? DR_GHOST : DR_RENDER);
  DrawControl(controls[kMainRedo], history.redo.empty() ? DR_GHOST : DR_RENDER);
}

void CPoseClipPanel::CommitHistory() {
  std::unique_ptr<CHistoryState> state = MakeWeightState(kWeightState);
  AddKeySnapshot(instance->characters, state->frame, state->frame, *state);
  history.Push(std::move(state));
  DrawHistoryButtons();
}

void CPoseClipPanel::EnsureHistory() {
  if (instance->changed == 1) {
    history.Clear();
    instance->changed = 0;
    std::unique_ptr<CHistoryState> state = MakeWeightState(kWeightState);
    for (auto *weights : {&state->weights, &state->baseWeights})
      for (auto &entry : *weights)
        entry.second = 0.0;
    AddKeySnapshot(instance->characters, state->frame, state->frame, *state);
    history.Push(std::move(state));
  }
  DrawHistoryButtons();
}

void CPoseClipPanel::RestoreSelection(const CHistoryState &state) {
  character = state.character;
  clone = state.clone;
  clipSet = state.clipSet;
  mode = state.mode;
  SetValue(controls[kMainCharacter], static_cast<int>(character));
  SetValue(controls[kMainSet], static_cast<int>(clipSet));
  SetValue(controls[kMainClone], static_cast<int>(clone));
  SetValue(controls[kMainMode], static_cast<int>(mode));
  RefreshPoseRows();
}

void CPoseClipPanel::RestoreWeights(const CHistoryState &state) {
  for (const auto &[i, weight] : state.weights)
    if (i >= 0 && static_cast<size_t>(i) < rows.size())
      ShowRowWeight(static_cast<size_t>(i), weight);
  CClipSet *set = CurrentClipSet();
  if (!set)
    return;
  for (size_t i = 0; i < set->poses.size(); ++i) {
    const auto w = state.weights.find(static_cast<int32_t>(i));
    const auto b = state.baseWeights.find(static_cast<int32_t>(i));
    set->poses[i].weight = w != state.weights.end() ? w->second : 0.0;
    set->poses[i].baseWeight = b != state.baseWeights.end() ? b->second : 0.0;
  }
}

void CPoseClipPanel::Restore(const CHistoryState &state, bool bothRanges) {
  lw::EvalCommandF("GoToFrame %d", state.frame);
  RestoreSelection(state);
  RestoreWeights(state);
  RestoreKeys(instance->characters, state, 0);
  if (bothRanges)
    RestoreKeys(instance->characters, state, 1);
}

// A key move leaves a state before it (its two ranges as they were) and a state after it (as
// they became). Undo and Redo write both ranges whenever they reach either of them, so the move
// is undone or redone as one step and stays as it is when a later change is undone.
void CPoseClipPanel::OnUndo(LWControl *) {
  // After a library change the recorded indices may name other channels: the history starts
  // again first, as the next activation would.
  EnsureHistory();
  if (CHistoryState *state = history.Undo())
    Restore(*state, state->kind != kWeightState);
  UpdateTargetItems();
  DrawHistoryButtons();
}

void CPoseClipPanel::OnRedo(LWControl *) {
  EnsureHistory();
  Redo();
  UpdateTargetItems();
  DrawHistoryButtons();
}

void CPoseClipPanel::Redo() {
  CHistoryState *state = history.Redo();
  if (!state)
    return;
  if (state->kind == kBeforeMoveState && !history.redo.empty())
    state = history.Redo();
  Restore(*state, state->kind != kWeightState);
}

} // namespace lwp::poseclip
