// The pose clip library's ring topics in process, over the simulated host's Communication Ring:
// what a "KZ_ATT_POSECLIP" message selects and refreshes, and what the "KZ_ATS_KEYCONTROL"
// listeners write into the sender's reply record, with one instance and with two.
#include <Servers.h>
#include <poseclip/PoseClipInstance.h>
#include <poseclip/PoseClipPanel.h>
#include <poseclip/PoseClipRing.h>

#include <support/PoseClipMaps.h>
#include <support/SceneHost.h>

#include <lwcommring.h>
#include <lwmaster.h>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace lwp::poseclip;
using Selection = std::tuple<uint32_t, uint32_t, uint32_t>; // character, clone, clip set

const uint32_t kNone = kNoSelection;

class PoseClipRing : public kztest::SceneHostTest {
protected:
  void SetUp() override {
    host.Panels().OnProblem([](const std::string &problem) { ADD_FAILURE() << problem; });
    LoadJson(R"({"objects": [{"name": "Arm"}]})");
    ASSERT_EQ(ActivateHandler(LWMASTER_VERSION, sim::Host::GlobalFunction(), &record, nullptr),
              AFUNC_OK);
    a = NewInstance();
  }
  void TearDown() override {
    for (CPoseClipInstance *i : instances)
      record.inst->destroy(i);
  }

  // An instance with the characters Hero (clone Hero2; clip sets Arms and Walk), Bare (no clip
  // sets) and a second Hero (clip set Run).
  CPoseClipInstance *NewInstance() {
    auto *i = static_cast<CPoseClipInstance *>(record.inst->create(nullptr, nullptr, nullptr));
    instances.push_back(i);
    CPoseCharacter &hero = i->characters.emplace_back();
    hero.names = {"Hero", "Hero2"};
    for (const char *name : {"Arms", "Walk"})
      hero.clipSets.emplace_back(2).name = name;
    i->characters.emplace_back().names = {"Bare"};
    i->characters.emplace_back().names = {"Hero"};
    i->characters.back().clipSets.emplace_back(1).name = "Run";
    return i;
  }
  static Selection Selected(const CPoseClipInstance &i) {
    return {i.mainPanel->character, i.mainPanel->clone, i.mainPanel->clipSet};
  }
  static void Select(CPoseClipInstance &i, Selection s) {
    std::tie(i.mainPanel->character, i.mainPanel->clone, i.mainPanel->clipSet) = s;
  }
  void Send(const char *topic, int code, void *data) { host.Ring().Message(topic, code, data); }
  // A reply record as a sender makes it: every field set to something no listener writes.
  static CKeyControlReply Unanswered() {
    static char sender;
    return {reinterpret_cast<CPoseClipInstance *>(&sender), nullptr, nullptr, -7};
  }
  // The user closes the instance's main panel.
  void Close(CPoseClipInstance &i) {
    sim::SimPanel *panel = host.Panels().Panel(i.mainPanel->panel);
    ASSERT_NE(panel, nullptr);
    host.Panels().CloseByUser(*panel);
  }
  CKeyControlReply Ask(int code = kKeyControlQuery) {
    CKeyControlReply reply = Unanswered();
    Send(kKeyControlTopic, code, &reply);
    return reply;
  }

  LWMasterHandler record{};
  std::vector<CPoseClipInstance *> instances;
  CPoseClipInstance *a = nullptr;
};

TEST_F(PoseClipRing, ASelectMessageSetsTheMainPanelsSelectionAndRefreshesItsOpenPanels) {
  const struct {
    int code;
    bool null; // null event data
    const char *character;
    const char *clipSet;
    Selection selected; // from Hero, Hero2, Walk
    bool refreshed;
  } cases[] = {
      {0, false, "Hero", "Arms", {0, 0, 0}, true},
      {0, false, "Hero", "", {0, 0, 0}, true},             // no clip-set name: the first
      {0, false, "Hero", "Run", {0, 0, 0}, true},          // the first Hero has no Run: its first
      {0, false, "Bare", "Walk", {1, kNone, kNone}, true}, // no clip sets: the refresh clears
      {0, false, "Nobody", "Walk", {0, 1, 1}, true},       // unknown: kept, but refreshed
      {0, false, "", "Arms", {0, 1, 1}, false},            // an empty name selects nothing
      {1, false, "Bare", "", {0, 1, 1}, false},            // other codes are ignored
      {0, true, "", "", {0, 1, 1}, false},                 // and so is null event data
  };
  a->mainPanel->Open();
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.character) + "/" + c.clipSet + " code " + std::to_string(c.code));
    Select(*a, {0, 1, 1});
    a->mainPanel->Refresh();
    a->mainPanel->keyClipboard.resize(1); // a refresh drops the copied keys
    a->changed = 0;
    CSelectMessage message{c.character, c.clipSet};
    Send(kSelectTopic, c.code, c.null ? nullptr : &message);
    EXPECT_EQ(Selected(*a), c.selected);
    EXPECT_EQ(a->mainPanel->keyClipboard.empty(), c.refreshed);
    EXPECT_EQ(a->changed, c.refreshed ? 1 : 0) << "the history starts again at the next activation";
  }
}

