/*
 * Reads, finds, copies, deletes and rewrites envelope keys through the host's envelope functions,
 * and converts frames to seconds. Range work starts at FindKeyAtOrAfter and walks forward in key
 * order; collecting turns each key into a snapshot, which Write can later put on whichever
 * envelope the snapshot then names. CaptureKeys does this for the bindings of one clone. The code
 * keeps no state of its own and reads the frame rate from the scene each time. Callers must rule
 * out a rate of 0 before they use FrameTime or MoveKeyTime, which divide by it.
 */
#include "PoseClipKeys.h"

#include "../common/lwtool2.h"

#include <cmath>

namespace lwp::poseclip {

namespace {

// Starts at 0, so a tag the host does not fill in reads as 0.
double GetKeyDouble(LWEnvelopeID env, LWEnvKeyframeID key, LWKeyTag tag) {
  double v = 0.0;
  lw::EnvelopeFuncs().keyGet(env, key, tag, &v);
  return v;
}

void SetKeyDouble(LWEnvelopeID env, LWEnvKeyframeID key, LWKeyTag tag, double v) {
  lw::EnvelopeFuncs().keySet(env, key, tag, &v);
}

double KeyTime(LWEnvelopeID env, LWEnvKeyframeID key) {
  return GetKeyDouble(env, key, LWKEY_TIME);
}

LWEnvelopeID EnvelopeOf(LWChannelID channel) {
  return channel ? lw::ChannelInfo().channelEnvelope(channel) : nullptr;
}

} // namespace

bool CreateFiniteKey(LWEnvelopeID envelope, double t, double value) {
  if (!std::isfinite(value))
    return false;
  lw::EnvelopeFuncs().createKey(envelope, t, value);
  return true;
}

// --- One key -------------------------------------------------------------------------------------

void CKeySnapshot::Read(LWEnvelopeID env, LWEnvKeyframeID keyId) {
  envelope = env;
  key = keyId;
  time = KeyTime(env, keyId);
  value = GetKeyDouble(env, keyId, LWKEY_VALUE);
  // The shape is an int in the host's interface, unlike the other fields, so it cannot go through
  // GetKeyDouble.
  int s = 0;
  lw::EnvelopeFuncs().keyGet(env, keyId, LWKEY_SHAPE, &s);
  shape = s;
  // Both groups are cleared first, so a reused snapshot keeps no parameters of an earlier shape.
  tension = continuity = bias = 0.0;
  param0 = param1 = param2 = param3 = 0.0;
  if (shape == SHAPE_TCB) {
    tension = GetKeyDouble(env, keyId, LWKEY_TENSION);
    continuity = GetKeyDouble(env, keyId, LWKEY_CONTINUITY);
    bias = GetKeyDouble(env, keyId, LWKEY_BIAS);
  } else {
    param0 = GetKeyDouble(env, keyId, LWKEY_PARAM_0);
    param1 = GetKeyDouble(env, keyId, LWKEY_PARAM_1);
    param2 = GetKeyDouble(env, keyId, LWKEY_PARAM_2);
    param3 = GetKeyDouble(env, keyId, LWKEY_PARAM_3);
  }
}

void CKeySnapshot::Write() {
  if (!envelope)
    return;
  LWEnvKeyframeID found = lw::EnvelopeFuncs().findKey(envelope, time);
  if (!found)
    found = lw::EnvelopeFuncs().findKey(envelope, time - kKeyTimeTolerance);
  if (!found)
    found = lw::EnvelopeFuncs().findKey(envelope, time + kKeyTimeTolerance);
  if (!found)
    found = lw::EnvelopeFuncs().createKey(envelope, time, value);
  // Null when no key could be created, so `key` never keeps a stale handle.
  key = found;
  if (!found)
    return;
  // A key that was found still has its old value and shape; for a new key this only repeats the
  // value.
  SetKeyDouble(envelope, found, LWKEY_VALUE, value);
  int s = shape;
  lw::EnvelopeFuncs().keySet(envelope, found, LWKEY_SHAPE, &s);
  if (shape == SHAPE_TCB) {
    SetKeyDouble(envelope, found, LWKEY_TENSION, tension);
    SetKeyDouble(envelope, found, LWKEY_CONTINUITY, continuity);
    SetKeyDouble(envelope, found, LWKEY_BIAS, bias);
  } else {
    SetKeyDouble(envelope, found, LWKEY_PARAM_0, param0);
    SetKeyDouble(envelope, found, LWKEY_PARAM_1, param1);
    SetKeyDouble(envelope, found, LWKEY_PARAM_2, param2);
    SetKeyDouble(envelope, found, LWKEY_PARAM_3, param3);
  }
}

// --- Ranges --------------------------------------------------------------------------------------

double FramesPerSecond() {
  const double fps = g_sceneInfo ? g_sceneInfo->framesPerSecond : 0.0;
  return std::isfinite(fps) && fps > 0.0 ? fps : 0.0;
}

LWEnvKeyframeID FindKeyAtOrAfter(LWEnvelopeID envelope, double t) {
  // Passing null yields the first key. The scan is linear: with keys at 0, 0.5 and 1 s and t =
  // 0.4, it returns the one at 0.5.
  for (LWEnvKeyframeID key = lw::EnvelopeFuncs().nextKey(envelope, nullptr); key;
       key = lw::EnvelopeFuncs().nextKey(envelope, key))
    if (KeyTime(envelope, key) >= t - kKeyTimeTolerance)
      return key;
  return nullptr;
}

void CollectKeysInRange(CChannelKeys &entry, LWChannelID channel, double t0, double t1) {
  entry.channel = channel;
  // Cleared before the envelope check, so a channel without one ends with an empty list rather
  // than old keys.
  entry.keys.clear();
  LWEnvelopeID env = EnvelopeOf(channel);
  if (!env)
    return;
  for (LWEnvKeyframeID key = FindKeyAtOrAfter(env, t0); key;
       key = lw::EnvelopeFuncs().nextKey(env, key)) {
    CKeySnapshot snapshot;
    snapshot.Read(env, key);
    if (snapshot.time > t1 + kKeyTimeTolerance)
      break;
    entry.keys.push_back(snapshot);
  }
}

void DeleteKeysInRange(LWChannelID channel, double t0, double t1) {
  LWEnvelopeID env = EnvelopeOf(channel);
  if (!env)
    return;
  LWEnvKeyframeID key = FindKeyAtOrAfter(env, t0);
  while (key && KeyTime(env, key) <= t1 + kKeyTimeTolerance) {
    // The successor is fetched first, because a destroyed key cannot be used to step on.
    LWEnvKeyframeID next = lw::EnvelopeFuncs().nextKey(env, key);
    lw::EnvelopeFuncs().destroyKey(env, key);
    key = next;
  }
}

void CaptureKeys(const CharacterList &characters, uint32_t c, uint32_t k, uint32_t s, int64_t f0,
                 int64_t f1, CKeyRangeSnapshot &range) {
  // The character is checked before its clip sets are indexed, and the set before its clones.
  // UINT32_MAX, the "no selection" of a new history state, fails the first test.
  if (c >= characters.size() || s >= characters[c].clipSets.size() ||
      k >= characters[c].clipSets[s].cloneMaps.size())
    return;
  const double fps = FramesPerSecond();
  if (fps == 0.0)
    return;
  range.firstFrame = f0;
  range.lastFrame = f1;
  for (const CBindMap &map : characters[c].clipSets[s].cloneMaps[k]) {
    if (!map.channelId || !EnvelopeOf(map.channelId))
      continue;
    // A channel bound twice shares one entry, which is collected again, not doubled. A channel
    // with an envelope but no keys in the range still gets an entry with an empty list.
    CChannelKeys &entry = range.channels[map.channelId];
    CollectKeysInRange(entry, map.channelId, FrameTime(f0, fps), FrameTime(f1, fps));
  }
}

double FrameTime(int64_t frame, double fps) {
  return static_cast<double>(frame) / fps;
}

double MoveKeyTime(double time, int32_t frames, double fps) {
  // At 30 fps a key at 0.1 s is on frame 3; moved by 5 it gets 8 / 30, the very quotient FrameTime
  // gives for frame 8, so range lookups find it. A key at 0.11 s rounds to frame 3 too but is 0.01
  // s off, so it moves to 0.11 + 5 / 30.
  const double frame = std::round(time * fps);
  // A key made at a frame holds frame / fps, give or take the rounding of that division.
  if (std::fabs(time - frame / fps) <= 1e-9 * std::fmax(1.0, std::fabs(time)))
    return (frame + frames) / fps;
  return frames / fps + time;
}

} // namespace lwp::poseclip
