// Production dialog: the cost rule, what the lists offer, adds and removes that move the funds by
// exactly the cost, every way of leaving without OK, the limits, the parties OK creates byte for
// byte, and the same production replayed by a receiving machine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/allocation_dialog.h"
#include "dialogs/production_dialog.h"
#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/economy.h"
#include "game/game_tables.h"
#include "game/production_rules.h"
#include "game/selection.h"
#include "network/play_mode.h"
#include "network/relay_hooks.h"
#include "tests/core/invariants.h"

namespace {

enum {
  kTank = 0,      // ground, price 150, class 6
  kInfantry = 1,  // ground, price 20, class 18
  kFree = 2,      // ground, price 0: never offered
  kFighter = 3,   // air, price 500
  kShip = 4,      // sea, price 300
  kSite = 7,
  kSiteX = 10,
  kSiteY = 12,
  kTurn = 5,
};

struct Relayed {
  std::string kind;
  int nation, site, weapon;
};
std::vector<Relayed> g_relayed;
int g_isHost = 1;

void RecordBroadcast(int nation, int site, int weapon) { g_relayed.push_back({"broadcast", nation, site, weapon}); }
void RecordRequest(int nation, int site, int weapon) { g_relayed.push_back({"request", nation, site, weapon}); }
int IsHostHook() { return g_isHost; }

// A network game in which this machine is the host (1) or a guest (0), every production relay
// recorded.
void RecordNetworkRelays(int host) {
  SetLocalGame(0);
  g_isHost = host;
  static SessionQueryHooks session = {nullptr, nullptr, IsHostHook};
  SetSessionQueryHooks(&session);
  static RelayHooks relay = {};
  relay.broadcastProduction = RecordBroadcast;
  relay.requestProduction = RecordRequest;
  SetRelayHooks(&relay);
}

void SetWeapon(int index, const char* name, int altitude, int weaponClass, int price, int fuel, int attacks) {
  WeaponRecord* w = GetWeaponTable() + index;
  memset(w, 0, sizeof *w);
  SetFieldText(w->name, sizeof w->name, name);
  w->altitude = (u8)altitude;
  w->weaponClass = (u8)weaponClass;
  w->price = (u16)price;
  w->fuel = (u16)fuel;
  w->attacks = (u8)attacks;
  w->kindFlags = kKindProducible;
}

std::string Bytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

std::string StatsImage() { return Bytes(GetTurnStatsTable(), sizeof(TurnStats) * kNationCount * kTurnStatsTurns); }

class ProductionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    Fill();
  }
  // The world of every test: nation 1's army base with one stored party, one more party on the
  // map, five weapons, a local game in the production phase of turn 5.
  static void Fill() {
    SetLocalGame(1);
    SetDisplayHooks(nullptr);
    SetRelayHooks(nullptr);
    SetSessionQueryHooks(nullptr);
    g_relayed.clear();
    g_isHost = 1;
    GameHeader* header = GetGameHeader();
    memset(header, 0, sizeof *header);
    header->turn = kTurn;
    header->nationInCharge = 1;
    header->phase = kPhaseProduction;
    header->unitLimit = 30;
    memset(GetTurnStatsTable(), 0, sizeof(TurnStats) * kNationCount * kTurnStatsTurns);
    for (int i = 0; i < kPartyCount; i++) Wipe(i);
    for (int i = 0; i < kSiteCount; i++) {
      memset(GetSiteTable() + i, 0, sizeof(SiteRecord));
      GetSiteTable()[i].kind = kSiteFree;
    }
    SetWeapon(kTank, "戦車", 1, 6, 150, 300, 8);
    SetWeapon(kInfantry, "歩兵", 1, 18, 20, 50, 3);
    SetWeapon(kFree, "無料", 1, 18, 0, 50, 3);
    SetWeapon(kFighter, "戦闘機", 0, 0, 500, 900, 4);
    SetWeapon(kShip, "駆逐艦", 2, 15, 300, 800, 6);
    NationRecord* nation = GetNation(1);
    memset(nation, 0, sizeof *nation);
    memset(nation->producible, kNoIndex, sizeof nation->producible);
    nation->funds = 10000;
    nation->marketRate = 120;
    nation->producible[0][0] = kFighter;
    nation->producible[1][0] = kTank;
    nation->producible[1][1] = kFree;
    nation->producible[1][2] = kInfantry;
    nation->producible[2][0] = kShip;
    // The army base: capacity 4, both service flags, one party of the nation stored.
    SiteRecord* site = GetSite(kSite);
    site->kind = kSiteArmyBase;
    site->owner = 1;
    site->x = kSiteX;
    site->y = kSiteY;
    site->capacity = 4;
    site->productionMask = 2;
    site->serviceFlags = 3;
    memset(site->stored, kNoIndex, sizeof site->stored);
    PutParty(0, kInfantry, 255, 255);
    site->stored[0] = 0;
    PutParty(1, kTank, 3, 3);  // on the map
    HexCell* cell = GetHexCell(kSiteX, kSiteY);
    cell->terrain = kSiteArmyBase;
    cell->owner = 1;
    cell->site = kSite;
    cell->party = kNoIndex;
    SelectHex(kSiteX, kSiteY, 0);
  }
  void TearDown() override {
    SetLocalGame(1);
    SetRelayHooks(nullptr);
    SetSessionQueryHooks(nullptr);
    FreeGameData();
  }
  static void Wipe(int index) {
    PartyRecord* p = GetParty(index);
    memset(p, 0, sizeof *p);
    p->weapon = kNoIndex;
  }
  static void PutParty(int index, int weapon, int x, int y) {
    PartyRecord* p = GetParty(index);
    memset(p, 0, sizeof *p);
    SetFieldText(p->name, sizeof p->name, "既存");
    p->weapon = (u8)weapon;
    p->strength = 10;
    p->x = (u8)x;
    p->y = (u8)y;
  }
  // A unit in slot `slot` that waits for allocation: off the map, flag 0x02.
  static void PutWaiting(int slot, int weapon, int experience) {
    PutParty(slot, weapon, kNoIndex, kNoIndex);
    PartyRecord* p = GetParty(slot);
    SetFieldText(p->name, sizeof p->name, "予備");
    p->experience = (u8)experience;
    p->flags = kPartyFlag2 | kPartyNoMoraleGain;
  }
  static s32 Funds() { return (s32)GetNation(1)->funds; }
  static int Open() { return OpenProduction(kSite, 1); }
};

