// net_game_test.cpp -- whole network games of two, three and four machines in one process, over
// the loopback and over TCP/IP on 127.0.0.1, set up through the set-up chain's own steps: on
// every machine a seeded scripted person plays its own nation (orders, battles, boarding,
// production, replenishment, labels, the end of each phase) through the map view's own click
// decisions and the host's computer plays the nations nobody chose, until the game is decided;
// after every phase and at the end the tables of all machines are the same byte for byte, also
// of machines that have closed the game. Some games have victory conditions by labels: the
// persons place their victory labels, and a nation whose person never does falls by command
// after the reminder turn on every machine. A guest that leaves mid-game ends the game on the
// others with the leave notice; and a local game next to an open session neither seeds nor
// relays.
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
#include "network/net_setup.h"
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

enum {
  kReminderTurn = 9,        // the last turn a nation may end without its victory label placed
  kFallenByCommand = 0x80,  // the conqueror of a nation that fell by command
};

// What one game of persons did, for the checks over all games.
struct GameOutcome {
  PersonCounts counts;
  int fallsByCommand = 0;  // persons' nations that fell for want of a victory label
};

// One game of persons to its decision; returns what they did.
GameOutcome PlayOneGame(int sockets, const NetGameSetUp& setUp) {
  const char* labels = !setUp.victoryLabels        ? ""
                       : setUp.victoryLabelKind ? ", victory labels on buildings"
                                                : ", victory labels on units";
  SCOPED_TRACE(std::string(sockets ? "tcp" : "loopback") + ", " + std::to_string(setUp.machines) + " machines on " +
               setUp.map + ", seed " + std::to_string(setUp.seed) + labels);
  GameOutcome outcome;
  ResetNetDropCount();
  NetPlayGame game(sockets);
  const int setUpDone = game.SetUp(setUp);
  EXPECT_EQ(setUpDone, 1) << game.Describe();
  if (setUpDone != 1) return outcome;
  int slots[kNetSlotCount] = {}, nations[kNetSlotCount] = {};  // each machine's slot and nation
  for (int i = 0; i < game.Count(); ++i) {
    game.Use(i);
    slots[i] = game.Machine(i).net->session.ownSlot;
    for (int n = 1; n <= kNationCount; ++n)
      if (IsNationLocalHuman(n)) nations[i] = n;
    EXPECT_NE(nations[i], 0) << "machine " << i << " plays a nation";
  }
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
  // In this game every guest's orders and productions reached the host, and every guest got
  // the orders of the others.
  for (int i = 1; i < game.Count(); ++i) {
    int orders = 0, productions = 0;
    for (const RecordedEvent& e : game.Machine(0).net->events) {
      orders += e.id == OVCMSG_UNIT_ORDER_REQUEST && e.value == slots[i];
      productions += e.id == OVCMSG_PRODUCTION_REQUEST && e.value == slots[i];
    }
    EXPECT_GT(orders, 0) << "the orders of machine " << i << " reached the host";
    EXPECT_GT(productions, 0) << "the productions of machine " << i << " reached the host";
    EXPECT_GT(game.Machine(i).net->Count(OVCMSG_UNIT_ORDER), 0) << "machine " << i << " got the others' orders";
  }
  if (setUp.victoryLabels) {
    // A person who places its victory label keeps its nation from the fall by command; the
    // nation of one who never does falls when its production phase ends in the first turn
    // after the reminder turn, on every machine alike (the tables are compared), unless it fell
    // before or the game was decided first.
    game.Use(0);
    for (int i = 0; i < game.Count(); ++i) {
      const NationRecord* nation = GetNation(nations[i]);
      if (!nation) continue;  // no nation found for it: said above
      const int placed = game.Machine(i).person.counts.victoryLabelsPlaced;
      if ((setUp.forgetVictoryLabel >> i) & 1) {
        EXPECT_EQ(placed, 0) << "machine " << i;
        if (nation->conqueror == kFallenByCommand) {
          EXPECT_EQ(nation->turnOfFall, kReminderTurn + 1) << "machine " << i;
          EXPECT_EQ(CountPartiesOfNation(nations[i]), 0) << "machine " << i << ": its parties are gone";
          int sites = 0;
          for (int s = 0; s < kSiteCount; ++s)
            sites += GetSite(s)->kind != kSiteFree && GetSite(s)->owner == nations[i];
          EXPECT_EQ(sites, 0) << "machine " << i << ": its sites are neutral";
          ++outcome.fallsByCommand;
        } else {
          EXPECT_TRUE((nation->turnOfFall != 0 && nation->turnOfFall <= kReminderTurn + 1) ||
                      p.turns <= kReminderTurn + 1)
              << "machine " << i << ": nation " << nations[i] << " fell in turn " << (int)nation->turnOfFall
              << " to " << (int)nation->conqueror << ", the game ended in turn " << p.turns;
        }
      } else {
        EXPECT_NE(nation->conqueror, kFallenByCommand) << "machine " << i;
        EXPECT_TRUE(placed == 1 || (nation->turnOfFall != 0 && nation->turnOfFall <= kReminderTurn))
            << "machine " << i << " placed its victory label once: " << placed;
      }
    }
  }
  outcome.counts = game.Counts();
  // Whatever the persons clicked, the map view did what it does then: while some machine was
  // busy the wait dialog came up and nothing else happened.
  EXPECT_EQ(outcome.counts.clicksAmiss, 0);
  printf("[ network  ] %s, %d machines on %s, seed %u%s: %d turns, %d positions compared, %d fallen (%d by command); "
         "%s\n",
         sockets ? "tcp" : "loopback", setUp.machines, setUp.map.c_str(), setUp.seed, labels, p.turns, p.phases,
         p.fallen, outcome.fallsByCommand, outcome.counts.Describe().c_str());
  return outcome;
}

