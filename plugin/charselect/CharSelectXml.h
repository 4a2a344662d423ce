// charSelectPanel XML files: the writer with its "Save XML file" requester, the reader, and the
// two ways files are read (by path, and through the "Load XML file" requester).
//
// Text values go into the file as the bytes the records hold, under the Shift_JIS declaration,
// with the five characters XML reserves written as entity references. Reading decodes the file
// through the system's ANSI code page and turns the parsed texts back into bytes through the same
// code page; texts are cut to 511 bytes, the format text to 31, on whole characters.
#pragma once

#include "CharSelectRecords.h"

#include "../common/LiveObjects.h"

#include <cstdio>
#include <memory>
#include <string>

namespace lwp::csp {

// Size of the format text buffer a read fills: at most 31 bytes and the terminating zero.
inline constexpr size_t kFormatTextSize = 32;
// The format this writer produces: centre positions in percent.
inline constexpr const char *kCurrentFormat = "3.0";

// The lines of one character: its charactor element with all tabs, items, buttons and commands.
std::string CharacterXmlText(const CCharacter &character);
// The whole file text: every character (index -1) or the one at that index (a bad index gives
// the empty default character).
std::string CharactersXmlText(const CharacterList &characters, int index);
// Writes CharacterXmlText to the open file; 1, or 0 when the write failed.
int WriteCharacterXml(FILE *file, const CCharacter &character);

// "Save XML file": asks for a file name (".xml" appended unless it ends so, in any case mix) and
// writes the characters into "<name>.new"; only when that is complete does an existing file of
// the name become "<name>.old" (replacing an older backup) and the new file take the name.
// Nothing happens for an empty list or a cancelled or failing requester, nor (silently) when the
// new file cannot be created. A write that fails later leaves the file and its backup as they
// were, removes the new text and writes an error line. The text is made before the requester
// opens; with an `owner` (the guard of the instance the characters belong to) nothing is written
// when the requester's callbacks have ended it.
void SaveCharactersXml(const CharacterList &characters, int index,
                       const lw::CLiveGuard *owner = nullptr);

// Parses NUL-terminated file text and APPENDS its characters; copies the category's format
// value into `format` (kFormatTextSize bytes) and shows the old-version information message when
// it is not "3.0". 0 with the status line "XML Data Error!" when the text is not well-formed XML
// (a document type declaration counts as not well-formed); else 1, also when the root is not
// docroot or nothing was found. An item without a button element is passed over. COM must be
// initialised by the caller.
int ReadCharSelectXml(CharacterList &characters, const char *text, char *format);

// Reads the file at `path` and appends its characters: 1 when the reader returned non-zero; 0
// when the file cannot be read, COM cannot be initialised (status line "COM Init Error!") or the
// text is not XML.
int LoadXmlFileInto(CharacterList &characters, const std::string &path, char *format);

// What "Load XML file" read. `characters` is never null; it is empty unless `fileRead`.
struct [[nodiscard]] CLoadedCharacters {
  std::unique_ptr<CharacterList> characters;
  bool fileRead = false; // a file was chosen, read and parsed
};
// "Load XML file": asks for a file and reads it into a new list. A cancelled requester, an
// unreadable file, failing COM or a text that is not XML give an empty list and fileRead false,
// so that a caller replacing its characters changes nothing.
CLoadedCharacters LoadCharactersXml(char *format);

} // namespace lwp::csp
