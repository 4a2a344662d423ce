// The edit panel's file commands: the four saves and Load, Load append and Load pose.
//
// Every command checks what it needs before a requester opens and then does nothing when that is
// missing (or, for Load pose, shows its message). A cancelled or failing requester, a file that
// cannot be read and a text that is not XML end a command silently; a file of the wrong kind
// ends it with its message. No command records a file in the File list, and a load that ends
// early leaves the library exactly as it was. A requester or dialog whose callbacks end the
// instance ends the command there: nothing is written, no message shown.
#pragma once

#include "ClipPoseXml.h"
#include "PoseClipRecords.h"

#include "../common/LiveObjects.h"

#include <functional>
#include <string>

namespace lwp::poseclip {

class CPoseClipInstance;

// --- Saves ---------------------------------------------------------------------------------------
// Requester "*.xml"; ".xml" is appended to a chosen name that does not end so in any case mix (a
// name that then would not fit in 511 bytes is refused with an error line); see
// WriteClipPoseFile for how the file is written.

// Each saves a copy taken before the requester opens; with an `owner` (the guard of the instance
// the records belong to) only when it is still alive when the requester closes.

// "Save all" (title "Save"): an "All" file of the characters; nothing for an empty list.
void SaveLibraryFile(const CharacterList &characters, const lw::CLiveGuard *owner = nullptr);
// "Save char" (title "Save set"): a "Character" file of characters[character]; nothing for a
// position outside the list.
void SaveCharacterCommand(const CharacterList &characters, size_t character,
                          const lw::CLiveGuard *owner = nullptr);
// "Save set" (title "Save set"): a "ClipSet" file of the clip set; nothing for null.
void SaveClipSetCommand(const CClipSet *clipSet, const lw::CLiveGuard *owner = nullptr);
// "Save pose" (title "Save pose"): a "Pose" file of clipSet->poses[pose]; nothing for a null
// clip set or a position outside its poses.
void SavePoseCommand(const CClipSet *clipSet, size_t pose, const lw::CLiveGuard *owner = nullptr);

// --- Loads ---------------------------------------------------------------------------------------

// The characters of a file just read from `path` made ready for a library: a file without a
// kind or a "Pose" file is refused with its message; an older format is named after the file;
// a "3.0" file goes through the item remap step, others are resolved. False when the load ends
// here (refused, the remap cancelled, or an `owner` given that is no longer alive before the
// message or after the remap step).
bool PrepareCharactersFile(CClipPoseFile &file, const std::string &path,
                           const lw::CLiveGuard *owner = nullptr);
// Each returns true when the library was changed; the caller then refreshes the edit panel and
// notifies the instance with the edit panel as the caller.

// Each load exists twice: on a library of its own, and on the library of an instance, which is
// looked up again after every requester and dialog and left alone once the instance has ended.

// "Load": the library is replaced by the characters of an "All", "Character" or "ClipSet"
// file (named after the file when it is of an older format; a "3.0" file goes through the item
// remap step first), then sorted and resolved.
bool LoadLibraryCommand(CharacterList &library);
bool LoadLibraryCommand(CPoseClipInstance &instance);
// "Load append" (title "Append"): the file's characters are appended; for a "ClipSet" file, the
// clip sets of its first character are appended to library[character], and a position outside
// the library shows its message instead.
bool LoadAppendCommand(CharacterList &library, size_t character);
bool LoadAppendCommand(CPoseClipInstance &instance, size_t character);
// "Load pose" (title "Append pose"): every pose of the clip sets of the first character of a
// "Pose" file that holds one value per channel of the target is appended to it, by position;
// the target's poses are then sorted by name. A null target shows its message before any
// requester opens. On an instance the target is clip set `clipSet` of character `character`.
bool LoadPoseCommand(CharacterList &library, CClipSet *target);
bool LoadPoseCommand(CPoseClipInstance &instance, size_t character, size_t clipSet);

} // namespace lwp::poseclip
