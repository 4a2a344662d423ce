// Every modal dialog, question and requester of both tools, with its instance ended while it is
// open (the scene cleared, or the instance removed) and then closed with OK or Cancel, through the
// loaded module in the simulated host: nothing crashes (the sanitizers watch the freed instance)
// and, once the instance has gone, the module does nothing more (no command, no message, no
// status or error line, no file). Then panel callbacks that arrive after their instance ended.
#include "support/ModuleHost.h"
#include "support/Pictures.h"
#include "support/StateBytes.h"
#include "support/TempDir.h"

#include <poseclip/PoseClipEditPanel.h>

#include <simhost/PanelHost.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using lwp::poseclip::EEditControl;
namespace pc = lwp::poseclip;

const char kMain[] = "KZ:PoseClip(1.50) build 250619";
const char kEdit[] = "KZ:PoseClip(Edit)";
const char kView[] = "KZ:CharSelectManager(1.50) build 250619";

enum class End { ClearScene, RemoveInstance };

std::string Golden(const std::string &name) {
  return std::string(KZ_SOURCE_ROOT) + "/tests/data/clippose/" + name;
}

// One picker character "A" with a tab "T" on the picture and one button at its centre.
std::string PickerXml(const std::string &picture) {
  return "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\n<docroot>\n"
         "<category type=\"charSelectPanel\" format=\"3.0\">\n<charactor name=\"A\" top=\"\" >\n"
         "<tab name=\"T\" image=\"" +
         picture +
         "\" clone=\"\" type=\"0\">\n<item>\n<button u=\"50\" v=\"50\" w=\"20\" h=\"10\" "
         "tcol=\"0,0,0\" ncol=\"255,0,0\" nalp=\"100\" scol=\"0,255,0\" salp=\"100\" unsel=\"1\" "
         "clone=\"0\" >B</button>\n<command>ItemActive</command>\n</item>\n</tab>\n</charactor>\n"
         "</category>\n</docroot>\n<!--EOF-->";
}

class ModalLifetimeTest : public kztest::ModuleHostTest {
public:
  using kztest::ModuleHostTest::host; // the cases below work the host
  // --- Ending the instance from inside a modal call ----------------------------------------------
  End end = End::ClearScene;
  bool ended = false;
  size_t mark = 0; // the transcript's length when the instance had ended
  std::string server;

  void EndInstance() {
    ASSERT_FALSE(ended);
    if (end == End::ClearScene) {
      host.UserCommand("ClearScene");
    } else {
      for (const sim::MasterInstance &m : host.Masters().Instances())
        if (m.server == server) {
          host.Masters().Remove(m.id);
          break;
        }
    }
    ended = true;
    mark = host.Log().Lines().size();
  }
  // The next blocking open of `title` ends the instance and closes with OK or Cancel; `then`
  // works the dialog afterwards.
  void EndIn(const std::string &title, bool ok, std::function<void(sim::SimPanel &)> then = {}) {
    host.Panels().ScriptDialog(title, [this, ok, then](sim::SimPanel &panel) {
      EndInstance();
      if (then)
        then(panel);
      return ok;
    });
  }
  // The next requester or message box ends the instance; a file requester then chooses `path`
  // (OK) or is cancelled, a question answers OK/yes or Cancel/no.
  void EndInRequester(bool ok, const std::string &path = "") {
    host.Dialogs().DuringNext([this] {
      EndInstance();
      ++mark; // the requester's own line comes next
    });
    host.Dialogs().QueueFile({ok ? sim::FileAnswer::Choose : sim::FileAnswer::Cancel, path});
    host.Dialogs().QueueMessage(ok ? 1 : 0);
  }

