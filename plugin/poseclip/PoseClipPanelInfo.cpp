/*
 * Reports the undo, current and redo states of one main panel to a sink supplied by the caller.
 * DescribeMainPanelState finds the live instance that owns the panel, and each list then passes
 * through States, which borrows the state pointers, and DescribeStates, which turns them into kind
 * names.
 */
#include "PoseClipPanelInfo.h"

#include "PoseClipInstance.h"
#include "PoseClipPanel.h"

#include <vector>

namespace lwp::poseclip {

namespace {

const char *StateKindName(int32_t kind) {
  switch (kind) {
  case kWeightState:
    return "weights";
  case kBeforeMoveState:
    return "before-move";
  case kAfterMoveState:
    return "after-move";
  default:
    return "unknown";
  }
}

void DescribeStates(const KZStateSink &sink, const char *list,
                    const std::vector<const CHistoryState *> &states) {
  std::vector<const char *> kinds;
  for (const CHistoryState *state : states)
    kinds.push_back(StateKindName(state->kind));
  // An empty list is still reported, with count 0. The pointer array lasts only for this call; the
  // names are string literals.
  sink.history(sink.context, list, int(kinds.size()), kinds.data());
}

template <typename List> std::vector<const CHistoryState *> States(const List &list) {
  std::vector<const CHistoryState *> states;
  for (const auto &state : list)
    states.push_back(state.get());
  return states;
}

} // namespace

int DescribeMainPanelState(LWPanelID panel, const KZStateSink &sink) {
  for (const CPoseClipInstance *instance : g_poseClipInstances) {
    const CPoseClipPanel *main = instance->mainPanel.get();
    // A panel that is not built holds a null id, so a null argument must not match it.
    if (!panel || !main || main->panel != panel)
      continue;
    if (sink.history) {
      const CEditHistory &history = main->history;
      DescribeStates(sink, "undo", States(history.undo));
      std::vector<const CHistoryState *> current;
      if (history.current)
        current.push_back(history.current.get());
      DescribeStates(sink, "current", current);
      DescribeStates(sink, "redo", States(history.redo));
    }
    return 1;
  }
  return 0;
}

} // namespace lwp::poseclip
