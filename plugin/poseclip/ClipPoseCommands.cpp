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

// Asks for the file to save and writes the characters (a copy: the requester's callbacks may end
// the records' instance) as a file of that kind.
void SaveAs(const char *title, EDataKind kind, const CharacterList &characters,
            const lw::CLiveGuard *owner) {
  std::string path = lw::RequestFile(FREQ_SAVE, title, "*.xml");
  if (path.empty() || (owner && !*owner))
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

// Where a load writes: a library of its own, or an instance's, looked up again after each
// requester and dialog (null once the instance has ended).
struct CLoadTarget {
  CharacterList *library = nullptr;
  CPoseClipInstance *instance = nullptr;
  lw::CLiveGuard alive;

  explicit CLoadTarget(CharacterList &own) : library(&own) {}
  explicit CLoadTarget(CPoseClipInstance &owner) : instance(&owner), alive(owner.Guard()) {}
  const lw::CLiveGuard *Owner() const { return instance ? &alive : nullptr; }
  CharacterList *Library() const {
    return !instance ? library : alive ? &instance->characters : nullptr;
  }
};

// Asks for a file and reads it; false, without a message, when cancelled, when the target has
// ended, or when the file cannot be read or is not XML.
bool AskAndRead(const char *title, CClipPoseFile &file, std::string &path, const CLoadTarget &to) {
  path = lw::RequestFile(FREQ_LOAD, title, "*.xml");
  return !path.empty() && to.Library() && LoadClipPoseFile(path, file);
}

// The file of a load of characters: asked for, read, checked for its kind, named after the file
// when it is of an older format, and resolved (through the item remap step for "3.0"). False
// when the load ends here.
bool ReadCharactersFile(const char *title, CClipPoseFile &file, const CLoadTarget &to) {
  std::string path;
  return AskAndRead(title, file, path, to) && PrepareCharactersFile(file, path, to.Owner());
}

void ResolveLibrary(CharacterList &library) {
  for (CPoseCharacter &character : library)
    ResolveClipSets(character.clipSets);
}

CClipSet *FindClipSetAt(CharacterList &library, size_t character, size_t clipSet) {
  return character < library.size() && clipSet < library[character].clipSets.size()
             ? &library[character].clipSets[clipSet]
             : nullptr;
}

bool LoadLibrary(const CLoadTarget &to) {
  CClipPoseFile file;
  if (!ReadCharactersFile("Load", file, to))
    return false;
  CharacterList &library = *to.Library();
  library = std::move(file.characters);
  CPoseClipInstance::Sort(library);
  ResolveLibrary(library);
  return true;
}

bool LoadAppend(const CLoadTarget &to, size_t character) {
  CClipPoseFile file;
  if (!ReadCharactersFile("Append", file, to))
    return false;
  CharacterList &library = *to.Library();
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

// `findTarget` names the target in the library, before the requester and again after it.
bool LoadPoses(const CLoadTarget &to,
               const std::function<CClipSet *(CharacterList &)> &findTarget) {
  if (!to.Library() || !findTarget(*to.Library())) {
    ShowMessage(kNoCurrentClipSet);
    return false;
  }
  CClipPoseFile file;
  std::string path;
  if (!AskAndRead("Append pose", file, path, to))
    return false;
  CharacterList &library = *to.Library();
  CClipSet *target = findTarget(library);
  if (!target)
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

} // namespace

bool PrepareCharactersFile(CClipPoseFile &file, const std::string &path,
                           const lw::CLiveGuard *owner) {
  if (owner && !*owner)
    return false;
  if (file.kind == kNoKind || file.kind == kPose) {
    ShowMessage(file.kind == kNoKind ? kWrongDataFormat : kUseLoadPose);
    return false;
  }
  NameLegacyCharacters(file, lw::ExtractFileName(path));
  if (file.format == kClipPoseFormat)
    return RemapLoadedCharacters(file.characters, owner);
  for (CPoseCharacter &character : file.characters)
    ResolveClipSets(character.clipSets);
  return true;
}

// --- Saves ---------------------------------------------------------------------------------------

void SaveLibraryFile(const CharacterList &characters, const lw::CLiveGuard *owner) {
  if (!characters.empty())
    SaveAs("Save", kAll, CharacterList(characters), owner);
}

void SaveCharacterCommand(const CharacterList &characters, size_t character,
                          const lw::CLiveGuard *owner) {
  if (character < characters.size())
    SaveAs("Save set", kCharacter, {characters[character]}, owner);
}

void SaveClipSetCommand(const CClipSet *clipSet, const lw::CLiveGuard *owner) {
  if (clipSet)
    SaveAs("Save set", kClipSetKind, {UnnamedCharacter(*clipSet)}, owner);
}

void SavePoseCommand(const CClipSet *clipSet, size_t pose, const lw::CLiveGuard *owner) {
  if (clipSet && pose < clipSet->poses.size())
    SaveAs("Save pose", kPose, {UnnamedCharacter(*clipSet, &clipSet->poses[pose])}, owner);
}

// --- Loads ---------------------------------------------------------------------------------------

bool LoadLibraryCommand(CharacterList &library) {
  return LoadLibrary(CLoadTarget(library));
}

bool LoadLibraryCommand(CPoseClipInstance &instance) {
  return LoadLibrary(CLoadTarget(instance));
}

bool LoadAppendCommand(CharacterList &library, size_t character) {
  return LoadAppend(CLoadTarget(library), character);
}

bool LoadAppendCommand(CPoseClipInstance &instance, size_t character) {
  return LoadAppend(CLoadTarget(instance), character);
}

bool LoadPoseCommand(CharacterList &library, CClipSet *target) {
  return LoadPoses(CLoadTarget(library), [target](CharacterList &) { return target; });
}

bool LoadPoseCommand(CPoseClipInstance &instance, size_t character, size_t clipSet) {
  return LoadPoses(CLoadTarget(instance), [character, clipSet](CharacterList &library) {
    return FindClipSetAt(library, character, clipSet);
  });
}

} // namespace lwp::poseclip
