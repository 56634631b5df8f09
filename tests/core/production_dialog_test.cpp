// Production dialog: the cost rule, what the lists offer, adds and removes that move the funds by
// exactly the cost, every way of leaving without OK, the limits, the parties OK creates byte for
// byte, and the same production replayed by a receiving machine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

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
    SetLocalGame(0);
    g_isHost = host;
    SessionQueryHooks session = {nullptr, nullptr, IsHostHook};
    SetSessionQueryHooks(&session);
    RelayHooks relay = {};
    relay.broadcastProduction = RecordBroadcast;
    relay.requestProduction = RecordRequest;
    SetRelayHooks(&relay);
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

}  // namespace
