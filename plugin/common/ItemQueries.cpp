// Item and selection queries of the host toolkit (declared in lwtool2.h).
#include "HostText.h"
#include "TextFunctions.h"
#include "lwtool2.h"

#include <algorithm>

namespace lw {

namespace {

// Serves as both the reported line and the exception message when the interface info cannot be
// had.
const char kInterfaceInfoRequest[] = "g_global( LWINTERFACEINFO_GLOBAL, GFUSE_TRANSIENT )";

bool Contains(const std::vector<LWItemID> &items, LWItemID item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// Keeps the order of first appearance. Each call scans the whole list, so the cost of building a
// list grows with the square of its length.
void AppendUnique(std::vector<LWItemID> &items, LWItemID item) {
  if (!Contains(items, item))
    items.push_back(item);
}

// A null name from the host becomes the empty text, so searching for "" finds such an item.
std::string ItemName(LWItemID item) {
  return HostText(ItemInfo().name(item));
}

// The host's selection list ends at a null id; a null list appends nothing.
void AppendSelection(std::vector<LWItemID> &items, const LWInterfaceInfo &info) {
  for (const LWItemID *p = info.selItems; p && *p; ++p)
    AppendUnique(items, *p);
}

// Commands take the id as 32-bit hexadecimal, so on a 64-bit build the upper half of the pointer
// is dropped.
unsigned LowBits(LWItemID item) {
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(item) & 0xffffffffu);
}

// Each child of the item in host order.
template <class F> void ForEachChild(LWItemID item, F &&visit) {
  // The next child is asked for only after the visit returns, so a visitor must leave the
  // hierarchy unchanged.
  for (LWItemID child = ItemInfo().firstChild(item); child;
       child = ItemInfo().nextChild(item, child))
    visit(child);
}

std::string FileName(LWItemID object) {
  return HostText(ObjectInfo().filename(object));
}

} // namespace

// Asks the host anew on every call, since a transient global is not kept, and leaves the result in
// g_interfaceInfo. A null g_global ends like a refusal: it throws.
LWInterfaceInfo &RequestInterfaceInfo() {
  g_interfaceInfo =
      g_global ? static_cast<LWInterfaceInfo *>(g_global(LWINTERFACEINFO_GLOBAL, GFUSE_TRANSIENT))
               : nullptr;
  if (!g_interfaceInfo) {
    // Reported before the throw because GuardCallback swallows the exception without a message.
    ReportError(kInterfaceInfoRequest);
    throw ex::CBaseEx(kInterfaceInfoRequest);
  }
  return *g_interfaceInfo;
}

// --- Finding items -----------------------------------------------------------------------------

LWItemID FindItemByName(const std::string &name) {
  // The first match wins: a bone "Arm" of any object is returned before a light "Arm".
  for (const int type : {LWI_OBJECT, LWI_LIGHT, LWI_CAMERA}) {
    for (LWItemID item = ItemInfo().first(type, LWITEM_NULL); item; item = ItemInfo().next(item)) {
      if (ItemName(item) == name)
        return item;
      if (type != LWI_OBJECT)
        continue;
      for (LWItemID bone = ItemInfo().first(LWI_BONE, item); bone; bone = ItemInfo().next(bone))
        if (ItemName(bone) == name)
          return bone;
    }
  }
  return LWITEM_NULL;
}

std::vector<LWItemID> GetSceneItems() {
  std::vector<LWItemID> items;
  for (const int type : {LWI_OBJECT, LWI_LIGHT, LWI_CAMERA})
    for (LWItemID item = ItemInfo().first(type, LWITEM_NULL); item; item = ItemInfo().next(item)) {
      // Each object is directly followed by its own bones, then come lights and cameras: A, A's
      // bones, B, B's bones.
      items.push_back(item);
      if (type == LWI_OBJECT)
        for (LWItemID bone : GetObjectBones(item))
          items.push_back(bone);
    }
  return items;
}

LWItemID FindBoneByName(const std::string &name, LWItemID object) {
  for (LWItemID bone = ItemInfo().first(LWI_BONE, object); bone; bone = ItemInfo().next(bone))
    if (ItemName(bone) == name)
      return bone;
  return LWITEM_NULL;
}

std::vector<LWItemID> GetObjectBones(LWItemID object) {
  std::vector<LWItemID> bones;
  bones.reserve(64);
  for (LWItemID bone = ItemInfo().first(LWI_BONE, object); bone; bone = ItemInfo().next(bone))
    bones.push_back(bone);
  return bones;
}

std::vector<std::string> GetItemNames(const std::vector<LWItemID> &items) {
  std::vector<std::string> names;
  names.reserve(items.size());
  for (LWItemID item : items)
    names.push_back(ItemName(item));
  return names;
}

// --- Selection ---------------------------------------------------------------------------------

std::vector<LWItemID> GetSelectedItems() {
  std::vector<LWItemID> items;
  items.reserve(128);
  AppendSelection(items, RequestInterfaceInfo());
  return items;
}

void AppendSelectedItems(std::vector<LWItemID> &items) {
  AppendSelection(items, RequestInterfaceInfo());
}

// Works from the back: {A, B, C} sends SelectItem C, then AddToSelection B and A. An empty list
// sends no command, so the current selection stays.
bool SelectItems(const std::vector<LWItemID> &items) {
  for (size_t k = 0; k < items.size(); ++k)
    EvalCommandF("%s 0x%x", k == 0 ? "SelectItem" : "AddToSelection",
                 LowBits(items[items.size() - 1 - k]));
  // Refreshes g_interfaceInfo after the commands; a throw here comes when they have already been
  // sent.
  RequestInterfaceInfo();
  return true;
}

// --- Hierarchy walks ---------------------------------------------------------------------------

std::vector<LWItemID> GetChildItems(LWItemID item, int recursive) {
  std::vector<LWItemID> items;
  items.reserve(128);
  ForEachChild(item, [&](LWItemID child) {
    AppendUnique(items, child);
    // Only exactly 1 descends; any other value gives the direct children.
    if (recursive == 1)
      AppendDescendants(items, child);
  });
  return items;
}

// Depth first, parents before their children, without the item itself. A child already listed is
// still descended into.
void AppendDescendants(std::vector<LWItemID> &items, LWItemID item) {
  ForEachChild(item, [&](LWItemID child) {
    AppendUnique(items, child);
    AppendDescendants(items, child);
  });
}

// A child of another type ends its branch: in bone, object, bone the last one is not reached.
void AppendSameTypeBranch(std::vector<LWItemID> &items, LWItemID item) {
  const int type = ItemInfo().type(item);
  ForEachChild(item, [&](LWItemID child) {
    if (ItemInfo().type(child) != type)
      return;
    AppendUnique(items, child);
    AppendSameTypeBranch(items, child);
  });
}

void AppendDescendantsOfType(std::vector<LWItemID> &items, LWItemID item) {
  const int type = ItemInfo().type(item);
  if (type == LWI_BONE) {
    AppendSameTypeBranch(items, item);
    return;
  }
  // Walks through items of other types, so object A over light L over object B yields B. The
  // separate list keeps L out of the caller's.
  std::vector<LWItemID> all;
  AppendDescendants(all, item);
  for (LWItemID d : all)
    if (ItemInfo().type(d) == type)
      AppendUnique(items, d);
}

// --- Mesh tests --------------------------------------------------------------------------------

ItemKind GetItemKind(LWItemID item) {
  switch (ItemInfo().type(item)) {
  case LWI_OBJECT: {
    const std::string name = FileName(item);
    // The length test comes first because size() - 4 would wrap around for shorter names. The
    // comparison is case-sensitive: "Cube.LWO" or an empty file name gives NullObject.
    const bool lwo = name.size() >= 4 && name.compare(name.size() - 4, 4, ".lwo") == 0 &&
                     IsCharStart(name, name.size() - 4) &&
                     !HasLineBreak(std::string_view(name).substr(0, name.size() - 4));
    return lwo ? ItemKind::MeshObject : ItemKind::NullObject;
  }
  case LWI_LIGHT:
    return ItemKind::Light;
  case LWI_CAMERA:
    return ItemKind::Camera;
  case LWI_BONE:
    return ItemKind::Bone;
  default:
    return ItemKind::Other;
  }
}

// Relies on IsLwoPath, not on the test in GetItemKind, so a change to one does not reach the
// other.
bool IsMeshObject(LWItemID item) {
  return ItemInfo().type(item) == LWI_OBJECT && IsLwoPath(CStr(FileName(item).c_str()));
}

// Not the inverse of IsMeshObject: for a light, camera or bone both are false.
bool IsNullObject(LWItemID item) {
  return ItemInfo().type(item) == LWI_OBJECT && !IsLwoPath(CStr(FileName(item).c_str()));
}

} // namespace lw
