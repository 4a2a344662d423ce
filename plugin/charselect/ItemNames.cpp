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

} // namespace

bool IsSameItemName(const std::string &wanted, const std::string &itemName) {
  std::smatch a, b;
  if (std::regex_match(wanted, a, NamespacedTag()))
    return std::regex_match(itemName, b, NamespacedTag()) && a[1] == b[1] && a[2] == b[2];
  if (std::regex_match(wanted, a, PlainTag()))
    return std::regex_match(itemName, b, PlainTag()) && a[1] == b[1];
  return wanted == itemName;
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
