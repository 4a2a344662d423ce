// The activation frame, the host-service table, command evaluation, status and error lines and
// bounded formatting, called in-process against the simulated host.
#include <common/lwtool2.h>

#include <simhost/Host.h>

#include <gtest/gtest.h>

#include <lwmodule.h>
#include <lwpanel.h>

#include <string>
#include <vector>

namespace {

// The 36 requests, in the order every activation makes them.
const std::vector<std::string> kRequests = {
    "LW Bone Info 7",       "LW Fog Info",           "LW Camera Info 10",     "LW Interface Info 8",
    "LW Item Info 9",       "LW Object Info 14",     "LW Scene Info 12",      "LW Time Info",
    "Dopetrack Proxy 2",    "LW Command Interface",  "Animation Envelopes 4", "Channel Info 3",
    "Color Picker",         "ContextMenuServices 2", "Directory Info 2",      "File Request",
    "File Request 3",       "Image Utility 6",       "LW Image List 9",       "Info Messages 4",
    "Instance Update",      "Locale Info",           "LWPanelServices 3",     "RasterServices 4",
    "Scene Objects 9",      "LWShelfFuncs 3",        "Surface Functions 6",   "LWXPanel 3",
    "LSUniversalRequester", "LW Communication Ring", "NodeInputFuncs 5",      "NodeOutputFuncs 4",
    "NodeFuncs 3",          "Instance Update",       "LW Light Info 6",       "AOV Functions",
};

// Each test gets its own simulated host, and SetUp has already run one full InitGlobals against
// it. The log therefore holds the startup requests before a test body begins, and tests that care
// only about later lines take a Mark first.
class FrameTest : public ::testing::Test {
protected:
  // A fatal failure here keeps the test body from running, so no test works with half-filled
  // globals.
  void SetUp() override { ASSERT_TRUE(lw::InitGlobals(sim::Host::GlobalFunction())); }

  std::vector<std::string> Requests() const { return host.Log().Starting("request "); }
  // The mark is the number of lines logged so far. Since(mark) copies what was appended
  // afterwards, which works only while the log grows and the mark comes from this same host.
  size_t Mark() const { return host.Log().Lines().size(); }
  std::vector<std::string> Since(size_t mark) const {
    const auto &l = host.Log().Lines();
    return {l.begin() + static_cast<long>(mark), l.end()};
  }

