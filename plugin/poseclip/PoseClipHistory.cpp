/*
 * Keeps the undo and redo states of key edits and writes recorded keys back into the scene. One
 * current state sits between two lists with their newest entries at the back, and each step moves
 * ownership, so a state is held in one place at a time. Stepping touches no keys; it returns the
 * state that became current.
 */
#include "PoseClipHistory.h"

#include "../common/lwtool2.h"

#include <set>

namespace lwp::poseclip {

namespace {

void Append(std::deque<std::unique_ptr<CHistoryState>> &list, std::unique_ptr<CHistoryState> state,
            bool capped) {
  // There is no current state before the first Push, and such a null must not become an undo step.
  if (!state)
    return;
  list.push_back(std::move(state));
  if (capped && list.size() > kHistoryDepth)
    list.pop_front();
}

const BindList *StateBindings(const CharacterList &characters, const CHistoryState &state) {
  if (state.character >= characters.size())
    return nullptr;
  const auto &sets = characters[state.character].clipSets;
  if (state.clipSet >= sets.size() || state.clone >= sets[state.clipSet].cloneMaps.size())
    return nullptr;
  return &sets[state.clipSet].cloneMaps[state.clone];
}

} // namespace

void AddKeySnapshot(const CharacterList &characters, int64_t f0, int64_t f1, CHistoryState &state) {
  state.ranges.emplace_back();
  CaptureKeys(characters, state.character, state.clone, state.clipSet, f0, f1, state.ranges.back());
}

void RestoreKeys(const CharacterList &characters, const CHistoryState &state, size_t r) {
  const BindList *maps = StateBindings(characters, state);
  const double fps = FramesPerSecond();
  if (!maps || r >= state.ranges.size() || fps == 0.0)
    return;
  const CKeyRangeSnapshot &range = state.ranges[r];
  const double t0 = FrameTime(range.firstFrame, fps), t1 = FrameTime(range.lastFrame, fps);
  // All deleting is done before any writing: in a single loop, a channel bound twice would lose
  // its new keys at the second binding.
  for (const CBindMap &map : *maps)
    if (map.channelId)
      DeleteKeysInRange(map.channelId, t0, t1);
  // The recorded channels are written in binding order (each once), so that the host sees the
  // same order of key calls whatever values its handles have; channels no binding names any more
  // follow in the map's order.
  std::set<LWChannelID> written;
  auto write = [&](LWChannelID channel) {
    const auto entry = range.channels.find(channel);
    if (entry == range.channels.end() || !written.insert(channel).second)
      return;
    LWEnvelopeID env = channel ? lw::ChannelInfo().channelEnvelope(channel) : nullptr;
    if (!env)
      return;
    // Each key is copied, so the snapshot stays unchanged and can be restored again. The copy gets
    // the channel's present envelope and no old key handle.
    for (CKeySnapshot key : entry->second.keys) {
      key.envelope = env;
      key.key = nullptr;
      key.Write();
    }
  };
  for (const CBindMap &map : *maps)
    write(map.channelId);
  for (const auto &entry : range.channels)
    write(entry.first);
}

void CEditHistory::Push(std::unique_ptr<CHistoryState> state) {
  // With A current, pushing B leaves A in undo; Undo then returns A and puts B in redo, until
  // another Push clears redo.
  Append(undo, std::move(current), true);
  current = std::move(state);
  redo.clear();
}

CHistoryState *CEditHistory::Step(std::deque<std::unique_ptr<CHistoryState>> &from,
                                  std::deque<std::unique_ptr<CHistoryState>> &to, bool capped) {
  // With nothing to step to, the current state stays in place.
  if (from.empty())
    return nullptr;
  Append(to, std::move(current), capped);
  current = std::move(from.back());
  from.pop_back();
  return current.get();
}

CHistoryState *CEditHistory::Undo() {
  return Step(undo, redo, true);
}

CHistoryState *CEditHistory::Redo() {
  // No cap is needed: steps only shift states between the lists, whose total Push has already
  // limited to kHistoryDepth.
  return Step(redo, undo, false);
}

void CEditHistory::Clear() {
  current.reset();
  undo.clear();
  redo.clear();
}

} // namespace lwp::poseclip
