/*
 * Refits stored pose positions to changed rest positions and runs the dialog that controls this.
 * Opening copies each clip set into a fit record; AutoFit resets and measures the bound items, the
 * fields add scales, Apply keys one pose as a preview and WriteBack stores the results in the
 * library. Fit sets, channels and poses are matched to the library by index alone, so both sides
 * must keep the same order while the dialog is open. Stored bases and pose values in the fit
 * records stay unchanged, so each result is computed afresh from them and repeated fits do not add
 * up.
 */
#include "ScaleAdjust.h"

#include "ClipPoseCommands.h"
#include "PoseClipDialogs.h"
#include "PoseClipInstance.h"

#include "../common/CallbackGuard.h"
#include "../common/DrawIcon.h"
#include "../common/PanelValues.h"
#include "../common/lwtool2.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

// Index: fit records (building, reset, measure, fitted values); the dialog (open, apply, write
// back, buttons and fields, building, layout, lists, panel handler).

namespace lwp::poseclip {

using lwpanel::CLWctl;
using lwpanel::CLWPanel;
using lwpanel::MultiListEvent;
using lwpanel::ScrollBarEvent;

namespace {

// Used as an absolute tolerance both for scales around 1.0 and for positions around zero.
constexpr double kNear = 1e-6;

// The host's command function, called directly: a refusal is silent.
void SendCommand(const std::string &line) {
  if (g_commandFunc && !line.empty())
    g_commandFunc(line.c_str());
}

// Finds the axis name anywhere in the channel name, so "Arm.Position.Y" gives 2 as "Position.Y"
// does. Anything shorter than the ten characters of "Position.X" cannot match.
int32_t AxisOf(const std::string &channel) {
  if (channel.size() < 10)
    return -1;
  static const char *const kNames[] = {"Position.X", "Position.Y", "Position.Z"};
  for (int32_t a = 0; a < 3; ++a)
    if (channel.find(kNames[a]) != std::string::npos)
      return a + 1;
  return -1;
}

// Both tests are needed: a channel of the position kind whose name holds none of the three axis
// names keeps axis -1. Measure relies on this check before it indexes the position vector with
// axis - 1.
bool IsPositionAxis(const CFitChannel &channel) {
  return channel.kind == static_cast<uint32_t>(lw::ChannelKind::Position) && channel.axis >= 1 &&
         channel.axis <= 3;
}

} // namespace

// --- Fit records ---------------------------------------------------------------------------------

double CFitPose::Scale(int32_t axis) const {
  return axis == 1 ? scaleX : axis == 2 ? scaleY : axis == 3 ? scaleZ : 1.0;
}

// With the tolerance, 1.0000005 counts as unscaled and 1.00001 as scaled.
bool CFitPose::IsScaled() const {
  for (double s : {scaleX, scaleY, scaleZ})
    if (s > 1.0 + kNear || s + kNear < 1.0)
      return true;
  return false;
}

// Without clone maps the fit set has no channels, but it still gets one record per pose, so the
// rows of the pose list agree with the library.
CFitSet CFitSet::FromClipSet(const CClipSet &set) {
  CFitSet fit;
  if (!set.cloneMaps.empty())
    for (const CBindMap &map : set.cloneMaps[0]) {
      CFitChannel &channel = fit.channels.emplace_back();
      channel.kind = static_cast<uint32_t>(lw::GetChannelKind(map.channel));
      if (channel.kind == static_cast<uint32_t>(lw::ChannelKind::Position)) {
        channel.axis = AxisOf(map.channel);
        fit.checked = 1;
      }
      channel.item = map.itemId;
      channel.channel = map.channelId;
      channel.envelope = map.envelopeId;
      // A binding without an envelope gets base 0.0; Apply and WriteBack skip such channels, so no
      // result is ever made from that zero.
      channel.base = map.envelopeId ? map.base : 0.0;
    }
  for (const CClipData &pose : set.poses) {
    CFitPose &fitPose = fit.poses.emplace_back();
    fitPose.channels = fit.channels;
    // A pose with fewer values than there are channels keeps the binding's base for the rest. Such
    // a channel has no offset from the base, so its fitted value is simply base + delta.
    for (size_t j = 0; j < fitPose.channels.size() && j < pose.values.size(); ++j)
      if (fitPose.channels[j].envelope)
        fitPose.channels[j].base = pose.values[j];
  }
  return fit;
}

void CFitSet::ResetTranslation() const {
  // The set removes duplicates: an item bound through its X, Y and Z channels is reset once, not
  // three times.
  std::set<uintptr_t> items;
  for (const CFitChannel &channel : channels)
    if (channel.item)
      items.insert(reinterpret_cast<uintptr_t>(channel.item));
  for (uintptr_t item : items) {
    // The reset command names no item, so the item has to be selected first. The earlier selection
    // is not restored here.
    SendCommand(lw::Format("SelectItem %x", static_cast<unsigned>(item & 0xffffffffu)));
    SendCommand("Generic_Reset_Translation");
  }
}

// Expects the items to be in their rest position already, which is why AutoFit calls
// ResetTranslation first. The stored base is only read, so measuring again replaces delta and
// ratio instead of adding to them.
void CFitSet::Measure() {
  const LWTime now = lw::TimeInfo().time;
  LWItemInfo &items = lw::ItemInfo();
  for (CFitChannel &channel : channels) {
    if (!channel.item)
      continue;
    LWDVector position = {0.0, 0.0, 0.0};
    items.param(channel.item, LWIP_POSITION, now, position);
    if (!IsPositionAxis(channel)) {
      channel.ratio = 1.0;
      continue;
    }
    const double c = position[channel.axis - 1];
    // A position the host gives as infinite or NaN would make every fitted value so: such an
    // item is left as it was.
    if (!std::isfinite(c))
      continue;
    // A base of 2 and a present position of 3 give delta 1 and ratio 1.5.
    channel.delta = c - channel.base;
    // The ratio stays 1.0 when either position is near zero: a tiny base would blow the quotient
    // up, and a tiny present position would flatten all pose offsets. With base 0 and position 3
    // the poses are only shifted, so a value of 1 becomes (1 - 0) x 1 + 3 = 4 at scale 1.
    channel.ratio = std::fabs(c - channel.base) > kNear && std::fabs(c) > kNear &&
                            std::fabs(channel.base) > kNear
                        ? c / channel.base
                        : 1.0;
  }
  // FittedValue takes the ratio from the pose's own channel copy, so the measured figures have to
  // reach every pose.
  for (CFitPose &pose : poses)
    for (size_t j = 0; j < pose.channels.size() && j < channels.size(); ++j) {
      pose.channels[j].delta = channels[j].delta;
      pose.channels[j].ratio = channels[j].ratio;
    }
}

// The pose's offset from the old base is stretched and then set on the new rest position. With
// base 2, delta 1, ratio 1.5 and a pose value of 4, scale 1 gives (4 - 2) x 1.5 + 3 = 6 and scale
// 2 gives 9. Unmeasured channels have delta 0 and ratio 1, so at scale 1 the stored value comes
// back, apart from rounding. Neither index is checked; callers must pass valid ones.
double CFitSet::FittedValue(size_t pose, size_t channel) const {
  const CFitChannel &own = channels[channel];
  const CFitPose &fitPose = poses[pose];
  const CFitChannel &copy = fitPose.channels[channel];
  if (!IsPositionAxis(own))
    return copy.base;
  return (copy.base - own.base) * copy.ratio * fitPose.Scale(own.axis) + (own.base + own.delta);
}

// --- The dialog: open, apply, write back ---------------------------------------------------------

CScaleAdjustDialog::CScaleAdjustDialog() : global(g_global) {}

CScaleAdjustDialog::~CScaleAdjustDialog() = default;

// Looks the set up in the library on each call instead of keeping a pointer. The live guard is
// tested before the instance is dereferenced, so after the instance has ended callers get null and
// write nothing.
CClipSet *CScaleAdjustDialog::ClipSetAt(size_t set) const {
  if (!instance || !instanceAlive || character >= instance->characters.size())
    return nullptr;
  std::vector<CClipSet> &sets = instance->characters[character].clipSets;
  return set < sets.size() ? &sets[set] : nullptr;
}

void CScaleAdjustDialog::Open(CPoseClipInstance *owner, uint32_t characterIndex) {
  if (!owner || characterIndex >= owner->characters.size())
    return;
  instance = owner;
  // The guard is taken before the panel runs, because every later use of the instance depends on
  // it.
  instanceAlive = owner->Guard();
  character = characterIndex;
  dirty = 0;
  // The fit sets must exist before the panel opens, since the list callbacks take their row counts
  // from them.
  for (const CClipSet &set : instance->characters[character].clipSets)
    fitSets.push_back(CFitSet::FromClipSet(set));
  if (Build() && !panel->IsOpen())
    panel->Open(this);
  // Runs once the blocking panel has closed. If the instance ended meanwhile, ClipSetAt returns
  // null for each set and nothing is stored.
  if (dirty)
    WriteBack();
}

// Null unless both selections are in range, which also covers the -1 used for no selection. Apply
// depends on this check before it indexes the fit sets.
CFitPose *CScaleAdjustDialog::CurrentPose() {
  if (selectedSet < 0 || static_cast<size_t>(selectedSet) >= fitSets.size())
    return nullptr;
  CFitSet &set = fitSets[static_cast<size_t>(selectedSet)];
  if (selectedPose < 0 || static_cast<size_t>(selectedPose) >= set.poses.size())
    return nullptr;
  return &set.poses[static_cast<size_t>(selectedPose)];
}

void CScaleAdjustDialog::Apply() {
  // The fit sets hold the ended instance's items and envelopes: once it has gone, nothing is sent.
  if (!instanceAlive || !CurrentPose())
    return;
  const CFitSet &set = fitSets[static_cast<size_t>(selectedSet)];
  const LWTime now = lw::TimeInfo().time;
  LWEnvelopeFuncs &envelopes = lw::EnvelopeFuncs();
  // Only channels with an envelope can be keyed. All of them are, position or not; for the others
  // FittedValue returns the pose's stored value.
  for (size_t j = 0; j < set.channels.size(); ++j)
    if (set.channels[j].envelope)
      envelopes.createKey(set.channels[j].envelope, now,
                          set.FittedValue(static_cast<size_t>(selectedPose), j));
  SendCommand("RefreshNow");
}

// Goes through all fit sets, not just the checked ones, because scales can be edited in an
// unchecked set too. The fit records are left as they are, so a second call without further edits
// stores the same numbers.
void CScaleAdjustDialog::WriteBack() {
  for (size_t s = 0; s < fitSets.size(); ++s) {
    CClipSet *set = ClipSetAt(s);
    if (!set || set->cloneMaps.empty())
      continue;
    const CFitSet &fit = fitSets[s];
    BindList &maps = set->cloneMaps[0];
    for (size_t j = 0; j < fit.channels.size() && j < maps.size(); ++j) {
      if (!fit.channels[j].envelope)
        continue;
      // The binding's base moves to the measured rest position along with the pose values, so the
      // stored offsets refer to the new rig.
      maps[j].base = fit.channels[j].base + fit.channels[j].delta;
      for (size_t p = 0; p < fit.poses.size() && p < set->poses.size(); ++p)
        if (j < set->poses[p].values.size())
          set->poses[p].values[j] = fit.FittedValue(p, j);
    }
  }
}

void CScaleAdjustDialog::AutoFit() {
  if (!instanceAlive)
    return;
  // Each set is reset and measured before the next one; an unchecked set keeps the figures it had.
  for (CFitSet &set : fitSets)
    if (set.checked) {
      set.ResetTranslation();
      set.Measure();
    }
  dirty = 1;
  // Apply returns early when no pose is selected, so the views are refreshed here to show the
  // reset items in that case as well.
  SendCommand("RefreshNow");
  Apply();
}

// The write-back comes before the file is saved, so the file holds the fitted values. The dirty
// mark stays set, so closing the dialog writes back once more and also picks up later edits.
void CScaleAdjustDialog::Save() {
  if (dirty)
    WriteBack();
  if (instance && instanceAlive)
    SaveLibraryFile(instance->characters, &instanceAlive);
  Apply();
}

// --- The dialog: buttons and fields --------------------------------------------------------------

void CScaleAdjustDialog::EditScale(uint32_t axis) {
  CFitPose *pose = CurrentPose();
  CLWctl *field = scaleFields[axis];
  if (!pose || !field) {
    Apply();
    return;
  }
  const double value = lwpanel::GetControlFloat(field->GetControl());
  // Pointers to the pose's own members, so an assignment by index changes the pose. The index runs
  // 0 to 2 here and in scaleFields, whereas CFitPose::Scale counts the axes from 1.
  double *scales[] = {&pose->scaleX, &pose->scaleY, &pose->scaleZ};
  // A field that reads as infinite or NaN would spread into every fitted value: it shows the
  // pose's scale again instead.
  if (!std::isfinite(value)) {
    lwpanel::SetControlFloat(field->GetControl(), *scales[axis]);
    return;
  }
  *scales[axis] = value;
  // With the lock on, the value goes to all three axes: 1.2 typed into Y makes X, Y and Z 1.2 and
  // updates the other two fields. The old proportions between the axes are not kept.
  if (lockButton && lwpanel::GetControlInt(lockButton->GetControl(), CTL_VALUE))
    for (uint32_t other = 0; other < 3; ++other)
      if (other != axis) {
        *scales[other] = value;
        if (scaleFields[other])
          lwpanel::SetControlFloat(scaleFields[other]->GetControl(), value);
      }
  dirty = 1;
  Apply();
}

// One callback serves all the controls and finds the source by comparing handles. A control the
// host refused is a null pointer and never matches.
void CScaleAdjustDialog::OnControl(LWControl *control, void *data) {
  lw::GuardCallback([&] {
    auto *dialog = static_cast<CScaleAdjustDialog *>(data);
    if (!dialog || !control)
      return;
    auto is = [&](const CLWctl *c) { return c && c->GetControl() == control; };
    if (is(dialog->autoFitButton)) {
      dialog->AutoFit();
    } else if (is(dialog->saveButton)) {
      dialog->Save();
    } else if (is(dialog->lockButton)) {
      // Switching the lock changes no scale by itself; EditScale reads its state at the next edit.
      dialog->Apply();
    } else {
      for (uint32_t axis = 0; axis < 3; ++axis)
        if (is(dialog->scaleFields[axis]))
          dialog->EditScale(axis);
    }
    if (dialog->panel)
      dialog->panel->Redraw();
  });
}

// --- The dialog: building and layout -------------------------------------------------------------

bool CScaleAdjustDialog::Build() {
  // A panel that already exists keeps its controls and is not built again.
  if (panel)
    return true;
  panel = CreateDialogPanel("Scale Adjust", 400, 300, this,
                            PANF_BLOCKING | PANF_MOUSETRAP | PANF_RESIZE, OnScaleAdjustPanelEvent);
  if (!panel)
    return false;
  // Create has to run before Layout and LoadScaleControls, which work on the control pointers it
  // fills in. The 400 passed to Layout is the width the panel was created with.
  Create();
  menu = std::make_unique<lwpanel::CPopupMenu>();
  menu->InitFromItems(global, this);
  menu->Build();
  Layout(400);
  LoadScaleControls();
  panel->Relayout();
  return true;
}

void CScaleAdjustDialog::Create() {
  namespace PosMode = lwpanel::PosMode;
  namespace SizeMode = lwpanel::SizeMode;
  auto add = [&](const char *type, const char *label) {
    return panel->AddControl(type, label, 0, this, OnControl);
  };
  // The descriptor is shared by all controls, so it is cleared before each one that uses it;
  // otherwise an area or range set for an earlier control would carry over.
  lwpanel::g_ctlDesc = {};
  lwpanel::g_ctlDesc.area = {LWT_AREA, 120, 0};
  if ((autoFitButton = add("ButtonControl", "Pose AutoFit"))) {
    autoFitButton->SetPosModes(PosMode::Offset, PosMode::Offset);
    autoFitButton->SetX(4);
    autoFitButton->SetY(4);
  }
  lwpanel::g_ctlDesc = {};
  lwpanel::g_ctlDesc.area = {LWT_AREA, 120, 0};
  if ((saveButton = add("ButtonControl", "Save"))) {
    saveButton->SetPosModes(PosMode::Follow, PosMode::AlignNear);
    saveButton->SetAnchor(autoFitButton);
  }
  lwpanel::g_ctlDesc = {};
  lwpanel::g_ctlDesc.area = {LWT_AREA, 400, 0};
  if ((border = panel->AddControl("BorderControl", "", 0, this, nullptr))) {
    border->SetPosModes(PosMode::Offset, PosMode::Offset);
    border->SetX(0);
    border->SetY(30);
  }

  lwpanel::MultiListCallbacks sets;
  sets.countFn = ClipSetCount;
  sets.textFn = ClipSetHeader;
  sets.columnWidthFn = ColumnWidth;
  sets.eventFn = OnClipSetListEvent;
  sets.isSelectedFn = IsClipSetSelected;
  sets.cellPaintFn = DrawClipSetCell;
  sets.userData = this;
  clipSetList = lwpanel::CMultiList::Add(*panel, 250, 300, sets);
  clipSetList->SetSizeModes(SizeMode::Keep, SizeMode::Anchor);
  clipSetList->SetSizeInsets(8, 160);
  clipSetList->SetPosModes(PosMode::Offset, PosMode::Offset);
  clipSetList->SetX(4);
  clipSetList->SetY(44);
  AddListScrollBar(*panel, *clipSetList, 300, OnClipSetScroll, this);
  // Picks up the control added last, the clip set list's scroll bar, so that the pose list can be
  // placed next to it. This must happen before another control is added.
  lwpanel::IControl *setBar = panel->GetControlAt(panel->NextControlId() - 1);
  lwpanel::MultiListCallbacks poses;
  poses.countFn = PoseCount;
  poses.textFn = PoseHeader;
  poses.columnWidthFn = ColumnWidth;
  poses.eventFn = OnPoseListEvent;
  poses.isSelectedFn = IsPoseSelected;
  poses.cellPaintFn = DrawPoseCell;
  poses.userData = this;
  poseList = lwpanel::CMultiList::Add(*panel, 250, 300, poses);
  poseList->SetMargins(0, 0, 8, 0);
  poseList->SetPosModes(PosMode::Follow, PosMode::AlignNear);
  poseList->SetSizeModes(SizeMode::Keep, SizeMode::Anchor);
  poseList->SetAnchor(setBar);
  AddListScrollBar(*panel, *poseList, 300, OnPoseScroll, this);
  static const char *const kScaleLabels[] = {"Scale X", "Y", "Z"};
  // Each field hangs on the one before it, the first on the pose list. If the host refuses a
  // field, the next one uses the last anchor that exists.
  lwpanel::IControl *anchor = poseList;
  for (uint32_t axis = 0; axis < 3; ++axis) {
    lwpanel::g_ctlDesc = {};
    lwpanel::g_ctlDesc.floatRange = {LWT_RANGE, 0, 0.0, 100.0};
    CLWctl *field = scaleFields[axis] = add("MiniFloatControl", kScaleLabels[axis]);
    if (!field)
      continue;
    field->SetPosModes(axis == 0 ? PosMode::AlignNear : PosMode::AlignHot, PosMode::Follow);
    field->SetAnchor(anchor);
    anchor = field;
  }
  lwpanel::g_ctlDesc = {};
  lwpanel::g_ctlDesc.generic = {LWT_INTEGER, 22};
  if ((lockButton = add("BoolButtonControl", "\x03(i:MIMG_LOCK)"))) {
    lockButton->SetMargins(0, 0, 16, 0);
    lockButton->SetPosModes(PosMode::Follow, PosMode::AlignNear);
    lockButton->SetAnchor(scaleFields[1]);
  }
}

// At width 400 each list is 400 / 2 - 28 = 172 wide and the Save button's margin is 145; at 600
// they become 272 and 345. Only widths are handled here, as the lists' heights follow their size
// modes.
void CScaleAdjustDialog::Layout(int32_t width) {
  if (clipSetList)
    clipSetList->SetW(width / 2 - 28);
  if (poseList)
    poseList->SetW(width / 2 - 28);
  if (saveButton)
    saveButton->SetMargins(0, 0, width - 255, 0);
  if (border)
    border->SetW(width);
}

void CScaleAdjustDialog::LoadScaleControls() {
  const CFitPose *pose = CurrentPose();
  const double scales[] = {pose ? pose->scaleX : 0.0, pose ? pose->scaleY : 0.0,
                           pose ? pose->scaleZ : 0.0};
  for (uint32_t axis = 0; axis < 3; ++axis) {
    CLWctl *field = scaleFields[axis];
    if (!field)
      continue;
    // The values are written only for a selected pose. Without one the fields are ghosted and the
    // zeros above are not shown.
    if (pose) {
      lwpanel::SetControlFloat(field->GetControl(), scales[axis]);
      field->GetControl()->draw(field->GetControl(), DR_RENDER);
    } else {
      field->GetControl()->draw(field->GetControl(), DR_GHOST);
    }
  }
  if (panel)
    panel->Redraw();
}

// Ghosts the fields without looking at the selection or changing the numbers in them.
void CScaleAdjustDialog::GhostScaleControls() {
  for (CLWctl *field : scaleFields)
    if (field)
      field->GetControl()->draw(field->GetControl(), DR_GHOST);
  if (panel)
    panel->Redraw();
}

// --- The dialog: lists ---------------------------------------------------------------------------

bool CScaleAdjustDialog::TakePress(const MultiListEvent &event) {
  if (!(event.qualifiers & LWMQ_DOWN)) {
    pressTaken = false;
    return false;
  }
  if (pressTaken)
    return false;
  pressTaken = true;
  return true;
}

int32_t CScaleAdjustDialog::HandleClipSetEvent(const MultiListEvent &event) {
  if (event.wheel) {
    ScrollListTo(*clipSetList, clipSetList->GetTopRow() + event.wheel);
    return 1;
  }
  const bool press = (event.qualifiers & LWMQ_DOWN) != 0;
  // Called before the early return for releases, so that a release still clears the press.
  const bool first = TakePress(event);
  if (!press)
    return 1;
  const int32_t rows = static_cast<int32_t>(fitSets.size());
  if (event.row < 0 && event.column == 0) {
    // One press flips the title check box once, however long it is held.
    if (first) {
      // The title box has a state of its own that starts at off. The first press therefore checks
      // every set, whatever the single boxes show.
      allChecked = !allChecked;
      for (CFitSet &set : fitSets)
        set.checked = allChecked;
    }
  } else if (event.row >= 0 && event.row < rows && event.column == 0) {
    if (first) {
      CFitSet &set = fitSets[static_cast<size_t>(event.row)];
      set.checked = !set.checked;
    }
  } else if (event.row >= 0 && event.row < rows) {
    // Not limited to the first event, so the selection follows the mouse while the button is held.
    // The pose index belonged to the former set and is dropped.
    selectedSet = event.row;
    selectedPose = -1;
    if (poseList)
      poseList->SetTopRow(0);
    GhostScaleControls();
  }
  return 1;
}

int32_t CScaleAdjustDialog::HandlePoseEvent(const MultiListEvent &event) {
  if (event.wheel) {
    ScrollListTo(*poseList, poseList->GetTopRow() + event.wheel);
    return 1;
  }
  const bool first = TakePress(event);
  // PoseCount is 0 while no clip set is selected, so every press is then ignored here.
  if (!(event.qualifiers & LWMQ_DOWN) || event.row < 0 || event.row >= PoseCount(this))
    return 1;
  const uint32_t button = event.qualifiers & LWMQ_BUTTONS;
  // Acts on each event of the press, so dragging over the rows previews one pose after another.
  if (button == LWMQ_LEFT) {
    selectedPose = event.row;
    LoadScaleControls();
    Apply();
  } else if (button == LWMQ_RIGHT && first) {
    selectedPose = event.row;
    // The menu opens only on the first event of a press, else holding the button would open it
    // again. The pose is looked up after the menu has closed; entry 0 copies its scales and entry
    // 1 pastes them.
    const int chosen = menu ? menu->Deploy(panel->GetPanel(), -1) : -1;
    CFitPose *pose = CurrentPose();
    if (pose && chosen == 0) {
      copiedScale[0] = pose->scaleX;
      copiedScale[1] = pose->scaleY;
      copiedScale[2] = pose->scaleZ;
      scaleCopied = 1;
    } else if (pose && chosen == 1 && scaleCopied) {
      pose->scaleX = copiedScale[0];
      pose->scaleY = copiedScale[1];
      pose->scaleZ = copiedScale[2];
      dirty = 1;
    }
    LoadScaleControls();
    Apply();
  }
  return 1;
}

int32_t CScaleAdjustDialog::ClipSetCount(void *data) {
  const auto *dialog = static_cast<CScaleAdjustDialog *>(data);
  return dialog ? static_cast<int32_t>(dialog->fitSets.size()) : 0;
}

const char *CScaleAdjustDialog::ClipSetHeader(void *data, int32_t row, int32_t column) {
  return data && row < 0 && column == 1 ? " Set" : "";
}

int32_t CScaleAdjustDialog::ColumnWidth(void *data, int32_t, int32_t column) {
  if (!data)
    return -1;
  return column == 0 ? 20 : -1;
}

// The title row is negative, as is selectedSet when nothing is chosen, so without the row test the
// title could show as selected.
uint8_t CScaleAdjustDialog::IsClipSetSelected(void *data, int32_t row) {
  const auto *dialog = static_cast<CScaleAdjustDialog *>(data);
  return dialog && row >= 0 && row == dialog->selectedSet;
}

void CScaleAdjustDialog::DrawClipSetCell(void *data, LWRasterID raster, int32_t, int32_t,
                                         int32_t row, int32_t column) {
  lw::GuardCallback([&] {
    auto *dialog = static_cast<CScaleAdjustDialog *>(data);
    if (!dialog || !dialog->panel)
      return;
    LWRasterFuncs *r = dialog->panel->GetRasterFuncs();
    if (row < 0) {
      if (column == 0) {
        r->drawBorder(raster, 1, 4, 3, 12, 12);
        lwpanel::DrawIcon(r, raster, 2, 2, 0, lwpanel::ListColor::HeaderText);
      }
      return;
    }
    if (static_cast<size_t>(row) >= dialog->fitSets.size())
      return;
    if (column == 0 && dialog->fitSets[static_cast<size_t>(row)].checked) {
      lwpanel::DrawIcon(r, raster, 2, 2, 0, lwpanel::ListColor::RowText);
    } else if (column == 1) {
      // The name is read from the library while the check mark comes from the fit set; once the
      // instance has gone the name is drawn empty.
      const CClipSet *set = dialog->ClipSetAt(static_cast<size_t>(row));
      lw::AnsiToUtf8(set ? set->name.c_str() : "", dialog->textBuffer);
      r->drawText(raster, dialog->textBuffer, lwpanel::ListColor::RowText, 4, 2);
    }
  });
}

int32_t CScaleAdjustDialog::OnClipSetListEvent(MultiListEvent *event, void *data) {
  return lw::GuardCallback(0, [&] {
    return data && event ? static_cast<CScaleAdjustDialog *>(data)->HandleClipSetEvent(*event) : 0;
  });
}

int32_t CScaleAdjustDialog::OnClipSetScroll(ScrollBarEvent *event, void *data) {
  return lw::GuardCallback(0, [&] {
    auto *dialog = static_cast<CScaleAdjustDialog *>(data);
    return dialog && event && dialog->clipSetList ? ScrollList(*dialog->clipSetList, *event) : 0;
  });
}

int32_t CScaleAdjustDialog::PoseCount(void *data) {
  const auto *dialog = static_cast<CScaleAdjustDialog *>(data);
  if (!dialog || dialog->selectedSet < 0 ||
      static_cast<size_t>(dialog->selectedSet) >= dialog->fitSets.size())
    return 0;
  return static_cast<int32_t>(
      dialog->fitSets[static_cast<size_t>(dialog->selectedSet)].poses.size());
}

const char *CScaleAdjustDialog::PoseHeader(void *data, int32_t row, int32_t column) {
  return lw::GuardCallback(static_cast<const char *>(""), [&]() -> const char * {
    const auto *dialog = static_cast<CScaleAdjustDialog *>(data);
    if (!dialog || row >= 0 || column != 1 || dialog->selectedSet < 0)
      return "";
    // The list converts its titles itself: the name goes to it as it is.
    const CClipSet *set = dialog->ClipSetAt(static_cast<size_t>(dialog->selectedSet));
    // The pointer leads into the library's own string and is valid only while that name is left
    // unchanged.
    return set ? set->name.c_str() : "";
  });
}

uint8_t CScaleAdjustDialog::IsPoseSelected(void *data, int32_t row) {
  const auto *dialog = static_cast<CScaleAdjustDialog *>(data);
  return dialog && row >= 0 && row == dialog->selectedPose;
}

void CScaleAdjustDialog::DrawPoseCell(void *data, LWRasterID raster, int32_t, int32_t, int32_t row,
                                      int32_t column) {
  lw::GuardCallback([&] {
    auto *dialog = static_cast<CScaleAdjustDialog *>(data);
    // The row test also proves that selectedSet is in range, since PoseCount returns 0 otherwise;
    // the indexing below depends on it.
    if (!dialog || !dialog->panel || row < 0 || row >= PoseCount(data))
      return;
    LWRasterFuncs *r = dialog->panel->GetRasterFuncs();
    const size_t set = static_cast<size_t>(dialog->selectedSet);
    if (column == 1) {
      const CClipSet *clipSet = dialog->ClipSetAt(set);
      const char *name = clipSet && static_cast<size_t>(row) < clipSet->poses.size()
                             ? clipSet->poses[static_cast<size_t>(row)].name.c_str()
                             : "";
      lw::AnsiToUtf8(name, dialog->textBuffer);
      r->drawText(raster, dialog->textBuffer, lwpanel::ListColor::RowText, 4, 2);
    } else if (column == 0 && dialog->fitSets[set].poses[static_cast<size_t>(row)].IsScaled()) {
      r->drawText(raster, "*", lwpanel::ListColor::RowText, 4, 2);
    }
  });
}

int32_t CScaleAdjustDialog::OnPoseListEvent(MultiListEvent *event, void *data) {
  return lw::GuardCallback(0, [&] {
    return data && event ? static_cast<CScaleAdjustDialog *>(data)->HandlePoseEvent(*event) : 0;
  });
}

int32_t CScaleAdjustDialog::OnPoseScroll(ScrollBarEvent *event, void *data) {
  return lw::GuardCallback(0, [&] {
    auto *dialog = static_cast<CScaleAdjustDialog *>(data);
    return dialog && event && dialog->poseList ? ScrollList(*dialog->poseList, *event) : 0;
  });
}

// --- The dialog: panel handler -------------------------------------------------------------------

int OnScaleAdjustPanelEvent(CLWPanel *panel) {
  return lw::GuardCallback(0, [&] {
    if (!panel)
      return 0;
    auto *dialog = static_cast<CScaleAdjustDialog *>(panel->GetUser());
    if (dialog && panel->GetEvent() == lwpanel::PanelEvent::Resize)
      dialog->Layout(panel->GetResizeW());
    // A press may end outside the lists, which then see no release: any release ends it.
    if (dialog && IsPanelRelease(*panel))
      dialog->pressTaken = false;
    // Resizes and releases are passed on too, so the common dialog handling sees every event and
    // supplies the result.
    return OnDialogEvent(panel);
  });
}

} // namespace lwp::poseclip
