// The character select panel through the loaded module: the master interface's File list with
// "Add" and "Del", what a saved and reloaded scene loads again (pictures and old formats per
// file), "Fit Image" on the pictures the files bring, and a button line that ends the instance
// under the view.
#include "support/ModuleHost.h"
#include "support/Pictures.h"

#include <simhost/PanelHost.h>

#include <fstream>

namespace {

const char kViewTitle[] = "KZ:CharSelectManager(1.50) build 250619";

// One character with one tab over `picture` holding one opaque red 20 x 10 button at (u, v)
// with the given command lines.
std::string PickerXml(const std::string &name, const std::string &format,
                      const std::string &picture, double u, double v,
                      const std::vector<std::string> &commands = {}) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\n<docroot>\n"
                    "<category type=\"charSelectPanel\" format=\"" +
                    format +
                    "\">\n"
                    "<charactor name=\"" +
                    name +
                    "\" top=\"\" >\n"
                    "<tab name=\"T\" image=\"" +
                    picture +
                    "\" clone=\"\" type=\"0\">\n<item>\n"
                    "<button u=\"" +
                    std::to_string(u) + "\" v=\"" + std::to_string(v) +
                    "\" w=\"20\" h=\"10\" tcol=\"0,0,0\" ncol=\"255,0,0\" nalp=\"100\" "
                    "scol=\"0,255,0\" salp=\"100\" unsel=\"1\" clone=\"1\" >B</button>\n";
  for (const auto &c : commands)
    xml += "<command>" + c + "</command>\n";
  return xml + "</item>\n</tab>\n</charactor>\n</category>\n</docroot>\n<!--EOF-->";
}

class FileListTest : public kztest::ModuleHostTest {
protected:
  void SetUp() override {
    ModuleHostTest::SetUp();
    host.SetLocale(1033);
    folder = kztest::TempFolder("file-list");
    picture = folder + "p.png";
    ASSERT_TRUE(kztest::WritePicture(picture, kztest::PictureFormat::Png, 200, 100,
                                     kztest::MakePixels(200, 100, 0, 0, 0, false)));
  }
  void Write(const std::string &name, const std::string &text) {
    std::ofstream(folder + name, std::ios::binary) << text;
  }
  sim::SimPanel &View() {
    sim::SimPanel *view = host.Panels().FindPanel(kViewTitle);
    EXPECT_NE(view, nullptr);
    static sim::SimPanel none; // a missing view fails the test readably
    return view ? *view : none;
  }
  // The centre of the 200 x 100 picture, shown at 330 x 165 in the canvas of a view that opened
  // at its minimum width.
  static constexpr int kCentreX = 165, kCentreY = 82;

  // The view's canvas pixel at the centre of the picture.
  sim::Rgb CentrePixel() {
    sim::SimPanel &view = View();
    if (view.controls.empty()) {
      ADD_FAILURE() << "the view has no canvas";
      return {};
    }
    host.Panels().Draw(view, DR_RENDER);
    const sim::SimControl &canvas = *view.controls.back();
    return view.surface.Pixel(canvas.HotX() + kCentreX, canvas.y + kCentreY);
  }
  void PickCharacter(int index) {
    ASSERT_FALSE(View().controls.empty());
    ASSERT_TRUE(host.Panels().SetControlValue(*View().controls[0], std::to_string(index)));
  }
  // Opens the master interface of instance 1 and presses its "FileList" button; `script`
  // works the dialog.
  void ShowFileList(std::function<void(sim::SimPanel &)> script) {
    ASSERT_EQ(host.Masters().OpenInterface(1), 0);
    host.Panels().ScriptDialog("File list", [&, script](sim::SimPanel &panel) {
      script(panel);
      return true;
    });
    sim::SimXPanel *xpanel = host.Panels().FindXPanel("FileList");
    ASSERT_NE(xpanel, nullptr);
    ASSERT_TRUE(host.Panels().PressXPanelButton(*xpanel, "FileList"));
    EXPECT_EQ(host.Panels().FindPanel("File list"), nullptr) << "destroyed when it closes";
  }
  void Press(sim::SimPanel &panel, const char *label) {
    sim::SimControl *control = host.Panels().FindControl(panel, label);
    ASSERT_NE(control, nullptr) << label;
    host.Panels().PressControl(*control);
  }

  std::string folder, picture;
};

