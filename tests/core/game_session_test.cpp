// game_session_test.cpp -- network sessions over the loopback transport: hosting, searching,
// joining up to four machines, refusing a fifth, departures freeing slots, the slot table and
// version tags, guaranteed sends in order, and the queries the rules ask.
#include "network/game_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "game/game_tables.h"
#include "graphics/message_boxes.h"
#include "network/play_mode.h"
#include "network/receive_dispatch.h"
#include "network/transport_loopback.h"
#include "tests/core/net_test_support.h"

namespace {

std::string Tag(const RecordedEvent* e, int slot) {
  if (!e || e->copy.size() != sizeof(NetSlotData)) return "?";
  NetSlotData d;
  memcpy(&d, e->copy.data(), sizeof(d));
  return d.tag[slot];
}

class Sessions : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(AllocGameData(), 1); }
  void TearDown() override {
    game.reset();
    EXPECT_EQ(CountLoopbackSessions(), 0);
    FreeGameData();
  }
  // A host and `guests` joined guests, drained.
  NetMachine* Start(int guests) {
    game.reset(new NetTestGame);
    NetMachine* host = game->Add("HOST");
    EXPECT_EQ(game->Host(host, "Battlefield"), 1);
    for (int g = 0; g < guests; ++g) {
      NetMachine* guest = game->Add("GUEST");
      int ok = 0;
      EXPECT_EQ(game->Join(guest, &ok), 1);
      EXPECT_EQ(ok, 1);
      game->Drain();
    }
    return host;
  }
  NetMachine* M(int i) { return game->machines[(size_t)i].get(); }
  std::unique_ptr<NetTestGame> game;
};

TEST_F(Sessions, TheHostHoldsSlotZeroAndGuestsTakeTheNextSlots) {
  NetMachine* host = Start(3);
  EXPECT_EQ(host->session.role, kNetRoleHost);
  EXPECT_EQ(host->session.ownSlot, 0);
  EXPECT_EQ(host->session.phase, kNetPhaseConnected);
  EXPECT_EQ(host->session.CountConnectedSlots(), 4);
  for (int g = 1; g <= 3; ++g) {
    GameSession& s = M(g)->session;
    EXPECT_EQ(s.role, kNetRoleGuest);
    EXPECT_EQ(s.ownSlot, g);
    EXPECT_EQ(s.acceptingJoins, 0);
    EXPECT_EQ(M(g)->Count(OVCMSG_SETSLOTID), 1);
    // Every machine's slot table names the host and shows each version tag.
    EXPECT_EQ(std::string(s.slotName[0]), "HOST");
    EXPECT_EQ(s.slotState[g], kNetSlotConnected);
  }
  // Native programs carry no version resource: every tag is the bare "QK2-V".
  const RecordedEvent* table = host->Last(OVCMSG_SETSLOTDATA);
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(Tag(table, slot), "QK2-V") << slot;
}

TEST_F(Sessions, ANewcomerShowsConnectingUntilItsVersionArrives) {
  game.reset(new NetTestGame);
  NetMachine* host = game->Add("HOST");
  ASSERT_EQ(game->Host(host, "B"), 1);
  NetMachine* guest = game->Add("G");
  int ok = 0;
  ASSERT_EQ(game->Join(guest, &ok), 1);
  DrainReceiveQueue(&host->session);  // the host grants the slot; the guest has not answered
  EXPECT_EQ(Tag(host->Last(OVCMSG_SETSLOTDATA), 1), "接続中");
  game->Drain();
  EXPECT_EQ(Tag(host->Last(OVCMSG_SETSLOTDATA), 1), "QK2-V");
  EXPECT_EQ(Tag(guest->Last(OVCMSG_SETSLOTDATA), 1), "QK2-V");
}

TEST_F(Sessions, AFifthMachineCannotJoinAndTheFourSlotsStay) {
  NetMachine* host = Start(3);
  NetMachine* fifth = game->Add("FIFTH");
  int ok = 1;
  EXPECT_EQ(game->Join(fifth, &ok), 0);
  EXPECT_EQ(ok, 0);
  game->Drain();
  EXPECT_EQ(host->session.CountConnectedSlots(), 4);
  for (int g = 1; g <= 3; ++g) EXPECT_EQ(M(g)->session.ownSlot, g);
}

