// The command executor and the handlers of the button command language. Every host command of
// a handler goes straight to the host's command function, so a refusal is silent; only the
// restoring of the selection goes through the toolkit and writes its error line.
#include "ButtonCommands.h"

#include "CommandTokens.h"
#include "ItemNames.h"
#include "View.h"

#include "../common/lwtool2.h"

#include <lwchannel.h>
#include <lwenvel.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace lwp::csp {

const CCommandRow kCommandTable[kCommandCount] = {
    {"selectByName", CView::ExecSelectByName, "selectByName \"item\""},
    {"addSelectByName", CView::ExecAddSelectByName, "addSelectByName \"item\""},
    {"setKeyAtCurrent", CView::ExecSetKeyAtCurrent,
     "setKeyAtCurrent \"item\" \"channel\" \"value\""},
    {"openMCPanel", CView::ExecOpenMCPanel, "openMCPanel \"item\""},
    {"selectTab", CView::ExecSelectTab, "selectTab \"self\" \"tabname\""},
    {"toggleItemVisibility", CView::ExecToggleItemVisibility,
     "toggleItemVisibility false \"item\""},
    {"toggleMeshVisibility", CView::ExecToggleMeshVisibility, "toggleMeshVisibility true \"item\""},
    {"toggleNullVisibility", CView::ExecToggleNullVisibility, "toggleNullVisibility true \"item\""},
    {"toggleBoneVisibility", CView::ExecToggleBoneVisibility, "toggleBoneVisibility true \"item\""},
    {"displayPatchLevel", CView::ExecDisplayPatchLevel, "displayPatchLevel true \"item\" 0"},
    {"GraphEditor", nullptr, "GraphEditor 1"},
    {"ItemActive", nullptr, "ItemActive"},
    {"Reset", nullptr, "Reset"},
    {"setKeyValue", CView::ExecSetKeyValue, "setKeyValue \"item\" \"bone\" \"channel\" \"value\""},
    {"KZ:PoseClipOpen", CView::ExecPoseClipOpen, "KZ:PoseClipOpen \"character\" \"set\""},
};

