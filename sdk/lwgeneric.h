/* The local record of a LayoutGeneric activation. */
#ifndef LWSDK_LWGENERIC_H
#define LWSDK_LWGENERIC_H

#include "lwcmdfunc.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LWLAYOUTGENERIC_CLASS "LayoutGeneric"

/* Field order is ours. */
typedef struct st_LWLayoutGeneric {
  void *data;              /* the host's data for the two functions below */
  LWCommandFunc *evaluate; /* runs one command line, as the command function does */
  /* The argument text the command was invoked with; null or "" when there is none. */
  const char *(*commandArguments)(void *data);
} LWLayoutGeneric;

#ifdef __cplusplus
}
#endif

#endif
