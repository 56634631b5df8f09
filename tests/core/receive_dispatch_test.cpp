// receive_dispatch_test.cpp -- what the receive side does with messages: malformed, spoofed
// and misdirected ones are dropped with no event, a short slot table reads "----", the drain's
// buffer grows to each message's exact size, and the events reach their handlers.
#include "network/receive_dispatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/game_conditions.h"
#include "display/game_state.h"
#include "game/game_tables.h"
#include "game/parameter_files.h"
#include "graphics/program_folder.h"
#include "game/labels.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "network/game_session.h"
#include "network/net_play.h"
#include "network/play_mode.h"
#include "network/relay_hooks.h"
#include "support/sjis_text.h"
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

GameSession* g_hostSession = nullptr;  // the host's session of the fixture's game

class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    ClearGameOverFlag();  // a game that ended in a test before would stop the host's phases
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
    g_hostSession = &M(0)->session;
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
  int drops;      // how many machines refuse it (a guest's message the host refuses never
                  // reaches the other guest: the host does not pass it on)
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

// A computer-run order from the host: a move of party 0 to (x, y), loading into `carrier`.
Bytes ThinkOrder(int type, int x, int y, int carrier) {
  Bytes m(kNetThinkOrderSize, 0);
  PutNetMessageId(m.data(), OVCMSG_THINK_ORDER);
  PutLe16(m.data(), 16 + 42, (uint16_t)type);
  PutLe16(m.data(), 16 + 20, 255);
  PutLe16(m.data(), 16 + 30, (uint16_t)x);
  PutLe16(m.data(), 16 + 32, (uint16_t)y);
  PutLe16(m.data(), 16 + 44, (uint16_t)x);
  PutLe16(m.data(), 16 + 46, (uint16_t)y);
  PutLe16(m.data(), 16 + 48, (uint16_t)carrier);
  return m;
}

// A chat line of `senderSlot` whose text begins with `digit`.
Bytes Chat(int senderSlot, char digit) {
  Bytes m = Fields(OVCMSG_CHATDATA, {0x0000000F | ((uint32_t)senderSlot << 16)}, kNetChatSize);
  m[8] = (uint8_t)digit;
  memcpy(m.data() + 9, "G>hello", 7);
  return m;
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
      {"a host's turn message from a guest", 1, 0, Fields(OVCMSG_TURN_PHASE, {0, 0, 0x07040002, 0}, 20), 1},
      {"a game over from a guest", 2, 0, Fields(OVCMSG_GAME_OVER, {}, 4), 1},
      {"a slot grant from a guest", 1, 0, Fields(OVCMSG_SETSLOTID, {2}, 8), 1},
      {"chat from a guest in the host's name", 2, 0, Chat(0, '0'), 1},
      {"chat from a guest in another guest's name", 2, 0, Chat(1, '1'), 1},
      {"chat in another slot's colour", 2, 0, Chat(2, '1'), 1},
      {"a departure of another slot", 2, 1, Fields(OVCMSG_DISCCONECT, {1}, 8), 1},
      {"a departure of another guest told to all", 2, 0, Fields(OVCMSG_DISCCONECT, {1}, 8), 1},
      {"a departure of the host from a guest", 2, 0, Fields(OVCMSG_DISCCONECT, {0}, 8), 1},
      {"a replenishment for a nation the guest does not hold", 1, 1,
       Fields(OVCMSG_REPLENISHMENT, {0, 0, 0, 3, 81, 3}, 28), 1},
      {"a computer order moving off the map", 0, 0, ThinkOrder(0, 48, 3, 255), 2},
      {"a computer order loading into party 200", 0, 0, ThinkOrder(5, 3, 3, 200), 2},
      {"a block with no transfer", 0, 0, Fields(OVCMSG_FILETRANSFER_DATA, {0, 0, 10240}, 16 + 10240), 2},
      {"a raised-only event id", 0, 0, Fields(OVCMSG_APP_FILETRANSFER, {}, 8), 2},
  };
  ExpectDropped(*game, cases, sizeof cases / sizeof cases[0]);
  // Nothing of them reached the tables of the session.
  EXPECT_EQ(M(0)->session.CountConnectedSlots(), 3);
  EXPECT_EQ(M(0)->session.slotLeft[1], 0);
  EXPECT_EQ(M(1)->session.slotLeft[0], 0);
  EXPECT_EQ(M(1)->session.ownSlot, 1);
  EXPECT_EQ(M(2)->session.phase, kNetPhaseConnected);
}

// A guest's choice, named as the conditions dialog names it (the nation's name, the chosen
// type's own name); with `ownLists` the weapon lists are not the chosen type's.
Bytes Choice(int slot, int nation, int type, int funds = 5000, int ownLists = 0, int alliance = 0) {
  static const char* const kNationNames[] = {"NONE", "BLUE", "RED", "GREEN", "YELLOW"};
  NetPlayerSettings p = {};
  p.slot = slot;
  p.nation = nation;
  p.alliance = alliance;
  p.productionType = type;
  p.funds = funds;
  memcpy(p.weapons, GetProductionTypeTable()[type < kProductionTypeCount ? type : 0].lists, sizeof p.weapons);
  if (ownLists) p.weapons[1][0] = 250;
  char typeName[kConditionNameSize];
  GetProductionTypeName(type, typeName);
  SjisCopy(p.productionTypeName, sizeof p.productionTypeName, typeName);
  SjisCopy(p.nationName, sizeof p.nationName, kNationNames[nation >= 1 && nation <= kNationCount ? nation : 0]);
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
  GetGameHeader()->productionTypeChangeable = 1;  // a choice carries its type's lists
  SetProgramFolder(nullptr);
  GameSession& host = M(0)->session;
  NetSettingsBlock block = {};
  block.turnSlot = 1;
  block.game.turnLimit = 20;
  block.game.unitLimit = 40;
  block.players[0].nation = 1;  // the host holds BLUE; BLUE, RED and GREEN take part
  const int controllers[4] = {kControllerNetSlot0, kControllerComputer, kControllerComputer, kControllerNone1};
  for (int n = 0; n < 4; ++n) block.game.controller[n] = controllers[n];
  for (int n = 0; n < 3; ++n) block.game.alliance[n] = 1 << n;  // nobody allied
  NetSettingsBlock typeBeyond = block;
  typeBeyond.players[0].productionType = 10;
  NetSettingsBlock typeEmpty = block;
  typeEmpty.game.productionType[1] = 12;
  const Bytes types = Fields(OVCMSG_PRODUCTION_TYPES, {}, kNetProductionTypesSize);
  const Hostile early[] = {
      {"a settings block before the map was chosen", 0, 0, Settings(OVCMSG_GAMESETTING_GAME, block), 2},
      {"a choice before the map was chosen", 1, 1, Choice(1, 2, 0), 1},
      {"production types before the map was chosen", 0, 0, types, 2},
      {"production types from a guest", 1, 0, types, 1},
  };
  const Hostile choosing[] = {
      {"a choice out of turn", 2, 1, Choice(2, 3, 0), 1},
      {"a choice of no nation", 1, 1, Choice(1, 0, 0), 1},
      {"a choice of a nation that takes no part", 1, 1, Choice(1, 4, 0), 1},
      {"a choice of the nation the host holds", 1, 1, Choice(1, 1, 0), 1},
      {"a choice of a production type not offered", 1, 1, Choice(1, 2, 10), 1},
      {"a choice of a budget beyond the dialog's", 1, 1, Choice(1, 2, 0, kConditionMaxFunds + 1), 1},
      {"a choice of no budget", 1, 1, Choice(1, 2, 0, 0), 1},
      {"a choice whose lists are not its type's", 1, 1, Choice(1, 2, 0, 5000, 1, 0x02), 1},
      // A guest's alliance boxes are disabled: it sends back the host's.
      {"a choice allied with a nation the host did not ally", 1, 1, Choice(1, 2, 0, 5000, 0, 0x06), 1},
      {"a choice without the alliance the host set", 1, 1, Choice(1, 2, 0, 5000, 0, 0x00), 1},
      {"a settings block with a type position not offered", 0, 0, Settings(OVCMSG_GAMESETTING_GAME, typeBeyond), 2},
      {"a start with a production type not offered", 0, 0, Settings(OVCMSG_GAMESETTING_NEXT, typeEmpty), 2},
  };
  ExpectDropped(*game, early, sizeof early / sizeof early[0]);
  ASSERT_EQ(host.SendNextMapSelect(), kDpOk);  // phase 2 on every machine: the nations are chosen
  game->Drain();
  host.settings = block;
  // A refused choice leaves nothing of itself anywhere on the host: not in its settings (the
  // alliances among them) and not in the nation table the settings become.
  const uint8_t* settings = reinterpret_cast<const uint8_t*>(&host.settings);
  const uint8_t* nations = reinterpret_cast<const uint8_t*>(GetNationTable());
  const Bytes settingsBefore(settings, settings + sizeof host.settings);
  const Bytes nationsBefore(nations, nations + kNationCount * sizeof(NationRecord));
  ExpectDropped(*game, choosing, sizeof choosing / sizeof choosing[0]);
  EXPECT_EQ(host.settings.players[1].nation, 0);
  EXPECT_EQ(host.settings.turnSlot, 1);
  EXPECT_EQ(memcmp(settings, settingsBefore.data(), settingsBefore.size()), 0) << "the host's settings";
  EXPECT_EQ(memcmp(nations, nationsBefore.data(), nationsBefore.size()), 0) << "the nation table";
  // The same choice in turn, with the host's alliances, passes, and the turn moves on.
  ResetNetDropCount();
  Bytes good = Choice(1, 2, 0, 5000, 0, 0x02);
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
      {"production types after the start", 0, 0, types, 2},
  };
  ExpectDropped(*game, late, sizeof late / sizeof late[0]);
}

