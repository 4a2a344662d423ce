// Small text functions of the toolkit: the object-file path test, bounded printf, replace-all,
// trimming, quoted arguments, file names and ANSI-to-UTF-8 conversion. Texts are byte strings as
// the host and the user's files give them; only AnsiToUtf8 reads them in a character set.
#pragma once

#include "CStr.h"

#include <string>
#include <string_view>
#include <vector>

namespace lw {

// Size of the destination buffers of AnsiToUtf8 and of its UTF-16 buffer, in units.
inline constexpr int kAnsiBufferSize = 260;

// The number of bytes of the character that begins at `at` (below the text's size): 2 for a lead
// byte of the ANSI code page followed by a byte other than zero, else 1. Every scan of a path or
// a name steps by it, so that the second byte of a two-byte character (0x5C in the code page 932
// forms of many characters) is never taken for a backslash or another mark of its own.
size_t CharLength(std::string_view text, size_t at);

// True when `at` begins a character of the text (the text's size counts as one).
bool IsCharStart(std::string_view text, size_t at);

// The first position from `from` (a character's start) at which the pattern begins a character
// of the text; npos when there is none. An empty pattern is found at `from`.
size_t FindText(std::string_view text, std::string_view pattern, size_t from = 0);

// The position of the last character of the text that is one of the (ASCII) bytes of `set`;
// npos when there is none.
size_t FindLastChar(std::string_view text, std::string_view set);

// True when the text holds a carriage return or a line feed (as a character of its own). The
// path and name tests of the toolkit read such a character as no part of a folder, a stem or an
// extension's lead; they scan each text once and need no more stack for a longer one.
bool HasLineBreak(std::string_view text);

// True when the whole text is a backslash path whose last component (non-empty) ends in the
// lower-case ".lwo" and no line break comes before that component: "C:\obj\body.lwo" yes;
// "body.lwo", "C:/obj/body.lwo", "C:\obj\body.LWO" and "C:\obj\.lwo" no.
bool IsLwoPath(const CStr &path);

// printf-style text of at most 511 characters; the empty text for a longer result or a format
// error (as Format).
std::string StrPrintf(const char *format, ...);

// Every occurrence of `pattern` replaced, left to right; the search goes on behind each
// inserted replacement, so it is never searched again. An empty pattern gives a copy.
std::string ReplaceAll(const std::string &text, const std::string &pattern,
                       const std::string &replacement);

// The text without its leading and trailing bytes that belong to `set` (a C string, compared as
// unsigned bytes; null is the empty set); "" when every byte belongs to it.
std::string Trim(const std::string &text, const char *set);

// The quoted tokens of the text, each with both its quotes; text outside quotes is dropped. An
// unclosed quote makes the rest of the text, from that quote on, the last token. No escapes.
std::vector<std::string> SplitQuotedArgs(const std::string &text);

// The last component of a path, where '\' and '/' both separate; "" for a path without a
// separator, one that ends in a separator, one whose only separators lead it, or one with a line
// break before its last two components.
std::string ExtractFileName(const std::string &path);

// True when the text ends in ".xml" in any case mix ("pose.XML" yes, "pose.xml.bak" no), as the
// save requesters test a chosen name before they append the extension.
bool HasXmlExtension(std::string_view name);

// Writes the UTF-8 form of the ANSI text, terminating zero included, into `destination`
// (kAnsiBufferSize bytes). A null text, a text needing more than 259 UTF-16 units, or one whose
// UTF-8 form needs more than 259 bytes, writes the empty text. Uses one static buffer: one call
// at a time.
void AnsiToUtf8(const char *text, char *destination);

} // namespace lw