namespace {

constexpr uint32_t kShift = 2;
constexpr uint32_t kRightButton = 0x60;

// Sends a line straight to the host; true when accepted.
bool Send(const std::string &line) {
  return g_commandFunc && g_commandFunc(line.c_str()) != 0;
}

bool SendItem(const char *word, LWItemID item) {
  return Send(lw::Format("%s 0x%x", word, unsigned(reinterpret_cast<uintptr_t>(item))));
}

enum class ItemRead { Name, NameOrId, ExactName };

// The lookup of an item token read as name or id: a name when the rest of the line holds a
// double quote anywhere, else a hexadecimal id.
CItemLookup NameOrIdLookup(const char *token, const char *rest) {
  if (std::strchr(rest, '"'))
    return CItemLookup(std::string_view(token));
  return CItemLookup(ParseHexItemId(token));
}

// The item that the token names, read the handler's way; null when none.
LWItemID ReadItem(const char *token, const char *rest, ItemRead how) {
  switch (how) {
  case ItemRead::Name:
    return FindItemByVersionedName(token);
  case ItemRead::NameOrId: {
    std::vector<CItemLookup> lookup{NameOrIdLookup(token, rest)};
    FindItems(lookup);
    return lookup.front().found;
  }
  case ItemRead::ExactName:
    return *token ? lw::FindItemByName(token) : nullptr;
  }
  return nullptr;
}

int ItemType(LWItemID item) {
  return g_itemInfo ? g_itemInfo->type(item) : -1;
}

// --- Visibility and patch-level family ---------------------------------------------------------

struct CVisibilityRule {
  ItemRead read;
  std::function<bool(LWItemID)> keep; // which targets of the list stay
  bool objectsShowAsSeven;            // objects show with 7, other items with 1
  bool activeStep;                    // keep the active bit in step (never for bones)
};

// The item, and with the flag each child not yet listed followed by its descendants.
std::vector<LWItemID> Targets(LWItemID item, bool withDescendants) {
  std::vector<LWItemID> targets{item};
  if (!withDescendants)
    return targets;
  LWItemInfo &info = lw::ItemInfo();
  for (LWItemID child = info.firstChild(item); child; child = info.nextChild(item, child)) {
    bool listed = false;
    for (LWItemID t : targets)
      listed = listed || t == child;
    if (!listed)
      targets.push_back(child);
    lw::AppendDescendants(targets, child);
  }
  return targets;
}

std::vector<LWItemID> Kept(const std::vector<LWItemID> &targets,
                           const std::function<bool(LWItemID)> &keep) {
  std::vector<LWItemID> kept;
  for (LWItemID t : targets)
    if (keep(t))
      kept.push_back(t);
  return kept;
}

void ToggleVisibility(const char *rest, const CVisibilityRule &rule) {
  char flag[kTokenSize], name[kTokenSize];
  const char *after = ReadToken(flag, rest);
  if (!after || !ReadToken(name, after))
    return;
  const LWItemID item = ReadItem(name, rest, rule.read);
  if (!item)
    return;
  std::vector<LWItemID> saved;
  lw::AppendSelectedItems(saved);
  const std::vector<LWItemID> targets = Kept(Targets(item, IsTrueFlag(flag)), rule.keep);
  if (!targets.empty()) {
    const bool visible = lw::RequestInterfaceInfo().itemVis(targets[0]) != 0;
    for (LWItemID target : targets) {
      const bool active = (lw::ItemInfo().flags(target) & LWITEMF_ACTIVE) != 0;
      if (!SendItem("SelectItem", target))
        continue;
      const int shown = rule.objectsShowAsSeven && ItemType(target) == LWI_OBJECT ? 7 : 1;
      if (!Send(lw::Format("ItemVisibility %d", visible ? 0 : shown)))
        continue;
      if (rule.activeStep && ItemType(target) != LWI_BONE && active == visible)
        Send("ItemActive");
    }
  }
  lw::SelectItems(saved);
}

bool IsBone(LWItemID item) {
  return ItemType(item) == LWI_BONE;
}
bool IsNull(LWItemID item) {
  return ItemType(item) == LWI_OBJECT && lw::IsNullObject(item);
}
bool IsMesh(LWItemID item) {
  return lw::IsMeshObject(item);
}
bool Any(LWItemID) {
  return true;
}

// selectByName for its item (null: nothing).
void SelectItemByLine(LWItemID item, uint32_t q, int32_t toggle) {
  if (!item)
    return;
  const bool shift = (q & kShift) != 0;
  if ((q & kRightButton) == kRightButton) {
    std::vector<LWItemID> targets{item};
    lw::AppendDescendantsOfType(targets, item);
    for (size_t i = targets.size(); i-- > 0;) {
      const bool first = i + 1 == targets.size();
      if (!SendItem(first && !shift ? "SelectItem" : "AddToSelection", targets[i]))
        return;
    }
    return;
  }
  const bool removes = toggle == 1 && (lw::RequestInterfaceInfo().itemFlags(item) & 1) != 0;
  SendItem(shift ? (removes ? "RemoveFromSelection" : "AddToSelection") : "SelectItem", item);
}

void SelectByName(const char *rest, uint32_t q, int32_t toggle) {
  char name[kTokenSize];
  if (ReadToken(name, rest))
    SelectItemByLine(ReadItem(name, rest, ItemRead::NameOrId), q, toggle);
}

// The key value token as the C library reads a double; 0 for no number.
double ReadValue(const char *token) {
  return std::strtod(token, nullptr);
}

// The current time of "LW Time Info", asked afresh. When the host refuses it, the toolkit's error
// line is written and lw::ex::CBaseEx thrown: no key is made at a guessed time.
double FreshTime() {
  const char request[] = "g_global( LWTIMEINFO_GLOBAL, GFUSE_TRANSIENT )";
  const auto *info =
      g_global ? static_cast<LWTimeInfo *>(g_global(LWTIMEINFO_GLOBAL, GFUSE_TRANSIENT)) : nullptr;
  if (!info) {
    lw::ReportError(request);
    throw lw::ex::CBaseEx(request);
  }
  return info->time;
}

// A value that is not finite (nan, inf, 1e999) creates no key.
void CreateKey(LWChannelID channel, double value, double time) {
  if (!std::isfinite(value))
    return;
  LWEnvelopeID envelope = channel ? lw::ChannelInfo().channelEnvelope(channel) : nullptr;
  if (envelope)
    lw::EnvelopeFuncs().createKey(envelope, time, value);
}

// The channel a setKeyValue token names in the target's channel group.
LWChannelID FindKeyValueChannel(LWItemID target, const std::string &token) {
  LWChanGroupID group = lw::ItemInfo().chanGroup(target);
  if (!group)
    return nullptr;
  if (lw::GetChannelKind(token) != lw::ChannelKind::Morph)
    return lw::FindChannelInGroup(token, group);
  const size_t dot = token.find('.');
  if (dot == std::string::npos)
    return nullptr;
  const std::string groupName = token.substr(0, dot), channelName = token.substr(dot + 1);
  LWChannelInfo &channels = lw::ChannelInfo();
  const char *own = channels.groupName(group);
  if (!own || groupName != own) {
    LWChanGroupID sub = nullptr;
    do {
      sub = channels.nextGroup(group, sub);
    } while (sub && groupName != (channels.groupName(sub) ? channels.groupName(sub) : ""));
    group = sub;
  }
  return group ? lw::FindChannelInGroup(channelName, group) : nullptr;
}

} // namespace

