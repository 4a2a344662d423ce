// Numbers and colours as the charSelectPanel file writes and reads them. Every conversion uses
// the full stop as decimal separator whatever the process's C locale, and none of them throws or
// overflows.
#pragma once

#include "CharSelectRecords.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lwp::csp {

// When the whole text is three decimal numbers separated by commas, with blanks and tabs allowed
// around the numbers and commas and nothing else, stores the low 8 bits of each (saturated at
// 2147483647) in r, g and b; otherwise leaves the colour as it is. True when it matched.
bool ParseColor(CColor &color, std::string_view text);

// As the C conversion of decimal integers: leading white space skipped, an optional sign, the
// digits as far as they go; 0 when there are none; saturated to the 32-bit range.
int32_t ParseXmlInt(std::u16string_view text);
// As the C conversion of floating point numbers (decimal and hexadecimal forms, inf, nan);
// 0.0 when there is no number; too large magnitudes give infinity, too small ones 0.
double ParseXmlFloat(std::u16string_view text);

// "%3.5f".
std::string FormatFixed5(double value);
// The value truncated towards zero, saturated to the 32-bit range; NaN gives 0.
int32_t TruncateToInt(double value);

} // namespace lwp::csp