TEST(ProductionCost, PriceTimesTenTimesMarketOverHundredTruncated) {
  struct Case {
    int price, market;
    s32 cost;
  } cases[] = {{150, 120, 1800}, {0, 100, 0}, {1, 70, 7}, {33, 33, 108}, {65535, 200, 1310700}, {7, 99, 69}};
  for (const Case& c : cases) EXPECT_EQ(CalcProductionCost(c.price, c.market), c.cost) << c.price << " " << c.market;
}

TEST(ProductionCategories, SeaThenAirThenGround) {
  struct Case {
    int mask, category;
  } cases[] = {{0, 255}, {1, 0}, {2, 1}, {3, 0}, {4, 2}, {5, 2}, {6, 2}, {7, 2}};
  for (const Case& c : cases) EXPECT_EQ(ChooseProductionCategory(c.mask), c.category) << c.mask;
}

TEST_F(ProductionTest, OpeningListsTheCategoryAndTheStoredParties) {
  ASSERT_EQ(Open(), kProductionGround);
  const ProductionState* state = GetProductionState();
  EXPECT_EQ(state->nationIndex, 0);
  EXPECT_EQ(state->capacity, 4);
  EXPECT_EQ(state->candidateCount, 2);  // the weapon of price 0 is skipped
  EXPECT_EQ(state->candidates[0].index, kTank);
  EXPECT_EQ(state->candidates[1].index, kInfantry);
  EXPECT_EQ(state->candidates[2].index, kNoIndex);
  EXPECT_EQ(state->stockCount, 1);
  EXPECT_EQ(state->baseCount, 1);  // two parties, one of them stored here
  EXPECT_EQ(GetProductionUnitCount(), 2);

  ProductionListItem items[kCandidateEntries];
  ASSERT_EQ(BuildProducibleItems(items), 2);
  EXPECT_STREQ(items[0].text, "戦車            \t  1800\t");
  EXPECT_EQ(items[0].iconCode, 6);
  EXPECT_EQ(items[0].available, 1);
  EXPECT_EQ(items[0].nation, 1);
  EXPECT_EQ(items[0].value, kTank);
  EXPECT_STREQ(items[1].text, "歩兵            \t   240\t");
  ProductionListItem stock[kStockEntries];
  ASSERT_EQ(BuildStockItems(stock), 1);
  EXPECT_STREQ(stock[0].text, "既存            \t \t");
  EXPECT_EQ(stock[0].available, 0);  // stored: "待機中"
  EXPECT_EQ(stock[0].value, kInfantry);

  EXPECT_EQ(SetProductionCategory(kProductionSea), 1);
  EXPECT_EQ(GetProductionState()->candidates[0].index, kShip);
}