TEST_F(FileListTest, AddLoadsEachFileWithItsOwnFormatAndDelRemovesTheRow) {
  Write("a.xml", PickerXml("A", "3.0", picture, 50, 50));
  Write("b.xml", PickerXml("B", "1.0", picture, 90, 45)); // top-left corner in picture pixels
  host.UserCommand("Generic_KZ:CharSelectManagerOpen");
  ShowFileList([&](sim::SimPanel &panel) {
    for (const char *file : {"a.xml", "b.xml", "missing.xml"}) {
      host.Dialogs().QueueFile({sim::FileAnswer::Choose, folder + file});
      Press(panel, "Add");
    }
    sim::SimControl *list = host.Panels().FindControl(panel, "Filename");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(host.Panels().ClickListRow(*list, 2));
    Press(panel, "Del");
    host.Dialogs().QueueFile({sim::FileAnswer::Cancel, ""});
    Press(panel, "Add");
  });
  EXPECT_EQ(host.Log().Starting("file request \"Add XML file\"").size(), 4u);
  EXPECT_EQ(CentrePixel(), (sim::Rgb{255, 0, 0})) << "A, current format, stays centred";
  PickCharacter(1);
  EXPECT_EQ(CentrePixel(), (sim::Rgb{255, 0, 0})) << "B converted from its corner";

  // The scene keeps the two remaining paths and reads them again, converting B's tab only.
  const std::string scene = folder + "scene.json";
  ASSERT_TRUE(host.Masters().SaveScene(scene));
  ASSERT_TRUE(host.Masters().LoadScene(scene));
  EXPECT_FALSE(host.Log().Starting("instance load \"KZ:CharSelectManager\"").empty());
  host.UserCommand("Generic_KZ:CharSelectManagerOpen");
  EXPECT_EQ(CentrePixel(), (sim::Rgb{255, 0, 0}));
  PickCharacter(1);
  EXPECT_EQ(CentrePixel(), (sim::Rgb{255, 0, 0}));
  EXPECT_FALSE(host.Panels().SetControlValue(*View().controls[0], "2"))
      << "no third character: missing.xml was deleted";
}

// A scene whose File list holds a "1.0" file with a missing picture, then a "3.0" and a "2.0" file
// over one picture: each file's pictures are looked at once, after that file, with its own format.
TEST_F(FileListTest, SceneLoadAsksOncePerMissingPictureAndConvertsEachOldFileOnce) {
  Write("a.xml", PickerXml("A", "1.0", folder + "gone.png", 90, 45));
  Write("b.xml", PickerXml("B", "3.0", picture, 50, 50));
  Write("c.xml", PickerXml("C", "2.0", picture, 45, 45)); // top-left corner in percent
  host.UserCommand("Generic_KZ:CharSelectManagerOpen");
  ShowFileList([&](sim::SimPanel &panel) {
    for (const char *file : {"a.xml", "b.xml", "c.xml"}) {
      host.Dialogs().QueueFile({sim::FileAnswer::Choose, folder + file});
      Press(panel, "Add");
    }
  });
  const std::string scene = folder + "scene.json";
  ASSERT_TRUE(host.Masters().SaveScene(scene));
  const std::string question = "message yesNo \"Warning\" \"Image " + folder +
                               "gone.png not found.\" \"Select other image? (If you do not "
                               "select if you fail to convert.)\" -> ";
  const struct {
    const char *what;
    std::vector<int> answers; // queued for the question boxes
    bool aConverted;          // A found a picture and its corner became a centre
  } cases[] = {
      {"Yes, choosing the picture", {1}, true},
      {"No, with a Yes queued for a second question that must not come", {0, 1}, false},
  };
  for (const auto &c : cases) {
    for (int answer : c.answers)
      host.Dialogs().QueueMessage(answer);
    if (c.aConverted)
      host.Dialogs().QueueFile({sim::FileAnswer::Choose, picture});
    const size_t mark = host.Log().Lines().size();
    ASSERT_TRUE(host.Masters().LoadScene(scene));
    EXPECT_EQ(LinesSince(mark, "message yesNo "),
              std::vector<std::string>{question + (c.answers[0] ? "yes" : "no")})
        << c.what << ": asked once, with the old format's wording";
    EXPECT_EQ(host.Dialogs().PendingFileAnswers(), 0u) << c.what;
    host.UserCommand("Generic_KZ:CharSelectManagerOpen");
    EXPECT_EQ(CentrePixel() == (sim::Rgb{255, 0, 0}), c.aConverted) << c.what << ": A";
    for (int character : {1, 2}) {
      PickCharacter(character);
      EXPECT_EQ(CentrePixel(), (sim::Rgb{255, 0, 0})) << c.what << ": character " << character;
    }
  }
}

