/*
 * Finds the clones of a rig in the scene and redirects button command lines to one of them.
 * RegisterCloneBase takes a base name and item type from the selection, and GatherClones turns
 * them into the tab's table, one row of item handles for each clone. RewriteCommandsForClone later
 * picks a row by index and passes each line to RewriteLine, which looks up the quoted name in that
 * row and puts the clone's own item in its place.
 */
#include "CloneTable.h"

#include "ItemNames.h"

#include <cstdio>
#include <cstring>

namespace lwp::csp {

const char *const kCloneKeywords[8] = {
    "selectByName",         "addSelectByName",      "openMCPanel",          "toggleItemVisibility",
    "toggleMeshVisibility", "toggleNullVisibility", "toggleBoneVisibility", "displayPatchLevel",
};

const CCloneRename kCloneRenameTable[7] = {
    {"SelectByName", "SelectItem"},
    {"selectByName", "selectByName"},
    {"addSelectByName", "addSelectByName"},
    {"setKeyAtCurrent", "setKeyAtCurrent"},
    {"toggleItemVisibility", "toggleItemVisibility"},
    {"toggleBoneVisibility", "toggleBoneVisibility"},
    {nullptr, nullptr},
};

namespace {

bool StartsWith(const std::string &text, const char *prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Keeps the low 32 bits of the handle, which is also what ParseHexItemId keeps when it reads an
// id.
uint32_t LowBits(LWItemID item) {
  return uint32_t(reinterpret_cast<uintptr_t>(item));
}

} // namespace

int FindCloneItem(const std::vector<ItemId> &clone, const std::string &name) {
  for (size_t i = 0; i < clone.size(); ++i) {
    const char *itemName = HostItemName(static_cast<LWItemID>(clone[i]));
    if (itemName && StripNumberSuffix(itemName) == name)
      return int(i);
  }
  return -1;
}

std::string RewriteLineWithItemId(const std::string &line, LWItemID item, size_t q1, size_t q2) {
  std::string head = line.substr(0, q1 + 1);
  const std::string tail = line.substr(q2);
  for (const CCloneRename *row = kCloneRenameTable; row->from; ++row) {
    if (!StartsWith(head, row->from))
      continue;
    head.replace(0, std::strlen(row->from), row->to);
    // Ten characters at most, "0x" and eight digits, plus the ending zero.
    char id[16];
    std::snprintf(id, sizeof id, "0x%x", LowBits(item));
    // Both quotes go, since an id stands bare: selectByName "Arm" with q1 = 13, q2 = 17 and an id
    // of 2a becomes selectByName 0x2a.
    return head.substr(0, head.size() - 1) + id + tail.substr(1);
  }
  return "";
}

namespace {

std::string RewriteLine(const std::string &line, const std::vector<ItemId> &clone) {
  bool keyword = false;
  for (const char *word : kCloneKeywords)
    keyword = keyword || StartsWith(line, word);
  if (!keyword)
    return line;
  const size_t q1 = line.find('"');
  const size_t q2 = q1 == std::string::npos ? q1 : line.find('"', q1 + 1);
  if (q2 == std::string::npos)
    return line;
  const int index = FindCloneItem(clone, line.substr(q1 + 1, q2 - q1 - 1));
  if (index < 0)
    return line;
  const LWItemID item = static_cast<LWItemID>(clone[size_t(index)]);
  // Bones are named by id, not by name. A keyword without a row in kCloneRenameTable, such as
  // openMCPanel, gives an empty line here.
  if (g_itemInfo->type(item) == LWI_BONE)
    return RewriteLineWithItemId(line, item, q1, q2);
  return line.substr(0, q1 + 1) + ItemName(item) + line.substr(q2);
}

} // namespace

void RewriteCommandsForClone(const CTab &tab, const CButton &button, int cloneIndex,
                             CPtrArray<CStr> &lines) {
  lines.SetSize(0);
  // RewriteLine uses g_itemInfo unchecked, so without it the lines are copied as they are.
  const bool inTable = cloneIndex >= 0 && size_t(cloneIndex) < tab.clones.size() && g_itemInfo;
  for (uint32_t i = 0; i < button.commands.GetCount(); ++i) {
    const std::string line = button.commands.GetAt(i).Text();
    const std::string out = inTable ? RewriteLine(line, tab.clones[size_t(cloneIndex)]) : line;
    lines.Add().Assign(out.c_str());
  }
}

// --- Clone table of a tab ------------------------------------------------------------------------

void CTab::GatherClones() {
  if (clone.IsEmpty() || !g_itemInfo)
    return;
  // Cleared after the checks above, so an empty base or a missing g_itemInfo leaves the old table
  // standing.
  clones.clear();
  const std::string base = clone.Text();
  for (LWItemID item = g_itemInfo->first(type, nullptr); item; item = g_itemInfo->next(item)) {
    if (!StartsWith(ItemName(item), base.c_str()))
      continue;
    std::vector<ItemId> members;
    for (LWItemID child : lw::GetChildItems(item, 1))
      members.push_back(child);
    // The item itself goes in last, so FindCloneItem tries its children first when names match.
    members.push_back(item);
    clones.push_back(std::move(members));
  }
}

void CTab::RegisterCloneBase() {
  const std::vector<LWItemID> selected = lw::GetSelectedItems();
  if (selected.empty() || !g_itemInfo || g_itemInfo->type(selected[0]) == LWI_BONE)
    return;
  // The added blank ends the base name: "Rig " accepts "Rig (2)" but refuses "Rigging" and a bare
  // "Rig". Base and type must both be set before GatherClones reads them.
  clone.Assign((StripNumberSuffix(ItemName(selected[0])) + " ").c_str());
  type = g_itemInfo->type(selected[0]);
  GatherClones();
}

} // namespace lwp::csp
