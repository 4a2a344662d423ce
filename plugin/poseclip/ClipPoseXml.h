// clipPose XML files: the text the writers produce, the reader, and the file writes.
//
// Layout of a file (depth = leading tabs; every line ends with one line feed except the last):
//   0 <?xml version="1.0" encoding="Shift_JIS" ?>
//   0 <docroot>
//   1 <category type="clipPose" data="All|Character|ClipSet|Pose" format="3.0">
//   2 <character name="..." clone="n">         n = names, the character's own included
//   3 <clone name="..."/>                       one per clone
//   4 <clipset name="...">
//   5 <binddata>                                one per clone list, list 0 first
//   6 <map item="..." channel="..." [object="..."] base="%.10f" scale="%.10f"/>
//   5 </binddata>
//   5 <clipdata name="...">                     one per pose
//   6 <fcurve><key frame="0" value="%.10f"/></fcurve>   one per value
//   5 </clipdata>
//   4 </clipset>
//   2 </character>
//   1 </category>
//   0 </docroot>
//   0 <!--EOF-->
// Texts are the records' bytes under the Shift_JIS declaration whatever they hold, with the
// ampersand, less-than and double quote written as entity references; numbers always use the
// full stop. Reading decodes the file through the system's ANSI code page (the declaration plays
// no part) and turns texts back into bytes through the same code page; the C locale is never
// changed.
#pragma once

#include "PoseClipRecords.h"

#include <cstdint>
#include <string>
#include <unordered_set>

namespace lwp::poseclip {

// What a file holds: the `data` word of its category, by position in {"", "All", "Character",
// "ClipSet", "Pose"}.
enum EDataKind : int32_t { kNoKind = 0, kAll = 1, kCharacter = 2, kClipSetKind = 3, kPose = 4 };

// The format this writer produces.
inline constexpr const char *kClipPoseFormat = "3.0";
// Longest text an attribute reads as, and longest object name a file is written with.
inline constexpr size_t kMaxTextBytes = 511;

// --- Writing -------------------------------------------------------------------------------------

// Lines being made for one file. A bone binding whose object name is longer than kMaxTextBytes
// (a file could not be read back with it) refuses the file: `refusedName` then holds that name.
struct CClipPoseText {
  std::string bytes;
  std::string refusedName;
  bool Refused() const { return !refusedName.empty(); }
  // Whether the handle names an item of the scene (the scene is walked once, at the first
  // question): a binding whose item has left it is written as an unresolved one.
  bool InScene(LWItemID item);

private:
  std::unordered_set<LWItemID> m_sceneItems;
  bool m_sceneRead = false;
};

// Appends the lines from <clipset> to </clipset>. A binding resolved to a bone is written with
// the scene name of the nearest item above the bone that is not a bone; one resolved to any
// other item without `object`; an unresolved one, or one whose item has left the scene, with
// its stored object name, when it has one.
// 1, or 0 when the text is refused.
int WriteClipSetXml(CClipPoseText &out, const CClipSet &clipSet);
// Appends the character line, its clone lines, every clip set and </character>; 1 or 0 as
// WriteClipSetXml.
int WriteCharacterXml(CClipPoseText &out, const CPoseCharacter &character);

// The whole file of that kind holding the characters, in order.
CClipPoseText ClipPoseFileText(EDataKind kind, const CharacterList &characters);
// The one character, with a single empty name, that "ClipSet" and "Pose" files hold: a copy of
// the clip set, or (with a pose) the clip set's name and clone lists with only that pose.
CPoseCharacter UnnamedCharacter(const CClipSet &clipSet, const CClipData *onlyPose = nullptr);

// Writes the file of that kind at `path`: the text goes to a new file beside it, which replaces
// the old one only once it is complete. False, with any old file untouched, when the text is
// refused or the new file cannot be created, written, closed or moved into place; every case
// but a file that cannot be created writes an error line.
bool WriteClipPoseFile(const std::string &path, EDataKind kind, const CharacterList &characters);
// A "ClipSet" file of the clip set; 1 when written, else 0.
int SaveClipSetFile(const CClipSet &clipSet, const std::string &path);
// A "Pose" file of the pose of the clip set; 1 when written, else 0.
int SavePoseFile(const CClipData &pose, const CClipSet &clipSet, const std::string &path);

// --- Reading -------------------------------------------------------------------------------------

// What one read produces.
struct CClipPoseFile {
  std::string format; // the category's format text; empty when absent
  EDataKind kind = kNoKind;
  CharacterList characters;
};

// Reads a zero-terminated file text into `file` (cleared first). False only when the text is
// not well-formed XML (a document type declaration counts as not well-formed) or the XML
// service fails; true otherwise, also when nothing was read (another document element, no
// category). Every clip set read is repaired (CClipSet::Normalize) and its poses are sorted.
// COM must be initialised by the caller.
bool ReadClipPoseXml(CClipPoseFile &file, const char *text);
// Reads the file at `path` whole and parses it, COM initialised around the read; false when the
// file cannot be read or ReadClipPoseXml fails.
bool LoadClipPoseFile(const std::string &path, CClipPoseFile &file);
// For a file whose format is not exactly "3.0": character 0 is named `baseName`, character i
// (from 1) `baseName` followed by " (i)"; clone names stay. Nothing for "3.0".
void NameLegacyCharacters(CClipPoseFile &file, const std::string &baseName);

// --- Numbers -------------------------------------------------------------------------------------

// "%.10f" with the full stop; a value that is not finite is written as 0.0000000000.
std::string FormatFixed10(double value);
// As the C conversion of decimal numbers: leading white space skipped, the longest prefix that
// is a decimal number (sign, digits with a full stop, exponent) taken; 0.0 when there is none
// and when its magnitude is too large for a finite value.
double ParseDecimal(std::u16string_view text);

} // namespace lwp::poseclip
