#include "ItemNames.h"

#include "../common/TextFunctions.h"

#include <functional>
#include <unordered_map>

namespace lwp::csp {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether a version tag (an underscore, v or V, one or more digits) starts at `at`; `end` is the
// position after its digits.
bool TagAt(std::string_view name, size_t at, size_t &end) {
  if (at + 2 >= name.size() || name[at] != '_' || (name[at + 1] != 'v' && name[at + 1] != 'V'))
    return false;
  end = at + 2;
  while (end < name.size() && IsDigit(name[end]))
    ++end;
  return end > at + 2;
}

// A name of the form stem, tag, colon, rest (stem and rest not empty, no line break anywhere);
// with several candidates the last tag counts, as greedy matching takes it. A tag begins a
// character: the second byte of a two-byte character is no underscore.
bool SplitNamespacedTag(std::string_view name, std::string_view &stem, std::string_view &after) {
  if (name.empty() || lw::HasLineBreak(name))
    return false;
  size_t found = 0, foundEnd = 0;
  for (size_t at = lw::CharLength(name, 0); at < name.size(); at += lw::CharLength(name, at)) {
    size_t end = 0;
    if (TagAt(name, at, end) && end + 1 < name.size() && name[end] == ':') {
      found = at;
      foundEnd = end;
    }
  }
  if (found == 0)
    return false;
  stem = name.substr(0, found);
  after = name.substr(foundEnd + 1);
  return true;
}

// A name of the form stem, tag at its very end (stem not empty, no line break anywhere).
bool SplitPlainTag(std::string_view name, std::string_view &stem) {
  size_t digits = name.size();
  while (digits > 0 && IsDigit(name[digits - 1]))
    --digits;
  size_t end = 0;
  if (digits < 3 || !TagAt(name, digits - 2, end) || end != name.size() ||
      !lw::IsCharStart(name, digits - 2) || lw::HasLineBreak(name))
    return false;
  stem = name.substr(0, digits - 2);
  return true;
}

} // namespace

CWantedName::CWantedName(std::string_view wanted) : m_text(wanted) {
  std::string_view stem, after;
  if (SplitNamespacedTag(m_text, stem, after)) {
    m_form = Form::Namespaced;
    m_stem = stem;
    m_after = after;
  } else if (SplitPlainTag(m_text, stem)) {
    m_form = Form::Tagged;
    m_stem = stem;
  }
}

bool CWantedName::Matches(std::string_view itemName) const {
  std::string_view stem, after;
  switch (m_form) {
  case Form::Plain:
    return itemName == m_text;
  case Form::Namespaced:
    return SplitNamespacedTag(itemName, stem, after) && stem == m_stem && after == m_after;
  case Form::Tagged:
    return SplitPlainTag(itemName, stem) && stem == m_stem;
  }
  return false;
}

bool IsSameItemName(const std::string &wanted, const std::string &itemName) {
  return CWantedName(wanted).Matches(itemName);
}

std::string StripNumberSuffix(const std::string &name) {
  const size_t close = name.rfind(')');
  if (close == std::string::npos)
    return name;
  const size_t open = name.rfind('(', close);
  if (open == std::string::npos || open == 0 || name[open - 1] != ' ')
    return name;
  return name.substr(0, open - 1);
}

// --- Scene lookups -------------------------------------------------------------------------------

namespace {

uint32_t LowBits(LWItemID item) {
  return uint32_t(reinterpret_cast<uintptr_t>(item));
}

} // namespace

const char *HostItemName(LWItemID item) {
  return g_itemInfo && item ? g_itemInfo->name(item) : nullptr;
}

std::string ItemName(LWItemID item) {
  const char *name = HostItemName(item);
  return name ? name : "";
}

LWItemID FindItemByVersionedName(const char *name) {
  if (!name)
    return nullptr;
  std::vector<CItemLookup> lookup{CItemLookup(std::string_view(name))};
  FindItems(lookup);
  return lookup.front().found;
}

LWItemID FindItemById(uint32_t id) {
  std::vector<CItemLookup> lookup{CItemLookup(id)};
  FindItems(lookup);
  return lookup.front().found;
}

namespace {

// The standard text hash under a name of its own: libstdc++ searches a table keyed by the
// standard string hash linearly, comparing every key, while it holds up to 20 entries (a run of
// 20 lines would compare each scene item's name 20 times); with this one every look-up hashes.
struct NameHash {
  size_t operator()(std::string_view text) const noexcept {
    return std::hash<std::string_view>{}(text);
  }
};

} // namespace

void FindItems(std::vector<CItemLookup> &lookups) {
  // Names without a tag match only themselves: they are found through a table, each item's
  // name hashed once; tagged names and ids are tried one by one.
  std::unordered_map<std::string_view, std::vector<CItemLookup *>, NameHash> exact;
  std::vector<CItemLookup *> others;
  for (CItemLookup &l : lookups) {
    l.found = nullptr;
    if (!l.byId && l.wanted.IsExact())
      exact[l.wanted.Text()].push_back(&l);
    else
      others.push_back(&l);
  }
  size_t openByName = lookups.size() - others.size(), open = lookups.size();
  for (const CItemLookup *l : others)
    openByName += !l->byId;
  if (open == 0)
    return;
  ForEachSceneItem([&](LWItemID item) {
    const char *name = openByName ? HostItemName(item) : nullptr;
    const std::string_view itemName = name ? name : "";
    if (name && !exact.empty())
      if (const auto same = exact.find(itemName); same != exact.end()) {
        for (CItemLookup *l : same->second)
          l->found = item;
        open -= same->second.size();
        openByName -= same->second.size();
        exact.erase(same);
      }
    for (CItemLookup *l : others) {
      if (l->found || !(l->byId ? LowBits(item) == l->id : name && l->wanted.Matches(itemName)))
        continue;
      l->found = item;
      --open;
      openByName -= !l->byId;
    }
    return open == 0;
  });
}

} // namespace lwp::csp
