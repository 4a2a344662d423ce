// The clone editor's trees and operations; the dialog is in CloneEditorDialog.cpp.
#include "CloneEditor.h"

#include "PoseClipBinding.h"

#include "../common/lwtool2.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace lwp::poseclip {

namespace {

// Clone k's binding of channel c in clip set s; null when that clip set has none.
CBindMap *CloneMap(std::vector<CClipSet> &clipSets, size_t s, size_t k, size_t c) {
  if (s >= clipSets.size() || k >= clipSets[s].cloneMaps.size() ||
      c >= clipSets[s].cloneMaps[k].size())
    return nullptr;
  return &clipSets[s].cloneMaps[k][c];
}

// The cast only lets both overloads share one lookup; nothing is written, and the result is const
// again.
const CBindMap *CloneMap(const std::vector<CClipSet> &clipSets, size_t s, size_t k, size_t c) {
  return CloneMap(const_cast<std::vector<CClipSet> &>(clipSets), s, k, c);
}

// The nodes of the group headed by object node `head`: it and its bone nodes, in node order.
template <class F> void ForEachInGroup(std::vector<CCloneNode> &nodes, size_t head, F &&f) {
  // Relies on a group being contiguous with its head first and the head naming itself. With
  // objectNode values 0, 0, 0, 3, head 0 visits nodes 0 to 2 and head 3 visits node 3; a bone's
  // index visits nothing.
  for (size_t j = head; j < nodes.size() && nodes[j].objectNode == int32_t(head); ++j)
    f(nodes[j], j);
}

// The low 32 bits of a handle, as host command texts name items.
unsigned HandleWord(LWItemID item) {
  // A 64-bit handle 0x123456789 gives 0x23456789.
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(item) & 0xffffffffu);
}

void SendCommand(const std::string &line) {
  if (g_commandFunc && !line.empty())
    g_commandFunc(line.c_str());
}

// The scale that makes a base of `b0` measure `p`: 1.0 when they agree or either is about 0.
double MeasuredScale(double p, double b0) {
  // A measured 0.5 against a base of 2.0 gives 0.25. The test for values near 0 keeps the division
  // away from a zero base, and a quotient that overflows falls back to 1.0.
  constexpr double kNear = 1e-6;
  if (std::fabs(p - b0) <= kNear || std::fabs(p) <= kNear || std::fabs(b0) <= kNear)
    return 1.0;
  const double scale = p / b0;
  return std::isfinite(scale) ? scale : 1.0;
}

} // namespace

// --- Trees ---------------------------------------------------------------------------------------

std::string StripCloneSuffix(const std::string &name) {
  // "Box (2)" becomes "Box". Without " (" in the name, find returns npos and substr keeps the
  // whole name.
  return name.substr(0, name.find(" ("));
}

// Makes sure each name has a clone list and each of those lists has the clip set's channel count,
// so one channel index fits them all. Short lists are padded with default bindings and long ones
// cut; lists beyond the number of names stay as they are.
void EvenCloneLists(CPoseCharacter &character) {
  const size_t names = character.names.size();
  for (CClipSet &set : character.clipSets) {
    if (set.cloneMaps.size() < names)
      set.cloneMaps.resize(names);
    const size_t count = set.ChannelCount();
    for (size_t k = 0; k < names; ++k)
      set.cloneMaps[k].resize(count);
  }
}

// Call this after the new clone's name has been added, because the name count gives the index its
// list must have.
void AddCloneLists(CPoseCharacter &character) {
  const auto k = static_cast<std::ptrdiff_t>(character.names.size()) - 1;
  for (CClipSet &set : character.clipSets) {
    set.AddClone();
    // AddClone puts the new list last, which is wrong when a clip set holds more lists than names.
    // With three names and four old lists, the new one lands at index 4 and is rotated to index 2,
    // and the old lists 2 and 3 move up by one.
    if (k >= 0 && std::ptrdiff_t(set.cloneMaps.size()) > k + 1)
      std::rotate(set.cloneMaps.begin() + k, set.cloneMaps.end() - 1, set.cloneMaps.end());
  }
}

// Gathers (clip set, channel) pairs from clone list 0 only. The same pairs then address the
// matching binding in any other clone's list.
void CCloneNode::CollectBindings(const std::vector<CClipSet> &clipSets) {
  bindings.clear();
  // Unbound channels have a null item as well, so a node without an item would otherwise collect
  // all of them.
  if (!item)
    return;
  for (size_t s = 0; s < clipSets.size(); ++s) {
    if (clipSets[s].cloneMaps.empty())
      continue;
    const BindList &maps = clipSets[s].cloneMaps[0];
    for (size_t c = 0; c < maps.size(); ++c)
      if (maps[c].itemId == item)
        bindings.emplace(int(s), int(c));
  }
}

