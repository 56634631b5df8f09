// net_play_test.cpp -- the in-game synchronisation on its own: the busy state and what it
// tells the host, play starting with nobody busy, when the wait dialog is due, a repeated turn
// message that still carries a fall, a production for a nation without a free slot, and what a
// departure does in each phase of the session.
#include "network/net_play.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/game_state.h"
#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "game/turn_driver.h"
#include "network/game_session.h"
#include "network/play_mode.h"
#include "network/receive_dispatch.h"
#include "network/relay_hooks.h"
#include "tests/core/net_test_support.h"

namespace {

std::vector<std::pair<std::string, int>> g_notices;  // (text, closing)
int g_playerLeft = 0, g_aborted = 0;
void RecordNotice(const char* text, int closing) { g_notices.push_back({text, closing}); }
void RecordPlayerLeft() { ++g_playerLeft; }
void RecordAbort() { ++g_aborted; }

// A host and two guests over the loopback, sharing this process's tables; the in-game handlers
// installed and every machine dispatching its events.
class NetPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    game.reset(new NetTestGame);
    ASSERT_EQ(game->Host(game->Add("HOST"), "B"), 1);
    for (int g = 0; g < 2; ++g) {
      int ok = 0;
      ASSERT_EQ(game->Join(game->Add("GUEST"), &ok), 1);
      game->Drain();
    }
    for (auto& m : game->machines) {
      m->dispatch = 1;
      m->session.phase = kNetPhasePlay;  // the set-up is done
      for (int s = 0; s < kNetSlotCount; ++s) m->session.settings.players[s].nation = s + 1;
    }
    InstallSessionQueries();
    InstallNetPlayHooks();
    NetPlayHooks hooks = {RecordNotice, RecordPlayerLeft, RecordAbort};
    SetNetPlayHooks(&hooks);
    g_notices.clear();
    g_playerLeft = g_aborted = 0;
    SetLocalGame(0);
    SetGameRunState(2);
    ClearGameOverFlag();  // whatever a game before this one left
    for (int n = 1; n <= kNationCount; ++n) {
      GetNation(n)->controller = (u8)(kControllerNetSlot0 + n - 1);
      GetNation(n)->turnOfFall = 0;
    }
    GameHeader* h = GetGameHeader();
    h->nationInCharge = 2;
    h->phase = kPhaseAction;
    h->turn = 3;
    Use(1);
    ResetNetPlayState();
    SetNetBusy(kBusySetUp, 0);
    game->Drain();
    ResetNetDropCount();
  }
  void TearDown() override {
    SetCurrentGameSession(nullptr);
    game.reset();
    RemoveNetPlayHooks();
    SetNetPlayHooks(nullptr);
    SetSessionQueryHooks(nullptr);
    SetLocalGame(1);
    SetGameRunState(0);
    FreeGameData();
  }
  NetMachine* M(int i) { return game->machines[(size_t)i].get(); }
  void Use(int i) { SetCurrentGameSession(&M(i)->session); }
  std::unique_ptr<NetTestGame> game;
};

int BusyValue(const RecordedEvent& e) { return (int)GetLe32(e.copy.data(), 12); }

TEST_F(NetPlay, AGuestTellsTheHostOnceWhenItTurnsBusyAndOnceWhenItIsIdleAgain) {
  M(0)->events.clear();
  Use(1);
  SetNetBusy(kBusyTurnPhase, 1);
  SetNetBusy(kBusyReplay, 1);  // still busy: nothing more to tell
  game->Drain();
  Use(0);
  EXPECT_EQ(IsNetworkBusy(), 1) << "the host counts a busy guest";
  EXPECT_EQ(GetRemoteBusyMask(), 0x40000000u) << "slot 1's bit";
  Use(1);
  SetNetBusy(kBusyTurnPhase, 0);
  SetNetBusy(kBusyReplay, 0);
  game->Drain();
  Use(0);
  EXPECT_EQ(IsNetworkBusy(), 0);
  std::vector<int> told;
  for (const RecordedEvent& e : M(0)->events)
    if (e.id == OVCMSG_BUSY_STATE) told.push_back(BusyValue(e));
  EXPECT_EQ(told, (std::vector<int>{1, 0}));
  // The host's own work tells nobody; a local game is never busy.
  SetNetBusy(kBusyReplay, 1);
  EXPECT_EQ(IsNetworkBusy(), 1);
  SetLocalGame(1);
  EXPECT_EQ(IsNetworkBusy(), 0);
  EXPECT_EQ(ShouldShowWaitForOthers(), 0);
}

