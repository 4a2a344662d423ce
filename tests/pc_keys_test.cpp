// Key snapshots and the edit history of the pose clip main panel: reading and writing keys with
// all their fields, ranges with their time tolerance, capture and restore of a state's keys, and
// the two capped history lists.
#include "support/SceneHost.h"

#include <common/lwtool2.h>
#include <poseclip/PoseClipHistory.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace {

using namespace lwp::poseclip;

// The first key names no shape and is read back as shape 0 with its tension, continuity and bias.
// The second has shape 2 and four different parameters, so a swapped or dropped field shows up in
// the comparisons.
constexpr char kScene[] = R"({"fps": 30, "objects": [{"name": "Arm", "groups": [
  {"name": "Rotation", "channels": [{"name": "H", "keys": [
    {"time": 0.5, "value": 2, "tension": 0.25, "continuity": -0.5, "bias": 0.75},
    {"time": 1.0, "value": 3, "shape": 2, "params": [1, 2, 3, 4]}]}]}]}]})";

// Each test starts from a freshly loaded scene with two keys on one channel. Scene edits go
// directly through the simulated host, so the key functions under test are checked against data
// they did not write.
class PoseClipKeys : public kztest::SceneHostTest {
protected:
  void SetUp() override {
    LoadJson(kScene);
    // The globals have to be set up before the next lines, because the envelope is looked up
    // through g_channelInfo.
    ASSERT_TRUE(lw::InitGlobals(sim::Host::GlobalFunction()));
    channel = Channel("Arm", "Rotation.H");
    envelope = g_channelInfo->channelEnvelope(channel);
    ASSERT_NE(envelope, nullptr);
  }
  // Returns the times in stored order and unrounded. The tests compare them with exact equality,
  // so a key that drifts by one rounding step fails.
  std::vector<double> Times() {
    std::vector<double> out;
    for (const auto &k : host.GetScene().ChannelOf(channel)->envelope.keys)
      out.push_back(k->time);
    return out;
  }
  // Replaces all keys of the channel. Each value is ten times its time.
  void SetKeys(const std::vector<double> &times) {
    auto &env = host.GetScene().ChannelOf(channel)->envelope;
    env.keys.clear();
    for (double t : times)
      host.GetScene().SetKey(env, t, t * 10);
  }
  // One character with one clip set binding Arm's Rotation.H, resolved.
  CharacterList Library() {
    CharacterList characters(1);
    // The argument gives the set one clone, which is why cloneMaps[0] can be filled on the next
    // line.
    CClipSet &set = characters[0].clipSets.emplace_back(1);
    CBindMap &map = set.cloneMaps[0].emplace_back();
    map.item = "Arm";
    map.channel = "Rotation.H";
    EXPECT_TRUE(map.Resolve());
    return characters;
  }

  LWChannelID channel = nullptr;
  LWEnvelopeID envelope = nullptr;
};

TEST_F(PoseClipKeys, ReadTakesTheFieldsOfTheKeysShape) {
  CChannelKeys entry;
  CollectKeysInRange(entry, channel, 0.0, 2.0);
  ASSERT_EQ(entry.keys.size(), 2u);
  const CKeySnapshot &tcb = entry.keys[0], &bezier = entry.keys[1];
  EXPECT_EQ(tcb.envelope, envelope);
  EXPECT_EQ(tcb.shape, 0);
  EXPECT_EQ(tcb.value, 2.0);
  EXPECT_EQ(tcb.tension, 0.25);
  EXPECT_EQ(tcb.continuity, -0.5);
  EXPECT_EQ(tcb.bias, 0.75);
  EXPECT_EQ(tcb.param0, 0.0) << "a TCB key keeps no shape parameters";
  EXPECT_EQ(bezier.shape, 2);
  EXPECT_EQ(bezier.tension, 0.0) << "another shape keeps no TCB parameters";
  // The sum 1 + 2 + 3 + 4 = 10 shows that all four parameters arrive, and the next check pins the
  // last one to its place.
  EXPECT_EQ(bezier.param0 + bezier.param1 + bezier.param2 + bezier.param3, 10.0);
  EXPECT_EQ(bezier.param3, 4.0);
}

