// Google Benchmark programs of the clipPose files: a library of 100 poses x 2,000 bound channels
// written and read, each beside a bare baseline of the same work (the same lines printed with
// snprintf; libxml2's own parse and walk of the same file).
#include <platform/Com.h>
#include <poseclip/ClipPoseXml.h>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <string>

namespace {

using namespace lwp::poseclip;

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

void BM_WriteLibrary(benchmark::State &state) {
  const CharacterList library = Library();
  for (auto _ : state)
    benchmark::DoNotOptimize(ClipPoseFileText(kAll, library));
}
BENCHMARK(BM_WriteLibrary)->Unit(benchmark::kMillisecond);

// Baseline: the same value lines printed with snprintf into one text.
void BM_WriteBaseline(benchmark::State &state) {
  const CharacterList library = Library();
  const CClipSet &set = library[0].clipSets[0];
  for (auto _ : state) {
    std::string text;
    char line[512];
    for (const CBindMap &map : set.cloneMaps[0]) {
      std::snprintf(
          line, sizeof line,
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
}
BENCHMARK(BM_WriteBaseline)->Unit(benchmark::kMillisecond);

// The sizes read: the library, then twice its channels, then twice its poses.
void ReadSizes(benchmark::internal::Benchmark *b) {
  b->Args({kChannels, kPoses})->Args({2 * kChannels, kPoses})->Args({kChannels, 2 * kPoses});
}

std::string LibraryText(const benchmark::State &state) {
  return ClipPoseFileText(kAll, Library(int(state.range(0)), int(state.range(1)))).bytes;
}

[[gnu::noinline]] void ReadLibraryOnce(const std::string &text) {
  CClipPoseFile file;
  benchmark::DoNotOptimize(ReadClipPoseXml(file, text.c_str()));
}

void BM_ReadLibrary(benchmark::State &state) {
  const std::string text = LibraryText(state);
  plat::CComScope com;
  for (auto _ : state)
    ReadLibraryOnce(text);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadLibrary)->Apply(ReadSizes)->Unit(benchmark::kMillisecond);

// Baseline: libxml2 parses the same file and walks every element, reading every attribute.
[[gnu::noinline]] void ParseBaselineOnce(const std::string &text) {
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
    ParseBaselineOnce(text);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseBaseline)->Apply(ReadSizes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