// --- The editor: trees ---------------------------------------------------------------------------

void CCloneEditor::BuildBaseTree() {
  baseTree = CCloneTree();
  // The character must have at least one name.
  baseTree.name = character->names.front();
  // Bindings whose item is not in the scene have no place in the tree: every node of a group
  // must share the group's object.
  auto eachBound = [&](auto &&f) {
    for (const CClipSet &set : character->clipSets)
      if (!set.cloneMaps.empty())
        for (const CBindMap &map : set.cloneMaps[0])
          if (map.itemId)
            f(map);
  };
  std::vector<LWItemID> roots;
  eachBound([&](const CBindMap &map) {
    // An item without an object heads its own group. A channel bound to object O and one bound to
    // a bone of O both yield root O, so they share one group.
    const LWItemID root = map.objectId ? map.objectId : map.itemId;
    if (std::find(roots.begin(), roots.end(), root) == roots.end())
      roots.push_back(root);
  });
  std::vector<CCloneNode> &nodes = baseTree.nodes;
  for (LWItemID root : roots) {
    const int32_t head = int32_t(nodes.size());
    CCloneNode &object = nodes.emplace_back();
    object.objectNode = head;
    object.kind = CloneNodeKind::Object;
    object.item = root;
    object.name = ItemName(root);
    eachBound([&](const CBindMap &map) {
      if (map.objectId != root)
        return;
      // Only the current group is searched, starting with its head, so a bone bound through
      // several channels gets one node per group.
      const bool known = std::any_of(nodes.begin() + head, nodes.end(),
                                     [&](const CCloneNode &n) { return n.item == map.itemId; });
      if (known)
        return;
      CCloneNode &bone = nodes.emplace_back();
      bone.objectNode = head;
      bone.kind = CloneNodeKind::Bone;
      bone.item = map.itemId;
      bone.name = ItemName(map.itemId);
    });
  }
  for (CCloneNode &node : nodes)
    node.CollectBindings(character->clipSets);
}

// Mirrors the base tree node for node. Other methods use one index for both trees, so a node must
// never be skipped here, even when the clone has nothing bound for it.
CCloneTree CCloneEditor::BuildCloneTree(size_t k) const {
  CCloneTree tree;
  tree.name = k < character->names.size() ? character->names[k] : std::string();
  const std::vector<CClipSet> &sets = character->clipSets;
  for (const CCloneNode &base : baseTree.nodes) {
    CCloneNode &node = tree.nodes.emplace_back();
    node.objectNode = base.objectNode;
    node.kind = base.kind;
    node.bindings = base.bindings;
    for (const auto &[s, c] : base.bindings) {
      const CBindMap *map = CloneMap(sets, size_t(s), k, size_t(c));
      // The first binding that has an item decides for the node; the rest are not compared with
      // it.
      if (map && map->itemId) {
        node.item = map->itemId;
        break;
      }
    }
  }
  // An object without bound channels of its own is known by its bones' bindings.
  for (size_t i = 0; i < tree.nodes.size(); ++i) {
    CCloneNode &head = tree.nodes[i];
    if (head.kind != CloneNodeKind::Object || head.item)
      continue;
    ForEachInGroup(tree.nodes, i, [&](const CCloneNode &member, size_t) {
      for (const auto &[s, c] : member.bindings) {
        // This leaves only the current member's visit; the members after it return just as early
        // once the head has its item.
        if (head.item)
          return;
        const CBindMap *map = CloneMap(sets, size_t(s), k, size_t(c));
        if (map && map->objectId)
          head.item = map->objectId;
      }
    });
  }
  // Names come last because a head may have received its item only in the pass above.
  for (CCloneNode &node : tree.nodes)
    node.name = ItemName(node.item);
  return tree;
}

// The base tree has to be built first, since the clone trees are copied from its nodes. Name 0
// belongs to the base, so clone k is found at cloneTrees[k - 1].
void CCloneEditor::BuildTrees() {
  BuildBaseTree();
  cloneTrees.clear();
  for (size_t k = 1; k < character->names.size(); ++k)
    cloneTrees.push_back(BuildCloneTree(k));
}

