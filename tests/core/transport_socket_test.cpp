// transport_socket_test.cpp -- the TCP/IP transport over 127.0.0.1: a host found by the UDP
// search, guests joining over TCP, messages passed on between guests, a file in blocks, the
// departures of a guest and of the host, a hostile peer that the host shuts out, ports that
// another program holds, a typed host asked over TCP alone and the reasons it is not found, a
// join that runs while the caller goes on, a stalled guest that never blocks the host, and the
// keep-alive.
#include "network/transport_socket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "game/game_tables.h"
#include "network/file_transfer.h"
#include "network/receive_dispatch.h"
#include "network/transport_sockets.h"
#include "tests/core/fake_net_host.h"
#include "tests/core/net_test_ports.h"
#include "tests/core/net_test_support.h"

namespace {

// Asks the host where it listens, as a guest's search does: the search answer (312 bytes) into
// `answer`; its TCP port, or 0 when no answer came within the wait limit. The query goes again
// every half second, as a guest's search repeats it.
uint16_t AskHost(uint8_t answer[512]) {
  NetSocket udp = NetUdpOpen(kNetAddressLoopback, 0, 0);
  if (udp == kNoSocket) return 0;
  uint8_t query[24] = {};
  PutLe32(query, 0, 0x51564154u);
  PutLe32(query, 4, 1);
  memcpy(query + 8, &kTavrinApplicationId, 16);
  int n = -1, ready = 0;
  PollUntil([&] {
    if (!NetUdpSendTo(udp, kNetAddressLoopback, GetSocketSearchPort(), query, sizeof(query))) return true;
    if (NetSocketWaitReadable(&udp, 1, &ready, 500) > 0) n = NetUdpReceiveFrom(udp, answer, 512, nullptr, nullptr);
    return n >= 0;
  });
  NetSocketClose(udp);
  return n == 312 ? (uint16_t)GetLe32(answer, 8) : 0;
}

// Reads `s` until the peer closes it (1), or 0 when it stays open for the wait limit.
int WaitUntilClosed(NetSocket s) {
  int closed = 0, ready = 0;
  PollUntil([&] {
    uint8_t scrap[16];
    if (NetSocketWaitReadable(&s, 1, &ready, 100) > 0) closed = NetSocketReceive(s, scrap, sizeof(scrap)) <= 0;
    return closed != 0;
  });
  return closed;
}

// The game's ports and the transport's limits again, for the tests that follow.
void RestoreSocketDefaults() {
  RestoreDefaultPorts();
  SetSocketKeepAlive(0);
  SetSocketOutboxLimit(0);
}

class SocketGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    ASSERT_NE(UseFreeTestPorts(), 0);  // the default ports may be a game's
    game.reset(new NetTestGame(1));
    host = game->Add("HOST");
    ASSERT_EQ(game->Host(host, "Tcp"), 1);
  }
  void TearDown() override {
    game.reset();
    RestoreSocketDefaults();
    FreeGameData();
  }
  NetMachine* JoinOne() {
    NetMachine* guest = game->Add("G");
    int ok = 0;
    EXPECT_EQ(game->Join(guest, &ok), 1);
    EXPECT_EQ(ok, 1);
    game->Drain();
    return guest;
  }
  std::unique_ptr<NetTestGame> game;
  NetMachine* host = nullptr;
};

TEST_F(SocketGame, GuestsFindTheHostJoinAndTalkThroughIt) {
  NetMachine* a = JoinOne();
  NetMachine* b = JoinOne();
  EXPECT_EQ(a->session.ownSlot, 1);
  EXPECT_EQ(b->session.ownSlot, 2);
  EXPECT_EQ(host->session.CountConnectedSlots(), 3);
  EXPECT_EQ(std::string(b->session.slotName[0]), "HOST");
  EXPECT_EQ(std::string(a->session.slotVersion[2]), "QK2-V");
  ASSERT_EQ(b->session.SendChat(0xF, "over tcp", 1), kDpOk);
  for (int i = 0; i < 20; ++i) {
    NetUnitOrder order = {40, 2, 1, 1, 1, 1, 2, 2, 0, 0, 255, 0, 255, 255, 0, i};
    ASSERT_EQ(host->session.SendUnitOrderMessage(order, 0), kDpOk);
  }
  game->Drain();
  for (NetMachine* m : {host, a}) {
    const RecordedEvent* e = m->Last(OVCMSG_CHATDATA);
    ASSERT_NE(e, nullptr);
    NetChatMessage chat;
    memcpy(&chat, e->copy.data(), sizeof(chat));
    EXPECT_EQ(std::string(chat.text), "2P3>over tcp");
  }
  int expected = 0;
  for (const RecordedEvent& e : b->events) {
    if (e.id != OVCMSG_UNIT_ORDER) continue;
    NetUnitOrder order;
    memcpy(&order, e.copy.data(), sizeof(order));
    EXPECT_EQ(order.battleSeed, expected++);
  }
  EXPECT_EQ(expected, 20);
}

