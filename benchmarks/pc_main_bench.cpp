// Benchmarks of the pose clip main panel in the simulated host, each beside a bare baseline that
// does the same arithmetic and the same host calls in a plain loop over plain arrays:
//   a slider event on 2,000 bindings x 100 poses (all weights non-zero; 4,000 bindings to show
//   the growth), a Move of 120 frames on 500 channels with 20 keys each, and the undo of it.
// Each timed round is one call of a function of its own (ApplyOnce, KeyMoveOnce, UndoOnce and
// their bare twins), which benchmarks/callgrind-ratios counts.
#include <Servers.h>
#include <common/lwtool2.h>
#include <poseclip/PoseClipHandler.h>
#include <poseclip/PoseClipInstance.h>
#include <poseclip/PoseClipPanel.h>
#include <simhost/Host.h>
#include <simhost/PanelHost.h>
#include <simhost/Scene.h>

#include <lwmaster.h>

#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace lwp::poseclip;

const char kTitle[] = "KZ:PoseClip(1.50) build 250619";

// A scene of `channels` objects, each bound once (Position.X), with `keys` keys per channel at
// frames 0, 7, 14, ...; one character with one clip set of `poses` poses, all weights non-zero.
struct BenchLibrary {
  BenchLibrary(int channels, int poses, int keys) {
    host.SetLocale(1033);
    for (int i = 0; i < channels; ++i) {
      sim::Item &item = host.GetScene().AddItem(0, "Item" + std::to_string(i));
      for (int k = 0; k < keys; ++k)
        host.GetScene().SetKey(item.motion[0]->envelope, k * 7 / 30.0, k);
    }
    host.SceneChanged();
    lw::InitGlobals(sim::Host::GlobalFunction());
    ActivateHandler(LWMASTER_VERSION, sim::Host::GlobalFunction(), &record, nullptr);
    instance = static_cast<CPoseClipInstance *>(record.inst->create(nullptr, nullptr, nullptr));
    CClipSet &set = instance->characters.emplace_back().clipSets.emplace_back(1);
    set.name = "Set";
    for (int i = 0; i < channels; ++i) {
      CBindMap &map = set.cloneMaps[0].emplace_back();
      map.item = "Item" + std::to_string(i);
      map.channel = "Position.X";
      map.base = 0.1;
      map.scale = 1.5;
    }
    for (int p = 0; p < poses; ++p) {
      CClipData &pose = set.poses.emplace_back();
      pose.name = "Pose" + std::to_string(p);
      for (int i = 0; i < channels; ++i)
        pose.values.push_back((i + p) % 7 * 0.25);
    }
    panel().Open();
    host.Panels().Activate(*host.Panels().FindPanel(kTitle));
    for (size_t p = 0; p < set.poses.size(); ++p)
      set.poses[p].weight = 1.0 + p % 50;
    set.restPose.values.assign(size_t(channels), 0.5);
  }
  ~BenchLibrary() { record.inst->destroy(instance); }
  CPoseClipPanel &panel() { return *instance->mainPanel; }
  CClipSet &set() { return instance->characters[0].clipSets[0]; }

  sim::Host host;
  LWMasterHandler record{};
  CPoseClipInstance *instance = nullptr;
};

// --- Slider event
// ----------------------------------------------------------------------------------

[[gnu::noinline]] void ApplyOnce(BenchLibrary &bench) {
  bench.panel().ApplyWeights();
}

void BM_SliderEvent(benchmark::State &state) {
  BenchLibrary bench(static_cast<int>(state.range(0)), 100, 0);
  for (auto _ : state) {
    ApplyOnce(bench);
    bench.host.Log().Clear();
  }
}
BENCHMARK(BM_SliderEvent)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The blend's inputs in plain arrays: per binding, per pose, and the values per pose and binding.
struct BareBlend {
  std::vector<LWEnvelopeID> envelopes;
  std::vector<double> rest, base, scale;
  std::vector<double> weight, baseWeight;
  std::vector<std::vector<double>> values;
};

// The blend of every binding, one key each.
[[gnu::noinline]] void ApplyBare(const BareBlend &b) {
  const double t = lw::TimeInfo().time;
  for (size_t i = 0; i < b.envelopes.size(); ++i) {
    double v = b.rest[i];
    for (size_t p = 0; p < b.weight.size(); ++p)
      v = v + ((b.weight[p] - b.baseWeight[p]) * (b.scale[i] * b.values[p][i] - b.base[i])) * 0.01;
    lw::EnvelopeFuncs().createKey(b.envelopes[i], t, v);
  }
}

void BM_SliderEventBaseline(benchmark::State &state) {
  BenchLibrary bench(static_cast<int>(state.range(0)), 100, 0);
  BareBlend blend;
  for (const CBindMap &map : bench.set().cloneMaps[0]) {
    blend.envelopes.push_back(map.envelopeId);
    blend.rest.push_back(0.5);
    blend.base.push_back(map.base);
    blend.scale.push_back(map.scale);
  }
  for (const CClipData &pose : bench.set().poses) {
    blend.weight.push_back(pose.weight);
    blend.baseWeight.push_back(pose.baseWeight);
    blend.values.push_back(pose.values);
  }
  for (auto _ : state) {
    ApplyBare(blend);
    bench.host.Log().Clear();
  }
}
BENCHMARK(BM_SliderEventBaseline)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// --- Move and its undo
// -----------------------------------------------------------------------------

