// Constant callbacks that both tools hand to the host, and the master handlers' copy callback.
// Each overload has the host's signature of one use, so none is ever cast.
#pragma once

namespace lw {

// 0 (no flags): the character select master handler's flags.
unsigned int ReturnZero(void *instance);
// Null (no submenu): the submenu callback of menus without submenus.
void *ReturnZero(void *data, int index);
// Null (no value): the get callback of the master interfaces' XPanels.
void *ReturnZero(void *instance, unsigned long vid);
// 0 (nothing to refresh): the set callback of the master interfaces' XPanels.
int ReturnZero(void *instance, unsigned long vid, void *value);

// 2 (scene notifications wanted): the pose clip master handler's flags.
unsigned int ReturnTwo(void *instance);
// 2: the item-flag callback of the canvas menu and of the pose clip dialogs' menus.
int ReturnTwo(void *data, int index);

} // namespace lw

namespace lwp {

// The master handlers' copy callback: copies nothing. "Couldn't copy data !" when either
// instance is null, else "Copy not supported !"; never success.
const char *CopyInstance(void *to, void *from);

} // namespace lwp