// A network game in play on the host's tables (which the guests share in this process): nation 2
// (slot 1) acts in its action phase; it holds party 41 and army base 5, which builds ground
// weapons; nation 3 (slot 2) holds party 81 and site 6.
void SetUpGameInPlay() {
  SetLocalGame(0);
  SetGameRunState(2);
  GameHeader* h = GetGameHeader();
  h->nationInCharge = 2;
  h->phase = kPhaseAction;
  h->turn = 3;
  h->unitLimit = kPartySlotsPerNation;
  for (int n = 1; n <= kNationCount; ++n) {
    NationRecord* nation = GetNation(n);
    nation->controller = (u8)(kControllerNetSlot0 + n - 1);
    nation->turnOfFall = 0;
    nation->funds = 100000;
    nation->marketRate = 100;
    memset(nation->producible, kNoIndex, sizeof nation->producible);
  }
  GetWeaponTable()[10].price = 50;  // costs 500
  GetWeaponTable()[20].price = 80;
  GetWeaponTable()[20].supplyFlags = 0x02;  // replenished while stored
  GetWeaponTable()[20].replenishAmount = 4;
  GetNation(2)->producible[0][0] = 20;  // an aircraft
  GetNation(2)->producible[1][0] = 10;  // a ground weapon
  for (int i = 0; i < kPartyCount; ++i) GetParty(i)->weapon = kNoIndex;
  for (int i = 0; i < kSiteCount; ++i) GetSite(i)->kind = kSiteFree;
  for (int i = 0; i < kHexCount; ++i) {  // fog off: every nation sees every hex
    GetHexTable()[i].party = kNoIndex;
    GetHexTable()[i].site = kNoIndex;
    GetHexTable()[i].sightMask = 0x0F;
  }
  for (int p : {41, 81}) {
    PartyRecord* party = GetParty(p);
    party->weapon = 10;
    party->x = (u8)(p / 10);
    party->y = 5;
    memset(party->labelSlots, kNoIndex, sizeof party->labelSlots);
    GetHexCell(party->x, party->y)->party = (u8)p;
  }
  for (int i : {5, 6}) {
    SiteRecord* site = GetSite(i);
    site->kind = kSiteArmyBase;
    site->owner = (u8)(i - 3);
    site->x = (u8)i;
    site->y = 9;
    site->capacity = 4;
    site->productionMask = 2;
    memset(site->stored, kNoIndex, sizeof site->stored);
    GetHexCell(site->x, site->y)->site = (u8)i;
  }
  ClearAllLabels();
}

Bytes Request(int id, uint32_t packedOrValue) { return Fields(id, {0, 0, packedOrValue}, 16); }

Bytes UnitOrderRequest(int party, int nation, int mode = kModeMove) {
  NetUnitOrder order = {(u8)party, (u8)nation, 4, 5, 4, 5, 4, 6, 2, (u8)mode, 255, 0, 255, 255, 0, 7};
  Bytes m(kNetUnitOrderSize, 0);
  PutNetMessageId(m.data(), OVCMSG_UNIT_ORDER_REQUEST);
  WriteNetUnitOrder(order, m.data() + 16);
  return m;
}

Bytes Production(int id, int site, int weapon, int nation) {
  return Fields(id, {0, 0, 0, (uint32_t)site, (uint32_t)weapon, (uint32_t)nation}, kNetProductionSize);
}

Bytes LabelRequest(int kind, int row, int target, const char* comment = "x") {
  NetLabelEdit edit = {(u8)kind, (u8)row, (u8)target, "", 0, 0, 255, 255, 0};
  memcpy(edit.comment, comment, strnlen(comment, sizeof edit.comment));
  Bytes m(kNetLabelEditSize, 0);
  PutNetMessageId(m.data(), OVCMSG_LABEL_EDIT_REQUEST);
  WriteNetLabelEdit(edit, m.data() + 16);
  return m;
}

struct HostileInPlay {
  const char* name;
  int from;       // machine index
  uint32_t to;    // 0 all, 1 the host
  Bytes message;
  int phase;      // the host's phase when it arrives
  void (*prepare)() = nullptr;  // what else the tables hold then (undone after the case)
  int inCharge = 2;             // the nation whose turn it is
};

// The tables of the cases that need more than the game in play.
void NoFundsForOne() { GetNation(2)->funds = 499; }           // a weapon 10 costs 500
void AtTheUnitLimit() {
  GetGameHeader()->unitLimit = 1;  // party 41 is nation 2's one party
}
void SiteFull() { memset(GetSite(5)->stored, 0, 4); }  // four stored parties (slot 0 of nation 1)
void PartyActed() { GetParty(41)->flags = kPartyActed; }
// Party 41, an aircraft of strength 3, stored in its replenishing base on nation 2's hex; and
// party 81 the same for nation 3.
void StoredAircraft() {
  for (int p : {41, 81}) {
    PartyRecord* party = GetParty(p);
    party->weapon = 20;
    party->strength = 3;
    party->flags = kPartyStored | kPartyStoredReplenishing;
    GetHexCell(party->x, party->y)->owner = (u8)GetPartyNation(p);
  }
}

