// The view's meeting points with the parts of the panel that are built on their own: the
// right-click menus of the canvas (ViewMenus.cpp) and the process-wide tool box (ToolBox.cpp).
#pragma once

namespace lwp::csp {

class CView;

// Creates and deletes the view's canvas and selection menus.
void CreateViewMenus(CView &view);
void DeleteViewMenus(CView &view);
// Deploys the selection menu with the hit button (-1 for empty canvas), or the canvas menu at
// the canvas point.
void DeploySelectionMenu(CView &view, int hitIndex);
void DeployCanvasMenu(CView &view, int cx, int cy);

// Opens the tool box bound to this view; closes its panel when open; destroys it with its menus;
// updates its ghosting and refreshes its panel when it has one.
void OpenToolBox(CView &view);
void CloseToolBoxPanel();
void DestroyToolBox();
void RefreshToolBox();

} // namespace lwp::csp