TEST_F(ProductionTest, SitesThatCannotProduceChangeNothing) {
  TableImage before = TableImage::Take();
  EXPECT_EQ(OpenProduction(kSite, 2), kProductionCannot);  // not the viewing nation's
  EXPECT_EQ(OpenProduction(250, 1), kProductionCannot);
  GetSite(kSite)->productionMask = 0;  // a city
  EXPECT_EQ(OpenProduction(kSite, 1), kProductionCannot);
  GetSite(kSite)->productionMask = 2;
  GetSite(kSite)->owner = kNeutralOwner;  // neutral, with no game in progress (view 5)
  EXPECT_EQ(OpenProduction(kSite, kNeutralOwner), kProductionCannot);
  GetSite(kSite)->owner = 1;
  EXPECT_EQ(before.FirstDifference(TableImage::Take()), "");
}

TEST_F(ProductionTest, AddAndRemoveMoveTheFundsByExactlyTheCost) {
  ASSERT_EQ(Open(), kProductionGround);
  ASSERT_EQ(ProductionAdd(0), 1);
  EXPECT_EQ(Funds(), 10000 - 1800);
  ASSERT_EQ(ProductionAdd(1), 1);
  EXPECT_EQ(Funds(), 10000 - 1800 - 240);
  ASSERT_EQ(ProductionAdd(0), 1);
  EXPECT_EQ(Funds(), 10000 - 3600 - 240);
  EXPECT_EQ(GetProductionState()->stockCount, 4);
  EXPECT_EQ(GetProductionUnitCount(), 5);
  int next = 99;
  ASSERT_EQ(ProductionRemove(2, &next), 1);  // the infantry in the middle
  EXPECT_EQ(Funds(), 10000 - 3600);
  EXPECT_EQ(next, 2);  // the tank that moved up
  ASSERT_EQ(ProductionRemove(2, &next), 1);
  EXPECT_EQ(Funds(), 10000 - 1800);
  EXPECT_EQ(next, 1);  // none at the same place: the chosen one before it
  ASSERT_EQ(ProductionRemove(1, &next), 1);
  EXPECT_EQ(Funds(), 10000);
  EXPECT_EQ(next, -1);  // the one before is a stored party
  EXPECT_EQ(ProductionRemove(0, &next), 0);  // a stored party is never removed
  EXPECT_EQ(GetProductionState()->stockCount, 1);
}

TEST_F(ProductionTest, EveryWayOfLeavingWithoutOkPutsBackFundsAndMarket) {
  for (int command : {kProductionCmdCancel, kProductionCmdEscape, kProductionCmdCloseBox}) {
    TableImage before = TableImage::Take();
    std::string stats = StatsImage();
    ASSERT_EQ(Open(), kProductionGround);
    ASSERT_EQ(ProductionAdd(0), 1);
    ASSERT_EQ(ProductionAdd(1), 1);
    ASSERT_EQ(ProductionAdd(0), 1);
    int next;
    ASSERT_EQ(ProductionRemove(2, &next), 1);
    GetNation(1)->marketRate = 133;  // whatever moved the rate meanwhile
    EXPECT_EQ(EndProductionDialog(command), 0) << command;
    EXPECT_EQ(before.FirstDifference(TableImage::Take()), "") << command;
    EXPECT_EQ(StatsImage(), stats) << command;
    EXPECT_TRUE(g_relayed.empty());
  }
  EXPECT_EQ(EndProductionDialog(20013), -1);  // the details button ends nothing
}

