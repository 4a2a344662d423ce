// Clones of a rig and the scene-wide item lookups of the button lines, in-process against the
// simulated scene.
#include "support/SceneHost.h"

#include <charselect/CloneTable.h>
#include <common/lwtool2.h>

namespace {

using lwp::csp::CButton;
using lwp::csp::CTab;

// Two copies of a rig (each a null root, a mesh below it and two bones), the rig's original
// name taken by a plain object, and a light that shares a bone's name.
const char *const kCloneScene = R"json({
  "objects": [
    { "name": "Rig" },
    { "name": "Rig (1)" },
    { "name": "Body (1)", "parent": "Rig (1)", "file": "C:\\obj\\body.lwo",
      "bones": [{ "name": "Arm (1)" }, { "name": "Hand (1)", "parent": "Arm (1)" }] },
    { "name": "Rig (2)" },
    { "name": "Body (2)", "parent": "Rig (2)", "file": "C:\\obj\\body.lwo",
      "bones": [{ "name": "Arm (2)" }, { "name": "Hand (2)", "parent": "Arm (2)" }] },
    { "name": "Tool_v3", "bones": [{ "name": "Key" }] }
  ],
  "lights": [{ "name": "Key" }],
  "selection": ["Rig (1)"]
})json";

// Each test starts from a fresh load of the clone scene, with the toolkit's global table filled
// from the simulated host.
class ClonesTest : public kztest::SceneHostTest {
protected:
  void SetUp() override {
    LoadJson(kCloneScene);
    ASSERT_TRUE(lw::InitGlobals(sim::Host::GlobalFunction()));
  }
  // Spells an item's handle the way the rewritten lines carry an id. The cast keeps the low 32
  // bits, so at most "0x", eight digits and the ending null go into the 16 bytes.
  std::string Hex(const std::string &name) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", unsigned(reinterpret_cast<uintptr_t>(Id(name))));
    return text;
  }
};

// "Tool_v1" finds "Tool_v3" because the digits after the version tag are not compared, while
// "Tool" has no tag and no item bears exactly that name.
TEST_F(ClonesTest, VersionedLookupWalksObjectsWithBonesBeforeLights) {
  EXPECT_EQ(lwp::csp::FindItemByVersionedName("Key"), Id("Key")) << "the bone comes first";
  // Id looks an item up by name too, so this confirms that the shared name "Key" stands for the
  // bone here and not for the light.
  EXPECT_EQ(host.GetScene().FindItem("Key")->type, LWI_BONE);
  EXPECT_EQ(lwp::csp::FindItemByVersionedName("Tool_v1"), Id("Tool_v3"));
  EXPECT_EQ(lwp::csp::FindItemByVersionedName("Tool"), nullptr);
  EXPECT_EQ(lwp::csp::FindItemByVersionedName(nullptr), nullptr);
  EXPECT_EQ(lwp::csp::FindItemById(uint32_t(reinterpret_cast<uintptr_t>(Id("Hand (2)")))),
            Id("Hand (2)"));
  EXPECT_EQ(lwp::csp::FindItemById(0x12345), nullptr) << "an id of no item names nothing";
}

// The base comes from the selected "Rig (1)": the number in brackets goes and the space before it
// stays. That space is what keeps the plain "Rig" out of the table.
TEST_F(ClonesTest, RegisterFromSelectionGathersEveryCopyWithItsRootLast) {
  CTab tab;
  tab.RegisterCloneBase();
  EXPECT_STREQ(tab.clone.Text(), "Rig ");
  EXPECT_EQ(tab.type, LWI_OBJECT);
  ASSERT_EQ(tab.clones.size(), 2u) << "Rig alone does not begin with the base";
  for (int n : {1, 2}) {
    const auto &clone = tab.clones[size_t(n - 1)];
    const std::string s = " (" + std::to_string(n) + ")";
    ASSERT_FALSE(clone.empty());
    EXPECT_EQ(clone.back(), Id("Rig" + s)) << "the root is the last element";
    EXPECT_NE(std::find(clone.begin(), clone.end(), Id("Body" + s)), clone.end());
  }

  // A bone first in the selection, or an empty base, leaves the tab as it is.
  host.GetScene().Select(host.GetScene().FindItem("Arm (1)"));
  host.SceneChanged();
  tab.RegisterCloneBase();
  EXPECT_STREQ(tab.clone.Text(), "Rig ");
  // The table gets one made-up row beforehand, so a gather that cleared it first would show up as
  // a size of 0.
  CTab empty;
  empty.clones = {{Id("Rig")}};
  empty.GatherClones();
  EXPECT_EQ(empty.clones.size(), 1u) << "gathering with an empty base keeps the table";
}

