// Text conversions between the system's ANSI code page, UTF-16 and UTF-8.
//
// On Windows these are the system's own conversions with the process's ANSI code page
// (MultiByteToWideChar and WideCharToMultiByte without flags). On POSIX the ANSI code page is a
// setting (932, Shift_JIS, unless set), so that tests can choose it; code page 932 converts there
// exactly as Windows converts it, so that a test of either build predicts the other:
// - a lead byte (0x81-0x9F, 0xE0-0xFC) takes the next byte whatever it is (a quote, '<', a blank,
//   a line end), a zero byte excepted; a pair without a character, and a lead byte at the end,
//   read as U+30FB (the code page's default character);
// - the single bytes 0x80, 0xA0 and 0xFD-0xFF read as U+0080, U+F8F0 and U+F8F1-U+F8F3, and these
//   characters go back to the same bytes;
// - on the way back, a character without a form of its own takes its best-fit form when it has
//   one (Latin letters lose their accents: "e" for U+00E9, 0x5C for U+00A5), else '?', one per
//   UTF-16 unit; U+2014, U+2016, U+203E, U+2212 and U+301C have none.
// Other code pages convert through the C library's converters on POSIX, and bytes they cannot
// convert read as U+FFFD. Bytes that the code page cannot convert never stop a conversion.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// The ANSI code page in use: the system's on Windows, the setting on POSIX.
unsigned GetAnsiCodePage();
// POSIX only (ignored on Windows): the code page the ANSI conversions use from now on.
void SetAnsiCodePage(unsigned codePage);

// True for a byte that begins a two-byte character in the ANSI code page (IsDBCSLeadByte); the
// byte after it is that character's second byte, which may be any byte (0x5C, the backslash, too).
bool IsAnsiLeadByte(unsigned char byte);

std::u16string AnsiToWide(std::string_view bytes);
// The text of a file's bytes in UTF-16, as AnsiToWide reads it, except that a lead byte followed
// by nothing or by a byte below 0x40 (a control, a blank, a digit or a mark such as '"', '<', '&'
// or '=', none of which is a second byte of the code page) reads as one character of its own:
// one stray byte costs one character and never swallows the quote or the bracket after it.
std::u16string FileTextToWide(std::string_view bytes);
std::string WideToAnsi(std::u16string_view text);
// False when a character of the text has no form of its own in the ANSI code page (an unpaired
// surrogate included), so that WideToAnsi would put a best-fit form or a replacement in its place
// (WideCharToMultiByte with WC_NO_BEST_FIT_CHARS).
bool IsAnsiRepresentable(std::u16string_view text);
// WideToAnsi, cut on a whole character to at most maxBytes bytes.
std::string WideToAnsiPrefix(std::u16string_view text, size_t maxBytes);
std::string WideToUtf8(std::u16string_view text);
std::u16string Utf8ToWide(std::string_view bytes);

} // namespace plat