  sim::SimPanel &Panel(const char *title) {
    sim::SimPanel *panel = host.Panels().FindPanel(title);
    EXPECT_NE(panel, nullptr) << title;
    static sim::SimPanel none;
    return panel ? *panel : none;
  }
  void Press(const char *title, const std::string &control) { PressIn(Panel(title), control); }
  void PressIn(sim::SimPanel &panel, const std::string &control) {
    sim::SimControl *c = host.Panels().FindControl(panel, control);
    ASSERT_NE(c, nullptr) << control;
    EXPECT_TRUE(host.Panels().PressControl(*c)) << control;
  }
  void PressEdit(EEditControl c) { Press(kEdit, "#" + std::to_string(c)); }
  void Choose(const char *title, const std::string &control, int value) {
    sim::SimControl *c = host.Panels().FindControl(Panel(title), control);
    ASSERT_NE(c, nullptr) << control;
    EXPECT_TRUE(host.Panels().SetControlValue(*c, std::to_string(value))) << control;
  }

  // --- Pose clip: the library of all.xml (characters Hero and Prop) in both panels --------------
  void StartPoseClip() {
    server = "KZ:PoseClip";
    ASSERT_EQ(host.LoadScene(std::string(KZ_SOURCE_ROOT) + "/examples/rig.json"), "");
    host.SetLocale(LWLOCALEID_ENGLISH);
    host.UserCommand("Generic_KZ:PoseClipOpen");
    Press(kMain, "Edit");
    host.Panels().ScriptDialog("Item Remap", [](sim::SimPanel &) { return true; });
    host.Dialogs().QueueFile({sim::FileAnswer::Choose, Golden("all.xml")});
    PressEdit(pc::kLoadButton);
    Choose(kEdit, "#" + std::to_string(pc::kCharacterPopup), 0);
    Choose(kEdit, "#" + std::to_string(pc::kClipSetPopup), 0);
    Choose(kEdit, "#" + std::to_string(pc::kPosePopup), 0);
    Choose(kMain, "Character", 0);
    Choose(kMain, "Set", 0);
    ASSERT_EQ(host.Panels().PendingScripts(), 0u);
  }

  // --- Character select: a view in edit mode on the picker file -------------------------------
  static constexpr int kCentreX = 165, kCentreY = 82; // the button, in canvas pixels
  void StartCharSelect() {
    server = "KZ:CharSelectManager";
    host.SetLocale(1033);
    const std::string picture = dir.File("p.png");
    ASSERT_TRUE(kztest::WritePicture(picture, kztest::PictureFormat::Png, 200, 100,
                                     kztest::MakePixels(200, 100, 0, 0, 0, false)));
    kztest::TempDir::Write(dir.File("a.xml"), PickerXml(picture));
    host.UserCommand("Generic_KZ:CharSelectManagerOpen");
    ASSERT_EQ(host.Masters().OpenInterface(1), 0);
    host.Panels().ScriptDialog("File list", [this](sim::SimPanel &panel) {
      host.Dialogs().QueueFile({sim::FileAnswer::Choose, dir.File("a.xml")});
      PressIn(panel, "Add");
      return true;
    });
    PressFileList();
    Choose(kView, "Mode", 1);
  }
  void PressFileList() {
    sim::SimXPanel *xpanel = host.Panels().FindXPanel("FileList");
    ASSERT_NE(xpanel, nullptr);
    ASSERT_TRUE(host.Panels().PressXPanelButton(*xpanel, "FileList"));
  }
  // A right click on the view's canvas (on the button, or on an empty place) whose menu chooses
  // the item.
  void ViewMenu(bool onButton, const std::string &item) {
    sim::SimPanel &view = Panel(kView);
    const sim::SimControl &canvas = *view.controls.back();
    const int x = canvas.HotX() + (onButton ? kCentreX : 10),
              y = canvas.y + (onButton ? kCentreY : 10);
    host.Panels().ScriptMenu({item});
    host.Panels().Press(view, x, y, LWMQ_RIGHT);
    if (host.Panels().FindPanel(kView))
      host.Panels().Release(*host.Panels().FindPanel(kView), x, y);
  }

  kztest::TempDir dir;
};

struct ModalCase {
  const char *name;
  void (*start)(ModalLifetimeTest &);
  void (*run)(ModalLifetimeTest &, bool ok);
};

void PoseClip(ModalLifetimeTest &t) {
  t.StartPoseClip();
}
void CharSelect(ModalLifetimeTest &t) {
  t.StartCharSelect();
}

// An edit panel button whose dialog ends the instance.
template <EEditControl button> void EditNamed(ModalLifetimeTest &t, const char *title, bool ok) {
  t.EndIn(title, ok);
  t.PressEdit(button);
}