// The view is built 276 wide but opens at its minimum width of 350: the canvas, the Mode popup
// and Fit Image are laid out for the size it opened at, before any resize, and again at a later
// open for the size the user left it at.
TEST_F(FileListTest, OpenLaysOutWithTheSizeThePanelOpenedAt) {
  Write("a.xml", PickerXml("A", "3.0", picture, 50, 50));
  host.UserCommand("Generic_KZ:CharSelectManagerOpen");
  ShowFileList([&](sim::SimPanel &panel) {
    host.Dialogs().QueueFile({sim::FileAnswer::Choose, folder + "a.xml"});
    Press(panel, "Add");
  });
  sim::SimPanel &view = View();
  const sim::SimControl &character = *view.controls[0], &mode = *view.controls[7];
  const sim::SimControl &undo = *view.controls[8], &fit = *view.controls[9];
  const sim::SimControl &canvas = *view.controls.back();
  for (const int w : {350, 400}) {
    EXPECT_EQ(view.w, w);
    EXPECT_EQ(mode.x, w - 96);
    EXPECT_EQ(fit.x, w - 76);
    EXPECT_EQ(canvas.hotW, w - 20);
    EXPECT_EQ(canvas.hotH, 360);
    EXPECT_GE(mode.x, character.HotX() + character.hotW) << "Mode clear of the character popup";
    EXPECT_GE(fit.x, undo.HotX() + undo.hotW) << "Fit Image clear of Undo";
    // Resized by the user and closed; the next open keeps that size.
    host.Panels().Resize(view, 400, 460);
    host.Panels().CloseByUser(view);
    host.UserCommand("Generic_KZ:CharSelectManagerOpen");
  }
  EXPECT_EQ(CentrePixel(), (sim::Rgb{255, 0, 0})) << "the picture fitted into the wider canvas";
}

TEST_F(FileListTest, FitImageLaysOutWithTheSizeThePanelTook) {
  const struct {
    int w, h;           // the picture
    int panelW, panelH; // the picture's size + (20, 100), at least the panel's 350 x 400
  } cases[] = {
      {400, 300, 420, 400},
      {100, 50, 350, 400}, // smaller than the panel's minimum both ways
      {500, 100, 520, 400},
  };
  for (const auto &c : cases) {
    const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h);
    ASSERT_TRUE(kztest::WritePicture(folder + name + ".png", kztest::PictureFormat::Png, c.w, c.h,
                                     kztest::MakePixels(c.w, c.h, 0, 0, 0, false)));
    Write(name + ".xml", PickerXml(name, "3.0", folder + name + ".png", 50, 50));
  }
  host.UserCommand("Generic_KZ:CharSelectManagerOpen");
  ShowFileList([&](sim::SimPanel &panel) {
    for (const auto &c : cases) {
      host.Dialogs().QueueFile({sim::FileAnswer::Choose,
                                folder + std::to_string(c.w) + "x" + std::to_string(c.h) + ".xml"});
      Press(panel, "Add");
    }
  });
  sim::SimPanel &view = View();
  const sim::SimControl &mode = *host.Panels().FindControl(view, "Mode");
  const sim::SimControl &fit = *host.Panels().FindControl(view, "Fit Image");
  const sim::SimControl &canvas = *view.controls.back();
  for (int i = 0; i < 3; ++i) {
    const auto &c = cases[i];
    PickCharacter(i);
    Press(view, "Fit Image");
    EXPECT_EQ(view.w, c.panelW) << c.w << " x " << c.h;
    EXPECT_EQ(view.h, c.panelH) << c.w << " x " << c.h;
    EXPECT_EQ(mode.x, c.panelW - 96) << "the Mode popup stays clear of the character popup";
    EXPECT_EQ(fit.x, c.panelW - 76) << "Fit Image stays clear of Undo";
    EXPECT_EQ(canvas.hotW, c.panelW - 20);
    EXPECT_EQ(canvas.hotH, c.panelH - 100);
    host.Panels().Draw(view, DR_RENDER);
    EXPECT_EQ(view.surface.Pixel(canvas.HotX() + c.w / 2, canvas.y + c.h / 2),
              (sim::Rgb{255, 0, 0}))
        << "the button at the centre of the picture shown at its own size";
  }
}