// The host's own replenishment pass in nation 2's replenishment phase of this turn, which offers
// its stored aircraft to their owners at the other machines.
void HostOffersReplenishment() {
  GameHeader* h = GetGameHeader();
  const u8 phase = h->phase;
  h->phase = kPhaseReplenish;
  GameSession* before = GetGameSession();
  SetCurrentGameSession(g_hostSession);
  RunPhase(kPhaseReplenish);
  SetCurrentGameSession(before);
  h->phase = phase;
}
void StoredAircraftOffered() {
  StoredAircraft();
  HostOffersReplenishment();
}
// Offered in the turn before this one, and not taken then.
void StoredAircraftOfferedLastTurn() {
  StoredAircraftOffered();
  ++GetGameHeader()->turn;
}
// Offered when the funds paid for three planes; the funds have grown since.
void StoredAircraftOfferedThree() {
  StoredAircraft();
  GetNation(2)->funds = 3 * 80;
  HostOffersReplenishment();
  GetNation(2)->funds = 1000;
}
// Requests that are well formed and come from their own slot, but ask for what the tables do
// not allow: dropped by the receiver's handler, logged once, and nothing of them is applied or
// passed on.
TEST_F(Dispatch, RequestsTheTablesRefuseAreDroppedAndChangeNothing) {
  InstallNetPlayHooks();
  SetUpGameInPlay();
  for (auto& m : game->machines) m->dispatch = 1;
  const HostileInPlay cases[] = {
      {"an action phase ended with another nation's fall", 1, 1, Request(OVCMSG_TURN_PHASE_REQUEST, 0x00040032),
       kPhaseAction},
      {"a production phase ended in the action phase", 1, 1, Request(OVCMSG_TURN_PHASE_REQUEST, 0x00060002),
       kPhaseAction},
      {"an action phase ended in the production phase", 1, 1, Request(OVCMSG_TURN_PHASE_REQUEST, 0x00040002),
       kPhaseProduction},
      {"another nation's action phase ended", 2, 1, Request(OVCMSG_TURN_PHASE_REQUEST, 0x00040003), kPhaseAction},
      {"an order of a nation whose turn it is not", 2, 1, UnitOrderRequest(81, 3), kPhaseAction},
      {"an order outside the action phase", 1, 1, UnitOrderRequest(41, 2), kPhaseProduction},
      {"an order for an empty party slot", 1, 1, UnitOrderRequest(42, 2), kPhaseAction},
      {"a production in another nation's site", 1, 1, Production(OVCMSG_PRODUCTION_REQUEST, 6, 10, 2),
       kPhaseProduction},
      {"a production in an empty site row", 1, 1, Production(OVCMSG_PRODUCTION_REQUEST, 7, 10, 2),
       kPhaseProduction},
      {"a weapon the nation's lists do not hold", 1, 1, Production(OVCMSG_PRODUCTION_REQUEST, 5, 11, 2),
       kPhaseProduction},
      {"a weapon of a kind the site does not build", 1, 1, Production(OVCMSG_PRODUCTION_REQUEST, 5, 20, 2),
       kPhaseProduction},
      {"the host's production in a site of another owner", 0, 0, Production(OVCMSG_PRODUCTION, 6, 10, 2),
       kPhaseProduction},
      {"a label in another nation's row", 1, 1, LabelRequest(0, 24, 41), kPhaseAction},
      {"a victory label on another nation's party", 1, 1, LabelRequest(0, 12 + 8, 81), kPhaseAction},
      {"a victory label on another nation's site", 1, 1, LabelRequest(1, 12 + 8, 6), kPhaseAction},
      {"a unit label in a site row", 1, 1, LabelRequest(0, 12 + 4, 41), kPhaseAction},
      {"a unit label on an empty party slot", 1, 1, LabelRequest(0, 12, 42), kPhaseAction},
      {"a replenishment the rules refuse", 1, 1, Fields(OVCMSG_REPLENISHMENT, {0, 0, 0, 2, 41, 3}, 28),
       kPhaseAction},
      // What the production dialog would not have sent.
      {"a production in the action phase", 1, 1, Production(OVCMSG_PRODUCTION_REQUEST, 5, 10, 2), kPhaseAction},
      {"a production in another nation's turn", 1, 1, Production(OVCMSG_PRODUCTION_REQUEST, 5, 10, 2),
       kPhaseProduction, nullptr, 3},
      {"a production without the funds", 1, 1, Production(OVCMSG_PRODUCTION_REQUEST, 5, 10, 2), kPhaseProduction,
       NoFundsForOne},
      {"a production over the unit limit", 1, 1, Production(OVCMSG_PRODUCTION_REQUEST, 5, 10, 2), kPhaseProduction,
       AtTheUnitLimit},
      {"a production in a full site", 1, 1, Production(OVCMSG_PRODUCTION_REQUEST, 5, 10, 2), kPhaseProduction,
       SiteFull},
      // What a person's clicks and command window would not have sent.
      {"an order that ends the phase", 1, 1, UnitOrderRequest(41, 2, kModeEndPhase), kPhaseAction},
      {"an order of a party that acted", 1, 1, UnitOrderRequest(41, 2), kPhaseAction, PartyActed},
      // What the replenishment dialog would not have sent.
      {"a replenishment in the supply phase", 1, 1, Fields(OVCMSG_REPLENISHMENT, {0, 0, 0, 2, 41, 4}, 28),
       kPhaseSupply, StoredAircraft},
      {"a replenishment in another nation's turn", 1, 1, Fields(OVCMSG_REPLENISHMENT, {0, 0, 0, 2, 41, 4}, 28),
       kPhaseReplenish, StoredAircraft, 3},
      {"a replenishment of another nation's party", 1, 1, Fields(OVCMSG_REPLENISHMENT, {0, 0, 0, 2, 81, 4}, 28),
       kPhaseReplenish, StoredAircraft, 3},
      {"a replenishment of more planes than the weapon takes", 1, 1,
       Fields(OVCMSG_REPLENISHMENT, {0, 0, 0, 2, 41, 5}, 28), kPhaseReplenish, StoredAircraftOffered},
      {"a replenishment without the funds", 1, 1, Fields(OVCMSG_REPLENISHMENT, {0, 0, 0, 2, 41, 4}, 28),
       kPhaseReplenish, [] {
         StoredAircraftOffered();
         GetNation(2)->funds = 3 * 80;  // three planes, not four
       }},
  };
  std::vector<uint8_t> mapState(kMapStateBlockSize), force(kForceBlockSize);
  std::vector<uint8_t> inPlayMap(LockMapStateBlock(), LockMapStateBlock() + kMapStateBlockSize);
  std::vector<uint8_t> inPlayForce(LockForceBlock(), LockForceBlock() + kForceBlockSize);
  for (const HostileInPlay& c : cases) {
    memcpy(LockMapStateBlock(), inPlayMap.data(), inPlayMap.size());
    memcpy(LockForceBlock(), inPlayForce.data(), inPlayForce.size());
    GetGameHeader()->phase = (u8)c.phase;
    GetGameHeader()->nationInCharge = (u8)c.inCharge;
    if (c.prepare) c.prepare();
    memcpy(mapState.data(), LockMapStateBlock(), mapState.size());
    memcpy(force.data(), LockForceBlock(), force.size());
    for (auto& m : game->machines) m->events.clear();
    ResetNetDropCount();
    ASSERT_EQ(M(c.from)->session.SendGameMessage(c.to, c.message.data(), (uint32_t)c.message.size()), kDpOk)
        << c.name;
    game->Drain();
    EXPECT_EQ(GetNetDropCount(), c.to == 1 ? 1 : 2) << c.name;
    EXPECT_EQ(memcmp(mapState.data(), LockMapStateBlock(), mapState.size()), 0) << c.name << ": the map state";
    EXPECT_EQ(memcmp(force.data(), LockForceBlock(), force.size()), 0) << c.name << ": the parties";
    size_t passedOn = 0;  // what the host sent on (the guests' events)
    for (int g = 1; g <= 2; ++g)
      if (g != c.from && c.from != 0) passedOn += M(g)->events.size();
    EXPECT_EQ(passedOn, 0u) << c.name;
  }
  RemoveNetPlayHooks();
  SetLocalGame(1);
  SetGameRunState(0);
}

// The same kinds of request, allowed by the tables: applied on the host and passed on to all.
TEST_F(Dispatch, RequestsTheTablesAllowAreAppliedAndPassedOn) {
  InstallNetPlayHooks();
  SetUpGameInPlay();
  M(0)->dispatch = 1;
  GetGameHeader()->phase = kPhaseProduction;
  const Bytes production = Production(OVCMSG_PRODUCTION_REQUEST, 5, 10, 2);
  ASSERT_EQ(M(1)->session.SendGameMessage(1, production.data(), kNetProductionSize), kDpOk);
  const Bytes label = LabelRequest(0, 12, 81);  // nation 2 follows an enemy party
  ASSERT_EQ(M(1)->session.SendGameMessage(1, label.data(), kNetLabelEditSize), kDpOk);
  const Bytes end = Request(OVCMSG_TURN_PHASE_REQUEST, 0x00060002);
  ASSERT_EQ(M(1)->session.SendGameMessage(1, end.data(), kNetTurnPhaseRequestSize), kDpOk);
  game->Drain();
  EXPECT_EQ(GetNetDropCount(), 0);
  EXPECT_NE(GetParty(40)->weapon, kNoIndex) << "the first free slot of nation 2 took the produced party";
  EXPECT_EQ(GetSite(5)->stored[0], 40);
  EXPECT_EQ(GetLabelTable()[12].target, 81 + 1);
  EXPECT_EQ(GetGameHeader()->nationInCharge, 3) << "the host ended nation 2's production phase";
  for (int g = 1; g <= 2; ++g) {
    EXPECT_EQ(M(g)->Count(OVCMSG_PRODUCTION), 1) << g;
    EXPECT_EQ(M(g)->Count(OVCMSG_LABEL_EDIT), 1) << g;
    EXPECT_GE(M(g)->Count(OVCMSG_TURN_PHASE), 1) << g;
  }
  RemoveNetPlayHooks();
  SetLocalGame(1);
  SetGameRunState(0);
}

// The owner's answer to its replenishment dialog reaches the host in the replenishment phase or,
// as the host steps on through the phases that run by themselves, in a later phase of the same
// nation's turn: applied and passed on either way.
TEST_F(Dispatch, AReplenishmentIsAppliedFromTheNationsReplenishmentPhaseOn) {
  InstallNetPlayHooks();
  SetUpGameInPlay();
  M(0)->dispatch = 1;
  int turn = 3;
  for (int phase : {kPhaseReplenish, kPhaseNothing, kPhaseAction, kPhaseProduction}) {
    StoredAircraft();
    GetNation(2)->funds = 1000;
    GetGameHeader()->turn = (u8)turn++;  // the pass offers a party once a turn
    HostOffersReplenishment();           // in the nation's replenishment phase
    GetGameHeader()->phase = (u8)phase;
    for (auto& m : game->machines) m->events.clear();
    const Bytes answer = Fields(OVCMSG_REPLENISHMENT, {0, 0, 0, 2, 41, 4}, 28);
    ASSERT_EQ(M(1)->session.SendGameMessage(1, answer.data(), kNetReplenishmentSize), kDpOk);
    game->Drain();
    EXPECT_EQ(GetNetDropCount(), 0) << "phase " << phase;
    EXPECT_EQ(GetParty(41)->strength, 7) << "phase " << phase;
    EXPECT_EQ((int)GetNation(2)->funds, 1000 - 4 * 80) << "phase " << phase;
    EXPECT_EQ(M(2)->Count(OVCMSG_REPLENISHMENT), 1) << "phase " << phase << ": passed on";
  }
  RemoveNetPlayHooks();
  SetLocalGame(1);
  SetGameRunState(0);
}

// ---- What a person's windows send, checked on the host ----