TEST_F(PoseClipKeys, WriteUpdatesAKeyWithinTheToleranceAndCreatesOtherwise) {
  CChannelKeys entry;
  CollectKeysInRange(entry, channel, 1.0, 1.0);
  ASSERT_EQ(entry.keys.size(), 1u);
  CKeySnapshot key = entry.keys[0];
  key.time = 1.0 + DBL_EPSILON;
  key.value = 9.0;
  key.Write();
  ASSERT_EQ(Times(), (std::vector<double>{0.5, 1.0})) << "the key found keeps its own time";
  const auto &k = *host.GetScene().ChannelOf(channel)->envelope.keys[1];
  EXPECT_EQ(k.value, 9.0);
  EXPECT_EQ(k.shape, 2);
  EXPECT_EQ(k.params[2], 3.0);

  key.time = 2.0;
  key.Write();
  EXPECT_EQ(Times(), (std::vector<double>{0.5, 1.0, 2.0}));
  const auto &made = *host.GetScene().ChannelOf(channel)->envelope.keys[2];
  EXPECT_EQ(made.shape, 2) << "a created key takes every field";
  EXPECT_EQ(made.params[0], 1.0);
}

TEST_F(PoseClipKeys, RangesTakeTheKeysWithinTheToleranceOfTheirEnds) {
  // Frames 1 to 120 at 30 frames per second: 1/30 - eps to 4 + eps.
  const double t0 = 1.0 / 30, t1 = 120.0 / 30;
  struct Case {
    double time;
    bool inside;
  } cases[] = {
      {t0 - DBL_EPSILON, true},      // the tolerance below the first frame
      {t0 - 4 * DBL_EPSILON, false}, // beyond it
      {2.0, true},
      {t1 + DBL_EPSILON, true}, // 4 + eps rounds to 4 + the spacing of doubles near 4
      {4.001, false},
  };
  // Each case starts with a single key. Collecting and deleting must agree on whether it is in
  // range: a key inside is collected once and then gone, while a key outside is not collected and
  // remains.
  for (const Case &c : cases) {
    SetKeys({c.time});
    CChannelKeys entry;
    CollectKeysInRange(entry, channel, t0, t1);
    EXPECT_EQ(entry.keys.size(), c.inside ? 1u : 0u) << "key at " << c.time;
    DeleteKeysInRange(channel, t0, t1);
    EXPECT_EQ(Times().size(), c.inside ? 0u : 1u) << "key at " << c.time;
  }
}

TEST_F(PoseClipKeys, ASingleTimeTakesOnlyTheKeysAtIt) {
  SetKeys({0.1, 0.2, 0.3});
  DeleteKeysInRange(channel, 0.2, 0.2);
  EXPECT_EQ(Times(), (std::vector<double>{0.1, 0.3}));
}

TEST_F(PoseClipKeys, RestoreDeletesTheRangeAndWritesTheRecordedKeys) {
  CharacterList characters = Library();
  CHistoryState state;
  state.character = state.clone = state.clipSet = 0;
  SetKeys({0.0, 1.0 / 30, 2.0 / 30});
  // Frames 1 to 2 at 30 frames per second cover 1/30 to 2/30, so the key at time 0 is not
  // recorded.
  AddKeySnapshot(characters, 1, 2, state);
  ASSERT_EQ(state.ranges.size(), 1u);
  ASSERT_EQ(state.ranges[0].channels.at(channel).keys.size(), 2u);

  // Relative to the recorded range, 1.5/30 lies inside and must be deleted, 2/30 is deleted and
  // written again, and 0 and 3/30 lie outside and must survive.
  SetKeys({0.0, 1.5 / 30, 2.0 / 30, 3.0 / 30});
  RestoreKeys(characters, state, 0);
  EXPECT_EQ(Times(), (std::vector<double>{0.0, 1.0 / 30, 2.0 / 30, 3.0 / 30}))
      << "the key made inside the range goes, the recorded ones come back";

  RestoreKeys(characters, state, 1); // no such range
  CHistoryState stale = state;
  // The library has one clip set, so index 1 points past its end. Had the restore gone ahead, the
  // recorded key at 2/30 would appear beside the one set below.
  stale.clipSet = 1;
  SetKeys({1.0 / 30});
  RestoreKeys(characters, stale, 0);
  EXPECT_EQ(Times(), (std::vector<double>{1.0 / 30})) << "indices that no longer fit do nothing";
}

