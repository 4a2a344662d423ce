// Binding scene channels into a clip set against the simulated rig (examples/rig.json): the
// kinds the toggles choose, the bases, and the clone lists, poses and rest values kept in step.
#include "support/SceneHost.h"

#include <common/lwtool2.h>
#include <poseclip/PoseClipBinding.h>
#include <poseclip/PoseClipRecords.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace lwp::poseclip;
using Strings = std::vector<std::string>;
using Values = std::vector<double>;

// An entry reads "item/channel", with "@object" added just when the binding names an object. List
// order is kept, so a comparison checks the order of binding too.
Strings Labels(const BindList &maps) {
  Strings out;
  for (const CBindMap &m : maps)
    out.push_back(m.item + "/" + m.channel + (m.object.empty() ? "" : "@" + m.object));
  return out;
}

Values Bases(const BindList &maps) {
  Values out;
  for (const CBindMap &m : maps)
    out.push_back(m.base);
  return out;
}

class PoseClipBinding : public kztest::SceneHostTest {
protected:
  // The assertion is fatal, so a test body does not run when the globals could not be set up.
  void SetUp() override {
    LoadExample("rig.json");
    ASSERT_TRUE(lw::InitGlobals(sim::Host::GlobalFunction()));
  }
};

TEST_F(PoseClipBinding, ItemChannelsBindTheChosenKindsWithTheirSceneValues) {
  CClipSet set(1);
  set.AddItemChannels({Id("Handle")}, true, true, false, false);
  EXPECT_EQ(Labels(set.cloneMaps[0]),
            (Strings{"Handle/Position.X", "Handle/Position.Y", "Handle/Position.Z",
                     "Handle/Rotation.H", "Handle/Rotation.P", "Handle/Rotation.B"}));
  // Handle stands at height 2 in the rig, so Position.Y is the one base other than 0.
  EXPECT_EQ(Bases(set.cloneMaps[0]), (Values{0, 2, 0, 0, 0, 0})) << "the current values";
  EXPECT_NE(set.cloneMaps[0][1].envelopeId, nullptr) << "new bindings are resolved";
  set.AddItemChannels({Id("Handle")}, true, true, false, false);
  EXPECT_EQ(set.ChannelCount(), 6u) << "bound channels are not bound again";

  CClipSet rig(1);
  // The bone is given first and the bindings follow that order. With positions off and morphs on,
  // Spine gets three entries and Body five.
  rig.AddItemChannels({Id("Spine"), Id("Body")}, false, true, false, true);
  EXPECT_EQ(Labels(rig.cloneMaps[0]),
            (Strings{"Spine/Rotation.H@Body", "Spine/Rotation.P@Body", "Spine/Rotation.B@Body",
                     "Body/Rotation.H", "Body/Rotation.P", "Body/Rotation.B",
                     "Body/MorphGroup.Smile", "Body/MorphGroup.Blink"}))
      << "a bone names its object; morphs with M; the bones' own groups are not the object's";
  // Index 1 is Spine/Rotation.P; index 7 is Body/MorphGroup.Blink, after three rotations of each
  // item and Smile.
  EXPECT_EQ(rig.cloneMaps[0][1].base, 0.5);
  EXPECT_EQ(rig.cloneMaps[0][7].base, 0.25);
}

TEST_F(PoseClipBinding, NewBindingsKeepPosesRestValuesAndClonesInStep) {
  CClipSet set(2);
  set.AddBinding("Handle", "Position.X", "", 0.5);
  // The poses get one value by hand for the one channel bound so far, so the two bindings added
  // next must append at index 1 and 2.
  set.poses.resize(2);
  for (CClipData &pose : set.poses)
    pose.values = {7.0};
  set.AddSceneBinding("Handle", "Position.Y", "");
  // An item that does not resolve has no scene value to read, so its base, and the value added to
  // each pose, is 0.
  set.AddSceneBinding("Nobody", "Position.Y", "");
  EXPECT_EQ(set.poses[0].values, (Values{7.0, 2.0, 0.0})) << "each pose gets the new base";
  EXPECT_EQ(set.poses[1].values, (Values{7.0, 2.0, 0.0}));
  EXPECT_TRUE(set.restPose.values.empty()) << "rest values not captured stay empty";
  EXPECT_EQ(set.cloneMaps[0][2].itemId, nullptr) << "an unresolved binding is added all the same";

  // Three channels are bound by now, so a captured rest pose holds three values.
  set.restPose.values = {1, 1, 1};
  set.AddBinding("Handle", "Position.Z", "", 4.0);
  // The same item and channel with another base: the first base, 4.0, must survive and no fifth
  // channel may appear.
  set.AddBinding("Handle", "Position.Z", "", 9.0);
  EXPECT_EQ(set.restPose.values, (Values{1, 1, 1, 4.0})) << "once captured, they grow";
  EXPECT_EQ(set.poses[0].values.size(), 4u) << "an existing binding is not added again";

  EXPECT_TRUE(set.cloneMaps[1].empty()) << "clone lists wait for PadCloneGroups";
  set.PadCloneGroups();
  ASSERT_EQ(set.cloneMaps[1].size(), 4u);
  // Index 3 was padded, so it has no item and a neutral scale of 1.
  EXPECT_EQ(set.cloneMaps[1][3].item, "");
  EXPECT_EQ(set.cloneMaps[1][3].scale, 1.0);
  set.AddClone();
  EXPECT_EQ(set.cloneMaps.size(), 3u);
  EXPECT_EQ(set.cloneMaps[2].size(), 4u) << "a new clone has one unassigned binding a channel";
}

TEST_F(PoseClipBinding, ValueTextsByChannelKind) {
  const struct {
    const char *channel;
    double value;
    const char *text;
  } cases[] = {
      {"Position.Y", 1.5, "1.500 m"},
      {"Rotation.H", std::acos(-1.0), "180.000 deg"}, // stored in radians
      {"Scale.Z", 2.0, "2.000"},
      {"MorphGroup.Smile", 0.5, "50.000 %"},
      {"Smile", 0.5, "Not Found"}, // a bare name is of no kind
  };
  for (const auto &c : cases)
    EXPECT_EQ(FormatChannelValue(c.channel, c.value), c.text) << c.channel;
}

TEST_F(PoseClipBinding, RemovalKindsFollowTheToggles) {
  // The toggles stand in the order position, rotation, scale, morph, so the third alone lets
  // Scale.X through.
  EXPECT_TRUE(KindChosen("Scale.X", false, false, true, false));
  EXPECT_FALSE(KindChosen("Position.X", false, false, true, false));
  EXPECT_FALSE(KindChosen("Other", true, true, true, false)) << "other kinds need all four";
  EXPECT_TRUE(KindChosen("Other", true, true, true, true));
  // Head reaches Body through its parents, while Handle is no bone and so has no object.
  EXPECT_EQ(BoneObject(Id("Head")), Id("Body")) << "through the bone chain";
  EXPECT_EQ(BoneObject(Id("Handle")), nullptr);
  EXPECT_EQ(ItemName(nullptr), "") << "the host is not asked for a null item";
}

} // namespace
