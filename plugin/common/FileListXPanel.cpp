/*
 * Builds a view panel with a single button through the host's XPanel functions, in the order
 * create, hint, describe, then instance and data.
 */
#include "FileListXPanel.h"

#include "SharedCallbacks.h"
#include "lwtool2.h"

namespace lw {

LWXPanelID BuildFileListXPanel(const char *serverName, LWXPanelBtnClickFunc *onFileList,
                               void *fileList) {
  if (!g_xpanelFuncs || !g_xpanelFuncs->create)
    return nullptr;
  // Static, so the tables remain valid after the function returns.
  static LWXPanelControl s_controls[] = {{kFileListButton, "FileList", "vButton"},
                                         {0, nullptr, nullptr}};
  // Only the end entry: the panel has no values, so both value callbacks are ReturnZero.
  static LWXPanelDataDesc s_data[] = {{0, nullptr, nullptr}};
  LWXPanelID panel = g_xpanelFuncs->create(LWXP_VIEW, s_controls);
  if (!panel)
    return nullptr;
  LWXPanelHint hints[] = {XpLABEL(0, serverName), XpBUTNOTIFY(kFileListButton, onFileList), XpEND};
  g_xpanelFuncs->hint(panel, 0, hints);
  LWXPanelGetFunc *get = ReturnZero;
  LWXPanelSetFunc *set = ReturnZero;
  g_xpanelFuncs->describe(panel, s_data, get, set);
  g_xpanelFuncs->viewInst(panel, fileList);
  g_xpanelFuncs->setData(panel, 0, fileList);
  return panel;
}

} // namespace lw