// "Move" with the dialog answered: frames f0 to f1 by `offset` frames.
void Move(BenchLibrary &bench, int f0, int f1, int offset) {
  bench.host.Panels().ScriptDialog("Key Move", [&bench, f0, f1, offset](sim::SimPanel &p) {
    sim::PanelHost &h = bench.host.Panels();
    return h.SetControlValue(*h.FindControl(p, "Range"), std::to_string(f0)) &&
           h.SetControlValue(*h.FindControl(p, "~"), std::to_string(f1)) &&
           h.SetControlValue(*h.FindControl(p, "Offset"), std::to_string(offset));
  });
  bench.panel().OnMove(nullptr);
}

// The timed move: frames 1 to 120 of 500 channels with 20 keys each (17 of them in the range, 2
// in the destination range 121 to 240) move 120 frames later.
[[gnu::noinline]] void KeyMoveOnce(BenchLibrary &bench) {
  Move(bench, 1, 120, 120);
}

// The move back, untimed, so that every iteration moves the same keys.
void MoveBack(BenchLibrary &bench) {
  Move(bench, 121, 240, -120);
  bench.host.Log().Clear();
}

void BM_Move(benchmark::State &state) {
  BenchLibrary bench(500, 1, 20);
  for (auto _ : state) {
    KeyMoveOnce(bench);
    state.PauseTiming();
    MoveBack(bench);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Move)->Unit(benchmark::kMillisecond);

[[gnu::noinline]] void UndoOnce(BenchLibrary &bench) {
  bench.panel().OnUndo(nullptr);
}

// The undo reaches the state before the move and writes both of its ranges back.
void BM_UndoMove(benchmark::State &state) {
  BenchLibrary bench(500, 1, 20);
  for (auto _ : state) {
    state.PauseTiming();
    Move(bench, 1, 120, 120);
    bench.host.Log().Clear();
    state.ResumeTiming();
    UndoOnce(bench);
  }
}
BENCHMARK(BM_UndoMove)->Unit(benchmark::kMillisecond);

// The baselines make the host calls that a move and its undo are made of, in the same order, over
// plain arrays: a key is found by walking from the first key and reading key times, read field by
// field, written by looking for a key at its time (exactly, then a tolerance either side) before
// creating one and setting its value, shape and parameters. What they leave out is the module's
// own bookkeeping, and its few panel calls (the dialog, ghosting, the rows).

struct BareKey {
  double time, value, tension, continuity, bias;
  int shape;
};

using BareKeys = std::vector<std::vector<BareKey>>; // per channel

constexpr double kTolerance = DBL_EPSILON;

double BareTime(LWEnvelopeID env, LWEnvKeyframeID k) {
  double time = 0.0;
  lw::EnvelopeFuncs().keyGet(env, k, LWKEY_TIME, &time);
  return time;
}

LWEnvKeyframeID BareFirstFrom(LWEnvelopeID env, double t) {
  for (LWEnvKeyframeID k = lw::EnvelopeFuncs().nextKey(env, nullptr); k;
       k = lw::EnvelopeFuncs().nextKey(env, k))
    if (BareTime(env, k) >= t - kTolerance)
      return k;
  return nullptr;
}

// The keys in [t0, t1]; every key of the scene is a TCB key.
void BareCollect(LWEnvelopeID env, double t0, double t1, std::vector<BareKey> &keys) {
  keys.clear();
  for (LWEnvKeyframeID k = BareFirstFrom(env, t0); k; k = lw::EnvelopeFuncs().nextKey(env, k)) {
    BareKey key{};
    key.time = BareTime(env, k);
    if (key.time > t1 + kTolerance)
      break;
    lw::EnvelopeFuncs().keyGet(env, k, LWKEY_VALUE, &key.value);
    lw::EnvelopeFuncs().keyGet(env, k, LWKEY_SHAPE, &key.shape);
    lw::EnvelopeFuncs().keyGet(env, k, LWKEY_TENSION, &key.tension);
    lw::EnvelopeFuncs().keyGet(env, k, LWKEY_CONTINUITY, &key.continuity);
    lw::EnvelopeFuncs().keyGet(env, k, LWKEY_BIAS, &key.bias);
    keys.push_back(key);
  }
}

void BareDelete(LWEnvelopeID env, double t0, double t1) {
  LWEnvKeyframeID k = BareFirstFrom(env, t0);
  while (k && BareTime(env, k) <= t1 + kTolerance) {
    LWEnvKeyframeID next = lw::EnvelopeFuncs().nextKey(env, k);
    lw::EnvelopeFuncs().destroyKey(env, k);
    k = next;
  }
}

void BareWrite(LWEnvelopeID env, const BareKey &key) {
  const LWEnvelopeFuncs &f = lw::EnvelopeFuncs();
  LWEnvKeyframeID k = f.findKey(env, key.time);
  if (!k)
    k = f.findKey(env, key.time - kTolerance);
  if (!k)
    k = f.findKey(env, key.time + kTolerance);
  if (!k)
    k = f.createKey(env, key.time, key.value);
  double value = key.value, tension = key.tension, continuity = key.continuity, bias = key.bias;
  int shape = key.shape;
  f.keySet(env, k, LWKEY_VALUE, &value);
  f.keySet(env, k, LWKEY_SHAPE, &shape);
  f.keySet(env, k, LWKEY_TENSION, &tension);
  f.keySet(env, k, LWKEY_CONTINUITY, &continuity);
  f.keySet(env, k, LWKEY_BIAS, &bias);
}

// The keys of every channel in the source range and in the destination range, as a history
// state records them.
struct BareState {
  BareKeys source, destination;
};

void BareSnapshot(const std::vector<LWEnvelopeID> &envelopes, int f0, int f1, int d, double fps,
                  BareState &state) {
  state.source.resize(envelopes.size());
  state.destination.resize(envelopes.size());
  benchmark::DoNotOptimize(lw::TimeInfo().frame);
  for (size_t i = 0; i < envelopes.size(); ++i)
    BareCollect(envelopes[i], f0 / fps, f1 / fps, state.source[i]);
  for (size_t i = 0; i < envelopes.size(); ++i)
    BareCollect(envelopes[i], (f0 + d) / fps, (f1 + d) / fps, state.destination[i]);
}

// A move of [f0, f1] by d frames with its before and after states.
void MoveBaseline(const std::vector<LWEnvelopeID> &envelopes, int f0, int f1, int d,
                  BareState &before, BareState &after) {
  const double fps = g_sceneInfo->framesPerSecond;
  BareSnapshot(envelopes, f0, f1, d, fps, before);
  std::vector<BareKey> keys;
  for (LWEnvelopeID env : envelopes) {
    BareCollect(env, f0 / fps, f1 / fps, keys);
    BareDelete(env, f0 / fps, f1 / fps);
    BareDelete(env, (f0 + d) / fps, (f1 + d) / fps);
    for (BareKey &key : keys) {
      key.time = (std::round(key.time * fps) + d) / fps;
      BareWrite(env, key);
    }
  }
  BareSnapshot(envelopes, f0, f1, d, fps, after);
  g_commandFunc("Refresh");
}

std::vector<LWEnvelopeID> Envelopes(BenchLibrary &bench) {
  std::vector<LWEnvelopeID> envelopes;
  for (const CBindMap &map : bench.set().cloneMaps[0])
    envelopes.push_back(map.envelopeId);
  return envelopes;
}

[[gnu::noinline]] void KeyMoveBare(const std::vector<LWEnvelopeID> &envelopes, BareState &before,
                                   BareState &after) {
  MoveBaseline(envelopes, 1, 120, 120, before, after);
}

void BM_MoveBaseline(benchmark::State &state) {
  BenchLibrary bench(500, 1, 20);
  const std::vector<LWEnvelopeID> envelopes = Envelopes(bench);
  BareState before, after;
  for (auto _ : state) {
    KeyMoveBare(envelopes, before, after);
    state.PauseTiming();
    MoveBaseline(envelopes, 121, 240, -120, before, after);
    bench.host.Log().Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MoveBaseline)->Unit(benchmark::kMillisecond);

// The undo of a move: the state's frame, then each range deleted on every channel and its
// recorded keys written back.
[[gnu::noinline]] void UndoBare(const std::vector<LWEnvelopeID> &envelopes, int frame,
                                const BareState &before) {
  char command[32];
  std::snprintf(command, sizeof command, "GoToFrame %d", frame);
  g_commandFunc(command);
  const double fps = g_sceneInfo->framesPerSecond;
  const struct {
    int f0, f1;
    const BareKeys &keys;
  } ranges[] = {{1, 120, before.source}, {121, 240, before.destination}};
  for (const auto &range : ranges) {
    for (LWEnvelopeID env : envelopes)
      BareDelete(env, range.f0 / fps, range.f1 / fps);
    for (size_t i = 0; i < envelopes.size(); ++i)
      for (const BareKey &key : range.keys[i])
        BareWrite(envelopes[i], key);
  }
}

void BM_UndoMoveBaseline(benchmark::State &state) {
  BenchLibrary bench(500, 1, 20);
  const std::vector<LWEnvelopeID> envelopes = Envelopes(bench);
  BareState before, after;
  for (auto _ : state) {
    state.PauseTiming();
    const int frame = lw::TimeInfo().frame;
    MoveBaseline(envelopes, 1, 120, 120, before, after);
    bench.host.Log().Clear();
    state.ResumeTiming();
    UndoBare(envelopes, frame, before);
  }
}
BENCHMARK(BM_UndoMoveBaseline)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