// --- The editor: applying a node -----------------------------------------------------------------

void CCloneEditor::ClearBinding(CBindMap &map) const {
  // Empties the binding but keeps its slot, so the list's length and the channel indexes of the
  // other bindings do not shift.
  map.item.clear();
  map.channel.clear();
  map.object.clear();
  map.base = 0.0;
  map.scale = 1.0;
  map.itemId = nullptr;
  map.channelId = nullptr;
  map.envelopeId = nullptr;
  map.objectId = nullptr;
}

void CCloneEditor::ResetNode(size_t k, CCloneNode &node) {
  // The node keeps its `bindings`, so it can be given an item again later.
  node.item = nullptr;
  node.name.clear();
  for (const auto &[s, c] : node.bindings)
    if (CBindMap *map = CloneMap(character->clipSets, size_t(s), k, size_t(c)))
      ClearBinding(*map);
}

// Writes a node's item into the clone's bindings in every clip set the node has pairs for. Here k
// counts as in the character's names: 0 is the base and is refused, and 1 is cloneTrees[0].
void CCloneEditor::ApplyNode(size_t k, size_t n) {
  if (k == 0 || k > cloneTrees.size() || n >= cloneTrees[k - 1].nodes.size())
    return;
  CCloneTree &tree = cloneTrees[k - 1];
  std::vector<CClipSet> &sets = character->clipSets;
  const CCloneNode &node = tree.nodes[n];
  for (const auto &[s, c] : node.bindings) {
    CBindMap *map = CloneMap(sets, size_t(s), k, size_t(c));
    if (!map)
      continue;
    if (!node.item) {
      ClearBinding(*map);
      continue;
    }
    map->itemId = node.item;
    map->item = ItemName(node.item);
    if (node.kind == CloneNodeKind::Bone) {
      // A bone takes its object from the group's head, so the head's item must be set before its
      // bones are applied.
      const size_t head = size_t(node.objectNode);
      const LWItemID object = head < tree.nodes.size() ? tree.nodes[head].item : nullptr;
      map->objectId = object;
      map->object = ItemName(object);
    }
    // Channel, base and scale start again from clone list 0, which discards values FitScale stored
    // for this clone. Resolve comes last, when the item and channel are filled in.
    const CBindMap &zero = sets[size_t(s)].cloneMaps[0][size_t(c)];
    map->channel = zero.channel;
    map->base = zero.base;
    map->scale = zero.scale;
    map->Resolve();
  }
  // A clone whose object changed loses its bones until they are given again.
  if (node.kind == CloneNodeKind::Object) {
    // Because of this reset, nodes must be applied in node order: bones applied before their head
    // would be cleared again.
    const LWItemID object = node.item;
    ForEachInGroup(tree.nodes, n, [&](CCloneNode &member, size_t) {
      if (member.kind == CloneNodeKind::Bone && member.item != object)
        ResetNode(k, member);
    });
  }
}

// --- The editor: operations ----------------------------------------------------------------------

LWItemID CCloneEditor::FindBoneFor(const CCloneTree &tree, size_t j) const {
  // Looks for the base bone's name under the clone's own object. Index j is used in both trees,
  // and a group whose head has no item finds no bones.
  const size_t head = size_t(tree.nodes[j].objectNode);
  const LWItemID object = head < tree.nodes.size() ? tree.nodes[head].item : nullptr;
  return object ? lw::FindBoneByName(baseTree.nodes[j].name, object) : nullptr;
}

