// The button command language's table: each row a word, its handler (none for host commands
// that are only offered by the button property dialog) and the usage template of the word.
#pragma once

#include <cstdint>

namespace lwp::csp {

class CView;

// Runs one line's rest with the click's qualifiers and the button's toggle flag.
using CommandHandler = void (*)(CView *view, const char *rest, uint32_t qualifiers, int32_t toggle);

struct CCommandRow {
  const char *word;       // compared with the first word exactly, case-sensitively
  CommandHandler handler; // null: the line goes to the host unchanged
  const char *usage;      // the template the property dialog copies; never parsed
};

inline constexpr int kCommandCount = 15;
extern const CCommandRow kCommandTable[kCommandCount];

} // namespace lwp::csp