TEST_F(Sessions, AFullSlotTableRefusesANewPlayerWithTheRejectMessage) {
  // The transport lets a player in (no limit) while the four slots are taken: the host's slot
  // bookkeeping refuses it, and the refused machine closes its session.
  NetMachine* host = Start(3);
  DpSessionDesc desc = {};
  desc.size = sizeof(desc);
  desc.maxPlayers = 0;
  desc.flags = 0;
  host->session.dpSession->GetDirectPlayObject()->SetSessionDesc(&desc, 0);
  NetMachine* fifth = game->Add("FIFTH");
  fifth->dispatch = 1;
  int ok = 0;
  ASSERT_EQ(game->Join(fifth, &ok), 1);
  ClearRecordedMessageBoxes();
  game->Drain();
  EXPECT_EQ(fifth->Count(OVCMSG_REJECTPLAYER), 1);
  EXPECT_EQ(fifth->session.dpSession, nullptr);  // closed on the refusal
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "セッションに参加することができませんでした。");
  EXPECT_EQ(host->session.CountConnectedSlots(), 4);
}

TEST_F(Sessions, AGuestThatLeavesFreesItsSlotForTheNextNewcomer) {
  NetMachine* host = Start(2);
  M(1)->session.CloseGameSession();  // gone without a word: DirectPlay reports its player destroyed
  game->Drain();
  EXPECT_EQ(host->session.slotState[1], kNetSlotFree);
  ASSERT_NE(host->Last(OVCMSG_DISCCONECT), nullptr);
  EXPECT_EQ(host->Last(OVCMSG_DISCCONECT)->value, 1);
  EXPECT_EQ(host->Last(OVCMSG_DISCCONECT)->payload, 0);
  NetMachine* next = game->Add("NEXT");
  int ok = 0;
  ASSERT_EQ(game->Join(next, &ok), 1);
  game->Drain();
  EXPECT_EQ(next->session.ownSlot, 1);
  EXPECT_EQ(host->session.slotState[1], kNetSlotConnected);
}

TEST_F(Sessions, AnAnnouncedDepartureWhileJoinsAreOpenOnlyMarksTheSlot) {
  NetMachine* host = Start(2);
  NetMachine* guest = M(1);
  for (auto& m : game->machines) m->events.clear();
  EXPECT_EQ(guest->session.SendDisconnect(), kDpOk);
  EXPECT_EQ(guest->session.dpSession, nullptr);
  DrainReceiveQueue(&host->session);
  // The message only marks the slot; the destroy that follows frees it, and no machine is told
  // of a departure (event 17): the lobby goes on.
  EXPECT_EQ(host->session.slotLeft[1], 1);
  EXPECT_EQ(host->Count(OVCMSG_DISCCONECT), 0);
  EXPECT_EQ(host->session.slotState[1], kNetSlotFree);
  EXPECT_EQ(host->session.playerLeft, 0);
  EXPECT_EQ(host->session.acceptingJoins, 1);
  game->Drain();
  EXPECT_EQ(M(2)->Count(OVCMSG_DISCCONECT), 0) << "the other guest is not disturbed";
  EXPECT_EQ(M(2)->session.slotState[1], kNetSlotFree) << "its slot table shows the free slot";
  EXPECT_EQ(M(2)->session.ownSlot, 2);
  // The same machine joins again and takes the slot again; a later departure of the newcomer
  // is a departure like any other (the mark of the one before does not hide it).
  int ok = 0;
  ASSERT_EQ(game->Join(guest, &ok), 1);
  ASSERT_EQ(ok, 1);
  game->Drain();
  EXPECT_EQ(guest->session.ownSlot, 1);
  EXPECT_EQ(host->session.slotState[1], kNetSlotConnected);
  EXPECT_EQ(host->session.slotLeft[1], 0);
  EXPECT_EQ(Tag(host->Last(OVCMSG_SETSLOTDATA), 1), "QK2-V");
  guest->session.CloseGameSession();  // now gone without a word
  game->Drain();
  EXPECT_EQ(host->Count(OVCMSG_DISCCONECT), 1);
}