TEST_F(ProductionTest, AddLimits) {
  struct Case {
    const char* name;
    int unitLimit;
    int ownParties;  // used slots of the nation, the stored one included
    int capacity;    // SiteRecord byte 6
    int stored;      // parties stored in the site (its first slots)
    s32 funds;
    int adds;        // adds that succeed, trying 8 times
  } cases[] = {
      {"at the unit limit", 3, 3, 4, 1, 100000, 0},
      {"one below the unit limit", 4, 3, 4, 1, 100000, 1},
      {"forty parties", 40, 40, 4, 1, 1000000, 0},
      {"thirty-nine parties", 40, 39, 4, 1, 1000000, 1},
      {"storage full", 30, 4, 4, 4, 100000, 0},
      {"storage room for three", 30, 2, 4, 1, 100000, 3},
      {"capacity 0", 30, 2, 0, 0, 100000, 0},
      {"capacity 9 from a file: six entries", 30, 2, 9, 1, 100000, 5},
      {"capacity 16, six stored", 30, 6, 16, 6, 100000, 0},
      {"one tank short of money", 30, 2, 4, 1, 1799, 0},
      {"exactly one tank", 30, 2, 4, 1, 1800, 1},
      {"negative funds", 30, 2, 4, 1, -5, 0},
  };
  for (const Case& c : cases) {
    Fill();
    GetGameHeader()->unitLimit = (u8)c.unitLimit;
    for (int slot = 0; slot < c.ownParties; slot++) PutParty(slot, kInfantry, 255, 255);
    for (int slot = c.ownParties; slot < kPartySlotsPerNation; slot++) Wipe(slot);
    SiteRecord* site = GetSite(kSite);
    site->capacity = (u8)c.capacity;
    memset(site->stored, kNoIndex, sizeof site->stored);
    for (int j = 0; j < c.stored; j++) site->stored[j] = (u8)j;
    GetNation(1)->funds = c.funds;
    ASSERT_EQ(Open(), kProductionGround) << c.name;
    s32 start = Funds();
    int adds = 0;
    for (int i = 0; i < 8; i++) adds += ProductionAdd(0);
    EXPECT_EQ(adds, c.adds) << c.name;
    EXPECT_EQ(Funds(), start - 1800 * adds) << c.name;
    EXPECT_LE(GetProductionState()->stockCount, kStockEntries) << c.name;
    EXPECT_EQ(EndProductionDialog(kProductionCmdOk), 1) << c.name;
    int made = 0;
    for (int j = 0; j < kSiteStoreSlots; j++) made += site->stored[j] != kNoIndex;
    EXPECT_EQ(made, c.stored + c.adds) << c.name;
    EXPECT_EQ(CountNationParties(0), c.ownParties + c.adds) << c.name;
  }
}

