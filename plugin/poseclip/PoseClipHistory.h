// The main panel's undo and redo history: states that record the panel's selection, the pose
// weights of its clip set and the keys of the bound channels over one or two frame ranges.
#pragma once

#include "PoseClipKeys.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace lwp::poseclip {

inline constexpr int32_t kWeightState = 1;     // selection, weights and the keys at `frame`
inline constexpr int32_t kBeforeMoveState = 2; // before a key move: its source, then destination
inline constexpr int32_t kAfterMoveState = 3;  // after a key move: the same two ranges
inline constexpr size_t kHistoryDepth = 50;    // states each list keeps at most

class CHistoryState {
public:
  int32_t frame = 0;
  int32_t kind = kWeightState;
  uint32_t character = UINT32_MAX, clone = UINT32_MAX, clipSet = UINT32_MAX, mode = 0;
  std::map<int32_t, double> weights;     // pose index -> weight
  std::map<int32_t, double> baseWeights; // pose index -> base weight
  std::vector<CKeyRangeSnapshot> ranges;
};

// Appends a range f0 .. f1 to the state and captures it with the state's own selection.
void AddKeySnapshot(const CharacterList &characters, int64_t f0, int64_t f1, CHistoryState &state);
// Writes range r of the state back: every key of the state's bindings in the range is deleted,
// then every recorded key is written (an existing key within the tolerance of its time is
// updated). Nothing when the state's indices no longer fit the library or it has no range r.
void RestoreKeys(const CharacterList &characters, const CHistoryState &state, size_t r);

// Owns its states. `current` describes the scene after the last recorded change; `undo` holds
// the states before it and `redo` the states undone, each oldest first.
class CEditHistory {
public:
  // The current state (if any) goes to `undo` (the oldest beyond kHistoryDepth is dropped); the
  // new state becomes current; `redo` is emptied.
  void Push(std::unique_ptr<CHistoryState> state);
  // One step back: the current state (if any) goes to `redo` (capped likewise) and the newest of
  // `undo` becomes current. Null, changing nothing, when `undo` is empty.
  CHistoryState *Undo();
  // One step forward: the current state (if any) goes to `undo` and the newest of `redo` becomes
  // current. Null, changing nothing, when `redo` is empty.
  CHistoryState *Redo();
  // Destroys every state.
  void Clear();

  std::unique_ptr<CHistoryState> current;
  std::deque<std::unique_ptr<CHistoryState>> undo;
  std::deque<std::unique_ptr<CHistoryState>> redo;

private:
  CHistoryState *Step(std::deque<std::unique_ptr<CHistoryState>> &from,
                      std::deque<std::unique_ptr<CHistoryState>> &to, bool capped);
};

} // namespace lwp::poseclip