const ModalCase kCases[] = {
    // The pose clip edit panel.
    {"NewCharacter", PoseClip,
     [](ModalLifetimeTest &t, bool ok) { EditNamed<pc::kNewCharacter>(t, "New Character", ok); }},
    {"RenameCharacter", PoseClip,
     [](ModalLifetimeTest &t, bool ok) {
       EditNamed<pc::kRenameCharacter>(t, "Rename Character", ok);
     }},
    {"NewSet", PoseClip,
     [](ModalLifetimeTest &t, bool ok) { EditNamed<pc::kNewClipSet>(t, "New set", ok); }},
    {"RenameSet", PoseClip,
     [](ModalLifetimeTest &t, bool ok) { EditNamed<pc::kRenameClipSet>(t, "Rename set", ok); }},
    {"NewPose", PoseClip,
     [](ModalLifetimeTest &t, bool ok) { EditNamed<pc::kNewPose>(t, "New pose", ok); }},
    {"RenamePose", PoseClip,
     [](ModalLifetimeTest &t, bool ok) { EditNamed<pc::kRenamePose>(t, "Rename pose", ok); }},
    {"ClipsetControl", PoseClip,
     [](ModalLifetimeTest &t, bool ok) {
       // Delete after the end must not reach the freed library.
       t.EndIn("Clipset Control", ok, [&t](sim::SimPanel &panel) { t.PressIn(panel, "Delete"); });
       t.PressEdit(pc::kClipSetControl);
     }},
    {"ClipsetControlCopyTo", PoseClip,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndIn("Copy to", ok);
       t.host.Panels().ScriptDialog("Clipset Control", [&t, ok](sim::SimPanel &panel) {
         t.host.Panels().Press(panel, 60, 59);
         t.host.Panels().Release(panel, 60, 59);
         t.PressIn(panel, "Copy");
         return ok;
       });
       t.PressEdit(pc::kClipSetControl);
     }},
    {"CloneEdit", PoseClip,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndIn("Clone Edit", ok, [&t](sim::SimPanel &panel) {
         t.PressIn(panel, "Del");
         t.PressIn(panel, "Clone Search");
       });
       t.PressEdit(pc::kCloneButton);
     }},
    {"CloneEditNewClone", PoseClip,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndIn("New Clone", ok);
       t.host.Panels().ScriptDialog("Clone Edit", [&t, ok](sim::SimPanel &panel) {
         t.PressIn(panel, "New");
         return ok;
       });
       t.PressEdit(pc::kCloneButton);
     }},
    {"LoadThroughItemRemap", PoseClip,
     [](ModalLifetimeTest &t, bool ok) {
       t.host.Dialogs().QueueFile({sim::FileAnswer::Choose, Golden("all.xml")});
       t.EndIn("Item Remap", ok);
       t.PressEdit(pc::kLoadButton);
     }},
    {"LoadAppendThroughItemRemap", PoseClip,
     [](ModalLifetimeTest &t, bool ok) {
       t.host.Dialogs().QueueFile({sim::FileAnswer::Choose, Golden("all.xml")});
       t.EndIn("Item Remap", ok);
       t.PressEdit(pc::kLoadAppendButton);
     }},
    {"LoadRequester", PoseClip,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndInRequester(ok, Golden("all.xml"));
       t.PressEdit(pc::kLoadButton);
     }},
    {"LoadPoseRequester", PoseClip,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndInRequester(ok, Golden("all.xml"));
       t.PressEdit(pc::kLoadPoseButton);
     }},
    {"SaveAllRequester", PoseClip,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndInRequester(ok, t.dir.File("saved.xml"));
       t.PressEdit(pc::kSaveAllButton);
     }},
    {"SaveCharacterRequester", PoseClip,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndInRequester(ok, t.dir.File("saved.xml"));
       t.PressEdit(pc::kSaveCharacterButton);
     }},
    // Morph Import on the mesh Body of the rig: "Add" made ready, then worked after the end with
    // the object popup (its object may have left with the scene) and the clip-set popup.
    {"MorphImport", PoseClip,
     [](ModalLifetimeTest &t, bool ok) {
       t.host.Panels().ScriptDialog("Morph Import", [&t, ok](sim::SimPanel &panel) {
         auto control = [&](const char *name) -> sim::SimControl & {
           return *t.host.Panels().FindControl(panel, name);
         };
         EXPECT_TRUE(t.host.Panels().SetControlValue(control("Set"), "Morphs"));
         t.EndInstance();
         EXPECT_TRUE(t.host.Panels().PressControl(control("Add")));
         EXPECT_FALSE(t.host.Panels().SetControlValue(control("#2"), "0"))
             << "the character's clip sets went with the instance";
         EXPECT_TRUE(t.host.Panels().SetControlValue(control("Item"), "0"));
         return ok;
       });
       t.PressEdit(pc::kMorphImport);
     }},
    // The pose clip main panel.
    {"KeyMove", PoseClip,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndIn("Key Move", ok);
       t.Press(kMain, "Move");
     }},
    {"PoseCaptureNewPose", PoseClip,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndIn("New pose", ok);
       t.Press(kMain, "PoseCapture");
     }},
    {"ScaleAdjust", PoseClip,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndIn("Scale Adjust", ok);
       t.Press(kMain, "Scale");
     }},
    {"ScaleAdjustAutoFitAfterTheEnd", PoseClip,
     [](ModalLifetimeTest &t, bool ok) {
       // The dialog stays open: its buttons must not reach the scene the instance had.
       t.EndIn("Scale Adjust", ok,
               [&t](sim::SimPanel &panel) { t.PressIn(panel, "Pose AutoFit"); });
       t.Press(kMain, "Scale");
     }},
    {"ScaleAdjustSaveRequester", PoseClip,
     [](ModalLifetimeTest &t, bool ok) {
       t.host.Panels().ScriptDialog("Scale Adjust", [&t, ok](sim::SimPanel &panel) {
         t.EndInRequester(ok, t.dir.File("saved.xml"));
         t.PressIn(panel, "Save");
         return ok;
       });
       t.Press(kMain, "Scale");
     }},
    // The pose clip File list and the requester of its Add.
    {"PoseClipFileList", PoseClip,
     [](ModalLifetimeTest &t, bool ok) {
       ASSERT_EQ(t.host.Masters().OpenInterface(t.host.Masters().Instances().back().id), 0);
       t.EndIn("File list", ok);
       t.PressFileList();
     }},
    {"PoseClipFileListAddRequester", PoseClip,
     [](ModalLifetimeTest &t, bool ok) {
       ASSERT_EQ(t.host.Masters().OpenInterface(t.host.Masters().Instances().back().id), 0);
       t.host.Panels().ScriptDialog("File list", [&t, ok](sim::SimPanel &panel) {
         t.EndInRequester(ok, Golden("all.xml"));
         t.PressIn(panel, "Add");
         return ok;
       });
       t.PressFileList();
     }},

    // The character select view: its selection menu, canvas menu and their dialogs.
    {"ButtonProperty", CharSelect,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndIn("Button property", ok);
       t.ViewMenu(true, "2");
     }},
    // Its item and channel lists, taken at the open, list nothing once the instance has ended.
    {"ButtonPropertyListsAfterTheEnd", CharSelect,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndIn("Button property", ok, [&t](sim::SimPanel &panel) {
         for (const char *list : {"Item", "Channel"}) {
           sim::SimControl *control = t.host.Panels().FindControl(panel, list);
           ASSERT_NE(control, nullptr) << list;
           EXPECT_EQ(t.host.Panels().ControlItems(*control).size(), 0u) << list;
         }
         t.host.Panels().SetControlValue(*t.host.Panels().FindControl(panel, "Item"), "0");
       });
       ASSERT_EQ(t.host.LoadScene(std::string(KZ_SOURCE_ROOT) + "/examples/rig.json"), "");
       t.ViewMenu(true, "2");
     }},
    {"DeleteButtonQuestion", CharSelect,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndInRequester(ok);
       t.ViewMenu(true, "6");
     }},
    {"ReplaceTool", CharSelect,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndIn("Replace Tool", ok);
       t.ViewMenu(true, "12");
     }},
    {"TabProperty", CharSelect,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndIn("Tab property", ok);
       t.ViewMenu(false, "7");
     }},
    {"CharactorProperty", CharSelect,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndIn("Charactor property", ok);
       t.ViewMenu(false, "8");
     }},
    {"LoadXmlRequester", CharSelect,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndInRequester(ok, t.dir.File("a.xml"));
       t.ViewMenu(false, "10");
     }},
    {"AppendXmlRequester", CharSelect,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndInRequester(ok, t.dir.File("a.xml"));
       t.ViewMenu(false, "11");
     }},
    {"SaveXmlRequester", CharSelect,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndInRequester(ok, t.dir.File("saved.xml"));
       t.ViewMenu(false, "12");
     }},
    {"DeleteTabQuestion", CharSelect,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndInRequester(ok);
       t.ViewMenu(false, "15");
     }},
    {"DeleteCharacterQuestion", CharSelect,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndInRequester(ok);
       t.ViewMenu(false, "16");
     }},
    {"CharSelectFileList", CharSelect,
     [](ModalLifetimeTest &t, bool ok) {
       t.EndIn("File list", ok);
       t.PressFileList();
     }},
    {"CharSelectFileListAddRequester", CharSelect,
     [](ModalLifetimeTest &t, bool ok) {
       t.host.Panels().ScriptDialog("File list", [&t, ok](sim::SimPanel &panel) {
         t.EndInRequester(ok, t.dir.File("a.xml"));
         t.PressIn(panel, "Add");
         return ok;
       });
       t.PressFileList();
     }},
};

