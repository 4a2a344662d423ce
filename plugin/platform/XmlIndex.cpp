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

namespace {

// The first position from `from` on whose value is at least `value`, found by steps that double
// and then a binary search, so that it costs the logarithm of the distance moved.
size_t Gallop(const std::vector<uint32_t> &list, size_t from, uint32_t value) {
  size_t low = from, high = from, step = 1;
  while (high < list.size() && list[high] < value) {
    low = high + 1;
    high = from + step;
    step *= 2;
  }
  high = std::min(high, list.size());
  return static_cast<size_t>(std::lower_bound(list.begin() + static_cast<std::ptrdiff_t>(low),
                                              list.begin() + static_cast<std::ptrdiff_t>(high),
                                              value) -
                             list.begin());
}

} // namespace

void CXmlIndex::Below(XmlElement element, uint32_t number, const std::vector<uint32_t> *&list,
                      size_t &first, size_t &last, size_t &hint) const {
  list = &m_byName[number];
  const CEntry &entry = Entry(element);
  const auto position = static_cast<uint32_t>(&entry - m_entries.data());
  // The first position after the element's own: from the hint on when it is not past it.
  if (hint <= list->size() && (hint == 0 || (*list)[hint - 1] <= position))
    first = Gallop(*list, hint, position + 1);
  else
    first = static_cast<size_t>(std::upper_bound(list->begin(),
                                                 list->begin() + static_cast<std::ptrdiff_t>(hint),
                                                 position) -
                                list->begin());
  last = Gallop(*list, first, entry.end);
  hint = first;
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

bool CXmlReadOnce::Lists(std::u16string_view name, uint32_t &number) {
  const int64_t found = m_index.FindName(name);
  if (found < 0)
    return false;
  number = static_cast<uint32_t>(found);
  if (m_next.size() < m_index.NameCount()) {
    m_next.resize(m_index.NameCount());
    m_hint.resize(m_index.NameCount(), 0);
  }
  std::vector<uint32_t> &next = m_next[number];
  if (next.empty()) {
    next.resize(m_index.Named(number).size() + 1);
    for (size_t i = 0; i < next.size(); ++i)
      next[i] = static_cast<uint32_t>(i);
  }
  return true;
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
