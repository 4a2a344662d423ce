// The Replace Tool: rewrites the item names quoted in button command lines (a prefix and a
// suffix, or one text replaced by another) or the lines' command words, with a modal panel that
// previews every line concerned.
//
// Sections of the implementation: rewriting functions, preview lists, the panel and its
// callbacks, running the tool.
#pragma once

#include "CharSelectRecords.h"

#include "../common/CStr.h"

#include <lwpanel.h>

#include <cstdint>
#include <vector>

namespace lwp::csp {

enum class ReplaceMode : uint32_t {
  AddPrefixSuffix = 0, // "Add Item Prefix, Suffix": A the prefix, B the suffix
  ReplaceItem = 1,     // "Replace Item": the first A in the name part becomes B
  ReplaceCommand = 2,  // "Replace Command": the first A in the command word becomes B
};

struct CReplaceSettings {
  uint32_t mode = uint32_t(ReplaceMode::ReplaceItem); // a ReplaceMode
  CStr a;                                             // the prefix (mode 0), else the text to find
  CStr b;                                             // the suffix (mode 0), else the replacement
};

// One row of the Preview list.
struct CReplaceEntry {
  CStr number;  // "%2d" of the button's 1-based position on the row of its first line, else ""
  CStr source;  // the quoted name (modes 0, 1) or the command word (mode 2)
  CStr preview; // the source as the settings would rewrite it
};

// The command words whose lines quote a scene item first; each with its trailing blank.
inline constexpr int kReplaceKeywordCount = 10;
extern const char *const kReplaceKeywords[kReplaceKeywordCount];

// Longest line, quoted name or word the rewriting handles; longer ones are left unchanged.
inline constexpr uint32_t kReplaceTextLimit = 511;

// The rewritten name: modes 0 and 1 keep the namespace (everything through the first colon);
// "" when both texts are empty, for an unknown mode, or past kReplaceTextLimit.
CStr ApplyReplaceToName(const CStr &source, const CReplaceSettings &settings);
// The line with its first quoted name (modes 0 and 1, keyword lines only) or its command word
// (mode 2) rewritten; the line itself when nothing applies or the rewrite would be empty.
CStr ApplyReplaceToLine(const CStr &line, const CReplaceSettings &settings);

// Rows of the lines that contain a keyword, buttons and lines in order.
std::vector<CReplaceEntry> MakeReplaceItemList(const std::vector<CButton *> &buttons);
// One row for every line, its command word as source.
std::vector<CReplaceEntry> MakeReplaceCommandList(const std::vector<CButton *> &buttons);

class CReplaceTool {
public:
  CReplaceTool() = default;
  CReplaceTool(const CReplaceTool &) = delete;
  CReplaceTool &operator=(const CReplaceTool &) = delete;
  ~CReplaceTool(); // destroys the panel when one exists

  // Builds the tool over the buttons' stored lines, shows `settings`, opens it modal (OK, Cancel,
  // resizable). On OK `settings` takes what the user confirmed and the result is 1 when a text
  // is set, 0 when both are empty; -1 on Cancel or without a panel, `settings` unchanged.
  static int Run(const std::vector<CButton *> &buttons, CReplaceSettings &settings);

  // Creates the panel and its controls; nothing when the panel exists or the host gives none.
  void Build();
  // Shows the settings in the Mode popup and the field pair of their mode.
  void SetSettings(const CReplaceSettings &settings);
  void UpdatePreview();
  void ShowModeFields();
  // Mode and the texts of the current mode's pair; true when either text is not empty.
  bool GetSettings(CReplaceSettings &settings) const;

  // --- Callbacks (also reached through the trampolines) --------------------------------------
  void OnControlChange(LWControl *control);
  void OnPanelResize(int width, int height);
  int OnListCount() const;
  const char *OnListCell(int row, int column) const;
  static int OnListColumnWidth(int column);

  char title[512] = "Replace Tool";
  LWPanelID panel = nullptr;
  LWControl *modePopup = nullptr, *prefixField = nullptr, *suffixField = nullptr,
            *findField = nullptr, *replaceField = nullptr, *previewList = nullptr;
  std::vector<CReplaceEntry> itemList;    // modes 0 and 1
  std::vector<CReplaceEntry> commandList; // mode 2

private:
  uint32_t GetMode() const;
  const std::vector<CReplaceEntry> &CurrentList() const;
};

} // namespace lwp::csp
