// The element index of a parsed document and the searches that find every element once.
#include "XmlDocument.h"

#include <algorithm>
#include <limits>

namespace plat {

// --- Index ---------------------------------------------------------------------------------------

bool CXmlIndex::Enter(const void *node, uint32_t name) {
  if (m_entries.size() >= std::numeric_limits<uint32_t>::max())
    return false;
  const auto position = static_cast<uint32_t>(m_entries.size());
  m_entries.push_back({node, position + 1, name});
  m_byName[name].push_back(position);
  m_open.push_back(position);
  return true;
}

void CXmlIndex::Leave() {
  m_entries[m_open.back()].end = static_cast<uint32_t>(m_entries.size());
  m_open.pop_back();
}

uint32_t CXmlIndex::NameNumber(std::u16string_view name) {
  if (const int64_t found = FindName(name); found >= 0)
    return static_cast<uint32_t>(found);
  m_names.emplace_back(name);
  m_byName.emplace_back();
  return static_cast<uint32_t>(m_names.size() - 1);
}

int64_t CXmlIndex::FindName(std::u16string_view name) const {
  // A document names few kinds of elements; the most recent name is the likeliest.
  for (size_t i = m_names.size(); i-- > 0;)
    if (m_names[i] == name)
      return static_cast<int64_t>(i);
  return -1;
}

bool CXmlIndex::Below(XmlElement element, std::u16string_view name,
                      const std::vector<uint32_t> *&list, size_t &first, size_t &last) const {
  const int64_t number = FindName(name);
  if (!element || number < 0)
    return false;
  list = &m_byName[static_cast<size_t>(number)];
  const CEntry &entry = Entry(element);
  const auto position = static_cast<uint32_t>(&entry - m_entries.data());
  first = static_cast<size_t>(std::upper_bound(list->begin(), list->end(), position) - list->begin());
  last = static_cast<size_t>(std::lower_bound(list->begin() + static_cast<std::ptrdiff_t>(first),
                                              list->end(), entry.end) -
                             list->begin());
  return true;
}

std::vector<XmlElement> IXmlDocument::Descendants(XmlElement element,
                                                  std::u16string_view name) const {
  std::vector<XmlElement> found;
  const CXmlIndex &index = Elements();
  const std::vector<uint32_t> *list = nullptr;
  size_t first = 0, last = 0;
  if (index.Below(element, name, list, first, last))
    for (size_t i = first; i < last; ++i)
      found.push_back(index.At((*list)[i]));
  return found;
}

// --- Searches that find every element once -------------------------------------------------------

template <class F>
void CXmlReadOnce::ForEachNew(XmlElement element, std::u16string_view name, F &&take) {
  const std::vector<uint32_t> *list = nullptr;
  size_t first = 0, last = 0;
  if (!m_index.Below(element, name, list, first, last) || first == last)
    return;
  const auto number = static_cast<size_t>(m_index.FindName(name));
  if (m_next.size() < m_index.NameCount())
    m_next.resize(m_index.NameCount());
  std::vector<uint32_t> &next = m_next[number];
  if (next.empty()) {
    next.resize(list->size() + 1);
    for (size_t i = 0; i < next.size(); ++i)
      next[i] = static_cast<uint32_t>(i);
  }
  // The next position not returned, at or after `at`; the way there is shortened for later.
  const auto find = [&](size_t at) {
    size_t root = at;
    while (next[root] != root)
      root = next[root];
    while (next[at] != root) {
      const size_t step = next[at];
      next[at] = static_cast<uint32_t>(root);
      at = step;
    }
    return root;
  };
  for (size_t at = find(first); at < last; at = find(at + 1)) {
    next[at] = static_cast<uint32_t>(at + 1);
    if (!take(m_index.At((*list)[at])))
      return;
  }
}

std::vector<XmlElement> CXmlReadOnce::Take(XmlElement element, std::u16string_view name) {
  std::vector<XmlElement> found;
  ForEachNew(element, name, [&](XmlElement e) {
    found.push_back(e);
    return true;
  });
  return found;
}

XmlElement CXmlReadOnce::TakeFirst(XmlElement element, std::u16string_view name) {
  XmlElement found = nullptr;
  ForEachNew(element, name, [&](XmlElement e) {
    found = e;
    return false;
  });
  return found;
}

} // namespace plat
