/* Master handlers: the MasterHandler local record with its instance callbacks, the scene state
 * functions the load and save callbacks get, and the MasterInterface local record. */
#ifndef LWSDK_LWMASTER_H
#define LWSDK_LWMASTER_H

#include "lwcmdfunc.h"
#include "lwxpanel.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LWMASTER_HCLASS "MasterHandler"
#define LWMASTER_ICLASS "MasterInterface"

/* An instance is the handler's own data; an error is a static text, null for none. */
typedef void *LWInstance;
typedef const char *LWError;

/* --- Scene state ------------------------------------------------------------------------------ */

/* Reading back what the save callback wrote. Field order is ours. */
typedef struct st_LWLoadState {
  int ioMode; /* 0: the scene file's own state */
  void *readData;
  /* Reads n 32-bit values; the number read (n on success), less at the end of the data or on a
   * read error. */
  int (*readI4)(void *readData, int *values, int n);
  /* Reads one string into buf (at most max bytes, the terminating zero included); the number of
   * bytes it used in the state including its zero, or -1 at the end of the data or on an error.
   * A string longer than max is cut and may be left without its terminating zero. */
  int (*readStr)(void *readData, char *buf, int max);
} LWLoadState;

/* Writing the instance's state into the scene. Field order is ours. */
typedef struct st_LWSaveState {
  int ioMode; /* 0: the scene file's own state */
  void *writeData;
  void (*writeI4)(void *writeData, const int *values, int n);
  void (*writeStr)(void *writeData, const char *text); /* null writes an empty string */
} LWSaveState;

/* --- Instances -------------------------------------------------------------------------------- */

/* The callbacks the host calls for every instance of a handler. Field order is ours. */
typedef struct st_LWInstanceFuncs {
  void *priv; /* handed to create */
  /* A new instance; null with *error set when it cannot be made. context is the item the
   * handler is applied to, null for a scene master. */
  LWInstance (*create)(void *priv, void *context, LWError *error);
  void (*destroy)(LWInstance inst); /* inst may be null */
  LWError (*copy)(LWInstance to, LWInstance from);
  LWError (*load)(LWInstance inst, const LWLoadState *state);
  LWError (*save)(LWInstance inst, const LWSaveState *state);
  const char *(*descln)(LWInstance inst); /* one line that names the instance in the host */
} LWInstanceFuncs;

/* Master handler types. */
#define LWMAST_SCENE 0
#define LWMAST_OPTIONS 1 /* ours */

/* Event codes of LWMasterAccess. The numbers are the host's; the names, and for the scene
 * notifications the moments the simulated host sends them, are ours. Scene notifications reach
 * only handlers whose flags ask for them (LWMASTF_RECEIVE_NOTIFICATIONS). */
#define LWEVNT_NOTHING 0
#define LWEVNT_COMMAND 1 /* eventData is the command line, as text */
#define LWEVNT_TIME 2
#define LWEVNT_NOTIFY_SCENE_READY 278   /* a scene has been loaded; no data */
#define LWEVNT_NOTIFY_ITEM_ADDED 281    /* eventData is the new item's LWItemID */
#define LWEVNT_NOTIFY_ITEM_RENAMED 282  /* eventData is the LWItemID, already renamed */
#define LWEVNT_NOTIFY_ITEM_REMOVING 283 /* ours: eventData is the LWItemID, still valid */
#define LWEVNT_NOTIFY_ITEMS_ADDED 306   /* a run of item additions has ended; no data */
#define LWEVNT_NOTIFY_RENAMES_DONE 308  /* a run of renames has ended; no data */

/* What the event callback is told. Field order is ours. */
typedef struct st_LWMasterAccess {
  int eventCode;
  void *eventData;
  void *data;              /* the host's data for evaluate */
  LWCommandFunc *evaluate; /* runs one command line */
} LWMasterAccess;

/* Flags bits the flags callback may answer. */
#define LWMASTF_RECEIVE_NOTIFICATIONS 2 /* scene notifications wanted */

/* The local record of a MasterHandler activation; the activation fills it. */
typedef struct st_LWMasterHandler {
  LWInstanceFuncs *inst;
  void *item; /* item callbacks; null when the handler uses no items */
  int type;   /* LWMAST_SCENE, ... */
  double (*event)(LWInstance inst, const LWMasterAccess *access);
  unsigned int (*flags)(LWInstance inst);
} LWMasterHandler;

/* --- Interface -------------------------------------------------------------------------------- */

/* The local record of a MasterInterface activation: the host hands the instance; the activation
 * stores the panel it built (null for none) and sets the callbacks. */
typedef struct st_LWInterface {
  LWInstance inst;
  LWXPanelID panel;
  LWError (*options)(LWInstance inst);
  LWError (*command)(LWInstance inst, const char *command);
} LWInterface;

#ifdef __cplusplus
}
#endif

#endif
