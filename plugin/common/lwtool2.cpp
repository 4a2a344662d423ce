/*
 * Keeps the host services of the module in globals and builds the text, error and command
 * functions on them. BeginActivation checks the version and has InitGlobals request the services;
 * afterwards accessors such as ItemInfo return a reference or throw when their global is null. The
 * printf-style functions format through FormatV, and their lines reach the host through
 * g_commandFunc. The globals have to be filled before the accessors are used.
 */
#include "lwtool2.h"

#include <lwmodule.h>
#include <lwpanel.h>

#include <cstdio>

GlobalFunc *g_global = nullptr;
LWBoneInfo *g_boneInfo = nullptr;
LWFogInfo *g_fogInfo = nullptr;
LWCameraInfo *g_cameraInfo = nullptr;
LWInterfaceInfo *g_interfaceInfo = nullptr;
LWItemInfo *g_itemInfo = nullptr;
LWObjectInfo *g_objectInfo = nullptr;
LWSceneInfo *g_sceneInfo = nullptr;
LWTimeInfo *g_timeInfo = nullptr;
LWDopetrackProxy *g_dopetrackProxy = nullptr;
LWCommandFunc *g_commandFunc = nullptr;
LWEnvelopeFuncs *g_envelopeFuncs = nullptr;
LWChannelInfo *g_channelInfo = nullptr;
LWColorActivateFunc *g_colorPicker = nullptr;
LWContextMenuFuncs *g_contextMenuFuncs = nullptr;
LWDirInfoFunc *g_directoryInfo = nullptr;
LWFileReqFunc *g_fileRequest = nullptr;
LWFileActivateFunc *g_fileActivate = nullptr;
LWImageUtil *g_imageUtil = nullptr;
LWImageList *g_imageList = nullptr;
LWMessageFuncs *g_messageFuncs = nullptr;
LWInstUpdate *g_instanceUpdate = nullptr;
// A number rather than a pointer: the host returns the locale value itself in the pointer, and
// IsJapaneseLocale tests the low 16 bits of the same value.
uint32_t g_localeId = 0;
LWPanelFuncs *g_panelFuncs = nullptr;
LWRasterFuncs *g_rasterFuncs = nullptr;
LWSceneObjects *g_sceneObjects = nullptr;
LWShelfFuncs *g_shelfFuncs = nullptr;
LWSurfaceFuncs *g_surfaceFuncs = nullptr;
LWXPanelFuncs *g_xpanelFuncs = nullptr;
LWUniversalRequester *g_universalRequester = nullptr;
LWCommRingFuncs *g_commRing = nullptr;
LWNodeInputFuncs *g_nodeInputFuncs = nullptr;
LWNodeOutputFuncs *g_nodeOutputFuncs = nullptr;
LWNodeFuncs *g_nodeFuncs = nullptr;
// Requested under the same service name as g_instanceUpdate.
LWInstUpdate *g_instanceUpdate2 = nullptr;
LWLightInfo *g_lightInfo = nullptr;
LWAOVFuncs *g_aovFuncs = nullptr;