TEST_F(ProductionTest, OkCreatesTheChosenPartiesByteForByte) {
  ASSERT_EQ(Open(), kProductionGround);
  ASSERT_EQ(ProductionAdd(0), 1);
  ASSERT_EQ(ProductionAdd(1), 1);
  EXPECT_EQ(EndProductionDialog(kProductionCmdOk), 1);
  EXPECT_EQ(Funds(), 10000 - 1800 - 240);  // charged at the adds, not again

  // Slots 0 (stored) and 1 (on the map) are used: the parties take slots 2 and 3.
  const unsigned char tank[39] = {
      0x90, 0xED, 0x8E, 0xD4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // "戦車", zero-padded
      kTank, 10, kSiteX, kSiteY, 0x2C, 0x01,                       // weapon, strength, hex, fuel 300
      0x31, 0x00, 0, 30, 0, 8,                                     // flags, experience, morale, cargo, ammunition
      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};      // cargo, carrier, labels
  EXPECT_EQ(Bytes(GetParty(2), sizeof(PartyRecord)), Bytes(tank, sizeof tank));
  const PartyRecord* infantry = GetParty(3);
  EXPECT_EQ(infantry->weapon, kInfantry);
  EXPECT_EQ((int)infantry->fuel, 50);
  EXPECT_EQ(infantry->ammunition, 3);
  const SiteRecord* site = GetSite(kSite);
  const unsigned char stored[16] = {0, 2, 3, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  EXPECT_EQ(Bytes(site->stored, 16), Bytes(stored, 16));
  EXPECT_EQ((s32)GetTurnStatsRow(1, kTurn)->productionSpending, 2040);
  EXPECT_EQ((s32)GetTurnStatsRow(1, kTurn - 1)->productionSpending, 0);
  EXPECT_TRUE(g_relayed.empty());  // a local game sends nothing
}

TEST_F(ProductionTest, ServiceFlagsGiveTheStorageFlags) {
  struct Case {
    int service;
    u16 flags;
  } cases[] = {{0, 0x01}, {1, 0x11}, {2, 0x21}, {3, 0x31}, {0xFC, 0x01}};
  for (const Case& c : cases) {
    PartyRecord party;
    SiteRecord site = *GetSite(kSite);
    site.serviceFlags = (u8)c.service;
    FillProducedPartyRecord(&party, kShip, &site);
    EXPECT_EQ((unsigned)party.flags, (unsigned)c.flags) << c.service;
  }
}

TEST_F(ProductionTest, OkWithNothingChosenChangesNothing) {
  TableImage before = TableImage::Take();
  std::string stats = StatsImage();
  ASSERT_EQ(Open(), kProductionGround);
  EXPECT_EQ(EndProductionDialog(kProductionCmdOk), 1);
  EXPECT_EQ(before.FirstDifference(TableImage::Take()), "");
  EXPECT_EQ(StatsImage(), stats);
}

TEST_F(ProductionTest, StockRoutinesStayInsideTheSixEntries) {
  // Capacities read from a file may say anything up to 255: the six entries are the limit.
  ProductionListEntry stock[kStockEntries];
  ProductionListEntry candidates[kCandidateEntries];
  ASSERT_EQ(ListProducibleWeapons(kProductionGround, candidates, 0), 2);
  GetSite(kSite)->capacity = 200;
  EXPECT_EQ(ReadSiteStock(kSite, stock), 2);
  EXPECT_EQ(stock[0].index, 0);
  for (int j = 1; j < kStockEntries; j++) EXPECT_EQ(stock[j].index, kNoIndex);
  int added = 0;
  for (int i = 0; i < 10; i++) added += AddToSiteStock(stock, candidates, 0, 200);
  EXPECT_EQ(added, 5);
  RemoveFromSiteStock(stock, 1, 200);
  EXPECT_EQ(stock[5].index, kNoIndex);
  RemoveFromSiteStock(stock, 6, 200);  // past the list: nothing
  EXPECT_EQ(CreateProducedParties(stock, 1, 200), 4);
  EXPECT_EQ(CountNationParties(0), 6);
  EXPECT_EQ(CountNationParties(4), 0);
}

TEST_F(ProductionTest, AnEntryThatFindsNoSlotIsRefunded) {
  for (int slot = 0; slot < kPartySlotsPerNation; slot++) PutParty(slot, kInfantry, 255, 255);
  TableImage before = TableImage::Take();
  std::string stats = StatsImage();
  ProductionListEntry stock[kStockEntries] = {{0, 0}, {kTank, 1}, {255, 255}, {255, 255}, {255, 255}, {255, 255}};
  GetNation(1)->funds -= 1800;  // what the add took
  EXPECT_EQ(CreateProducedParties(stock, 1, 4), 0);
  EXPECT_EQ(before.FirstDifference(TableImage::Take()), "");
  EXPECT_EQ(StatsImage(), stats);
}

TEST_F(ProductionTest, AStoredPartyBehindAHoleIsNeverOverwritten) {
  // Storage read from a file with a hole before the stored party: a remove moves the stored
  // entry forward in the list, yet the new party goes into a free storage slot.
  SiteRecord* site = GetSite(kSite);
  site->stored[0] = kNoIndex;
  site->stored[1] = 0;
  ASSERT_EQ(Open(), kProductionGround);
  ASSERT_EQ(ProductionAdd(0), 1);  // entry 0, the hole
  ASSERT_EQ(ProductionAdd(1), 1);  // entry 2
  int next;
  ASSERT_EQ(ProductionRemove(0, &next), 1);  // the stored party's entry moves to 0
  EXPECT_EQ(EndProductionDialog(kProductionCmdOk), 1);
  EXPECT_EQ(site->stored[0], 2);  // the new infantry
  EXPECT_EQ(site->stored[1], 0);  // the stored party kept its place
  EXPECT_EQ(site->stored[2], kNoIndex);
  EXPECT_EQ((int)GetParty(2)->weapon, kInfantry);
  EXPECT_EQ(Funds(), 10000 - 240);
}

TEST_F(ProductionTest, AReceivingMachineMakesTheSameBytes) {
  for (int host : {1, 0}) {
    Fill();
    RecordNetworkRelays(host);
    // Both machines hold the same tables before the production.
    TableImage start = TableImage::Take();
    std::string startStats = StatsImage();

    ASSERT_EQ(Open(), kProductionGround);
    ASSERT_EQ(ProductionAdd(1), 1);
    ASSERT_EQ(ProductionAdd(0), 1);
    ASSERT_EQ(ProductionAdd(1), 1);
    ASSERT_EQ(EndProductionDialog(kProductionCmdOk), 1);
    TableImage sender = TableImage::Take();
    std::string senderStats = StatsImage();
    ASSERT_EQ(g_relayed.size(), 3u);
    const int weapons[3] = {kInfantry, kTank, kInfantry};
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(g_relayed[i].kind, host ? "broadcast" : "request");
      EXPECT_EQ(g_relayed[i].nation, 1);
      EXPECT_EQ(g_relayed[i].site, kSite);
      EXPECT_EQ(g_relayed[i].weapon, weapons[i]);
    }

    // The receiver: the tables as they were, then each relayed production applied.
    memcpy(GetHexTable(), start.hexes.data(), start.hexes.size());
    memcpy(GetPartyTable(), start.parties.data(), start.parties.size());
    memcpy(GetSiteTable(), start.sites.data(), start.sites.size());
    memcpy(GetNationTable(), start.nations.data(), start.nations.size());
    memcpy(GetTurnStatsTable(), startStats.data(), startStats.size());
    std::vector<Relayed> relayed = g_relayed;
    g_relayed.clear();
    for (const Relayed& r : relayed) EXPECT_GE(ApplyNetProduction(r.nation, r.site, r.weapon), 0);
    EXPECT_EQ(sender.FirstDifference(TableImage::Take()), "") << host;
    EXPECT_EQ(StatsImage(), senderStats) << host;
    EXPECT_TRUE(g_relayed.empty());  // a replay relays nothing
  }
}

