// The mirror panel: building and layout, the rows of source and target channels, the run that
// keys them, and the control and panel callbacks.
//
// Sections: sign table; callback trampolines; building and layout; rows; run; list items;
// events.
#include "PoseClipMirror.h"

#include "PoseClipInstance.h"
#include "PoseClipKeys.h"
#include "PoseClipPanel.h"
#include "PoseClipPanelControls.h"
#include "PoseClipTexts.h"

#include "../common/CallbackGuard.h"
#include "../common/HostText.h"
#include "../common/TextFunctions.h"
#include "../common/lwtool2.h"

#include <algorithm>
#include <cstring>

namespace lwp::poseclip {

namespace {

// --- Sign table ----------------------------------------------------------------------------------

// The channels an axis can flip, and per axis (X, Y, Z) the factor of each.
const char *const kMirrorChannels[] = {"Position.X", "Position.Y", "Position.Z",
                                       "Rotation.H", "Rotation.P", "Rotation.B"};
// Columns follow kMirrorChannels. Each row flips the position along its axis and the two rotations
// that do not turn about that axis: for X these are Position.X, Rotation.H and Rotation.B, while
// Rotation.P, which turns about X, keeps its sign.
constexpr int kMirrorFactors[3][6] = {
    {-1, 1, 1, -1, 1, -1}, // X
    {1, -1, 1, 1, -1, -1}, // Y
    {1, 1, -1, -1, -1, 1}, // Z
};

// The position of the channel name in kMirrorChannels, or -1.
int MirrorChannelIndex(const std::string &channel) {
  // The whole name must match, so a scale channel, or a name that carries the list's "-" prefix,
  // gives -1 and is never flipped.
  for (int i = 0; i < 6; ++i)
    if (channel == kMirrorChannels[i])
      return i;
  return -1;
}

// --- Callback trampolines ------------------------------------------------------------------------

// The panel behind a callback's user data (its ticket), or null when it has ended.
CMirrorPanel *MirrorOf(void *data) {
  return lw::FindLive<CMirrorPanel>(data);
}

// The host calls plain functions with a control and a data pointer. Making the method a template
// argument gives each handler its own such function, so the data pointer is free to carry the
// panel's ticket.
template <void (CMirrorPanel::*Method)(LWControl *)>
void ControlEvent(LWControl *control, void *data) {
  lw::GuardCallback([&] {
    if (CMirrorPanel *p = MirrorOf(data))
      (p->*Method)(control);
  });
}

template <void (CMirrorPanel::*Method)()> void ButtonEvent(LWControl *, void *data) {
  lw::GuardCallback([&] {
    if (CMirrorPanel *p = MirrorOf(data))
      (p->*Method)();
  });
}

void PanelClose(LWPanelID, void *data) {
  lw::GuardCallback([&] {
    if (CMirrorPanel *p = MirrorOf(data))
      p->OnClose();
  });
}

void PanelResize(LWPanelID, void *data, int w, int h) {
  lw::GuardCallback([&] {
    if (CMirrorPanel *p = MirrorOf(data))
      p->OnResize(w, h);
  });
}

int RowCountFn(void *data) {
  // A panel that has ended reports no rows, and its cells have no text.
  return lw::GuardCallback(0, [&] { return MirrorOf(data) ? MirrorOf(data)->RowCount() : 0; });
}

const char *CellTextFn(void *data, int row, int column) {
  return lw::GuardCallback<const char *>(nullptr, [&]() -> const char * {
    return MirrorOf(data) ? MirrorOf(data)->CellText(row, column) : nullptr;
  });
}

int ColumnWidthFn(void *, int column) {
  // The widths are fixed, so the user data is not needed.
  return CMirrorPanel::ColumnWidth(column);
}

// --- Texts of the locale tables ------------------------------------------------------------------

const char *MirrorLabel(int i) {
  return g_mirrorLabels && i >= 0 && i < kMirrorLabelCount && g_mirrorLabels[i] ? g_mirrorLabels[i]
                                                                                : "";
}

const char *const *ChoiceList(PoseClipChoiceList list) {
  // A missing list becomes one that holds just the terminating null, so callers can walk the
  // result without a null check.
  static const char *const kEmpty[] = {nullptr};
  return size_t(list) < g_poseClipChoiceLists.size() && g_poseClipChoiceLists[list]
             ? g_poseClipChoiceLists[list]
             : kEmpty;
}

bool Contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

double CurrentValue(const CBindMap &map) {
  // An unresolved row gives 0, which keeps the value arrays of Apply in step with the rows.
  return map.itemId && map.channelId ? lw::GetChannelValue(map.channelId, map.itemId) : 0.0;
}

} // namespace

double MirrorSign(const std::string &channel, uint32_t axis, double value) {
  // An unknown channel or an axis outside X to Z returns the value unchanged. With axis X, a
  // Rotation.H of 30 becomes -30 and a Rotation.P of 30 stays 30.
  const int i = MirrorChannelIndex(channel);
  if (i < 0 || axis < kAxisX || axis > kAxisZ)
    return value;
  return value * kMirrorFactors[axis - kAxisX][i];
}

// --- Building and layout -------------------------------------------------------------------------

void CMirrorPanel::Create() {
  if (panel)
    return;
  LWPanelFuncs &panels = lw::PanelFuncs();
  title = lw::Format("%s(Mirror)", "KZ:PoseClip");
  panel = panels.create(title.c_str(), &panels);
  if (!panel)
    return;
  LWPanControlDesc modes{};
  modes.choice = {LWT_CHOICE, 200, const_cast<const char **>(ChoiceList(kMirrorModes)), 0};
  LWPanControlDesc axes{};
  axes.choice = {LWT_CHOICE, 0, const_cast<const char **>(ChoiceList(kMirrorAxes)), 0};
  LWPanControlDesc list{};
  list.multiList = {LWT_MLIST, 580, 16, 0, RowCountFn, CellTextFn, ColumnWidthFn};
  const LWPanControlDesc edit = GenericDesc(LWT_STRING, 18);
  const struct {
    const char *type;
    LWPanControlDesc desc;
    int x, y; // x of the active area (behind the label); -1: placed by OnResize
    LWCtlEventFunc *event;
  } table[kMirrorControlCount] = {
      {"PopupControl", modes, 100, 5, ControlEvent<&CMirrorPanel::OnModeAxis>},
      {"ChoiceControl", axes, 100, 25, ControlEvent<&CMirrorPanel::OnModeAxis>},
      {"EditControl", edit, 100, 55, ControlEvent<&CMirrorPanel::OnPatternEdit>},
      {"EditControl", edit, 230, 55, ControlEvent<&CMirrorPanel::OnPatternEdit>},
      {"EditControl", edit, 100, 75, ControlEvent<&CMirrorPanel::OnPatternEdit>},
      {"EditControl", edit, 230, 75, ControlEvent<&CMirrorPanel::OnPatternEdit>},
      {"MultiListBoxControl", list, 10, 105, nullptr},
      {"BorderControl", AreaDesc(610, 30), -1, -1, nullptr},
      {"ButtonControl", AreaDesc(60), -1, -1, ButtonEvent<&CMirrorPanel::OnRemove>},
      {"ButtonControl", AreaDesc(100), -1, -1, ButtonEvent<&CMirrorPanel::OnRun>},
  };
  // The table index is also the control's index in `controls`, and its label is the one at index +
  // 1, so the table must keep the order of the control constants.
  for (uint32_t i = 0; i < kMirrorControlCount; ++i) {
    LWControl *c = AddPanelControl(panel, table[i].type, table[i].desc, MirrorLabel(int(i) + 1));
    controls[i] = c;
    if (!c)
      continue;
    if (table[i].x >= 0) {
      // The list stands where it is put; the other controls line up by their active areas.
      const int label = i == kMirrorList ? 0 : GetInt(c, CTL_LABELWIDTH);
      PlaceControl(c, table[i].x - label, table[i].y);
    }
    // The controls get a ticket instead of the panel's address, so a callback that comes after the
    // panel has ended finds null in MirrorOf.
    lwpanel::SetControlPtr(c, CTL_USERDATA, life.Ticket());
    if (table[i].event)
      lwpanel::SetControlPtr(c, CTL_USEREVENT, reinterpret_cast<void *>(table[i].event));
  }
  panels.set(panel, PAN_USERDATA, life.Ticket());
  SetPanelCallback(panel, PAN_USERRESIZE, PanelResize);
  SetPanelCallback(panel, PAN_USERCLOSE, PanelClose);
  for (const auto &[tag, value] :
       {std::pair{PAN_W, 620}, {PAN_H, 420}, {PAN_MINW, 620}, {PAN_MINH, 420}})
    SetPanelInt(panel, tag, value);
  // Places the border and the two buttons, which the loop left out because their x is -1, and
  // gives the list its size.
  OnResize(620, 420);
}

void CMirrorPanel::OnResize(int width, int height) {
  LWControl *border = controls[kMirrorBorder];
  PlaceControl(border, 4, height - 38);
  SetInt(border, CTL_W, width - 8);
  SetInt(border, CTL_H, 30);
  const int h = GetInt(controls[kMirrorRemove], CTL_H);
  // At a height of 420 with buttons 20 high, y is 386 + 5 = 391, inside the border, which runs
  // from 382 to 412. The list, placed at 105, is then 266 high and ends at 371, above the border.
  const int y = height - 34 + (30 - h) / 2;
  PlaceControl(controls[kMirrorRemove], 40, y);
  PlaceControl(controls[kMirrorRun], width - 150, y);
  SetInt(controls[kMirrorList], CTL_W, width - 24);
  SetInt(controls[kMirrorList], CTL_H, height - 154);
}

// --- Rows ----------------------------------------------------------------------------------------

void CMirrorPanel::Refresh() {
  // Without a panel the rows are not built either.
  if (!panel)
    return;
  SetValue(controls[kMirrorMode], int(mode));
  SetValue(controls[kMirrorAxis], int(axis));
  SetText(controls[kMirrorItemFrom], itemFrom);
  SetText(controls[kMirrorItemTo], itemTo);
  SetText(controls[kMirrorChannelFrom], channelFrom);
  SetText(controls[kMirrorChannelTo], channelTo);
  // The rows are rebuilt from nothing each time, so text pointers handed out by CellText earlier
  // are no longer valid after this.
  sources.clear();
  targets.clear();
  const CClipSet *set = instance->mainPanel->CurrentClipSet();
  if (set && set->ChannelCount()) {
    sources.reserve(set->ChannelCount());
    targets.reserve(set->ChannelCount());
    // One row per binding of the first clone, in binding order, even when it has no target.
    // OnRemove depends on this, as it passes the list row on as the channel index.
    for (const CBindMap &binding : set->cloneMaps[0])
      MakeRow(binding);
  }
  DrawControl(controls[kMirrorList], DR_REFRESH);
}

// Appends one source and one target. The target's names come from replacing the "from" patterns
// with the "to" patterns: with "L_" and "R_", item "L_Arm" is paired with "R_Arm". The row of
// "R_Arm" itself changes nothing in the replacement and gets a blank target, so the pair is not
// listed a second time from the other side.
void CMirrorPanel::MakeRow(const CBindMap &binding) {
  const std::string scene =
      binding.itemId ? lw::HostText(lw::ItemInfo().name(binding.itemId)) : std::string();
  CBindMap &source = sources.emplace_back();
  source.item = binding.item;
  source.channel = binding.channel;
  source.object = binding.object;
  source.Resolve();
  CBindMap &target = targets.emplace_back();
  // A binding without an item or channel name keeps a blank target.
  if (!source.item.empty() && !source.channel.empty()) {
    target.item = lw::ReplaceAll(scene, itemFrom, itemTo);
    target.object = source.object;
    target.channel = lw::ReplaceAll(source.channel, channelFrom, channelTo);
    bool paired = true;
    if (target.item == scene && target.channel == source.channel) {
      // No counterpart; a centre item in the third mode is mirrored onto itself.
      const bool centre = mode == kValueExchangeCentre && axis != kAxisNone && !itemFrom.empty() &&
                          !itemTo.empty() && !Contains(scene, itemFrom) &&
                          !Contains(scene, itemTo) && MirrorChannelIndex(source.channel) >= 0;
      // Drops the names filled in above, so a row without a counterpart shows empty cells, not a
      // "-".
      target = CBindMap();
      if (centre) {
        target = source;
        target.Resolve();
        // The marks "*" and "-" are added after Resolve, as they are only for the list and would
        // spoil a lookup by name.
        target.item = "*" + target.item;
      }
      paired = centre;
    } else {
      target.Resolve();
    }
    if (paired) {
      if (!target.itemId)
        target.item = "-" + target.item;
      if (!target.channelId)
        target.channel = "-" + target.channel;
    }
  }
  // Done last, because the target's names are derived from the source's and must not inherit the
  // mark.
  if (!source.itemId)
    source.item = "-" + scene;
  if (!source.channelId)
    source.channel = "-" + source.channel;
}

// --- Run -----------------------------------------------------------------------------------------

void CMirrorPanel::Apply() {
  const size_t n = std::min(sources.size(), targets.size());
  const double t = lw::TimeInfo().time;
  // All values are read before the first key is written. Otherwise the second pass, or a later row
  // on the same channel, could pick up a value that was just mirrored: with X at 2 and 5 and axis
  // X, the exchange must give -5 and -2.
  std::vector<double> sourceValues(n), targetValues(n);
  for (size_t i = 0; i < n; ++i) {
    sourceValues[i] = CurrentValue(sources[i]);
    targetValues[i] = CurrentValue(targets[i]);
  }
  for (size_t i = 0; i < n; ++i)
    if (sources[i].envelopeId && targets[i].envelopeId)
      CreateFiniteKey(targets[i].envelopeId, t,
                      MirrorSign(sources[i].channel, axis, sourceValues[i]));
  if (mode == kValueExchange || mode == kValueExchangeCentre)
    for (size_t i = 0; i < n; ++i) {
      const CBindMap &s = sources[i], &g = targets[i];
      // A centre row has the same channel on both sides. The first pass has already flipped it,
      // and its target value was read from that same channel, so a second write would only repeat
      // the key.
      const bool itself = s.itemId == g.itemId && s.channelId == g.channelId;
      if (s.envelopeId && g.envelopeId && !itself)
        CreateFiniteKey(s.envelopeId, t, MirrorSign(g.channel, axis, targetValues[i]));
    }
  lw::EvalCommandF("RefreshNow");
}

// --- List items ----------------------------------------------------------------------------------

int CMirrorPanel::RowCount() const {
  return static_cast<int>(sources.size());
}

const char *CMirrorPanel::CellText(int row, int column) const {
  if (column < 0)
    return nullptr;
  // The host asks for the column titles as row -1.
  if (row == -1) {
    const char *const *titles = ChoiceList(kMirrorHeaders);
    // The titles end with a null, so each one up to the column is checked; reading titles[column]
    // directly could go past the end of a shorter list.
    for (int i = 0; i <= column; ++i)
      if (!titles[i])
        return nullptr;
    return titles[column];
  }
  if (row < 0 || size_t(row) >= sources.size() || size_t(row) >= targets.size())
    return nullptr;
  switch (column) {
  case 0:
    return sources[size_t(row)].item.c_str();
  case 1:
    return sources[size_t(row)].channel.c_str();
  case 2:
    return targets[size_t(row)].item.c_str();
  case 3:
    return targets[size_t(row)].channel.c_str();
  default:
    return nullptr;
  }
}

int CMirrorPanel::ColumnWidth(int column) {
  static const int kWidths[] = {210, 90, 180, 90};
  return column >= 0 && column < 4 ? kWidths[column] : 0;
}

// --- Events --------------------------------------------------------------------------------------

void CMirrorPanel::OnModeAxis(LWControl *control) {
  if (!control)
    return;
  const int value = GetInt(control, CTL_VALUE);
  if (control == controls[kMirrorMode])
    mode = static_cast<uint32_t>(value);
  else if (control == controls[kMirrorAxis])
    axis = static_cast<uint32_t>(value);
  // Mode and axis also decide which rows count as centre items, so the rows are built again.
  Refresh();
}

void CMirrorPanel::OnPatternEdit(LWControl *control) {
  if (!control)
    return;
  // In the order of the control constants from kMirrorItemFrom to kMirrorChannelTo, which the
  // index below relies on.
  std::string *fields[] = {&itemFrom, &itemTo, &channelFrom, &channelTo};
  for (uint32_t i = kMirrorItemFrom; i <= kMirrorChannelTo; ++i)
    if (control == controls[i])
      *fields[i - kMirrorItemFrom] = lw::GetControlString(control);
  Refresh();
}

void CMirrorPanel::OnRemove() {
  if (CClipSet *set = instance->mainPanel->CurrentClipSet()) {
    const int row = GetInt(controls[kMirrorList], CTL_VALUE);
    // A negative value means no row is selected, and nothing is removed.
    if (row >= 0)
      set->RemoveChannel(size_t(row));
  }
  Refresh();
  // NotifyChanged leaves out its caller, so this panel has refreshed itself just before.
  instance->NotifyChanged(this);
}

void CMirrorPanel::OnRun() {
  Apply();
  // The run records no history state. Setting the flag makes the main panel's next EnsureHistory
  // drop the old states and start again from the keys as they are then.
  instance->changed = 1;
}

void CMirrorPanel::OnClose() {
  // Only the flag changes; the rows, patterns, mode and axis stay as they are.
  isOpen = 0;
}

} // namespace lwp::poseclip