// A guest's busy state that reached the host before its start of play (after its last press of
// the conditions dialog) is forgotten when play starts: the host steps its first phase.
TEST_F(NetPlay, PlayStartsOnTheHostWithNobodyBusy) {
  ASSERT_EQ(M(1)->session.SendBusyState(1), kDpOk);
  game->Drain();
  Use(0);
  ASSERT_EQ(GetRemoteBusyMask(), 0x40000000u);
  EXPECT_EQ(BeginNetworkPhases(), 1);
  EXPECT_EQ(GetRemoteBusyMask(), 0u);
  EXPECT_EQ(IsNetworkBusy(), 0);
}

TEST_F(NetPlay, TheWaitDialogIsDueOnlyWhileSomebodyIsBusyAndTheGuestsRequestStands) {
  Use(0);
  EXPECT_EQ(ShouldShowWaitForOthers(), 0) << "nobody busy";
  Use(2);
  SetNetBusy(kBusyReplay, 1);
  game->Drain();
  Use(0);
  EXPECT_EQ(ShouldShowWaitForOthers(), 1) << "the host waits for a busy guest";
  Use(2);
  SetNetBusy(kBusyReplay, 0);
  game->Drain();
  Use(1);  // a guest that asked the host to end its phase, and is busy meanwhile
  RequestTurnPhaseRelay(2, kRequestEndAction);
  SetNetBusy(kBusyRelay, 1);
  EXPECT_EQ(ShouldShowWaitForOthers(), 1) << "its request stands";
  GetGameHeader()->phase = kPhaseProduction;  // the host moved on: the request is outdated
  EXPECT_EQ(ShouldShowWaitForOthers(), 0);
  SetNetBusy(kBusyRelay, 0);
  EXPECT_EQ(IsWaitForOthersOver(), 1);
}

TEST_F(NetPlay, ARepeatedTurnMessageChangesNothingButStillAppliesItsFall) {
  Use(1);
  const uint32_t packed = PackTurnPhase(2 | (3 << 4), kPhaseAction, 3);  // nation 3 fell
  OnTurnPhase(0, (intptr_t)&packed);
  EXPECT_NE(GetNation(3)->turnOfFall, 0) << "the fall is applied";
  EXPECT_EQ(GetGameHeader()->nationInCharge, 2);
  EXPECT_EQ(GetGameHeader()->phase, kPhaseAction);
  EXPECT_EQ(GetThinkingFlag(), 0) << "the action phase was not run again";
  EXPECT_EQ(GetLocalBusyMask(), 0u);
  const u8 fallTurn = GetNation(3)->turnOfFall;
  OnTurnPhase(0, (intptr_t)&packed);  // once fallen, a nation does not fall again
  EXPECT_EQ(GetNation(3)->turnOfFall, fallTurn);
}

// The host's phase completed by itself (nobody deployed) and its next step, which announces the
// new phase, has not run: an action of the host's person there goes out after the new position,
// so every guest is in that phase when it applies it; a second action does not repeat it.
TEST_F(NetPlay, AnActionOfTheHostInAPhaseNotYetAnnouncedFollowsItsAnnouncement) {
  Use(0);
  SendTurnPhaseRelay(2, kPhaseAction, 3);
  game->Drain();
  GetGameHeader()->phase = kPhaseProduction;  // the action phase completed here by itself
  M(1)->events.clear();
  BroadcastProductionRelay(2, 4, 10);
  BroadcastProductionRelay(2, 4, 11);
  game->Drain();
  std::vector<int> ids;
  for (const RecordedEvent& e : M(1)->events)
    if (e.id == OVCMSG_TURN_PHASE || e.id == OVCMSG_PRODUCTION) ids.push_back(e.id);
  EXPECT_EQ(ids, (std::vector<int>{OVCMSG_TURN_PHASE, OVCMSG_PRODUCTION, OVCMSG_PRODUCTION}));
  const RecordedEvent* announced = M(1)->Last(OVCMSG_TURN_PHASE);
  ASSERT_NE(announced, nullptr);
  EXPECT_EQ(GetLe32(announced->copy.data(), 0), PackTurnPhase(2, kPhaseProduction, 3));
}

