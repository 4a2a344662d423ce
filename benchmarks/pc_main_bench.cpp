// Benchmarks of the pose clip main panel in the simulated host, each beside a bare baseline that
// does the same arithmetic and the same host calls in a plain loop over plain arrays:
//   a slider event on 2,000 bindings x 100 poses (all weights non-zero; 4,000 bindings to show
//   the growth), a Move of 120 frames on 500 channels with 20 keys each, and the undo of it.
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

void BM_SliderEvent(benchmark::State &state) {
  BenchLibrary bench(static_cast<int>(state.range(0)), 100, 0);
  for (auto _ : state) {
    bench.panel().ApplyWeights();
    bench.host.Log().Clear();
  }
}
BENCHMARK(BM_SliderEvent)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_SliderEventBaseline(benchmark::State &state) {
  const int channels = static_cast<int>(state.range(0)), poses = 100;
  BenchLibrary bench(channels, poses, 0);
  std::vector<LWEnvelopeID> envelopes;
  std::vector<double> rest, base, scale, weight, baseWeight;
  std::vector<std::vector<double>> values(static_cast<size_t>(poses));
  for (const CBindMap &map : bench.set().cloneMaps[0]) {
    envelopes.push_back(map.envelopeId);
    rest.push_back(0.5);
    base.push_back(map.base);
    scale.push_back(map.scale);
  }
  for (int p = 0; p < poses; ++p) {
    weight.push_back(bench.set().poses[size_t(p)].weight);
    baseWeight.push_back(bench.set().poses[size_t(p)].baseWeight);
    values[size_t(p)] = bench.set().poses[size_t(p)].values;
  }
  for (auto _ : state) {
    const double t = lw::TimeInfo().time;
    for (size_t i = 0; i < envelopes.size(); ++i) {
      double v = rest[i];
      for (size_t p = 0; p < size_t(poses); ++p)
        v = v + ((weight[p] - baseWeight[p]) * (scale[i] * values[p][i] - base[i])) * 0.01;
      lw::EnvelopeFuncs().createKey(envelopes[i], t, v);
    }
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

// Frames 1 to 120 of 500 channels with 20 keys each (17 of them in the range) move 120 frames
// later, and back, so that every iteration moves the same keys.
void BM_Move(benchmark::State &state) {
  BenchLibrary bench(500, 1, 20);
  for (auto _ : state) {
    Move(bench, 1, 120, 120);
    state.PauseTiming();
    Move(bench, 121, 240, -120);
    bench.host.Log().Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Move)->Unit(benchmark::kMillisecond);

void BM_UndoMove(benchmark::State &state) {
  BenchLibrary bench(500, 1, 20);
  for (auto _ : state) {
    state.PauseTiming();
    Move(bench, 1, 120, 120);
    bench.host.Log().Clear();
    state.ResumeTiming();
    bench.panel().OnUndo(nullptr);
  }
}
BENCHMARK(BM_UndoMove)->Unit(benchmark::kMillisecond);

// The keys of each channel in [f0, f1] read, deleted with the destination's, and created again
// one offset later with their fields: the plain form of a Move without its history.
void MoveBaseline(const std::vector<LWEnvelopeID> &envelopes, int f0, int f1, int d) {
  struct Key {
    double time, value, tension, continuity, bias;
    int shape;
  };
  std::vector<Key> keys;
  for (LWEnvelopeID env : envelopes) {
    keys.clear();
    std::vector<LWEnvKeyframeID> doomed;
    for (LWEnvKeyframeID k = lw::EnvelopeFuncs().nextKey(env, nullptr); k;
         k = lw::EnvelopeFuncs().nextKey(env, k)) {
      Key key{};
      lw::EnvelopeFuncs().keyGet(env, k, LWKEY_TIME, &key.time);
      const double frame = key.time * 30;
      if (frame >= f0 && frame <= f1) {
        lw::EnvelopeFuncs().keyGet(env, k, LWKEY_VALUE, &key.value);
        lw::EnvelopeFuncs().keyGet(env, k, LWKEY_SHAPE, &key.shape);
        lw::EnvelopeFuncs().keyGet(env, k, LWKEY_TENSION, &key.tension);
        lw::EnvelopeFuncs().keyGet(env, k, LWKEY_CONTINUITY, &key.continuity);
        lw::EnvelopeFuncs().keyGet(env, k, LWKEY_BIAS, &key.bias);
        keys.push_back(key);
      }
      if ((frame >= f0 && frame <= f1) || (frame >= f0 + d && frame <= f1 + d))
        doomed.push_back(k);
    }
    for (LWEnvKeyframeID k : doomed)
      lw::EnvelopeFuncs().destroyKey(env, k);
    for (Key &key : keys) {
      LWEnvKeyframeID k = lw::EnvelopeFuncs().createKey(env, key.time + d / 30.0, key.value);
      lw::EnvelopeFuncs().keySet(env, k, LWKEY_SHAPE, &key.shape);
      lw::EnvelopeFuncs().keySet(env, k, LWKEY_TENSION, &key.tension);
      lw::EnvelopeFuncs().keySet(env, k, LWKEY_CONTINUITY, &key.continuity);
      lw::EnvelopeFuncs().keySet(env, k, LWKEY_BIAS, &key.bias);
    }
  }
}

void BM_MoveBaseline(benchmark::State &state) {
  BenchLibrary bench(500, 1, 20);
  std::vector<LWEnvelopeID> envelopes;
  for (const CBindMap &map : bench.set().cloneMaps[0])
    envelopes.push_back(map.envelopeId);
  for (auto _ : state) {
    MoveBaseline(envelopes, 1, 120, 120);
    state.PauseTiming();
    MoveBaseline(envelopes, 121, 240, -120);
    bench.host.Log().Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MoveBaseline)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
