// The main panel: building, layout, the selection popups, the pose rows and their scrolling,
// refresh and ghosting, the panel callbacks and the thread mouse hook.
//
// Index:
//   Control helpers, Callback trampolines, Popup items, Building and opening, Selection,
//   Layout and rows, Control callbacks, Panel callbacks and the mouse hook
#include "PoseClipPanel.h"

#include "PoseClipEditPanel.h"
#include "PoseClipInstance.h"
#include "PoseClipMirror.h"
#include "PoseClipPanelControls.h"
#include "ScaleAdjust.h"

#include "../common/CallbackGuard.h"
#include "../common/HostText.h"
#include "../common/lwtool2.h"

#include <algorithm>
#include <cmath>

// Runs the main panel: the user picks a character, a clone and a clip set, and a scrolling window
// of pose rows shows that set's poses. Host callbacks arrive through trampolines that turn a
// ticket into a live panel. Handlers then change the selection indices, validate them against the
// instance's lists, rebuild the rows and refresh the mirror panel. The clip set must be validated
// before the clone, because the clone's range depends on it. Layout ends in the Set popup's
// handler, with a null control marking a call that is not a user event. The hook and button state
// below are shared by all open main panels.
plat::MouseHook g_mouseHook = nullptr;
// Written by OnMouseHook: 160 at a left press, 32 at a left release, other messages leave it as it
// is. Opening or closing a main panel puts it back to 0, also for other panels that are open.
uint32_t g_mouseButtonState = 0;

