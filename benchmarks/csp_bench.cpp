// Benchmarks of the character select panel in the simulated host, each beside a bare baseline of
// the same essential work in the same program, most at two sizes (the second doubles the work):
//
// - a use-mode click on a button with 20 selectByName lines in a scene of 5,000 / 10,000 items;
//   baseline: 20 linear scans of the item names, the 20 command strings and the repaint the
//   click does;
// - a full redraw (re-sample and repaint) of a 1024 x 768 / 1448 x 1086 tab with 300 buttons,
//   half of them translucent; baselines: plain loops into plain buffers, and the renderer's
//   per-pixel calls into plain buffers;
// - a render of 20,000 buttons all selected, beside the same render with none selected;
// - reading a picker file of 10 / 20 characters x 10 tabs x 100 buttons; baseline: the whole-text
//   code page 932 round trip, the libxml2 parse and one walk into plain records.
//
// The README's benchmark section shows how to run them and what they gave.
#include "support/Pictures.h"

#include <charselect/AlphaBlend.h>
#include <charselect/CharSelectTexts.h>
#include <charselect/CharSelectXml.h>
#include <charselect/ImageCache.h>
#include <charselect/View.h>
#include <common/lwtool2.h>
#include <simhost/Host.h>
#include <simhost/ImageServices.h>
#include <simhost/PanelHost.h>
#include <simhost/Scene.h>

#include <benchmark/benchmark.h>
#include <iconv.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

// --- Click ---------------------------------------------------------------------------------------

constexpr int kClickLines = 20;

// The names the click's lines select: spread over the scene, the first one at its end.
std::vector<std::string> ClickNames(int objects) {
  std::vector<std::string> names;
  for (int i = 0; i < kClickLines; ++i)
    names.push_back("Item" + std::to_string(objects - 1 - i * (objects / kClickLines)));
  return names;
}

// A view on a tab with one button whose lines select the click names.
struct ClickView {
  explicit ClickView(int objects) : bench(objects) {
    CButton &button = characters.Add().tabs.Add().buttons.Add();
    button.u = button.v = 50;
    button.w = button.h = 40;
    for (const std::string &name : ClickNames(objects))
      button.commands.Add().Assign(("selectByName \"" + name + "\"").c_str());
    view.characters = &characters;
    view.images = &images;
    view.Open();
    panel = bench.host.Panels().Panel(view.panel);
    const sim::SimControl &canvas = *panel->controls.back();
    // The button's centre: the middle of the displayed picture, from the canvas corner.
    x = canvas.HotX() + view.displayWidth / 2;
    y = canvas.y + view.displayHeight / 2;
  }
  ~ClickView() { view.Close(); }
  BenchHost bench;
  CharacterList characters;
  CImageCache images;
  CView view;
  sim::SimPanel *panel = nullptr;
  int x = 0, y = 0;
};

// One click: the press runs the lines, press and release repaint.
void Click(ClickView &click) {
  click.bench.host.Panels().Press(*click.panel, click.x, click.y);
  click.bench.host.Panels().Release(*click.panel, click.x, click.y);
}

// The timed click, a function of its own that benchmarks/callgrind-ratios counts.
[[gnu::noinline]] void ClickOnce(ClickView &click) {
  Click(click);
}

// The number of selection commands the host received.
size_t SelectCommands(const sim::Host &host) {
  size_t n = 0;
  for (const std::string &line : host.Log().Lines())
    n += line.rfind("command SelectItem ", 0) == 0;
  return n;
}

void BM_Click(benchmark::State &state) {
  ClickView click(int(state.range(0)));
  Click(click); // a warm-up click that proves the button is hit
  if (SelectCommands(click.bench.host) != kClickLines) {
    state.SkipWithError("the click missed its button");
    return;
  }
  click.bench.host.Log().Clear();
  for (auto _ : state) {
    ClickOnce(click);
    click.bench.host.Log().Clear();
  }
}
BENCHMARK(BM_Click)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same lookups by linear scans over a plain list of names, the same command strings, and the
// repaint of the press and of the release.
// The bare lookups: linear scans over a plain list of names, and the command strings.
[[gnu::noinline]] void ClickBare(const std::vector<std::string> &names,
                                 const std::vector<std::string> &wanted,
                                 std::vector<std::string> &commands) {
  for (const std::string &name : wanted) {
    const size_t at = size_t(std::find(names.begin(), names.end(), name) - names.begin());
    char line[64];
    std::snprintf(line, sizeof line, "%s 0x%x", "SelectItem", unsigned(0x10000001 + at));
    commands.emplace_back(line);
  }
}

