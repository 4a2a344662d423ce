/*
 * Repairs loaded bindings whose item names are not found in the scene. The distinct names that
 * fail to resolve in the clone-0 bindings become rows; a modal dialog lets the user give each row
 * a scene object or bone, by menu or by name similarity; then the bindings are renamed from the
 * rows, and channels that still find no item are removed. Rows hold their choices as indices into
 * a table of scene items built when the dialog opens, so that table must not change while the rows
 * are in use. Entry 0 of the table, and of each bone list in it, is blank and stands for no
 * choice.
 */
#include "ItemRemap.h"

#include "PoseClipDialogs.h"

#include "../common/CallbackGuard.h"
#include "../common/DrawIcon.h"
#include "../common/PanelValues.h"
#include "../common/lwtool2.h"

#include <algorithm>
#include <utility>

// Index: name matching; rows and the remap step; the dialog (building, list, menus, buttons).

namespace lwp::poseclip {

using lwpanel::CLWPanel;
using lwpanel::MultiListEvent;
using lwpanel::ScrollBarEvent;

namespace {

// The shared leading plus trailing run, without the equality test.
int32_t SharedRuns(const std::string &a, const std::string &b) {
  // Both runs are counted on their own and may overlap. "LeftArm" and "RightArm" share no start
  // but end alike in "tArm", which gives 4. Neither run passes the shorter length, so the indexing
  // stays in range and an empty name scores 0.
  const size_t shorter = std::min(a.size(), b.size());
  size_t lead = 0;
  while (lead < shorter && a[lead] == b[lead])
    ++lead;
  size_t trail = 0;
  while (trail < shorter && a[a.size() - 1 - trail] == b[b.size() - 1 - trail])
    ++trail;
  return static_cast<int32_t>(lead + trail);
}

void SplitAtColon(const std::string &name, std::string &before, std::string &after) {
  // Only the first colon splits: "Hero:Arm:L" gives "Hero" and "Arm:L". A name without a colon is
  // all `before`, with `after` empty.
  const size_t colon = name.find(':');
  before = colon == std::string::npos ? name : name.substr(0, colon);
  after = colon == std::string::npos ? std::string() : name.substr(colon + 1);
}

bool IsBoneMap(const CBindMap &map) {
  // A bone binding keeps its object's name in `object` and its own in `item`; an object binding
  // has its name in `item` and leaves `object` empty.
  return !map.object.empty();
}

bool RowMatches(const CRemapRow &row, const CBindMap &map) {
  // A bone row also carries its object's name in `item`, so an object binding must check that the
  // row has no bone. Otherwise the object "Hero" would match the row for a bone of "Hero".
  return IsBoneMap(map) ? row.item == map.object && row.bone == map.item
                        : row.bone.empty() && row.item == map.item;
}

// Every clone-0 binding of every clip set of the characters, in order.
template <class F> void ForEachCloneZeroSet(CharacterList &characters, F &&f) {
  // Clip sets without any list are skipped, so the callers can take `cloneMaps[0]` without a test.
  for (CPoseCharacter &character : characters)
    for (CClipSet &set : character.clipSets)
      if (!set.cloneMaps.empty())
        f(set);
}

} // namespace

// --- Name matching -------------------------------------------------------------------------------

int32_t NameSimilarity(const std::string &a, const std::string &b) {
  // Equality has its own value, -1, so it cannot be mistaken for a high score; callers must test
  // for it before comparing sizes.
  return a == b ? -1 : SharedRuns(a, b);
}

bool ScoreGreater(const std::pair<int32_t, int32_t> &a, const std::pair<int32_t, int32_t> &b) {
  return a.second > b.second;
}

SceneItemTable BuildSceneItemTable() {
  // The blank first record gives index 0 its meaning of no choice, and its bone list holds one
  // blank entry for the same reason. Both sorts below start at the second entry to keep the blanks
  // in front.
  SceneItemTable table(1);
  table[0].bones.resize(1);
  LWItemInfo &items = lw::ItemInfo();
  for (LWItemID object = items.first(LWI_OBJECT, LWITEM_NULL); object;
       object = items.next(object)) {
    CRemapSceneItem &record = table.emplace_back();
    record.fullName = items.name(object) ? items.name(object) : "";
    record.object = object;
    SplitAtColon(record.fullName, record.beforeColon, record.afterColon);
    record.bones.resize(1);
    for (LWItemID bone : lw::GetObjectBones(object))
      record.bones.push_back({items.name(bone) ? items.name(bone) : "", bone});
    // Sorted by name for the menu; bones of equal name stay in the order in which they were
    // listed.
    std::stable_sort(
        record.bones.begin() + 1, record.bones.end(),
        [](const CRemapBone &a, const CRemapBone &b) { return NameLess(a.name, b.name); });
  }
  // This sort moves the records, so indices into the table may be taken only after it.
  std::stable_sort(table.begin() + 1, table.end(),
                   [](const auto &a, const auto &b) { return NameLess(a.fullName, b.fullName); });
  return table;
}

int32_t FindBestSceneItem(const SceneItemTable &table, const std::string &name) {
  std::string prefix, rest;
  // The part before the colon decides the order in which records are tried, the part after it
  // decides which one wins.
  SplitAtColon(name, prefix, rest);
  std::vector<std::pair<int32_t, int32_t>> scores;
  scores.reserve(table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const std::string &before = table[i].beforeColon;
    // An equal first part gets a score meant to stand above any partial likeness, so those records
    // are tried first.
    scores.emplace_back(static_cast<int32_t>(i),
                        before == prefix ? 99999 : SharedRuns(before, prefix));
  }
  // Records of equal score keep table order.
  std::stable_sort(scores.begin(), scores.end(), ScoreGreater);
  int32_t best = 0, bestScore = 0;
  for (const auto &[index, score] : scores) {
    const std::string &after = table[static_cast<size_t>(index)].afterColon;
    // An equal second part ends the search at once, even after a near match with a better first
    // part. For "Hero:Body", "Hero:Bod" is tried first and scores 3, but "Villain:Body" is
    // returned.
    if (after == rest)
      return index;
    const int32_t similarity = SharedRuns(after, rest);
    // Strictly greater, so on equal scores the record with the better first part stays. If nothing
    // shares a letter run, `best` is still 0, the blank record.
    if (similarity > bestScore) {
      bestScore = similarity;
      best = index;
    }
  }
  return best;
}

// --- Rows and the remap step ---------------------------------------------------------------------

RemapRows CollectRemapRows(CharacterList &characters) {
  RemapRows rows;
  ForEachCloneZeroSet(characters, [&](CClipSet &set) {
    for (CBindMap &map : set.cloneMaps[0]) {
      // A binding that finds its item needs no row.
      if (map.Resolve())
        continue;
      // The same missing name in several clip sets makes one row; RemapBinding later applies that
      // row's choice to every binding that matches it.
      if (std::any_of(rows.begin(), rows.end(),
                      [&](const CRemapRow &row) { return RowMatches(row, map); }))
        continue;
      CRemapRow &row = rows.emplace_back();
      if (IsBoneMap(map)) {
        row.item = map.object;
        row.bone = map.item;
        // Bone "Hand" of object "Hero" is listed as "Hero > Hand", so equal bone names under
        // different objects stay apart and sort by object.
        row.label = map.object + " > " + map.item;
      } else {
        row.item = row.label = map.item;
      }
    }
  });
  std::stable_sort(rows.begin(), rows.end(), [](const CRemapRow &a, const CRemapRow &b) {
    return NameLess(a.label, b.label);
  });
  return rows;
}

bool RemapLoadedCharacters(CharacterList &characters, const lw::CLiveGuard *owner) {
  RemapRows rows = CollectRemapRows(characters);
  // With nothing missing the dialog is never shown and the load counts as successful.
  if (rows.empty())
    return true;
  CItemRemapDialog dialog(rows);
  // The owner is tested after Run and before `characters` is touched again, because the instance
  // that holds them may have ended while the dialog was open. Cancelling, a failed panel and an
  // ended owner all return false without renaming or removing anything.
  if (!dialog.Open() || !dialog.Run() || (owner && !*owner))
    return false;
  ForEachCloneZeroSet(characters, [&](CClipSet &set) {
    // A removal shifts the later channels down, so the same position is examined again.
    for (size_t i = 0; i < set.ChannelCount();) {
      CBindMap &map = set.cloneMaps[0][i];
      // Channels that already have an item are left alone. For the others a false answer covers
      // both a row without a complete choice and a chosen name that does not resolve; in either
      // case the channel goes. `map` must not be used after the removal.
      if (!map.itemId && !dialog.RemapBinding(map))
        set.RemoveChannel(i);
      else
        ++i;
    }
    // Two names mapped onto one scene item would otherwise bind one channel twice.
    set.Normalize();
  });
  return true;
}

// --- The dialog: building ------------------------------------------------------------------------

bool CItemRemapDialog::Open() {
  // One flag per row, in row order; the other methods index the flags with row numbers, so the
  // rows may not grow or shrink from here on.
  rowSelected.assign(m_rows->size(), 0);
  selectAll = 0;
  currentRow = -1;
  // The menus built below take their entries from this table, so it comes first.
  sceneItems = BuildSceneItemTable();
  panel =
      CreateDialogPanel("Item Remap", 500, 400, this,
                        PANF_BLOCKING | PANF_CANCEL | PANF_MOUSETRAP | PANF_RESIZE, OnPanelEvent);
  if (!panel)
    return false;
  Create();
  sceneMenu = std::make_unique<lwpanel::CPopupMenu>(SceneItemCount, SceneItemName, nullptr, this);
  boneMenu = std::make_unique<lwpanel::CPopupMenu>(BoneCount, BoneName, nullptr, this);
  sceneMenu->Build();
  boneMenu->Build();
  panel->Relayout();
  return true;
}

void CItemRemapDialog::Create() {
  lwpanel::g_ctlDesc.area = {LWT_AREA, 120, 0};
  if (lwpanel::CLWctl *button =
          panel->AddControl("ButtonControl", "Auto mapping", 0, this, OnAutoMapping)) {
    button->SetPosModes(lwpanel::PosMode::Offset, lwpanel::PosMode::Offset);
    button->SetX(4);
    button->SetY(4);
  }
  lwpanel::MultiListCallbacks callbacks;
  callbacks.countFn = RowCount;
  callbacks.textFn = CellText;
  callbacks.columnWidthFn = ColumnWidth;
  callbacks.eventFn = OnListEvent;
  callbacks.isSelectedFn = IsRowSelected;
  callbacks.cellPaintFn = DrawCell;
  callbacks.userData = this;
  list = AddScrolledList(*panel, callbacks, 68, OnScroll);
}

int CItemRemapDialog::Run() {
  // A missing panel gives 0, which RemapLoadedCharacters treats like a cancelled dialog.
  return panel ? panel->Open(this) : 0;
}

// --- The dialog: choices -------------------------------------------------------------------------

const CRemapBone *CItemRemapDialog::ChosenBone(const CRemapRow &row) const {
  // Index 0 is the blank entry in both lists, so null means that either the object or the bone has
  // not been chosen. Negative values are ruled out before the casts to an unsigned size.
  if (row.scene <= 0 || static_cast<size_t>(row.scene) >= sceneItems.size())
    return nullptr;
  const std::vector<CRemapBone> &bones = sceneItems[static_cast<size_t>(row.scene)].bones;
  return row.boneIndex > 0 && static_cast<size_t>(row.boneIndex) < bones.size()
             ? &bones[static_cast<size_t>(row.boneIndex)]
             : nullptr;
}

bool CItemRemapDialog::RemapBinding(CBindMap &map) const {
  for (const CRemapRow &row : *m_rows) {
    // Rows without a scene item are passed over, so a binding whose row was left open ends at the
    // false below.
    if (!RowMatches(row, map) || row.scene <= 0 ||
        static_cast<size_t>(row.scene) >= sceneItems.size())
      continue;
    const CRemapSceneItem &record = sceneItems[static_cast<size_t>(row.scene)];
    if (IsBoneMap(map)) {
      const CRemapBone *bone = ChosenBone(row);
      // An object alone is not enough for a bone binding: without a chosen bone its names stay
      // unchanged and it remains unmapped.
      if (!bone)
        continue;
      map.item = bone->name;
      map.object = record.fullName;
    } else {
      map.item = record.fullName;
      map.object.clear();
    }
    // The binding now holds the scene's names, and Resolve has to find the item through them; its
    // result decides whether the caller keeps the channel.
    return map.Resolve();
  }
  return false;
}

void CItemRemapDialog::AutoMap() {
  for (size_t r = 0; r < m_rows->size(); ++r) {
    // Only selected rows are mapped, and for those an earlier choice is overwritten, even by the
    // blank record when nothing resembles the name.
    if (!rowSelected[r])
      continue;
    CRemapRow &row = (*m_rows)[r];
    row.scene = FindBestSceneItem(sceneItems, row.item);
    // A bone index counts within one object's list, so it means nothing once the object has
    // changed.
    row.boneIndex = 0;
    if (row.bone.empty())
      continue;
    const std::vector<CRemapBone> &bones = sceneItems[static_cast<size_t>(row.scene)].bones;
    int32_t bestScore = 0;
    // Starting at the blank entry does no harm: it scores 0, which is not above the initial best.
    // For "Arm_L", "Arm_R" scores 4 and "Leg_L" scores 2, so "Arm_R" is taken unless an equal name
    // turns up.
    for (size_t b = 0; b < bones.size(); ++b) {
      const int32_t similarity = NameSimilarity(bones[b].name, row.bone);
      if (similarity == -1) {
        row.boneIndex = static_cast<int32_t>(b);
        break;
      }
      if (similarity > bestScore) {
        bestScore = similarity;
        row.boneIndex = static_cast<int32_t>(b);
      }
    }
  }
}

void CItemRemapDialog::AssignToSelected(int32_t row) {
  // Object and bone are copied as a pair because the bone index is valid only with its object. The
  // rows keep their own saved names, so several of them can end up on one scene item.
  const CRemapRow source = (*m_rows)[static_cast<size_t>(row)];
  for (size_t r = 0; r < m_rows->size(); ++r)
    if (rowSelected[r]) {
      (*m_rows)[r].scene = source.scene;
      (*m_rows)[r].boneIndex = source.boneIndex;
    }
}

// --- The dialog: list ----------------------------------------------------------------------------

void CItemRemapDialog::ClickRow(int32_t row, uint32_t qualifiers) {
  ClickFlaggedRow(rowSelected, static_cast<size_t>(row), qualifiers);
}

void CItemRemapDialog::ChooseFromMenu(int32_t row, int32_t column) {
  CRemapRow &target = (*m_rows)[static_cast<size_t>(row)];
  // The bone menu's callbacks find their list through `currentRow`, so it is set before either
  // menu opens.
  currentRow = row;
  if (column == 1) {
    const int chosen = sceneMenu->Deploy(panel->GetPanel(), target.scene);
    if (chosen < 0 || static_cast<size_t>(chosen) >= sceneItems.size())
      return;
    target.scene = chosen;
    // The old bone index belonged to the previous object's list.
    target.boneIndex = 0;
  } else if (column == 2) {
    const int chosen = boneMenu->Deploy(panel->GetPanel(), target.boneIndex);
    // BoneCount looks at the object chosen for this row, so the limit fits the list the menu has
    // just shown.
    if (chosen < 0 || chosen >= BoneCount(this))
      return;
    target.boneIndex = chosen;
  } else {
    // The first column has no menu, and leaving here keeps the row's present choice from being
    // copied to the other selected rows.
    return;
  }
  AssignToSelected(row);
}

int32_t CItemRemapDialog::HandleListEvent(const MultiListEvent &event) {
  const int32_t rows = static_cast<int32_t>(m_rows->size());
  const bool held = (event.qualifiers & LWMQ_DOWN) != 0;
  if (!held)
    checkFlipped = false;
  if (event.wheel) {
    ScrollListTo(*list, list->GetTopRow() + event.wheel);
  } else if (event.row < 0) {
    // The title's check box is drawn from x 4 to 18, and a press left of 20 counts as a hit. A
    // held button can send many events, so `checkFlipped` allows one flip per press.
    if (event.column == 0 && held && event.x < 20 && !checkFlipped) {
      checkFlipped = true;
      selectAll = !selectAll;
      // The box overwrites every row's flag with its new state, whatever was selected one by one
      // before.
      std::fill(rowSelected.begin(), rowSelected.end(), selectAll);
    }
  } else if (event.row < rows && !held) {
    // Rows react when the button is let go. A release of the right button alone opens a menu, and
    // only on a selected row, since the choice made there goes to all selected rows; other
    // releases change the selection.
    if ((event.qualifiers & LWMQ_BUTTONS) == LWMQ_RIGHT) {
      if (rowSelected[static_cast<size_t>(event.row)])
        ChooseFromMenu(event.row, event.column);
    } else {
      ClickRow(event.row, event.qualifiers);
    }
  }
  return 1;
}

int32_t CItemRemapDialog::RowCount(void *data) {
  return lw::GuardCallback(0, [&] {
    return data ? static_cast<int32_t>(static_cast<CItemRemapDialog *>(data)->m_rows->size()) : 0;
  });
}

const char *CItemRemapDialog::CellText(void *data, int32_t row, int32_t column) {
  return lw::GuardCallback(static_cast<const char *>(""), [&]() -> const char * {
    auto *dialog = static_cast<CItemRemapDialog *>(data);
    if (!dialog)
      return "";
    // Titles go to the list as they are: it converts them itself.
    static const char *const kTitles[] = {"      XML Items", "Scene Items", "Scene Bones"};
    if (row < 0)
      return column >= 0 && column < 3 ? kTitles[column] : "";
    if (static_cast<size_t>(row) >= dialog->m_rows->size())
      return "";
    const CRemapRow &r = (*dialog->m_rows)[static_cast<size_t>(row)];
    const char *text = "";
    if (column == 0) {
      text = r.label.c_str();
    } else if (r.scene > 0 && static_cast<size_t>(r.scene) < dialog->sceneItems.size()) {
      // Null when the bone is still open, so the bone column stays empty while the object column
      // already shows its name.
      const CRemapBone *bone = dialog->ChosenBone(r);
      text = column == 1 ? dialog->sceneItems[static_cast<size_t>(r.scene)].fullName.c_str()
             : bone      ? bone->name.c_str()
                         : "";
    }
    // The buffer is shared by all cells, so the returned text lasts only until the next call.
    lw::AnsiToUtf8(text, dialog->cellBuffer);
    return dialog->cellBuffer;
  });
}

int32_t CItemRemapDialog::ColumnWidth(void *data, int32_t listWidth, int32_t column) {
  if (!data)
    return -1;
  // A list 400 wide gives 200 to the saved names and 100 to the scene items; the last column
  // answers -1 instead of a width.
  return column == 0 ? listWidth / 2 : column == 1 ? listWidth / 4 : -1;
}

uint8_t CItemRemapDialog::IsRowSelected(void *data, int32_t row) {
  const auto *dialog = static_cast<CItemRemapDialog *>(data);
  // Negative rows, which stand for the titles, are turned away before the cast, where they would
  // become huge indices.
  return dialog && row >= 0 && static_cast<size_t>(row) < dialog->rowSelected.size() &&
         dialog->rowSelected[static_cast<size_t>(row)];
}

void CItemRemapDialog::DrawCell(void *data, LWRasterID raster, int32_t columnWidth, int32_t,
                                int32_t row, int32_t column) {
  lw::GuardCallback([&] {
    const auto *dialog = static_cast<CItemRemapDialog *>(data);
    if (!dialog || !dialog->panel)
      return;
    LWRasterFuncs *r = dialog->panel->GetRasterFuncs();
    if (row < 0 && column == 0) {
      r->drawBorder(raster, 0, 4, 2, 14, 14);
      // The mark shows the state of the box itself: clicking single rows changes their flags but
      // not `selectAll`.
      if (dialog->selectAll == 1)
        lwpanel::DrawIcon(r, raster, 4, 2, 0, 4205);
    } else if (row >= 0 && (column == 1 || column == 2) && IsRowSelected(data, row)) {
      // The menu mark is painted only in selected rows, the same ones in which HandleListEvent
      // opens a menu.
      lwpanel::DrawIcon(r, raster, columnWidth - 16, 4, 2, 4214);
    }
  });
}

int32_t CItemRemapDialog::OnListEvent(MultiListEvent *event, void *data) {
  return lw::GuardCallback(0, [&] {
    return data && event ? static_cast<CItemRemapDialog *>(data)->HandleListEvent(*event) : 0;
  });
}

int CItemRemapDialog::OnPanelEvent(CLWPanel *panel) {
  return lw::GuardCallback(0, [&] {
    if (!panel)
      return 0;
    // A press may end outside the list, which then sees no release: any release ends it.
    auto *dialog = static_cast<CItemRemapDialog *>(panel->GetUser());
    if (dialog && IsPanelRelease(*panel))
      dialog->checkFlipped = false;
    return OnDialogEvent(panel);
  });
}

int32_t CItemRemapDialog::OnScroll(ScrollBarEvent *event, void *data) {
  return lw::GuardCallback(0, [&] {
    auto *dialog = static_cast<CItemRemapDialog *>(data);
    return dialog && event && dialog->list ? ScrollList(*dialog->list, *event) : 0;
  });
}

// --- The dialog: menus and buttons ---------------------------------------------------------------

int CItemRemapDialog::SceneItemCount(void *data) {
  // The blank record is counted too, so a menu index is a table index and the first line of the
  // menu takes a choice back.
  return data ? static_cast<int>(static_cast<CItemRemapDialog *>(data)->sceneItems.size()) : 0;
}

const char *CItemRemapDialog::SceneItemName(void *data, int index) {
  const auto *dialog = static_cast<CItemRemapDialog *>(data);
  if (!dialog || index < 0 || static_cast<size_t>(index) >= dialog->sceneItems.size())
    return "";
  return dialog->sceneItems[static_cast<size_t>(index)].fullName.c_str();
}

namespace {

const std::vector<CRemapBone> *CurrentBones(const CItemRemapDialog *dialog, const RemapRows &rows,
                                            int32_t currentRow) {
  // BoneCount and BoneName both go through here, so the number of entries and their names come
  // from the same list. Before the first menu `currentRow` is -1, and the answer is null.
  if (!dialog || currentRow < 0 || static_cast<size_t>(currentRow) >= rows.size())
    return nullptr;
  const int32_t scene = rows[static_cast<size_t>(currentRow)].scene;
  // Scene index 0 is let through: a row without an object gets the blank record's list, which is a
  // menu with one empty line.
  if (scene < 0 || static_cast<size_t>(scene) >= dialog->SceneItems().size())
    return nullptr;
  return &dialog->SceneItems()[static_cast<size_t>(scene)].bones;
}

} // namespace

int CItemRemapDialog::BoneCount(void *data) {
  const auto *dialog = static_cast<CItemRemapDialog *>(data);
  const auto *bones = dialog ? CurrentBones(dialog, *dialog->m_rows, dialog->currentRow) : nullptr;
  return bones ? static_cast<int>(bones->size()) : 0;
}

const char *CItemRemapDialog::BoneName(void *data, int index) {
  const auto *dialog = static_cast<CItemRemapDialog *>(data);
  const auto *bones = dialog ? CurrentBones(dialog, *dialog->m_rows, dialog->currentRow) : nullptr;
  if (!bones || index < 0 || static_cast<size_t>(index) >= bones->size())
    return "";
  return (*bones)[static_cast<size_t>(index)].name.c_str();
}

void CItemRemapDialog::OnAutoMapping(LWControl *, void *data) {
  lw::GuardCallback([&] {
    auto *dialog = static_cast<CItemRemapDialog *>(data);
    if (!dialog)
      return;
    // Without selected rows this changes nothing. The redraw is needed because the list reads the
    // new choices only when it paints its cells.
    dialog->AutoMap();
    if (dialog->panel)
      dialog->panel->Redraw();
  });
}

} // namespace lwp::poseclip