TEST_F(SocketGame, AFileArrivesInBlocksAndEachGuestAcknowledgesIt) {
  NetMachine* a = JoinOne();
  std::vector<uint8_t> data(25000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = (uint8_t)(i * 7);
  ASSERT_EQ(SendFile(&host->session, kDpIdAllPlayers, nullptr, data.data(), 25000, kFileTransferTurnReply, 0,
                     kNetFileBlockLengthCode, 0),
            kDpOk);
  game->Drain();
  ASSERT_NE(a->session.reception, nullptr);
  EXPECT_EQ(a->session.reception->blocksStored, 3);
  EXPECT_EQ(memcmp(a->session.reception->buffer.data(), data.data(), data.size()), 0);
  ASSERT_NE(host->Last(OVCMSG_RECEIVE_OK), nullptr);
  EXPECT_EQ(host->Last(OVCMSG_RECEIVE_OK)->value, kNetAllReceived);
}

TEST_F(SocketGame, DeparturesReachTheOthers) {
  NetMachine* a = JoinOne();
  NetMachine* b = JoinOne();
  a->session.CloseGameSession();
  game->Drain();  // the host's ping waits until it has freed the slot of the guest that left
  EXPECT_EQ(host->session.slotState[1], kNetSlotFree);
  ASSERT_NE(host->Last(OVCMSG_DISCCONECT), nullptr);
  EXPECT_EQ(host->Last(OVCMSG_DISCCONECT)->value, 1);
  EXPECT_EQ(b->session.slotState[1], kNetSlotFree);  // the new slot table reached the other guest
  host->session.CloseGameSession();
  // Nobody hosts any more to ask: the session lost is the last the guest hears of its host.
  ASSERT_TRUE(game->DrainUntil([&] { return b->Count(OVCMSG_SESSION_LOST) > 0; }));
  ASSERT_EQ(b->Count(OVCMSG_DISCCONECT), 1);
  EXPECT_EQ(b->Last(OVCMSG_DISCCONECT)->payload, 1);
  EXPECT_EQ(b->Count(OVCMSG_SESSION_LOST), 1);
}

TEST_F(SocketGame, AHostilePeerIsShutOutAndTheSessionGoesOn) {
  ASSERT_EQ(NetSocketStartup(), 1);
  uint8_t answer[512];
  const uint16_t port = AskHost(answer);
  ASSERT_NE(port, 0);
  // A peer that sends a message frame without joining, then one that announces a frame of 1 GB.
  for (uint32_t length : {13u, 0x40000000u}) {
    NetSocket s = NetTcpConnect(kNetAddressLoopback, port, kNetWaitLimitMs);
    ASSERT_NE(s, kNoSocket);
    uint8_t frame[17] = {};
    PutLe32(frame, 0, length);
    frame[4] = 8;  // a message
    PutLe32(frame, 5, 1);
    ASSERT_EQ(NetSocketSendAll(s, frame, sizeof(frame)), 1);
    EXPECT_EQ(WaitUntilClosed(s), 1) << length;  // the host dropped the connection
    NetSocketClose(s);
  }
  // Connections beyond eight are refused at once. The host takes connections in the order they
  // came, so the ninth finds the eight before it taken, however long the host took for them. A
  // host that let it in would drop it only with the eight, which came first, once none of them
  // joined in time: they are all still open when the ninth is closed.
  std::vector<NetSocket> idle;
  for (int i = 0; i < 8; ++i) idle.push_back(NetTcpConnect(kNetAddressLoopback, port, kNetWaitLimitMs));
  NetSocket ninth = NetTcpConnect(kNetAddressLoopback, port, kNetWaitLimitMs);
  ASSERT_NE(ninth, kNoSocket);
  EXPECT_EQ(WaitUntilClosed(ninth), 1);
  NetSocketClose(ninth);
  for (NetSocket s : idle) {
    int ready = 0;
    uint8_t scrap[16];
    EXPECT_FALSE(NetSocketWaitReadable(&s, 1, &ready, 0) > 0 && NetSocketReceive(s, scrap, sizeof(scrap)) <= 0)
        << "an idle connection was closed before the ninth was refused";
  }
  // The idle ones speak before joining, and the host lets them go: room for the guest below.
  for (NetSocket s : idle) {
    uint8_t keepAlive[5] = {1, 0, 0, 0, 10};
    ASSERT_EQ(NetSocketSendAll(s, keepAlive, sizeof(keepAlive)), 1);
    EXPECT_EQ(WaitUntilClosed(s), 1);
    NetSocketClose(s);
  }
  game->Drain();  // the hostile frames were handled before their connections were closed
  EXPECT_TRUE(host->events.empty());
  NetMachine* a = JoinOne();
  EXPECT_EQ(a->session.ownSlot, 1);
}

// A guest that typed `address` searches (the search timer's refreshes) until its list shows
// something other than the searching hint (a name server or a host that never answers takes
// its time: the wait limit only bounds a hang): the list's first line.
std::string SearchTypedHost(NetTestGame& game, NetMachine* guest, const char* address) {
  guest->address = address;
  if (!game.Prepare(guest)) return "(no provider)";
  GameDirectPlaySession* dp = guest->session.dpSession;
  dp->SetSessionButtons(&guest->searchButton, &guest->joinButton);
  dp->ResetSessionSearchList(&guest->sessions, &guest->searchButton, &guest->joinButton);
  int searching = 0;
  dp->ToggleSessionSearch(&searching);
  PollUntil([&] {
    dp->RefreshSessionList();
    return !guest->sessions.texts.empty() && guest->sessions.texts[0] != "ゲームを検索中...";
  });
  return guest->sessions.texts.empty() ? "" : guest->sessions.texts[0];
}

// The host's game port or search port held by another program: nobody hosts (no other port is
// taken instead, where no guest would look), and the host is told why. Two sockets never share
// a port (a second bind of the search port fails).
TEST(SocketHosting, APortAnotherProgramHoldsIsNeverSharedAndNothingIsHosted) {
  ASSERT_EQ(AllocGameData(), 1);
  ASSERT_EQ(NetSocketStartup(), 1);
  struct Case {
    const char* what;
    int holdTcp, holdUdp, secondHost;
  };
  const Case cases[] = {
      {"another program listens on the game port", 1, 0, 0},
      {"another program holds the search port", 0, 1, 0},
      {"a second host on this machine", 0, 0, 1},
  };
  for (const Case& c : cases) {
    ASSERT_NE(UseFreeTestPorts(), 0);
    NetSocket tcp = c.holdTcp ? NetTcpListen(kNetAddressAny, GetSocketGamePort(), nullptr) : kNoSocket;
    NetSocket udp = c.holdUdp ? NetUdpOpen(kNetAddressAny, GetSocketSearchPort(), 0) : kNoSocket;
    ASSERT_EQ(c.holdTcp, tcp != kNoSocket) << c.what;
    ASSERT_EQ(c.holdUdp, udp != kNoSocket) << c.what;
    if (c.holdUdp) {
      EXPECT_EQ(NetUdpOpen(kNetAddressAny, GetSocketSearchPort(), 0), kNoSocket) << "shared";
    }
    NetTestGame first(1);
    if (c.secondHost) {
      ASSERT_EQ(first.Host(first.Add("HOST"), "First"), 1) << c.what;
    }
    NetTestGame game(1);
    NetMachine* host = game.Add("HOST2");
    EXPECT_EQ(game.Host(host, "Second"), 0) << c.what;
    EXPECT_EQ(host->session.dpSession->GetLastSessionResult(), kDpErrPortInUse) << c.what;
    EXPECT_EQ(host->session.IsSessionHost(), 0) << c.what;
    if (c.secondHost) {
      uint8_t answer[512];
      EXPECT_EQ(AskHost(answer), GetSocketGamePort()) << "the first host still answers";
      EXPECT_EQ(std::string((const char*)answer + 12 + 44), "First");
    } else {
      // The host that failed keeps neither port: the one the other program does not hold is
      // free, so no search is answered there and no guest reaches anybody.
      NetSocket other = c.holdTcp ? NetUdpOpen(kNetAddressAny, GetSocketSearchPort(), 0)
                                  : NetTcpListen(kNetAddressAny, GetSocketGamePort(), nullptr);
      EXPECT_NE(other, kNoSocket) << c.what << ": the failed host kept the other port";
      NetSocketClose(other);
    }
    NetSocketClose(tcp);
    NetSocketClose(udp);
  }
  RestoreSocketDefaults();
  FreeGameData();
}

// A guest that typed the host's address asks it over TCP alone: its own UDP search port (a
// socket of the test here) hears no query, yet it finds the session and joins.
TEST_F(SocketGame, AGuestThatTypedTheAddressFindsAndJoinsTheHostOverTcpAlone) {
  const uint16_t hostSearchPort = GetSocketSearchPort();
  uint16_t spyPort = 0;
  NetSocket spy = NetUdpOpen(kNetAddressLoopback, 0, 0);
  ASSERT_NE(spy, kNoSocket);
  spyPort = NetSocketLocalPort(spy);
  SetSocketSearchPort(spyPort);  // where this guest's UDP queries would go
  NetMachine* guest = game->Add("G");
  EXPECT_EQ(SearchTypedHost(*game, guest, "127.0.0.1"), "Tcp (1人/4人中)");
  guest->sessions.selection = 0;
  int ok = 0;
  ASSERT_EQ(guest->session.JoinGameSession(&ok), 1);
  EXPECT_EQ(ok, 1);
  game->Drain();
  EXPECT_EQ(guest->session.ownSlot, 1);
  EXPECT_EQ(host->session.CountConnectedSlots(), 2);
  uint8_t scrap[64];
  EXPECT_LT(NetUdpReceiveFrom(spy, scrap, sizeof scrap, nullptr, nullptr), 0) << "a UDP query was sent";
  NetSocketClose(spy);
  SetSocketSearchPort(hostSearchPort);
}

// A typed host that is not found: the hint line says why, and nothing can be joined.
TEST(SocketSearch, ATypedHostThatIsNotFoundSaysWhyOnTheHintLine) {
  ASSERT_EQ(AllocGameData(), 1);
  ASSERT_EQ(NetSocketStartup(), 1);
  struct Case {
    const char* address;
    int silentListener;  // a program takes the connection but never answers
    const char* hint;
  };
  const Case cases[] = {
      {"no-such-host.invalid", 0, "no-such-host.invalid というコンピュータが見つかりません。"},
      {"127.0.0.1", 0, "127.0.0.1 にはゲームのホストが見つかりません。"},
      {"127.0.0.1", 1, "127.0.0.1 から応答がありません。"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(UseFreeTestPorts(), 0);
    NetSocket silent = c.silentListener ? NetTcpListen(kNetAddressAny, GetSocketGamePort(), nullptr) : kNoSocket;
    NetTestGame game(1);
    NetMachine* guest = game.Add("G");
    EXPECT_EQ(SearchTypedHost(game, guest, c.address), c.hint) << c.address;
    EXPECT_EQ(guest->joinButton.enabled, 0) << c.address;
    guest->sessions.selection = 0;
    int ok = 0;
    EXPECT_EQ(guest->session.JoinGameSession(&ok), 1) << "the hint line joins nothing";
    EXPECT_EQ(ok, 0);
    NetSocketClose(silent);
  }
  RestoreSocketDefaults();
  FreeGameData();
}

// The reason a typed host is not found reads whole in a list as wide as the host selection's
// (47 half-width cells, no horizontal scroll) whatever the typed address's length: on one line
// where it fits, else the address on a line of its own (shortened on a character boundary where
// even it is too wide) and the reason on the next. Every line fits the list.
TEST(SocketSearch, ATypedHostsReasonReadsWholeWhateverTheAddressLength) {
  ASSERT_EQ(AllocGameData(), 1);
  ASSERT_EQ(NetSocketStartup(), 1);
  const std::string reason = "というコンピュータが見つかりません。";
  const std::string longName = std::string(55, 'a') + ".invalid";  // 63 bytes, the most the field takes
  const std::string wideName = "とても長い名前のコンピュータはどこで切れるのでしょう.invalid";  // 26 two-byte characters first
  struct Case {
    std::string address;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a.invalid", {"a.invalid " + reason}},
      {"nosuchcomputer.invalid", {"nosuchcomputer.invalid", reason}},
      {longName, {longName.substr(0, 45) + "…", reason}},
      {wideName, {wideName.substr(0, 44) + "…", reason}},  // 45 bytes would end inside a character
  };
  ASSERT_EQ(longName.size(), 63u);
  ASSERT_EQ(wideName.size(), 60u);
  for (const Case& c : cases) {
    ASSERT_NE(UseFreeTestPorts(), 0);
    NetTestGame game(1);
    NetMachine* guest = game.Add("G");
    guest->sessions.width = 47;
    SearchTypedHost(game, guest, c.address.c_str());
    EXPECT_EQ(guest->sessions.texts, c.lines) << c.address;
    for (const std::string& line : guest->sessions.texts) EXPECT_LE(line.size(), 47u) << line;
    EXPECT_EQ(guest->sessions.selection, 0) << c.address;
    EXPECT_EQ(guest->joinButton.enabled, 0) << c.address;
  }
  RestoreSocketDefaults();
  FreeGameData();
}

// A join runs on the transport's own thread: Open with the return-status flag answers
// "connecting" at once, again and again while the host says nothing, and Close ends it; a
// host that refuses is heard as it refused. A host that never answers is waited for 5 seconds
// after the connection: a Begin that waited for the join would answer that time-out, never
// "connecting".
TEST(SocketJoin, AJoinAnswersConnectingMeanwhileAndCloseEndsIt) {
  ASSERT_EQ(AllocGameData(), 1);
  struct Case {
    DpResult hostAnswer;
    DpResult result;
  };
  const Case cases[] = {
      {kFakeHostNeverAnswers, kDpErrUserCancel},
      {kDpErrNoNewPlayers, kDpErrNoNewPlayers},
      {kDpErrCantCreatePlayer, kDpErrCantCreatePlayer},
  };
  for (const Case& c : cases) {
    ASSERT_NE(UseFreeTestPorts(), 0);
    FakeNetHost fake(GetSocketGamePort(), c.hostAnswer);
    ASSERT_EQ(fake.Listening(), 1);
    NetTestGame game(1);
    NetMachine* guest = game.Add("G");
    ASSERT_EQ(SearchTypedHost(game, guest, "127.0.0.1"), "FAKE (1人/4人中)");
    guest->sessions.selection = 0;
    GameDirectPlaySession* dp = guest->session.dpSession;
    DpResult result = dp->BeginJoinDirectPlaySession();
    if (c.hostAnswer == kFakeHostNeverAnswers) {
      EXPECT_EQ(result, kDpErrConnecting) << "Begin never waits";
      ASSERT_TRUE(PollUntil([&] { return fake.JoinRequests() == 1; }));
      EXPECT_EQ(dp->ContinueJoinDirectPlaySession(), kDpErrConnecting) << "the host has the request, no answer";
      dp->CancelJoinDirectPlaySession();
      result = dp->ContinueJoinDirectPlaySession();
    } else {
      // A refusal may come back before Begin returns; otherwise Begin says "connecting".
      EXPECT_TRUE(result == kDpErrConnecting || result == c.result) << result;
      PollUntil([&] {
        if (result == kDpErrConnecting) result = dp->ContinueJoinDirectPlaySession();
        return result != kDpErrConnecting;
      });
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(dp->IsJoiningDirectPlaySession(), 0);
  }
  RestoreSocketDefaults();
  FreeGameData();
}

// Reads frames off a raw connection until `kind` arrives; its body, or empty when the connection
// ends or nothing of that kind came within the wait limit.
std::vector<uint8_t> ReadFrame(NetSocket s, uint8_t kind) {
  std::vector<uint8_t> input, found;
  int ready = 0, ended = 0;
  PollUntil([&] {
    while (input.size() >= 5 && input.size() >= 4 + (size_t)GetLe32(input.data(), 0)) {
      const uint32_t length = GetLe32(input.data(), 0);
      const uint8_t got = input[4];
      std::vector<uint8_t> body(input.begin() + 5, input.begin() + 4 + length);
      input.erase(input.begin(), input.begin() + 4 + length);
      if (got == kind) {
        found = body;
        return true;
      }
    }
    if (NetSocketWaitReadable(&s, 1, &ready, 50) > 0) {
      uint8_t chunk[4096];
      const int n = NetSocketReceive(s, chunk, sizeof(chunk));
      ended = n <= 0;
      if (n > 0) input.insert(input.end(), chunk, chunk + n);
    }
    return ended != 0;
  });
  return found;
}

void SendFrame(NetSocket s, uint8_t kind, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> frame(5);
  PutLe32(frame.data(), 0, (uint32_t)(1 + body.size()));
  frame[4] = kind;
  frame.insert(frame.end(), body.begin(), body.end());
  ASSERT_EQ(NetSocketSendAll(s, frame.data(), frame.size()), 1);
}

// A guest that joins with a player and then never reads what it is sent: the host's sends never
// wait for it, and once its outbox overflows it is dropped like a lost guest. The guest says
// nothing after its player either; with an hour's keep-alive its outbox is all that can get it
// dropped.
TEST(SocketPeers, AStalledGuestNeverBlocksTheHostAndIsDroppedWhenItsOutboxOverflows) {
  ASSERT_EQ(AllocGameData(), 1);
  ASSERT_NE(UseFreeTestPorts(), 0);
  SetSocketOutboxLimit(256 * 1024);
  SetSocketKeepAlive(3600000);
  {
    NetTestGame game(1);
    NetMachine* host = game.Add("HOST");
    ASSERT_EQ(game.Host(host, "Tcp"), 1);
    uint8_t answer[512];
    const uint16_t port = AskHost(answer);
    ASSERT_NE(port, 0);
    NetSocket s = NetTcpConnect(kNetAddressLoopback, port, kNetWaitLimitMs);
    ASSERT_NE(s, kNoSocket);
    std::vector<uint8_t> join(32);
    memcpy(join.data(), &kTavrinApplicationId, 16);
    memcpy(join.data() + 16, answer + 12 + 4, 16);  // the session's instance from the answer
    SendFrame(s, 1, join);
    ASSERT_EQ(ReadFrame(s, 2).empty(), false) << "the join is answered";
    std::vector<uint8_t> create(4 + 20, 0);
    memcpy(create.data() + 4, "STALLED", 7);
    SendFrame(s, 3, create);  // the player the join reserved
    ASSERT_TRUE(game.DrainUntil([&] { return host->session.CountConnectedSlots() == 2; }));
    // From now on the peer reads nothing. A send that waited for it would wait for ever; the
    // watchdog makes that a failure instead of a hang by cutting the peer off (which ends any
    // wait for it) when the sends have not all returned within the wait limit.
    enum { kSending, kSent, kCutOff };
    std::atomic<int> state{kSending};
    std::thread watchdog([&] {
      PollUntil([&] { return state.load() != kSending; });
      int sending = kSending;
      if (state.compare_exchange_strong(sending, kCutOff)) NetSocketClose(s);
    });
    std::vector<uint8_t> big(60000, 0x5A);
    PutNetMessageId(big.data(), OVCMSG_GAME_FROM_SERVER);
    int sent = 0;
    for (; sent < 2000 && host->session.CountConnectedSlots() == 2; ++sent) {
      EXPECT_EQ(host->session.SendGameMessage(kDpIdAllPlayers, big.data(), (uint32_t)big.size()), kDpOk);
      DrainReceiveQueue(&host->session);
    }
    int sending = kSending;
    state.compare_exchange_strong(sending, kSent);
    watchdog.join();
    EXPECT_EQ(state.load(), kSent) << "a send waited for the peer that reads nothing";
    // The overflow dropped the peer within the send that overflowed; the drain after it freed
    // the slot.
    EXPECT_EQ(host->session.CountConnectedSlots(), 1) << "dropped after " << sent << " messages";
    ASSERT_NE(host->Last(OVCMSG_DISCCONECT), nullptr);
    EXPECT_EQ(host->Last(OVCMSG_DISCCONECT)->value, 1);
    if (state.load() == kSent) NetSocketClose(s);
  }
  RestoreSocketDefaults();
  FreeGameData();
}

// The keep-alive: a peer silent for longer than the limit is dropped and reported as a departure
// (a guest on the host, the host on a guest); peers that keep talking stay.
//
// The limits here are long enough that a loaded machine does not stall a peer for them: a join
// is made within three seconds of its answer (the silent tests), and a peer sends its keep-alive
// within a quarter of the limit and a second (the keep-alive after a quarter of silence, looked
// at every second at most), so that with a limit of six it survives a stall of three and a half
// seconds of its own (the talking test). A machine busy with other builds stalls a thread for
// seconds now and then, and a peer dropped then is no fault of the keep-alives.
class KeepAlive : public ::testing::Test {
 protected:
  enum {
    kDropMs = 3000,       // the side that drops a silent peer
    kSilentMs = 3600000,  // a silent side: its first keep-alive would come after 15 minutes
    kTalkMs = 6000,       // both sides of the talking test
  };
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    ASSERT_NE(UseFreeTestPorts(), 0);
  }
  void TearDown() override {
    game.reset();
    RestoreSocketDefaults();
    FreeGameData();
  }
  // A host and one guest, each with its own keep-alive limit, joined. A silent side may be
  // dropped from here on, so nothing is waited for after the join.
  void Start(int hostMs, int guestMs) {
    game.reset(new NetTestGame(1));
    SetSocketKeepAlive(hostMs);
    host = game->Add("HOST");
    ASSERT_EQ(game->Host(host, "Tcp"), 1);
    SetSocketKeepAlive(guestMs);
    guest = game->Add("G");
    int ok = 0;
    ASSERT_EQ(game->Join(guest, &ok), 1);
    ASSERT_EQ(ok, 1);
  }
  // Drains until `machine` has seen a departure; false when none came within the wait limit.
  bool WaitForDeparture(NetMachine* machine) {
    return game->DrainUntil([&] { return machine->Count(OVCMSG_DISCCONECT) > 0; });
  }
  std::unique_ptr<NetTestGame> game;
  NetMachine* host = nullptr;
  NetMachine* guest = nullptr;
};

// The departure names slot 1, which the guest held: it joined, and its slot is free again.
TEST_F(KeepAlive, ASilentGuestIsDroppedByTheHost) {
  Start(kDropMs, kSilentMs);
  ASSERT_TRUE(WaitForDeparture(host));
  ASSERT_EQ(host->Count(OVCMSG_DISCCONECT), 1);
  EXPECT_EQ(host->Last(OVCMSG_DISCCONECT)->value, 1);
  EXPECT_EQ(host->session.CountConnectedSlots(), 1);
}

TEST_F(KeepAlive, ASilentHostIsLostToTheGuest) {
  Start(kSilentMs, kDropMs);
  ASSERT_TRUE(WaitForDeparture(guest));
  ASSERT_TRUE(game->DrainUntil([&] { return guest->Count(OVCMSG_SESSION_LOST) > 0; }));
  ASSERT_EQ(guest->Count(OVCMSG_DISCCONECT), 1);
  EXPECT_EQ(guest->Last(OVCMSG_DISCCONECT)->payload, 1) << "the host is gone";
  EXPECT_EQ(guest->Count(OVCMSG_SESSION_LOST), 1);
}

// Longer than the limit without a game message: only the keep-alives keep them. The time is the
// point: its lower bound stays (the test lasts at least this long), and nothing is asked of how
// much longer a loaded machine takes. Nothing is sent meanwhile: the queues are only emptied.
TEST_F(KeepAlive, PeersThatKeepTalkingStay) {
  Start(kTalkMs, kTalkMs);
  ASSERT_EQ(game->Drain(), 1);
  ASSERT_EQ(host->session.CountConnectedSlots(), 2);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTalkMs * 3 / 2);
  while (std::chrono::steady_clock::now() < end) {
    game->DrainQueued();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  game->DrainQueued();  // a drop is queued where it happens: what came of one is here now
  EXPECT_EQ(host->Count(OVCMSG_DISCCONECT), 0);
  EXPECT_EQ(guest->Count(OVCMSG_DISCCONECT), 0);
  EXPECT_EQ(host->session.CountConnectedSlots(), 2);
}

}  // namespace
