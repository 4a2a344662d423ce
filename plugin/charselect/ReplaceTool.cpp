/*
 * Rewrites item names or command words in the command lines of buttons and previews the result in
 * a modal dialog. Run fills one list with quoted names and one with first words, then blocks while
 * control events recompute the preview column of the list that the mode selects. The settings live
 * in the panel's controls and are read back from them when needed. Run hands the accepted settings
 * to its caller and leaves the buttons as they are; ApplyReplaceToLine carries them out on one
 * line, through the same ApplyReplaceToName that makes the previews.
 */
#include "ReplaceTool.h"

#include "../common/CallbackGuard.h"
#include "../common/PanelValues.h"
#include "../common/lwtool2.h"

#include <cstdio>
#include <string>

namespace lwp::csp {

// Each keyword ends in a blank, so a longer word that merely starts with it does not match. The
// search is case-sensitive: "selectByName " does not occur in "addSelectByName ", so both are
// listed.
const char *const kReplaceKeywords[kReplaceKeywordCount] = {
    "selectByName ",         "addSelectByName ",      "setKeyAtCurrent ",
    "openMCPanel ",          "toggleItemVisibility ", "toggleMeshVisibility ",
    "toggleNullVisibility ", "toggleBoneVisibility ", "displayPatchLevel ",
    "setKeyValue "};

namespace {

// The order must be that of the ReplaceMode values, since the popup's index is used as the mode;
// the null ends the list.
const char *const kModeTexts[] = {"Add Item Prefix, Suffix", "Replace Item", "Replace Command",
                                  nullptr};

bool HasKeyword(const std::string &line) {
  for (const char *keyword : kReplaceKeywords)
    if (line.find(keyword) != std::string::npos)
      return true;
  return false;
}

// The text between the line's first two double quotes; false when there is no such pair.
bool QuotedName(const std::string &line, size_t &open, size_t &close) {
  // In selectByName "Arm" the quotes are at 13 and 17, so the name is the 3 characters from 14 on.
  // No escape is recognised: the next quote ends the name.
  open = line.find('"');
  if (open == std::string::npos)
    return false;
  close = line.find('"', open + 1);
  return close != std::string::npos;
}

CStr Text(const std::string &text) {
  return CStr(text.c_str());
}

} // namespace

// --- Rewriting -----------------------------------------------------------------------------------

CStr ApplyReplaceToName(const CStr &source, const CReplaceSettings &settings) {
  // An empty result makes ApplyReplaceToLine keep its line; it stands alike for two empty
  // settings, a text over the limit and a mode not handled below.
  if ((settings.a.IsEmpty() && settings.b.IsEmpty()) || source.Length() > kReplaceTextLimit)
    return CStr();
  const std::string s = source.Text();
  const auto mode = ReplaceMode(settings.mode);
  std::string result;
  if (mode == ReplaceMode::AddPrefixSuffix || mode == ReplaceMode::ReplaceItem) {
    // The part up to the first colon is set aside and put back unchanged: with prefix "L_" and
    // suffix "_x", "Rig:Arm" becomes "Rig:L_Arm_x".
    const size_t colon = s.find(':');
    const std::string space = colon == std::string::npos ? "" : s.substr(0, colon + 1);
    const std::string name = colon == std::string::npos ? s : s.substr(colon + 1);
    if (mode == ReplaceMode::AddPrefixSuffix)
      result = space + settings.a.Text() + name + settings.b.Text();
    else
      result = space + Text(name).ReplaceFirst(settings.a.Text(), settings.b.Text()).Text();
  } else if (mode == ReplaceMode::ReplaceCommand) {
    // Here a colon has no special meaning; the whole word is searched.
    result = source.ReplaceFirst(settings.a.Text(), settings.b.Text()).Text();
  }
  return result.size() > kReplaceTextLimit ? CStr() : Text(result);
}

CStr ApplyReplaceToLine(const CStr &line, const CReplaceSettings &settings) {
  const std::string l = line.Text();
  if (l.size() > kReplaceTextLimit)
    return line;
  std::string result;
  const auto mode = ReplaceMode(settings.mode);
  if (mode == ReplaceMode::AddPrefixSuffix || mode == ReplaceMode::ReplaceItem) {
    size_t open, close;
    if (!HasKeyword(l) || !QuotedName(l, open, close))
      return line;
    const CStr name = ApplyReplaceToName(Text(l.substr(open + 1, close - open - 1)), settings);
    // This also keeps the line when the replacement would leave no name at all between the quotes.
    if (name.IsEmpty())
      return line;
    result = l.substr(0, open + 1) + name.Text() + l.substr(close);
  } else if (mode == ReplaceMode::ReplaceCommand) {
    // Only the first word is open to change, and the blank stays with the rest of the line.
    // Without a blank the whole line is the word; a line that starts with a blank has an empty
    // word and is returned as it is.
    const size_t blank = l.find(' ');
    const std::string word = l.substr(0, blank);
    if (word.empty())
      return line;
    const CStr changed = ApplyReplaceToName(Text(word), settings);
    if (changed.IsEmpty())
      return line;
    result = std::string(changed.Text()) + (blank == std::string::npos ? "" : l.substr(blank));
  } else {
    return line;
  }
  return result.size() > kReplaceTextLimit ? line : Text(result);
}

// --- Preview lists -------------------------------------------------------------------------------

namespace {

CStr RowNumber(size_t button, uint32_t line) {
  if (line != 0)
    return CStr();
  char number[32];
  std::snprintf(number, sizeof number, "%2d", int(button + 1));
  return CStr(number);
}

} // namespace

std::vector<CReplaceEntry> MakeReplaceItemList(const std::vector<CButton *> &buttons) {
  std::vector<CReplaceEntry> rows;
  for (size_t p = 0; p < buttons.size(); ++p) {
    const CPtrArray<CStr> &lines = buttons[p]->commands;
    for (uint32_t k = 0; k < lines.GetCount(); ++k) {
      const std::string line = lines.GetAt(k).Text();
      if (!HasKeyword(line))
        continue;
      size_t open, close;
      // A keyword line without a pair of quotes still gets a row, with an empty source.
      const std::string name =
          QuotedName(line, open, close) ? line.substr(open + 1, close - open - 1) : "";
      rows.push_back({RowNumber(p, k), Text(name), CStr()});
    }
  }
  return rows;
}

std::vector<CReplaceEntry> MakeReplaceCommandList(const std::vector<CButton *> &buttons) {
  std::vector<CReplaceEntry> rows;
  for (size_t p = 0; p < buttons.size(); ++p) {
    const CPtrArray<CStr> &lines = buttons[p]->commands;
    for (uint32_t k = 0; k < lines.GetCount(); ++k) {
      const std::string line = lines.GetAt(k).Text();
      rows.push_back({RowNumber(p, k), Text(line.substr(0, line.find(' '))), CStr()});
    }
  }
  return rows;
}

// --- Panel ---------------------------------------------------------------------------------------

namespace {

CReplaceTool *ToolOf(void *data) {
  return static_cast<CReplaceTool *>(data);
}

void ControlChange(LWControl *control, void *data) {
  lw::GuardCallback([&] {
    if (CReplaceTool *tool = ToolOf(data))
      tool->OnControlChange(control);
  });
}
void PanelResize(LWPanelID, void *data, int w, int h) {
  lw::GuardCallback([&] {
    if (CReplaceTool *tool = ToolOf(data))
      tool->OnPanelResize(w, h);
  });
}
int ListCount(void *data) {
  return lw::GuardCallback(0, [&] {
    const CReplaceTool *tool = ToolOf(data);
    return tool ? tool->OnListCount() : 0;
  });
}
const char *ListCell(void *data, int row, int column) {
  return lw::GuardCallback<const char *>("", [&]() -> const char * {
    const CReplaceTool *tool = ToolOf(data);
    return tool ? tool->OnListCell(row, column) : "";
  });
}
int ListColumnWidth(void *data, int column) {
  // Runs without GuardCallback because the look-up only indexes a constant table and cannot throw.
  return ToolOf(data) ? CReplaceTool::OnListColumnWidth(column) : 0;
}

void SetText(LWControl *control, const char *text) {
  if (control)
    lw::SetControlString(control, text);
}

void Draw(LWControl *control, DrMode mode) {
  if (control)
    control->draw(control, mode);
}

} // namespace

CReplaceTool::~CReplaceTool() {
  // The panel's callbacks hold a pointer to this tool, a local of Run, so the panel must not
  // outlive it.
  if (panel && g_panelFuncs)
    g_panelFuncs->destroy(panel);
  panel = nullptr;
}

void CReplaceTool::Build() {
  if (panel || !g_panelFuncs)
    return;
  panel = g_panelFuncs->create(title, g_panelFuncs);
  if (!panel)
    return;
  // The lambda sees the descriptor by reference: each add uses what was last put in, so it is
  // reset before another kind of control is described.
  LWPanControlDesc desc{};
  auto add = [&](const char *type, const char *label, int x, int y) {
    LWControl *control = g_panelFuncs->addControl(panel, type, &desc, label);
    if (control) {
      lwp::lwpanel::SetControlInt(control, CTL_X, x);
      lwp::lwpanel::SetControlInt(control, CTL_Y, y);
      lwp::lwpanel::SetControlPtr(control, CTL_USERDATA, this);
      lwp::lwpanel::SetControlPtr(control, CTL_USEREVENT, reinterpret_cast<void *>(ControlChange));
    }
    return control;
  };
  desc.choice = {LWT_CHOICE, 200, const_cast<const char **>(kModeTexts), 0};
  modePopup = add("PopupControl", "Mode", 8, 4);
  desc = {};
  desc.generic = {LWT_STRING, 15};
  // The two pairs of fields share one row and overlap; ShowModeFields draws the pair that belongs
  // to the mode.
  prefixField = add("EditControl", "Prefix", 8, 30);
  suffixField = add("EditControl", "Suffix", 160, 30);
  findField = add("EditControl", "", 38, 30);
  replaceField = add("EditControl", "->     ", 160, 30);
  desc = {};
  desc.multiList = {LWT_MLIST, 270, 15, 0, ListCount, ListCell, ListColumnWidth};
  previewList = add("MultiListBoxControl", "Preview", 8, 58);
  // The starting size, 300 by 380, is also the minimum, so the user can only enlarge the panel.
  int size = 300;
  g_panelFuncs->set(panel, PAN_W, &size);
  g_panelFuncs->set(panel, PAN_MINW, &size);
  size = 380;
  g_panelFuncs->set(panel, PAN_H, &size);
  g_panelFuncs->set(panel, PAN_MINH, &size);
  g_panelFuncs->set(panel, PAN_USERDATA, this);
  g_panelFuncs->set(panel, PAN_USERRESIZE, reinterpret_cast<void *>(PanelResize));
  SetSettings(CReplaceSettings{});
}

void CReplaceTool::SetSettings(const CReplaceSettings &settings) {
  if (modePopup)
    lwp::lwpanel::SetControlInt(modePopup, CTL_VALUE, int(settings.mode));
  const bool prefix = settings.mode == uint32_t(ReplaceMode::AddPrefixSuffix);
  SetText(prefix ? prefixField : findField, settings.a.Text());
  SetText(prefix ? suffixField : replaceField, settings.b.Text());
  // The pair not in use is emptied, so no older text turns up when the user switches modes.
  SetText(prefix ? findField : prefixField, "");
  SetText(prefix ? replaceField : suffixField, "");
}

uint32_t CReplaceTool::GetMode() const {
  // Without a popup the tool acts as if its first entry were chosen.
  return modePopup ? uint32_t(lwp::lwpanel::GetControlInt(modePopup, CTL_VALUE)) : 0;
}

const std::vector<CReplaceEntry> &CReplaceTool::CurrentList() const {
  // Both lists are kept for the whole run, so a mode switch only changes which one is shown.
  return GetMode() == uint32_t(ReplaceMode::ReplaceCommand) ? commandList : itemList;
}

bool CReplaceTool::GetSettings(CReplaceSettings &settings) const {
  settings.mode = GetMode();
  const bool prefix = settings.mode == uint32_t(ReplaceMode::AddPrefixSuffix);
  // The settings are overwritten even when both texts are empty and the result is false.
  settings.a.Assign(lw::GetControlString(prefix ? prefixField : findField).c_str());
  settings.b.Assign(lw::GetControlString(prefix ? suffixField : replaceField).c_str());
  return !settings.a.IsEmpty() || !settings.b.IsEmpty();
}

void CReplaceTool::UpdatePreview() {
  CReplaceSettings settings;
  // The result is ignored on purpose: with both texts empty, ApplyReplaceToName returns "" and so
  // clears the old previews. The other list can wait, as a mode change comes back here.
  GetSettings(settings);
  auto &rows = settings.mode == uint32_t(ReplaceMode::ReplaceCommand) ? commandList : itemList;
  for (CReplaceEntry &row : rows)
    row.preview = ApplyReplaceToName(row.source, settings);
}

void CReplaceTool::ShowModeFields() {
  if (!panel)
    return;
  // All four fields are erased first, or the pair of the previous mode would remain under the new
  // one.
  for (LWControl *field : {prefixField, suffixField, findField, replaceField})
    Draw(field, DR_ERASE);
  g_panelFuncs->draw(panel, DR_REFRESH);
  const bool prefix = GetMode() == uint32_t(ReplaceMode::AddPrefixSuffix);
  Draw(prefix ? prefixField : findField, DR_RENDER);
  Draw(prefix ? suffixField : replaceField, DR_RENDER);
  g_panelFuncs->draw(panel, DR_REFRESH);
}

// --- Callbacks -----------------------------------------------------------------------------------

void CReplaceTool::OnControlChange(LWControl *control) {
  // An event from the list changes no setting, so there is nothing to recompute.
  if (control == previewList)
    return;
  UpdatePreview();
  ShowModeFields();
}

void CReplaceTool::OnPanelResize(int width, int height) {
  if (!previewList)
    return;
  // At the minimum size of 300 by 380 the list gets 284 by 276.
  lwp::lwpanel::SetControlInt(previewList, CTL_W, width - 16);
  lwp::lwpanel::SetControlInt(previewList, CTL_H, height - 104);
}

int CReplaceTool::OnListCount() const {
  return int(CurrentList().size());
}

const char *CReplaceTool::OnListCell(int row, int column) const {
  static const char *const kTitles[] = {"No.", "Source", "Preview"};
  if (column < 0 || column > 2)
    return "";
  // Row -1 asks for the column titles.
  if (row == -1)
    return kTitles[column];
  const auto &rows = CurrentList();
  if (row < 0 || size_t(row) >= rows.size())
    return "";
  const CReplaceEntry &entry = rows[size_t(row)];
  // All three choices are members of the stored row, so no temporary copy is made and the text
  // outlives this call; a preview text lasts until UpdatePreview replaces it.
  return (column == 0 ? entry.number : column == 1 ? entry.source : entry.preview).Text();
}

int CReplaceTool::OnListColumnWidth(int column) {
  static const int kWidths[] = {20, 125, -1, 0};
  return column >= 0 && column < 4 ? kWidths[column] : 0;
}

// --- Running the tool ----------------------------------------------------------------------------

int CReplaceTool::Run(const std::vector<CButton *> &buttons, CReplaceSettings &settings) {
  CReplaceTool tool;
  tool.Build();
  if (!tool.panel)
    return -1;
  // The settings go into the controls before UpdatePreview, which reads them back from there, and
  // the lists must be filled by then too.
  tool.SetSettings(settings);
  tool.itemList = MakeReplaceItemList(buttons);
  tool.commandList = MakeReplaceCommandList(buttons);
  tool.UpdatePreview();
  tool.ShowModeFields();
  // On any result but 1 the caller's settings stay untouched.
  if (g_panelFuncs->open(tool.panel, PANF_BLOCKING | PANF_CANCEL | PANF_RESIZE) != 1)
    return -1;
  // Gives 0 when the user accepted with both texts empty, which leaves nothing to apply.
  return tool.GetSettings(settings) ? 1 : 0;
}

} // namespace lwp::csp