// A person's order as the guest's relay sends it: party `party` of `nation` standing at (x, y),
// moved to (destX, destY), closed with `mode` on the target party at (tx, ty).
Bytes PersonOrder(int party, int nation, int x, int y, int destX, int destY, int mode, int target, int tx, int ty) {
  const int moved = destX != x || destY != y;
  NetUnitOrder order = {(u8)party, (u8)nation, (u8)x,  (u8)y,  (u8)destX, (u8)destY, (u8)destX, (u8)destY,
                        (u8)(moved ? kOrderMoved : kOrderSelected), (u8)mode, (u8)target, 0, (u8)tx, (u8)ty, 0, 7};
  Bytes m(kNetUnitOrderSize, 0);
  PutNetMessageId(m.data(), OVCMSG_UNIT_ORDER_REQUEST);
  WriteNetUnitOrder(order, m.data() + 16);
  return m;
}

Bytes Replenishment(int party, int planes) {
  return Fields(OVCMSG_REPLENISHMENT, {0, 0, 0, (uint32_t)GetPartyNation(party), (uint32_t)party, (uint32_t)planes},
                kNetReplenishmentSize);
}

// A party of `weapon` at (x, y), full and unacted, standing in its cell (and no longer where it
// stood).
void PutParty(int index, int weapon, int x, int y) {
  PartyRecord* party = GetParty(index);
  if (IsOnMap(party->x, party->y) && GetHexCell(party->x, party->y)->party == index)
    GetHexCell(party->x, party->y)->party = kNoIndex;
  memset(party, 0, sizeof *party);
  party->weapon = (u8)weapon;
  party->strength = 10;
  party->x = (u8)x;
  party->y = (u8)y;
  party->fuel = 50;
  party->morale = 30;
  party->ammunition = 5;
  memset(party->cargo, kNoIndex, sizeof party->cargo);
  party->carrier = kNoIndex;
  memset(party->labelSlots, kNoIndex, sizeof party->labelSlots);
  GetHexCell(x, y)->party = (u8)index;
}

// The order cases' ground: plain hexes of the constant terrain table; weapon 10 a tank (hits
// ground next to it, boards transport planes), 11 artillery (indirect fire at ground up to 3
// hexes away), 30 a transport plane. Nation 2's tank 41 stands at (4, 5) with nation 3's party
// 81 on its right and nation 4's party 121 on its left; nobody is allied.
void OrderGround() {
  SetTerrainTable(GetConstantTerrainTable());
  for (int i = 0; i < kHexCount; ++i) GetHexTable()[i].terrain = kTerrainPlain;
  WeaponRecord* w = GetWeaponTable();
  w[10].altitude = 1;
  w[10].moveType = 1;
  w[10].speed = 3;
  w[10].attacks = 5;
  w[10].boardFlags = 0x04;
  w[10].arms[1] = WeaponArm{1, 0, 30, 20, 0, 0};
  w[11] = w[10];
  w[11].arms[1] = WeaponArm{3, 0, 30, 20, 1, 0};
  w[30].altitude = 0;
  w[30].weaponClass = 3;
  w[30].abilityFlags = kAbilityCarries;
  w[30].cargoCapacity = 2;
  for (int n = 1; n <= kNationCount; ++n) GetNation(n)->allianceBits = (u8)(1 << (n - 1));
  PutParty(41, 10, 4, 5);
  PutParty(81, 10, 5, 5);
  PutParty(121, 10, 3, 5);
}
void AlliedWithTheTarget() {
  OrderGround();
  GetNation(2)->allianceBits = GetNation(3)->allianceBits = 0x06;
}
void TargetUnseen() {  // fog on: nation 2's side sees the enemy on its left, not the one on its right
  OrderGround();
  GetGameHeader()->searchFlag = 1;
  GetHexCell(5, 5)->sightMask = 0x04;
}
void ArtilleryWithTargetsAtOneAndTwo() {  // 81 next to it, 121 two hexes away
  OrderGround();
  GetParty(41)->weapon = 11;
  GetHexCell(3, 5)->party = kNoIndex;
  PutParty(121, 10, 2, 5);
}
// Tank 41 and transport plane 42 stored in nation 2's air base at (5, 9); nation 3's transport
// plane 81 stored in its air base at (41, 9), 36 hexes away.
void AirBases() {
  OrderGround();
  GetHexCell(4, 5)->party = GetHexCell(5, 5)->party = GetHexCell(3, 5)->party = kNoIndex;
  GetParty(121)->weapon = kNoIndex;
  const int bases[2][4] = {{5, 5, 9, 2}, {6, 41, 9, 3}};  // site, x, y, owner
  for (const auto& b : bases) {
    SiteRecord* site = GetSite(b[0]);
    GetHexCell(site->x, site->y)->site = kNoIndex;
    site->kind = kSiteAirBase;
    site->x = (u8)b[1];
    site->y = (u8)b[2];
    GetHexCell(b[1], b[2])->terrain = kSiteAirBase;
    GetHexCell(b[1], b[2])->site = (u8)b[0];
  }
  const int stored[3][3] = {{41, 10, 5}, {42, 30, 5}, {81, 30, 6}};  // party, weapon, site
  for (const auto& p : stored) {
    const SiteRecord* site = GetSite(p[2]);
    PutParty(p[0], p[1], site->x, site->y);
    GetHexCell(site->x, site->y)->party = kNoIndex;  // stored, not standing on the hex
    GetParty(p[0])->flags = kPartyStored;
    GetSite(p[2])->stored[p[0] == 42 ? 1 : 0] = (u8)p[0];
  }
}
// AirBases, and nation 2's transport plane 43 stored in another of its air bases, site 7 at
// (20, 20): its own plane, with room, but not on the tank's hex.
void OwnPlaneInAnotherAirBase() {
  AirBases();
  SiteRecord* site = GetSite(7);
  GetHexCell(site->x, site->y)->site = kNoIndex;
  site->kind = kSiteAirBase;
  site->owner = 2;
  site->x = site->y = 20;
  GetHexCell(20, 20)->terrain = kSiteAirBase;
  GetHexCell(20, 20)->site = 7;
  PutParty(43, 30, 20, 20);
  GetHexCell(20, 20)->party = kNoIndex;
  GetParty(43)->flags = kPartyStored;
  site->stored[0] = 43;
}
// AirBases with the tank out of the base, standing on its edge at (5, 8): plane 42 is the
// base's one stored party.
void TankBesideTheAirBase() {
  AirBases();
  SiteRecord* base = GetSite(5);
  memset(base->stored, kNoIndex, sizeof base->stored);
  base->stored[0] = 42;
  PutParty(41, 10, 5, 8);
}
// AirBases with nations 2 and 3 allied and nation 3's transport plane 81 stored beside plane 42
// in nation 2's air base: a plane with room on the tank's hex, of another nation.
void AlliedPlaneInTheAirBase() {
  AirBases();
  GetNation(2)->allianceBits = GetNation(3)->allianceBits = 0x06;
  GetSite(6)->stored[0] = kNoIndex;
  PutParty(81, 30, 5, 9);
  GetHexCell(5, 9)->party = kNoIndex;  // stored, not standing on the hex
  GetParty(81)->flags = kPartyStored;
  GetSite(5)->stored[2] = 81;
}
// The same, with a tank whose board flags take no transport plane.
void TankThePlaneRefuses() {
  TankBesideTheAirBase();
  GetWeaponTable()[10].boardFlags = 0;
}
// OrderGround with a direct-fire gun of range 2 (weapon 12) in place of the tank.
void RangedGun() {
  OrderGround();
  WeaponRecord* w = GetWeaponTable();
  w[12] = w[10];
  w[12].arms[1] = WeaponArm{2, 0, 30, 20, 0, 0};
  GetParty(41)->weapon = 12;
}
// OrderGround with nation 4's party 121 two hexes to the tank's left: seen (fog is off) but
// beyond the tank's reach of 1, while party 81 beside it keeps the battle command enabled.
void EnemyBeyondReach() {
  OrderGround();
  PutParty(121, 10, 2, 5);
}
// OrderGround with tanks that merge and nation 2's tank 42 of strength 5 below tank 41.
void MergingTanks() {
  OrderGround();
  GetWeaponTable()[10].kindFlags |= kKindMerges;
  PutParty(42, 10, 4, 6);
  GetParty(42)->strength = 5;
}
// OrderGround with the tank away from everyone, at (10, 5).
void TankAlone() {
  OrderGround();
  PutParty(41, 10, 10, 5);
}
// MergingTanks with nation 3's tank 81 on the right weakened too: a partner in all but its
// nation.
void MergingTanksBesideAWeakForeignTank() {
  MergingTanks();
  GetParty(81)->strength = 5;
}
// MergingTanks with tank 41 away from its partner, at (10, 5).
void MergingTanksApart() {
  MergingTanks();
  PutParty(41, 10, 10, 5);
}
// Fog on; nations 2 and 3 allied: nation 4's party 121 on the tank's left is seen by nation 3
// alone.
void TargetSeenByAnAllyOnly() {
  OrderGround();
  GetGameHeader()->searchFlag = 1;
  GetNation(2)->allianceBits = GetNation(3)->allianceBits = 0x06;
  GetHexCell(3, 5)->sightMask = 0x04;
}
// Victory labels on buildings; nation 2's army base 5 stands at (5, 9).
void VictoryLabelsOnBuildings() {
  GetGameHeader()->victoryLabels = 1;
  GetGameHeader()->victoryLabelKind = 1;
}
// Victory labels off, with buildings as their kind: the label itself would fit, the switch alone
// refuses it.
void VictoryLabelsOffOnBuildings() {
  GetGameHeader()->victoryLabels = 0;
  GetGameHeader()->victoryLabelKind = 1;
}
void VictoryLabelPlaced() {
  VictoryLabelsOnBuildings();
  ASSERT_EQ(ApplySiteLabel(12 + 8, 5, "capital", 0, nullptr, 1), 1);
}
void VictoryLabelBreached() {
  VictoryLabelPlaced();
  GetLabelTable()[12 + 8].breached = 1;
}

