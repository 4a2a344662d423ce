// Items named by button lines and the clones of a rig: the scene-wide name and id lookups, the
// clone table of a tab and the rewriting of a button's lines for one clone.
#pragma once

#include "CharSelectRecords.h"

#include "../common/CPtrArray.h"
#include "../common/CStr.h"
#include "../common/lwtool2.h"

#include <lwrender.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lwp::csp {

// The command words whose lines are rewritten for a clone.
extern const char *const kCloneKeywords[8];

// One row of the words that may be rewritten with a numeric item id: {from, to}.
struct CCloneRename {
  const char *from;
  const char *to;
};
// Six rows and an empty end row.
extern const CCloneRename kCloneRenameTable[7];

// The item's host name; null when the host gives none (a stale handle), which matches no name.
const char *HostItemName(LWItemID item);
// The same, reading a missing name as "".
std::string ItemName(LWItemID item);

// Calls visit(item) for every object, each followed by its bones, then every light and every
// camera, in host order, until visit returns true.
template <class F> void ForEachSceneItem(F &&visit);

// The first item, in the order of ForEachSceneItem, for which IsSameItemName(name, its name)
// holds; null for a null name or when nothing matches. Items without a host name never match.
LWItemID FindItemByVersionedName(const char *name);

// The scene item whose handle's low 32 bits are `id`, in the order of ForEachSceneItem; null
// when no item has it.
LWItemID FindItemById(uint32_t id);

// Index of the first handle of the clone whose host name with its number suffix cut equals
// `name` byte for byte; -1 when none. Handles the host no longer names are passed over.
int FindCloneItem(const std::vector<ItemId> &clone, const std::string &name);

// The line with its quoted name (opening quote at q1, closing quote at q2) replaced by the item's
// id as "0x%x", when the line begins with a word of kCloneRenameTable (which it then renames);
// the empty text for every other line.
std::string RewriteLineWithItemId(const std::string &line, LWItemID item, size_t q1, size_t q2);

// One line for each of the button's lines, in order, into `lines` (emptied first): lines of the
// clone keywords name the matching item of clone `cloneIndex`; every other line, and every line
// when the index is outside the clone table, is copied unchanged.
void RewriteCommandsForClone(const CTab &tab, const CButton &button, int cloneIndex,
                             CPtrArray<CStr> &lines);

// --- Implementation of the template -------------------------------------------------------------

template <class F> void ForEachSceneItem(F &&visit) {
  if (!g_itemInfo)
    return;
  for (LWItemID object = g_itemInfo->first(LWI_OBJECT, nullptr); object;
       object = g_itemInfo->next(object)) {
    if (visit(object))
      return;
    for (LWItemID bone = g_itemInfo->first(LWI_BONE, object); bone; bone = g_itemInfo->next(bone))
      if (visit(bone))
        return;
  }
  for (int type : {LWI_LIGHT, LWI_CAMERA})
    for (LWItemID item = g_itemInfo->first(type, nullptr); item; item = g_itemInfo->next(item))
      if (visit(item))
        return;
}

} // namespace lwp::csp
