// receive_dispatch_test.cpp -- what the receive side does with messages: malformed, spoofed
// and misdirected ones are dropped with no event, a short slot table reads "----", the drain's
// buffer grows to each message's exact size, and the events reach their handlers.
#include "network/receive_dispatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/game_tables.h"
#include "game/parameter_files.h"
#include "graphics/program_folder.h"
#include "network/game_session.h"
#include "tests/core/net_test_support.h"
#include "tests/core/test_support.h"

namespace {

typedef std::vector<uint8_t> Bytes;

Bytes Fields(int id, std::vector<uint32_t> fields, uint32_t size) {
  Bytes m(size, 0);
  PutNetMessageId(m.data(), id);
  for (size_t i = 0; i < fields.size() && 4 * (i + 2) <= size; ++i) PutLe32(m.data(), 4 * (i + 1), fields[i]);
  return m;
}

class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    game.reset(new NetTestGame);
    NetMachine* host = game->Add("HOST");
    ASSERT_EQ(game->Host(host, "B"), 1);
    for (int g = 0; g < 2; ++g) {
      int ok = 0;
      ASSERT_EQ(game->Join(game->Add("G"), &ok), 1);
      game->Drain();
    }
    M(0)->session.settings.players[1].nation = 2;  // slot 1 plays nation 2
    M(0)->session.settings.players[2].nation = 3;
    for (auto& m : game->machines) m->events.clear();
    ResetNetDropCount();
  }
  void TearDown() override {
    game.reset();
    FreeGameData();
  }
  NetMachine* M(int i) { return game->machines[(size_t)i].get(); }
  size_t EventCount() {
    size_t n = 0;
    for (auto& m : game->machines) n += m->events.size();
    return n;
  }
  std::unique_ptr<NetTestGame> game;
};

struct Hostile {
  const char* name;
  int from;       // machine index
  uint32_t to;    // 0 all, 1 the host
  Bytes message;
  int drops;      // how many machines refuse it
};

// Sends each case as it is; each must be refused by its number of machines and raise no event.
void ExpectDropped(NetTestGame& game, const Hostile* cases, size_t count) {
  auto events = [&game] {
    size_t n = 0;
    for (auto& m : game.machines) n += m->events.size();
    return n;
  };
  for (size_t i = 0; i < count; ++i) {
    const Hostile& c = cases[i];
    ResetNetDropCount();
    const size_t before = events();
    ASSERT_EQ(game.machines[(size_t)c.from]->session.SendGameMessage(c.to, c.message.data(),
                                                                       (uint32_t)c.message.size()),
              kDpOk)
        << c.name;
    game.Drain();
    EXPECT_EQ(GetNetDropCount(), c.drops) << c.name;
    EXPECT_EQ(events(), before) << c.name;
  }
}

TEST_F(Dispatch, MalformedSpoofedAndMisdirectedMessagesAreDroppedWithoutAnEvent) {
  NetUnitOrder foreign = {121, 4, 1, 1, 1, 1, 2, 2, 0, 0, 255, 0, 255, 255, 0, 0};  // nation 4's party
  Bytes order(kNetUnitOrderSize, 0);
  PutNetMessageId(order.data(), OVCMSG_UNIT_ORDER_REQUEST);
  WriteNetUnitOrder(foreign, order.data() + 16);
  const Hostile cases[] = {
      {"two bytes", 1, 1, Bytes{1, 0}, 1},
      {"an unknown id", 1, 1, Fields(99, {}, 8), 1},
      {"a version one byte short", 1, 1, Fields(OVCMSG_VERSION, {1}, 23), 1},
      {"a version for another slot", 1, 1, Fields(OVCMSG_VERSION, {2}, 24), 1},
      {"a busy state for another slot", 1, 1, Fields(OVCMSG_BUSY_STATE, {2, 0, 1}, 16), 1},
      {"an acknowledgement for another slot", 2, 1, Fields(OVCMSG_RECEIVE_OK, {1, 0xFFFF, 1}, 16), 1},
      {"an order for a nation the guest does not hold", 1, 1, order, 1},
      {"a production for another nation", 1, 1, Fields(OVCMSG_PRODUCTION_REQUEST, {0, 0, 0, 5, 9, 3}, 28), 1},
      {"a phase request for another nation", 1, 1, Fields(OVCMSG_TURN_PHASE_REQUEST, {0, 0, 0x00040001}, 16), 1},
      {"a host's turn message from a guest", 1, 0, Fields(OVCMSG_TURN_PHASE, {0, 0, 0x07040002, 0}, 20), 2},
      {"a game over from a guest", 2, 0, Fields(OVCMSG_GAME_OVER, {}, 4), 2},
      {"a slot grant from a guest", 1, 0, Fields(OVCMSG_SETSLOTID, {2}, 8), 2},
      {"chat from a guest in the host's name", 2, 0, Fields(OVCMSG_CHATDATA, {0x00000001}, 93), 2},
      {"a departure of another slot", 2, 1, Fields(OVCMSG_DISCCONECT, {1}, 8), 1},
      {"a departure of the host from a guest", 2, 0, Fields(OVCMSG_DISCCONECT, {0}, 8), 2},
      {"a block with no transfer", 0, 0, Fields(OVCMSG_FILETRANSFER_DATA, {0, 0, 10240}, 16 + 10240), 2},
      {"a raised-only event id", 0, 0, Fields(OVCMSG_APP_FILETRANSFER, {}, 8), 2},
  };
  ExpectDropped(*game, cases, sizeof cases / sizeof cases[0]);
  // Nothing of them reached the tables of the session.
  EXPECT_EQ(M(0)->session.CountConnectedSlots(), 3);
  EXPECT_EQ(M(0)->session.slotLeft[1], 0);
  EXPECT_EQ(M(1)->session.ownSlot, 1);
  EXPECT_EQ(M(2)->session.phase, kNetPhaseConnected);
}