// A game with victory conditions by labels: the machines of `forget` (bit i for machine i) have
// persons who never place their victory label.
struct VictoryGame {
  int machines;
  const char* map;
  uint32_t seed;
  int labelKind;  // 0 on units, 1 on buildings
  unsigned forget;
};

// Two machines on the three-nation map (the host's computer plays the third) or on a map of two,
// three on the three-nation map or on the four-nation one (the computer plays the fourth), and
// four on that; several seeds each; then the games with victory labels.
void PlayTheGames(int sockets, const std::vector<uint32_t>& seeds, const std::vector<VictoryGame>& victoryGames) {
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
      all.Add(PlayOneGame(sockets, s).counts);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  int fallsByCommand = 0;
  for (const VictoryGame& v : victoryGames) {
    NetGameSetUp s;
    s.machines = v.machines;
    s.map = v.map;
    s.turnLimit = kReminderTurn + 2;  // one turn past the fall, so a fall that did not come shows
    s.seed = v.seed;
    s.victoryLabels = 1;
    s.victoryLabelKind = v.labelKind;
    s.forgetVictoryLabel = v.forget;
    const GameOutcome outcome = PlayOneGame(sockets, s);
    if (::testing::Test::HasFatalFailure()) return;
    all.Add(outcome.counts);
    fallsByCommand += outcome.fallsByCommand;
  }
  // Between them the persons did every kind of thing a person does; with victory labels they
  // placed theirs, and one who did not saw its nation fall.
  if (!victoryGames.empty()) {
    EXPECT_GT(all.victoryLabelsPlaced, 0);
    EXPECT_GT(fallsByCommand, 0) << "a nation fell by command over the network";
  }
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
  EXPECT_GT(all.waited, 0) << "the persons clicked while a guest was busy";
  if (!sockets) {  // the loopback plays the same games every time: the rarer things too
    EXPECT_GT(all.boarded, 0);
    EXPECT_GT(all.merged, 0);
    EXPECT_GT(all.replenished, 0);
    EXPECT_GT(all.replenishRefused, 0);
  }
  printf("[ network  ] all games: %s\n", all.Describe().c_str());
}

TEST_P(NetworkGame, PersonsOnEveryMachinePlayToTheDecisionWithTheSameTablesAfterEveryPhase) {
  // With victory labels, on units and on buildings: a guest's person forgets its label (its fall
  // goes with its request to the host, which announces it to a third machine), and the host's
  // person forgets its own while its nation ends the turn (the host applies and announces the
  // fall before the turn moves on).
  if (GetParam())
    PlayTheGames(1, {5, 6, 7}, {{2, "duel.ozm", 11, 1, 0x2}});
  else
    PlayTheGames(0, {1, 2, 3, 4, 5, 6, 7, 8},
                 {{2, "trio.ozm", 9, 0, 0x2}, {2, "duel.ozm", 10, 1, 0x1}, {3, "trio.ozm", 11, 0, 0x4}});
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
  // Until the others have closed the game: over TCP/IP the departure reaches them through the
  // host's transport, a moment later.
  EXPECT_TRUE(PollUntil([&] { return !game.Round() || (game.IsClosed(0) && game.IsClosed(1) && game.IsClosed(3)); }))
      << "the others did not close the game";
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

// A guest that tells the host in the lobby that it leaves but stays (its window would have left
// with the word) is gone on every machine once the host chooses the map, as a departure then is:
// the other guest is told, the host frees its slot and the set-up ends on both; its vanishing
// afterwards changes nothing.
TEST_P(NetworkGame, AGuestThatSaidInTheLobbyItLeavesIsAnnouncedAndFreedOnEveryMachine) {
  NetPlayGame game(GetParam());
  NetGameSetUp s;
  s.machines = 3;
  ASSERT_EQ(game.Gather(s), 1);
  game.Use(0);
  const std::string name = game.Machine(0).net->session.GetSlotName(2);
  ASSERT_FALSE(name.empty());
  game.Use(2);
  uint8_t word[kNetDisconnectSize] = {};
  PutNetMessageId(word, OVCMSG_DISCCONECT);
  PutLe32(word, 4, 2);
  ASSERT_EQ(game.Machine(2).net->session.SendGameMessage(kDpIdServerPlayer, word, sizeof word), kDpOk);
  ASSERT_EQ(game.Settle(), 1);
  game.Use(0);
  EXPECT_EQ(game.Machine(0).net->session.slotState[2], kNetSlotConnected) << "in the lobby the slot is only marked";
  EXPECT_EQ(ChooseNetworkMap(&game.Machine(0)), 0) << "the set-up ends";
  game.Use(2);
  game.Machine(2).net->session.CloseGameSession();  // it vanishes
  ASSERT_EQ(game.Settle(), 1);
  for (int i : {0, 1}) {
    PlayMachine& m = game.Machine(i);
    ASSERT_EQ(m.notices.size(), 1u) << "machine " << i;
    EXPECT_EQ(m.notices[0], name + "さんが終了または切断しました。") << "machine " << i;
    EXPECT_EQ(m.setup.abort, 1) << "machine " << i;
    int told = 0;
    for (const RecordedEvent& e : m.net->events) told += e.id == OVCMSG_DISCCONECT && e.value == 2;
    EXPECT_EQ(told, 1) << "machine " << i;
  }
  const RecordedEvent* table = game.Machine(0).net->Last(OVCMSG_SETSLOTDATA);
  ASSERT_NE(table, nullptr);
  NetSlotData slots;
  memcpy(&slots, table->copy.data(), sizeof slots);
  EXPECT_EQ(slots.state[2], kNetSlotFree) << "the host's last slot table";
  EXPECT_EQ(slots.state[1], kNetSlotConnected);
}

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
