// Reading the words of a button command line: tokens, flags and hexadecimal item ids.
#pragma once

#include <cstdint>

namespace lwp::csp {

// Size of a token buffer; a token holds at most kTokenSize - 1 bytes.
inline constexpr int kTokenSize = 512;

// Skips leading blanks (only the space character) and copies the next token into `buffer`,
// zero-terminated. A token that begins with a double or a single quote runs to the next quote
// of the same kind (the quotes are dropped; "" gives an empty token); any other token runs to
// the next blank. Returns the position after the token: after a bare word, past the one blank
// that ended it (or the end of the text); after a quoted token, right after its closing quote.
// Null for a null, empty or all-blank text, for a quoted token without its closing quote, and
// for a token longer than kTokenSize - 1 bytes (the buffer then holds an empty text).
const char *ReadToken(char (&buffer)[kTokenSize], const char *text);

// True for "true", "on" and "1", compared without regard to case; false for anything else.
bool IsTrueFlag(const char *token);

// The text read as a hexadecimal number the way the C library reads base 16 (leading white
// space, an optional sign, an optional 0x or 0X, digits up to the first other character), kept
// as its low 32 bits without clamping; 0 when no digit leads.
uint32_t ParseHexItemId(const char *text);

} // namespace lwp::csp