// What each case leaves in the tables when the host applied it.
bool TargetHit(int party) { return GetParty(party)->strength < 10; }
bool EnemyLeftHit() { return TargetHit(121); }
bool EnemyRightHit() { return TargetHit(81); }
bool MovedDown() { return GetParty(41)->x == 4 && GetParty(41)->y == 6 && (GetParty(41)->flags & kPartyActed); }
bool Merged() { return GetParty(42)->strength == 10 && GetParty(41)->strength == 5; }
bool AboardOwnPlane() { return (GetParty(41)->flags & kPartyAboard) && GetParty(41)->carrier == 42; }
bool ReplenishedOnce() { return GetParty(41)->strength == 7 && GetNation(2)->funds == 1000 - 4 * 80; }
bool VictoryLabelOnOwnBase() {
  const LabelRecord& label = GetLabelTable()[12 + 8];
  return label.target == 5 && label.onMap && !label.breached;
}

// One request of guest 1 (slot 1, nation 2) to the host in a phase of nation 2's turn.
struct PersonRequest {
  Bytes message;
  int phase;
  int applied;  // 1 the host applies it and passes it on; 0 it drops and logs it
  const char* why = "an order the rules refuse";  // what the host's log gives as the drop's reason
};

// The label table's refusal of a label its boxes never let the person of that nation place.
constexpr const char* kTableRefuses = "a label the label table does not let the person place";

struct PersonRequestCase {
  const char* name;
  void (*prepare)();
  std::vector<PersonRequest> requests;  // sent one after the other
  bool (*applied)() = nullptr;          // what the applied requests left
};

// The map state, the parties and the host's settings block. The range search's queue is left
// out: it is the search's scratch, which every order rewrites and no rule reads between orders.
// (Its work grid is compared: every order leaves it reset, as each case starts.)
std::vector<uint8_t> TablesNow() {
  std::vector<uint8_t> tables(LockMapStateBlock(), LockMapStateBlock() + kMapStateBlockSize);
  std::fill(tables.begin() + kOffsetMoveQueue, tables.begin() + kOffsetPlaceLabelTable, 0);
  tables.insert(tables.end(), LockForceBlock(), LockForceBlock() + kForceBlockSize);
  const uint8_t* settings = reinterpret_cast<const uint8_t*>(&g_hostSession->settings);
  tables.insert(tables.end(), settings, settings + sizeof g_hostSession->settings);
  return tables;
}

NetTestGame* g_requestsGame = nullptr;  // the game RunGuestRequests runs its cases in

// Each case from the game in play as it stands (the tables, the sessions' phases and settings,
// no game over), in a turn of its own with nation 2 holding 1000: prepared, then its requests
// sent by guest 1 to the host one after the other, each in its phase. A request the host takes
// changes the tables and reaches guest 2 as the host passes it on; one it refuses is logged once
// with the reason of its row, leaves the tables byte for byte and reaches nobody.
void RunGuestRequests(NetTestGame& game, const PersonRequestCase* cases, size_t count) {
  g_requestsGame = &game;
  NetMachine* guest = game.machines[1].get();
  NetMachine* other = game.machines[2].get();
  std::vector<uint8_t> inPlayMap(LockMapStateBlock(), LockMapStateBlock() + kMapStateBlockSize);
  std::vector<uint8_t> inPlayForce(LockForceBlock(), LockForceBlock() + kForceBlockSize);
  std::vector<std::pair<int, NetSettingsBlock>> sessions;
  for (auto& m : game.machines) sessions.push_back({m->session.phase, m->session.settings});
  const int relayed[][2] = {{OVCMSG_UNIT_ORDER_REQUEST, OVCMSG_UNIT_ORDER},
                            {OVCMSG_LABEL_EDIT_REQUEST, OVCMSG_LABEL_EDIT},
                            {OVCMSG_REPLENISHMENT, OVCMSG_REPLENISHMENT},
                            {OVCMSG_PRODUCTION_REQUEST, OVCMSG_PRODUCTION},
                            {OVCMSG_TURN_PHASE_REQUEST, OVCMSG_TURN_PHASE},
                            {OVCMSG_GAMESETTING_DONE, OVCMSG_GAMESETTING_GAME}};
  int turn = GetGameHeader()->turn;
  for (size_t i = 0; i < count; ++i) {
    const PersonRequestCase& c = cases[i];
    memcpy(LockMapStateBlock(), inPlayMap.data(), inPlayMap.size());  // the header too
    memcpy(LockForceBlock(), inPlayForce.data(), inPlayForce.size());
    for (size_t m = 0; m < sessions.size(); ++m) {
      game.machines[m]->session.phase = sessions[m].first;
      game.machines[m]->session.settings = sessions[m].second;
    }
    ClearGameOverFlag();
    GetGameHeader()->turn = (u8)++turn;  // each case in a turn of its own
    GetNation(2)->funds = 1000;
    if (c.prepare) c.prepare();
    ResetWorkGrid(GetWorkGrid());  // as every order leaves it
    for (const PersonRequest& r : c.requests) {
      GetGameHeader()->phase = (u8)r.phase;
      const std::vector<uint8_t> before = TablesNow();
      for (auto& m : game.machines) m->events.clear();
      ResetNetDropCount();
      ASSERT_EQ(guest->session.SendGameMessage(1, r.message.data(), (uint32_t)r.message.size()), kDpOk) << c.name;
      game.Drain();
      const int id = (int)GetLe32(r.message.data(), 0);
      int passedOnId = -1;
      for (const auto& pair : relayed)
        if (pair[0] == id) passedOnId = pair[1];
      if (r.applied) {
        EXPECT_EQ(GetNetDropCount(), 0) << c.name;
        EXPECT_NE(TablesNow(), before) << c.name << ": applied";
        if (passedOnId == OVCMSG_TURN_PHASE)  // the new position, a fall's own message before it
          EXPECT_GE(other->Count(passedOnId), 1) << c.name << ": passed on";
        else
          EXPECT_EQ(other->Count(passedOnId), 1) << c.name << ": passed on";
      } else {
        EXPECT_EQ(GetNetDropCount(), 1) << c.name << ": dropped and logged";
        EXPECT_STREQ(GetLastNetDropReason(), r.why) << c.name << ": the check that refused it";
        EXPECT_TRUE(TablesNow() == before) << c.name << ": the tables";
        EXPECT_EQ(other->events.size(), 0u) << c.name << ": passed on";
      }
    }
    if (c.applied) {
      EXPECT_TRUE(c.applied()) << c.name;
    }
  }
  for (size_t m = 0; m < sessions.size(); ++m) {
    game.machines[m]->session.phase = sessions[m].first;
    game.machines[m]->session.settings = sessions[m].second;
  }
  ClearGameOverFlag();
  g_requestsGame = nullptr;
}