TEST_F(FileListTest, DragAfterALostReleaseRecordsItsOwnUndoStep) {
  Write("a.xml", PickerXml("A", "3.0", picture, 50, 50)); // shown at the picture's centre
  host.UserCommand("Generic_KZ:CharSelectManagerOpen");
  ShowFileList([&](sim::SimPanel &panel) {
    host.Dialogs().QueueFile({sim::FileAnswer::Choose, folder + "a.xml"});
    Press(panel, "Add");
  });
  sim::SimPanel &view = View();
  ASSERT_TRUE(host.Panels().SetControlValue(*host.Panels().FindControl(view, "Mode"), "1"));
  const sim::SimControl &canvas = *view.controls.back();
  const sim::SimControl &undo = *host.Panels().FindControl(view, "Undo");
  const int x = canvas.HotX() + kCentreX, y = canvas.y + kCentreY;
  host.Panels().Press(view, x, y);
  host.Panels().Drag(view, x + 20, y);
  // The release never arrives (the pointer left the window); the next press starts a new drag.
  host.Panels().Press(view, x + 20, y);
  host.Panels().Drag(view, x + 40, y);
  host.Panels().Release(view, x + 40, y);
  auto buttonAt = [&](int cx) { // in its normal or selected colour
    host.Panels().Draw(view, DR_RENDER);
    const sim::Rgb pixel = view.surface.Pixel(x + cx, y);
    return pixel == sim::Rgb{255, 0, 0} || pixel == sim::Rgb{0, 255, 0};
  };
  ASSERT_TRUE(buttonAt(42));
  EXPECT_EQ(host.Panels().Key(view, 117, true), 1);
  EXPECT_TRUE(buttonAt(22) && !buttonAt(42)) << "the second drag is undone on its own";
  EXPECT_FALSE(undo.Ghosted()) << "the first drag is still recorded";
  host.Panels().Key(view, 117, true);
  EXPECT_TRUE(buttonAt(-3) && !buttonAt(22));
  EXPECT_TRUE(undo.Ghosted());
}

TEST_F(FileListTest, FileListOfAnInstanceThatEndsWhileItIsOpenIsClosedAndDestroyed) {
  host.UserCommand("Generic_KZ:CharSelectManagerOpen");
  const size_t mark = host.Log().Lines().size();
  ShowFileList([&](sim::SimPanel &) { host.UserCommand("ClearScene"); });
  EXPECT_TRUE(host.Log().Contains("scene cleared"));
  EXPECT_EQ(LinesSince(mark, "panel close \"File list\"").size(), 1u);
  EXPECT_TRUE(LinesSince(mark, "stale handle").empty());
}

TEST_F(FileListTest, SelectTabSelfStaysOnTheCurrentCharacterOfThatName) {
  Write("a.xml", PickerXml("Twin", "3.0", picture, 50, 50));
  Write("b.xml", PickerXml("Twin", "3.0", picture, 50, 50, {"selectTab \"self\" \"T\""}));
  host.UserCommand("Generic_KZ:CharSelectManagerOpen");
  ShowFileList([&](sim::SimPanel &panel) {
    for (const char *file : {"a.xml", "b.xml"}) {
      host.Dialogs().QueueFile({sim::FileAnswer::Choose, folder + file});
      Press(panel, "Add");
    }
  });
  PickCharacter(1);
  sim::SimPanel &view = View();
  const sim::SimControl &canvas = *view.controls.back();
  host.Panels().Press(view, canvas.HotX() + kCentreX, canvas.y + kCentreY);
  EXPECT_EQ(host.Panels().ControlValueText(*view.controls[0]), "1")
      << "the first Twin also has the tab T, but self is the second one";
}

TEST_F(FileListTest, ButtonLineThatEndsTheInstanceStopsTheRest) {
  Write("a.xml", PickerXml("A", "3.0", picture, 50, 50, {"ClearScene", "ItemActive"}));
  host.UserCommand("Generic_KZ:CharSelectManagerOpen");
  ShowFileList([&](sim::SimPanel &panel) {
    host.Dialogs().QueueFile({sim::FileAnswer::Choose, folder + "a.xml"});
    Press(panel, "Add");
  });
  sim::SimPanel &view = View();
  const sim::SimControl &canvas = *view.controls.back();
  const size_t mark = host.Log().Lines().size();
  host.Panels().Press(view, canvas.HotX() + kCentreX, canvas.y + kCentreY);
  EXPECT_EQ(LinesSince(mark, "command "), std::vector<std::string>{"command ClearScene"});
  EXPECT_TRUE(host.Log().Contains("scene cleared"));
  EXPECT_EQ(host.Panels().FindPanel(kViewTitle), nullptr) << "the view went with its instance";
}

} // namespace
