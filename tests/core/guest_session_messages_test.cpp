// guest_session_messages_test.cpp -- what the host makes of a guest's departure and chat line
// over the loopback and over TCP/IP: a departure told to one other guest goes no further, one
// the host takes once joins are closed reaches every other machine once, however it was told; a
// guest that said in the lobby that it leaves is gone on every machine when it vanishes or the
// lobby closes; and every line a person's chat window sends passes, whatever its player's name.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/game_tables.h"
#include "network/chat.h"
#include "network/game_session.h"
#include "network/receive_dispatch.h"
#include "tests/core/net_test_ports.h"
#include "tests/core/net_test_support.h"

namespace {

typedef std::vector<uint8_t> Bytes;

Bytes Departure(int slot) {
  Bytes m(kNetDisconnectSize, 0);
  PutNetMessageId(m.data(), OVCMSG_DISCCONECT);
  PutLe32(m.data(), 4, (uint32_t)slot);
  return m;
}

// The events `id` a machine got with the value `value`.
int CountWith(const NetMachine* m, int id, int value) {
  int n = 0;
  for (const RecordedEvent& e : m->events) n += e.id == id && e.value == value;
  return n;
}

// A host and guests over the transport of the parameter (1: TCP/IP on ports of its own).
class GuestMessages : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    if (GetParam()) {
      ASSERT_NE(UseFreeTestPorts(), 0);  // the default ports may be a game's
    }
  }
  void TearDown() override {
    game.reset();
    RestoreDefaultPorts();
    SetCurrentGameSession(nullptr);
    FreeGameData();
  }
  // A new game: the host and guests with these player names (null: "P" and a number).
  void Start(std::vector<const char*> guests) {
    game.reset();
    game.reset(new NetTestGame(GetParam()));
    ASSERT_EQ(game->Host(game->Add("HOST"), "G"), 1);
    for (const char* name : guests) {
      NetMachine* m = game->Add("G");
      m->playerName = name;
      int ok = 0;
      ASSERT_EQ(game->Join(m, &ok), 1);
      ASSERT_EQ(ok, 1);
      ASSERT_EQ(game->Drain(), 1);
    }
    ResetNetDropCount();
  }
  // Joins are closed and play has begun on every machine.
  void StartPlay() {
    ASSERT_EQ(M(0)->session.SendNextMapSelect(), kDpOk);
    ASSERT_EQ(game->Drain(), 1);
    for (auto& m : game->machines) {
      m->session.phase = kNetPhasePlay;
      m->events.clear();
    }
  }
  NetMachine* M(int i) { return game->machines[(size_t)i].get(); }
  uint32_t PlayerOf(int i) { return M(i)->session.Player()->GetOwnPlayerId(); }
  std::unique_ptr<NetTestGame> game;
};

TEST_P(GuestMessages, ADepartureTheHostTakesDuringPlayReachesEveryOtherMachineOnceAndOneToOneGuestNone) {
  Start({nullptr, nullptr, nullptr});
  StartPlay();
  // Slot 3 tells slot 2 alone that it leaves: no window does; the host does not pass it on.
  const Bytes third = Departure(3);
  ASSERT_EQ(M(3)->session.SendGameMessage(PlayerOf(2), third.data(), (uint32_t)third.size()), kDpOk);
  ASSERT_EQ(game->Drain(), 1);
  EXPECT_EQ(M(2)->events.size(), 0u);
  EXPECT_EQ(M(0)->events.size(), 0u);
  EXPECT_EQ(M(0)->session.slotState[3], kNetSlotConnected);
  EXPECT_EQ(GetNetDropCount(), 1);
  EXPECT_STREQ(GetLastNetDropReason(), "a departure told to one other guest");

  // Slot 1 leaves as its window does during play (told to all): every other machine hears once.
  ResetNetDropCount();
  ASSERT_EQ(M(1)->session.SendDisconnect(), kDpOk);
  ASSERT_TRUE(game->DrainUntil([&] {
    return M(0)->session.slotState[1] == kNetSlotFree && M(2)->Count(OVCMSG_DISCCONECT) && M(3)->Count(OVCMSG_DISCCONECT);
  }));
  ASSERT_EQ(game->Drain(), 1);  // anything more that was on its way
  for (int i : {0, 2, 3}) {
    EXPECT_EQ(M(i)->Count(OVCMSG_DISCCONECT), 1) << "machine " << i;
    EXPECT_EQ(CountWith(M(i), OVCMSG_DISCCONECT, 1), 1) << "machine " << i;
  }
  EXPECT_EQ(M(2)->session.slotState[1], kNetSlotFree);

  // Slot 3 tells the host alone, and goes: the host tells the guest that is left.
  ASSERT_EQ(M(3)->session.SendGameMessage(kDpIdServerPlayer, third.data(), (uint32_t)third.size()), kDpOk);
  M(3)->session.CloseGameSession();
  ASSERT_TRUE(game->DrainUntil([&] { return CountWith(M(2), OVCMSG_DISCCONECT, 3) > 0; }));
  ASSERT_EQ(game->Drain(), 1);
  EXPECT_EQ(CountWith(M(2), OVCMSG_DISCCONECT, 3), 1);
  EXPECT_EQ(CountWith(M(0), OVCMSG_DISCCONECT, 3), 1);
  EXPECT_EQ(M(0)->session.slotState[3], kNetSlotFree);
  EXPECT_EQ(M(2)->session.slotState[3], kNetSlotFree);
  EXPECT_EQ(GetNetDropCount(), 0);
}