TEST_F(Sessions, AnAnnouncedDepartureOnceJoinsAreClosedFreesTheSlotAndTellsTheGame) {
  NetMachine* host = Start(2);
  ASSERT_EQ(host->session.SendNextMapSelect(), kDpOk);  // joins closed
  game->Drain();
  for (auto& m : game->machines) m->events.clear();
  EXPECT_EQ(M(1)->session.SendDisconnect(), kDpOk);  // past the waiting dialog: to all
  game->Drain();
  EXPECT_EQ(host->Count(OVCMSG_DISCCONECT), 1);
  EXPECT_EQ(host->Last(OVCMSG_DISCCONECT)->value, 1);
  EXPECT_EQ(host->session.playerLeft, 1);
  EXPECT_EQ(host->session.slotState[1], kNetSlotFree);
  EXPECT_EQ(M(2)->Count(OVCMSG_DISCCONECT), 1);
}

TEST_F(Sessions, TheHostsDepartureReachesEveryGuestOnce) {
  Start(2);
  M(0)->session.CloseGameSession();
  game->Drain();
  for (int g = 1; g <= 2; ++g) {
    ASSERT_EQ(M(g)->Count(OVCMSG_DISCCONECT), 1) << g;
    EXPECT_EQ(M(g)->Last(OVCMSG_DISCCONECT)->value, 0);
    EXPECT_EQ(M(g)->Last(OVCMSG_DISCCONECT)->payload, 1);  // the host is gone
    EXPECT_EQ(M(g)->Count(OVCMSG_SESSION_LOST), 1);
  }
}

TEST_F(Sessions, GuaranteedSendsArriveInTheOrderSent) {
  NetMachine* host = Start(2);
  for (int i = 0; i < 50; ++i) {
    NetUnitOrder order = {(u8)(40 + i % 40), 2, 1, 1, 1, 1, 2, 2, 0, 0, 255, 0, 255, 255, 0, i};
    ASSERT_EQ(host->session.SendUnitOrderMessage(order, 0), kDpOk);
  }
  game->Drain();
  for (int g = 1; g <= 2; ++g) {
    int expected = 0;
    for (const RecordedEvent& e : M(g)->events) {
      if (e.id != OVCMSG_UNIT_ORDER) continue;
      NetUnitOrder order;
      memcpy(&order, e.copy.data(), sizeof(order));
      EXPECT_EQ(order.battleSeed, expected++);
    }
    EXPECT_EQ(expected, 50);
  }
}

TEST_F(Sessions, AGuestsRequestReachesOnlyTheHost) {
  NetMachine* host = Start(2);
  host->session.settings.players[1].nation = 2;  // slot 1 plays nation 2
  NetUnitOrder order = {45, 2, 1, 1, 1, 1, 2, 2, 0, 0, 255, 0, 255, 255, 0, 7};
  ASSERT_EQ(M(1)->session.SendUnitOrderMessage(order, 1), kDpOk);
  game->Drain();
  EXPECT_EQ(host->Count(OVCMSG_UNIT_ORDER_REQUEST), 1);
  EXPECT_EQ(host->Last(OVCMSG_UNIT_ORDER_REQUEST)->value, 1);
  EXPECT_EQ(M(2)->Count(OVCMSG_UNIT_ORDER_REQUEST), 0);
}

// The host's grant reaches the guest's receive thread before the guest's join has its player id
// back (the loopback answers inside the player's creation, as a fast host can): the version
// could not go then, and goes once the join returns, so the host's slot list does not show
// "接続中" forever.
struct EarlyGrant {
  NetMachine* host;
  NetMachine* guest;
  int slotInside = -1;
  int versionSentInside = -1;
};
void GrantInsideTheCreation(void* context) {
  EarlyGrant* e = static_cast<EarlyGrant*>(context);
  DrainReceiveQueue(&e->host->session);   // the host grants slot 1
  DrainReceiveQueue(&e->guest->session);  // the guest takes it and tries to report its version
  e->slotInside = e->guest->session.ownSlot;
  e->versionSentInside = e->guest->session.versionSent;
}

