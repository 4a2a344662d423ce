// Benchmarks of the character select panel in the simulated host: a use-mode click that runs
// 20 selectByName lines in a scene of 5,000 items, a full redraw of a 1024 x 768 tab with 300
// buttons (half of them translucent), a render of 20,000 buttons all selected beside the same
// render with none, and reading a picker file of 10 characters x 10 tabs x 100 buttons.
#include "support/Pictures.h"

#include <charselect/CharSelectTexts.h>
#include <charselect/CharSelectXml.h>
#include <charselect/ImageCache.h>
#include <charselect/View.h>
#include <common/lwtool2.h>
#include <simhost/Host.h>
#include <simhost/PanelHost.h>
#include <simhost/Scene.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace lwp::csp;

// A host whose scene holds `objects` objects named Item0, Item1, ..., with the toolkit's
// service table filled from it.
struct BenchHost {
  explicit BenchHost(int objects) {
    host.SetLocale(1033);
    for (int i = 0; i < objects; ++i)
      host.GetScene().AddItem(0, "Item" + std::to_string(i));
    host.SceneChanged();
    lw::InitGlobals(sim::Host::GlobalFunction());
    InitLocaleTexts(sim::Host::GlobalFunction());
  }
  sim::Host host;
};

void BM_UseModeClick(benchmark::State &state) {
  BenchHost bench(5000);
  CharacterList characters;
  CImageCache images;
  CButton &button = characters.Add().tabs.Add().buttons.Add();
  button.u = button.v = 50;
  button.w = button.h = 40;
  for (int i = 0; i < 20; ++i) // names spread over the scene, the last one near its end
    button.commands.Add().Assign(
        ("selectByName \"Item" + std::to_string(4999 - i * 250) + "\"").c_str());
  CView view;
  view.characters = &characters;
  view.images = &images;
  view.Open();
  sim::SimPanel &panel = *bench.host.Panels().Panel(view.panel);
  const sim::SimControl &canvas = *panel.controls.back();
  const int x = canvas.HotX() + 128, y = canvas.y + 180;
  for (auto _ : state) {
    bench.host.Panels().Press(panel, x, y);
    bench.host.Panels().Release(panel, x, y);
    bench.host.Log().Clear();
  }
  view.Close();
}
BENCHMARK(BM_UseModeClick)->Unit(benchmark::kMillisecond);

void BM_FullRedraw(benchmark::State &state) {
  BenchHost bench(0);
  const std::string folder = kztest::TempFolder("bench");
  kztest::WritePicture(folder + "tab.png", kztest::PictureFormat::Png, 1024, 768,
                       kztest::MakePixels(1024, 768, 10, 20, 30, true));
  CharacterList characters;
  CTab &tab = characters.Add().tabs.Add();
  tab.image.Assign((folder + "tab.png").c_str());
  for (int i = 0; i < 300; ++i) {
    CButton &b = tab.buttons.Add();
    b.u = (i % 20) * 5.0 + 2.5;
    b.v = (i / 20) * 6.5 + 3.0;
    b.w = 40;
    b.h = 30;
    b.nalp = i % 2 ? 50 : 100;
    b.text.Assign("Button");
  }
  CImageCache images;
  LoadTabImages(images, characters, "3.0");
  CView view;
  view.characters = &characters;
  view.images = &images;
  view.Open();
  view.OnPanelResize(1024 + 20, 768 + 100);
  for (auto _ : state) {
    view.renderer.dirty = true;
    view.renderer.Render(view);
  }
  state.counters["canvas"] = view.renderer.canvasWidth * 10000.0 + view.renderer.canvasHeight;
  view.Close();
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

// A render of a tab of 20,000 small buttons, every one selected (as after a band over them all)
// or, as the bare baseline of the same painting, none: selection order numbers cost one pass
// over the selection, so the two stay close.
void RenderManyButtons(benchmark::State &state, bool selected) {
  BenchHost bench(0);
  CharacterList characters;
  CTab &tab = characters.Add().tabs.Add();
  constexpr int kButtons = 20000;
  for (int i = 0; i < kButtons; ++i) {
    CButton &b = tab.buttons.Add();
    b.u = (i % 200) * 0.5;
    b.v = (i / 200) * 1.0;
    b.w = b.h = 2;
  }
  CImageCache images;
  CView view;
  view.characters = &characters;
  view.images = &images;
  view.Open();
  for (uint32_t i = 0; selected && i < kButtons; ++i)
    view.selection.Add(i);
  for (auto _ : state)
    view.renderer.Render(view);
  view.Close();
}

void BM_RenderTwentyThousandSelected(benchmark::State &state) {
  RenderManyButtons(state, true);
}
BENCHMARK(BM_RenderTwentyThousandSelected)->Unit(benchmark::kMillisecond);

void BM_RenderTwentyThousandUnselected(benchmark::State &state) {
  RenderManyButtons(state, false);
}
BENCHMARK(BM_RenderTwentyThousandUnselected)->Unit(benchmark::kMillisecond);

std::string PickerText() {
  std::string xml = "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\n<docroot>\n"
                    "\t<category type=\"charSelectPanel\" format=\"3.0\">\n";
  for (int c = 0; c < 10; ++c) {
    xml += "\t\t<charactor name=\"Character" + std::to_string(c) + "\" top=\"\" >\n";
    for (int t = 0; t < 10; ++t) {
      xml += "\t\t\t<tab name=\"Tab" + std::to_string(t) + "\" image=\"\" clone=\"\" type=\"0\">\n";
      for (int b = 0; b < 100; ++b)
        xml += "\t\t\t\t<item>\n\t\t\t\t\t<button u=\"12.50000\" v=\"40.00000\" w=\"20\" h=\"14\" "
               "tcol=\"0,0,0\" ncol=\"255,255,255\" nalp=\"100\" scol=\"0,255,0\" salp=\"50\" "
               "unsel=\"1\" clone=\"1\" >B</button>\n\t\t\t\t\t<command>selectByName "
               "&quot;Item" +
               std::to_string(b) + "&quot;</command>\n\t\t\t\t</item>\n";
      xml += "\t\t\t</tab>\n";
    }
    xml += "\t\t</charactor>\n";
  }
  return xml + "\t</category>\n</docroot>\n<!--EOF-->";
}

void BM_ReadPicker(benchmark::State &state) {
  BenchHost bench(0);
  const std::string text = PickerText();
  for (auto _ : state) {
    CharacterList characters;
    char format[kFormatTextSize] = "";
    benchmark::DoNotOptimize(ReadCharSelectXml(characters, text.c_str(), format));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadPicker)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
