// The host toolkit's core: the host-service table filled by every activation, command
// evaluation, status and error lines, and bounded printf-style text making.
#pragma once

#include "LwExceptions.h"

#include <lwcmdfunc.h>
#include <lwglobal.h>
#include <lwservices.h>

#include <cstdarg>
#include <cstdint>
#include <string>

// --- Host-service table ------------------------------------------------------------------------
// Empty until the first activation; every activation fills it again; nothing ever clears it.

extern GlobalFunc *g_global;
extern LWBoneInfo *g_boneInfo;
extern LWFogInfo *g_fogInfo;
extern LWCameraInfo *g_cameraInfo;
extern LWInterfaceInfo *g_interfaceInfo; // fetched afresh through g_global before every use
extern LWItemInfo *g_itemInfo;
extern LWObjectInfo *g_objectInfo;
extern LWSceneInfo *g_sceneInfo;
extern LWTimeInfo *g_timeInfo;
extern LWDopetrackProxy *g_dopetrackProxy;
extern LWCommandFunc *g_commandFunc;
extern LWEnvelopeFuncs *g_envelopeFuncs;
extern LWChannelInfo *g_channelInfo;
extern LWColorActivateFunc *g_colorPicker;
extern LWContextMenuFuncs *g_contextMenuFuncs;
extern LWDirInfoFunc *g_directoryInfo;
extern LWFileReqFunc *g_fileRequest;
extern LWFileActivateFunc *g_fileActivate;
extern LWImageUtil *g_imageUtil;
extern LWImageList *g_imageList;
extern LWMessageFuncs *g_messageFuncs;
extern LWInstUpdate *g_instanceUpdate;
extern uint32_t g_localeId;
extern LWPanelFuncs *g_panelFuncs;
extern LWRasterFuncs *g_rasterFuncs;
extern LWSceneObjects *g_sceneObjects;
extern LWShelfFuncs *g_shelfFuncs;
extern LWSurfaceFuncs *g_surfaceFuncs;
extern LWXPanelFuncs *g_xpanelFuncs;
extern LWUniversalRequester *g_universalRequester;
extern LWCommRingFuncs *g_commRing;
extern LWNodeInputFuncs *g_nodeInputFuncs;
extern LWNodeOutputFuncs *g_nodeOutputFuncs;
extern LWNodeFuncs *g_nodeFuncs;
extern LWInstUpdate *g_instanceUpdate2;
extern LWLightInfo *g_lightInfo;
extern LWAOVFuncs *g_aovFuncs;

namespace lw {

// Size of every buffer that bounded formatting writes into; texts hold at most 511 characters.
inline constexpr int kFormatBufferSize = 512;

// The descriptor's start-up function: returns the non-null value 4 and does nothing else.
void *ModuleStartup();
// The descriptor's shutdown function: does nothing.
void ModuleShutdown(void *serverData);

// Stores `global` into g_global, then requests the 36 services in their fixed order, each with
// use mode 0, storing each result before testing it. False at a null global function or at the
// first refused service (a zero "Locale Info" value counts as refused); true when all 36 were
// granted. "LWPanelServices 3" gets the global function written into its globalFun field before
// the next request.
bool InitGlobals(GlobalFunc *global);

// The steps every activation takes before its own work: AFUNC_BADVERSION (1) when `version` is
// not `acceptedVersion`, touching nothing; AFUNC_BADGLOBAL (2) when InitGlobals fails; else
// AFUNC_OK (0), and the server may do its own work.
int BeginActivation(int version, int acceptedVersion, GlobalFunc *global);

// Hands one line to g_commandFunc. False when the host accepted it; true when it refused it (an
// error line has been written). Throws ex::CEvalEx for an empty line, after its error line.
bool EvalCommand(const std::string &line);

// EvalCommand of the line made by FormatV; returns true whatever the host did. A finished text
// (an item name, a user's command line) goes in as the argument of "%s".
bool EvalCommandF(const char *format, ...);

// Sends "StatusMsg " and the formatted text through EvalCommand; the result is not reported.
void StatusMsg(const char *format, ...);

// Sends "StatusMsg *** ERROR: <message> ***" straight to g_commandFunc when it is set; the host's
// result is ignored, so an error line never produces another one.
void ReportError(const std::string &message);
void ReportErrorF(const char *format, ...);

// printf-style formatting into a kFormatBufferSize buffer. A result that needs more than 511
// characters, and a format error, give the empty text.
std::string FormatV(const char *format, va_list args);
std::string Format(const char *format, ...);

} // namespace lw
