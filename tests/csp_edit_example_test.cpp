// The picker editing example: examples/pickeredit.steps edits the demo picker as a user would,
// played by the scenario player against a view of the module's code in this program. Its
// transcript must equal examples/pickeredit.transcript and the saved picker
// examples/pickeredit-saved.xml byte for byte.
//
// Until the canvas and selection menus exist, the verb `edit <operation> [<argument>]` stands in
// for choosing an operation from them; everything else is the scenario language of layout-sim.
#include "support/Lines.h"

#include <charselect/CharSelectTexts.h>
#include <charselect/CharSelectXml.h>
#include <charselect/ImageCache.h>
#include <charselect/View.h>
#include <common/lwtool2.h>
#include <platform/Files.h>
#include <simhost/Host.h>
#include <simhost/Scenario.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace {

using namespace lwp::csp;

const std::string kExamples = std::string(KZ_SOURCE_ROOT) + "/examples/";

std::string ReadFile(const std::string &path) {
  std::string bytes;
  EXPECT_TRUE(plat::ReadWholeFile(path, bytes)) << path;
  return bytes;
}

class EditExampleTest : public ::testing::Test {
protected:
  void SetUp() override {
    host.SetLocale(1033);
    ASSERT_TRUE(lw::InitGlobals(sim::Host::GlobalFunction()));
    InitLocaleTexts(sim::Host::GlobalFunction());
    AddVerbs();
  }
  void TearDown() override {
    view.Close();
    images.SetSize(0);
    sim::RemoveWorkFolder();
  }

  void AddVerbs() {
    scenario.SetVerb("picker-open", [this](sim::VerbCall &c) {
      char format[kFormatTextSize] = "";
      if (c.words.size() != 1 || !LoadXmlFileInto(characters, c.words[0], format))
        return std::string("usage: picker-open <file.xml> (a readable picker)");
      LoadTabImages(images, characters, format);
      view.characters = &characters;
      view.images = &images;
      return view.Open() ? std::string() : std::string("the view did not open");
    });
    scenario.SetVerb("picker-save", [this](sim::VerbCall &c) {
      if (c.words.size() != 1)
        return std::string("usage: picker-save <file.xml>");
      std::ofstream(c.words[0], std::ios::binary) << CharactersXmlText(characters, -1);
      return std::string();
    });
    const std::map<std::string, std::function<void(int)>> operations = {
        {"align", [this](int mode) { view.AlignButtons(mode); }},
        {"copy", [this](int) { view.CopyButtons(); }},
        {"paste", [this](int) { view.PasteButtons(); }},
        {"duplicate", [this](int) { view.DuplicateButtons(); }},
        {"delete",
         [this](int) {
           if (CView::ConfirmDeleteButtons(view.GetCurrentButtons(), view.selection))
             view.DeleteSelectedButtons();
         }},
        {"property", [this](int) { view.EditButtonProperty(); }},
        {"replace", [this](int) { view.RunReplaceTool(); }},
        {"mirror", [this](int mode) { view.StartMirrorTool(uint32_t(mode)); }},
        {"scale", [this](int) { view.StartScaleTool(); }},
    };
    scenario.SetVerb("edit", [this, operations](sim::VerbCall &c) {
      const auto found = c.words.empty() ? operations.end() : operations.find(c.words[0]);
      if (found == operations.end() || c.words.size() > 2)
        return std::string("usage: edit <operation> [<number>]");
      found->second(c.words.size() == 2 ? std::stoi(c.words[1]) : 0);
      // As the menus do, the view shows the result.
      view.UpdateControls();
      view.RenderAndBlit();
      return std::string();
    });
  }

  sim::Host host;
  sim::Scenario scenario;
  CharacterList characters;
  CImageCache images;
  CView view;
};

TEST_F(EditExampleTest, EditsTheDemoPickerAsTheGoldenFilesSay) {
  namespace fs = std::filesystem;
  const fs::path testFolder = fs::current_path();
  host.Log().Clear();
  const bool played = scenario.PlayFile(host, kExamples + "pickeredit.steps");
  // The screenshots and the saved picker stay beside the test program for a look.
  const fs::path work = sim::WorkFolder();
  for (const char *name : {"replace-tool.png", "button-property.png", "edited.png", "saved.xml"}) {
    std::error_code error;
    fs::copy_file(work / name, testFolder / (std::string("pickeredit-") + name),
                  fs::copy_options::overwrite_existing, error);
  }
  ASSERT_TRUE(played) << scenario.Error();
  std::string transcript;
  for (const std::string &line : host.Log().Lines())
    transcript += line + "\n";
  const std::string expected = ReadFile(kExamples + "pickeredit.transcript");
  EXPECT_EQ(transcript, expected);
  if (transcript != expected)
    std::ofstream(testFolder / "pickeredit.actual.transcript", std::ios::binary) << transcript;
  EXPECT_EQ(ReadFile((work / "saved.xml").string()), ReadFile(kExamples + "pickeredit-saved.xml"))
      << "the saved picker, byte for byte";
}

} // namespace
