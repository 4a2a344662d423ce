/* The module descriptor and server table that the host reads from a plug-in file. */
#ifndef LWSDK_LWMODULE_H
#define LWSDK_LWMODULE_H

#include "lwglobal.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Values of the descriptor's first three fields. */
#define MOD_SYSSYNC 0x04121994u
#define MOD_SYSVER 3u
#define MOD_MACHINE 0x300u

/* Activation results. */
#define AFUNC_OK 0
#define AFUNC_BADVERSION 1
#define AFUNC_BADGLOBAL 2

/* Interface versions the host passes to activations of each class. */
#define LWMASTER_VERSION 5
#define LWLAYOUTGENERIC_VERSION 7

/* Activation: version, host global function, class-specific local record, server data.
 * Returns one of the AFUNC_ codes. */
typedef int ActivateFunc(int version, GlobalFunc *global, void *local, void *serverData);

/* One server: class and name as C strings, its activation, tag info (may be null).
 * A table of these ends with a record whose four fields are all null. */
typedef struct st_ServerRecord {
  const char *className;
  const char *name;
  ActivateFunc *activate;
  void *tagInfo;
} ServerRecord;

/* The exported data symbol "_mod_descrip". startup returns non-null on success;
 * shutdown receives that value when the module is unloaded. */
typedef struct st_ModuleDescriptor {
  unsigned int sysSync;
  unsigned int sysVersion;
  unsigned int sysMachine;
  void *(*startup)(void);
  void (*shutdown)(void *serverData);
  ServerRecord *serverDefs;
} ModuleDescriptor;

#define MODULE_DESCRIPTOR_SYMBOL "_mod_descrip"

#ifdef __cplusplus
}
#endif

#endif
