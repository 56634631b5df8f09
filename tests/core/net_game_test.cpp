// net_game_test.cpp -- whole network games of four machines in one process, over the loopback
// and over TCP/IP on 127.0.0.1: the computer acts for every nation (auto-play on every machine
// for its own nation) until the game is decided, and after every phase the tables of all four
// machines are the same byte for byte; a guest that leaves mid-game ends the game on the others
// with the leave notice; and a local game next to an open session neither seeds nor relays.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "display/game_state.h"
#include "game/control_predicates.h"
#include "game/frame_hooks.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/parameter_files.h"
#include "game/turn_driver.h"
#include "graphics/program_folder.h"
#include "network/net_play.h"
#include "network/play_mode.h"
#include "network/receive_dispatch.h"
#include "network/relay_hooks.h"
#include "network/transport_socket.h"
#include "support/machine_state.h"
#include "support/seeded_random.h"
#include "tests/core/net_play_fixture.h"
#include "think/region_survey.h"
#include "think/think_program.h"

namespace {

class NetworkGame : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      std::random_device device;
      const uint16_t port = (uint16_t)(30000 + device() % 20000);
      SetSocketSearchPort(port);
      SetSocketGamePort((uint16_t)(port + 1));
    }
  }
  void TearDown() override {
    SetSocketSearchPort(kNetDefaultSearchPort);
    SetSocketGamePort(kNetDefaultGamePort);
  }
};

struct Played {
  int phases = 0;      // positions of the host compared
  int turns = 0;
  int fallen = 0;
};

// Plays until every machine closed the game or `stop` says so; compares the tables each time the
// host's position changed, once the network rests (and the host has run what it announced).
template <typename Stop>
Played Play(NetPlayGame& game, Stop stop) {
  Played p;
  int last = game.HostPosition();
  for (int round = 0; round < 400000 && game.Round(); ++round) {
    const int now = game.HostPosition();
    if (now == last || game.HostBehind()) continue;
    if (!game.Settle()) {
      ADD_FAILURE() << "the network did not come to rest";
      return p;
    }
    if (game.HostBehind()) continue;
    std::string why;
    if (!game.SameTables(&why)) {
      ADD_FAILURE() << "turn " << (now >> 16) << " nation " << ((now >> 8) & 0xFF) << " phase " << (now & 0xFF) << ": "
                    << why << game.Describe();
      return p;
    }
    ++p.phases;
    last = game.HostPosition();
    if (stop(last)) break;
  }
  game.Use(0);
  p.turns = GetGameHeader()->turn;
  for (int n = 1; n <= kNationCount; ++n) p.fallen += GetNation(n)->turnOfFall != 0;
  return p;
}

TEST_P(NetworkGame, FourMachinesPlayToTheDecisionWithTheSameTablesAfterEveryPhase) {
  NetPlayGame game(GetParam());
  ASSERT_EQ(game.SetUp("continent.ozm", 4, 30), 1);
  game.Use(0);
  for (int n = 1; n <= kNationCount; ++n) ASSERT_TRUE(IsNationInPlay(n)) << "nation " << n << " takes part";
  Played p = Play(game, [](int) { return false; });
  for (int i = 0; i < game.Count(); ++i) {
    EXPECT_EQ(game.IsClosed(i), 1) << "machine " << i << game.Describe();
    EXPECT_EQ(game.Machine(i).gameOver, 1) << "machine " << i << " ended with the results";
    EXPECT_TRUE(game.Machine(i).notices.empty()) << "machine " << i;
  }
  game.Use(0);
  EXPECT_TRUE(p.fallen > 0 || p.turns == GetEffectiveTurnLimit()) << "the game was decided";
  EXPECT_GT(p.phases, 4 * 6) << "at least one turn was played";
  EXPECT_EQ(GetNetDropCount(), 0);
  // What travelled: the guests' requests reached the host, and the host's broadcasts the guests.
  int host[kNetMessageIdLimit] = {}, guests[kNetMessageIdLimit] = {};
  for (int id = 1; id < kNetMessageIdLimit; ++id) {
    host[id] = game.Machine(0).net->Count(id);
    for (int i = 1; i < game.Count(); ++i) guests[id] += game.Machine(i).net->Count(id);
  }
  for (int id : {OVCMSG_TURN_PHASE_REQUEST, OVCMSG_UNIT_ORDER_REQUEST, OVCMSG_PRODUCTION_REQUEST})
    EXPECT_GT(host[id], 0) << "requests of id " << id;
  for (int id : {OVCMSG_TURN_PHASE, OVCMSG_UNIT_ORDER, OVCMSG_PRODUCTION, OVCMSG_GAME_OVER})
    EXPECT_GT(guests[id], 0) << "broadcasts of id " << id;
  printf("[ network  ] %s: %d turns, %d positions compared, %d fallen; requests: phase %d order %d production %d "
         "replenishment %d\n",
         GetParam() ? "tcp" : "loopback", p.turns, p.phases, p.fallen, host[OVCMSG_TURN_PHASE_REQUEST],
         host[OVCMSG_UNIT_ORDER_REQUEST], host[OVCMSG_PRODUCTION_REQUEST], host[OVCMSG_REPLENISHMENT]);
}

