// Items as button command lines name them: matching names across version tags, cutting the
// duplicate number the host appends to cloned items, and the scene-wide lookups by name and id.
#pragma once

#include "../common/lwtool2.h"

#include <lwrender.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lwp::csp {

// A name wanted by a command line, read once for matching against many item names. A wanted
// name with a version tag (an underscore, v or V and digits at its end or right before a
// namespace colon) matches an item name that has a tag in the same place with any number; a
// wanted name without a tag matches only the identical name. Names compare byte for byte; a
// name holding a line break (CR or LF) has no tag. Matching scans each name once, copies nothing
// and needs no more stack for a longer name.
class CWantedName {
public:
  explicit CWantedName(std::string_view wanted);
  bool Matches(std::string_view itemName) const;
  // True when the wanted name has no tag, so that it matches only the identical name.
  bool IsExact() const { return m_form == Form::Plain; }
  const std::string &Text() const { return m_text; }

private:
  enum class Form { Plain, Tagged, Namespaced };
  Form m_form = Form::Plain;
  std::string m_text;  // the whole wanted name (Plain)
  std::string m_stem;  // before the tag
  std::string m_after; // after the namespace colon (Namespaced)
};

// CWantedName(wanted).Matches(itemName).
bool IsSameItemName(const std::string &wanted, const std::string &itemName);

// The name without a trailing duplicate number: text from the blank before the last "(" that
// precedes the last ")" on is cut ("Arm (2)" and "Arm (L) x" give "Arm"). Unchanged when there
// is no ")", no "(" before it, the "(" is the first character or no blank precedes it.
std::string StripNumberSuffix(const std::string &name);

// --- Scene lookups -------------------------------------------------------------------------------

// The item's host name; null when the host gives none (a stale handle), which matches no name.
const char *HostItemName(LWItemID item);
// The same, reading a missing name as "".
std::string ItemName(LWItemID item);

// Calls visit(item) for every object, each followed by its bones, then every light and every
// camera, in host order, until visit returns true. Throws as lw::ItemInfo when the last
// activation left the item service refused.
template <class F> void ForEachSceneItem(F &&visit);

// The first item, in the order of ForEachSceneItem, for which IsSameItemName(name, its name)
// holds; null for a null name or when nothing matches. Items without a host name never match.
LWItemID FindItemByVersionedName(const char *name);

// The scene item whose handle's low 32 bits are `id`, in the order of ForEachSceneItem; null
// when no item has it.
LWItemID FindItemById(uint32_t id);

// One item wanted by name (as FindItemByVersionedName) or by id (as FindItemById).
struct CItemLookup {
  CItemLookup(std::string_view name) : byId(false), wanted(name) {}
  CItemLookup(uint32_t itemId) : byId(true), wanted(""), id(itemId) {}
  bool byId;
  CWantedName wanted;
  uint32_t id = 0;
  LWItemID found = nullptr; // the result
};

// Finds every lookup's item in one walk of the scene, each exactly as its own search would;
// the walk ends when all are found.
void FindItems(std::vector<CItemLookup> &lookups);

// --- Implementation of the template -------------------------------------------------------------

template <class F> void ForEachSceneItem(F &&visit) {
  LWItemInfo &info = lw::ItemInfo();
  for (LWItemID object = info.first(LWI_OBJECT, nullptr); object; object = info.next(object)) {
    if (visit(object))
      return;
    for (LWItemID bone = info.first(LWI_BONE, object); bone; bone = info.next(bone))
      if (visit(bone))
        return;
  }
  for (int type : {LWI_LIGHT, LWI_CAMERA})
    for (LWItemID item = info.first(type, nullptr); item; item = info.next(item))
      if (visit(item))
        return;
}

} // namespace lwp::csp