using Param = std::tuple<ModalCase, End, bool>;

class ModalEndTest : public ModalLifetimeTest, public ::testing::WithParamInterface<Param> {};

TEST_P(ModalEndTest, AfterTheInstanceEndedNothingMoreHappens) {
  const auto &[modal, how, ok] = GetParam();
  end = how;
  modal.start(*this);
  if (HasFatalFailure())
    return;
  modal.run(*this, ok);
  ASSERT_TRUE(ended) << "the dialog was not opened";
  EXPECT_EQ(host.Panels().PendingScripts(), 0u);
  for (const sim::MasterInstance &m : host.Masters().Instances())
    EXPECT_NE(m.server, server);
  for (const char *prefix : {"command ", "message ", "status ", "error ", "file request"})
    EXPECT_EQ(LinesSince(mark, prefix), std::vector<std::string>{}) << prefix;
  EXPECT_FALSE(kztest::TempDir::Exists(dir.File("saved.xml")));
}

std::string CaseName(const ::testing::TestParamInfo<Param> &info) {
  const auto &[modal, how, ok] = info.param;
  return std::string(modal.name) + (how == End::ClearScene ? "_SceneCleared" : "_InstanceRemoved") +
         (ok ? "_Ok" : "_Cancel");
}

INSTANTIATE_TEST_SUITE_P(BothTools, ModalEndTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(End::ClearScene, End::RemoveInstance),
                                            ::testing::Bool()),
                         CaseName);