  sim::Host host;
};

// The body makes no call of its own: it inspects what SetUp caused. Comparing whole vectors checks
// order, count and repeats together, and "Instance Update" is expected twice, at positions 20 and
// 33.
TEST_F(FrameTest, InitGlobals_RequestsAll36InOrderWithUseMode0) {
  std::vector<std::string> expected;
  for (const auto &name : kRequests)
    expected.push_back("request \"" + name + "\" 0");
  EXPECT_EQ(Requests(), expected);
  EXPECT_EQ(g_localeId, 1041u) << "the locale value is stored, not a pointer";
  EXPECT_TRUE(host.PanelGlobalFunSetAtRasterRequest())
      << "globalFun is written before RasterServices 4 is requested";
  EXPECT_EQ(host.PanelFuncs().globalFun, sim::Host::GlobalFunction());
}

TEST_F(FrameTest, InitGlobals_StopsAtTheFirstRefusedService) {
  // The position also fixes the expected number of requests. Refusing "LW Command Interface" at 9
  // must leave ten lines, the tenth ending in "refused".
  struct Case {
    std::string refused; // request to refuse, or "" for a zero locale value
    size_t position;     // 0-based place in the request order
  } cases[] = {
      {"LW Bone Info 7", 0}, // the very first request
      {"LW Command Interface", 9},
      {"", 21},              // "Locale Info" answering 0
      {"AOV Functions", 35}, // the last one, although nothing uses it
  };
  for (const auto &c : cases) {
    // A new host per case starts with an empty log. The fixture's host already carries the
    // requests from SetUp, which would spoil the count.
    sim::Host h;
    if (c.refused.empty())
      h.SetLocale(0);
    else
      h.RefuseService(c.refused);
    EXPECT_FALSE(lw::InitGlobals(sim::Host::GlobalFunction())) << c.refused;
    const auto requests = h.Log().Starting("request ");
    ASSERT_EQ(requests.size(), c.position + 1) << "no request after the refused one: " << c.refused;
    EXPECT_EQ(requests.back(), "request \"" + kRequests[c.position] + "\" 0 refused");
  }
}

TEST_F(FrameTest, InitGlobals_NullGlobalFunctionFailsAtOnce) {
  EXPECT_FALSE(lw::InitGlobals(nullptr));
  // SetUp had completed a successful initialisation, so this also shows that no earlier function
  // pointer survives the failed call.
  EXPECT_EQ(g_global, nullptr);
}

TEST_F(FrameTest, BeginActivation_WrongVersionTouchesNothing) {
  const size_t mark = Mark();
  EXPECT_EQ(lw::BeginActivation(4, LWMASTER_VERSION, sim::Host::GlobalFunction()),
            AFUNC_BADVERSION);
  // This has to be checked before the next call, because an accepted version goes on to request
  // services and fills the log.
  EXPECT_TRUE(Since(mark).empty());
  EXPECT_EQ(lw::BeginActivation(5, LWMASTER_VERSION, sim::Host::GlobalFunction()), AFUNC_OK);
  host.RefuseService("LW Light Info 6");
  // Getting AFUNC_BADGLOBAL rather than AFUNC_BADVERSION shows that version 7 was accepted and
  // that the refused light service ended the activation.
  EXPECT_EQ(lw::BeginActivation(7, LWLAYOUTGENERIC_VERSION, sim::Host::GlobalFunction()),
            AFUNC_BADGLOBAL);
}

TEST_F(FrameTest, EvalCommand_AcceptedLineReturnsFalse) {
  const size_t mark = Mark();
  // The result reads like an error flag: false means the host took the line, true means it was
  // refused.
  EXPECT_FALSE(lw::EvalCommand("GoToFrame 3"));
  EXPECT_EQ(Since(mark), (std::vector<std::string>{"command GoToFrame 3", "frame 3"}))
      << "the host ran the line: the scene moved to frame 3";
}

TEST_F(FrameTest, EvalCommand_RefusedLineWithPercentGivesOneErrorLine) {
  // The pattern covers the command but not the error report, which travels as a StatusMsg command
  // and so still reaches the log.
  host.RefuseCommands("SelectItem*");
  const size_t mark = Mark();
  EXPECT_TRUE(lw::EvalCommand("SelectItem 100%d %s"));
  EXPECT_EQ(Since(mark), (std::vector<std::string>{
                             "refused SelectItem 100%d %s",
                             "error eval( \"SelectItem 100%d %s\" ) !(0)",
                         }))
      << "the percent signs stand unchanged in the error line";
}

// Empty input is handled differently from a refusal: it throws instead of returning true, nothing
// is sent as a command, and the error text lacks the "!(0)" ending.
TEST_F(FrameTest, EvalCommand_EmptyLineWritesErrorLineThenThrows) {
  const size_t mark = Mark();
  // A plain try block is used because the message and code of the exception are checked too, which
  // EXPECT_THROW alone does not allow.
  try {
    lw::EvalCommand("");
    FAIL() << "an empty line throws";
  } catch (const lw::ex::CEvalEx &e) {
    EXPECT_EQ(e.Message(), "eval( \"\" )");
    EXPECT_EQ(e.Code(), 0u);
  }
  EXPECT_EQ(Since(mark), std::vector<std::string>{"error eval( \"\" )"});
}

TEST_F(FrameTest, EvalCommandF_OverlongLineIsTheEmptyLine) {
  // With "SelectItem " in front the line would have 611 characters, over the 511 that Format can
  // hold. Format then yields an empty string, and evaluation ends as it does for an empty line.
  const std::string name(600, 'a');
  const size_t mark = Mark();
  EXPECT_THROW(lw::EvalCommandF("SelectItem %s", name.c_str()), lw::ex::CEvalEx);
  EXPECT_EQ(Since(mark), std::vector<std::string>{"error eval( \"\" )"});
}

TEST_F(FrameTest, EvalCommandF_ReturnsTrueWhateverTheHostDid) {
  // One refused and one accepted line give the same result, so callers of EvalCommandF cannot
  // learn from it whether the command ran.
  host.RefuseCommands("GoToFrame 9");
  EXPECT_TRUE(lw::EvalCommandF("GoToFrame %d", 9));
  EXPECT_TRUE(lw::EvalCommandF("GoToFrame %d", 8));
  EXPECT_TRUE(host.Log().Contains("command GoToFrame 8"));
}

TEST_F(FrameTest, StatusMsg_SendsOneCommandAndReportsNoChain) {
  const size_t mark = Mark();
  lw::StatusMsg("Set %d Items", 3);
  lw::StatusMsg("%s", "");
  EXPECT_EQ(Since(mark), (std::vector<std::string>{"status Set 3 Items", "status "}))
      << "an empty status text is not an empty command line";

  // The error report is itself a StatusMsg command, so this pattern refuses it as well. Reporting
  // that second refusal would start an endless chain, hence exactly two lines are expected.
  host.RefuseCommands("StatusMsg *");
  const size_t refusedMark = Mark();
  lw::StatusMsg("busy");
  EXPECT_EQ(Since(refusedMark),
            (std::vector<std::string>{
                "refused StatusMsg busy",
                "refused StatusMsg *** ERROR: eval( \"StatusMsg busy\" ) !(0) ***",
            }))
      << "the refused error line itself produces nothing more";
}

TEST_F(FrameTest, ReportError_BeforeTheFirstActivationSendsNothing) {
  // SetUp has already activated the frame, so the state before the first activation is recreated
  // by hand.
  g_commandFunc = nullptr;
  const int before = host.CommandCount();
  lw::ReportError("nobody listens");
  lw::ReportErrorF("%d", 1);
  EXPECT_EQ(host.CommandCount(), before);
}

// A result that is too long is dropped whole instead of being cut, so a shortened command can
// never be mistaken for the intended one.
TEST(Format, HoldsAtMost511Characters) {
  const std::string exact(511, 'x');
  EXPECT_EQ(lw::Format("%s", exact.c_str()), exact);
  const std::string over(512, 'x');
  EXPECT_EQ(lw::Format("%s", over.c_str()), "");
  EXPECT_EQ(lw::Format("%s%d", exact.c_str(), 1), "") << "one more character is too many";
  EXPECT_EQ(lw::Format("%d-%s-%.2f", 7, "a", 1.5), "7-a-1.50");
}

} // namespace