void CCloneEditor::CloneSearch() {
  // The trees address bindings by clip set and channel, so the lists are evened before clones are
  // added to them.
  EvenCloneLists(*character);
  LWItemInfo &items = lw::ItemInfo();
  int found = 0;
  for (const CCloneNode &base : baseTree.nodes) {
    if (base.kind != CloneNodeKind::Object)
      continue;
    const std::string stem = StripCloneSuffix(base.name);
    int count = 0;
    for (LWItemID object = items.first(LWI_OBJECT, LWITEM_NULL); object;
         object = items.next(object))
      if (ItemName(object).compare(0, stem.size(), stem) == 0)
        ++count;
    if (count > 1) {
      found = count;
      break;
    }
  }
  // The count includes the base object itself. "Box (1)", "Box (2)" and "Box (3)" count 3, so two
  // clones are created, bound to "Box (2)" and "Box (3)". The first base object with more than one
  // match sets the number for the whole character.
  const int created = found > 1 ? found - 1 : 0;
  for (int i = 0; i < created; ++i) {
    // The name goes in before AddCloneLists, which derives the new list's index from the number of
    // names.
    character->names.push_back(lw::Format("%s (%d)", character->names.front().c_str(), i + 2));
    AddCloneLists(*character);
    const size_t k = character->names.size() - 1;
    cloneTrees.push_back(BuildCloneTree(k));
    CCloneTree &tree = cloneTrees.back();
    // Heads precede their bones, so by the time FindBoneFor runs for a bone, its object has been
    // found and applied.
    for (size_t j = 0; j < tree.nodes.size(); ++j) {
      CCloneNode &node = tree.nodes[j];
      const CCloneNode &base = baseTree.nodes[j];
      node.objectNode = base.objectNode;
      node.kind = base.kind;
      node.bindings = base.bindings;
      node.item = node.kind == CloneNodeKind::Bone
                      ? FindBoneFor(tree, j)
                      : lw::FindItemByName(
                            lw::Format("%s (%d)", StripCloneSuffix(base.name).c_str(), i + 2));
      node.name = ItemName(node.item);
      ApplyNode(k, j);
    }
  }
  lw::StatusMsg("Create %d Clone", created);
}

void CCloneEditor::BoneAttach() {
  CCloneTree *tree = SelectedTree();
  if (!tree)
    return;
  // `selected` counts clone trees, while clone lists also hold the base at index 0, hence the 1
  // added.
  const size_t k = size_t(selected) + 1;
  int count = 0;
  for (size_t j = 0; j < tree->nodes.size(); ++j) {
    CCloneNode &node = tree->nodes[j];
    const CCloneNode &base = baseTree.nodes[j];
    node.objectNode = base.objectNode;
    node.kind = base.kind;
    node.bindings = base.bindings;
    // Object nodes keep the item they have; only bones are searched again. Applying the head first
    // clears its old bones, and each is then looked up by name as the loop reaches it.
    if (node.kind == CloneNodeKind::Bone)
      node.item = FindBoneFor(*tree, j);
    node.name = ItemName(node.item);
    if (node.item)
      ++count;
    ApplyNode(k, j);
  }
  lw::StatusMsg("Set %d Bones", count);
}

void CCloneEditor::FitScale() {
  if (!SelectedTree())
    return;
  const size_t k = size_t(selected) + 1;
  int count = 0;
  for (CClipSet &set : character->clipSets) {
    if (k >= set.cloneMaps.size())
      continue;
    BindList &maps = set.cloneMaps[k];
    // Every bound item is measured from its rest position; one bound with three channels is
    // selected and reset three times.
    for (const CBindMap &map : maps)
      if (map.itemId) {
        // The reset command names no item and works on the selection, so the item has to be
        // selected right before it.
        SendCommand(lw::Format("SelectItem %x", HandleWord(map.itemId)));
        SendCommand("Generic_Reset_Translation");
      }
    const double time = lw::TimeInfo().time;
    for (size_t c = 0; c < set.ChannelCount() && c < maps.size(); ++c) {
      CBindMap &map = maps[c];
      if (!map.itemId)
        continue;
      int axis = 0;
      // Only position channels are measured. Others, rotation for example, keep their base and get
      // a scale of 1.0.
      if (lw::GetChannelKindAxis(map.channel, axis) != lw::ChannelKind::Position) {
        map.scale = 1.0;
        continue;
      }
      LWDVector position = {0.0, 0.0, 0.0};
      lw::ItemInfo().param(map.itemId, LWIP_POSITION, time, position);
      const double p = position[axis];
      map.base = p;
      // Compares the clone's rest position with the base's on the same axis: 0.8 against 0.4
      // stores a base of 0.8 and a scale of 2.0. Clone list 0 exists because k is at least 1 and
      // was checked against the list count.
      map.scale = MeasuredScale(p, set.cloneMaps[0][c].base);
      ++count;
    }
  }
  lw::StatusMsg("Set %d Items", count);
}

// --- The editor: clones --------------------------------------------------------------------------

CCloneTree *CCloneEditor::SelectedTree() {
  // The tree needs a matching name as well, because callers go on to use selected + 1 as the
  // clone's index. Null means no usable selection, and the callers then do nothing.
  return character && selected >= 0 && size_t(selected) < cloneTrees.size() &&
                 size_t(selected) + 1 < character->names.size()
             ? &cloneTrees[size_t(selected)]
             : nullptr;
}

} // namespace lwp::poseclip
