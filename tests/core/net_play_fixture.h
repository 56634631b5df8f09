// net_play_fixture.h -- a network game of several machines in one test process, headless: each
// machine has its own session, tables, set-up state and module state (support/machine_state.h);
// they are set up through the set-up chain's own steps (the waiting dialogs, the host's map
// choice and sending, the nations chosen in turn in the conditions dialogs, the start of play),
// and on every machine a scripted person plays its own nation (tests/core/net_person.h) while
// the host's computer plays the nations nobody chose. While a guest tells the host it is busy,
// the host's person clicks on the map as well (ScriptedPerson::ClickMeanwhile).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "network/net_setup.h"
#include "tests/core/net_person.h"
#include "tests/core/net_test_support.h"
#include "tests/core/test_support.h"

struct MachineState;

struct PlayMachine {
  NetMachine* net = nullptr;
  MachineState* state = nullptr;
  NetSetupState setup = {};          // its set-up dialogs' state
  ScriptedPerson person;
  std::vector<std::string> notices;  // the leave notices shown here
  int closedByNotice = 0;            // a closing notice closed the session
  int playerLeft = 0;                // WM_NETPLAYERLEFT closed the game here
  int gameOver = 0;                  // the game-over sequence ran here
  // What its fake set-up dialogs saw.
  int waitPressStarted = 0;          // event 5 started the 100 ms timer
  int conditionsEnded = -1;          // the conditions dialog's result
  int begun = 0;                     // WM_NETBEGINPLAY
  std::vector<int> pressed;          // commands posted to its current dialog
  PlayMachine() { setup.pendingTurnSlot = -1; }
};

struct NetGameSetUp {
  std::string map = "continent.ozm";
  int machines = 2;   // 2-4
  int turnLimit = 0;  // 0 keeps the map's
  uint32_t seed = 1;  // the persons' choices
  // Machines after the host hold a "product.zrp" of their own (a changed type): the host's
  // types are the game's all the same.
  int otherProductTypes = 0;
  // Victory conditions by labels, on units (kind 0) or on buildings (1); the machines (bit i
  // for machine i) whose person never places its victory-condition label.
  int victoryLabels = 0;
  int victoryLabelKind = 0;
  unsigned forgetVictoryLabel = 0;
};

class NetPlayGame {
 public:
  // useSockets: TCP/IP on 127.0.0.1 (its own ports) instead of the loopback.
  explicit NetPlayGame(int useSockets);
  ~NetPlayGame();

  // The set-up through the chain's steps, as the persons at the machines go through it: the
  // host waits for the guests, picks the map and sends it; each person chooses a nation the
  // rules leave it (the host first, then each guest in turn) and maybe a production type; the
  // host sets the turn limit, leaves the other nations to the computer and starts. 1 when play
  // began on every machine.
  int SetUp(const NetGameSetUp& setUp);
  // Its first part: every machine in its waiting dialog, the host's OK enabled. 1 when so.
  int Gather(const NetGameSetUp& setUp);
  int SetUp(const std::string& map, int machines, int turnLimit) {
    NetGameSetUp s;
    s.map = map;
    s.machines = machines;
    s.turnLimit = turnLimit;
    return SetUp(s);
  }

  // Makes machine i's state live (the others' are kept aside).
  void Use(int i);
  PlayMachine& Machine(int i) { return *machines_[(size_t)i]; }
  int Count() const { return (int)machines_.size(); }

  // One round: every machine drains its queue, runs a queued phase step and one idle step, and
  // its person takes a step. Returns 1 while some machine still plays.
  int Round();
  // Brings the network to rest: every message sent has been handled everywhere. 1 when it did.
  int Settle();
  // 1 when the map-state and force blocks of every machine are the same (each machine's own
  // viewing nation and settings aside), also of machines that have closed the game; otherwise
  // 0 with the first difference in *why.
  int SameTables(std::string* why);
  // Host's position (turn, nation, phase) as one number.
  int HostPosition();
  // 1 while the host has announced a phase that it has not run yet (the guests ran it when the
  // announcement arrived; the host runs it with its next phase step): the tables differ by that
  // phase's work until then, so they are not compared.
  int HostBehind();
  // The game was closed on machine i (game over, or a departure).
  int IsClosed(int i);
  // Where every machine stands and what it waits for (failure messages).
  std::string Describe();
  // What the persons did, all machines together.
  PersonCounts Counts();

  // The set-up's pieces (the fake dialogs and the main frame call them).
  int DrainAll();           // every machine's queue once; 1 when something was handled
  void DrainOthers();       // the same for every machine but the live one, which stays live
  int Current() const { return current_; }
  std::string mapPath;      // what the host's map picker answers

 private:
  int Drain(int i);
  int LastSentPosition();
  int sockets_;
  std::unique_ptr<NetTestGame> game_;
  std::vector<std::unique_ptr<PlayMachine>> machines_;
  MachineState* pristine_ = nullptr;
  int current_ = -1;
  int barrier_ = 0;
  TempFolder folder_;
};