// Requests that the tables would allow but no person's window sends: an attack on what the
// battle command never marks, boarding what the boarding choice never offers, a second
// replenishment in one turn, victory labels the label table refuses, a move no party can make.
// Each is dropped and logged by the host with the reason of the check that refused it (so a row
// another check happens to catch does not stand for the one it names), changes nothing and is
// not passed on; the requests the windows do send beside them are applied and passed on.
TEST_F(Dispatch, RequestsNoPersonsWindowSendsAreDroppedAndTheirCounterpartsApplied) {
  InstallNetPlayHooks();
  SetUpGameInPlay();
  const TerrainRecord* terrain = GetTerrainTable();
  M(0)->dispatch = 1;  // the guests only record what the host passes on (their tables are the host's)
  const int A = kPhaseAction;
  const PersonRequestCase cases[] = {
      {"an attack on a party of an allied nation", AlliedWithTheTarget,
       {{PersonOrder(41, 2, 4, 5, 4, 5, kModeBattle, 81, 5, 5), A, 0}}},
      {"an attack on a party on a hex the nation's side does not see", TargetUnseen,
       {{PersonOrder(41, 2, 4, 5, 4, 5, kModeBattle, 81, 5, 5), A, 0}}},
      {"an enemy in reach attacked", AlliedWithTheTarget,
       {{PersonOrder(41, 2, 4, 5, 4, 5, kModeBattle, 121, 3, 5), A, 1}}, EnemyLeftHit},
      {"an enemy in sight attacked", TargetUnseen,
       {{PersonOrder(41, 2, 4, 5, 4, 5, kModeBattle, 121, 3, 5), A, 1}}, EnemyLeftHit},
      {"an indirect-fire attack on the next hex", ArtilleryWithTargetsAtOneAndTwo,
       {{PersonOrder(41, 2, 4, 5, 4, 5, kModeBattle, 81, 5, 5), A, 0}}},
      {"an indirect-fire attack after moving", ArtilleryWithTargetsAtOneAndTwo,
       {{PersonOrder(41, 2, 4, 5, 4, 6, kModeBattle, 121, 2, 5), A, 0}}},
      {"an indirect-fire attack two hexes away", ArtilleryWithTargetsAtOneAndTwo,
       {{PersonOrder(41, 2, 4, 5, 4, 5, kModeBattle, 121, 2, 5), A, 1}}, EnemyLeftHit},
      {"a tank next to the enemy attacks", OrderGround,
       {{PersonOrder(41, 2, 4, 5, 4, 5, kModeBattle, 81, 5, 5), A, 1}}, EnemyRightHit},
      // Refused by the closing check and again by the battle's own range test: either one alone holds it.
      {"an attack on a seen enemy beyond the tank's reach", EnemyBeyondReach,
       {{PersonOrder(41, 2, 4, 5, 4, 5, kModeBattle, 121, 2, 5), A, 0}}},
      {"an attack on the enemy next to the tank with another beyond its reach", EnemyBeyondReach,
       {{PersonOrder(41, 2, 4, 5, 4, 5, kModeBattle, 81, 5, 5), A, 1}}, EnemyRightHit},
      {"boarding another nation's transport plane 36 hexes away", AirBases,
       {{PersonOrder(41, 2, 5, 9, 5, 9, kModeLoad, 81, 255, 255), A, 0}}},
      {"boarding the own transport plane in another air base", OwnPlaneInAnotherAirBase,
       {{PersonOrder(41, 2, 5, 9, 5, 9, kModeLoad, 43, 255, 255), A, 0}}},
      {"boarding the own transport plane in the same air base", AirBases,
       {{PersonOrder(41, 2, 5, 9, 5, 9, kModeLoad, 42, 255, 255), A, 1}}, AboardOwnPlane},
      {"boarding an allied nation's transport plane in the same air base", AlliedPlaneInTheAirBase,
       {{PersonOrder(41, 2, 5, 9, 5, 9, kModeLoad, 81, 255, 255), A, 0}}},
      {"boarding the own transport plane beside an allied nation's", AlliedPlaneInTheAirBase,
       {{PersonOrder(41, 2, 5, 9, 5, 9, kModeLoad, 42, 255, 255), A, 1}}, AboardOwnPlane},
      // A refused closing command after a move must not leave the move done in its place.
      {"boarding another nation's plane after moving into the air base", TankBesideTheAirBase,
       {{PersonOrder(41, 2, 5, 8, 5, 9, kModeLoad, 81, 5, 9), A, 0}}},
      {"boarding the own plane after moving into its air base", TankBesideTheAirBase,
       {{PersonOrder(41, 2, 5, 8, 5, 9, kModeLoad, 42, 5, 9), A, 1}}, AboardOwnPlane},
      {"boarding a plane whose board flags refuse the tank after moving", TankThePlaneRefuses,
       {{PersonOrder(41, 2, 5, 8, 5, 9, kModeLoad, 42, 5, 9), A, 0}}},
      {"boarding in place pointed at a hidden enemy", TargetUnseen,
       {{PersonOrder(41, 2, 4, 5, 4, 5, kModeLoad, 81, 5, 5), A, 0}}},
      {"an attack with no enemy in reach after a move", TankAlone,
       {{PersonOrder(41, 2, 10, 5, 10, 6, kModeBattle, 255, 10, 6), A, 0}}},
      {"a transform of a weapon that does not transform after a move", OrderGround,
       {{PersonOrder(41, 2, 4, 5, 4, 6, kModeTransform, 255, 255, 255), A, 0}}},
      {"a stow with no site after a move", OrderGround,
       {{PersonOrder(41, 2, 4, 5, 4, 6, kModeStow, 255, 255, 255), A, 0}}},
      {"a direct-fire attack after a move", OrderGround,
       {{PersonOrder(41, 2, 4, 5, 4, 6, kModeBattle, 121, 3, 5), A, 1}}, EnemyLeftHit},
      {"a ranged-fire attack after a move", RangedGun,
       {{PersonOrder(41, 2, 4, 5, 4, 6, kModeBattle, 121, 3, 5), A, 0}}},
      {"an attack on a party only an ally sees", TargetSeenByAnAllyOnly,
       {{PersonOrder(41, 2, 4, 5, 4, 5, kModeBattle, 121, 3, 5), A, 0}}},
      {"a merge with the own weakened tank next to it", MergingTanks,
       {{PersonOrder(41, 2, 4, 5, 4, 5, kModeMerge, 42, 4, 6), A, 1}}, Merged},
      // The two merges below are refused by the closing check and again by the merge's own
      // partner test: either one alone holds them.
      {"a merge with another nation's weakened tank", MergingTanksBesideAWeakForeignTank,
       {{PersonOrder(41, 2, 4, 5, 4, 5, kModeMerge, 81, 5, 5), A, 0}}},
      {"a merge with no partner next to where the party moved", MergingTanksApart,
       {{PersonOrder(41, 2, 10, 5, 10, 6, kModeMerge, 255, 10, 6), A, 0}}},
      {"a replenishment the host's pass did not offer", StoredAircraft,
       {{Replenishment(41, 4), A, 0, "a replenishment the replenishment phase did not offer"}}},
      {"a replenishment of more planes than the pass offered", StoredAircraftOfferedThree,
       {{Replenishment(41, 4), A, 0, "a replenishment of more planes than offered"}}},
      {"the offered replenishment in the action phase", StoredAircraftOffered, {{Replenishment(41, 4), A, 1}},
       ReplenishedOnce},
      {"an untaken offer of the turn before answered", StoredAircraftOfferedLastTurn,
       {{Replenishment(41, 4), kPhaseReplenish, 0, "a replenishment the replenishment phase did not offer"}}},
      {"a second replenishment in one turn", StoredAircraftOffered,
       {{Replenishment(41, 4), kPhaseReplenish, 1},
        {Replenishment(41, 3), A, 0, "a second replenishment of a party in one turn"}},
       ReplenishedOnce},
      {"victory label 2 in a network game", VictoryLabelsOnBuildings, {{LabelRequest(1, 12 + 9, 5), A, 0, kTableRefuses}}},
      {"victory label 3 in a network game", VictoryLabelsOnBuildings, {{LabelRequest(1, 12 + 10, 5), A, 0, kTableRefuses}}},
      {"victory label 4 in a network game", VictoryLabelsOnBuildings, {{LabelRequest(1, 12 + 11, 5), A, 0, kTableRefuses}}},
      {"a victory label while victory labels are off", VictoryLabelsOffOnBuildings,
       {{LabelRequest(1, 12 + 8, 5), A, 0, kTableRefuses}}},
      {"a placed victory label placed again", VictoryLabelPlaced, {{LabelRequest(1, 12 + 8, 5), A, 0, kTableRefuses}}},
      {"a breached victory label placed again", VictoryLabelBreached, {{LabelRequest(1, 12 + 8, 5), A, 0, kTableRefuses}}},
      {"victory label 1 on the nation's own base", VictoryLabelsOnBuildings,
       {{LabelRequest(1, 12 + 8, 5), A, 1}}, VictoryLabelOnOwnBase},
      {"a move beyond the party's reach", OrderGround,
       {{PersonOrder(41, 2, 4, 5, 30, 30, kModeMove, 255, 255, 255), A, 0}}},
      {"a move to the next hex", OrderGround,
       {{PersonOrder(41, 2, 4, 5, 4, 6, kModeMove, 255, 255, 255), A, 1}}, MovedDown},
  };
  RunGuestRequests(*game, cases, sizeof cases / sizeof cases[0]);
  SetTerrainTable(terrain);
  RemoveNetPlayHooks();
  SetLocalGame(1);
  SetGameRunState(0);
}

// ---- Play and choice messages no window of a guest sends ----

// Nation 2's phase ends, with its own fall or without.
Bytes PhaseEnd(int code, int fall) { return Request(OVCMSG_TURN_PHASE_REQUEST, (uint32_t)code << 16 | fall << 4 | 2); }

