// The clipboard of the desktop the simulated host runs on: the real one on Windows; on POSIX a
// text of the process that the module reaches through the C function
// `int kz_desktop_set_clipboard_text(const char *text)` (exported by every program that links
// the simulated host; non-zero when the text was taken).
#pragma once

#include <string>

namespace sim {

// The clipboard's text; "" when it holds none.
std::string GetClipboardText();
// Replaces the clipboard's text (tests set a starting content).
void SetClipboardText(const std::string &text);

} // namespace sim