// The bare lookups with the repaint of the press and of the release.
[[gnu::noinline]] void ClickBareAndRepaint(ClickView &click, const std::vector<std::string> &names,
                                           const std::vector<std::string> &wanted) {
  std::vector<std::string> commands;
  ClickBare(names, wanted, commands);
  benchmark::DoNotOptimize(commands.data());
  click.view.RenderAndBlit();
  click.view.RenderAndBlit();
}

void BM_ClickBaseline(benchmark::State &state) {
  const int objects = int(state.range(0));
  ClickView click(objects);
  std::vector<std::string> names;
  for (int i = 0; i < objects; ++i)
    names.push_back("Item" + std::to_string(i));
  const std::vector<std::string> wanted = ClickNames(objects);
  for (auto _ : state)
    ClickBareAndRepaint(click, names, wanted);
}
BENCHMARK(BM_ClickBaseline)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// --- Redraw --------------------------------------------------------------------------------------

constexpr int kButtons = 300;

// The tab: a picture of w x h pixels and 300 buttons of 40 x 30 on a grid, every second one
// translucent.
void MakeTab(CTab &tab, const std::string &picture, int w, int h) {
  kztest::WritePicture(picture, kztest::PictureFormat::Png, w, h,
                       kztest::MakePixels(w, h, 10, 20, 30, true));
  tab.image.Assign(picture.c_str());
  for (int i = 0; i < kButtons; ++i) {
    CButton &b = tab.buttons.Add();
    b.u = (i % 20) * 5.0 + 2.5;
    b.v = (i / 20) * 6.5 + 3.0;
    b.w = 40;
    b.h = 30;
    b.nalp = i % 2 ? 50 : 100;
    b.text.Assign("Button");
  }
}

// One full redraw: the picture re-sampled, the canvas repainted.
[[gnu::noinline]] void RedrawOnce(CView &view) {
  view.renderer.dirty = true;
  view.renderer.Render(view);
}

void BM_FullRedraw(benchmark::State &state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  BenchHost bench(0);
  CharacterList characters;
  MakeTab(characters.Add().tabs.Add(), kztest::TempFolder("bench") + "tab.png", w, h);
  CImageCache images;
  LoadTabImages(images, characters, "3.0");
  CView view;
  view.characters = &characters;
  view.images = &images;
  view.Open();
  view.OnPanelResize(w + 20, h + 100);
  for (auto _ : state)
    RedrawOnce(view);
  state.counters["canvas"] = view.renderer.canvasWidth * 10000.0 + view.renderer.canvasHeight;
  view.Close();
}
BENCHMARK(BM_FullRedraw)->Args({1024, 768})->Args({1448, 1086})->Unit(benchmark::kMillisecond);

// Plain pixel buffers for the baselines.
struct Plain {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  void Resize(int width, int height) {
    w = width;
    h = height;
    rgb.assign(size_t(w) * h * 3, 0);
  }
  uint8_t *At(int x, int y) { return &rgb[(size_t(y) * w + x) * 3]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  void Box(int x, int y, int bw, int bh, const uint8_t c[3]) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + bw, w), y1 = std::min(y + bh, h);
    for (int py = y0; py < y1; ++py)
      for (int px = x0; px < x1; ++px)
        std::memcpy(At(px, py), c, 3);
  }
};

// Bilinear re-sampling in 16.16 fixed point, pixel centres onto pixel centres.
void PlainResample(const sim::RgbImage &src, Plain &out) {
  if (src.width == out.w && src.height == out.h) { // pixel centres on pixel centres
    std::memcpy(out.rgb.data(), src.rgb.data(), out.rgb.size());
    return;
  }
  const int64_t fx = (int64_t(src.width) << 16) / out.w, fy = (int64_t(src.height) << 16) / out.h;
  for (int y = 0; y < out.h; ++y) {
    const int64_t sy =
        std::clamp(((2 * y + 1) * fy - 65536) / 2, int64_t(0), int64_t(src.height - 1) << 16);
    const int y0 = int(sy >> 16), y1 = std::min(y0 + 1, src.height - 1);
    const int ty = int(sy & 0xffff);
    for (int x = 0; x < out.w; ++x) {
      const int64_t sx =
          std::clamp(((2 * x + 1) * fx - 65536) / 2, int64_t(0), int64_t(src.width - 1) << 16);
      const int x0 = int(sx >> 16), x1 = std::min(x0 + 1, src.width - 1);
      const int tx = int(sx & 0xffff);
      for (int c = 0; c < 3; ++c) {
        const int64_t top = src.At(x0, y0)[c] * (65536 - tx) + src.At(x1, y0)[c] * tx;
        const int64_t bottom = src.At(x0, y1)[c] * (65536 - tx) + src.At(x1, y1)[c] * tx;
        out.At(x, y)[c] = uint8_t((top * (65536 - ty) + bottom * ty + (int64_t(1) << 31)) >> 32);
      }
    }
  }
}