enum When { kVanishInTheLobby, kLobbyCloses, kVanishDuringTheChoice, kVanishDuringPlay };

struct MarkedCase {
  const char* name;
  int saidItLeaves;  // the guest in slot 1 told the host in the lobby that it leaves, and stayed
  When when;
  int announced;     // the host and the other guest are told of its departure
};

TEST_P(GuestMessages, AGuestThatSaidInTheLobbyItLeavesIsGoneOnEveryMachineWhenItVanishesOrTheLobbyCloses) {
  const MarkedCase cases[] = {
      {"it vanishes in the lobby: the lobby goes on", 1, kVanishInTheLobby, 0},
      {"it is still there when the host closes the lobby", 1, kLobbyCloses, 1},
      {"it vanishes while the map is chosen", 1, kVanishDuringTheChoice, 1},
      {"it vanishes during play", 1, kVanishDuringPlay, 1},
      {"a guest that said nothing vanishes during play", 0, kVanishDuringPlay, 1},
  };
  for (const MarkedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start({nullptr, nullptr});
    if (c.saidItLeaves) {
      const Bytes word = Departure(1);  // as its waiting dialog's Cancel tells it
      ASSERT_EQ(M(1)->session.SendGameMessage(kDpIdServerPlayer, word.data(), (uint32_t)word.size()), kDpOk);
      ASSERT_EQ(game->Drain(), 1);
      ASSERT_EQ(M(0)->session.slotLeft[1], 1);
      ASSERT_EQ(M(0)->session.slotState[1], kNetSlotConnected);
    }
    if (c.when == kVanishDuringTheChoice || c.when == kVanishDuringPlay) {
      // The lobby closed just as its word arrived (the host marked the slot a moment before it
      // closed joins): the mark outlives the lobby.
      M(0)->session.acceptingJoins = 0;
      for (auto& m : game->machines)
        m->session.phase = c.when == kVanishDuringPlay ? kNetPhasePlay : kNetPhaseMapSelection;
    }
    for (auto& m : game->machines) m->events.clear();
    if (c.when == kLobbyCloses) {
      ASSERT_EQ(M(0)->session.SendNextMapSelect(), kDpOk);
    } else {
      M(1)->session.CloseGameSession();
    }
    ASSERT_TRUE(game->DrainUntil([&] {
      return M(0)->session.slotState[1] == kNetSlotFree && M(2)->session.slotState[1] == kNetSlotFree &&
             (!c.announced || M(2)->Count(OVCMSG_DISCCONECT));
    }));
    ASSERT_EQ(game->Drain(), 1);
    EXPECT_EQ(CountWith(M(0), OVCMSG_DISCCONECT, 1), c.announced) << "the host's own event";
    EXPECT_EQ(CountWith(M(2), OVCMSG_DISCCONECT, 1), c.announced) << "the other guest is told";
    EXPECT_EQ(M(2)->Count(OVCMSG_DISCCONECT), c.announced);
    if (c.when == kLobbyCloses) {
      EXPECT_EQ(M(1)->Count(OVCMSG_DISCCONECT), 0) << "it is not told of its own departure";
      EXPECT_EQ(M(1)->session.slotState[1], kNetSlotFree) << "its slot table shows it gone";
    }
    EXPECT_EQ(GetNetDropCount(), 0);
  }
}

// Every line a person's chat window sends reaches the host and the other guest as it was sent:
// names of full-width Shift-JIS characters (the longest fit, and one cut to fit), half-width
// katakana, a name with ">" in it, no name at all, and the longest line typed.
TEST_P(GuestMessages, EveryLineAChatWindowSendsPassesWhateverThePlayersName) {
  const char* names[] = {"ＡＢＣＤＥＦＧＨx", "ＡＢＣＤＥＦＧＨＩ", "ｺﾝﾋﾟｭｰﾀ", "a>b", ""};
  std::string longest;  // as many full-width characters as the edit takes
  for (int i = 0; i < kChatTypedLimit; ++i) longest += "長";
  for (const char* name : names) {
    SCOPED_TRACE(name);
    Start({name, nullptr});
    for (const std::string& typed : {std::string("やあ"), longest}) {
      for (auto& m : game->machines) m->events.clear();
      SetCurrentGameSession(&M(1)->session);
      ASSERT_EQ(SendChatFromDialog(0xF, typed.c_str()), kDpOk);
      ASSERT_TRUE(game->DrainUntil([&] { return M(2)->Count(OVCMSG_CHATDATA) > 0; }));
      ASSERT_EQ(game->Drain(), 1);
      // What the sender's own list shows is the line as it went out.
      ASSERT_EQ(M(1)->Count(OVCMSG_CHATDATA), 1);
      NetChatMessage sent;
      memcpy(&sent, M(1)->Last(OVCMSG_CHATDATA)->copy.data(), sizeof sent);
      const std::string prefix = "1" + std::string(M(1)->session.dpSession->GetPlayerName()) + ">";
      EXPECT_EQ(std::string(sent.text).substr(0, prefix.size()), prefix);
      for (int i : {0, 2}) {
        ASSERT_EQ(M(i)->Count(OVCMSG_CHATDATA), 1) << "machine " << i;
        NetChatMessage chat;
        memcpy(&chat, M(i)->Last(OVCMSG_CHATDATA)->copy.data(), sizeof chat);
        EXPECT_EQ(std::string(chat.text), std::string(sent.text)) << "machine " << i;
      }
    }
    EXPECT_EQ(GetNetDropCount(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Transports, GuestMessages, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param ? "Tcp" : "Loopback"; });

}  // namespace
