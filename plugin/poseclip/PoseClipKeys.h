// Envelope keys carried between the main panel's key commands and its history: one key's
// fields, the keys of one channel, and the keys of the bound channels over a range of frames.
//
// Times are the host's envelope times in seconds, frames become times as frame / fps. Keys are
// found with the absolute time tolerance kKeyTimeTolerance: a range [t0, t1] holds every key from
// t0 - tolerance to t1 + tolerance. A channel without an envelope is skipped everywhere.
#pragma once

#include "PoseClipRecords.h"

#include <lwenvel.h>

#include <cfloat>
#include <cstdint>
#include <map>
#include <vector>

namespace lwp::poseclip {

inline constexpr double kKeyTimeTolerance = DBL_EPSILON;

// One envelope key. Shape 0 (TCB) keeps tension, continuity and bias, every other shape its four
// parameters; the fields of the other kind are 0.
class CKeySnapshot {
public:
  // Takes every field of the key; `envelope` and `key` are kept.
  void Read(LWEnvelopeID env, LWEnvKeyframeID keyId);
  // Writes the snapshot to `envelope`: the key at `time`, else at time - tolerance, else at
  // time + tolerance, else a new key at `time`; then value, shape and the parameters of the
  // shape. A key found keeps its own time. Nothing without an envelope.
  void Write();

  LWEnvelopeID envelope = nullptr;
  LWEnvKeyframeID key = nullptr;
  double time = 0.0;
  double value = 0.0;
  int32_t shape = 0;
  double tension = 0.0, continuity = 0.0, bias = 0.0;
  double param0 = 0.0, param1 = 0.0, param2 = 0.0, param3 = 0.0;
};

// The keys of one channel in time order.
class CChannelKeys {
public:
  LWChannelID channel = nullptr;
  std::vector<CKeySnapshot> keys;
};

// The keys of the bound channels of one clone of a clip set between two frames, one entry per
// channel that has an envelope, ordered by the channel handle. The frames are 64-bit so that a
// range moved by any typed offset (both 32-bit) is held as it is.
class CKeyRangeSnapshot {
public:
  int64_t firstFrame = 0;
  int64_t lastFrame = 0;
  std::map<LWChannelID, CChannelKeys> channels;
};

// The scene's frames per second ("LW Scene Info"); 0 when it is not a finite positive number,
// which makes every range function below do nothing.
double FramesPerSecond();

// Keys `value` at time t on the envelope, as the blend and the mirror do; a value that is not
// finite would corrupt the channel and leaves it as it is (false then).
bool CreateFiniteKey(LWEnvelopeID envelope, double t, double value);

// The first key in the host's key order whose time is at least t - tolerance, or null.
LWEnvKeyframeID FindKeyAtOrAfter(LWEnvelopeID envelope, double t);
// Sets the entry's channel and fills its list with the channel's keys in [t0, t1].
void CollectKeysInRange(CChannelKeys &entry, LWChannelID channel, double t0, double t1);
// Destroys the channel's keys in [t0, t1].
void DeleteKeysInRange(LWChannelID channel, double t0, double t1);
// The keys of every binding of clone k of clip set s of character c in [f0 / fps, f1 / fps],
// into `range` (its frames become f0 and f1; an entry of the same channel is replaced). Nothing
// when an index is out of range (-1 never is in range).
void CaptureKeys(const CharacterList &characters, uint32_t c, uint32_t k, uint32_t s, int64_t f0,
                 int64_t f1, CKeyRangeSnapshot &range);

// The time of a frame, frame / fps; 64-bit frames hold every sum of two typed 32-bit numbers.
double FrameTime(int64_t frame, double fps);

// A key time moved by `frames` frames: a key that sits on a frame lands exactly on
// (frame + frames) / fps, any other key `frames` / fps later.
double MoveKeyTime(double time, int32_t frames, double fps);

} // namespace lwp::poseclip