TEST_F(ProductionTest, AReceiverWithoutRoomChangesNothing) {
  for (int slot = 0; slot < kPartySlotsPerNation; slot++) PutParty(slot, kInfantry, 255, 255);
  std::string stats = StatsImage();
  EXPECT_EQ(ApplyNetProduction(1, kSite, kTank), -1);  // no party slot
  Wipe(5);
  memset(GetSite(kSite)->stored, 1, 4);  // storage full
  TableImage full = TableImage::Take();
  EXPECT_EQ(ApplyNetProduction(1, kSite, kTank), -1);
  EXPECT_EQ(ApplyNetProduction(1, 250, kTank), -1);
  EXPECT_EQ(ApplyNetProduction(0, kSite, kTank), -1);
  EXPECT_EQ(full.FirstDifference(TableImage::Take()), "");
  EXPECT_EQ(StatsImage(), stats);
}

TEST_F(ProductionTest, ChargeAndRefundAreExactWhateverTheFunds) {
  for (s32 funds : {0, 1799, 9999999, 12000000, -3}) {
    GetNation(1)->funds = funds;
    ChargeProductionCost(1, 1800);
    RefundProductionCost(1, 1800);
    EXPECT_EQ(Funds(), funds);
  }
}

// ---- the allocation dialog ----

TEST_F(ProductionTest, AllocationOffersTheUnitsThatWait) {
  PutWaiting(4, kTank, 7);
  PutWaiting(2, kInfantry, 120);
  PutWaiting(3, kTank, 0);
  GetParty(3)->flags |= kPartyFlag40;  // out of order: not offered
  PutWaiting(41, kTank, 1);            // RED's
  ASSERT_EQ(OpenAllocation(kSite, 1), 1);
  const AllocationState* state = GetAllocationState();
  EXPECT_EQ(state->capacity, 4);
  ASSERT_EQ(state->waitingCount, 2);
  EXPECT_EQ(state->waiting[0], 2);  // slot order
  EXPECT_EQ(state->waiting[1], 4);
  EXPECT_EQ(state->stockCount, 1);
  // Five used slots: two waiting, one stored here, one on the map, and the one out of order.
  EXPECT_EQ(state->baseCount, 2);
  EXPECT_EQ(GetAllocationUnitCount(), 3);
  ProductionListItem items[kPartySlotsPerNation];
  ASSERT_EQ(BuildWaitingItems(items), 2);
  EXPECT_EQ(std::string(items[0].text), std::string("予備") + std::string(12, ' ') + "\tLv.120\t");
  EXPECT_EQ(std::string(items[1].text), std::string("予備") + std::string(12, ' ') + "\tLv.  7\t");
  EXPECT_EQ(items[1].value, kTank);
  EXPECT_EQ(items[1].iconCode, 6);
  EXPECT_EQ(items[1].available, 1);
  EXPECT_EQ(items[1].nation, 1);
  ASSERT_EQ(BuildAllocationStockItems(items), 1);
  EXPECT_EQ(std::string(items[0].text), std::string("既存") + std::string(12, ' ') + "\t \t");
  EXPECT_EQ(items[0].available, 0);
}

TEST_F(ProductionTest, AllocationOpensOnlyAStoringSiteOfTheViewingNation) {
  EXPECT_EQ(OpenAllocation(kSite, 2), 0);
  EXPECT_EQ(OpenAllocation(250, 1), 0);
  EXPECT_EQ(OpenAllocation(kSite + 1, 1), 0);  // a free row
  GetSite(kSite)->capacity = 0;
  EXPECT_EQ(OpenAllocation(kSite, 1), 0);
}

