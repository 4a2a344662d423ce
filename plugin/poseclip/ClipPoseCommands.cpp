#include "ClipPoseCommands.h"

#include "ClipPoseXml.h"
#include "ItemRemap.h"
#include "PoseClipInstance.h"
#include "PoseClipTexts.h"

#include "../common/FileRequester.h"
#include "../common/TextFunctions.h"
#include "../common/lwtool2.h"

#include <lwhost.h>

#include <algorithm>

namespace lwp::poseclip {

namespace {

// Asks for the file to save and writes the characters as a file of that kind.
void SaveAs(const char *title, EDataKind kind, const CharacterList &characters) {
  std::string path = lw::RequestFile(FREQ_SAVE, title, "*.xml");
  if (path.empty())
    return;
  if (!lw::HasXmlExtension(path)) {
    if (path.size() + 4 > lw::kFormatBufferSize - 1) {
      lw::ReportError("clipPose file not saved, the name is too long: " + path);
      return;
    }
    path += ".xml";
  }
  WriteClipPoseFile(path, kind, characters);
}

// Asks for a file and reads it; false, without a message, when cancelled or when the file
// cannot be read or is not XML.
bool AskAndRead(const char *title, CClipPoseFile &file, std::string &path) {
  path = lw::RequestFile(FREQ_LOAD, title, "*.xml");
  return !path.empty() && LoadClipPoseFile(path, file);
}

// The file of a load of characters: asked for, read, checked for its kind, named after the file
// when it is of an older format, and resolved (through the item remap step for "3.0"). False
// when the load ends here.
bool ReadCharactersFile(const char *title, CClipPoseFile &file) {
  std::string path;
  return AskAndRead(title, file, path) && PrepareCharactersFile(file, path);
}

void ResolveLibrary(CharacterList &library) {
  for (CPoseCharacter &character : library)
    ResolveClipSets(character.clipSets);
}

} // namespace

bool PrepareCharactersFile(CClipPoseFile &file, const std::string &path) {
  if (file.kind == kNoKind || file.kind == kPose) {
    ShowMessage(file.kind == kNoKind ? kWrongDataFormat : kUseLoadPose);
    return false;
  }
  NameLegacyCharacters(file, lw::ExtractFileName(path));
  if (file.format == kClipPoseFormat)
    return RemapLoadedCharacters(file.characters);
  for (CPoseCharacter &character : file.characters)
    ResolveClipSets(character.clipSets);
  return true;
}

// --- Saves ---------------------------------------------------------------------------------------

void SaveLibraryFile(const CharacterList &characters) {
  if (!characters.empty())
    SaveAs("Save", kAll, characters);
}

void SaveCharacterCommand(const CharacterList &characters, size_t character) {
  if (character < characters.size())
    SaveAs("Save set", kCharacter, {characters[character]});
}

void SaveClipSetCommand(const CClipSet *clipSet) {
  if (clipSet)
    SaveAs("Save set", kClipSetKind, {UnnamedCharacter(*clipSet)});
}

void SavePoseCommand(const CClipSet *clipSet, size_t pose) {
  if (clipSet && pose < clipSet->poses.size())
    SaveAs("Save pose", kPose, {UnnamedCharacter(*clipSet, &clipSet->poses[pose])});
}

// --- Loads ---------------------------------------------------------------------------------------

bool LoadLibraryCommand(CharacterList &library) {
  CClipPoseFile file;
  if (!ReadCharactersFile("Load", file))
    return false;
  library = std::move(file.characters);
  CPoseClipInstance::Sort(library);
  ResolveLibrary(library);
  return true;
}

bool LoadAppendCommand(CharacterList &library, size_t character) {
  CClipPoseFile file;
  if (!ReadCharactersFile("Append", file))
    return false;
  if (file.kind == kClipSetKind) {
    if (character >= library.size()) {
      ShowMessage(kNoCurrentCharacter);
      return false;
    }
    if (!file.characters.empty()) {
      std::vector<CClipSet> &sets = library[character].clipSets;
      const std::vector<CClipSet> &added = file.characters.front().clipSets;
      sets.insert(sets.end(), added.begin(), added.end());
    }
  } else {
    library.insert(library.end(), file.characters.begin(), file.characters.end());
  }
  CPoseClipInstance::Sort(library);
  ResolveLibrary(library);
  return true;
}

bool LoadPoseCommand(CharacterList &library, CClipSet *target) {
  if (!target) {
    ShowMessage(kNoCurrentClipSet);
    return false;
  }
  CClipPoseFile file;
  std::string path;
  if (!AskAndRead("Append pose", file, path))
    return false;
  if (file.kind != kPose) {
    ShowMessage(file.kind == kNoKind ? kWrongDataFormat : kNotAPoseFile);
    return false;
  }
  if (file.characters.empty())
    return false;
  // Values go by position: value i to the target's channel i, whatever the file's bindings name.
  const size_t channels = target->ChannelCount();
  for (const CClipSet &clipSet : file.characters.front().clipSets)
    for (const CClipData &pose : clipSet.poses)
      if (pose.values.size() == channels)
        target->poses.push_back(pose);
  std::stable_sort(target->poses.begin(), target->poses.end(),
                   [](const CClipData &a, const CClipData &b) { return NameLess(a.name, b.name); });
  ResolveLibrary(library);
  return true;
}

} // namespace lwp::poseclip
