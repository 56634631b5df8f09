// transport_socket_test.cpp -- the TCP/IP transport over 127.0.0.1: a host found by the UDP
// search, guests joining over TCP, messages passed on between guests, a file in blocks, the
// departures of a guest and of the host, and a hostile peer that the host shuts out.
#include "network/transport_socket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/game_tables.h"
#include "network/file_transfer.h"
#include "network/receive_dispatch.h"
#include "network/transport_sockets.h"
#include "tests/core/net_test_support.h"

namespace {

class SocketGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    std::random_device device;
    SetSocketSearchPort((uint16_t)(30000 + device() % 20000));
    game.reset(new NetTestGame(1));
    host = game->Add("HOST");
    ASSERT_EQ(game->Host(host, "Tcp"), 1);
  }
  void TearDown() override {
    game.reset();
    SetSocketSearchPort(kNetDefaultSearchPort);
    FreeGameData();
  }
  NetMachine* JoinOne() {
    NetMachine* guest = game->Add("G");
    int ok = 0;
    EXPECT_EQ(game->Join(guest, &ok), 1);
    EXPECT_EQ(ok, 1);
    game->Drain(300);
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
  game->Drain(300);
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
  game->Drain(500);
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
  game->Drain(300);
  EXPECT_EQ(host->session.slotState[1], kNetSlotFree);
  ASSERT_NE(host->Last(OVCMSG_DISCCONECT), nullptr);
  EXPECT_EQ(host->Last(OVCMSG_DISCCONECT)->value, 1);
  EXPECT_EQ(b->session.slotState[1], kNetSlotFree);  // the new slot table reached the other guest
  host->session.CloseGameSession();
  game->Drain(300);
  ASSERT_EQ(b->Count(OVCMSG_DISCCONECT), 1);
  EXPECT_EQ(b->Last(OVCMSG_DISCCONECT)->payload, 1);
  EXPECT_EQ(b->Count(OVCMSG_SESSION_LOST), 1);
}

TEST_F(SocketGame, AHostilePeerIsShutOutAndTheSessionGoesOn) {
  ASSERT_EQ(NetSocketStartup(), 1);
  // Ask the host where it listens, as a guest's search does.
  NetSocket udp = NetUdpOpen(kNetAddressLoopback, 0, 0);
  ASSERT_NE(udp, kNoSocket);
  uint8_t query[24] = {};
  PutLe32(query, 0, 0x51564154u);
  PutLe32(query, 4, 1);
  memcpy(query + 8, &kTavrinApplicationId, 16);
  ASSERT_EQ(NetUdpSendTo(udp, kNetAddressLoopback, GetSocketSearchPort(), query, sizeof(query)), 1);
  uint8_t answer[512];
  int n = -1, ready = 0;
  for (int i = 0; i < 50 && n < 0; ++i) {
    if (NetSocketWaitReadable(&udp, 1, &ready, 100) > 0) n = NetUdpReceiveFrom(udp, answer, sizeof(answer), nullptr, nullptr);
  }
  NetSocketClose(udp);
  ASSERT_EQ(n, 312);
  const uint16_t port = (uint16_t)GetLe32(answer, 8);
  // A peer that sends a message frame without joining, then one that announces a frame of 1 GB.
  for (uint32_t length : {13u, 0x40000000u}) {
    NetSocket s = NetTcpConnect(kNetAddressLoopback, port, 2000);
    ASSERT_NE(s, kNoSocket);
    uint8_t frame[17] = {};
    PutLe32(frame, 0, length);
    frame[4] = 8;  // a message
    PutLe32(frame, 5, 1);
    ASSERT_EQ(NetSocketSendAll(s, frame, sizeof(frame)), 1);
    uint8_t scrap[16];
    int closed = 0;
    for (int i = 0; i < 50 && !closed; ++i)
      if (NetSocketWaitReadable(&s, 1, &ready, 100) > 0) closed = NetSocketReceive(s, scrap, sizeof(scrap)) <= 0;
    EXPECT_EQ(closed, 1) << length;  // the host dropped the connection
    NetSocketClose(s);
  }
  // Connections beyond eight are refused at once.
  std::vector<NetSocket> idle;
  for (int i = 0; i < 8; ++i) idle.push_back(NetTcpConnect(kNetAddressLoopback, port, 2000));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  NetSocket ninth = NetTcpConnect(kNetAddressLoopback, port, 2000);
  ASSERT_NE(ninth, kNoSocket);
  uint8_t scrap[16];
  int refused = 0;
  for (int i = 0; i < 50 && !refused; ++i)
    if (NetSocketWaitReadable(&ninth, 1, &ready, 100) > 0) refused = NetSocketReceive(ninth, scrap, sizeof(scrap)) <= 0;
  EXPECT_EQ(refused, 1);
  NetSocketClose(ninth);
  for (NetSocket s : idle) NetSocketClose(s);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  game->Drain(100);
  EXPECT_TRUE(host->events.empty());
  NetMachine* a = JoinOne();
  EXPECT_EQ(a->session.ownSlot, 1);
}

}  // namespace