Bytes Choice(int slot, int nation, int type) {
  NetPlayerSettings p = {};
  p.slot = slot;
  p.nation = nation;
  p.productionType = type;
  memset(p.weapons, 255, sizeof p.weapons);
  Bytes m(kNetSettingsDoneSize, 0);
  PutNetMessageId(m.data(), OVCMSG_GAMESETTING_DONE);
  WriteNetPlayerSettings(p, m.data() + 4);
  return m;
}

// A settings block (id 7) or the start of play (id 9) of the host.
Bytes Settings(int id, const NetSettingsBlock& block) {
  Bytes m(id == OVCMSG_GAMESETTING_NEXT ? kNetSettingsNextSize : kNetSettingsGameSize, 0);
  PutNetMessageId(m.data(), id);
  WriteNetSettingsBlock(block, m.data() + (id == OVCMSG_GAMESETTING_NEXT ? 8 : 4));
  return m;
}

TEST_F(Dispatch, SettingsOutOfTurnOrPhaseOrOfANationOrTypeNotOfferedAreDropped) {
  SetProgramFolder(DistFolder().c_str());
  ASSERT_EQ(LoadProductionTypes(), 1);  // types 0-9 are offered, 10-15 are empty
  SetProgramFolder(nullptr);
  GameSession& host = M(0)->session;
  NetSettingsBlock block = {};
  block.turnSlot = 1;
  block.game.turnLimit = 20;
  block.game.unitLimit = 40;
  block.players[0].nation = 1;  // the host holds BLUE; BLUE, RED and GREEN take part
  const int controllers[4] = {kControllerNetSlot0, kControllerComputer, kControllerComputer, kControllerNone1};
  for (int n = 0; n < 4; ++n) block.game.controller[n] = controllers[n];
  NetSettingsBlock typeBeyond = block;
  typeBeyond.players[0].productionType = 10;
  NetSettingsBlock typeEmpty = block;
  typeEmpty.game.productionType[1] = 12;
  const Hostile early[] = {
      {"a settings block before the map was chosen", 0, 0, Settings(OVCMSG_GAMESETTING_GAME, block), 2},
      {"a choice before the map was chosen", 1, 1, Choice(1, 2, 0), 1},
  };
  const Hostile choosing[] = {
      {"a choice out of turn", 2, 1, Choice(2, 3, 0), 1},
      {"a choice of no nation", 1, 1, Choice(1, 0, 0), 1},
      {"a choice of a nation that takes no part", 1, 1, Choice(1, 4, 0), 1},
      {"a choice of the nation the host holds", 1, 1, Choice(1, 1, 0), 1},
      {"a choice of a production type not offered", 1, 1, Choice(1, 2, 10), 1},
      {"a settings block with a type position not offered", 0, 0, Settings(OVCMSG_GAMESETTING_GAME, typeBeyond), 2},
      {"a start with a production type not offered", 0, 0, Settings(OVCMSG_GAMESETTING_NEXT, typeEmpty), 2},
  };
  ExpectDropped(*game, early, sizeof early / sizeof early[0]);
  ASSERT_EQ(host.SendNextMapSelect(), kDpOk);  // phase 2 on every machine: the nations are chosen
  game->Drain();
  host.settings = block;
  ExpectDropped(*game, choosing, sizeof choosing / sizeof choosing[0]);
  EXPECT_EQ(host.settings.players[1].nation, 0);
  EXPECT_EQ(host.settings.turnSlot, 1);
  // The same choice in turn passes, and the turn moves on.
  ResetNetDropCount();
  Bytes good = Choice(1, 2, 0);
  ASSERT_EQ(M(1)->session.SendGameMessage(1, good.data(), (uint32_t)good.size()), kDpOk);
  game->Drain();
  EXPECT_EQ(GetNetDropCount(), 0);
  EXPECT_EQ(host.settings.players[1].nation, 2);
  EXPECT_EQ(M(0)->Count(OVCMSG_GAMESETTING_DONE), 1);
  EXPECT_EQ(host.settings.turnSlot, 2);
  // Once play has begun, no choice and no second start is taken.
  ASSERT_EQ(host.SendGameStart(1), kDpOk);
  game->Drain();
  ASSERT_EQ(M(1)->session.phase, kNetPhasePlay);
  const Hostile late[] = {
      {"a choice after the start", 2, 1, Choice(2, 3, 0), 1},
      {"a second start", 0, 0, Settings(OVCMSG_GAMESETTING_NEXT, block), 2},
  };
  ExpectDropped(*game, late, sizeof late / sizeof late[0]);
}