TEST_F(Sessions, AGrantThatComesBeforeTheJoinReturnsStillGetsTheVersionReported) {
  game.reset(new NetTestGame);
  EarlyGrant early;
  early.host = game->Add("HOST");
  ASSERT_EQ(game->Host(early.host, "B"), 1);
  early.guest = game->Add("G");
  SetLoopbackPlayerCreatedHook(GrantInsideTheCreation, &early);
  int ok = 0;
  const int joined = game->Join(early.guest, &ok);
  SetLoopbackPlayerCreatedHook(nullptr, nullptr);
  ASSERT_EQ(joined, 1);
  ASSERT_EQ(ok, 1);
  ASSERT_EQ(early.slotInside, 1) << "the grant came first";
  EXPECT_EQ(early.versionSentInside, 0) << "no player id yet: the version could not go";
  EXPECT_EQ(early.guest->session.ownSlot, 1);
  EXPECT_EQ(early.guest->session.versionSent, 1);
  game->Drain();
  EXPECT_EQ(std::string(early.host->session.slotVersion[1]), "");  // the native program's own text
  EXPECT_EQ(Tag(early.host->Last(OVCMSG_SETSLOTDATA), 1), "QK2-V");
  EXPECT_EQ(Tag(early.guest->Last(OVCMSG_SETSLOTDATA), 1), "QK2-V");
}

TEST_F(Sessions, TheOwnVersionIsSentOnce) {
  Start(1);
  GameSession& guest = M(1)->session;
  EXPECT_EQ(guest.versionSent, 1);
  EXPECT_EQ(guest.SendOwnVersion(), kDpOk);
  size_t before = M(0)->events.size();
  game->Drain();
  EXPECT_EQ(M(0)->events.size(), before);  // nothing more arrived at the host
}

TEST_F(Sessions, QueriesOfTheRules) {
  NetMachine* host = Start(1);
  SetCurrentGameSession(&host->session);
  EXPECT_EQ(IsSessionHost(), 1);
  SetCurrentGameSession(&M(1)->session);
  EXPECT_EQ(IsSessionHost(), 0);
  SetLocalGame(1);
  EXPECT_EQ(IsLocalGameOrHost(), 1);
  M(1)->session.settings.players[1].nation = 3;
  EXPECT_EQ(M(1)->session.GetSlotCountryIndex(1), 255);  // a local game
  SetLocalGame(0);
  EXPECT_EQ(IsLocalGameOrHost(), 0);
  EXPECT_EQ(M(1)->session.GetSlotCountryIndex(1), 2);
  EXPECT_EQ(M(1)->session.GetSlotCountryIndex(0), 255);  // none chosen
  EXPECT_EQ(M(1)->session.GetSlotCountryIndex(7), 255);
  GameSession alone;
  EXPECT_EQ(alone.IsSessionHost(), 0);
  SetLocalGame(1);
}

TEST_F(Sessions, ResetToLocalGameClearsThePlayMode) {
  SetLocalGame(0);
  GetPlayModeRecord()[100] = 7;
  ResetToLocalGame();
  EXPECT_EQ(IsLocalGame(), 1);
  EXPECT_EQ(GetPlayModeRecord()[100], 0);
}

TEST_F(Sessions, HostOnlySendersFailOnAGuest) {
  Start(1);
  GameSession& guest = M(1)->session;
  EXPECT_EQ(guest.SendNextMapSelect(), kEFail);
  EXPECT_EQ(guest.SendNextGameSetting(), kEFail);
  EXPECT_EQ(guest.SendGameOver(), kEFail);
  EXPECT_EQ(guest.SendGameStart(0), kEFail);
  EXPECT_EQ(guest.SendRequestSendOrder(), kEFail);
  EXPECT_EQ(guest.BroadcastSlotData(), kEFail);
  EXPECT_EQ(M(0)->session.SendReceiveOk(0xFFFF, 1), kEFail);
  GameSession none;
  EXPECT_EQ(none.SendChat(1, "x", 1), kEFail);
  EXPECT_EQ(none.SendDisconnect(), kDpOk);  // nothing to leave
}