namespace lwp::poseclip {

namespace {

// --- Callback trampolines ------------------------------------------------------------------------

// The panel behind a callback's user data (its ticket), or null when it has ended.
CPoseClipPanel *PanelOf(void *data) {
  return lw::FindLive<CPoseClipPanel>(data);
}

// The host takes a plain function pointer, so the method is a template argument: each handler gets
// a static function of its own, and the user data stays free for the ticket. An event whose panel
// has ended does nothing.
template <void (CPoseClipPanel::*Method)(LWControl *)>
void ControlEvent(LWControl *control, void *data) {
  lw::GuardCallback([&] {
    if (CPoseClipPanel *p = PanelOf(data))
      (p->*Method)(control);
  });
}

template <void (CPoseClipPanel::*Method)()> void PanelHook(LWPanelID, void *data) {
  lw::GuardCallback([&] {
    if (CPoseClipPanel *p = PanelOf(data))
      (p->*Method)();
  });
}

// Not a PanelHook because the new size has to be passed on. Layout places the bottom buttons and
// then rebuilds the pose rows.
void PanelResize(LWPanelID, void *data, int w, int h) {
  lw::GuardCallback([&] {
    if (CPoseClipPanel *p = PanelOf(data))
      p->Layout(w, h);
  });
}

// --- Popup items ---------------------------------------------------------------------------------

const CPoseCharacter *CurrentCharacter(const CPoseClipPanel *p) {
  // The range test turns an index left over from a longer list into null, so callers check just
  // the pointer. It points into the instance's list: fetch it again after the list changes.
  return p && p->character < p->instance->characters.size() ? &p->instance->characters[p->character]
                                                            : nullptr;
}

int CharacterCount(void *data) {
  return PanelOf(data) ? static_cast<int>(PanelOf(data)->instance->characters.size()) : 0;
}

// Entry 0 of a character's names is the character itself, so names must not be empty here. The
// returned text is the stored string's own buffer and lasts only while that string is unchanged.
const char *CharacterName(void *data, int index) {
  const CPoseClipPanel *p = PanelOf(data);
  if (!p || index < 0 || size_t(index) >= p->instance->characters.size())
    return "";
  return p->instance->characters[size_t(index)].names[0].c_str();
}

// The count includes the character itself: a character with two clones has three names and gives
// 3.
int CloneCount(void *data) {
  const CPoseCharacter *c = CurrentCharacter(PanelOf(data));
  return c ? static_cast<int>(c->names.size()) : 0;
}

const char *CloneName(void *data, int index) {
  const CPoseCharacter *c = CurrentCharacter(PanelOf(data));
  return c && index >= 0 && size_t(index) < c->names.size() ? c->names[size_t(index)].c_str() : "";
}

int ClipSetCount(void *data) {
  const CPoseCharacter *c = CurrentCharacter(PanelOf(data));
  return c ? static_cast<int>(c->clipSets.size()) : 0;
}

const char *ClipSetName(void *data, int index) {
  const CPoseCharacter *c = CurrentCharacter(PanelOf(data));
  return c && index >= 0 && size_t(index) < c->clipSets.size()
             ? c->clipSets[size_t(index)].name.c_str()
             : "";
}

// --- The one mouse hook of all open main panels --------------------------------------------------

std::set<const CPoseClipPanel *> &HookUsers() {
  // A set rather than a counter: a panel that opens twice is held once, and releasing one that is
  // not in it changes nothing.
  static std::set<const CPoseClipPanel *> users;
  return users;
}

void AcquireMouseHook(const CPoseClipPanel *p) {
  HookUsers().insert(p);
  // Installed for the first user and shared by the later ones. If installing gave null, the next
  // panel to open tries again.
  if (!g_mouseHook)
    g_mouseHook = plat::InstallThreadMouseHook(OnMouseHook);
}

void ReleaseMouseHook(const CPoseClipPanel *p) {
  HookUsers().erase(p);
  // With panels A and B open, closing A leaves B in the set and the hook stays; closing B empties
  // the set and removes it.
  if (HookUsers().empty() && g_mouseHook) {
    plat::RemoveMouseHook(g_mouseHook);
    // Without this, the next AcquireMouseHook would take the removed hook for a working one and
    // install none.
    g_mouseHook = nullptr;
  }
}

// --- Sync ----------------------------------------------------------------------------------------

// The first of the character's clones (0 the character itself) whose bindings in the clip set
// have stored names that find a selected item, or -1. A clip set appended from another
// character may hold more clone lists than this character has clones: those are not looked at.
int FindCloneForSelection(const CClipSet &set, size_t clones,
                          const std::vector<LWItemID> &selected) {
  for (size_t k = 0; k < set.cloneMaps.size() && k < clones; ++k)
    for (const CBindMap &map : set.cloneMaps[k]) {
      // A binding with an object name means a bone, looked up inside that object. If the object is
      // not found the item stays null, and there is no fallback to a scene item that happens to
      // have the bone's name.
      LWItemID item = nullptr;
      if (!map.object.empty()) {
        if (LWItemID object = lw::FindItemByName(map.object))
          item = lw::FindBoneByName(map.item, object);
      } else if (!map.item.empty()) {
        item = lw::FindItemByName(map.item);
      }
      if (item && std::find(selected.begin(), selected.end(), item) != selected.end())
        return static_cast<int>(k);
    }
  return -1;
}

} // namespace

// Needed beside OnClose: a panel destroyed without a close callback would leave its pointer in the
// set, and the hook would stay installed for it.
CPoseClipPanel::~CPoseClipPanel() {
  ReleaseMouseHook(this);
}

// --- Building and opening ------------------------------------------------------------------------

void CPoseClipPanel::Create() {
  if (panel)
    return;
  title = lw::Format("%s(%d.%02d)%s", "KZ:PoseClip", 1, 50, " build 250619");
  panel = lw::PanelFuncs().create(title.c_str(), &lw::PanelFuncs());
  if (!panel)
    return;
  // BuildPoseRows adds only the rows missing from this list, so handles left from a former panel
  // would be taken for controls of the new one.
  rows.clear();
  static const char *const modeItems[] = {"All", "Select Item", "Select + Children", nullptr};
  // A negative x means the control is not placed here: Layout does it, since the position depends
  // on the panel size. A null event leaves the control unconnected. Controls are stored by id, so
  // the table's order need not follow the enum.
  const struct {
    EMainControl id;
    const char *type, *label;
    LWPanControlDesc desc;
    int x, y;
    LWCtlEventFunc *event;
  } table[] = {
      {kMainCharacter, "CustomPopupControl", "Character",
       PopupDesc(170, CharacterCount, CharacterName), 6, 4,
       ControlEvent<&CPoseClipPanel::OnCharacter>},
      {kMainClone, "CustomPopupControl", "Clone", PopupDesc(85, CloneCount, CloneName), 257, 4,
       ControlEvent<&CPoseClipPanel::OnClone>},
      {kMainSync, "ButtonControl", "Sync", AreaDesc(40), 388, 4,
       ControlEvent<&CPoseClipPanel::OnSync>},
      {kMainSet, "CustomPopupControl", "Set", PopupDesc(170, ClipSetCount, ClipSetName), 42, 28,
       ControlEvent<&CPoseClipPanel::OnClipSet>},
      {kMainReset, "ButtonControl", "Reset", AreaDesc(40), 245, 28,
       ControlEvent<&CPoseClipPanel::OnReset>},
      {kMainSliderReset, "ButtonControl", "SliderReset", AreaDesc(85), 294, 28,
       ControlEvent<&CPoseClipPanel::OnSliderReset>},
      {kMainPoseCapture, "ButtonControl", "PoseCapture", AreaDesc(85), 388, 28,
       ControlEvent<&CPoseClipPanel::OnPoseCapture>},
      {kMainCopy, "ButtonControl", "Copy", AreaDesc(44), 66, 52,
       ControlEvent<&CPoseClipPanel::OnCopy>},
      {kMainPaste, "ButtonControl", "Paste", AreaDesc(44), 112, 52,
       ControlEvent<&CPoseClipPanel::OnPaste>},
      {kMainMove, "ButtonControl", "Move", AreaDesc(44), 158, 52,
       ControlEvent<&CPoseClipPanel::OnMove>},
      {kMainDelete, "ButtonControl", "Delete", AreaDesc(44), 204, 52,
       ControlEvent<&CPoseClipPanel::OnDelete>},
      {kMainUndo, "ButtonControl", "Undo", AreaDesc(56), 294, 52,
       ControlEvent<&CPoseClipPanel::OnUndo>},
      {kMainRedo, "ButtonControl", "Redo", AreaDesc(56), 354, 52,
       ControlEvent<&CPoseClipPanel::OnRedo>},
      {kMainMode, "ChoiceControl", "Mode", ChoiceDesc(modeItems), 30, 80,
       ControlEvent<&CPoseClipPanel::OnMode>},
      {kMainBorder, "BorderControl", "", AreaDesc(472, 30), -1, -1, nullptr},
      {kMainEdit, "ButtonControl", "Edit", AreaDesc(50), -1, -1,
       ControlEvent<&CPoseClipPanel::OnEdit>},
      {kMainSelect, "ButtonControl", "Select", AreaDesc(50), -1, -1,
       ControlEvent<&CPoseClipPanel::OnSelect>},
      {kMainMirror, "ButtonControl", "Mirror", AreaDesc(50), -1, -1,
       ControlEvent<&CPoseClipPanel::OnMirror>},
      {kMainScale, "ButtonControl", "Scale", AreaDesc(50), -1, -1,
       ControlEvent<&CPoseClipPanel::OnScale>},
      {kMainScroll, "VSlideControl", "", RangeDesc(100, 0, 1000), 390, 104,
       ControlEvent<&CPoseClipPanel::OnScroll>},
  };
  for (const auto &row : table) {
    LWControl *c = AddPanelControl(panel, row.type, row.desc, row.label);
    controls[row.id] = c;
    if (c && row.x >= 0)
      PlaceControl(c, row.x, row.y);
    if (c && row.event)
      SetControlEvent(c, row.event, life.Ticket());
  }
  // Has to precede the Layout call below, which reads the selection through OnClipSet when it
  // builds the rows.
  character = kNoSelection;
  clone = 0;
  clipSet = kNoSelection;
  lw::PanelFuncs().set(panel, PAN_USERDATA, life.Ticket());
  SetPanelCallback(panel, PAN_USERACTIVATE, PanelHook<&CPoseClipPanel::OnActivate>);
  SetPanelCallback(panel, PAN_USERRESIZE, PanelResize);
  SetPanelCallback(panel, PAN_USEROPEN, PanelHook<&CPoseClipPanel::OnOpen>);
  SetPanelCallback(panel, PAN_USERCLOSE, PanelHook<&CPoseClipPanel::OnClose>);
  width = 480;
  height = 315;
  // RefreshPoseRows reads width and height back from the panel, so they are set before the first
  // Layout.
  for (const auto &[tag, value] :
       {std::pair{PAN_W, 480}, {PAN_H, 315}, {PAN_MINW, 480}, {PAN_MINH, 315}})
    SetPanelInt(panel, tag, value);
  Layout(480, 315);
}

int CPoseClipPanel::Open() {
  Create();
  if (!panel)
    return 0;
  // Brings selection, popups and rows in line with the instance's lists before the window shows,
  // as characters may have come or gone since the last opening.
  Refresh();
  lw::StatusMsg("Now searching mesh names...");
  for (CPoseCharacter &c : instance->characters)
    ResolveClipSets(c.clipSets);
  lw::StatusMsg("Now searching mesh names... end");
  isOpen = static_cast<uint32_t>(
      lw::PanelFuncs().open(panel, PANF_NOBUTT | PANF_RESIZE | PANF_PASSALLKEYS));
  lw::PanelFuncs().set(panel, PAN_TO_FRONT, nullptr);
  return static_cast<int>(isOpen);
}

void CPoseClipPanel::Refresh() {
  if (!panel)
    return;
  // A selection that still exists is kept. Otherwise the first character is taken, or none when
  // the list is empty: index 3 with two characters left becomes 0.
  if (character >= instance->characters.size()) {
    if (!instance->characters.empty()) {
      character = 0;
      SetValue(controls[kMainCharacter], 0);
      ValidateClipSet();
      ValidateClone();
    } else {
      character = clone = clipSet = kNoSelection;
      for (EMainControl id : {kMainCharacter, kMainSet, kMainClone})
        SetValue(controls[id], 0);
    }
  } else {
    SetValue(controls[kMainCharacter], static_cast<int>(character));
    ValidateClipSet();
    ValidateClone();
  }
  // The copied keys are tagged with list indices, which may name other characters or sets after a
  // change. Keys and tags are dropped together, and UpdateGhosting then leaves Paste ghosted.
  keyClipboard.clear();
  clipCharacter = clipClone = clipClipSet = kNoSelection;
  RefreshPoseRows();
  RedrawPopups();
  SetValue(controls[kMainMode], static_cast<int>(mode));
}

// --- Selection -----------------------------------------------------------------------------------

CClipSet *CPoseClipPanel::CurrentClipSet() {
  if (character >= instance->characters.size())
    return nullptr;
  auto &sets = instance->characters[character].clipSets;
  return clipSet < sets.size() ? &sets[clipSet] : nullptr;
}

BindList *CPoseClipPanel::CurrentBindings() {
  CClipSet *set = CurrentClipSet();
  // A clip set may hold fewer clone lists than the character has clones, so null is a normal
  // result even with a set selected.
  return set && clone < set->cloneMaps.size() ? &set->cloneMaps[clone] : nullptr;
}

void CPoseClipPanel::ValidateClipSet() {
  const CPoseCharacter *c = CurrentCharacter(this);
  if (c && clipSet < c->clipSets.size()) {
    SetValue(controls[kMainSet], static_cast<int>(clipSet));
    return;
  }
  // The popup shows 0 both for the first set and for none, so the clipSet member is what tells
  // them apart.
  clipSet = c && !c->clipSets.empty() ? 0 : kNoSelection;
  SetValue(controls[kMainSet], 0);
}

// The clone stays one the character has, also where a clip set holds more clone lists than the
// character has clones, or none: peers of the key-control ring read the character's names at
// it. Clone 0, the character itself, is always there.
void CPoseClipPanel::ValidateClone() {
  const CClipSet *set = CurrentClipSet();
  // Both limits count: with three clone lists but two names, clone 2 passes the first test, fails
  // the second and becomes 0. The character pointer cannot be null here, because a set was found
  // through the same index.
  if (set && clone < set->cloneMaps.size() && clone < CurrentCharacter(this)->names.size()) {
    SetValue(controls[kMainClone], static_cast<int>(clone));
    return;
  }
  clone = set ? 0 : kNoSelection;
  SetValue(controls[kMainClone], 0);
}

void CPoseClipPanel::RedrawPopups() {
  for (EMainControl id : {kMainCharacter, kMainClone, kMainSet})
    DrawControl(controls[id], DR_REFRESH);
}

// A closed mirror panel can be skipped, since OnMirror refreshes it before opening.
void CPoseClipPanel::RefreshMirror() {
  CMirrorPanel &mirror = *instance->mirrorPanel;
  if (mirror.panel && mirror.isOpen)
    mirror.Refresh();
}

void CPoseClipPanel::UpdateGhosting() {
  // All four are ghosted first, so the early return below leaves them disabled when nothing is
  // selected.
  for (EMainControl id : {kMainCopy, kMainPaste, kMainDelete, kMainMove})
    DrawControl(controls[id], DR_GHOST);
  if (character == kNoSelection || clipSet == kNoSelection)
    return;
  for (EMainControl id : {kMainCopy, kMainMove, kMainDelete})
    DrawControl(controls[id], DR_RENDER);
  // The clone is not compared: keys copied from clone 0 can be pasted to clone 1 of the same
  // character and clip set.
  if (clipCharacter == character && clipClipSet == clipSet)
    DrawControl(controls[kMainPaste], DR_RENDER);
}

// --- Layout and rows -----------------------------------------------------------------------------

void CPoseClipPanel::Layout(int w, int h) {
  PlaceControl(controls[kMainBorder], 4, h - 38);
  SetInt(controls[kMainBorder], CTL_W, w - 8);
  SetInt(controls[kMainBorder], CTL_H, 30);
  const int b = GetInt(controls[kMainEdit], CTL_H);
  // Centres the buttons in the 30 high border. With h = 315 and a button height of 20, the border
  // starts at 277 and y is 281 + 5 = 286.
  const int y = h - 34 + (30 - b) / 2;
  PlaceControl(controls[kMainEdit], 10, y);
  PlaceControl(controls[kMainSelect], 70, y);
  PlaceControl(controls[kMainMirror], 130, y);
  PlaceControl(controls[kMainScale], w - 60, y);
  // The null control makes this a rebuild of the rows for the new size, without capturing rest
  // values or committing history. The list goes back to its first pose.
  OnClipSet(nullptr);
}

void CPoseClipPanel::BuildPoseRows(int w, int h) {
  width = w;
  height = h;
  // A panel lower than the row area shows no rows.
  const int visible = std::max(0, (h - 134) / 20);
  const CClipSet *set = CurrentClipSet();
  const size_t poses = set ? set->poses.size() : 0;
  int nameWidth = 112;
  if (set && lw::PanelFuncs().drawFuncs)
    for (const CClipData &pose : set->poses)
      nameWidth =
          std::max(nameWidth, lw::PanelFuncs().drawFuncs->textWidth(panel, pose.name.c_str()) + 20);
  // The name column grows with the longest pose name but leaves 368 for the other controls: 112 at
  // the width of 480, at most 232 at 600, and not below 0 on a narrower panel.
  const int column = std::max(0, std::min(w - 368, nameWidth));

  // Rows are made for what fits, not for every pose: at h = 315, (315 - 134) / 20 gives 9, so 12
  // poses get 9 rows and 5 poses get 5.
  const size_t target = std::min(poses, static_cast<size_t>(visible));
  static const char *const noLabel = "";
  while (rows.size() < target) {
    PoseRow row{};
    const struct {
      const char *type, *label;
      LWPanControlDesc desc;
      LWCtlEventFunc *event;
    } table[kRowControls] = {
        {"InfoControl", noLabel, GenericDesc(LWT_STRING, 18), nullptr},
        {"FloatControl", noLabel, GenericDesc(LWT_FLOAT, 0),
         ControlEvent<&CPoseClipPanel::OnWeightField>},
        {"HSlideControl", noLabel, RangeDesc(200, -100, 100),
         ControlEvent<&CPoseClipPanel::OnWeightSlider>},
        {"ButtonControl", "R", AreaDesc(20), ControlEvent<&CPoseClipPanel::OnZeroPose>},
        {"ButtonControl", "S", AreaDesc(20), ControlEvent<&CPoseClipPanel::OnSoloPose>},
    };
    for (uint32_t k = 0; k < kRowControls; ++k) {
      row[k] = AddPanelControl(panel, table[k].type, table[k].desc, table[k].label);
      if (row[k] && table[k].event)
        SetControlEvent(row[k], table[k].event, life.Ticket());
    }
    rows.push_back(row);
  }
  const bool removed = rows.size() > target;
  while (rows.size() > target) {
    PoseRow &row = rows.back();
    for (size_t k = kRowControls; k-- > 0;)
      DestroyControl(row[k]);
    rows.pop_back();
  }
  if (removed) {
    SetPanelInt(panel, PAN_W, w);
    SetPanelInt(panel, PAN_H, h);
  }
  PlaceControl(controls[kMainScroll], w - 32, 102);
  SetInt(controls[kMainScroll], CTL_H, visible * 20);

  for (size_t r = 0; r < rows.size(); ++r) {
    PoseRow &row = rows[r];
    const int y = 104 + 20 * static_cast<int>(r);
    // The row's own field supplies the weight, as this method does not know which pose the row
    // shows. The slider is set from it at the end, after its width has changed.
    const double weight = GetFloat(row[kRowField]);
    PlaceControl(row[kRowName], 0, y);
    SetInt(row[kRowName], CTL_W, column + 12);
    const int fieldX = GetInt(row[kRowName], CTL_HOTX) + column;
    PlaceControl(row[kRowField], fieldX, y);
    const int sliderX = fieldX + GetInt(row[kRowField], CTL_HOTW) + 6;
    PlaceControl(row[kRowSlider], sliderX, y);
    PlaceControl(row[kRowZero], w - 74, y);
    PlaceControl(row[kRowSolo], w - 54, y);
    // The slider fills the gap up to the "R" button. Both must be placed before their hot
    // positions are read.
    SetInt(row[kRowSlider], CTL_W,
           GetInt(row[kRowZero], CTL_HOTX) - GetInt(row[kRowSlider], CTL_HOTX));
    SetValue(row[kRowSlider], SliderWeight(weight));
  }
}

void CPoseClipPanel::ShowRowWeight(size_t r, double weight) {
  if (r >= rows.size())
    return;
  SetFloat(rows[r][kRowField], weight);
  SetValue(rows[r][kRowSlider], SliderWeight(weight));
}

// r is the position on screen and pose the index in the clip set; they differ by firstRow once the
// list is scrolled.
void CPoseClipPanel::ShowRow(size_t r, size_t pose) {
  CClipSet *set = CurrentClipSet();
  if (r >= rows.size() || !set || pose >= set->poses.size())
    return;
  SetText(rows[r][kRowName], set->poses[pose].name);
  ShowRowWeight(r, set->poses[pose].weight);
}

// A result equal to rows.size() means that no row has this control, so test it before indexing.
size_t CPoseClipPanel::FindRow(LWControl *control, ERowControl kind) const {
  for (size_t r = 0; r < rows.size(); ++r)
    if (rows[r][kind] == control)
      return r;
  return rows.size();
}

void CPoseClipPanel::RefreshPoseRows() {
  int w = width, h = height;
  lw::PanelFuncs().get(panel, PAN_W, &w);
  lw::PanelFuncs().get(panel, PAN_H, &h);
  firstRow = 0;
  LWControl *scroll = controls[kMainScroll];
  if (CClipSet *set = CurrentClipSet()) {
    // Cleared before the rows are filled, because ShowRow below reads the weights. Choosing
    // another set or resizing the panel passes through here too.
    set->ClearPoseWeights();
    set->ClearPoseBaseWeights();
    set->ClearPoseSpares();
    BuildPoseRows(w, h);
    SetValue(scroll, 0);
    // Compares with the row count BuildPoseRows has just settled: with 9 rows, 12 poses enable the
    // scroll bar and 9 ghost it.
    DrawControl(scroll, set->poses.size() > rows.size() ? DR_RENDER : DR_GHOST);
    for (size_t r = 0; r < rows.size() && r < set->poses.size(); ++r) {
      ShowRow(r, r);
      for (LWControl *c : rows[r])
        DrawControl(c, DR_RENDER);
    }
  } else {
    BuildPoseRows(w, h);
    SetValue(scroll, 0);
    DrawControl(scroll, DR_ERASE);
  }
  UpdateGhosting();
}

// --- Control callbacks ---------------------------------------------------------------------------

void CPoseClipPanel::OnCharacter(LWControl *) {
  // A negative popup value becomes a huge unsigned number, fails the range test below and ends as
  // no selection.
  const uint32_t c = static_cast<uint32_t>(GetInt(controls[kMainCharacter], CTL_VALUE));
  clone = 0;
  SetValue(controls[kMainClone], 0);
  if (c < instance->characters.size()) {
    character = c;
    clone = 0;
    clipSet = 0;
    ValidateClipSet();
    ValidateClone();
    if (CClipSet *set = CurrentClipSet())
      set->CaptureRestValues(clone);
  } else {
    character = clone = clipSet = kNoSelection;
    for (EMainControl id : {kMainCharacter, kMainSet, kMainClone})
      SetValue(controls[id], 0);
  }
  RefreshPoseRows();
  RedrawPopups();
  RefreshMirror();
  CommitHistory();
}

void CPoseClipPanel::OnClone(LWControl *) {
  clone = static_cast<uint32_t>(GetInt(controls[kMainClone], CTL_VALUE));
  if (character < instance->characters.size())
    ResolveClipSets(instance->characters[character].clipSets);
  RefreshPoseRows();
  if (CClipSet *set = CurrentClipSet())
    set->CaptureRestValues(clone);
  RefreshMirror();
  CommitHistory();
}

void CPoseClipPanel::OnClipSet(LWControl *control) {
  // The popup, not the member, is the source here. Code that changes clipSet must also write the
  // popup, or the next resize brings the old set back.
  const int s = GetInt(controls[kMainSet], CTL_VALUE);
  const CPoseCharacter *c = CurrentCharacter(this);
  if (c && s >= 0 && size_t(s) < c->clipSets.size()) {
    clipSet = static_cast<uint32_t>(s);
    SetValue(controls[kMainSet], s);
    if (control)
      CurrentClipSet()->CaptureRestValues(clone);
  } else {
    clipSet = kNoSelection;
    SetValue(controls[kMainSet], 0);
  }
  DrawControl(controls[kMainSet], DR_REFRESH);
  firstRow = 0;
  RefreshPoseRows();
  RefreshMirror();
  if (control)
    CommitHistory();
}

void CPoseClipPanel::OnScroll(LWControl *) {
  const CClipSet *set = CurrentClipSet();
  // Also keeps the unsigned subtraction below from wrapping when there are fewer poses than rows.
  if (!set || set->poses.size() <= rows.size())
    return;
  const int s = GetInt(controls[kMainScroll], CTL_VALUE);
  const size_t hidden = set->poses.size() - rows.size();
  // Splits the 0 to 1000 range evenly over the possible first rows. With 12 poses and 9 rows,
  // hidden is 3: 500 gives 4 * 500 / 1000 = 2, and 1000 gives 4, which is capped at 3 so that the
  // last row shows pose 11.
  const double shifted = std::floor(static_cast<double>(hidden + 1) * s / 1000.0);
  const size_t first = shifted <= 0.0 ? 0 : std::min(static_cast<size_t>(shifted), hidden);
  if (first == firstRow)
    return;
  firstRow = static_cast<uint32_t>(first);
  for (size_t r = 0; r < rows.size(); ++r)
    ShowRow(r, first + r);
}

void CPoseClipPanel::OnSync(LWControl *) {
  const std::vector<LWItemID> selected = lw::GetSelectedItems();
  CharacterList &characters = instance->characters;
  for (size_t c = 0; c < characters.size(); ++c)
    for (size_t s = 0; s < characters[c].clipSets.size(); ++s) {
      // The search runs in list order and stops at the first clip set that matches. Without a
      // match the selection stays as it was.
      const int k =
          FindCloneForSelection(characters[c].clipSets[s], characters[c].names.size(), selected);
      if (k < 0)
        continue;
      character = static_cast<uint32_t>(c);
      SetValue(controls[kMainCharacter], static_cast<int>(c));
      clone = static_cast<uint32_t>(k);
      SetValue(controls[kMainClone], k);
      clipSet = static_cast<uint32_t>(s);
      ValidateClipSet();
      ValidateClone();
      ResolveClipSets(characters[c].clipSets);
      RefreshPoseRows();
      UpdateTargetItems();
      RedrawPopups();
      if (CClipSet *set = CurrentClipSet())
        set->CaptureRestValues(clone);
      RefreshMirror();
      return;
    }
}

void CPoseClipPanel::OnEdit(LWControl *) {
  instance->editPanel->Open();
}

void CPoseClipPanel::OnMirror(LWControl *) {
  CMirrorPanel &mirror = *instance->mirrorPanel;
  mirror.Create();
  if (!mirror.panel)
    return;
  mirror.Refresh();
  mirror.isOpen =
      static_cast<uint32_t>(lw::PanelFuncs().open(mirror.panel, PANF_NOBUTT | PANF_RESIZE));
}

void CPoseClipPanel::OnScale(LWControl *) {
  // The instance may end while the dialog is open, and this panel with it. The guard is taken
  // beforehand and tested before any member is used again; the inner scope destroys the dialog
  // before that test.
  const lw::CLiveGuard alive = instance->Guard();
  {
    CScaleAdjustDialog dialog;
    dialog.Open(instance, character);
  }
  if (!alive)
    return;
  instance->NotifyChanged(this);
  RefreshMirror();
}

// --- Panel callbacks and the mouse hook ----------------------------------------------------------

void CPoseClipPanel::OnActivate() {
  EnsureHistory();
  if (CClipSet *set = CurrentClipSet()) {
    // The weights at activation become the base weights, and the rest values are captured anew for
    // the selected clone.
    for (CClipData &pose : set->poses)
      pose.baseWeight = pose.weight;
    set->CaptureRestValues(clone);
  }
  UpdateTargetItems();
}

void CPoseClipPanel::OnOpen() {
  g_mouseButtonState = 0;
  AcquireMouseHook(this);
}

// The panel stays built, so the next Open finds it in Create and reuses its controls.
void CPoseClipPanel::OnClose() {
  isOpen = 0;
  ReleaseMouseHook(this);
  g_mouseButtonState = 0;
}

intptr_t OnMouseHook(int code, uintptr_t message, intptr_t data) {
  if (code >= 0 && data) {
    if (message == plat::kLeftButtonDown)
      g_mouseButtonState = 160;
    else if (message == plat::kLeftButtonUp)
      g_mouseButtonState = 32;
  }
  // Every message goes on to the next hook, including those with a negative code, which must be
  // passed on unprocessed. Clicks are observed here and not swallowed.
  return plat::CallNextMouseHook(g_mouseHook, code, message, data);
}

} // namespace lwp::poseclip