// Clone index 1 is the second row of the table, the copy whose names end in " (2)".
TEST_F(ClonesTest, RewritesEachKeywordForTheChosenClone) {
  CTab tab;
  tab.RegisterCloneBase();
  ASSERT_EQ(tab.clones.size(), 2u);
  // A name that is found becomes an id for bones and a quoted, suffixed name for objects. Lines
  // with other words, unknown names, an unclosed quote or a keyword in other capitals come through
  // unchanged.
  const struct {
    std::string line, rewritten;
  } cases[] = {
      {"selectByName \"Arm\"", "selectByName " + Hex("Arm (2)")}, // bones by id
      {"addSelectByName \"Hand\" x", "addSelectByName " + Hex("Hand (2)") + " x"},
      {"toggleBoneVisibility true \"Arm\"", "toggleBoneVisibility true " + Hex("Arm (2)")},
      {"toggleItemVisibility false \"Body\"", "toggleItemVisibility false \"Body (2)\""},
      {"toggleMeshVisibility true \"Rig\"", "toggleMeshVisibility true \"Rig (2)\""},
      {"openMCPanel \"Arm\"", ""}, // the four words without an id form become empty lines
      {"toggleMeshVisibility true \"Arm\"", ""},
      {"toggleNullVisibility true \"Arm\"", ""},
      {"displayPatchLevel true \"Arm\" 1", ""},
      {"setKeyAtCurrent \"Body\" \"X\" \"1\"", "setKeyAtCurrent \"Body\" \"X\" \"1\""},
      {"selectByName \"Body (1)\"", "selectByName \"Body (1)\""}, // suffixed names find nothing
      {"selectByName \"Nothing\"", "selectByName \"Nothing\""},
      {"selectByName \"Body", "selectByName \"Body"},
      {"SelectByName \"Body\"", "SelectByName \"Body\""},
  };
  CButton button;
  for (const auto &c : cases)
    button.commands.Add().Assign(c.line.c_str());
  CPtrArray<CStr> lines;
  lwp::csp::RewriteCommandsForClone(tab, button, 1, lines);
  // A line that cannot be rewritten still takes its place as an empty one, so output i belongs to
  // command i. The loop below relies on that.
  ASSERT_EQ(lines.GetCount(), button.commands.GetCount());
  for (uint32_t i = 0; i < lines.GetCount(); ++i)
    EXPECT_EQ(lines.GetAt(i).Text(), cases[i].rewritten) << cases[i].line;

  // The table has rows 0 and 1, so 2 is the first index past it. The same output array is passed
  // again, which also shows that earlier results are replaced and not appended to.
  lwp::csp::RewriteCommandsForClone(tab, button, 2, lines);
  for (uint32_t i = 0; i < lines.GetCount(); ++i)
    EXPECT_EQ(lines.GetAt(i).Text(), cases[i].line) << "an index past the table copies";
}

// The first handle belongs to no item in the scene. It must be passed over without ending the
// search, so "Body" is still found at index 1, and an empty name must not match it either.
TEST_F(ClonesTest, StaleHandleInTheTableMatchesNothing) {
  CTab tab;
  tab.clone.Assign("Rig ");
  tab.clones = {{reinterpret_cast<lwp::csp::ItemId>(uintptr_t(0x10000099)), Id("Body (1)")}};
  EXPECT_EQ(lwp::csp::FindCloneItem(tab.clones[0], ""), -1);
  EXPECT_EQ(lwp::csp::FindCloneItem(tab.clones[0], "Body"), 1);
}

} // namespace