// A guest leaves mid-game: saying so (it quits), or without a word (its machine or line is gone,
// which the host learns from its transport and tells the others in its stead).
void LeaveMidGame(int useSockets, int announced) {
  NetPlayGame game(useSockets);
  ASSERT_EQ(game.SetUp("continent.ozm", 4, 0), 1);
  Play(game, [](int position) { return (position >> 16) >= 2; });  // into the second turn
  ASSERT_EQ(game.Settle(), 1);
  game.Use(2);
  const std::string name = game.Machine(2).net->session.GetSlotName(2);
  ASSERT_FALSE(name.empty());
  if (announced)
    game.Machine(2).net->session.SendDisconnect();  // the guest in slot 2 quits
  else
    game.Machine(2).net->session.CloseGameSession();  // it vanishes
  for (int round = 0; round < 1000 && game.Round(); ++round) {
    if (useSockets && game.IsClosed(0) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(game.Settle(), 1);
  for (int i : {0, 1, 3}) {
    PlayMachine& m = game.Machine(i);
    ASSERT_EQ(m.notices.size(), 1u) << "machine " << i;
    EXPECT_EQ(m.notices[0], name + "さんが終了または切断しました。") << "machine " << i;
    EXPECT_EQ(m.playerLeft, 1) << "machine " << i << " closed the game";
    EXPECT_EQ(m.closedByNotice, 0) << "machine " << i << ": a guest's departure keeps the session";
    EXPECT_EQ(game.IsClosed(i), 1) << "machine " << i;
    EXPECT_EQ(m.gameOver, 0) << "machine " << i;
  }
  game.Use(0);
  EXPECT_EQ(game.Machine(0).net->session.slotState[2], kNetSlotFree);
  EXPECT_EQ(game.Machine(0).net->session.settings.players[2].nation, 0) << "the slot's nation is cleared";
}

TEST_P(NetworkGame, AGuestLeavingMidGameEndsTheGameOnTheOthersWithTheNotice) { LeaveMidGame(GetParam(), 1); }

TEST_P(NetworkGame, AGuestVanishingMidGameEndsTheGameOnTheOthersToo) { LeaveMidGame(GetParam(), 0); }

INSTANTIATE_TEST_SUITE_P(Transports, NetworkGame, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param ? "Tcp" : "Loopback"; });

// Three machines and a computer-run nation, which the host plays and whose orders travel as
// computer orders; the tables stay the same to the end.
TEST(NetworkGameComputer, AComputerNationPlaysOnTheHostAndEveryGuestReplaysIt) {
  NetPlayGame game(0);
  ASSERT_EQ(game.SetUp("continent.ozm", 3, 30), 1);
  game.Use(0);
  ASSERT_EQ(GetNation(4)->controller, kControllerComputer);
  Played p = Play(game, [](int) { return false; });
  for (int i = 0; i < game.Count(); ++i) EXPECT_EQ(game.Machine(i).gameOver, 1) << "machine " << i;
  int thinkOrders = 0;
  for (int i = 1; i < game.Count(); ++i) thinkOrders += game.Machine(i).net->Count(OVCMSG_THINK_ORDER);
  EXPECT_GT(thinkOrders, 0);
  EXPECT_EQ(game.Machine(0).net->Count(OVCMSG_THINK_ORDER), 0) << "the host sends them, it does not get them";
  printf("[ network  ] three machines and the computer: %d turns, %d positions compared, %d fallen, %d computer orders\n",
         p.turns, p.phases, p.fallen, thinkOrders);
}

// The host leaving mid-game: every guest shows the lost connection and closes its session when
// the notice ends.
TEST(NetworkGameDepartures, TheHostLeavingEndsTheGameAndTheSessionOnEveryGuest) {
  NetPlayGame game(0);
  ASSERT_EQ(game.SetUp("continent.ozm", 3, 0), 1);
  Play(game, [](int position) { return (position >> 16) >= 2; });
  ASSERT_EQ(game.Settle(), 1);
  game.Use(0);
  game.Machine(0).net->session.SendDisconnect();
  for (int round = 0; round < 100 && game.Round(); ++round) {
  }
  for (int i : {1, 2}) {
    PlayMachine& m = game.Machine(i);
    game.Use(i);
    ASSERT_EQ(m.notices.size(), 1u) << "machine " << i;
    EXPECT_EQ(m.closedByNotice, 1) << "machine " << i;
    EXPECT_EQ(m.playerLeft, 1) << "machine " << i;
    EXPECT_EQ(m.net->session.dpSession, nullptr) << "machine " << i << ": the session was closed";
    EXPECT_EQ(game.IsClosed(i), 1);
  }
}

// A local game with the network play installed and a session open: nothing is sent, nothing is
// seeded, nobody is busy, and the network idle step has nothing to do.
TEST(NetworkGameLocal, ALocalGameNeverSeedsNorRelays) {
  MachineState* before = NewMachineState();  // what the game changes of the rules' state is given back
  ASSERT_EQ(AllocGameData(), 1);
  ASSERT_EQ(AllocRegionSurvey(), 1);
  {
    NetTestGame net;
    NetMachine* host = net.Add("HOST");
    NetMachine* guest = net.Add("G");
    ASSERT_EQ(net.Host(host, "B"), 1);
    int ok = 0;
    ASSERT_EQ(net.Join(guest, &ok), 1);
    net.Drain();
    SetCurrentGameSession(&host->session);
    InstallSessionQueries();
    InstallNetPlayHooks();
    ASSERT_EQ(SetProgramFolder(DistFolder().c_str()), 1);
    ASSERT_EQ(LoadParameterFiles(), 1);
    ResetToLocalGame();
    ASSERT_EQ(LoadMapFileIntoTables((DistFolder() + "/map/small.ozm").c_str(), nullptr), 1);
    ResetAllParties();
    ApplySiteKindDefaults();
    ResetNationsForGame();
    for (int n = 1; n <= kNationCount; ++n)
      if (GetNation(n)->controller > kControllerNone1) GetNation(n)->controller = kControllerComputer;
    CountSitesByOwner();
    ResetTurnDriver();
    SetLocalRandomSeed(99);
    SetRandomSeed(4242);
    SetGameRunState(2);
    InitGameProgress();
    const size_t before = guest->events.size();
    OnPhaseStepMessage();
    int steps = 0;
    while (GetGameInProgress() && steps < 3000) {
      if (GetThinkingFlag()) {
        StepThinkAction();
        ++steps;
        EXPECT_EQ(IsAnyoneBusy(), 0);
        EXPECT_EQ(HasNetworkIdleWork(), 0);
      } else if (!RunQueuedPhaseStep()) {
        break;
      }
    }
    net.Drain();
    EXPECT_GT(steps, 100);
    EXPECT_EQ(guest->events.size(), before) << "nothing was sent";
    EXPECT_EQ(GetRandomSeed(), 4242u) << "no battle seeded the network generator";
    RemoveNetPlayHooks();
    SetSessionQueryHooks(nullptr);
    SetGameRunState(0);
  }
  SetProgramFolder(nullptr);
  FreeRegionSurvey();
  FreeGameData();
  LoadMachineState(before);
  DeleteMachineState(before);
}

}  // namespace
