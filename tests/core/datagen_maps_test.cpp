// The shipped maps: each converts, loads through the game's map loader, holds what a game needs
// (all five site kinds, roads and rivers, labels, Japanese names, budgets, weapon lists,
// comments), and its capitals reach each other the way the computer player's search sees it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "game/move_range.h"
#include "tests/core/datagen_test_support.h"
#include "tools/datagen/map_source.h"

namespace {

struct ShippedMap {
  const char* file;
  int nations;        // taking part
  int byLand;         // 1: capitals reach each other over land; 0: only by sea and air
  int maxLandHexes;   // an upper bound on the hexes that are not sea
};

const ShippedMap kMaps[] = {
    {"duel", 2, 1, 2304}, {"trio", 3, 1, 2304}, {"continent", 4, 1, 2304},
    {"islands", 3, 0, 2304}, {"small", 2, 1, 400},
};

int TakesPart(const NationRecord& r) { return r.controller >= 2; }
int IsJapanese(const char* text) { return (unsigned char)text[0] >= 0x80; }

class DatagenMapsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    memcpy(GetWeaponTable(), ShippedWeapons().records, sizeof(WeaponRecord) * kWeaponCount);
    SetTerrainTable(GetConstantTerrainTable());
  }
  void TearDown() override { FreeGameData(); }

  // Converts data/maps/<file>.txt and loads it into the tables through the game's loader.
  void LoadShippedMap(const char* file) {
    std::string error;
    std::vector<u8> image;
    ASSERT_TRUE(ConvertMapSource(ReadShippedSource(std::string("maps/") + file + ".txt"), file, ShippedWeapons(),
                                 ShippedProductionTypes(), &image, &error))
        << error;
    ASSERT_EQ(image.size(), 41870u);
    EXPECT_EQ(memcmp(image.data(), "ZRMAP20", 8), 0);
    EXPECT_EQ(image[14], 100);
    folder_.Write(std::string(file) + ".ozm", std::string(image.begin(), image.end()));
    ASSERT_EQ(LoadMapFileIntoTables(folder_.Path(std::string(file) + ".ozm").c_str(), nullptr), 1) << file;
  }

  // Every hex the weapon reaches from (x, y) with 1,000 movement points, enemies ignored.
  void Reach(int weapon, int x, int y, int nation) {
    MoveRangeQuery q;
    memset(&q, 0, sizeof(q));
    q.grid = GetWorkGrid();
    q.queue = GetMoveQueue();
    q.startX = (u16)x;
    q.startY = (u16)y;
    q.weapon = GetWeapon(weapon);
    q.movePoints = 1000;
    q.nation = (s16)nation;
    q.ignoreEnemies = 1;
    CalcMoveRange(&q);
  }
  int Reached(int x, int y) { return GetWorkGrid()[y * 48 + x].cost != -1; }

  TempFolder folder_;
};

TEST_F(DatagenMapsTest, EachMapHoldsWhatAGameNeeds) {
  for (const ShippedMap& sm : kMaps) {
    SCOPED_TRACE(sm.file);
    LoadShippedMap(sm.file);
    const GameHeader* h = GetGameHeader();
    EXPECT_TRUE(IsJapanese(h->title));
    EXPECT_GE(h->turnLimit, 20);
    EXPECT_LE(h->turnLimit, 100);
    // The counts the game recomputes agree with what the file holds.
    GameHeader stored = *h;
    NationRecord nations[4];
    memcpy(nations, GetNationTable(), sizeof(nations));
    CountSitesByOwner();
    EXPECT_EQ(memcmp(stored.siteTotals, h->siteTotals, 8), 0);
    int kinds[5] = {0}, sites = 0;
    for (int i = 0; i < 200; i++) {
      const SiteRecord* s = GetSite(i);
      if (s->kind == 255) continue;
      sites++;
      kinds[s->kind - 10]++;
      const HexCell* c = GetHexCell(s->x, s->y);
      EXPECT_EQ(c->terrain, s->kind) << "site " << i;
      EXPECT_EQ(c->site, i);
      EXPECT_EQ(c->owner, s->owner);
      EXPECT_TRUE(IsJapanese(s->name)) << "site " << i;
    }
    for (int k = 0; k < 5; k++) EXPECT_GT(kinds[k], 0) << "kind " << 10 + k;
    // Roads on both ends, none over the sea; rivers.
    int rivers = 0, roads = 0, land = 0;
    for (int y = 0; y < 48; y++) {
      for (int x = 0; x < 48; x++) {
        const HexCell* c = GetHexCell(x, y);
        rivers += c->terrain == kTerrainRiver;
        land += c->terrain != kTerrainSea;
        if (c->roads) {
          EXPECT_NE(c->terrain, kTerrainSea) << x << "," << y;
        }
        for (int b = 0; b < 6; b++) {
          if (!(c->roads & (1 << b))) continue;
          roads++;
          int nx, ny;
          ASSERT_TRUE(GetCompassNeighbour(x, y, kHexRoadBitOrder[b], &nx, &ny));
          int back = (kHexRoadBitOrder[b] + 3) % 6, backBit = 0;
          for (int k = 0; k < 6; k++)
            if (kHexRoadBitOrder[k] == back) backBit = 1 << k;
          EXPECT_TRUE(GetHexCell(nx, ny)->roads & backBit) << x << "," << y;
        }
      }
    }
    EXPECT_GT(rivers, 0);
    EXPECT_GT(roads, 0);
    EXPECT_LE(land, sm.maxLandHexes);
    int labels = 0;
    for (int i = 0; i < 245; i++) labels += GetPlaceLabelTable()[i].x != 255 && IsJapanese(GetPlaceLabelTable()[i].name);
    EXPECT_GE(labels, 3);
    // The nations that take part: names, budgets, weapons, comments, capitals.
    std::vector<u8> image(41870);
    folder_.Read(std::string(sm.file) + ".ozm").copy(reinterpret_cast<char*>(image.data()), 41870);
    const DatagenMapImage* m = reinterpret_cast<const DatagenMapImage*>(image.data());
    EXPECT_TRUE(IsJapanese(m->comments[0]));
    int taking = 0;
    for (int n = 1; n <= 4; n++) {
      const NationRecord* r = GetNation(n);
      u16 capital = r->capital, storedCapital = nations[n - 1].capital;  // packed fields: copies
      EXPECT_EQ(capital, storedCapital);
      EXPECT_EQ(memcmp(r->siteCounts, nations[n - 1].siteCounts, 8), 0);
      if (!TakesPart(*r)) continue;
      taking++;
      EXPECT_TRUE(IsJapanese(r->name));
      EXPECT_TRUE(IsJapanese(m->comments[n])) << "nation " << n;
      s32 funds = r->funds;
      EXPECT_NE(capital, 0xFFFF);
      EXPECT_GE(funds, 1);
      EXPECT_LE(funds, 9999999);
      EXPECT_TRUE(r->thinkLevel == 2 || r->thinkLevel == 3);
      EXPECT_LT(r->productionType, 10);
      int listed = 0;
      for (int l = 0; l < 3; l++)
        for (int i = 0; i < 20; i++)
          if (r->producible[l][i] != 255) {
            listed++;
            EXPECT_EQ(GetWeapon(r->producible[l][i])->altitude, l);
          }
      EXPECT_GT(listed, 10);
    }
    EXPECT_EQ(taking, sm.nations);
  }
}

