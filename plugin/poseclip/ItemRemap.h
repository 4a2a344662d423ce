// Item remap: the step that a clipPose load of format "3.0" runs after reading, so that bindings
// whose items are not in the scene can be pointed at the scene's objects and bones (by hand in
// the "Item Remap" dialog or by "Auto mapping", a best match by name similarity). Bindings that
// stay unmapped are removed from the loaded clip sets.
//
// Sections: records; name matching; the remap step; the dialog.
#pragma once

#include "PoseClipRecords.h"

#include "../common/CLWPanel.h"
#include "../common/CPopupMenu.h"
#include "../common/LiveObjects.h"
#include "../common/RasterControls.h"
#include "../common/TextFunctions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lwp::poseclip {

// --- Records -------------------------------------------------------------------------------------

// One distinct name that did not resolve.
struct CRemapRow {
  std::string label;     // shown: the item name, or "object > bone"
  std::string item;      // the stored item name, or for a bone the stored object name
  std::string bone;      // the stored bone name; empty for bindings that are not bones
  int32_t scene = 0;     // chosen record of the scene table; 0 = none
  int32_t boneIndex = 0; // chosen bone of that record; 0 = none
};

struct CRemapBone {
  std::string name;
  LWItemID bone = nullptr;
};

// One scene object with its bones. Record 0 of a table means none.
struct CRemapSceneItem {
  std::string fullName;
  LWItemID object = nullptr;
  std::vector<CRemapBone> bones; // entry 0: empty name, null id (none); then sorted by name
  std::string beforeColon;       // the name before its first ':' (all of it without one)
  std::string afterColon;        // the name after its first ':' (empty without one)
};

using RemapRows = std::vector<CRemapRow>;
using SceneItemTable = std::vector<CRemapSceneItem>;

// --- Name matching -------------------------------------------------------------------------------

// -1 when the texts are equal (two empty ones too); else the number of leading characters they
// share plus the number of trailing ones (counted independently, so the runs may overlap); 0
// when either is empty.
int32_t NameSimilarity(const std::string &a, const std::string &b);
// Record 0 (none), then every scene object in name order (NameLess) with its bones.
SceneItemTable BuildSceneItemTable();
// The record that best stands for the stored object name; 0 for none. Records whose part after
// ':' equals the name's win, and among them the one whose part before ':' resembles the name's
// most; records of equal score keep table order.
int32_t FindBestSceneItem(const SceneItemTable &table, const std::string &name);
// Orders (record index, score) pairs by descending score.
bool ScoreGreater(const std::pair<int32_t, int32_t> &a, const std::pair<int32_t, int32_t> &b);

// --- The remap step ------------------------------------------------------------------------------

// The rows of every clone-0 binding of the characters that does not resolve, one per distinct
// name, sorted by label. Resolves every clone-0 binding on the way.
RemapRows CollectRemapRows(CharacterList &characters);
// Runs the step over the characters of a file just read: with nothing unresolved, true at once;
// else the dialog opens, and on OK every clone-0 binding without an item is remapped or removed
// (and bindings that now repeat an earlier one are removed): true. Cancel, or a dialog that
// fails to open, changes nothing: false, and the load is abandoned. With `owner`, a load whose
// instance ended while the dialog was open is abandoned too, before the scene is asked again.
bool RemapLoadedCharacters(CharacterList &characters, const lw::CLiveGuard *owner = nullptr);

// --- The dialog ----------------------------------------------------------------------------------

// The "Item Remap" dialog over the loader's rows (not owned). One use: Prepare, Open the panel
// (Run), Apply on OK; the destructor frees the panel and menus.
class CItemRemapDialog {
public:
  explicit CItemRemapDialog(RemapRows &rows) : m_rows(&rows) {}
  CItemRemapDialog(const CItemRemapDialog &) = delete;
  CItemRemapDialog &operator=(const CItemRemapDialog &) = delete;

  // Selection flags, the scene table, the panel, its controls and both menus; false when the
  // host made no panel.
  bool Open();
  // Opens the panel blocking: the host's answer (non-zero for OK, 0 for Cancel or failure).
  int Run();
  // Rewrites the binding from its row's choice and resolves it; false (binding unchanged) when
  // no matching row has a choice, else the result of the resolution.
  bool RemapBinding(CBindMap &map) const;

  const SceneItemTable &SceneItems() const { return sceneItems; }
  const std::vector<int32_t> &RowSelected() const { return rowSelected; }

  // --- Callbacks (each does nothing for a null dialog)
  // --------------------------------------------
  static int32_t RowCount(void *data);
  static const char *CellText(void *data, int32_t row, int32_t column);
  static int32_t ColumnWidth(void *data, int32_t listWidth, int32_t column);
  static uint8_t IsRowSelected(void *data, int32_t row);
  static void DrawCell(void *data, LWRasterID raster, int32_t columnWidth, int32_t rowHeight,
                       int32_t row, int32_t column);
  static int32_t OnListEvent(lwpanel::MultiListEvent *event, void *data);
  // The panel's handler: any release ends the press under way, then OnDialogEvent.
  static int OnPanelEvent(lwpanel::CLWPanel *panel);
  static int32_t OnScroll(lwpanel::ScrollBarEvent *event, void *data);
  static void OnAutoMapping(LWControl *control, void *data);
  static int SceneItemCount(void *data);
  static const char *SceneItemName(void *data, int index);
  static int BoneCount(void *data);
  static const char *BoneName(void *data, int index);

private:
  void Create();
  void AutoMap();
  void AssignToSelected(int32_t row);
  int32_t HandleListEvent(const lwpanel::MultiListEvent &event);
  void ClickRow(int32_t row, uint32_t qualifiers);
  void ChooseFromMenu(int32_t row, int32_t column);
  const CRemapBone *ChosenBone(const CRemapRow &row) const;

  RemapRows *m_rows;
  std::unique_ptr<lwpanel::CLWPanel> panel;
  std::unique_ptr<lwpanel::CPopupMenu> sceneMenu, boneMenu;
  lwpanel::CMultiList *list = nullptr;
  SceneItemTable sceneItems;
  std::vector<int32_t> rowSelected;
  int32_t currentRow = -1;
  int32_t selectAll = 0;
  // The title check box flipped during the press under way; cleared by any release, in the list
  // or elsewhere in the panel, so one press flips it once.
  bool checkFlipped = false;
  char cellBuffer[lw::kAnsiBufferSize] = {};
};

} // namespace lwp::poseclip
