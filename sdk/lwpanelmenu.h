/* "PanelMenuServices 2": popup menus shown over a panel. */
#ifndef LWSDK_LWPANELMENU_H
#define LWSDK_LWPANELMENU_H

#include "lwpanel.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void *LWPanMenuID;

/* Item flags. */
#define LWPMI_ENABLED 0
#define LWPMI_GHOSTED 8 /* shown but cannot be chosen */

/* The menu description; every callback receives the data of the level it asks about (the data
 * given at create for the top level). Field order is ours. */
typedef struct st_LWPanMenuDesc {
  int (*count)(void *data);
  const char *(*name)(void *data, int index);
  /* The data of the submenu that the item opens; null for a plain item. */
  void *(*submenu)(void *data, int index);
  int (*itemFlags)(void *data, int index); /* may be null: every item enabled */
  /* One int per item, 1 = a group ends after the item; may be null. */
  int *(*itemTable)(void *data);
} LWPanMenuDesc;

/* Field order is ours. */
typedef struct st_LWPanelMenuFuncs {
  LWPanMenuID (*create)(LWPanMenuDesc *desc, void *data); /* the desc is copied */
  /* Shows the menu over the panel with `item` highlighted (-1 none) and waits for the user: the
   * index of the chosen item within its level, or -1 when nothing was chosen. */
  int (*deploy)(LWPanMenuID menu, LWPanelID panel, int item);
  void *(*userData)(LWPanMenuID menu); /* the data of the level of the last choice */
  void (*destroy)(LWPanMenuID menu);
} LWPanelMenuFuncs;

#ifdef __cplusplus
}
#endif

#endif
