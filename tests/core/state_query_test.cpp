// The test scripts' state query: bytes of each game table, the view, the selection, the order
// and the movement range, and -1 for everything that does not exist; no query changes a byte.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/notices.h"
#include "display/state_query.h"
#include "display/view_geometry.h"
#include "game/game_tables.h"
#include "game/move_range.h"
#include "game/selection.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "network/net_play.h"

namespace {

class StateQuery : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(AllocGameData(), 1); }
  void TearDown() override { FreeGameData(); }
  static int32_t Byte(int table, int record, int offset) {
    return AnswerStateQuery(kQueryTableByte, MakeTableByteQuery(table, record, offset));
  }
  // Every byte a query could reach: the three table blocks (the movement range's work grid
  // among them), the view, the selection and the order in progress.
  static std::string Everything() {
    std::string s(reinterpret_cast<const char*>(LockMapStateBlock()), kMapStateBlockSize);
    s.append(reinterpret_cast<const char*>(LockForceBlock()), kForceBlockSize);
    s.append(reinterpret_cast<const char*>(LockParameterBlock()), kParameterBlockSize);
    s.append(reinterpret_cast<const char*>(GetViewGeometry()), sizeof(ViewGeometry));
    s.append(reinterpret_cast<const char*>(GetSelectedHex()), sizeof(SelectedHex));
    s.append(reinterpret_cast<const char*>(GetPartyOrderState()), sizeof(PartyOrderState));
    return s;
  }
};

TEST_F(StateQuery, TableBytesComeFromTheRecordsAndStopAtTheirEnds) {
  GetGameHeader()->turn = 7;
  GetParty(159)->strength = 9;
  GetNation(4)->marketRate = 120;
  GetSite(199)->capacity = 6;
  GetHexCell(47, 47)->party = 42;
  GetLabelTable()[59].comment[32] = 'z';
  const struct {
    int table, record, offset;
    int32_t value;
  } cases[] = {
      {kQueryHeader, 0, (int)offsetof(GameHeader, turn), 7},
      {kQueryParties, 159, (int)offsetof(PartyRecord, strength), 9},
      {kQueryNations, 4, (int)offsetof(NationRecord, marketRate), 120},
      {kQuerySites, 199, (int)offsetof(SiteRecord, capacity), 6},
      {kQueryCells, 47 * kMapSize + 47, (int)offsetof(HexCell, party), 42},
      {kQueryLabels, 59, (int)offsetof(LabelRecord, comment) + 32, 'z'},
      {kQueryHeader, 1, 0, -1},                            // one header only
      {kQueryHeader, 0, (int)sizeof(GameHeader), -1},      // past the record's end
      {kQueryParties, kPartyCount, 0, -1},
      {kQueryParties, 0, (int)sizeof(PartyRecord), -1},
      {kQueryNations, 0, 0, -1},                           // nations count from 1
      {kQueryNations, 5, 0, -1},
      {kQuerySites, kSiteCount, 0, -1},
      {kQueryCells, kHexCount, 0, -1},
      {kQueryLabels, kLabelCount, 0, -1},
      {0, 0, 0, -1},                                        // no such table
      {7, 0, 0, -1},
  };
  const std::string before = Everything();
  for (const auto& c : cases)
    EXPECT_EQ(Byte(c.table, c.record, c.offset), c.value) << c.table << " " << c.record << " " << c.offset;
  EXPECT_EQ(AnswerStateQuery(99, 0), -1) << "no such item";
  EXPECT_TRUE(Everything() == before) << "a query changes nothing";
}

TEST_F(StateQuery, ViewSelectionOrderAndRange) {
  SetViewScrollBarSizes(16, 16);
  SetViewGeometry(kMapSize, 32);
  int width, height;
  FitViewToClient(16 * 32 + 16 + 16, 20 * 24 + 8 + 16, &width, &height);
  SetScrollOrigin(4, 6);
  std::string before = Everything();
  EXPECT_EQ(AnswerStateQuery(kQueryView, kViewOriginColumn), 4);
  EXPECT_EQ(AnswerStateQuery(kQueryView, kViewOriginRow), 6);
  EXPECT_EQ(AnswerStateQuery(kQueryView, kViewHexWidth), 32);
  EXPECT_EQ(AnswerStateQuery(kQueryView, kViewVisibleColumns), GetViewGeometry()->visibleColumns);
  EXPECT_EQ(AnswerStateQuery(kQueryView, kViewVisibleRows), GetViewGeometry()->visibleRows);
  EXPECT_EQ(AnswerStateQuery(kQueryView, 5), -1);
  EXPECT_TRUE(Everything() == before) << "the view queries change nothing";

  GetHexCell(3, 5)->party = 12;
  SelectHex(3, 5, 0);
  before = Everything();
  EXPECT_EQ(AnswerStateQuery(kQuerySelection, 0), 3);
  EXPECT_EQ(AnswerStateQuery(kQuerySelection, 1), 5);
  EXPECT_EQ(AnswerStateQuery(kQuerySelection, 2), 12);
  EXPECT_EQ(AnswerStateQuery(kQuerySelection, 3), -1);
  EXPECT_TRUE(Everything() == before) << "the selection queries change nothing";

  ResetPartyOrder(0);
  PartyOrderState* order = GetPartyOrderState();
  order->state = kOrderMoved;
  order->mode = kModeLoad;
  order->party = 12;
  order->originX = 3;
  order->originY = 5;
  order->pointedX = order->destX = 8;
  order->pointedY = order->destY = 9;
  const int32_t fields[] = {kOrderMoved, kModeLoad, 12, 3, 5, 8, 9, 8, 9};
  before = Everything();
  for (int f = 0; f < 9; f++) EXPECT_EQ(AnswerStateQuery(kQueryOrder, f), fields[f]) << f;
  EXPECT_EQ(AnswerStateQuery(kQueryOrder, 9), -1);
  EXPECT_TRUE(Everything() == before) << "the order queries change nothing";
  ResetPartyOrder(0);

  ResetWorkGrid(GetWorkGrid());
  EXPECT_EQ(AnswerStateQuery(kQueryReached, 3 | 5 << 8), 0);
  GetWorkGrid()[5 * kMapSize + 3].cost = 2;
  before = Everything();
  EXPECT_EQ(AnswerStateQuery(kQueryReached, 3 | 5 << 8), 1);
  EXPECT_EQ(AnswerStateQuery(kQueryReached, 48 | 5 << 8), -1);
  EXPECT_TRUE(Everything() == before) << "the range queries change nothing";
}

}  // namespace

