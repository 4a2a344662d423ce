#include "ItemNames.h"

#include <regex>

namespace lwp::csp {

namespace {

const std::regex &NamespacedTag() {
  static const std::regex expression("^(.+)_[vV]\\d+:(.+)$", std::regex::ECMAScript);
  return expression;
}

const std::regex &PlainTag() {
  static const std::regex expression("^(.+)_[vV]\\d+$", std::regex::ECMAScript);
  return expression;
}

// Whether the text holds an underscore followed by v or V: no name without one has a tag.
bool MayHaveTag(const std::string &name) {
  for (size_t i = name.find('_'); i != std::string::npos; i = name.find('_', i + 1))
    if (i + 1 < name.size() && (name[i + 1] == 'v' || name[i + 1] == 'V'))
      return true;
  return false;
}

} // namespace

CWantedName::CWantedName(const std::string &wanted) : m_text(wanted) {
  std::smatch match;
  if (!MayHaveTag(wanted))
    return;
  if (std::regex_match(wanted, match, NamespacedTag())) {
    m_form = Form::Namespaced;
    m_stem = match[1];
    m_after = match[2];
  } else if (std::regex_match(wanted, match, PlainTag())) {
    m_form = Form::Tagged;
    m_stem = match[1];
  }
}

bool CWantedName::Matches(const std::string &itemName) const {
  if (m_form == Form::Plain)
    return itemName == m_text;
  std::smatch match;
  if (!MayHaveTag(itemName))
    return false;
  if (m_form == Form::Namespaced)
    return std::regex_match(itemName, match, NamespacedTag()) && match[1] == m_stem &&
           match[2] == m_after;
  return std::regex_match(itemName, match, PlainTag()) && match[1] == m_stem;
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

} // namespace lwp::csp