const uint8_t kGrey[3] = {110, 110, 110}, kBlack[3] = {0, 0, 0};

struct RedrawBaseline {
  RedrawBaseline(int w, int h) {
    BuildAlphaBlendTable();
    picture.width = w;
    picture.height = h;
    picture.rgb = kztest::MakePixels(w, h, 10, 20, 30, true);
    MakeTab(tab, kztest::TempFolder("bench") + "tab.png", w, h);
    background.Resize(w, h);
    canvas.Resize(w, h);
  }
  // The box of button i on the canvas.
  void Rect(int i, int &x, int &y, int &bw, int &bh) const {
    const CButton &b = tab.buttons.GetAt(uint32_t(i));
    x = int(canvas.w * b.u * 0.01 - b.w * 0.5);
    y = int(canvas.h * b.v * 0.01 - b.h * 0.5);
    bw = b.w;
    bh = b.h;
  }
  // Paints the buttons: solid fills as boxes, translucent ones pixel by pixel with
  // blend(x, y, opacity, colour), then the borders and a 5 x 7 cell per label character.
  template <class Blend> void PaintButtons(Blend &&blend) {
    for (int i = 0; i < kButtons; ++i) {
      const CButton &b = tab.buttons.GetAt(uint32_t(i));
      int x, y, w, h;
      Rect(i, x, y, w, h);
      const uint8_t fill[3] = {b.ncol.r, b.ncol.g, b.ncol.b};
      if (b.nalp >= 100) {
        canvas.Box(x, y, w, h, fill);
      } else {
        for (int py = std::max(y + 1, 0); py <= std::min(y + h - 2, canvas.h - 1); ++py)
          for (int px = std::max(x + 1, 0); px <= std::min(x + w - 2, canvas.w - 1); ++px)
            blend(px, py, int(b.nalp), fill);
      }
      canvas.Box(x, y, w, 1, kBlack);
      canvas.Box(x, y + h - 1, w, 1, kBlack);
      canvas.Box(x, y, 1, h, kBlack);
      canvas.Box(x + w - 1, y, 1, h, kBlack);
      int lx = x + 2;
      for (const char *p = b.text.Text(); *p; ++p, lx += 7)
        canvas.Box(lx, y + 6, 5, 7, kBlack);
    }
  }
  sim::RgbImage picture;
  CTab tab;
  Plain background, canvas;
};

// The essential work in plain loops: re-sample, copy, erase, copy rows, fill and blend.
[[gnu::noinline]] void RedrawBareLoops(RedrawBaseline &bare) {
  Plain &canvas = bare.canvas, &background = bare.background;
  PlainResample(bare.picture, background);
  canvas.Box(0, 0, canvas.w, canvas.h, kGrey);
  for (int y = 0; y < canvas.h; ++y)
    std::memcpy(canvas.At(0, y), background.At(0, y), size_t(canvas.w) * 3);
  bare.PaintButtons([&](int px, int py, int a, const uint8_t fill[3]) {
    uint8_t *out = canvas.At(px, py);
    const uint8_t *under = background.At(px, py);
    for (int c = 0; c < 3; ++c)
      out[c] = g_alphaBlendTable[a][under[c]][fill[c]];
  });
}

void BM_RedrawBaselineLoops(benchmark::State &state) {
  RedrawBaseline bare(int(state.range(0)), int(state.range(1)));
  for (auto _ : state) {
    RedrawBareLoops(bare);
    benchmark::DoNotOptimize(bare.canvas.rgb.data());
  }
}
BENCHMARK(BM_RedrawBaselineLoops)
    ->Args({1024, 768})
    ->Args({1448, 1086})
    ->Unit(benchmark::kMillisecond);