// Once the game is over on a machine, no phase of it runs any more: the host announces no new
// position (the advance that ended the game still set one), its idle step runs no phase, and a
// guest that is told of one runs nothing; a fall the message carries still counts.
TEST_F(NetPlay, AfterTheGameIsOverNoPhaseRunsButAFallStillCounts) {
  Use(0);
  SetGameOverFlag();
  M(1)->events.clear();
  SendTurnPhaseRelay(3, kPhaseTurnStart, 4);
  SetPhaseStepPending();
  EXPECT_EQ(HasNetworkIdleWork(), 0);
  RunNetworkIdleStep();
  EXPECT_EQ(IsPhaseStepPending(), 1) << "the pending step was not run";
  game->Drain();
  EXPECT_EQ(M(1)->Count(OVCMSG_TURN_PHASE), 0);
  ClearPhaseStepPending();
  Use(1);
  const uint32_t next = PackTurnPhase(3 | (4 << 4), kPhaseTurnStart, 4);  // nation 4 fell
  OnTurnPhase(0, (intptr_t)&next);
  EXPECT_EQ(GetGameHeader()->nationInCharge, 2) << "the position stays";
  EXPECT_EQ(GetGameHeader()->phase, kPhaseAction);
  EXPECT_EQ(GetGameHeader()->turn, 3);
  EXPECT_NE(GetNation(4)->turnOfFall, 0) << "the fall is applied";
  ClearGameOverFlag();
}

TEST_F(NetPlay, AProductionForANationWithoutAFreeSlotChangesNothing) {
  SiteRecord* site = GetSite(4);
  site->kind = kSiteArmyBase;
  site->owner = 1;
  site->x = site->y = 5;
  site->capacity = 8;
  site->productionMask = 2;
  memset(site->stored, kNoIndex, sizeof site->stored);
  GetNation(1)->producible[1][0] = 10;
  for (int slot = 0; slot < kPartySlotsPerNation; ++slot) GetParty(slot)->weapon = 10;  // all 40 used
  std::vector<uint8_t> before(LockForceBlock(), LockForceBlock() + kForceBlockSize);
  std::vector<uint8_t> map(LockMapStateBlock(), LockMapStateBlock() + kMapStateBlockSize);
  Use(0);
  ASSERT_EQ(M(0)->session.SendProductionMessage(1, 4, 10, 0), kDpOk);
  game->Drain();
  EXPECT_EQ(GetNetDropCount(), 0) << "a production the site can make";
  EXPECT_EQ(memcmp(before.data(), LockForceBlock(), before.size()), 0);
  EXPECT_EQ(memcmp(map.data(), LockMapStateBlock(), map.size()), 0);
}

struct DepartureCase {
  const char* name;
  int phase;       // the session phase on every machine
  int receiver;    // the machine that is told
  int slot;        // of the machine that left
  int payload;     // 1: the host is gone
  std::string text;
  int closing;
  int playerLeft;  // the game is closed
  int aborted;     // the set-up ends
};

TEST_F(NetPlay, ADepartureDoesWhatTheSessionPhaseAsks) {
  const std::string first = "P2さんが終了または切断しました。";  // the test machines' player names
  const std::string second = "P3さんが終了または切断しました。";
  const std::string host = "HOSTさんが終了または切断しました。";
  const std::string lost = "ネットワークから切断されました。終了します。";
  const DepartureCase cases[] = {
      {"a guest during the set-up, on the host", kNetPhaseConnected, 0, 2, 0, second, 1, 0, 1},
      {"the host lost during the map choice", kNetPhaseMapSelection, 1, 0, 1, lost, 1, 0, 1},
      {"a guest after the game was over", kNetPhaseGameOver, 0, 1, 0, first, 0, 0, 0},
      {"a guest during play, on the host", kNetPhasePlay, 0, 2, 0, second, 0, 1, 0},
      {"a guest during play, on another guest", kNetPhasePlay, 1, 2, 0, second, 0, 1, 0},
      {"the host saying it leaves during play", kNetPhasePlay, 1, 0, 0, host, 1, 1, 0},
      {"the host lost during play", kNetPhasePlay, 2, 0, 1, lost, 1, 1, 0},
  };
  for (const DepartureCase& c : cases) {
    g_notices.clear();
    g_playerLeft = g_aborted = 0;
    for (auto& m : game->machines) m->session.phase = c.phase;
    Use(c.receiver);
    ResetNetPlayState();
    M(0)->session.settings.players[2].nation = 3;
    DisconnectNotice(c.slot, c.payload);
    ASSERT_EQ(g_notices.size(), 1u) << c.name;
    EXPECT_EQ(g_notices[0].first, c.text) << c.name;
    EXPECT_EQ(g_notices[0].second, c.closing) << c.name;
    EXPECT_EQ(g_playerLeft, c.playerLeft) << c.name;
    EXPECT_EQ(g_aborted, c.aborted) << c.name;
    if (c.phase == kNetPhasePlay && c.receiver == 0) {
      EXPECT_EQ(M(0)->session.settings.players[2].nation, 0) << c.name << ": the slot's nation is cleared";
    }
  }
}

}  // namespace