// The victory labels as `labels` leaves them, in turn `turn`. Turn 9 is the reminder's; from
// turn 10 on, with victory labels on and nation 2's label 1 never placed, the end of its
// production phase carries its fall.
template <void (*labels)(), int turn>
void LabelsInTurn() {
  labels();
  GetGameHeader()->turn = (u8)turn;
}
void (*const VictoryLabelOverdue)() = LabelsInTurn<VictoryLabelsOnBuildings, 10>;
// Nation 2 fell in turn 10 by command, and the fall reached the other guest.
bool FellForItsVictoryLabel() {
  int told = 0;
  for (const RecordedEvent& e : g_requestsGame->machines[2]->events)
    told |= e.id == OVCMSG_TURN_PHASE && e.copy.size() == 4 && e.copy[0] == (2 << 4 | 2);
  return GetNation(2)->turnOfFall == 10 && GetNation(2)->conqueror == 0x80 && told;
}

// The nations are being chosen, slot 1's turn: the host holds nation 1; nations 1-3 take part,
// allied with nobody, in a game of 20 turns and 40 units; the offered production types are
// those loaded.
void ChoosingNations() {
  for (auto& m : g_requestsGame->machines) m->session.phase = kNetPhaseMapSelection;
  NetSettingsBlock& block = g_hostSession->settings;
  block = NetSettingsBlock{};
  block.turnSlot = 1;
  block.game.turnLimit = 20;
  block.game.unitLimit = 40;
  block.players[0].nation = 1;
  const int controllers[4] = {kControllerNetSlot0, kControllerComputer, kControllerComputer, kControllerNone1};
  for (int n = 0; n < 4; ++n) block.game.controller[n] = controllers[n];
  for (int n = 0; n < 3; ++n) block.game.alliance[n] = 1 << n;
}
// Slot 1's choice of nation 2 and production type 0, named `nation`, with the production-type
// name of type `typeName`.
Bytes NamedChoice(const char* nation, int typeName) {
  Bytes m = Choice(1, 2, 0, 5000, 0, 0x02);
  NetPlayerSettings p;
  ReadNetPlayerSettings(m.data() + 4, &p);
  char name[kConditionNameSize];
  GetProductionTypeName(typeName, name);
  memset(p.productionTypeName, 0, sizeof p.productionTypeName);
  memset(p.nationName, 0, sizeof p.nationName);
  SjisCopy(p.productionTypeName, sizeof p.productionTypeName, name);
  SjisCopy(p.nationName, sizeof p.nationName, nation);
  WriteNetPlayerSettings(p, m.data() + 4);
  return m;
}
// Slot 1 chose nation 2 as "RED" with production type 0 under its own name, on the host and in
// the block the host sent on.
bool ChoseRedOfTypeZero() {
  char typeName[kConditionNameSize];
  GetProductionTypeName(0, typeName);
  for (GameSession* s : {g_hostSession, &g_requestsGame->machines[2]->session}) {
    const NetPlayerSettings& p = s->settings.players[1];
    if (p.nation != 2 || std::string(p.nationName, strnlen(p.nationName, sizeof p.nationName)) != "RED" ||
        std::string(p.productionTypeName, strnlen(p.productionTypeName, sizeof p.productionTypeName)) != typeName)
      return false;
  }
  return true;
}

// The game is over; the results have not been shown yet, so it stays in progress.
void GameOver() { SetGameOverFlag(); }
void OrderGroundAtTheEnd() {
  OrderGround();
  GameOver();
}
void OfferedAtTheEnd() {
  StoredAircraftOffered();
  GameOver();
}
bool ProducedInSiteFive() { return GetSite(5)->stored[0] == 40 && GetParty(40)->weapon == 10; }
bool FollowsEnemyParty() { return GetLabelTable()[12].target == 81 + 1; }
bool TwentyByteComment() { return strlen(GetLabelTable()[12].comment) == 20; }

constexpr const char* kAfterTheEnd = "a request after the game is over";
constexpr const char* kFallNotCarried = "a fall the end of the phase does not carry";

// Messages of a guest's play and of its nation choice that no window of its sends, each beside
// what its window does send in their place: a fall its end of a phase does not carry, a nation
// choice without a name, anything after the game is over, a comment longer than the comment
// box takes. Each refused one is dropped and logged with the check that refused it, changes
// nothing and is not passed on; each counterpart is taken and passed on.
TEST_F(Dispatch, PlayMessagesNoWindowSendsAreDropped) {
  SetProgramFolder(DistFolder().c_str());
  ASSERT_EQ(LoadProductionTypes(), 1);  // types 0-9 are offered
  SetProgramFolder(nullptr);
  InstallNetPlayHooks();
  SetUpGameInPlay();
  M(0)->dispatch = 1;  // the guests only record what the host passes on (their tables are the host's)
  const int A = kPhaseAction, P = kPhaseProduction;
  const PersonRequestCase cases[] = {
      {"a fall with the end of the action phase", VictoryLabelOverdue,
       {{PhaseEnd(kRequestEndAction, 2), A, 0, kFallNotCarried}}},
      {"the end of the action phase with the victory label overdue", VictoryLabelOverdue,
       {{PhaseEnd(kRequestEndAction, 0), A, 1}}},
      {"a fall while victory labels are off", LabelsInTurn<VictoryLabelsOffOnBuildings, 10>,
       {{PhaseEnd(kRequestEndProduction, 2), P, 0, kFallNotCarried}}},
      {"a fall in the reminder's turn", LabelsInTurn<VictoryLabelsOnBuildings, 9>,
       {{PhaseEnd(kRequestEndProduction, 2), P, 0, kFallNotCarried}}},
      {"the end of the production phase in the reminder's turn", LabelsInTurn<VictoryLabelsOnBuildings, 9>,
       {{PhaseEnd(kRequestEndProduction, 0), P, 1}}},
      {"a fall with the victory label placed", LabelsInTurn<VictoryLabelPlaced, 10>,
       {{PhaseEnd(kRequestEndProduction, 2), P, 0, kFallNotCarried}}},
      {"a fall with the end of the production phase, the victory label overdue", VictoryLabelOverdue,
       {{PhaseEnd(kRequestEndProduction, 2), P, 1}}, FellForItsVictoryLabel},
      {"a choice without a nation name", ChoosingNations,
       {{NamedChoice("", 0), A, 0, "a nation name the conditions dialog refuses"}}},
      {"a choice whose nation name is blanks", ChoosingNations,
       {{NamedChoice(" \x81\x40 ", 0), A, 0, "a nation name the conditions dialog refuses"}}},
      {"a choice with its nation's name and its type's", ChoosingNations, {{NamedChoice("RED", 0), A, 1}},
       ChoseRedOfTypeZero},
      // Taken, with the name of the type chosen.
      {"a choice of type 0 under type 1's name", ChoosingNations, {{NamedChoice("RED", 1), A, 1}},
       ChoseRedOfTypeZero},
      {"a production after the game is over", GameOver,
       {{Production(OVCMSG_PRODUCTION_REQUEST, 5, 10, 2), P, 0, kAfterTheEnd}}},
      {"a production before the end", nullptr, {{Production(OVCMSG_PRODUCTION_REQUEST, 5, 10, 2), P, 1}},
       ProducedInSiteFive},
      {"an end of a phase after the game is over", GameOver, {{PhaseEnd(kRequestEndAction, 0), A, 0, kAfterTheEnd}}},
      {"an end of a phase before the end", nullptr, {{PhaseEnd(kRequestEndAction, 0), A, 1}}},
      {"an order after the game is over", OrderGroundAtTheEnd,
       {{PersonOrder(41, 2, 4, 5, 4, 6, kModeMove, 255, 255, 255), A, 0, kAfterTheEnd}}},
      {"an order before the end", OrderGround, {{PersonOrder(41, 2, 4, 5, 4, 6, kModeMove, 255, 255, 255), A, 1}},
       MovedDown},
      {"a label after the game is over", GameOver, {{LabelRequest(0, 12, 81), A, 0, kAfterTheEnd}}},
      {"a label before the end", nullptr, {{LabelRequest(0, 12, 81), A, 1}}, FollowsEnemyParty},
      {"a replenishment after the game is over", OfferedAtTheEnd, {{Replenishment(41, 4), A, 0, kAfterTheEnd}}},
      {"a replenishment before the end", StoredAircraftOffered, {{Replenishment(41, 4), A, 1}}, ReplenishedOnce},
      {"a comment of 21 bytes", nullptr,
       {{LabelRequest(0, 12, 81, "abcdefghijklmnopqrstu"), A, 0, "a comment longer than the comment box takes"}}},
      {"a comment of 20 bytes in ten double-byte characters", nullptr,
       {{LabelRequest(0, 12, 81, "\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0"), A,
         1}},
       TwentyByteComment},
  };
  RunGuestRequests(*game, cases, sizeof cases / sizeof cases[0]);
  RemoveNetPlayHooks();
  SetLocalGame(1);
  SetGameRunState(0);
}