TEST_F(Sessions, TheMapChoiceClosesJoins) {
  NetMachine* host = Start(1);
  ASSERT_EQ(host->session.SendNextMapSelect(), kDpOk);
  EXPECT_EQ(host->session.acceptingJoins, 0);
  EXPECT_EQ(host->session.phase, kNetPhaseMapSelection);
  game->Drain();
  EXPECT_EQ(M(1)->session.phase, kNetPhaseMapSelection);
  EXPECT_EQ(M(1)->Count(OVCMSG_NEXTMAPSELECT), 1);
  NetMachine* late = game->Add("LATE");
  int ok = 0;
  EXPECT_EQ(game->Join(late, &ok), 0);  // the session no longer takes players
}

TEST_F(Sessions, TheSettingsTurnPassesFromTheHostToEachGuestAndEnds) {
  NetMachine* host = Start(1);
  ASSERT_EQ(host->session.SendNextMapSelect(), kDpOk);  // the nations are chosen after the map
  game->Drain();
  host->session.settings.players[0].nation = 1;
  host->session.settings.game.controller[1] = kControllerHuman;  // RED takes part
  host->session.settings.game.turnLimit = 30;
  host->session.settings.game.unitLimit = 40;
  ASSERT_EQ(host->session.SendSettingsBlock(), kDpOk);
  EXPECT_EQ(host->session.settings.turnSlot, 1);
  game->Drain();
  ASSERT_EQ(M(1)->Count(OVCMSG_GAMESETTING_GAME), 1);
  EXPECT_EQ(M(1)->Last(OVCMSG_GAMESETTING_GAME)->value, 1);
  NetPlayerSettings choice = {};
  choice.nation = 2;
  choice.funds = 10000;
  memcpy(choice.nationName, "RED", 3);  // the conditions dialog sends no choice without a name
  choice.slot = 3;  // the sender's own slot is put in whatever the caller wrote
  ASSERT_EQ(M(1)->session.SubmitGuestSettings(choice), kDpOk);
  game->Drain();
  ASSERT_EQ(host->Count(OVCMSG_GAMESETTING_DONE), 1);
  EXPECT_EQ(host->Last(OVCMSG_GAMESETTING_DONE)->value, 0xFFFF);
  EXPECT_EQ(host->session.settings.players[1].nation, 2);
  EXPECT_EQ(host->session.settings.players[1].slot, 1);
  EXPECT_EQ(M(1)->Last(OVCMSG_GAMESETTING_GAME)->value, 0xFFFF);
  ASSERT_EQ(host->session.SendGameStart(0x12345678), kDpOk);
  EXPECT_EQ(host->session.phase, kNetPhasePlay);
  game->Drain();
  EXPECT_EQ(M(1)->session.phase, kNetPhasePlay);
  EXPECT_EQ(M(1)->Last(OVCMSG_GAMESETTING_NEXT)->value, 0x5678);
  EXPECT_EQ(M(1)->session.settings.players[1].nation, 2);
}

TEST_F(Sessions, ChatLinesCarryTheSlotAndNameAndReachTheSenderToo) {
  Start(2);
  ASSERT_EQ(M(2)->session.SendChat(0x3, "hello", 1), kDpOk);
  game->Drain();
  for (int m = 0; m <= 2; ++m) {
    const RecordedEvent* e = M(m)->Last(OVCMSG_CHATDATA);
    ASSERT_NE(e, nullptr) << m;
    NetChatMessage chat;
    memcpy(&chat, e->copy.data(), sizeof(chat));
    EXPECT_EQ(std::string(chat.text), "2P3>hello") << m;
    EXPECT_EQ(chat.recipients, 3);
    EXPECT_EQ(chat.senderSlot, 2);
  }
  // A text too long for the line is cut at 84 bytes with its terminator.
  ASSERT_EQ(M(1)->session.SendChat(1, std::string(200, 'x').c_str(), 0), kDpOk);
  NetChatMessage chat;
  memcpy(&chat, M(1)->Last(OVCMSG_CHATDATA)->copy.data(), sizeof(chat));
  EXPECT_EQ(strlen(chat.text), 84u);
}

