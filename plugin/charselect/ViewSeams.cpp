/*
 * Gives the view's menu and tool box hooks empty bodies, so calls to them link and do nothing.
 */
#include "ViewSeams.h"

namespace lwp::csp {

void CreateViewMenus(CView &) {}
void DeleteViewMenus(CView &) {}
void DeploySelectionMenu(CView &, int) {}
void DeployCanvasMenu(CView &, int, int) {}
void OpenToolBox(CView &) {}
void CloseToolBoxPanel() {}
void DestroyToolBox() {}
void RefreshToolBox() {}

} // namespace lwp::csp