TEST_F(Dispatch, WellFormedRequestsFromTheirOwnSlotPass) {
  Bytes busy = Fields(OVCMSG_BUSY_STATE, {1, 0, 1}, 16);
  ASSERT_EQ(M(1)->session.SendGameMessage(1, busy.data(), 16), kDpOk);
  Bytes production = Fields(OVCMSG_PRODUCTION_REQUEST, {0, 0, 0, 5, 9, 2}, 28);
  ASSERT_EQ(M(1)->session.SendGameMessage(1, production.data(), 28), kDpOk);
  game->Drain();
  EXPECT_EQ(GetNetDropCount(), 0);
  ASSERT_NE(M(0)->Last(OVCMSG_BUSY_STATE), nullptr);
  EXPECT_EQ(M(0)->Last(OVCMSG_BUSY_STATE)->value, 1);
  ASSERT_EQ(M(0)->Count(OVCMSG_PRODUCTION_REQUEST), 1);
  const Bytes& copy = M(0)->Last(OVCMSG_PRODUCTION_REQUEST)->copy;
  EXPECT_EQ(GetLe32(copy.data(), 24), 2u);  // nation at payload offset 24
  EXPECT_EQ(GetLe32(copy.data(), 16), 5u);  // site at 16
  EXPECT_EQ(GetLe32(copy.data(), 20), 9u);  // weapon at 20
}

TEST_F(Dispatch, AShortSlotTableShowsDashesAsEveryTag) {
  Bytes table(120, 0);
  PutNetMessageId(table.data(), OVCMSG_SETSLOTDATA);
  PutLe32(table.data(), 4, 1);
  memcpy(table.data() + 4 + 16, "HOST", 4);
  ASSERT_EQ(M(0)->session.SendGameMessage(0, table.data(), 120), kDpOk);
  game->Drain();
  const RecordedEvent* e = M(1)->Last(OVCMSG_SETSLOTDATA);
  ASSERT_NE(e, nullptr);
  NetSlotData d;
  memcpy(&d, e->copy.data(), sizeof(d));
  for (int s = 0; s < 4; ++s) EXPECT_EQ(std::string(d.tag[s]), "----");
  EXPECT_EQ(std::string(d.name[0]), "HOST");
  EXPECT_EQ(d.state[1], 0);  // the state of slot 1 had not arrived
}

TEST_F(Dispatch, TheHostIgnoresASlotGrantAndAGuestADestroyOfAnotherGuest) {
  M(2)->session.CloseGameSession();
  game->Drain();
  EXPECT_EQ(M(1)->Count(OVCMSG_DISCCONECT), 0);  // only the host's departure concerns a guest
  EXPECT_EQ(M(0)->Count(OVCMSG_DISCCONECT), 1);
}

