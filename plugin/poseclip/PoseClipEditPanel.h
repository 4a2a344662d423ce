// The edit panel of one pose clip instance, in which the animator builds the library by hand:
// characters, clones, clip sets, poses and the bound channels.
//
// The panel keeps positions into the library (character, clip set, pose, bound-item row and
// channel row), never addresses, and checks them again whenever it refreshes; every edit ends
// with the instance's NotifyChanged so that the other open panels follow.
#pragma once

#include "PoseClipRecords.h"

#include "../common/LiveObjects.h"

#include <lwpanel.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lwp::poseclip {

class CPoseClipInstance;

inline constexpr uint32_t kNoIndex = 0xffffffffu; // "none" for every index of the panel

// One row of the "Set Bind Items" list: a bound item and its clone-0 channels.
struct CBindItemRow {
  LWItemID item = nullptr; // null for the bindings that did not resolve
  std::string itemName;    // the item's name in the scene ("" for the null row)
  LWItemID object = nullptr;
  std::string objectName;            // for a bone: its first ancestor that is no bone
  std::vector<std::string> channels; // the channels bound under this item name, in binding order
  std::vector<std::string> values;   // their value texts, same order
};

// Every control of the panel, in the order it is built.
enum EEditControl : uint32_t {
  kCharacterPopup,
  kNewCharacter,
  kDeleteCharacter,
  kRenameCharacter,
  kClipSetControl,
  kCloneButton,
  kClipSetPopup,
  kNewClipSet,
  kDeleteClipSet,
  kRenameClipSet,
  kReposeClipSet,
  kPosePopup,
  kNewPose,
  kDeletePose,
  kRenamePose,
  kReposePose,
  kLoadButton,
  kLoadAppendButton,
  kLoadPoseButton,
  kSaveAllButton,
  kSaveCharacterButton,
  kSaveClipSetButton,
  kSavePoseButton,
  kItemAdd,
  kItemDelete,
  kToggleT,
  kToggleR,
  kToggleS,
  kToggleM,
  kMorphImport,
  kBindItemList,
  kBindItemDelete,
  kChannelList,
  kChannelDelete,
  kEditControlCount
};

class CPoseClipEditPanel {
public:
  explicit CPoseClipEditPanel(CPoseClipInstance *owner) : instance(owner) {}
  CPoseClipEditPanel(const CPoseClipEditPanel &) = delete;
  CPoseClipEditPanel &operator=(const CPoseClipEditPanel &) = delete;

  // Builds the LWPanels panel and its controls; nothing when it exists already.
  void Create();
  // Builds when needed, refreshes and opens the panel without blocking.
  void Open();
  // Checks the selection against the library and shows it again. Nothing while not built.
  void Refresh();

  // The clip set `clipSet` of character `character` when both are in range, else null (valid
  // until the library changes).
  CClipSet *CurrentClipSet();
  const CClipSet *CurrentClipSet() const;
  // The character `character` when in range, else null.
  const CPoseCharacter *CurrentCharacter() const;
  // Selection clamps; ClampClipSet needs a valid character.
  void ClampClipSet();
  void ClampPose();

  // --- Bound items and channels (PoseClipEditBindings.cpp) ------------------------------------
  // Rows from the current clip set's clone-0 bindings, one per item handle in ascending handle
  // order; both list selections cleared.
  void RebuildBindItems();
  // Selects a bound-item row and a channel row, clamped to what the rows hold.
  void SelectBindRow(uint32_t row, uint32_t channel);
  // Removes the clone-0 bindings of the given items whose kind the toggles choose.
  void RemoveSelectedItems(CClipSet &set, const std::vector<LWItemID> &items);

  // --- File commands (built with the clipPose files) ------------------------------------------
  static void OnLoad(CPoseClipEditPanel *panel);
  static void OnLoadAppend(CPoseClipEditPanel *panel);
  static void OnLoadPose(CPoseClipEditPanel *panel);
  static void OnSaveAll(CPoseClipEditPanel *panel);
  static void OnSaveCharacter(CPoseClipEditPanel *panel);
  static void OnSaveClipSet(CPoseClipEditPanel *panel);
  static void OnSavePose(CPoseClipEditPanel *panel);

  // --- Control events, one per control -------------------------------------------------------
  void OnCharacter();
  void OnNewCharacter();
  void OnDeleteCharacter();
  void OnRenameCharacter();
  void OnClipSetControl();
  void OnClone();
  void OnClipSet();
  void OnNewClipSet();
  void OnDeleteClipSet();
  void OnRenameClipSet();
  void OnReposeClipSet();
  void OnPose();
  void OnNewPose();
  void OnDeletePose();
  void OnRenamePose();
  void OnReposePose();
  void OnMorphImport();
  void OnItemAdd();
  void OnItemDelete();
  void OnToggle(EEditControl toggle);
  void OnBindItem(int index);
  void OnBindItemDelete();
  void OnChannel(int index);
  void OnChannelDelete();
  void OnResize(int width, int height);

  // --- List and popup items ------------------------------------------------------------------
  // Out-of-range indices give 0 items and the empty text.
  int CharacterCount() const;
  const char *CharacterName(int index) const;
  int ClipSetCount() const;
  const char *ClipSetName(int index) const;
  int PoseCount() const;
  const char *PoseName(int index) const;
  int BindItemCount() const;
  const char *BindItemName(int row) const;
  int ChannelCount() const;
  const char *ChannelCell(int row, int column) const;

  std::string title;
  LWPanelID panel = nullptr; // null until first built; the instance closes and destroys it
  LWControl *controls[kEditControlCount] = {};
  uint32_t isOpen = 0;
  CPoseClipInstance *instance; // the owner (not owned)
  uint32_t character = kNoIndex;
  uint32_t clipSet = kNoIndex;
  uint32_t pose = kNoIndex;
  uint32_t usePosition = 1, useRotation = 1, useScale = 0, useMorph = 0; // "T", "R", "S", "M"
  std::vector<CBindItemRow> bindItems;
  uint32_t selectedItem = kNoIndex;
  uint32_t selectedChannel = kNoIndex;
  // The user data of every callback of the panel is life.Ticket(): a callback that arrives after
  // the panel ended finds nothing.
  lw::CLifeMark life{this};

private:
  void SetValue(EEditControl control, int value);
  int GetValue(EEditControl control) const;
  void Redraw(EEditControl control, int mode = DR_REFRESH);
  void RedrawPopups();
  void ResetLists();
  // After the bindings changed: rows rebuilt, both lists without selection, others told.
  void ShowNewBindings();
  void RefreshMirror();
};

// Removes the clone-0 bindings at these positions whose kind the panel's toggles choose (a
// channel of another kind only with all four on), each looked up again by its names after the
// ones before it went.
void RemoveItemBindings(const CPoseClipEditPanel &panel, CClipSet &set,
                        std::vector<uint32_t> indices);

} // namespace lwp::poseclip
