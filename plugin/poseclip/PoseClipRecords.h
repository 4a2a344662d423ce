// The pose clip library's records: characters with their clones, clip sets of bound channels,
// and poses that hold one value per bound channel.
//
// All records are plain values; lists hold their elements by value, copies are deep. An
// insertion into or removal from a list moves its elements, so callers keep positions, never
// element addresses. Names are byte strings as the host gives them and compare byte-wise and
// case-sensitively.
//
// What every operation keeps (and every consumer relies on):
//   1. a character's `names` is never empty;
//   2. a clip set's channel count is the length of cloneMaps[0]; every other clone list is
//      exactly as long, or empty;
//   3. every pose holds channel-count values;
//   4. within cloneMaps[0], the three names of a binding appear at most once (after Normalize).
#pragma once

#include <lwrender.h>

#include <cstddef>
#include <string>
#include <vector>

namespace lwp::poseclip {

// One bound channel: the names stored in files, and the host handles they resolve to at run
// time (null until Resolve finds them).
class CBindMap {
public:
  // Finds the item (for a bone: its object, then the bone under it), its channel and the
  // channel's envelope by the stored names. Every handle is cleared first; a step that fails
  // leaves the handles found before it. True when item, channel and envelope were all found. An
  // object name that is not in the scene means no item: no bone is looked up then.
  bool Resolve();

  std::string item;    // the bound item's name; for a bone, the bone's name
  std::string channel; // channel path below the item ("Position.X")
  std::string object;  // for a bone, its object's name; else empty
  double base = 0.0;   // the channel value a pose value is measured from
  double scale = 1.0;  // factor on pose values when poses are blended
  LWItemID itemId = nullptr;
  LWChannelID channelId = nullptr;
  LWEnvelopeID envelopeId = nullptr;
  LWItemID objectId = nullptr; // only for a binding with an object name
};

using BindList = std::vector<CBindMap>;

// A pose: one value per channel of its clip set. Also the type of a clip set's rest values.
class CClipData {
public:
  std::string name;
  std::vector<double> values;
  double spare = 0.0;
  double weight = 0.0;     // percent, as the main panel's slider shows it
  double baseWeight = 0.0; // the weight the blend is measured from
};

class CClipSet {
public:
  // `cloneCount` empty clone lists (none for 0 or less); callers pass the number of names of
  // the owning character.
  explicit CClipSet(int cloneCount = 0);

  // Number of channels: the length of clone list 0 (0 without lists).
  size_t ChannelCount() const { return cloneMaps.empty() ? 0 : cloneMaps[0].size(); }

  // Position in clone list 0 of the first binding with these three names; -1 when the item or
  // channel name is empty, when there is no channel, or when none matches.
  int FindChannel(const std::string &item, const std::string &channel,
                  const std::string &object) const;
  // Removes channel i from every clone list, every pose and the rest values, wherever each has
  // one; nothing when i is not below the channel count.
  void RemoveChannel(size_t i);
  // Repairs a clip set just read from a file: an empty name becomes "UnnamedClipSet"; a channel
  // whose clone-0 binding has an empty item or channel name, or repeats the three names of an
  // earlier clone-0 binding, is removed. Empty bindings of later clone lists are unassigned
  // placeholders and stay. Afterwards every clone list is as long as list 0 or empty (longer
  // ones are cut, shorter ones filled with placeholders) and every pose holds one value per
  // channel (cut, or filled with 0.0).
  void Normalize();
  // True when the name is not empty, every clone list is as long as list 0 or empty, and every
  // pose holds one value per channel. Changes nothing.
  bool IsValid() const;
  // Poses by name (NameLess, stable); channels by the clone-0 binding's item handle, then its
  // channel handle, as unsigned 64-bit numbers (stable). Only clone lists, poses and rest values
  // that hold one entry per channel are rearranged.
  void Sort();
  // Appends a pose with that name and the current value of every clone-0 binding (0.0 for a
  // binding without item or channel handle); returns it (valid until `poses` changes).
  CClipData &CapturePose(const std::string &name);
  // As CapturePose, but every clone-0 binding whose channel name equals `channel` gets `value`.
  CClipData &CapturePoseWithValue(const std::string &name, const std::string &channel,
                                  double value);
  // Replaces the rest values with the current value of every binding of clone k (0.0 for a
  // binding without item or channel handle); nothing when there is no clone list k.
  void CaptureRestValues(size_t k);
  // Set spare, weight or base weight of every pose (not of the rest values) to 0.0.
  void ClearPoseSpares();
  void ClearPoseWeights();
  void ClearPoseBaseWeights();

  // --- Binding (PoseClipBinding.cpp) ----------------------------------------------------------
  // Each keeps every pose at one value per clone-0 binding and the rest values, once captured,
  // too; the other clone lists are filled afterwards with PadCloneGroups.

  // Appends a clone-0 binding with these names, resolved where the scene has them, with `base`
  // (scale 1.0); every pose and the captured rest values get `base`. Nothing when a clone-0
  // binding of the three names exists.
  void AddBinding(const std::string &item, const std::string &channel, const std::string &object,
                  double base);
  // As AddBinding, with the channel's current scene value as base (0.0 when it does not
  // resolve).
  void AddSceneBinding(const std::string &item, const std::string &channel,
                       const std::string &object);
  // Binds, item by item in list order, every channel of the chosen kinds (position, rotation,
  // scale, morph) with its scene value as base; a bone's object is its first ancestor that is
  // no bone. Channels of other kinds are never bound.
  void AddItemChannels(std::vector<LWItemID> items, bool position, bool rotation, bool scale,
                       bool morph);
  // Fills every shorter clone list k >= 1 with unassigned bindings up to clone 0's length.
  void PadCloneGroups();
  // Appends a clone list of one unassigned binding per clone-0 binding.
  void AddClone();

  std::string name;
  std::vector<BindList> cloneMaps; // list k: the channels on clone k's items, position by position
  std::vector<CClipData> poses;
  CClipData restPose; // run-time rest values of the main panel's clone; never saved
};

class CPoseCharacter {
public:
  CPoseCharacter() : names(1) {}

  std::vector<std::string> names; // entry 0 the character, entry k clone k; never empty
  std::vector<CClipSet> clipSets;
};

using CharacterList = std::vector<CPoseCharacter>;

// --- Look-ups: the position of the first match, or the list's size when none -------------------

size_t FindCharacter(const CharacterList &characters, const std::string &name); // names[0] only
size_t FindClipSet(const std::vector<CClipSet> &clipSets, const std::string &name);
size_t FindPose(const std::vector<CClipData> &poses, const std::string &name);

// --- Orders --------------------------------------------------------------------------------------

// Byte-wise as unsigned bytes; a text orders before every longer text that begins with it.
bool NameLess(const std::string &a, const std::string &b);
// The two name lists compared with NameLess, position by position; a list that begins the other
// orders first.
bool CharacterLess(const CPoseCharacter &a, const CPoseCharacter &b);

// --- Resolution ----------------------------------------------------------------------------------

// Resolves every binding of every clone list of every clip set (every one is tried), then gives
// every clip set with fewer clone lists than the most empty lists up to that number. True only
// when every binding resolved (true for no clip set).
bool ResolveClipSets(std::vector<CClipSet> &clipSets);

} // namespace lwp::poseclip
