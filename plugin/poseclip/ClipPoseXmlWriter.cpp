#include "ClipPoseXml.h"

#include "../common/lwtool2.h"
#include "../platform/Files.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unordered_set>

namespace lwp::poseclip {

namespace {

const char *const kDataWords[] = {"", "All", "Character", "ClipSet", "Pose"};

// The three characters XML reserves in attribute values become entity references. The bytes of
// a double-byte character never take these values, so bytes are escaped one by one.
std::string Escape(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '"':
      out += "&quot;";
      break;
    default:
      out += c;
      break;
    }
  }
  return out;
}

std::string Tabs(int depth) {
  return std::string(static_cast<size_t>(depth), '\t');
}

// The host name of the nearest item above the bone that is not a bone; empty when there is none.
std::string BoneObjectName(LWItemID bone) {
  std::unordered_set<LWItemID> seen; // a broken parent chain ends instead of looping
  LWItemID item = bone;
  while (item && g_itemInfo->type(item) == LWI_BONE && seen.insert(item).second)
    item = g_itemInfo->parent(item);
  if (!item || g_itemInfo->type(item) == LWI_BONE)
    return {};
  const char *name = g_itemInfo->name(item);
  return name ? name : "";
}

// The object name the binding is written with; false when it has none. A handle that names no
// scene item any more (its rig was removed) would read as no bone and lose the object that tells
// the bone from the same-named bones of other rigs: the stored name is kept instead.
bool WrittenObjectName(CClipPoseText &out, const CBindMap &map, std::string &object) {
  if (!map.itemId || !out.InScene(map.itemId)) {
    object = map.object;
    return !object.empty();
  }
  if (lw::GetItemKind(map.itemId) != lw::ItemKind::Bone)
    return false;
  object = BoneObjectName(map.itemId);
  return true;
}

bool AppendMap(CClipPoseText &out, const CBindMap &map) {
  std::string object;
  const bool withObject = WrittenObjectName(out, map, object);
  if (object.size() > kMaxTextBytes) {
    out.refusedName = object;
    return false;
  }
  out.bytes += Tabs(6) + "<map item=\"" + Escape(map.item) + "\" channel=\"" + Escape(map.channel);
  if (withObject)
    out.bytes += "\" object=\"" + Escape(object);
  out.bytes +=
      "\" base=\"" + FormatFixed10(map.base) + "\" scale=\"" + FormatFixed10(map.scale) + "\"/>\n";
  return true;
}

// A file beside `path` that does not exist yet; empty when none is found.
std::string NewFileBeside(const std::string &path) {
  for (int n = 0; n < 100; ++n) {
    const std::string name = path + ".new" + (n ? std::to_string(n) : "");
    if (!plat::FileExists(name))
      return name;
  }
  return {};
}

} // namespace

// --- Numbers -------------------------------------------------------------------------------------

std::string FormatFixed10(double value) {
  if (!std::isfinite(value))
    value = 0.0;
  char buffer[400]; // the largest double has 309 digits before the point
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 10);
  if (error != std::errc())
    return "0.0000000000";
  return std::string(buffer, end);
}

// --- Element writers ---------------------------------------------------------------------------

bool CClipPoseText::InScene(LWItemID item) {
  if (!m_sceneRead) {
    const std::vector<LWItemID> items = lw::GetSceneItems();
    m_sceneItems.insert(items.begin(), items.end());
    m_sceneRead = true;
  }
  return m_sceneItems.count(item) != 0;
}

int WriteClipSetXml(CClipPoseText &out, const CClipSet &clipSet) {
  out.bytes += Tabs(4) + "<clipset name=\"" + Escape(clipSet.name) + "\">\n";
  for (const BindList &maps : clipSet.cloneMaps) {
    out.bytes += Tabs(5) + "<binddata>\n";
    for (const CBindMap &map : maps)
      if (!AppendMap(out, map))
        return 0;
    out.bytes += Tabs(5) + "</binddata>\n";
  }
  for (const CClipData &pose : clipSet.poses) {
    out.bytes += Tabs(5) + "<clipdata name=\"" + Escape(pose.name) + "\">\n";
    for (const double value : pose.values)
      out.bytes +=
          Tabs(6) + "<fcurve><key frame=\"0\" value=\"" + FormatFixed10(value) + "\"/></fcurve>\n";
    out.bytes += Tabs(5) + "</clipdata>\n";
  }
  out.bytes += Tabs(4) + "</clipset>\n";
  return 1;
}

int WriteCharacterXml(CClipPoseText &out, const CPoseCharacter &character) {
  out.bytes += Tabs(2) + "<character name=\"" + Escape(character.names.front()) + "\" clone=\"" +
               std::to_string(character.names.size()) + "\">\n";
  for (size_t i = 1; i < character.names.size(); ++i)
    out.bytes += Tabs(3) + "<clone name=\"" + Escape(character.names[i]) + "\"/>\n";
  for (const CClipSet &clipSet : character.clipSets)
    if (!WriteClipSetXml(out, clipSet))
      return 0;
  out.bytes += Tabs(2) + "</character>\n";
  return 1;
}

// --- Files ---------------------------------------------------------------------------------------

CClipPoseText ClipPoseFileText(EDataKind kind, const CharacterList &characters) {
  CClipPoseText out;
  out.bytes = std::string("<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\n<docroot>\n") +
              Tabs(1) + "<category type=\"clipPose\" data=\"" + kDataWords[kind] + "\" format=\"" +
              kClipPoseFormat + "\">\n";
  for (const CPoseCharacter &character : characters)
    if (!WriteCharacterXml(out, character))
      return out;
  out.bytes += Tabs(1) + "</category>\n</docroot>\n<!--EOF-->";
  return out;
}

CPoseCharacter UnnamedCharacter(const CClipSet &clipSet, const CClipData *onlyPose) {
  CPoseCharacter character;
  if (!onlyPose) {
    character.clipSets.push_back(clipSet);
    return character;
  }
  CClipSet &copy = character.clipSets.emplace_back();
  copy.name = clipSet.name;
  copy.cloneMaps = clipSet.cloneMaps;
  copy.poses.push_back(*onlyPose);
  return character;
}

bool WriteClipPoseFile(const std::string &path, EDataKind kind, const CharacterList &characters) {
  const CClipPoseText text = ClipPoseFileText(kind, characters);
  if (text.Refused()) {
    lw::ReportError("clipPose file not saved, an object name is longer than 511 bytes: " + path);
    return false;
  }
  const std::string beside = NewFileBeside(path);
  bool opened = false;
  if (!beside.empty() && plat::WriteWholeFile(beside, text.bytes, opened) &&
      plat::MoveFileOver(beside, path))
    return true;
  // A file that cannot even be created (a missing folder, no rights) is the requester's answer
  // and gets no line; a write that started and failed does.
  if (opened) {
    plat::RemoveFile(beside);
    lw::ReportError("clipPose file not saved: " + path);
  }
  return false;
}

int SaveClipSetFile(const CClipSet &clipSet, const std::string &path) {
  return WriteClipPoseFile(path, kClipSetKind, {UnnamedCharacter(clipSet)}) ? 1 : 0;
}

int SavePoseFile(const CClipData &pose, const CClipSet &clipSet, const std::string &path) {
  return WriteClipPoseFile(path, kPose, {UnnamedCharacter(clipSet, &pose)}) ? 1 : 0;
}

} // namespace lwp::poseclip
