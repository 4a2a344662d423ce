// Item names as button command lines use them: matching across version tags and cutting the
// duplicate number the host appends to cloned items.
#pragma once

#include <string>
#include <string_view>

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

} // namespace lwp::csp