// --- Executor ------------------------------------------------------------------------------------

namespace {

// A line as the executor reads it: its handler row (null for a host line or a skipped line) and
// the rest after its first word.
struct CLine {
  std::string text;
  bool skipped = false; // empty, no first word, or a comment
  const CCommandRow *row = nullptr;
  const char *rest = nullptr; // into text
  bool selects = false;       // selectByName or addSelectByName
  int lookup = -1;            // its item's lookup in the run, -1 for none
};

void ReadLine(CLine &line) {
  char word[kTokenSize];
  line.rest = line.text.empty() ? nullptr : ReadToken(word, line.text.c_str());
  line.skipped = !line.rest || std::strncmp(word, "//", 2) == 0;
  if (line.skipped)
    return;
  for (const CCommandRow &r : kCommandTable)
    if (!line.row && r.handler && std::strcmp(r.word, word) == 0)
      line.row = &r;
  line.selects = line.row && (line.row->handler == CView::ExecSelectByName ||
                              line.row->handler == CView::ExecAddSelectByName);
}

// Finds the items of the run of selecting lines (skipped lines may lie between them) that starts
// at `first`, in one scene walk; the lines' commands name no items, so each finds the item its
// own search would. Returns the end of the run.
size_t FindRunItems(std::vector<CLine> &lines, size_t first, std::vector<CItemLookup> &lookups) {
  lookups.clear();
  size_t end = first;
  for (; end < lines.size() && (lines[end].skipped || lines[end].selects); ++end) {
    CLine &line = lines[end];
    char name[kTokenSize];
    if (line.selects && ReadToken(name, line.rest)) {
      line.lookup = int(lookups.size());
      lookups.push_back(NameOrIdLookup(name, line.rest));
    }
  }
  FindItems(lookups);
  return end;
}

} // namespace

void CView::ExecuteCommands(CView *view, const CPtrArray<CStr> &lines, uint32_t qualifiers,
                            int32_t toggle) {
  // A line may destroy the instance that owns the lines and the view: they are copied first.
  std::vector<CLine> read(lines.GetCount());
  for (uint32_t i = 0; i < lines.GetCount(); ++i) {
    read[i].text = lines.GetAt(i).Text();
    ReadLine(read[i]);
  }
  std::vector<CItemLookup> lookups;
  size_t runEnd = 0;
  const lw::CLiveGuard alive = view ? view->Guard() : lw::CLiveGuard();
  for (size_t i = 0; i < read.size(); ++i) {
    if (view && !alive)
      return;
    const CLine &line = read[i];
    if (line.skipped)
      continue;
    if (line.selects) {
      if (i >= runEnd)
        runEnd = FindRunItems(read, i, lookups);
      const uint32_t q =
          line.row->handler == ExecAddSelectByName ? qualifiers | kShift : qualifiers;
      if (line.lookup >= 0)
        SelectItemByLine(lookups[size_t(line.lookup)].found, q, toggle);
    } else if (line.row) {
      line.row->handler(view, line.rest, qualifiers, toggle);
    } else {
      Send(line.text);
    }
  }
}

// --- Handlers ------------------------------------------------------------------------------------

void CView::ExecSelectByName(CView *, const char *rest, uint32_t q, int32_t toggle) {
  SelectByName(rest, q, toggle);
}

void CView::ExecAddSelectByName(CView *, const char *rest, uint32_t q, int32_t toggle) {
  SelectByName(rest, q | kShift, toggle);
}

void CView::ExecSetKeyAtCurrent(CView *, const char *rest, uint32_t, int32_t) {
  char name[kTokenSize], channel[kTokenSize], value[kTokenSize];
  const char *after = ReadToken(name, rest);
  if (!after)
    return;
  const LWItemID item = ReadItem(name, rest, ItemRead::NameOrId);
  if (!item)
    return;
  const char *afterChannel = ReadToken(channel, after);
  if (!afterChannel)
    return;
  LWChanGroupID group = lw::ItemInfo().chanGroup(item);
  LWChannelID found = group ? lw::FindChannelInGroup(channel, group) : nullptr;
  if (!found || !ReadToken(value, afterChannel))
    return;
  CreateKey(found, ReadValue(value), lw::TimeInfo().time);
}