// The per-pixel calls of the renderer, through function pointers, into plain buffers.
using GetPixelFn = void (*)(Plain *, int, int, uint8_t *);
using DrawPixelFn = void (*)(Plain *, int, int, int, int, int);
void PlainGetPixel(Plain *p, int x, int y, uint8_t *rgb) {
  if (p->Inside(x, y))
    std::memcpy(rgb, p->At(x, y), 3);
}
void PlainDrawPixel(Plain *p, int r, int g, int b, int x, int y) {
  if (p->Inside(x, y)) {
    uint8_t *out = p->At(x, y);
    out[0] = uint8_t(r);
    out[1] = uint8_t(g);
    out[2] = uint8_t(b);
  }
}
GetPixelFn volatile g_getPixel = PlainGetPixel;
DrawPixelFn volatile g_drawPixel = PlainDrawPixel;

[[gnu::noinline]] void RedrawBareCalls(RedrawBaseline &bare, Plain &resampled) {
  Plain &canvas = bare.canvas, &background = bare.background;
  const GetPixelFn getPixel = g_getPixel;
  const DrawPixelFn drawPixel = g_drawPixel;
  PlainResample(bare.picture, resampled);
  for (int y = 0; y < background.h; ++y)
    for (int x = 0; x < background.w; ++x) {
      uint8_t rgb[3];
      getPixel(&resampled, x, y, rgb);
      drawPixel(&background, rgb[0], rgb[1], rgb[2], x, y);
    }
  canvas.Box(0, 0, canvas.w, canvas.h, kGrey);
  for (int y = 0; y < canvas.h; ++y)
    std::memcpy(canvas.At(0, y), background.At(0, y), size_t(canvas.w) * 3);
  bare.PaintButtons([&](int px, int py, int a, const uint8_t fill[3]) {
    uint8_t under[3];
    getPixel(&resampled, px, py, under);
    drawPixel(&canvas, g_alphaBlendTable[a][under[0]][fill[0]],
              g_alphaBlendTable[a][under[1]][fill[1]], g_alphaBlendTable[a][under[2]][fill[2]], px,
              py);
  });
}

void BM_RedrawBaselineCalls(benchmark::State &state) {
  RedrawBaseline bare(int(state.range(0)), int(state.range(1)));
  Plain resampled;
  resampled.Resize(bare.canvas.w, bare.canvas.h);
  for (auto _ : state) {
    RedrawBareCalls(bare, resampled);
    benchmark::DoNotOptimize(bare.canvas.rgb.data());
  }
}
BENCHMARK(BM_RedrawBaselineCalls)
    ->Args({1024, 768})
    ->Args({1448, 1086})
    ->Unit(benchmark::kMillisecond);

[[gnu::noinline]] void RenderOnce(CView &view) {
  view.renderer.Render(view);
}