TEST_F(PoseClipRing, ASelectMessageSetsTheSelectionOfAClosedMainPanelToo) {
  a->mainPanel->Open();
  Close(*a);
  CSelectMessage message{"Hero", "Walk"};
  Send(kSelectTopic, kSelectEvent, &message);
  EXPECT_EQ(Selected(*a), Selection(0, 0, 1));
  a->mainPanel->Open();
  EXPECT_EQ(Selected(*a), Selection(0, 0, 1)) << "the panel opens again on it";
}

TEST_F(PoseClipRing, AKeyControlQueryIsAnsweredWhileTheMainPanelShowsAValidSelection) {
  a->mainPanel->Open();
  Select(*a, {0, 9, 1}); // the clone index goes out as it is
  for (int code : {kKeyControlQuery, kKeyControlQueryAlso}) {
    const CKeyControlReply reply = Ask(code);
    EXPECT_EQ(reply.instance, a);
    EXPECT_EQ(reply.character, &a->characters[0]);
    EXPECT_EQ(reply.clipSet, &a->characters[0].clipSets[1]);
    EXPECT_EQ(reply.clone, 9);
  }

  const CKeyControlReply sent = Unanswered();
  const struct {
    const char *what;
    Selection selected;
  } unanswered[] = {
      {"a character without clip sets", {1, 0, 0}},
      {"no clip set", {0, 0, kNone}},
      {"no character", {kNone, kNone, kNone}},
      {"a character index past the list", {3, 0, 0}},
  };
  for (const auto &c : unanswered) {
    Select(*a, c.selected);
    const CKeyControlReply reply = Ask();
    EXPECT_EQ(reply.instance, nullptr) << c.what;
    EXPECT_EQ(reply.character, sent.character) << "nothing else is written: " << c.what;
    EXPECT_EQ(reply.clone, sent.clone) << c.what;
  }

  Select(*a, {0, 0, 0});
  const CKeyControlReply other = Ask(2);
  EXPECT_EQ(other.instance, sent.instance) << "other codes leave the record as it was sent";
  EXPECT_EQ(other.clone, sent.clone);
  Send(kKeyControlTopic, kKeyControlQuery, nullptr); // null event data is ignored
  Close(*a);
  EXPECT_EQ(Ask().instance, nullptr) << "a closed main panel gives no answer";
}

TEST_F(PoseClipRing, TheAnsweredCloneIsAlwaysOneTheCharacterHas) {
  LoadJson(R"({"objects": [{"name": "Arm"}, {"name": "Arm2"}], "selection": ["Arm2"]})");
  // A clip set with two clone lists appended to "Bare", which has no clone, as a clip set file
  // saved from a character with a clone gives it; and "Lone", whose clip set has no clone list
  // (a file with no binddata).
  CClipSet &appended = a->characters[1].clipSets.emplace_back(2);
  appended.name = "Appended";
  appended.cloneMaps = {{kztest::Map("Arm", "Position.X")}, {kztest::Map("Arm2", "Position.X")}};
  a->characters.emplace_back().names = {"Lone"};
  a->characters.back().clipSets.emplace_back(0).name = "Unbound";
  a->mainPanel->Open();
  sim::SimPanel &main = *host.Panels().Panel(a->mainPanel->panel);

  const struct {
    const char *what;
    Selection selected;
    bool sync;
  } cases[] = {
      {"Sync onto the second clone list of Bare", {0, 0, 0}, true},
      {"Bare's clone 1 kept by a refresh", {1, 1, 0}, false},
      {"a clip set without clone lists", {3, 0, 0}, false},
  };
  for (const auto &c : cases) {
    Select(*a, c.selected);
    a->mainPanel->Refresh();
    if (c.sync) {
      ASSERT_TRUE(host.Panels().PressControl(*host.Panels().FindControl(main, "Sync")));
    }
    const CKeyControlReply reply = Ask();
    ASSERT_EQ(reply.instance, a) << c.what;
    EXPECT_GE(reply.clone, 0) << c.what;
    EXPECT_LT(size_t(reply.clone), reply.character->names.size()) << c.what;
  }
}

TEST_F(PoseClipRing, WithTwoInstancesTheReplyHoldsTheLastListenersAnswer) {
  CPoseClipInstance *b = NewInstance(); // attached after a: its listeners run last
  a->mainPanel->Open();
  b->mainPanel->Open();
  Select(*a, {0, 0, 0});
  Select(*b, {2, 0, 0});
  EXPECT_EQ(Ask().instance, b);
  EXPECT_EQ(Ask().clipSet, &b->characters[2].clipSets[0]);
  Close(*b);
  EXPECT_EQ(Ask().instance, nullptr) << "b's closed panel erases a's answer";

  CSelectMessage message{"Hero", "Walk"};
  Send(kSelectTopic, kSelectEvent, &message);
  EXPECT_EQ(Selected(*a), Selection(0, 0, 1)) << "every instance selects";
  EXPECT_EQ(Selected(*b), Selection(0, 0, 1));
}

} // namespace
