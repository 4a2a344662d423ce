// Text conversions between the system's ANSI code page, UTF-16 and UTF-8.
//
// On Windows these are the system's own conversions with the process's ANSI code page. On POSIX
// the ANSI code page is a setting (932, Shift_JIS, unless set), so that tests can choose it.
// Bytes that the code page cannot convert never stop a conversion: they become the replacement
// the system uses (U+FFFD, or '?' on the way back to bytes).
#pragma once

#include <string>
#include <string_view>

namespace plat {

// The ANSI code page in use: the system's on Windows, the setting on POSIX.
unsigned GetAnsiCodePage();
// POSIX only (ignored on Windows): the code page the ANSI conversions use from now on.
void SetAnsiCodePage(unsigned codePage);

std::u16string AnsiToWide(std::string_view bytes);
std::string WideToAnsi(std::u16string_view text);
// False when a character of the text has no form in the ANSI code page (an unpaired surrogate
// included), so that WideToAnsi would put a replacement in its place.
bool IsAnsiRepresentable(std::u16string_view text);
// WideToAnsi, cut on a whole character to at most maxBytes bytes.
std::string WideToAnsiPrefix(std::u16string_view text, size_t maxBytes);
std::string WideToUtf8(std::u16string_view text);
std::u16string Utf8ToWide(std::string_view bytes);

} // namespace plat