// A render of a tab of 20,000 small buttons, every one selected (as after a band over them all)
// or, as the bare baseline of the same painting, none: selection order numbers cost one pass
// over the selection, so the two stay close.
void RenderManyButtons(benchmark::State &state, bool selected) {
  BenchHost bench(0);
  CharacterList characters;
  CTab &tab = characters.Add().tabs.Add();
  constexpr int kManyButtons = 20000;
  for (int i = 0; i < kManyButtons; ++i) {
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
  for (uint32_t i = 0; selected && i < kManyButtons; ++i)
    view.selection.Add(i);
  for (auto _ : state)
    RenderOnce(view);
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

// --- Read ----------------------------------------------------------------------------------------

std::string PickerText(int characters) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\n<docroot>\n"
                    "\t<category type=\"charSelectPanel\" format=\"3.0\">\n";
  for (int c = 0; c < characters; ++c) {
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

// One read into a character list.
[[gnu::noinline]] void ReadOnce(const std::string &text, CharacterList &characters) {
  char format[kFormatTextSize] = "";
  benchmark::DoNotOptimize(ReadCharSelectXml(characters, text.c_str(), format));
}

void BM_ReadPicker(benchmark::State &state) {
  BenchHost bench(0);
  const std::string text = PickerText(int(state.range(0)));
  for (auto _ : state) {
    CharacterList characters;
    ReadOnce(text, characters);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadPicker)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

// One iconv conversion of the whole text.
std::string Iconv(const char *to, const char *from, const std::string &in) {
  iconv_t cd = iconv_open(to, from);
  std::string out(in.size() * 2 + 16, '\0');
  char *src = const_cast<char *>(in.data()), *dst = out.data();
  size_t left = in.size(), room = out.size();
  iconv(cd, &src, &left, &dst, &room);
  iconv_close(cd);
  out.resize(out.size() - room);
  return out;
}

struct BareButton {
  double u = 0, v = 0, nalp = 0, salp = 0;
  int w = 0, h = 0, unsel = 0, clone = 0;
  std::string text, tcol, ncol, scol;
  std::vector<std::string> commands;
};
struct BareTab {
  std::string name, image, clone;
  int type = 0;
  std::vector<BareButton> buttons;
};
struct BareCharacter {
  std::string name;
  std::vector<BareTab> tabs;
};

std::string Property(const xmlNode *node, const char *name) {
  xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
  std::string text = value ? reinterpret_cast<const char *>(value) : "";
  xmlFree(value);
  return text;
}
std::string Content(const xmlNode *node) {
  xmlChar *value = xmlNodeGetContent(node);
  std::string text = value ? reinterpret_cast<const char *>(value) : "";
  xmlFree(value);
  return text;
}
bool Is(const xmlNode *node, const char *name) {
  return node->type == XML_ELEMENT_NODE &&
         std::strcmp(reinterpret_cast<const char *>(node->name), name) == 0;
}

// One walk of the parsed document into plain records.
void ReadBare(const xmlNode *category, std::vector<BareCharacter> &out) {
  for (const xmlNode *c = category->children; c; c = c->next) {
    if (!Is(c, "charactor"))
      continue;
    BareCharacter &character = out.emplace_back();
    character.name = Property(c, "name");
    for (const xmlNode *t = c->children; t; t = t->next) {
      if (!Is(t, "tab"))
        continue;
      BareTab &tab = character.tabs.emplace_back();
      tab.name = Property(t, "name");
      tab.image = Property(t, "image");
      tab.clone = Property(t, "clone");
      tab.type = std::atoi(Property(t, "type").c_str());
      for (const xmlNode *item = t->children; item; item = item->next) {
        if (!Is(item, "item"))
          continue;
        BareButton &b = tab.buttons.emplace_back();
        for (const xmlNode *e = item->children; e; e = e->next) {
          if (Is(e, "command")) {
            b.commands.push_back(Content(e));
          } else if (Is(e, "button")) {
            b.text = Content(e);
            b.u = std::strtod(Property(e, "u").c_str(), nullptr);
            b.v = std::strtod(Property(e, "v").c_str(), nullptr);
            b.w = std::atoi(Property(e, "w").c_str());
            b.h = std::atoi(Property(e, "h").c_str());
            b.tcol = Property(e, "tcol");
            b.ncol = Property(e, "ncol");
            b.nalp = std::strtod(Property(e, "nalp").c_str(), nullptr);
            b.scol = Property(e, "scol");
            b.salp = std::strtod(Property(e, "salp").c_str(), nullptr);
            b.unsel = std::atoi(Property(e, "unsel").c_str());
            b.clone = std::atoi(Property(e, "clone").c_str());
          }
        }
      }
    }
  }
}

// The bare read: the code page 932 round trip of the whole text, the parse, one walk.
[[gnu::noinline]] void ReadPickerBare(const std::string &text,
                                      std::vector<BareCharacter> &characters) {
  const std::string wide = Iconv("UTF-16LE", "CP932", text);
  benchmark::DoNotOptimize(Iconv("CP932", "UTF-16LE", wide).size());
  xmlDocPtr doc = xmlReadMemory(text.data(), int(text.size()), nullptr, "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOBLANKS);
  const xmlNode *root = xmlDocGetRootElement(doc);
  for (const xmlNode *c = root->children; c; c = c->next)
    if (Is(c, "category")) {
      ReadBare(c, characters);
      break;
    }
  xmlFreeDoc(doc);
}

void BM_ReadPickerBaseline(benchmark::State &state) {
  const std::string text = PickerText(int(state.range(0)));
  xmlInitParser();
  for (auto _ : state) {
    std::vector<BareCharacter> characters;
    ReadPickerBare(text, characters);
    benchmark::DoNotOptimize(characters.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadPickerBaseline)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