// --- Panel callbacks after their instance ended --------------------------------------------------

// The panel callbacks (open, activate, close, resize, every control event) that the host held for
// the main and mirror panels, called after the instance has gone: each finds nothing.
class LateCallbackTest : public ModalLifetimeTest, public ::testing::WithParamInterface<End> {};

TEST_P(LateCallbackTest, MainAndMirrorPanelCallbacksAfterTheInstanceEndedFindNothing) {
  end = GetParam();
  StartPoseClip();
  Press(kMain, "Mirror");
  // What the host holds of both panels: their callbacks and user data.
  struct Saved {
    void *data;
    LWPanHookFunc *open, *activate, *close;
    LWPanResizeFunc *resize;
    std::vector<std::pair<LWCtlEventFunc *, void *>> events;
    LWPanelID id;
  };
  auto save = [&](const char *title) {
    sim::SimPanel &p = Panel(title);
    Saved s{p.userData, p.openFn, p.activateFn, p.closeFn, p.resizeFn, {}, p.Id()};
    for (const auto &c : p.controls)
      if (c->event)
        s.events.emplace_back(c->event, c->userData);
    return s;
  };
  const Saved saved[] = {save(kMain), save("KZ:PoseClip(Mirror)")};
  EndInstance();
  for (const Saved &s : saved) {
    ASSERT_FALSE(s.events.empty());
    if (s.open)
      s.open(s.id, s.data);
    if (s.activate)
      s.activate(s.id, s.data);
    if (s.close)
      s.close(s.id, s.data);
    if (s.resize)
      s.resize(s.id, s.data, 500, 500);
    for (const auto &[event, data] : s.events)
      event(nullptr, data);
  }
  for (const char *prefix : {"command ", "message ", "status ", "error "})
    EXPECT_EQ(LinesSince(mark, prefix), std::vector<std::string>{}) << prefix;
}

