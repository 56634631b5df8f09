// net_test_support.h -- machines of a network game in one test process: a list-box model for
// the session class's controls, an event recorder per machine, and a network of machines over
// the loopback (or TCP/IP) transport that hosts, searches, joins and drains.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "network/game_session.h"

// The longest a test waits for something the network or another thread should do. It only
// bounds a hang: every wait ends as soon as what it waits for has happened, so a generous limit
// costs nothing when things work and gives a loaded machine all the time it needs.
enum { kNetWaitLimitMs = 60000 };

// Calls `done` until it returns true, a moment apart, for at most `limitMs`; true when it did.
template <typename Done>
bool PollUntil(Done done, int limitMs = kNetWaitLimitMs) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > limit) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// A control of the network dialogs: a list box, a button or a status window.
struct FakeControl {
  std::vector<std::string> texts;
  std::vector<uintptr_t> data;
  int selection = -1;
  int redraw = 1;
  std::string text;  // a button's text
  int enabled = 1;
  std::vector<std::pair<int, std::string>> statusSent;  // (hook, text) sent to a status window
  int width = 0;  // a list's width in half-width cells (a Shift-JIS text's bytes); 0 takes any text
};
// Installs the FakeControl hooks (and a timer that never fires on its own); the destructor
// restores the empty defaults.
class FakeDialogUi {
 public:
  FakeDialogUi();
  ~FakeDialogUi();
  static int TimersRunning();
};

// One event a machine received.
struct RecordedEvent {
  int id;
  int value;
  intptr_t payload;          // as raised (pointers are stale after the call)
  std::vector<uint8_t> copy;  // a copy of the payload for the ids that carry a record
};

// One machine: its GameSession and what it received.
struct NetMachine {
  GameSession session;
  std::vector<RecordedEvent> events;
  int dispatch = 0;  // 1: events also go to DispatchNetEvent with this session current
  FakeControl providers, sessions, searchButton, joinButton;
  std::string address;  // the host address a TCP/IP guest typed ("" the local network)
  const char* playerName = nullptr;  // the player name it joins with (null: "P" and its number)
  int Count(int id) const;
  const RecordedEvent* Last(int id) const;
};

// A game of up to five machines over one transport. The receive threads are not started:
// Drain() empties every machine's queue in turn until the network rests.
class NetTestGame {
 public:
  explicit NetTestGame(int useSockets = 0);
  ~NetTestGame();
  NetMachine* Add(const char* playerName);
  // Creates the session objects (without a thread), lists the providers, picks the transport
  // (with the machine's typed address).
  int Prepare(NetMachine* m);
  int Host(NetMachine* m, const char* sessionName);
  // Searches, selects the first found session and joins it; the JoinGameSession result.
  int Join(NetMachine* m, int* ok);
  // Drains every machine until the network rests: the loopback delivers at once, so once no
  // queue holds anything; over TCP/IP once a hosting machine's guests answered its pings twice
  // in a row with no new event anywhere (notes in net_test_support.cpp). 1 rested; 0 (and a
  // test failure) when it did not within kNetWaitLimitMs.
  int Drain();
  // Empties the queues of every machine until none holds anything, without waiting for the
  // network or sending anything of its own. 1 when anything moved.
  int DrainQueued();
  // Drains every machine until `done` returns true, for at most `limitMs`; true when it did. For
  // what no ping can show: a departure, a host that is gone, a peer that never answers.
  template <typename Done>
  bool DrainUntil(Done done, int limitMs = kNetWaitLimitMs) {
    return PollUntil(
        [&] {
          DrainQueued();
          return done();
        },
        limitMs);
  }
  std::vector<std::unique_ptr<NetMachine>> machines;

 private:
  // Waits (kNetWaitLimitMs at most) until every hosting machine's transport knows player `id`.
  void WaitUntilHostsKnow(uint32_t id);
  // Every hosting machine pings the guests of its connected slots and waits until each answered
  // or left; 0 when they did not within the limit.
  int PingGuests(std::chrono::steady_clock::time_point limit);
  // The guests that made their player and still have their host, whose host does not know the
  // player yet.
  int CountGuestsOnTheirWay();
  int token_ = 0;  // the last ping's token
  int sockets_;
  FakeDialogUi ui_;
};

// Takes out what InstallNetPlayHooks put in (the relay, think and reset hooks and the handlers
// of the in-game events).
void RemoveNetPlayHooks();

// The event sender of the tests (installed by NetTestGame).
intptr_t RecordNetEvent(WindowRef window, unsigned message, uintptr_t wParam, intptr_t lParam);
