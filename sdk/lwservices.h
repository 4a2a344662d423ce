/* Record types of the host services that a module may request through the global function.
 * Services no module code reads stay opaque; the ones it uses are defined in their own headers
 * (lwpanel.h, lwrender.h, ...), which complete the types declared here. */
#ifndef LWSDK_LWSERVICES_H
#define LWSDK_LWSERVICES_H

#include "lwcmdfunc.h"
#include "lwglobal.h"

#ifdef __cplusplus
extern "C" {
#endif

/* These are incomplete types: code that includes just this header can hold and pass the pointers,
   while reading a field needs the header with the struct body. lwrender.h completes
   LWInterfaceInfo, LWItemInfo, LWObjectInfo, LWSceneInfo and LWTimeInfo. */
typedef struct st_LWBoneInfo LWBoneInfo;
typedef struct st_LWFogInfo LWFogInfo;
typedef struct st_LWCameraInfo LWCameraInfo;
typedef struct st_LWInterfaceInfo LWInterfaceInfo;
typedef struct st_LWItemInfo LWItemInfo;
typedef struct st_LWObjectInfo LWObjectInfo;
typedef struct st_LWSceneInfo LWSceneInfo;
typedef struct st_LWTimeInfo LWTimeInfo;
typedef struct st_LWDopetrackProxy LWDopetrackProxy;
typedef struct st_LWEnvelopeFuncs LWEnvelopeFuncs;
typedef struct st_LWChannelInfo LWChannelInfo;
/* A function type, not a record: this service is the function itself, so the address a request
   answers is cast to a pointer to this type and called, with no field to read first. */
typedef int LWColorActivateFunc(int version, void *colorPickLocal); /* ours */
typedef struct st_LWContextMenuFuncs LWContextMenuFuncs;
typedef struct st_LWDirInfoFunc LWDirInfoFunc;
/* The signature has one buflen for three writable buffers, so the size passed must fit the
   smallest of name, path and fullName. */
typedef int LWFileReqFunc(const char *hail, char *name, char *path, char *fullName, int buflen);
typedef int LWFileActivateFunc(int version, void *fileReqLocal);
typedef struct st_LWImageUtil LWImageUtil;
typedef struct st_LWImageList LWImageList;
typedef struct st_LWMessageFuncs LWMessageFuncs;
typedef struct st_LWInstUpdate LWInstUpdate;
typedef struct st_LWPanelFuncs LWPanelFuncs;
typedef struct st_LWRasterFuncs LWRasterFuncs;
typedef struct st_LWSceneObjects LWSceneObjects;
typedef struct st_LWShelfFuncs LWShelfFuncs;
typedef struct st_LWSurfaceFuncs LWSurfaceFuncs;
typedef struct st_LWXPanelFuncs LWXPanelFuncs;
typedef struct st_LWUniversalRequester LWUniversalRequester;
typedef struct st_LWCommRingFuncs LWCommRingFuncs;
typedef struct st_LWNodeInputFuncs LWNodeInputFuncs;
typedef struct st_LWNodeOutputFuncs LWNodeOutputFuncs;
typedef struct st_LWNodeFuncs LWNodeFuncs;
typedef struct st_LWLightInfo LWLightInfo;
typedef struct st_LWAOVFuncs LWAOVFuncs;

/* Request names. */
#define LWBONEINFO_GLOBAL "LW Bone Info 7"
/* The trailing number is part of the request string, so a name with another number is another
   request and may be answered with null. */
#define LWFOGINFO_GLOBAL "LW Fog Info"
#define LWCAMERAINFO_GLOBAL "LW Camera Info 10"
#define LWINTERFACEINFO_GLOBAL "LW Interface Info 8"
#define LWITEMINFO_GLOBAL "LW Item Info 9"
#define LWOBJECTINFO_GLOBAL "LW Object Info 14"
#define LWSCENEINFO_GLOBAL "LW Scene Info 12"
#define LWTIMEINFO_GLOBAL "LW Time Info"
#define LWDOPETRACKPROXY_GLOBAL "Dopetrack Proxy 2"
#define LWENVELOPEFUNCS_GLOBAL "Animation Envelopes 4"
#define LWCHANNELINFO_GLOBAL "Channel Info 3"
#define LWCOLORACTIVATEFUNC_GLOBAL "Color Picker"
#define LWCONTEXTMENU_GLOBAL "ContextMenuServices 2"
#define LWDIRINFOFUNC_GLOBAL "Directory Info 2"
#define LWFILEREQFUNC_GLOBAL "File Request"
/* Differs from the request above just by its ending, yet answers another function type:
   LWFileActivateFunc takes a version and an untyped block where LWFileReqFunc takes the buffers
   directly. */
#define LWFILEACTIVATEFUNC_GLOBAL "File Request 3"
#define LWIMAGEUTIL_GLOBAL "Image Utility 6"
#define LWIMAGELIST_GLOBAL "LW Image List 9"
#define LWMESSAGEFUNCS_GLOBAL "Info Messages 4"
#define LWINSTUPDATE_GLOBAL "Instance Update"
/* The answer is the locale number itself, carried in the pointer value. Convert it to an integer
   and compare it with the LWLOCALEID_ values; dereferencing it would read an address such as 1033. */
#define LWLOCALEINFO_GLOBAL "Locale Info"
#define LWPANELFUNCS_GLOBAL "LWPanelServices 3"
#define LWRASTERFUNCS_GLOBAL "RasterServices 4"
#define LWSCENEOBJECTS_GLOBAL "Scene Objects 9"
#define LWSHELFFUNCS_GLOBAL "LWShelfFuncs 3"
#define LWSURFACEFUNCS_GLOBAL "Surface Functions 6"
#define LWXPANELFUNCS_GLOBAL "LWXPanel 3"
#define LWUNIVERSALREQUESTER_GLOBAL "LSUniversalRequester"
#define LWCOMMRING_GLOBAL "LW Communication Ring"
#define LWNODEINPUTFUNCS_GLOBAL "NodeInputFuncs 5"
#define LWNODEOUTPUTFUNCS_GLOBAL "NodeOutputFuncs 4"
#define LWNODEFUNCS_GLOBAL "NodeFuncs 3"
#define LWLIGHTINFO_GLOBAL "LW Light Info 6"
#define LWAOVFUNCS_GLOBAL "AOV Functions"
/* The record for this request is LWPanelMenuFuncs, which is not declared above; code that uses it
   must include lwpanelmenu.h. */
#define LWPANELMENUSERVICES_GLOBAL "PanelMenuServices 2"

/* Locale values the host reports through "Locale Info". */
#define LWLOCALEID_JAPANESE 1041
#define LWLOCALEID_ENGLISH 1033

#ifdef __cplusplus
}
#endif

#endif
