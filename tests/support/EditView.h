// A character select view in edit mode over one character with one tab and no picture (the
// canvas is the display), for the edit operations, dialogs and tools.
#pragma once

#include "support/SceneHost.h"

#include <charselect/CharSelectTexts.h>
#include <charselect/ImageCache.h>
#include <charselect/View.h>
#include <common/lwtool2.h>
#include <simhost/PanelHost.h>

#include <string>
#include <vector>

namespace kztest {

class EditViewTest : public SceneHostTest {
protected:
  // A view opens at its minimum width of 350 (its built 276 is less): its canvas is 350 - 20
  // wide and 460 - 100 high.
  static constexpr int kCanvasW = 330, kCanvasH = 360;

  void SetUp() override {
    host.SetLocale(1033);
    LoadJson(R"json({ "objects": [{ "name": "Body", "file": "C:\\obj\\body.lwo",
                       "bones": [{ "name": "Hip" }, { "name": "Spine", "parent": "Hip" }] },
                      { "name": "Rig:Arm" }] })json");
    ASSERT_TRUE(lw::InitGlobals(sim::Host::GlobalFunction()));
    lwp::csp::InitLocaleTexts(sim::Host::GlobalFunction());
    lwp::csp::CCharacter &c = characters.Add();
    c.name.Assign("Hero");
    c.tabs.Add().name.Assign("Body");
  }
  void TearDown() override {
    view.Close();
    images.SetSize(0);
  }

  lwp::csp::CTab &Tab() { return characters.GetAt(0).tabs.GetAt(0); }
  // A button centred at display pixel (x, y), with command lines.
  lwp::csp::CButton &AddButton(double x, double y, int w, int h,
                               std::vector<std::string> lines = {}, const char *label = "") {
    lwp::csp::CButton &b = Tab().buttons.Add();
    b.u = x * 100.0 / kCanvasW;
    b.v = y * 100.0 / kCanvasH;
    b.w = w;
    b.h = h;
    b.text.Assign(label);
    for (const std::string &line : lines)
      b.commands.Add().Assign(line.c_str());
    return b;
  }
  // Opens the view in edit mode on the first character and tab.
  void Open() {
    view.characters = &characters;
    view.images = &images;
    ASSERT_EQ(view.Open(), 1);
    panel = host.Panels().Panel(view.panel);
    ASSERT_NE(panel, nullptr);
    ASSERT_GT(panel->controls.size(), 9u) << "the view's popups, buttons and canvas";
    canvas = panel->controls.back().get();
    ASSERT_TRUE(host.Panels().SetControlValue(*panel->controls[7], "1"));
  }
  // Another view of the same characters and pictures, opened, as a second view of the instance.
  void OpenOther(lwp::csp::CView &other) {
    other.characters = &characters;
    other.images = &images;
    ASSERT_EQ(other.Open(), 1);
  }
  void Select(std::vector<uint32_t> indices) {
    view.selection.SetSize(0);
    for (uint32_t i : indices)
      view.selection.Add(i);
  }
  std::vector<uint32_t> Selection() const {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < view.selection.GetCount(); ++i)
      out.push_back(view.selection.GetAt(i));
    return out;
  }
  static std::vector<std::string> Lines(const lwp::csp::CButton &b) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < b.commands.GetCount(); ++i)
      out.emplace_back(b.commands.GetAt(i).Text());
    return out;
  }
  // The button's centre in display pixels.
  double X(const lwp::csp::CButton &b) const { return b.u * view.displayWidth / 100.0; }
  double Y(const lwp::csp::CButton &b) const { return b.v * view.displayHeight / 100.0; }

  sim::SimControl &Control(sim::SimPanel &dialog, const std::string &labelOrIndex) {
    sim::SimControl *c = host.Panels().FindControl(dialog, labelOrIndex);
    EXPECT_NE(c, nullptr) << labelOrIndex;
    static sim::SimControl none;
    return c ? *c : none;
  }
  bool Set(sim::SimPanel &dialog, const std::string &label, const std::string &value) {
    return host.Panels().SetControlValue(Control(dialog, label), value);
  }
  // Mouse events at canvas coordinates.
  void Press(int cx, int cy, int button = LWMQ_LEFT, int mods = 0) {
    host.Panels().Press(*panel, canvas->HotX() + cx, canvas->y + cy, button, mods);
  }
  void Drag(int cx, int cy) { host.Panels().Drag(*panel, canvas->HotX() + cx, canvas->y + cy); }
  void Release(int cx, int cy) {
    host.Panels().Release(*panel, canvas->HotX() + cx, canvas->y + cy);
  }
  void Click(int cx, int cy) {
    Press(cx, cy);
    Release(cx, cy);
  }

  lwp::csp::CharacterList characters;
  lwp::csp::CImageCache images;
  lwp::csp::CView view;
  sim::SimPanel *panel = nullptr;
  sim::SimControl *canvas = nullptr;
};

} // namespace kztest