void CView::ExecSetKeyValue(CView *, const char *rest, uint32_t, int32_t) {
  char name[kTokenSize], bone[kTokenSize], channel[kTokenSize], value[kTokenSize];
  const char *p = ReadToken(name, rest);
  if (!p)
    return;
  LWItemID target = ReadItem(name, rest, ItemRead::ExactName);
  if (!target || !(p = ReadToken(bone, p)))
    return;
  if (*bone && !(target = lw::FindBoneByName(bone, target)))
    return;
  if (!(p = ReadToken(channel, p)))
    return;
  LWChannelID found = FindKeyValueChannel(target, channel);
  if (!found || !ReadToken(value, p))
    return;
  CreateKey(found, ReadValue(value), FreshTime());
}

void CView::ExecOpenMCPanel(CView *, const char *rest, uint32_t, int32_t) {
  char name[kTokenSize];
  if (!ReadToken(name, rest))
    return;
  const LWItemID item = ReadItem(name, rest, ItemRead::Name);
  if (!item)
    return;
  int slot = 1;
  for (;; ++slot) {
    const char *server = lw::ItemInfo().server(item, "DisplacementHandler", slot);
    if (!server)
      return;
    if (std::strcmp(server, "LW_MorphMixer") == 0)
      break;
  }
  std::vector<LWItemID> saved;
  lw::AppendSelectedItems(saved);
  if (SendItem("SelectItem", item))
    Send(lw::Format("EditServer %s %d", "DisplacementHandler", slot));
  lw::SelectItems(saved);
}

void CView::ExecSelectTab(CView *view, const char *rest, uint32_t, int32_t) {
  char characterName[kTokenSize], tabName[kTokenSize];
  const char *p = ReadToken(characterName, rest);
  if (!view || !p || !ReadToken(tabName, p) || !view->characters)
    return;
  CharacterList &characters = *view->characters;
  // "self" is the current character itself, never another one of the same name.
  const bool self = std::strcmp(characterName, "self") == 0;
  const int32_t current = view->currentCharacter;
  if (self && (current < 0 || uint32_t(current) >= characters.GetCount()))
    return;
  const uint32_t first = self ? uint32_t(current) : 0;
  const uint32_t end = self ? first + 1 : characters.GetCount();
  for (uint32_t c = first; c < end; ++c) {
    const CCharacter &character = characters.GetAt(c);
    if (!self && std::strcmp(characterName, character.name.Text()) != 0)
      continue;
    for (uint32_t t = 0; t < character.tabs.GetCount(); ++t)
      if (std::strcmp(character.tabs.GetAt(t).name.Text(), tabName) == 0) {
        view->SelectCharacterTab(int32_t(c), int32_t(t));
        return;
      }
  }
}

void CView::ExecToggleItemVisibility(CView *, const char *rest, uint32_t, int32_t) {
  ToggleVisibility(rest, {ItemRead::NameOrId, Any, true, true});
}

void CView::ExecToggleMeshVisibility(CView *, const char *rest, uint32_t, int32_t) {
  ToggleVisibility(rest, {ItemRead::Name, IsMesh, true, true});
}

void CView::ExecToggleNullVisibility(CView *, const char *rest, uint32_t, int32_t) {
  ToggleVisibility(rest, {ItemRead::Name, IsNull, true, true});
}

void CView::ExecToggleBoneVisibility(CView *, const char *rest, uint32_t, int32_t) {
  ToggleVisibility(rest, {ItemRead::NameOrId, IsBone, false, false});
}

void CView::ExecDisplayPatchLevel(CView *, const char *rest, uint32_t, int32_t) {
  char flag[kTokenSize], name[kTokenSize], level[kTokenSize];
  const char *p = ReadToken(flag, rest);
  const char *afterName = p ? ReadToken(name, p) : nullptr;
  if (!afterName)
    return;
  const LWItemID item = ReadItem(name, p, ItemRead::Name);
  if (!item || !ReadToken(level, afterName))
    return;
  const int display = std::atoi(level);
  if (display < 0)
    return;
  std::vector<LWItemID> saved;
  lw::AppendSelectedItems(saved);
  for (LWItemID target : Kept(Targets(item, IsTrueFlag(flag)), IsMesh)) {
    int current = 0, render = 0;
    lw::ObjectInfo().patchLevel(target, &current, &render);
    if (SendItem("SelectItem", target))
      Send(lw::Format("SubPatchLevel %d %d", display, render));
  }
  lw::SelectItems(saved);
}

void CView::ExecPoseClipOpen(CView *, const char *rest, uint32_t, int32_t) {
  Send(std::string("Generic_KZ:PoseClipOpen ") + rest);
}

} // namespace lwp::csp
