// net_play_fixture.h -- a network game of several machines in one test process, headless: each
// machine has its own session, tables and module state (support/machine_state.h), they are set
// up as the set-up chain sets them up, and they play with the computer acting for every nation
// (auto-play for each machine's own nation).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/core/net_test_support.h"
#include "tests/core/test_support.h"

struct MachineState;

struct PlayMachine {
  NetMachine* net = nullptr;
  MachineState* state = nullptr;
  std::vector<std::string> notices;  // the leave notices shown here
  int closedByNotice = 0;            // a closing notice closed the session
  int playerLeft = 0;                // WM_NETPLAYERLEFT closed the game here
  int gameOver = 0;                  // the game-over sequence ran here
};

class NetPlayGame {
 public:
  // useSockets: TCP/IP on 127.0.0.1 (its own ports) instead of the loopback.
  explicit NetPlayGame(int useSockets);
  ~NetPlayGame();

  // The set-up of `machines` machines (2-4) on the bundled map, as the set-up chain does it
  // through the session: host, joins, the map choice and transfer, each slot choosing the
  // nation of its number + 1 (the map's other nations computer-run), the conditions and the
  // start of play on every machine. The machines stay on auto-play. A turn limit of 0 keeps the
  // map's. 1 when all of it worked.
  // (Kept in this one place so it can become the real set-up chain's portable calls.)
  int SetUp(const std::string& map, int machines, int turnLimit);

  // Makes machine i's state live (the others' are kept aside).
  void Use(int i);
  PlayMachine& Machine(int i) { return machines_[(size_t)i]; }
  int Count() const { return (int)machines_.size(); }

  // One round: every machine drains its queue, runs a queued phase step and one idle step.
  // Returns 1 while some machine still plays.
  int Round();
  // Brings the network to rest: every message sent has been handled everywhere. 1 when it did.
  int Settle();
  // 1 when the map-state and force blocks of every playing machine are the same (the viewing
  // nation aside, each machine's own); otherwise 0 with the first difference in *why.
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

 private:
  int Drain(int i);
  int LastSentPosition();
  int sockets_;
  std::unique_ptr<NetTestGame> game_;
  std::vector<PlayMachine> machines_;
  MachineState* pristine_ = nullptr;
  int current_ = -1;
  int barrier_ = 0;
  TempFolder folder_;
};
