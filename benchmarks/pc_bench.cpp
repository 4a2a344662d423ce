// Google Benchmark programs of the clipPose files: a library of 100 poses x 2,000 bound channels
// written and read, each beside a bare baseline of the same work (the same lines printed with
// snprintf; libxml2's own parse and walk of the same file); and the repair of a clip set just
// read (Normalize) of 20,000 channels, beside plain arrays filtered through a hash set.
#include <platform/Com.h>
#include <poseclip/ClipPoseXml.h>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using namespace lwp::poseclip;

// Builds one synthetic library in memory and times four jobs on it: serialising it, printing its
// value lines by hand, reading the serialised text back, and walking that text with libxml2 alone.
// Library() and the input text are prepared before each timed loop, so only the job itself is
// measured. Both reading benchmarks take their input from ClipPoseFileText, so a change to the
// writer's output also changes what they measure.
constexpr int kChannels = 2000, kPoses = 100;

CharacterList Library(int channels = kChannels, int poses = kPoses) {
  CPoseCharacter character;
  character.names = {"Hero"};
  CClipSet &set = character.clipSets.emplace_back(1);
  set.name = "Walk";
  for (int c = 0; c < channels; ++c) {
    CBindMap &map = set.cloneMaps[0].emplace_back();
    map.item = "Bone" + std::to_string(c);
    map.channel = "Rotation.H";
    map.base = c * 0.001;
  }
  for (int p = 0; p < poses; ++p) {
    CClipData &pose = set.poses.emplace_back();
    pose.name = "Pose" + std::to_string(p);
    for (int c = 0; c < channels; ++c)
      pose.values.push_back((p * channels + c) * 1e-4 - 3.0);
  }
  return {character};
}

// Each timed round is one call of a function of its own, which benchmarks/callgrind-ratios counts.
[[gnu::noinline]] void LibraryWriteOnce(const CharacterList &library) {
  benchmark::DoNotOptimize(ClipPoseFileText(kAll, library));
}

void BM_WriteLibrary(benchmark::State &state) {
  const CharacterList library = Library();
  for (auto _ : state)
    LibraryWriteOnce(library);
}
BENCHMARK(BM_WriteLibrary)->Unit(benchmark::kMillisecond);

// Baseline: the same value lines printed with snprintf into one text.
[[gnu::noinline]] void LibraryWriteBare(const CClipSet &set) {
  std::string text;
  char line[512];
  for (const CBindMap &map : set.cloneMaps[0]) {
    std::snprintf(line, sizeof line,
                  "\t\t\t\t\t\t<map item=\"%s\" channel=\"%s\" base=\"%.10f\" scale=\"%.10f\"/>\n",
                  map.item.c_str(), map.channel.c_str(), map.base, map.scale);
    text += line;
  }
  for (const CClipData &pose : set.poses)
    for (const double value : pose.values) {
      std::snprintf(line, sizeof line,
                    "\t\t\t\t\t\t<fcurve><key frame=\"0\" value=\"%.10f\"/></fcurve>\n", value);
      text += line;
    }
  benchmark::DoNotOptimize(text);
}

void BM_WriteBaseline(benchmark::State &state) {
  const CharacterList library = Library();
  for (auto _ : state)
    LibraryWriteBare(library[0].clipSets[0]);
}
BENCHMARK(BM_WriteBaseline)->Unit(benchmark::kMillisecond);

// The sizes read: the library, then twice its channels, then twice its poses.
void ReadSizes(benchmark::internal::Benchmark *b) {
  b->Args({kChannels, kPoses})->Args({2 * kChannels, kPoses})->Args({kChannels, 2 * kPoses});
}

std::string LibraryText(const benchmark::State &state) {
  return ClipPoseFileText(kAll, Library(int(state.range(0)), int(state.range(1)))).bytes;
}

[[gnu::noinline]] void LibraryReadOnce(const std::string &text) {
  CClipPoseFile file;
  benchmark::DoNotOptimize(ReadClipPoseXml(file, text.c_str()));
}

void BM_ReadLibrary(benchmark::State &state) {
  const std::string text = LibraryText(state);
  plat::CComScope com;
  for (auto _ : state)
    LibraryReadOnce(text);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadLibrary)->Apply(ReadSizes)->Unit(benchmark::kMillisecond);

