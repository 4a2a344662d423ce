/* LWPanels: "LWPanelServices 3". */
#ifndef LWSDK_LWPANEL_H
#define LWSDK_LWPANEL_H

#include "lwservices.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Only the fields a module writes or reads; the panel functions are added as they are used.
 * Field order is ours. */
struct st_LWPanelFuncs {
  GlobalFunc *globalFun; /* the module writes its global function here before using panels */
};

#ifdef __cplusplus
}
#endif

#endif
