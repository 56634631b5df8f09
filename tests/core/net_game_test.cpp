// net_game_test.cpp -- whole network games of two, three and four machines in one process, over
// the loopback and over TCP/IP on 127.0.0.1, set up through the set-up chain's own steps: on
// every machine a seeded scripted person plays its own nation (orders, battles, boarding,
// production, replenishment, labels, the end of each phase) and the host's computer plays the
// nations nobody chose, until the game is decided; after every phase and at the end the tables
// of all machines are the same byte for byte, also of machines that have closed the game. A
// guest that leaves mid-game ends the game on the others with the leave notice; and a local
// game next to an open session neither seeds nor relays.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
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
#include "tests/core/net_test_ports.h"
#include "think/region_survey.h"
#include "think/think_program.h"

namespace {

class NetworkGame : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      ASSERT_NE(UseFreeTestPorts(), 0);  // the default ports may be a game's
    }
  }
  void TearDown() override { RestoreDefaultPorts(); }
};

struct Played {
  int phases = 0;      // positions of the host compared
  int turns = 0;
  int fallen = 0;
  int finalCompared = 0;  // the tables were compared once more after every machine closed the game
};

// Plays until every machine closed the game or `stop` says so; compares the tables each time the
// host's position changed, once the network rests (and the host has run what it announced), and
// once more when no machine plays any more.
template <typename Stop>
Played Play(NetPlayGame& game, Stop stop) {
  Played p;
  int last = game.HostPosition();
  int round = 0;
  for (; round < 400000 && game.Round(); ++round) {
    const int now = game.HostPosition();
    if (now == last || game.HostBehind()) continue;
    if (!game.Settle()) {
      ADD_FAILURE() << "the network did not come to rest" << game.Describe();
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
  if (round >= 400000) ADD_FAILURE() << "the game did not end" << game.Describe();
  int closed = 1;
  for (int i = 0; i < game.Count(); ++i) closed &= game.IsClosed(i);
  if (closed) {  // the decisive phase: every machine, closed or not, holds the same tables
    std::string why;
    if (!game.Settle() || !game.SameTables(&why))
      ADD_FAILURE() << "after the decision: " << why << game.Describe();
    else
      p.finalCompared = 1;
  }
  game.Use(0);
  p.turns = GetGameHeader()->turn;
  for (int n = 1; n <= kNationCount; ++n) p.fallen += GetNation(n)->turnOfFall != 0;
  return p;
}

// One game of persons to its decision; returns what they did.
PersonCounts PlayOneGame(int sockets, const NetGameSetUp& setUp) {
  SCOPED_TRACE(std::string(sockets ? "tcp" : "loopback") + ", " + std::to_string(setUp.machines) + " machines on " +
               setUp.map + ", seed " + std::to_string(setUp.seed));
  ResetNetDropCount();
  NetPlayGame game(sockets);
  const int setUpDone = game.SetUp(setUp);
  EXPECT_EQ(setUpDone, 1) << game.Describe();
  if (setUpDone != 1) return PersonCounts();
  Played p = Play(game, [](int) { return false; });
  for (int i = 0; i < game.Count(); ++i) {
    EXPECT_EQ(game.IsClosed(i), 1) << "machine " << i << game.Describe();
    EXPECT_EQ(game.Machine(i).gameOver, 1) << "machine " << i << " ended with the results";
    EXPECT_TRUE(game.Machine(i).notices.empty()) << "machine " << i;
  }
  EXPECT_EQ(p.finalCompared, 1);
  game.Use(0);
  EXPECT_TRUE(p.fallen > 0 || p.turns == GetEffectiveTurnLimit()) << "the game was decided";
  EXPECT_GE(p.phases, setUp.machines * 2) << "at least one turn was played";
  EXPECT_EQ(GetNetDropCount(), 0) << "no machine refused what another sent";
  // What travelled: the guests' requests reached the host, and the host's broadcasts the guests.
  int host[kNetMessageIdLimit] = {}, guests[kNetMessageIdLimit] = {};
  for (int id = 1; id < kNetMessageIdLimit; ++id) {
    host[id] = game.Machine(0).net->Count(id);
    for (int i = 1; i < game.Count(); ++i) guests[id] += game.Machine(i).net->Count(id);
  }
  EXPECT_GT(host[OVCMSG_TURN_PHASE_REQUEST], 0) << "the guests ended their phases";
  for (int id : {OVCMSG_TURN_PHASE, OVCMSG_GAME_OVER}) EXPECT_GT(guests[id], 0) << "broadcasts of id " << id;
  PersonCounts counts = game.Counts();
  counts.orderRequests = host[OVCMSG_UNIT_ORDER_REQUEST];
  counts.productionRequests = host[OVCMSG_PRODUCTION_REQUEST];
  counts.ordersBroadcast = guests[OVCMSG_UNIT_ORDER];
  printf("[ network  ] %s, %d machines on %s, seed %u: %d turns, %d positions compared, %d fallen; %s\n",
         sockets ? "tcp" : "loopback", setUp.machines, setUp.map.c_str(), setUp.seed, p.turns, p.phases, p.fallen,
         counts.Describe().c_str());
  return counts;
}

// Two machines on the three-nation map (the host's computer plays the third) or on a map of two,
// three on the three-nation map or on the four-nation one (the computer plays the fourth), and
// four on that; several seeds each.
void PlayTheGames(int sockets, const std::vector<uint32_t>& seeds) {
  PersonCounts all;
  for (int machines : {2, 3, 4}) {
    for (uint32_t seed : seeds) {
      NetGameSetUp s;
      s.machines = machines;
      const char* forTwo[] = {"trio.ozm", "small.ozm", "trio.ozm", "duel.ozm"};
      s.map = machines == 2 ? forTwo[seed % 4] : machines == 3 && seed % 2 ? "trio.ozm" : "continent.ozm";
      s.turnLimit = 12;
      s.seed = seed;
      s.otherProductTypes = seed % 2;
      all.Add(PlayOneGame(sockets, s));
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  // Between them the persons did every kind of thing a person does, and their orders and
  // productions travelled both ways.
  EXPECT_GT(all.orderRequests, 0);
  EXPECT_GT(all.productionRequests, 0);
  EXPECT_GT(all.ordersBroadcast, 0);
  EXPECT_GT(all.moves, 0);
  EXPECT_GT(all.confirmed, 0);
  EXPECT_GT(all.takenBack, 0);
  EXPECT_GT(all.battles, 0);
  EXPECT_GT(all.battlesCalledOff, 0);
  EXPECT_GT(all.produced, 0);
  EXPECT_GT(all.productionsCancelled, 0);
  EXPECT_GT(all.unloaded, 0);
  EXPECT_GT(all.stowed, 0);
  EXPECT_GT(all.transformed, 0);
  EXPECT_GT(all.labelsPlaced, 0);
  EXPECT_GT(all.labelsCleared, 0);
  if (!sockets) {  // the loopback plays the same games every time: the rarer things too
    EXPECT_GT(all.boarded, 0);
    EXPECT_GT(all.merged, 0);
    EXPECT_GT(all.replenished, 0);
    EXPECT_GT(all.replenishRefused, 0);
  }
  printf("[ network  ] all games: %s\n", all.Describe().c_str());
}

TEST_P(NetworkGame, PersonsOnEveryMachinePlayToTheDecisionWithTheSameTablesAfterEveryPhase) {
  if (GetParam())
    PlayTheGames(1, {5, 6, 7});
  else
    PlayTheGames(0, {1, 2, 3, 4, 5, 6, 7, 8});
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
  ASSERT_EQ(game.SetUp("continent.ozm", 3, 3), 1);
  game.Use(0);
  int computer = 0;
  for (int n = 1; n <= kNationCount; ++n) computer += GetNation(n)->controller == kControllerComputer;
  ASSERT_EQ(computer, 1) << "the nation nobody chose";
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
