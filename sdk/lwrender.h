/* Scene items and the scene: "LW Item Info 9", "LW Object Info 14", "LW Scene Info 12",
 * "LW Time Info" and "LW Interface Info 8". Field order in every record is ours. */
#ifndef LWSDK_LWRENDER_H
#define LWSDK_LWRENDER_H

#include "lwservices.h"
#include "lwtypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Item types as Item Info type reports them. */
#define LWI_OBJECT 0
#define LWI_LIGHT 1
#define LWI_CAMERA 2
#define LWI_BONE 3

/* Item parameters of Item Info param. */
typedef int LWItemParam;
#define LWIP_POSITION 1
#define LWIP_ROTATION 5
#define LWIP_SCALING 6

/* Item Info flags. */
#define LWITEMF_ACTIVE (1 << 0)

struct st_LWItemInfo {
  /* The first item of the type in the host's order; for LWI_BONE the first bone of the object
   * `parent` (ignored for the other types). Null when there is none. */
  LWItemID (*first)(int type, LWItemID parent);
  /* The item after this one in the host's order of its type (bones: of the same object). */
  LWItemID (*next)(LWItemID item);
  /* The item's first child in the host's order, or null. */
  LWItemID (*firstChild)(LWItemID parent);
  /* The child of `parent` after `prevChild`, or null. */
  LWItemID (*nextChild)(LWItemID parent, LWItemID prevChild);
  /* The item's parent, or null. */
  LWItemID (*parent)(LWItemID item);
  /* One of LWI_OBJECT .. LWI_BONE; -1 for an unknown identifier. */
  int (*type)(LWItemID item);
  /* The item's name as the user sees it; null for an unknown identifier. */
  const char *(*name)(LWItemID item);
  /* Writes the parameter's value at the time into `vector` (zeros for an unknown item). */
  void (*param)(LWItemID item, LWItemParam param, LWTime time, LWDVector vector);
  /* The item's own channel group, or null. */
  LWChanGroupID (*chanGroup)(LWItemID item);
  /* The name of the server of the class in slot `index` (1 for the first) of the item, or null
   * when the slot is empty. */
  const char *(*server)(LWItemID item, const char *serverClass, int index);
  /* LWITEMF_ bits of the item; 0 for an unknown identifier. */
  unsigned int (*flags)(LWItemID item);
};

struct st_LWObjectInfo {
  /* The object's file name, or null when it has none (a null object) or is unknown. */
  const char *(*filename)(LWItemID object);
  /* Writes the object's display and render subpatch levels (0 for an unknown object); either
   * pointer may be null. */
  void (*patchLevel)(LWItemID object, int *display, int *render);
};

struct st_LWSceneInfo {
  const char *name; /* the scene's name */
  double framesPerSecond;
};

struct st_LWTimeInfo {
  LWTime time;   /* the current time */
  LWFrame frame; /* the current frame */
};

/* Interface Info item flags. */
#define LWITEMF_SELECTED (1 << 0)

struct st_LWInterfaceInfo {
  LWTime curTime;
  /* The selected items, null-terminated, in the order they were selected. */
  const LWItemID *selItems;
  /* LWITEMF_SELECTED when the item is selected; 0 for an unknown identifier. */
  unsigned int (*itemFlags)(LWItemID item);
  /* The item's visibility: 0 hidden, non-zero shown (objects 1 to 7 by drawing style, other
   * items 1); 0 for an unknown identifier. */
  unsigned int (*itemVis)(LWItemID item);
};

#ifdef __cplusplus
}
#endif

#endif