// Only the 40 units of a nation and the capacity limit an add: neither the unit limit nor the
// funds, since the units exist and nothing is paid.
TEST_F(ProductionTest, AllocationLimits) {
  struct Case {
    const char* name;
    int ownParties;  // used slots of the nation: the stored ones, then the waiting ones, then others
    int waiting;     // of them waiting for allocation
    int capacity;    // SiteRecord byte 6
    int stored;      // parties stored in the site (its first slots)
    int unitLimit;
    s32 funds;
    int adds;        // adds that succeed, trying 8 times
  } cases[] = {
      {"room for all three", 4, 3, 4, 1, 30, 10000, 3},
      {"room for two of three", 4, 3, 3, 1, 30, 10000, 2},
      {"storage full", 6, 2, 4, 4, 30, 10000, 0},
      {"capacity 0 opens nothing", 3, 2, 0, 0, 30, 10000, 0},
      {"capacity 9 from a file: six entries", 9, 8, 9, 1, 30, 10000, 5},
      {"the unit limit does not count", 4, 3, 4, 1, 1, 10000, 3},
      {"the funds do not count", 4, 3, 4, 1, 30, -5, 3},
      {"forty units, four of them waiting", 40, 4, 6, 1, 30, 10000, 4},
      {"nothing waits", 3, 0, 4, 1, 30, 10000, 0},
  };
  for (const Case& c : cases) {
    Fill();
    GetGameHeader()->unitLimit = (u8)c.unitLimit;
    for (int slot = 0; slot < kPartySlotsPerNation; slot++) Wipe(slot);
    for (int slot = 0; slot < c.ownParties; slot++) {
      if (slot >= c.stored && slot < c.stored + c.waiting)
        PutWaiting(slot, kTank, slot);
      else
        PutParty(slot, kInfantry, 255, 255);
    }
    SiteRecord* site = GetSite(kSite);
    site->capacity = (u8)c.capacity;
    memset(site->stored, kNoIndex, sizeof site->stored);
    for (int j = 0; j < c.stored; j++) site->stored[j] = (u8)j;
    GetNation(1)->funds = c.funds;
    TableImage before = TableImage::Take();
    std::string stats = StatsImage();
    if (c.capacity == 0) {
      EXPECT_EQ(OpenAllocation(kSite, 1), 0) << c.name;
      continue;
    }
    ASSERT_EQ(OpenAllocation(kSite, 1), 1) << c.name;
    int adds = 0;
    for (int i = 0; i < 8; i++) adds += AllocationAdd(0);
    EXPECT_EQ(adds, c.adds) << c.name;
    EXPECT_EQ(GetAllocationState()->waitingCount, c.waiting - c.adds) << c.name;
    EXPECT_LE(GetAllocationUnitCount(), kProductionMaxParties) << c.name;
    EXPECT_EQ(before.FirstDifference(TableImage::Take()), "") << c.name << ": nothing changes before OK";
    EXPECT_EQ(EndAllocationDialog(kProductionCmdOk), 1) << c.name;
    // The first `adds` waiting units stand in the site after the stored ones.
    for (int j = 0; j < c.stored + c.adds; j++) EXPECT_EQ(site->stored[j], j) << c.name << " slot " << j;
    EXPECT_EQ(site->stored[c.stored + c.adds], kNoIndex) << c.name;
    for (int slot = c.stored; slot < c.stored + c.waiting; slot++) {
      const PartyRecord* p = GetParty(slot);
      const int placed = slot < c.stored + c.adds;
      EXPECT_EQ(p->x, placed ? (int)kSiteX : (int)kNoIndex) << c.name << " party " << slot;
      EXPECT_EQ(p->y, placed ? (int)kSiteY : (int)kNoIndex) << c.name << " party " << slot;
      EXPECT_EQ((unsigned)p->flags,
                placed ? (unsigned)(kPartyActed | kPartyStored | kPartyStoredReplenishing | kPartyNoMoraleGain)
                       : (unsigned)(kPartyFlag2 | kPartyNoMoraleGain))
          << c.name << " party " << slot;
      EXPECT_EQ(p->experience, slot) << c.name << ": the unit itself, not a new one";
    }
    EXPECT_EQ(CountNationParties(0), c.ownParties) << c.name << ": no party made";
    EXPECT_EQ(Funds(), c.funds) << c.name;
    EXPECT_EQ(StatsImage(), stats) << c.name << ": nothing booked";
  }
}