// Baseline: libxml2 parses the same file and walks every element, reading every attribute.
[[gnu::noinline]] void LibraryParseBare(const std::string &text) {
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOBLANKS);
  size_t attributes = 0;
  for (xmlNodePtr node = xmlDocGetRootElement(doc); node;) {
    for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
      xmlChar *value = xmlNodeListGetString(doc, attr->children, 1);
      attributes += value != nullptr;
      xmlFree(value);
    }
    if (node->children && node->children->type == XML_ELEMENT_NODE) {
      node = node->children;
      continue;
    }
    while (node && !node->next)
      node = node->parent;
    if (node)
      node = node->next;
  }
  benchmark::DoNotOptimize(attributes);
  xmlFreeDoc(doc);
}

void BM_ParseBaseline(benchmark::State &state) {
  const std::string text = LibraryText(state);
  for (auto _ : state)
    LibraryParseBare(text);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseBaseline)->Apply(ReadSizes)->Unit(benchmark::kMillisecond);

// --- Normalize -----------------------------------------------------------------------------------

constexpr int kNormalizePoses = 10;

// A clip set as read from a file: `channels` bindings in two clone lists and 10 poses; every 10th
// binding repeats the names of the one 5 before it, every 50th has no item name.
CClipSet ReadClipSet(int channels) {
  CClipSet set(2);
  set.name = "Walk";
  for (int c = 0; c < channels; ++c) {
    const int named = c % 10 == 9 ? c - 5 : c;
    CBindMap &map = set.cloneMaps[0].emplace_back();
    map.item = c % 50 == 7 ? "" : "Bone" + std::to_string(named);
    map.channel = "Rotation.H";
    map.object = "Hero";
    CBindMap &clone = set.cloneMaps[1].emplace_back(map);
    clone.object = "Hero2";
  }
  for (int p = 0; p < kNormalizePoses; ++p) {
    CClipData &pose = set.poses.emplace_back();
    pose.name = "Pose" + std::to_string(p);
    for (int c = 0; c < channels; ++c)
      pose.values.push_back(p + c * 1e-4);
  }
  return set;
}

[[gnu::noinline]] void NormalizeOnce(CClipSet &set) {
  set.Normalize();
}

void BM_Normalize(benchmark::State &state) {
  const CClipSet read = ReadClipSet(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    CClipSet set = read;
    state.ResumeTiming();
    NormalizeOnce(set);
    benchmark::DoNotOptimize(set.cloneMaps[0].data());
  }
}
BENCHMARK(BM_Normalize)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

// The same clip set in plain arrays: the names of list 0, the bindings of both lists and the
// pose values, one row per channel.
struct PlainClipSet {
  std::vector<std::string> item, channel, object;
  std::vector<CBindMap> list0, list1;
  std::vector<std::vector<double>> poses;
};

PlainClipSet Plain(const CClipSet &set) {
  PlainClipSet plain;
  for (const CBindMap &map : set.cloneMaps[0]) {
    plain.item.push_back(map.item);
    plain.channel.push_back(map.channel);
    plain.object.push_back(map.object);
  }
  plain.list0 = set.cloneMaps[0];
  plain.list1 = set.cloneMaps[1];
  for (const CClipData &pose : set.poses)
    plain.poses.push_back(pose.values);
  return plain;
}

// Baseline: one pass that keeps the first channel of each three names unless a name is empty (a
// hash set of row numbers, hashed and compared on the name arrays), then every row array
// compacted in place.
[[gnu::noinline]] void NormalizeBare(PlainClipSet &set) {
  const size_t n = set.item.size();
  const std::hash<std::string> hash;
  const auto rowHash = [&](size_t i) {
    return (hash(set.item[i]) * 31 + hash(set.channel[i])) * 31 + hash(set.object[i]);
  };
  const auto sameRow = [&](size_t a, size_t b) {
    return set.item[a] == set.item[b] && set.channel[a] == set.channel[b] &&
           set.object[a] == set.object[b];
  };
  std::unordered_set<size_t, decltype(rowHash), decltype(sameRow)> seen(n, rowHash, sameRow);
  std::vector<char> keep(n);
  for (size_t i = 0; i < n; ++i)
    keep[i] = !set.item[i].empty() && !set.channel[i].empty() && seen.insert(i).second;
  auto compact = [&keep](auto &rows) {
    size_t to = 0;
    for (size_t from = 0; from < rows.size(); ++from)
      if (keep[from])
        rows[to++] = std::move(rows[from]);
    rows.resize(to);
  };
  compact(set.list0);
  compact(set.list1);
  for (std::vector<double> &values : set.poses)
    compact(values);
}

void BM_NormalizeBaseline(benchmark::State &state) {
  const PlainClipSet read = Plain(ReadClipSet(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    state.PauseTiming();
    PlainClipSet set = read;
    state.ResumeTiming();
    NormalizeBare(set);
    benchmark::DoNotOptimize(set.list0.data());
  }
}
BENCHMARK(BM_NormalizeBaseline)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