TEST_F(PoseClipKeys, AStateWithNoSelectionCapturesNothing) {
  CharacterList characters = Library();
  CHistoryState state; // every index -1
  // The range itself is still appended, but without channels, so a caller can count on one entry
  // per call here even when nothing is selected.
  AddKeySnapshot(characters, 0, 30, state);
  ASSERT_EQ(state.ranges.size(), 1u);
  EXPECT_TRUE(state.ranges[0].channels.empty());
}

TEST(PoseClipKeyTimes, KeysOnAFrameLandExactlyOnTheMovedFrame) {
  struct Case {
    double time;
    int frames;
    double fps;
    double expected;
  } cases[] = {
      {5.0 / 30, 1, 30, 6.0 / 30},            // 1/30 + 5/30 is not 6/30 in doubles
      {19.0 / 30, 120, 30, 139.0 / 30},       // nor 120/30 + 19/30 139/30
      {1.0 / 30, -3, 30, -2.0 / 30},          // backwards, before time 0
      {0.5 / 30, 1, 30, 1.0 / 30 + 0.5 / 30}, // between frames: shifted by the offset
  };
  // The comparison is exact on purpose: a time one rounding step off would no longer equal the
  // frame / fps value that other keys on that frame have.
  for (const Case &c : cases)
    EXPECT_EQ(MoveKeyTime(c.time, c.frames, c.fps), c.expected) << c.time;
}

// --- History lists -------------------------------------------------------------------------------

std::unique_ptr<CHistoryState> State(int frame) {
  // The frame number serves as a label by which the history tests recognise a state.
  auto s = std::make_unique<CHistoryState>();
  s->frame = frame;
  return s;
}

TEST(PoseClipHistory, ListsKeepTheNewestFiftyStates) {
  CEditHistory h;
  // Frames 0 to 60 are pushed. The last becomes the current state, and of the 60 before it only 10
  // to 59 fit in the undo list.
  for (int i = 0; i < 61; ++i)
    h.Push(State(i));
  ASSERT_EQ(h.undo.size(), 50u);
  EXPECT_EQ(h.undo.front()->frame, 10) << "the oldest states were dropped";
  int steps = 0;
  // Undo returns null once its list is empty, which ends the loop. The first step yields 59, the
  // state just before the current one, and the last yields 10.
  while (CHistoryState *s = h.Undo()) {
    ++steps;
    EXPECT_EQ(s->frame, 60 - steps);
  }
  EXPECT_EQ(steps, 50);
  EXPECT_EQ(h.current->frame, 10);
  EXPECT_EQ(h.redo.size(), 50u);
}

TEST(PoseClipHistory, APushAfterUndoEmptiesRedo) {
  CEditHistory h;
  h.Push(State(1));
  h.Push(State(2));
  h.Push(State(3));
  // After three pushes, undo holds 1 and 2 and the current state is 3. Two undos make 1 current,
  // and the redo below returns to 2, leaving only 3 in the redo list.
  h.Undo();
  h.Undo();
  ASSERT_EQ(h.Redo()->frame, 2);
  EXPECT_EQ(h.redo.size(), 1u);
  h.Push(State(4));
  EXPECT_TRUE(h.redo.empty());
  EXPECT_EQ(h.Redo(), nullptr);
  // State 2 was current when 4 was pushed, so it joins 1 in the undo list, while 3 is lost with
  // the redo list.
  EXPECT_EQ(h.undo.size(), 2u);
  EXPECT_EQ(h.current->frame, 4);
}

} // namespace
