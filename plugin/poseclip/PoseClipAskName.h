// The modal name question of the pose clip library's panels.
#pragma once

#include <string>

namespace lwp::poseclip {

// Asks for a name in a blocking dialog titled `title`, proposing `text`. With OK and a
// non-empty entry, `text` takes the entry (at most 511 bytes) and the result is true; Cancel, an
// empty entry, or a host that cannot make the panel leave `text` as it was and give false.
// `unused` is 0 at every caller.
bool AskName(const char *title, int unused, std::string &text);

} // namespace lwp::poseclip