INSTANTIATE_TEST_SUITE_P(BothEnds, LateCallbackTest,
                         ::testing::Values(End::ClearScene, End::RemoveInstance),
                         [](const ::testing::TestParamInfo<End> &info) {
                           return std::string(info.param == End::ClearScene ? "SceneCleared"
                                                                            : "InstanceRemoved");
                         });

// --- A scene load whose listed files bring up a message -----------------------------------------

// The instance's load callback reads its listed files; a message box of one read ends the
// instance: the later files are not read (no second message) and nothing is written into it.
class SceneLoadEndTest : public ModalLifetimeTest, public ::testing::WithParamInterface<End> {
public:
  void LoadListed(const char *apply, const std::vector<std::string> &paths) {
    end = GetParam();
    host.UserCommand(apply);
    ASSERT_FALSE(host.Masters().Instances().empty());
    const sim::MasterInstance m = host.Masters().Instances().back(); // a copy: it ends
    host.Dialogs().DuringNext([this] { EndInstance(); });
    host.Masters().LoadState(m, kztest::State(1, int(paths.size()), paths));
    ASSERT_TRUE(ended) << "no message box";
    for (const sim::MasterInstance &i : host.Masters().Instances())
      EXPECT_NE(i.server, server);
    // The box that ended the instance logs itself afterwards; nothing follows it.
    EXPECT_LE(LinesSince(mark, "message ").size(), 1u);
    for (const char *prefix : {"command ", "status ", "error ", "file request"})
      EXPECT_EQ(LinesSince(mark, prefix), std::vector<std::string>{}) << prefix;
  }
};

TEST_P(SceneLoadEndTest, PoseClipReadsNoFurtherListedFile) {
  server = "KZ:PoseClip";
  host.SetLocale(LWLOCALEID_ENGLISH);
  const std::vector<std::string> paths = {dir.File("pose.xml"), dir.File("kindless.xml"),
                                          dir.File("all.xml")};
  kztest::TempDir::Write(paths[0], kztest::TempDir::Read(Golden("pose.xml")));
  kztest::TempDir::Write(paths[1], "<docroot><category format=\"3.0\"/></docroot>");
  kztest::TempDir::Write(paths[2], kztest::TempDir::Read(Golden("all.xml")));
  LoadListed("ApplyServer MasterHandler KZ:PoseClip", paths);
}

TEST_P(SceneLoadEndTest, CharSelectReadsNoFurtherListedFile) {
  server = "KZ:CharSelectManager";
  host.SetLocale(1033);
  // Files of an older format: each read tells so in a message box.
  std::string older = PickerXml("");
  older.replace(older.find("format=\"3.0\""), 12, "format=\"2.0\"");
  const std::vector<std::string> paths = {dir.File("a.xml"), dir.File("b.xml")};
  for (const std::string &path : paths)
    kztest::TempDir::Write(path, older);
  LoadListed("ApplyServer MasterHandler KZ:CharSelectManager", paths);
}

INSTANTIATE_TEST_SUITE_P(BothEnds, SceneLoadEndTest,
                         ::testing::Values(End::ClearScene, End::RemoveInstance),
                         [](const ::testing::TestParamInfo<End> &info) {
                           return std::string(info.param == End::ClearScene ? "SceneCleared"
                                                                            : "InstanceRemoved");
                         });

} // namespace
