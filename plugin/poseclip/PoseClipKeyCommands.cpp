// The main panel's key commands: Copy, Paste and Delete of the keys at the current time, and
// Move of the keys of a frame range with the "Key Move" dialog.
#include "PoseClipInstance.h"
#include "PoseClipKeyMoveDialog.h"
#include "PoseClipPanel.h"

#include "../common/PanelValues.h"
#include "../common/lwtool2.h"

#include <set>

namespace lwp::poseclip {

namespace {

// Each command reads this once into a local, so all the channels it touches use one and the same
// time, in seconds.
double InterfaceTime() {
  return lw::RequestInterfaceInfo().curTime;
}

// "Refresh" straight to the host: a refusal writes no error line.
void SendRefresh() {
  if (g_commandFunc)
    g_commandFunc("Refresh");
}

// Writes each key to the channel's envelope as a new key near its time.
void WriteKeys(std::vector<CKeySnapshot> &keys, LWChannelID channel) {
  // The snapshots may come from another channel, so the envelope is replaced and the old key
  // handle dropped; time, value, shape and parameters stay. Without an envelope the keys are only
  // detached and nothing is written.
  LWEnvelopeID env = channel ? lw::ChannelInfo().channelEnvelope(channel) : nullptr;
  for (CKeySnapshot &key : keys) {
    key.envelope = env;
    key.key = nullptr;
    if (env)
      key.Write();
  }
}

} // namespace

// --- Copy, Paste, Delete -------------------------------------------------------------------------

void CPoseClipPanel::OnCopy(LWControl *) {
  const BindList *maps = CurrentBindings();
  if (!maps)
    return;
  keyClipboard.clear();
  clipCharacter = clipClone = clipClipSet = kNoSelection;
  const double t = InterfaceTime();
  clipCharacter = character;
  clipClone = clone;
  clipClipSet = clipSet;
  // One entry per binding, even when it has no key at this time: OnPaste pairs entries and
  // bindings by position, so leaving out an empty one would shift all later channels.
  for (const CBindMap &map : *maps) {
    CChannelKeys &entry = keyClipboard.emplace_back();
    CollectKeysInRange(entry, map.channelId, t, t);
  }
  UpdateGhosting();
}

void CPoseClipPanel::OnPaste(LWControl *) {
  const BindList *maps = CurrentBindings();
  if (!maps)
    return;
  const double t = InterfaceTime();
  // The clipboard now counts as belonging to the selection pasted into, and each entry used below
  // takes the channel it was written to.
  clipCharacter = character;
  clipClone = clone;
  clipClipSet = clipSet;
  // The shorter list decides: with 3 copied entries and 5 bindings, the last two channels are left
  // alone. An empty entry deletes nothing, so its channel keeps a key it already has at this time.
  for (size_t i = 0; i < maps->size() && i < keyClipboard.size(); ++i) {
    CChannelKeys &entry = keyClipboard[i];
    entry.channel = (*maps)[i].channelId;
    if (entry.keys.empty())
      continue;
    // The key moves to the current time: copied at 1.0 s and pasted at 2.5 s, it is written at 2.5
    // s.
    entry.keys.front().time = t;
    WriteKeys(entry.keys, entry.channel);
  }
  UpdateGhosting();
  SendRefresh();
  // This reads the keys back from the envelopes, so it has to follow the writing; earlier, it
  // would record the state before the paste.
  CommitHistory();
}

void CPoseClipPanel::OnDelete(LWControl *) {
  const BindList *maps = CurrentBindings();
  if (!maps)
    return;
  const double t = InterfaceTime();
  // The range has no length, so only keys within the time tolerance of t go.
  for (const CBindMap &map : *maps)
    DeleteKeysInRange(map.channelId, t, t);
  UpdateGhosting();
  SendRefresh();
  CommitHistory();
}

// --- Move ----------------------------------------------------------------------------------------

void CPoseClipPanel::OnMove(LWControl *) {
  if (!CurrentBindings())
    return;
  CKeyMoveDialog dialog;
  int32_t f0 = 0, f1 = 0, d = 0;
  // Taken before the dialog opens, because the instance and this panel may end while it is up. If
  // they did, only locals such as `dialog` may still be used, which is why the early return closes
  // the dialog and touches no member.
  const lw::CLiveGuard alive = instance->Guard();
  const int asked = dialog.Ask(f0, f1, d);
  if (!alive) {
    if (dialog.wrapper)
      dialog.wrapper->Destroy();
    return;
  }
  // The dialog ran host callbacks: the bindings are looked up again.
  const BindList *maps = CurrentBindings();
  if (asked && maps) {
    // The destination in 64 bits: the sum of two typed frames does not fit 32.
    const int64_t g0 = int64_t{f0} + d, g1 = int64_t{f1} + d;
    // Captured and pushed before a key changes. The order of the two ranges counts: Restore writes
    // back range 0, the source, and then range 1, the destination.
    std::unique_ptr<CHistoryState> before = MakeWeightState(kBeforeMoveState);
    AddKeySnapshot(instance->characters, f0, f1, *before);
    AddKeySnapshot(instance->characters, g0, g1, *before);
    history.Push(std::move(before));

    const double fps = FramesPerSecond();
    // Two bindings may resolve to one channel: its keys move once.
    std::set<LWChannelID> moved;
    for (const CBindMap &map : *maps) {
      // A frame rate of 0 skips each binding before FrameTime can divide by it.
      if (fps == 0.0 || !map.channelId || !moved.insert(map.channelId).second)
        continue;
      // The source keys are copied before either range is emptied, since the ranges may overlap:
      // frames 1 to 10 moved by 5 go to 6 to 15, and clearing that range would also destroy source
      // keys 6 to 10. Keys already in the destination are replaced, not merged.
      CChannelKeys keys;
      CollectKeysInRange(keys, map.channelId, FrameTime(f0, fps), FrameTime(f1, fps));
      DeleteKeysInRange(map.channelId, FrameTime(f0, fps), FrameTime(f1, fps));
      DeleteKeysInRange(map.channelId, FrameTime(g0, fps), FrameTime(g1, fps));
      for (CKeySnapshot &key : keys.keys)
        key.time = MoveKeyTime(key.time, d, fps);
      WriteKeys(keys.keys, map.channelId);
    }

    std::unique_ptr<CHistoryState> after = MakeWeightState(kAfterMoveState);
    AddKeySnapshot(instance->characters, f0, f1, *after);
    AddKeySnapshot(instance->characters, g0, g1, *after);
    history.Push(std::move(after));
    // The move pushes its own pair of states instead of calling CommitHistory, so the buttons are
    // redrawn here.
    DrawHistoryButtons();
    UpdateGhosting();
    SendRefresh();
  }
  if (dialog.wrapper)
    dialog.wrapper->Destroy();
}

// --- The "Key Move" dialog -----------------------------------------------------------------------

int OnKeyMovePanelEvent(lwpanel::CLWPanel *panel) {
  if (panel && panel->GetEvent() == lwpanel::PanelEvent::Draw)
    panel->ReleaseMouse();
  return 1;
}

void CKeyMoveDialog::Create() {
  if (!wrapper)
    return;
  // The controls are addressed by position afterwards: Ask uses 0, 1 and 2 for first frame, last
  // frame and offset, so the order of these calls must match its arrays.
  auto number = [&](const char *label) {
    lwpanel::g_ctlDesc = {};
    lwpanel::g_ctlDesc.generic = {LWT_INTEGER, 0};
    return wrapper->AddControl("NumControl", label, 1, this, nullptr);
  };
  lwpanel::CLWctl *range = number("Range");
  lwpanel::CLWctl *to = number("~");
  lwpanel::CLWctl *offset = number("Offset");
  if (range) {
    range->SetPosModes(lwpanel::PosMode::Offset, lwpanel::PosMode::Offset);
    range->SetX(8);
    range->SetY(4);
  }
  if (to) {
    to->SetAnchor(range);
    to->SetPosModes(lwpanel::PosMode::Follow, lwpanel::PosMode::AlignNear);
  }
  if (offset) {
    offset->SetAnchor(to);
    offset->SetPosModes(lwpanel::PosMode::Follow, lwpanel::PosMode::AlignNear);
    offset->SetMargins(0, 0, 4, 0);
  }
}

int CKeyMoveDialog::Ask(int32_t &first, int32_t &last, int32_t &offset) {
  if (!wrapper) {
    wrapper = std::make_unique<lwpanel::CLWPanel>();
    lwpanel::PanelDesc desc;
    desc.global = g_global;
    desc.title = "Key Move";
    desc.width = desc.minWidth = 380;
    desc.height = desc.minHeight = 72;
    desc.handler = OnKeyMovePanelEvent;
    desc.user = this;
    desc.openFlags = PANF_BLOCKING | PANF_CANCEL;
    if (wrapper->Create(desc)) {
      Create();
      wrapper->Relayout();
    }
  }
  // A failed Create leaves the wrapper without a panel, and it ends here as well.
  if (!wrapper->GetPanel() || wrapper->IsOpen())
    return 0;
  const int defaults[] = {1, 120, 1};
  for (uint32_t id = 0; id < 3; ++id)
    if (auto *c = dynamic_cast<lwpanel::CLWctl *>(wrapper->GetControlAt(id)))
      lwpanel::SetControlInt(c->GetControl(), CTL_VALUE, defaults[id]);
  const int result = wrapper->Open(this);
  // On cancel the outputs keep what the caller put in them.
  if (result == 0)
    return 0;
  int32_t *out[] = {&first, &last, &offset};
  for (uint32_t id = 0; id < 3; ++id) {
    auto *c = dynamic_cast<lwpanel::CLWctl *>(wrapper->GetControlAt(id));
    *out[id] = c ? lwpanel::GetControlInt(c->GetControl(), CTL_VALUE) : 0;
  }
  return result;
}

} // namespace lwp::poseclip
