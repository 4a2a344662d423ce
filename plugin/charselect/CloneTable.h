// The clones of a rig: the clone table of a tab and the rewriting of a button's lines for one
// clone.
#pragma once

#include "CharSelectRecords.h"
#include "ItemNames.h"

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

} // namespace lwp::csp