// A player's game never answers: the switch is on only for the test scripts' exact value, and
// the probe tells the driver whether the game it asks answers at all (with or without a game).
TEST_F(StateQuery, PlayFieldsNameWhatTheDriverWaitsFor) {
  ResetNetPlayState();
  ResetTurnDriver();
  EXPECT_EQ(AnswerStateQuery(kQueryPlay, kPlayFieldLocalBusy), 1 << kBusySetUp) << "busy with the set-up until play begins";
  EXPECT_EQ(AnswerStateQuery(kQueryPlay, kPlayFieldRemoteBusy), 0);
  EXPECT_EQ(AnswerStateQuery(kQueryPlay, kPlayFieldStepPending), 0);
  SetPhaseStepPending();
  EXPECT_EQ(AnswerStateQuery(kQueryPlay, kPlayFieldStepPending), 1);
  ClearPhaseStepPending();
  EXPECT_EQ(AnswerStateQuery(kQueryPlay, kPlayFieldStepQueued), 0);
  RequestPhaseStep();  // no frame to post it to: queued
  EXPECT_EQ(AnswerStateQuery(kQueryPlay, kPlayFieldStepQueued), 1);
  EXPECT_EQ(AnswerStateQuery(kQueryPlay, kPlayFieldWaiting), 0);
  EXPECT_EQ(AnswerStateQuery(kQueryPlay, kPlayFieldFrameActive), 0) << "no frame";
  EXPECT_EQ(AnswerStateQuery(kQueryPlay, kPlayFieldIdlePasses), -1) << "the main loop's own count";
  // The market notices count up as each one shows, and asking changes nothing.
  const int32_t notices = AnswerStateQuery(kQueryPlay, kPlayFieldMarketNotices);
  EXPECT_EQ(notices, GetMarketNoticesShown());
  EXPECT_EQ(AnswerStateQuery(kQueryPlay, kPlayFieldMarketNotices), notices);
  CountMarketNoticeShown();
  EXPECT_EQ(AnswerStateQuery(kQueryPlay, kPlayFieldMarketNotices), notices + 1);
  CountMarketNoticeShown();
  EXPECT_EQ(AnswerStateQuery(kQueryPlay, kPlayFieldMarketNotices), notices + 2);
  EXPECT_EQ(AnswerStateQuery(kQueryPlay, 8), -1) << "no such field";
  ResetTurnDriver();
  ResetNetPlayState();
}

TEST(StateQuerySwitch, OnlyTheTestScriptsValueSwitchesTheAnswersOn) {
  const struct {
    const char* value;
    int on;
  } cases[] = {{nullptr, 0}, {"", 0}, {"0", 0}, {"yes", 0}, {"1 ", 0}, {"11", 0}, {"1", 1}};
  for (const auto& c : cases) EXPECT_EQ(StateQuerySwitchedOn(c.value), c.on) << (c.value ? c.value : "(unset)");
  EXPECT_EQ(AnswerStateQuery(kQueryProbe, 0), kStateQueryProbeAnswer) << "no game tables";
  EXPECT_EQ(AnswerStateQuery(kQueryProbe, 1), -1);
  ASSERT_EQ(AllocGameData(), 1);
  EXPECT_EQ(AnswerStateQuery(kQueryProbe, 0), kStateQueryProbeAnswer);
  FreeGameData();
}

// The tests' programs take the network port they are given, and only they: a player's game keeps
// the game's own port whatever its environment holds, and a value that is not a port is no port.
TEST(StateQuerySwitch, OnlyAProgramStartedForTestsTakesTheNetworkPortItIsGiven) {
  const struct {
    const char* switchValue;
    const char* port;
    int taken;
  } cases[] = {{"1", "24007", 24007}, {"1", "1", 1},       {"1", "65535", 65535}, {nullptr, "24007", 0},
               {"0", "24007", 0},     {"yes", "24007", 0}, {"1", nullptr, 0},     {"1", "", 0},
               {"1", "0", 0},         {"1", "65536", 0},   {"1", "99999999999", 0}, {"1", "-5", 0},
               {"1", "24007 ", 0},    {"1", " 24007", 0},  {"1", "0x5e25", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(TestNetPort(c.switchValue, c.port), c.taken)
        << "switch " << (c.switchValue ? c.switchValue : "(unset)") << ", port " << (c.port ? c.port : "(unset)");
}
