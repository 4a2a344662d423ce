// The host toolkit's core: the host-service table filled by every activation, command
// evaluation, status and error lines, bounded printf-style text making, and the item, selection
// and channel queries.
//
// Sections: host-service table; module frame and commands; item and selection queries; channel
// queries.
#pragma once

#include "LwExceptions.h"

#include <lwchannel.h>
#include <lwcmdfunc.h>
#include <lwenvel.h>
#include <lwglobal.h>
#include <lwmeshes.h>
#include <lwrender.h>
#include <lwservices.h>

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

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

// --- Module frame and commands -----------------------------------------------------------------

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

// --- Granted services --------------------------------------------------------------------------
// A later activation that the host refuses leaves the refused service's global null while open
// panels still run. Code that needs one of these records takes it from here: when the global is
// null, the error line "g_global( <request>, GFUSE_TRANSIENT )" is written and ex::CBaseEx with
// that message thrown, so the callback under way does nothing more (CallbackGuard.h).

LWItemInfo &ItemInfo();
LWObjectInfo &ObjectInfo();
LWTimeInfo &TimeInfo();
LWEnvelopeFuncs &EnvelopeFuncs();
LWChannelInfo &ChannelInfo();
LWSceneObjects &SceneObjects();
LWPanelFuncs &PanelFuncs();

// --- Item and selection queries ----------------------------------------------------------------
// Every text the host hands back reads as "" when it is null. Lists built or extended here never
// hold an item twice (GetObjectBones and GetItemNames copy what the host gives).

// The system's own classification of an item.
enum class ItemKind { NullObject = 0, MeshObject = 1, Bone = 2, Light = 3, Camera = 4, Other = 5 };

// The first item whose host name equals `name` byte for byte, searching every object in host
// order, each followed by its bones, then the lights, then the cameras; null when none.
LWItemID FindItemByName(const std::string &name);
// Every item of the scene in the order of FindItemByName.
std::vector<LWItemID> GetSceneItems();
// The first bone of the object with that name, or null.
LWItemID FindBoneByName(const std::string &name, LWItemID object);
// The object's bones in host order; empty when it has none.
std::vector<LWItemID> GetObjectBones(LWItemID object);
// The host name of each item, same order and length.
std::vector<std::string> GetItemNames(const std::vector<LWItemID> &items);

// "LW Interface Info 8", requested afresh into g_interfaceInfo. When it is refused, writes the
// error line and throws ex::CBaseEx with the same message.
LWInterfaceInfo &RequestInterfaceInfo();
// The host's selection in order. Requests "LW Interface Info 8" afresh (into g_interfaceInfo);
// when it is refused, writes the error line and throws ex::CBaseEx with the same message.
std::vector<LWItemID> GetSelectedItems();
// The same request; appends each selected item not yet in `items`. When the request is refused
// `items` is unchanged and ex::CBaseEx is thrown after the error line.
void AppendSelectedItems(std::vector<LWItemID> &items);
// Makes the host's selection equal to the list: "SelectItem" for the last element, then
// "AddToSelection" for each earlier one down to the first ("%s 0x%x", low 32 bits). A refused
// command writes its error line and the next one is sent. Then requests "LW Interface Info 8"
// afresh and throws as GetSelectedItems when it is refused. An empty list sends nothing.
bool SelectItems(const std::vector<LWItemID> &items);

// The item's children in host order; with `recursive` 1 each child is followed by all its
// descendants, depth first.
std::vector<LWItemID> GetChildItems(LWItemID item, int recursive);
// Appends every descendant of the item, depth first, skipping items already present.
void AppendDescendants(std::vector<LWItemID> &items, LWItemID item);
// Appends the descendants reached through children of the item's own type only; a child of
// another type is neither appended nor walked.
void AppendSameTypeBranch(std::vector<LWItemID> &items, LWItemID item);
// For a bone: its bone children, each followed by its same-type branch. For other items: all
// descendants (depth first) whose type equals the item's type.
void AppendDescendantsOfType(std::vector<LWItemID> &items, LWItemID item);

// Light, Camera, Bone, Other for other types and unknown items; an object is MeshObject when
// its file name ends in ".lwo" (case-sensitive, no folder needed), else NullObject (also when
// it has no file name).
ItemKind GetItemKind(LWItemID item);
// False for anything but an object; for an object, IsLwoPath of its file name (which needs a
// backslash before the last component).
bool IsMeshObject(LWItemID item);
// False for anything but an object; for an object, true when its file name is no IsLwoPath.
bool IsNullObject(LWItemID item);

// --- Channel queries ---------------------------------------------------------------------------

enum class ChannelKind { Position = 0, Rotation = 1, Scale = 2, Morph = 3, Other = 4 };

// The channel's name preceded by the names of the groups between it and the item's own channel
// group, each followed by "."; the bare name for a channel directly in the item's group.
std::string GetChannelPath(LWChannelID channel, LWItemID item);
// The channel's value at the current time: the nine paths Position.X .. Scale.Z read the item's
// position, rotation (radians) or scaling parameter; every other channel is evaluated.
double GetChannelValue(LWChannelID channel, LWItemID item);
// True for a path of two non-empty parts around one full stop whose first part is "MorphGroup"
// or which equals the name of one of the scene's MORF vertex maps.
bool IsMorphChannel(const std::string &path);
// Position, Rotation, Scale by the exact shapes Position.[XYZ], Rotation.[HPB], Scale.[XYZ];
// otherwise Morph or Other.
ChannelKind GetChannelKind(const std::string &path);
// The kind, and the axis 0 .. 2 (X/Y/Z or H/P/B); 0 for Morph and Other.
ChannelKind GetChannelKindAxis(const std::string &path, int &axis);

// The group's own channels first, then each subgroup depth first: the first channel with that
// name; null when none or when the group is null.
LWChannelID FindChannelInGroup(const std::string &name, LWChanGroupID group);
// Appends the group's own channels, then those of each subgroup, depth first.
void AppendGroupChannels(std::vector<LWChannelID> &channels, LWChanGroupID group);
// As AppendGroupChannels, but skips the first-level subgroups whose name is in `except`.
void AppendChannelsExcept(std::vector<LWChannelID> &channels, LWChanGroupID group,
                          const std::vector<std::string> &except);
// The item's channels without the groups named after its bones; empty without a channel group.
std::vector<LWChannelID> GetItemChannels(LWItemID item);
// The first of the item's channels whose path equals `path`; null for an empty path (asking the
// host nothing) or when none matches.
LWChannelID FindItemChannel(LWItemID item, const std::string &path);

} // namespace lw