TEST_F(ProductionTest, AllocationRemoveOffersTheUnitAgainAndLeavingWithoutOkChangesNothing) {
  PutWaiting(2, kTank, 1);
  PutWaiting(3, kInfantry, 2);
  PutWaiting(5, kShip, 3);
  TableImage before = TableImage::Take();
  for (int command : {(int)kProductionCmdCancel, (int)kProductionCmdEscape, (int)kProductionCmdCloseBox}) {
    ASSERT_EQ(OpenAllocation(kSite, 1), 1);
    ASSERT_EQ(AllocationAdd(1), 1);  // party 3
    ASSERT_EQ(AllocationAdd(0), 1);  // party 2
    const AllocationState* state = GetAllocationState();
    EXPECT_EQ(state->waitingCount, 1);
    EXPECT_EQ(state->waiting[0], 5);
    EXPECT_EQ(IsAllocationStockItemChosen(0), 0);  // the stored party
    EXPECT_EQ(IsAllocationStockItemChosen(1), 1);
    int next = 0;
    EXPECT_EQ(AllocationRemove(0, &next), 0) << "a stored party stays";
    ASSERT_EQ(AllocationRemove(1, &next), 1);  // party 3 back on offer
    EXPECT_EQ(next, 1);                        // party 2 moved up into its place
    EXPECT_EQ(state->stock[1].index, 2);
    EXPECT_EQ(state->waitingCount, 2);
    EXPECT_EQ(state->waiting[0], 3);
    ASSERT_EQ(AllocationRemove(1, &next), 1);
    EXPECT_EQ(next, -1);
    EXPECT_EQ(state->stockCount, 1);
    ASSERT_EQ(AllocationAdd(2), 1);  // party 5
    EXPECT_EQ(EndAllocationDialog(command), 0) << command;
    EXPECT_EQ(before.FirstDifference(TableImage::Take()), "") << command;
  }
  EXPECT_EQ(EndAllocationDialog(12345), -1);
}

TEST_F(ProductionTest, AllocationSendsNothingInANetworkGame) {
  RecordNetworkRelays(1);
  PutWaiting(2, kTank, 1);
  ASSERT_EQ(OpenAllocation(kSite, 1), 1);
  ASSERT_EQ(AllocationAdd(0), 1);
  EXPECT_EQ(AllocationConfirm(), 1);
  EXPECT_EQ(GetSite(kSite)->stored[1], 2);
  EXPECT_TRUE(g_relayed.empty());
}

TEST_F(ProductionTest, CopyStockToSiteWritesThePartiesOfTheStock) {
  SiteRecord* site = GetSite(kSite);
  site->capacity = 16;
  memset(site->stored, 9, sizeof site->stored);
  const ProductionListEntry stock[kStockEntries] = {
      {0, kStockStored}, {kTank, kStockChosen}, {7, kStockAllocated}, {kNoIndex, kNoIndex}, {3, kStockStored}, {12, kStockAllocated}};
  struct Case {
    int capacity;
    u8 slots[8];
  } cases[] = {
      {0, {9, 9, 9, 9, 9, 9, 9, 9}},
      {3, {0, 9, 7, 9, 9, 9, 9, 9}},         // a chosen weapon has no party: its slot is left
      {6, {0, 9, 7, kNoIndex, 3, 12, 9, 9}},  // a free entry frees its slot
      {16, {0, 9, 7, kNoIndex, 3, 12, 9, 9}}, // the six entries, never beyond
  };
  for (const Case& c : cases) {
    memset(site->stored, 9, sizeof site->stored);
    CopyStockToSite(stock, kSite, c.capacity);
    EXPECT_EQ(Bytes(site->stored, 8), Bytes(c.slots, 8)) << c.capacity;
  }
  CopyStockToSite(stock, 250, 6);  // no such site: nothing
}

TEST_F(ProductionTest, PlacingTakesOnlyAWaitingUnitOfTheSitesNation) {
  PutWaiting(2, kTank, 1);
  PutWaiting(41, kTank, 1);
  PutParty(3, kTank, 4, 4);
  TableImage before = TableImage::Take();
  EXPECT_EQ(PlaceAllocatedParty(41, kSite), 0) << "RED's unit in BLUE's site";
  EXPECT_EQ(PlaceAllocatedParty(3, kSite), 0) << "a unit on the map";
  EXPECT_EQ(PlaceAllocatedParty(6, kSite), 0) << "a free slot";
  EXPECT_EQ(PlaceAllocatedParty(2, 250), 0);
  GetParty(2)->flags |= kPartyFlag40;
  EXPECT_EQ(PlaceAllocatedParty(2, kSite), 0) << "out of order";
  GetParty(2)->flags &= (u16)~kPartyFlag40;
  EXPECT_EQ(before.FirstDifference(TableImage::Take()), "");
  GetSite(kSite)->serviceFlags = 0;
  EXPECT_EQ(PlaceAllocatedParty(2, kSite), 1);
  EXPECT_EQ((unsigned)GetParty(2)->flags, (unsigned)(kPartyActed | kPartyNoMoraleGain));
}

}  // namespace