// Stopping waits 5 seconds for the thread to end and then terminates it (natively: counts it and
// joins it): a thread that ends when told to is never counted.
TEST_F(Sessions, TheReceiveThreadDrainsAndStopsAtOnce) {
  NetMachine* host = Start(1);
  GameSession& guest = M(1)->session;
  guest.quitEvent = new DirectPlayEvent;
  ASSERT_EQ(StartReceiveThread(&guest), 1);
  ASSERT_EQ(host->session.SendGameOver(), kDpOk);
  EXPECT_TRUE(PollUntil([&] { return guest.phase == kNetPhaseGameOver; })) << "the thread drained the queue";
  const int terminated = GetTerminatedReceiveThreadCount();
  EXPECT_EQ(StopReceiveThread(&guest), 1);
  EXPECT_EQ(GetTerminatedReceiveThreadCount(), terminated) << "the thread ended when told to";
  EXPECT_EQ(guest.thread, nullptr);
  EXPECT_EQ(guest.quitEvent, nullptr);
}

// A refusal handled on the receive thread closes the session: the close waits until the handler
// has returned and is run by the main thread, and the receive thread then ends by itself at once
// (closing from inside the handler would have the thread wait for itself).
TEST_F(Sessions, AClosingHandlerDefersTheCloseAndTheReceiveThreadEndsByItself) {
  NetMachine* host = Start(0);
  host->session.acceptingJoins = 0;  // the next newcomer is refused
  NetMachine* guest = game->Add("GUEST");
  guest->dispatch = 1;
  int ok = 0;
  ASSERT_EQ(game->Join(guest, &ok), 1);
  guest->session.quitEvent = new DirectPlayEvent;
  ASSERT_EQ(StartReceiveThread(&guest->session), 1);
  ClearRecordedMessageBoxes();
  PollUntil([&] {
    DrainReceiveQueue(&host->session);  // the host refuses; the guest's own thread handles it
    return guest->session.closePending != 0;
  });
  ASSERT_EQ(guest->session.closePending, 1) << "the close waits for the handler's end";
  EXPECT_NE(guest->session.dpSession, nullptr);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);  // the refusal's box was shown meanwhile
  SetCurrentGameSession(&guest->session);
  const int terminated = GetTerminatedReceiveThreadCount();
  EXPECT_EQ(RunPendingSessionClose(), 1);  // the posted close, on the main thread
  EXPECT_EQ(GetTerminatedReceiveThreadCount(), terminated) << "the receive thread ended by itself";
  EXPECT_EQ(guest->session.dpSession, nullptr);
  EXPECT_EQ(guest->session.thread, nullptr);
  EXPECT_EQ(guest->session.closePending, 0);
  EXPECT_EQ(RunPendingSessionClose(), 0);  // once
}

// Both threads send from the own player: each send's caller gets its own result, never the
// other thread's, and the player's id and last result are read without a data race.
TEST_F(Sessions, EachSenderGetsTheResultOfItsOwnSend) {
  NetMachine* host = Start(1);
  GameSession& guest = M(1)->session;
  uint8_t message[kNetBareSize];
  PutNetMessageId(message, OVCMSG_GAME_OVER);
  std::atomic<int> wrong{0};
  std::thread other([&] {
    for (int i = 0; i < 3000; ++i)  // to a player that does not exist: always a failure
      if (guest.SendGameMessage(0x7777, message, sizeof message) == kDpOk) ++wrong;
  });
  for (int i = 0; i < 3000; ++i)
    if (guest.SendGameMessage(kDpIdServerPlayer, message, sizeof message) != kDpOk) ++wrong;
  other.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_NE(guest.Player()->GetOwnPlayerId(), 0u);
  (void)host;
}

}  // namespace
