// Plain text on the system clipboard.
#pragma once

namespace plat {

// Replaces the clipboard's content with the text (CF_TEXT on Windows, the bytes as given). False
// when a step fails; the clipboard then keeps no half-made content and nothing leaks.
bool SetClipboardText(const char *text);

} // namespace plat