TEST_F(Dispatch, WellFormedRequestsFromTheirOwnSlotPass) {
  M(0)->session.phase = kNetPhasePlay;  // a busy state is a message of play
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

// The host's session tables and busy masks, byte for byte.
Bytes HostSessionTables(const GameSession& s) {
  Bytes b;
  auto add = [&b](const void* p, size_t n) { b.insert(b.end(), (const uint8_t*)p, (const uint8_t*)p + n); };
  add(s.slotState, sizeof s.slotState);
  add(s.slotName, sizeof s.slotName);
  add(s.slotPlayerId, sizeof s.slotPlayerId);
  add(s.slotLeft, sizeof s.slotLeft);
  add(s.leftName, sizeof s.leftName);
  add(s.slotVersion, sizeof s.slotVersion);
  add(s.versionReported, sizeof s.versionReported);
  add(s.ping, sizeof s.ping);
  add(&s.settings, sizeof s.settings);
  const int32_t flags[] = {s.playerLeft, s.acceptingJoins, s.phase, s.ownSlot, s.open};
  add(flags, sizeof flags);
  const uint32_t busy[] = {GetLocalBusyMask(), GetRemoteBusyMask()};
  add(busy, sizeof busy);
  return b;
}

// A chat line of the guest in slot 1 with the text as it stands (the slot digit first).
Bytes ChatLine(const char* text) {
  Bytes m = Fields(OVCMSG_CHATDATA, {0x0000000F | (1u << 16)}, kNetChatSize);
  memcpy(m.data() + 8, text, strlen(text));
  return m;
}

Bytes Version(const char* text) {
  Bytes m = Fields(OVCMSG_VERSION, {1}, kNetVersionSize);
  memcpy(m.data() + 8, text, strlen(text));
  return m;
}

// What the host holds once it took a case.
bool SlotOneMarkedAndHeld(NetMachine& host) {
  return host.session.slotLeft[1] && host.session.slotState[1] == kNetSlotConnected && !host.Count(OVCMSG_DISCCONECT);
}
bool SlotOneFreed(NetMachine& host) {
  return host.session.slotState[1] == kNetSlotFree && host.Count(OVCMSG_DISCCONECT) == 1;
}
bool SlotOneBusy(NetMachine&) { return GetRemoteBusyMask() == 0x40000000u; }
bool VersionStored(NetMachine& host) { return std::string(host.session.slotVersion[1]) == "9.9"; }
bool LineShown(NetMachine& host) { return host.Count(OVCMSG_CHATDATA) == 1; }
// Slot 1 as the host holds a guest it has just given the slot, before its version came.
void JustJoined() {
  SjisCopy(g_hostSession->slotVersion[1], sizeof g_hostSession->slotVersion[1], "接続中");
  g_hostSession->versionReported[1] = 0;
}

enum { kToAll, kToHost, kToOtherGuest };

// A session message from the guest in slot 1 ("P2"), with the guest in slot 2 ("P3") beside it.
struct SessionCase {
  const char* name;
  int phase;    // every machine's session phase (the host takes players in phase 1 alone)
  int to;       // kToAll, kToHost, kToOtherGuest (the guest in slot 2)
  Bytes message;
  const char* why;                   // the check that refuses it; null: the host takes it
  bool (*taken)(NetMachine&) = nullptr;  // what the host holds once it took it
  int passedOn = 0;                  // the event the other guest gets once of it; 0: nothing at all
  void (*prepare)() = nullptr;
};

constexpr const char* kOneGuest = "a departure told to one other guest";
constexpr const char* kChatName = "a chat line in another player's name";

// Session messages no guest's window sends, beside what its windows do send, each on a game of
// its own. A refused one leaves the host's session tables and busy masks byte for byte as they
// were, raises nothing, reaches no other machine and is logged with the check that refused it;
// a taken one does what its row says and reaches the other guest as its row says.
TEST_F(Dispatch, SessionMessagesNoWindowSendsAreDropped) {
  const int L = kNetPhaseConnected, C = kNetPhaseMapSelection, P = kNetPhasePlay;  // lobby, choice, play
  const Bytes departure = Fields(OVCMSG_DISCCONECT, {1}, kNetDisconnectSize);
  const Bytes busy = Fields(OVCMSG_BUSY_STATE, {1, 0, 1}, kNetBusyStateSize);
  const SessionCase cases[] = {
      // A departure: to the host while it takes players, to all from the map choice on.
      {"a departure told to the other guest in the lobby", L, kToOtherGuest, departure, kOneGuest},
      {"a departure told to the other guest during play", P, kToOtherGuest, departure, kOneGuest},
      {"a departure told to all in the lobby: only marked, as told to the host", L, kToAll, departure, nullptr,
       SlotOneMarkedAndHeld},
      {"a departure told to the host in the lobby", L, kToHost, departure, nullptr, SlotOneMarkedAndHeld},
      {"a departure told to the host alone during play", P, kToHost, departure, nullptr, SlotOneFreed,
       OVCMSG_DISCCONECT},
      {"a departure told to all during play", P, kToAll, departure, nullptr, SlotOneFreed, OVCMSG_DISCCONECT},
      {"a departure told to all during the map choice", C, kToAll, departure, nullptr, SlotOneFreed,
       OVCMSG_DISCCONECT},
      // Busy: a guest's busy mask turns zero only at the start of play.
      {"a busy state in the lobby", L, kToHost, busy, "a busy state before play"},
      {"a busy state while the nations are chosen", C, kToHost, busy, "a busy state before play"},
      {"a busy state during play", P, kToHost, busy, nullptr, SlotOneBusy},
      // The version: once, when the guest has its slot (every guest here reported it then).
      {"a version reported again during play", P, kToHost, Version("9.9"), "a version reported again"},
      {"a version reported again in the lobby", L, kToHost, Version("9.9"), "a version reported again"},
      {"the version of a guest just given its slot", L, kToHost, Version("9.9"), nullptr, VersionStored,
       OVCMSG_SETSLOTDATA, JustJoined},
      // Chat: the line names its sender as the chat window writes it. The host's own check keeps
      // the line from its own list, the check of what it passes on from the other guest's: each
      // row fails without either one.
      {"a chat line in the host's name", L, kToAll, ChatLine("1HOST>hi"), kChatName},
      {"a chat line in the other guest's name", P, kToAll, ChatLine("1P3>hi"), kChatName},
      {"a chat line without the name", L, kToAll, ChatLine("1>hi"), kChatName},
      {"a chat line with the name cut short", L, kToAll, ChatLine("1P>hi"), kChatName},
      {"a chat line with the name run on", L, kToAll, ChatLine("1P22>hi"), kChatName},
      {"a chat line in the sender's name", L, kToAll, ChatLine("1P2>hi"), nullptr, LineShown, OVCMSG_CHATDATA},
      {"a chat line in the sender's name during play", P, kToAll, ChatLine("1P2>>hi"), nullptr, LineShown,
       OVCMSG_CHATDATA},
  };
  for (const SessionCase& c : cases) {
    TearDown();  // a game of its own
    SetUp();
    InstallNetPlayHooks();
    NetPlayHooks quiet = {[](const char*, int) {}, [] {}, [] {}};  // no notice closes a session here
    SetNetPlayHooks(&quiet);
    ResetNetPlayState();
    M(0)->dispatch = 1;  // the guests only record what reaches them
    for (auto& m : game->machines) m->session.phase = c.phase;
    M(0)->session.acceptingJoins = c.phase == kNetPhaseConnected;
    if (c.prepare) c.prepare();
    const Bytes before = HostSessionTables(M(0)->session);
    const uint32_t to = c.to == kToAll    ? kDpIdAllPlayers
                        : c.to == kToHost ? kDpIdServerPlayer
                                          : M(2)->session.Player()->GetOwnPlayerId();
    ASSERT_EQ(M(1)->session.SendGameMessage(to, c.message.data(), (uint32_t)c.message.size()), kDpOk) << c.name;
    game->Drain();
    if (c.why) {
      EXPECT_EQ(GetNetDropCount(), 1) << c.name << ": dropped and logged";
      EXPECT_STREQ(GetLastNetDropReason(), c.why) << c.name << ": the check that refused it";
      EXPECT_TRUE(HostSessionTables(M(0)->session) == before) << c.name << ": the host's tables";
      EXPECT_EQ(M(0)->events.size(), 0u) << c.name << ": raised on the host";
      EXPECT_EQ(M(2)->events.size(), 0u) << c.name << ": passed on";
    } else {
      EXPECT_EQ(GetNetDropCount(), 0) << c.name;
      EXPECT_TRUE(c.taken(*M(0))) << c.name << ": taken";
      if (c.passedOn) {
        EXPECT_EQ(M(2)->Count(c.passedOn), 1) << c.name << ": passed on once";
      } else {
        EXPECT_EQ(M(2)->events.size(), 0u) << c.name << ": passed on";
      }
    }
    RemoveNetPlayHooks();
    SetNetPlayHooks(nullptr);
  }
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
