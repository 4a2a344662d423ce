// The views' texts in English and Japanese, chosen at every activation of the master handler
// by the host's locale. The Japanese texts are stored as code page 932 (Shift_JIS) bytes, the
// host's ANSI code page on a Japanese system.
#pragma once

#include <lwglobal.h>

#include <vector>

namespace lwp::csp {

inline constexpr int kViewLabelCount = 12;
inline constexpr int kViewMessageCount = 9;

// Index of each menu text table in g_viewMenuTexts.
enum ViewMenu { kModeMenu = 0, kCanvasMenu = 1, kSelectionMenu = 2, kEditToolsMenu = 3 };

} // namespace lwp::csp

// Control labels of a view: 12 entries.
extern const char *const *g_viewLabels;
// The Mode popup, canvas menu, selection menu and "edit tools" submenu item tables, and their
// item counts 3 (the Mode popup's count includes its null end mark), 20, 21 and 3.
extern std::vector<const char *const *> g_viewMenuTexts;
extern std::vector<int> g_viewMenuCounts;
// Message texts in three triples (title, first line, second line): 9 entries.
extern const char *const *g_viewMessages;

namespace lwp::csp {

// Japanese tables when the low 16 bits of the host's "Locale Info" value are 1041, else English.
void InitLocaleTexts(GlobalFunc *global);

} // namespace lwp::csp
