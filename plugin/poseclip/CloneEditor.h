// The clone editor: the modal "Clone Edit" dialog in which a character's clones are made,
// renamed and deleted, and in which the user says, item by item, which scene item plays the part
// of each bound item in a clone. "Clone Search" finds the clones by their names, "Bone Attach"
// finds a clone's bones by name and "Fit Scale" measures a clone's positions against the
// character's bases. Every change goes straight into the character's records.
//
// Trees: the base tree holds one node per item bound in clone 0 (an object node, then its bones,
// then the next object node, ...); each clone has a tree of as many nodes in the same order,
// whose node i names the clone's counterpart of base node i.
//
// Sections: trees; the editor (operations, then the dialog's callbacks).
#pragma once

#include "PoseClipRecords.h"

#include "../common/CLWPanel.h"
#include "../common/CPopupMenu.h"
#include "../common/LiveObjects.h"
#include "../common/RasterControls.h"

#include <lwrender.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lwp::poseclip {

class CPoseClipInstance;

// --- Trees ---------------------------------------------------------------------------------------

// The name cut before its first " ("; a name without one is its own stem.
std::string StripCloneSuffix(const std::string &name);

// Gives every clip set of the character a clone list for each name, as long as clone 0's:
// missing lists are appended, shorter ones filled with unassigned bindings, longer ones cut.
// Lists beyond the names (a clip set appended from a file of another character brings that
// character's clones along) are kept as they are. Run before the editor reads or writes any
// clone's bindings.
void EvenCloneLists(CPoseCharacter &character);
// Gives every clip set a list of unassigned bindings (CClipSet::AddClone) for the character's
// last name, just made, at that name's index: lists beyond the names stay after it. Needs
// EvenCloneLists before the name was appended.
void AddCloneLists(CPoseCharacter &character);

namespace CloneNodeKind {
inline constexpr uint32_t Object = 0;
inline constexpr uint32_t Bone = 1;
} // namespace CloneNodeKind

class CCloneNode {
public:
  // Every (clip set, channel) whose clone-0 binding has the node's item as its item.
  void CollectBindings(const std::vector<CClipSet> &clipSets);

  int32_t objectNode = 0; // the object node heading this node's group; its own index for one
  uint32_t kind = CloneNodeKind::Object;
  LWItemID item = nullptr; // what the node stands for in its tree; null = none
  std::string name;        // the host's name of `item` when it was last set; empty when cleared
  std::multimap<int, int> bindings; // clip-set index -> channel index, of the base node
};

class CCloneTree {
public:
  std::string name; // the character's name (base tree) or the clone's
  std::vector<CCloneNode> nodes;
};

// --- The editor ----------------------------------------------------------------------------------

class CCloneEditor {
public:
  CCloneEditor() = default;
  CCloneEditor(const CCloneEditor &) = delete;
  CCloneEditor &operator=(const CCloneEditor &) = delete;
  ~CCloneEditor();

  // Builds the trees, builds the panel when there is none, opens it blocking and returns when
  // the user closes it; then, when the character has a clone, resolves every binding of every
  // clip set again.
  void Run(CPoseCharacter &character);
  // The same for character `characterIndex` of the instance (nothing for an index outside its
  // list). `character` is looked up again at every callback and after every modal call inside
  // the dialog; once the instance has ended it is null and the dialog changes nothing.
  void Run(CPoseClipInstance &instance, size_t characterIndex);

  // --- Operations (on `character`; clone k is `cloneTrees[k - 1]`) --------------------------
  void BuildBaseTree();
  CCloneTree BuildCloneTree(size_t k) const;
  // Writes node n of clone k's tree into clone k's bindings.
  void ApplyNode(size_t k, size_t n);
  // Makes one clone per further scene object named like the first object node that has more
  // than one; the status line tells how many.
  void CloneSearch();
  // Clone k's bones found by name under its objects; nothing without a selected clone.
  void BoneAttach();
  // Clone k's position bases and scales measured; nothing without a selected clone.
  void FitScale();
  // The buttons (the name dialogs included).
  void NewClone();
  void DeleteClone();
  void RenameClone();
  void SetSelected(int32_t row);

  // Looks `character` up again in the instance given to Run (null once it has ended); true when
  // there is a character to work on.
  bool Rebind();

  CPoseCharacter *character = nullptr;
  int32_t selected = -1; // "Clone List" row = clone index - 1; -1 = none
  CCloneTree baseTree;
  std::vector<CCloneTree> cloneTrees; // entry i: clone i + 1
  int32_t menuRow = 0;
  std::vector<LWItemID> menuItems; // entry 0: null, "(none)"

  // --- Callbacks (user data: the editor; each does nothing for a null one) ------------------
  static int OnPanelEvent(lwpanel::CLWPanel *panel);
  static void OnButton(LWControl *control, void *data);
  static int CloneCount(void *data);
  static const char *CloneName(void *data, int index);
  static void OnCloneList(LWControl *control, void *data);
  static int32_t RowCount(void *data);
  static const char *CellText(void *data, int32_t row, int32_t column);
  static int32_t ColumnWidth(void *data, int32_t listWidth, int32_t column);
  static void DrawCell(void *data, LWRasterID raster, int32_t columnWidth, int32_t rowHeight,
                       int32_t row, int32_t column);
  static int32_t OnListEvent(lwpanel::MultiListEvent *event, void *data);
  static int32_t OnScroll(lwpanel::ScrollBarEvent *event, void *data);
  static int ItemMenuCount(void *data);
  static const char *ItemMenuName(void *data, int index);

  lwpanel::CLWPanel *Panel() const { return panel.get(); }
  static constexpr int kButtons = 6;

private:
  bool Create();
  void BuildTrees();
  void ClearBinding(CBindMap &map) const;
  void ResetNode(size_t k, CCloneNode &node);
  // The node's item by name: an object named after the stem with the clone's number, or the
  // base node's bone under the tree's object; null when not found (no bone under no object).
  LWItemID FindBoneFor(const CCloneTree &tree, size_t j) const;
  CCloneTree *SelectedTree();
  int32_t HandleListEvent(const lwpanel::MultiListEvent &event);
  void ChooseItem(int32_t row);
  void SetListValue(int32_t row);

  std::unique_ptr<lwpanel::CLWPanel> panel;
  std::unique_ptr<lwpanel::CPopupMenu> itemMenu;
  lwpanel::CMultiList *list = nullptr;
  lwpanel::CLWctl *cloneList = nullptr;
  lwpanel::CLWctl *buttons[kButtons] = {}; // New, Del, Rename, Clone Search, Bone Attach, Fit Scale
  // The item menu was shown during the press under way; cleared by any event without a held
  // button, so one press shows it once.
  bool menuShown = false;
  char cellBuffer[260] = {};
  // The instance of Run(instance, index): its guard and the character's index; null without one.
  CPoseClipInstance *owner = nullptr;
  lw::CLiveGuard ownerAlive;
  size_t ownerCharacter = 0;
};

} // namespace lwp::poseclip
