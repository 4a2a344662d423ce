/* "LWXPanel 3": the host-built panels that a master interface returns. Only the view kind with
 * button controls, labels and button notifications is declared. */
#ifndef LWSDK_LWXPANEL_H
#define LWSDK_LWXPANEL_H

#include "lwservices.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void *LWXPanelID;

/* Panel kinds. */
#define LWXP_FORM 0 /* ours */
#define LWXP_VIEW 1

/* One control of the control list; a zero cid ends the list. */
typedef struct st_LWXPanelControl {
  unsigned long cid;
  const char *label;
  const char *ctrlclass; /* "vButton": a button without a value */
} LWXPanelControl;

/* One value of the data description; a zero vid ends the list. */
typedef struct st_LWXPanelDataDesc {
  unsigned long vid;
  const char *name;
  const char *datatype;
} LWXPanelDataDesc;

/* Hints: a list of words, each hint a tag followed by its arguments, ended by XPTAG_END. */
typedef void *LWXPanelHint;
#define XPTAG_END 0            /* ours */
#define XPTAG_LABEL 0x4001     /* ours: (cid, const char *label); cid 0 = the panel's own label */
#define XPTAG_BUTNOTIFY 0x4002 /* ours: (cid, LWXPanelBtnClickFunc *) */

#define XpEND ((LWXPanelHint)(size_t)XPTAG_END)
#define XpLABEL(cid, label)                                                                        \
  ((LWXPanelHint)(size_t)XPTAG_LABEL), ((LWXPanelHint)(size_t)(cid)), ((LWXPanelHint)(label))
#define XpBUTNOTIFY(cid, fn)                                                                       \
  ((LWXPanelHint)(size_t)XPTAG_BUTNOTIFY), ((LWXPanelHint)(size_t)(cid)), ((LWXPanelHint)(fn))

/* A button of the panel was pressed. */
typedef void LWXPanelBtnClickFunc(LWXPanelID panel, int cid);
/* The value of a described vid of the view instance; null when there is none. */
typedef void *LWXPanelGetFunc(void *inst, unsigned long vid);
/* Stores a value; answers a refresh code (0 = nothing to refresh). */
typedef int LWXPanelSetFunc(void *inst, unsigned long vid, void *value);

/* Field order is ours. */
struct st_LWXPanelFuncs {
  int version;
  /* A new panel of the kind from the control list; null when the host refuses. */
  LWXPanelID (*create)(int type, LWXPanelControl *controls);
  void (*destroy)(LWXPanelID panel);
  void (*describe)(LWXPanelID panel, LWXPanelDataDesc *data, LWXPanelGetFunc *get,
                   LWXPanelSetFunc *set);
  void (*hint)(LWXPanelID panel, unsigned long cid, LWXPanelHint *hints);
  void *(*getData)(LWXPanelID panel, unsigned long cid); /* client data; null when unset */
  void (*setData)(LWXPanelID panel, unsigned long cid, void *data);
  void (*viewInst)(LWXPanelID panel, void *inst); /* the instance the get/set callbacks see */
};

#ifdef __cplusplus
}
#endif

#endif