namespace lw {

void *ModuleStartup() {
  // The host takes a non-null result as a successful startup. The value is no real address and
  // must not be dereferenced; ModuleShutdown ignores it.
  return reinterpret_cast<void *>(static_cast<uintptr_t>(4));
}

void ModuleShutdown(void *) {}

// --- Host-service table ------------------------------------------------------------------------

namespace {

// Stores the service into its global and tells whether it was granted.
template <class T> bool Request(T *&slot, const char *name) {
  // The slot is overwritten even on a refusal, so a pointer from an earlier activation does not
  // survive as if it had been granted again.
  slot = reinterpret_cast<T *>(g_global(name, GFUSE_TRANSIENT));
  return slot != nullptr;
}

bool RequestLocale() {
  g_localeId = static_cast<uint32_t>(
      reinterpret_cast<uintptr_t>(g_global(LWLOCALEINFO_GLOBAL, GFUSE_TRANSIENT)));
  // Zero counts as a refusal, as a null pointer does for the other services.
  return g_localeId != 0;
}

bool RequestPanels() {
  if (!Request(g_panelFuncs, LWPANELFUNCS_GLOBAL))
    return false;
  // LWPanels needs the host's global function in this field before its functions are used, so it
  // is set as soon as the service is granted.
  g_panelFuncs->globalFun = g_global;
  return true;
}

} // namespace

bool InitGlobals(GlobalFunc *global) {
  g_global = global;
  // Only g_global has changed at this point; the service pointers keep their earlier values.
  if (!global)
    return false;
  // The && chain stops at the first refusal. The refused global is then null and those behind it
  // keep what they held before, null on a first activation, so a false result means a partly
  // filled table. A service added here becomes a requirement for the whole activation.
  return Request(g_boneInfo, LWBONEINFO_GLOBAL) && Request(g_fogInfo, LWFOGINFO_GLOBAL) &&
         Request(g_cameraInfo, LWCAMERAINFO_GLOBAL) &&
         Request(g_interfaceInfo, LWINTERFACEINFO_GLOBAL) &&
         Request(g_itemInfo, LWITEMINFO_GLOBAL) && Request(g_objectInfo, LWOBJECTINFO_GLOBAL) &&
         Request(g_sceneInfo, LWSCENEINFO_GLOBAL) && Request(g_timeInfo, LWTIMEINFO_GLOBAL) &&
         Request(g_dopetrackProxy, LWDOPETRACKPROXY_GLOBAL) &&
         Request(g_commandFunc, LWCOMMANDINTERFACE_GLOBAL) &&
         Request(g_envelopeFuncs, LWENVELOPEFUNCS_GLOBAL) &&
         Request(g_channelInfo, LWCHANNELINFO_GLOBAL) &&
         Request(g_colorPicker, LWCOLORACTIVATEFUNC_GLOBAL) &&
         Request(g_contextMenuFuncs, LWCONTEXTMENU_GLOBAL) &&
         Request(g_directoryInfo, LWDIRINFOFUNC_GLOBAL) &&
         Request(g_fileRequest, LWFILEREQFUNC_GLOBAL) &&
         Request(g_fileActivate, LWFILEACTIVATEFUNC_GLOBAL) &&
         Request(g_imageUtil, LWIMAGEUTIL_GLOBAL) && Request(g_imageList, LWIMAGELIST_GLOBAL) &&
         Request(g_messageFuncs, LWMESSAGEFUNCS_GLOBAL) &&
         Request(g_instanceUpdate, LWINSTUPDATE_GLOBAL) && RequestLocale() && RequestPanels() &&
         Request(g_rasterFuncs, LWRASTERFUNCS_GLOBAL) &&
         Request(g_sceneObjects, LWSCENEOBJECTS_GLOBAL) &&
         Request(g_shelfFuncs, LWSHELFFUNCS_GLOBAL) &&
         Request(g_surfaceFuncs, LWSURFACEFUNCS_GLOBAL) &&
         Request(g_xpanelFuncs, LWXPANELFUNCS_GLOBAL) &&
         Request(g_universalRequester, LWUNIVERSALREQUESTER_GLOBAL) &&
         Request(g_commRing, LWCOMMRING_GLOBAL) &&
         Request(g_nodeInputFuncs, LWNODEINPUTFUNCS_GLOBAL) &&
         Request(g_nodeOutputFuncs, LWNODEOUTPUTFUNCS_GLOBAL) &&
         Request(g_nodeFuncs, LWNODEFUNCS_GLOBAL) &&
         Request(g_instanceUpdate2, LWINSTUPDATE_GLOBAL) &&
         Request(g_lightInfo, LWLIGHTINFO_GLOBAL) && Request(g_aovFuncs, LWAOVFUNCS_GLOBAL);
}

int BeginActivation(int version, int acceptedVersion, GlobalFunc *global) {
  // Compared before anything is requested, so a version mismatch leaves the globals untouched.
  if (version != acceptedVersion)
    return AFUNC_BADVERSION;
  if (!InitGlobals(global))
    return AFUNC_BADGLOBAL;
  return AFUNC_OK;
}

// --- Granted services --------------------------------------------------------------------------

namespace {

// Turns a null service into a report and an exception, so callers can use the reference without a
// test. `request` is the constant's name as text, giving for example "g_global( LWITEMINFO_GLOBAL,
// GFUSE_TRANSIENT )". The report is sent only if g_commandFunc was granted; the exception is
// thrown either way.
template <class T> T &Granted(T *service, const char *request) {
  if (!service) {
    const std::string message = std::string("g_global( ") + request + ", GFUSE_TRANSIENT )";
    ReportError(message);
    throw ex::CBaseEx(message);
  }
  return *service;
}

} // namespace

LWItemInfo &ItemInfo() {
  return Granted(g_itemInfo, "LWITEMINFO_GLOBAL");
}
LWObjectInfo &ObjectInfo() {
  return Granted(g_objectInfo, "LWOBJECTINFO_GLOBAL");
}
LWTimeInfo &TimeInfo() {
  return Granted(g_timeInfo, "LWTIMEINFO_GLOBAL");
}
LWEnvelopeFuncs &EnvelopeFuncs() {
  return Granted(g_envelopeFuncs, "LWENVELOPEFUNCS_GLOBAL");
}
LWChannelInfo &ChannelInfo() {
  return Granted(g_channelInfo, "LWCHANNELINFO_GLOBAL");
}
LWSceneObjects &SceneObjects() {
  return Granted(g_sceneObjects, "LWSCENEOBJECTS_GLOBAL");
}
LWPanelFuncs &PanelFuncs() {
  return Granted(g_panelFuncs, "LWPANELFUNCS_GLOBAL");
}

// --- Text making -------------------------------------------------------------------------------

std::string FormatV(const char *format, va_list args) {
  // A null format gives the empty text, as a failed or overlong result does, so callers can't tell
  // these cases apart.
  if (!format)
    return {};
  char buffer[kFormatBufferSize];
  // The C runtimes disagree on what a truncated result leaves in the buffer, so the length
  // alone decides: anything that does not fit whole is the empty text.
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  // vsnprintf returns the length without the terminating zero, so a length equal to the buffer
  // size is already one too long.
  if (n < 0 || n >= kFormatBufferSize)
    return {};
  return std::string(buffer, static_cast<size_t>(n));
}

std::string Format(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatV(format, args);
  va_end(args);
  return text;
}

// --- Command evaluation ------------------------------------------------------------------------

void ReportError(const std::string &message) {
  // Without the command function the message is dropped silently, which lets Granted and
  // EvalCommand report at any time.
  if (!g_commandFunc)
    return;
  const std::string line = "StatusMsg *** ERROR: " + message + " ***";
  // Calls the host directly and ignores the result. Going through EvalCommand would report a
  // refused error line by calling this function again.
  g_commandFunc(line.c_str());
}

void ReportErrorF(const char *format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  ReportError(text);
}

bool EvalCommand(const std::string &line) {
  // An empty line is never sent to the host; it is reported and thrown as CEvalEx, which handlers
  // of CBaseEx catch too.
  if (line.empty()) {
    const std::string message = "eval( \"\" )";
    ReportError(message);
    throw ex::CEvalEx(message);
  }
  // A missing command function counts as result 0, the same as a line the host answers with 0.
  const int result = g_commandFunc ? g_commandFunc(line.c_str()) : 0;
  if (result != 0)
    return false;
  // The line goes in as text: its percent signs are shown, never read as directives. The
  // message is built without the 511-character limit so a long refused line is still named.
  ReportError("eval( \"" + line + "\" ) !(" + std::to_string(result) + ")");
  return true;
}

bool EvalCommandF(const char *format, ...) {
  va_list args;
  va_start(args, format);
  const std::string line = FormatV(format, args);
  // Ended before the evaluation because EvalCommand may throw. A result too long for FormatV
  // arrives there as an empty line and does throw.
  va_end(args);
  EvalCommand(line);
  return true;
}

void StatusMsg(const char *format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  // The prefix keeps the line from being empty, so a message that FormatV drops does not raise
  // CEvalEx. The finished text is appended and not formatted again, so percent signs in it are
  // harmless.
  EvalCommand("StatusMsg " + text);
}

} // namespace lw