// A service that answers Receive from a script and records the buffer sizes it was given.
class ScriptedService : public DirectPlayService {
 public:
  std::vector<Bytes> script;
  std::vector<uint32_t> offered;
  DpResult Initialize(const DpConnection&) override { return kDpOk; }
  DpResult EnumSessions(const DpSessionDesc*, uint32_t, DpEnumSessionsCallback, void*, uint32_t) override {
    return kDpOk;
  }
  DpResult Open(const DpSessionDesc*, uint32_t) override { return kDpOk; }
  DpResult Close() override { return kDpOk; }
  DpResult CreatePlayer(uint32_t* id, const char*, DirectPlayEvent*, const void*, uint32_t, uint32_t) override {
    *id = 0x10001;
    return kDpOk;
  }
  DpResult DestroyPlayer(uint32_t) override { return kDpOk; }
  DpResult EnumPlayers(DpEnumPlayersCallback, void*, uint32_t) override { return kDpOk; }
  DpResult Receive(uint32_t* from, uint32_t* to, uint32_t, void* buffer, uint32_t* size) override {
    offered.push_back(buffer ? *size : 0);
    if (script.empty()) return kDpErrNoMessages;
    if (!buffer || *size < script.front().size()) {
      *size = (uint32_t)script.front().size();
      return kDpErrBufferTooSmall;
    }
    *size = (uint32_t)script.front().size();
    memcpy(buffer, script.front().data(), *size);
    *from = kDpIdServerPlayer;
    *to = 0x10001;
    script.erase(script.begin());
    return kDpOk;
  }
  DpResult Send(uint32_t, uint32_t, uint32_t, const void*, uint32_t) override { return kDpOk; }
  DpResult GetSessionDesc(void*, uint32_t*) override { return kEFail; }
  DpResult SetSessionDesc(const DpSessionDesc*, uint32_t) override { return kEFail; }
  DpResult SetPlayerData(uint32_t, const void*, uint32_t, uint32_t) override { return kDpOk; }
};

class ScriptedDirectPlay : public GameDirectPlaySession {
 public:
  void Adopt(DirectPlayService* service) {
    directPlay_ = new DirectPlayObject;
    directPlay_->AdoptService(service);
    CreatePlayerObjects();
    player_->CreateOwnPlayer("G", nullptr, nullptr, 0, 0);
  }
};

TEST(DrainReceiveQueue, TheBufferGrowsToEachLargerMessageAndTinyMessagesAreDropped) {
  ASSERT_EQ(AllocGameData(), 1);
  ResetNetDropCount();
  NetMachine machine;
  SetNetEventSender(RecordNetEvent);
  machine.session.SetNetEventWindow(&machine, 2026);
  ScriptedService* service = new ScriptedService;
  service->script = {Fields(OVCMSG_GAME_OVER, {}, 4), Bytes{1, 0}, Fields(OVCMSG_GAME_OVER, {}, 4),
                     Fields(OVCMSG_SETSLOTID, {2}, 8)};
  ScriptedDirectPlay* dp = new ScriptedDirectPlay;
  dp->Adopt(service);
  machine.session.dpSession = dp;
  DrainReceiveQueue(&machine.session);
  // First an empty buffer, then exactly 4 bytes; the 2-byte message fits; the 8-byte one grows it.
  EXPECT_EQ(service->offered, (std::vector<uint32_t>{0, 4, 4, 4, 4, 8, 8}));
  EXPECT_EQ(machine.Count(OVCMSG_GAME_OVER), 2);
  EXPECT_EQ(machine.Count(OVCMSG_SETSLOTID), 1);
  EXPECT_EQ(machine.session.ownSlot, 2);
  EXPECT_EQ(GetNetDropCount(), 1);
  machine.session.CloseGameSession();
  SetNetEventSender(nullptr);
  FreeGameData();
}

TEST(NetEvents, HandlersGetTheValueAndPayloadAndTheRefusalClosesTheSession) {
  static int seen = -1;
  static intptr_t payload = 0;
  SetNetEventHandler(OVCMSG_TURN_PHASE, [](int value, intptr_t p) {
    seen = value;
    payload = p;
    return 0;
  });
  int state = 0x07040002;
  DispatchNetEvent(OVCMSG_TURN_PHASE | (0x1234u << 16), (intptr_t)&state);
  EXPECT_EQ(seen, 0x1234);
  EXPECT_EQ(*(const int*)payload, 0x07040002);
  SetNetEventHandler(OVCMSG_TURN_PHASE, nullptr);
  seen = -1;
  DispatchNetEvent(OVCMSG_TURN_PHASE, 0);
  EXPECT_EQ(seen, -1);
  DispatchNetEvent(0, 0);      // no such event
  DispatchNetEvent(0xFFFF, 0);

  GameSession session;
  session.CreateSessionObjects();
  ASSERT_NE(session.dpSession, nullptr);
  ClearRecordedMessageBoxes();
  DispatchNetEvent(OVCMSG_REJECTPLAYER, 0);
  EXPECT_EQ(session.dpSession, nullptr);
  EXPECT_EQ(session.thread, nullptr);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "");
  EXPECT_EQ(GetRecordedMessageBoxes()[0].type & 0x1000u, 0x1000u);
}

}  // namespace
