// Morph import: the "Morph Import" dialog turns the morph channels of one mesh object into a clip
// set of a character. Every channel listed is bound (base 0.0) and gets a pose of its own, named
// after the channel (optionally without a common prefix), in which it stands at 1.0.
//
// Sections: channels and rows; the dialog.
#pragma once

#include "PoseClipRecords.h"

#include "../common/CLWPanel.h"
#include "../common/LiveObjects.h"
#include "../common/RasterControls.h"
#include "../common/TextFunctions.h"

#include <lwrender.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lwp::poseclip {

class CPoseClipInstance;

// --- Channels and rows ---------------------------------------------------------------------------

// One morph channel shown and imported: its path below the object, and the pose made for it.
struct CMorphRow {
  std::string channel;
  std::string pose;
};

using MorphRows = std::vector<CMorphRow>;

// Appends the morph channel paths of the group's own channels (host order), then of each
// sub-group, depth first; paths are relative to the item.
void CollectMorphChannels(std::vector<std::string> &out, LWItemID item, LWChanGroupID group);
// One row per name that is at least as long as the prefix and begins with it (byte-wise); the
// pose name is the name, without the prefix when `removePrefix` is set.
MorphRows BuildMorphRows(const std::vector<std::string> &names, const std::string &prefix,
                         bool removePrefix);

// --- The dialog ----------------------------------------------------------------------------------

// Control ids of the dialog, in the order they are added.
enum EMorphControl : uint32_t {
  kMorphItem,
  kMorphSet,
  kMorphSetPopup,
  kMorphPrefix,
  kMorphRemovePrefix,
  kMorphAdd,
  kMorphList,
  kMorphScrollBar,
};

// Made for one use: Open runs it modally; the destructor frees the panel.
class CMorphImportDialog {
public:
  CMorphImportDialog() = default;
  CMorphImportDialog(const CMorphImportDialog &) = delete;
  CMorphImportDialog &operator=(const CMorphImportDialog &) = delete;

  // Collects the scene's mesh objects, builds the panel, fills the rows for the first object and
  // runs the dialog; returns when the user closes it. Nothing happens for an index that names
  // no character of the instance or a scene without a mesh object.
  void Open(CPoseClipInstance &owner, uint32_t characterIndex);

  // --- Callbacks (each does nothing, or answers 0 and the empty text, for a null dialog) -------
  static int ObjectCount(void *data);
  static const char *ObjectName(void *data, int index);
  static int ClipSetCount(void *data);
  static const char *ClipSetName(void *data, int index);
  static int32_t RowCount(void *data);
  static const char *CellText(void *data, int32_t row, int32_t column);
  static int32_t ColumnWidth(void *data, int32_t listWidth, int32_t column);
  static int32_t OnListEvent(lwpanel::MultiListEvent *event, void *data);
  static int32_t OnScroll(lwpanel::ScrollBarEvent *event, void *data);
  static void OnControl(LWControl *control, void *data);

  std::unique_ptr<lwpanel::CLWPanel> panel;
  int32_t character = 0;
  CPoseClipInstance *instance = nullptr;  // not owned
  lw::CLiveGuard instanceAlive;           // taken at Open: the dialog may end the instance
  std::vector<LWItemID> objects;          // the scene's mesh objects, in scene order
  std::vector<std::string> morphChannels; // of the object chosen in "Item"
  MorphRows rows;

private:
  // The eight controls; false when the host refused a native one.
  bool Create();
  void HandleControl(uint32_t id);
  void UpdateAddButton();
  void Import();
  void RebuildRows();
  // The "Item" popup's object; null when its value names none.
  LWItemID ChosenObject() const;
  // The native control of that id (null for none) and its integer value (0 without it).
  LWControl *ControlOf(uint32_t id) const;
  int ControlValue(uint32_t id) const;
  void SetControlValue(uint32_t id, int value) const;
  void ChannelsOf(LWItemID object);
  CPoseCharacter *Character() const;

  lwpanel::CMultiList *list = nullptr;
  char cellBuffer[lw::kAnsiBufferSize] = {};
};

} // namespace lwp::poseclip