// The computer player measures reach with weapon 67 from a capital: over land on the land maps,
// never to an enemy capital on the island map, whose naval bases share one sea instead.
TEST_F(DatagenMapsTest, CapitalsReachAsTheComputerPlayerSees) {
  for (const ShippedMap& sm : kMaps) {
    SCOPED_TRACE(sm.file);
    LoadShippedMap(sm.file);
    for (int n = 1; n <= 4; n++) {
      const NationRecord* r = GetNation(n);
      if (!TakesPart(*r)) continue;
      Reach(67, PositionX(r->capital), PositionY(r->capital), n);
      for (int o = 1; o <= 4; o++) {
        if (o == n || !TakesPart(*GetNation(o))) continue;
        u16 c = GetNation(o)->capital;
        EXPECT_EQ(Reached(PositionX(c), PositionY(c)), sm.byLand) << "from " << n << " to " << o;
      }
    }
    if (sm.byLand) continue;
    // A landing ship leaves each naval base and reaches every other nation's naval base.
    int ship = -1;
    for (int i = 0; i < kWeaponCount && ship < 0; i++)
      if (GetWeapon(i)->weaponClass == 16) ship = i;
    ASSERT_GE(ship, 0);
    std::vector<const SiteRecord*> bases;
    for (int i = 0; i < 200; i++)
      if (GetSite(i)->kind == kSiteNavalBase && GetSite(i)->owner <= 4) bases.push_back(GetSite(i));
    ASSERT_GE(bases.size(), 3u);
    Reach(ship, bases[0]->x, bases[0]->y, bases[0]->owner);
    for (const SiteRecord* b : bases) EXPECT_TRUE(Reached(b->x, b->y)) << (int)b->x << "," << (int)b->y;
  }
}

TEST(DatagenMapSource, BadLinesAreRefusedNamingTheLine) {
  const std::string text = ReadShippedSource("maps/small.txt");
  struct Case {
    const char* prefix;
    const char* replacement;
    const char* expect;
  } cases[] = {
      {"10  ", "10  ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ X", "unknown terrain"},
      {"11  ", "11  ~ ~ ~", "3 cells"},
      {"funds = ", "funds = 0", "funds"},
      {"turns = ", "turns = 101", "turns"},
      {"level = ", "colour = blue", "unknown key"},
      {"player = human", "player = alien", "player"},
      {"# waypoints", "0,0 47,0", "over the sea"},
      {"# x,y", u8"0,0  1  どこか", "no site at 0,0"},
      {"reach = ", "reach = transport", "meant to need transport"},
      {"type = ", "type = 12", "type"},
  };
  for (const Case& k : cases) {
    int line = 0;
    std::string edited = ReplaceLineStarting(text, k.prefix, k.replacement, &line);
    ASSERT_GT(line, 0) << k.prefix;
    std::vector<u8> image;
    std::string error;
    EXPECT_EQ(ConvertMapSource(edited, "maps/small.txt", ShippedWeapons(), ShippedProductionTypes(), &image, &error), 0)
        << k.replacement;
    EXPECT_NE(error.find("maps/small.txt"), std::string::npos) << error;
    EXPECT_NE(error.find(k.expect), std::string::npos) << error;
    // Line-level problems name their line; whole-map rules (reach) name the map.
    if (std::string(k.expect) != "meant to need transport") {
      EXPECT_NE(error.find("maps/small.txt:" + std::to_string(line) + ":"), std::string::npos) << error;
    }
  }
}

}  // namespace
