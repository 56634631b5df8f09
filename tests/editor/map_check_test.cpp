// The map check: the nations' names, capitals, budgets and weapons, alliances with nations that
// stay out, the enemy rule, and the hex pass that repairs site links and finds unknown terrain.
#include <cstdio>
#include <string>
#include <vector>

#include "editor/edit_map_buffer.h"
#include "editor/edit_map_check.h"
#include "game/game_tables.h"
#include "tests/editor/editor_fixture.h"

namespace edittest {
namespace {

// Every test starts from a fresh all-sea map on which no nation takes part. The map is global
// state behind MapData, so the helpers and the tests change it in place, and NewMap is what clears
// away an earlier test's or case's changes.
class MapCheckTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    MapData::NewMap(kTerrainSea);
  }
  // Nation numbers run from 1 while the records run from 0: Nation(1) is record 0 (BLUE) and
  // Nation(2) is record 1 (RED). The case tables below index the records directly, so there n[0]
  // is BLUE.
  NationRecord& Nation(int n) { return MapData::GetImageNations()[n - 1]; }
  // A capital of `owner` at (x, y): the hex and its site record linked.
  void PlaceCapital(int owner, int x, int y) {
    HexCell* hex = MapData::GetImageHex(x, y);
    // AddSite makes the record; the hex's terrain, owner and site are written by hand below. If no
    // row can be had, the assertion leaves this helper before the hex is touched.
    const int row = MapData::AddSite(x, y, owner, kSiteCapital);
    ASSERT_NE(row, kNoIndex);
    hex->terrain = kSiteCapital;
    hex->owner = (u8)owner;
    hex->site = (u8)row;
  }
  // BLUE and RED played by people, named, with capitals, budgets and weapons; enemies.
  void MakePlayableMap() {
    for (int n = 1; n <= 2; n++) {
      Nation(n).controller = kControllerHuman;
      Nation(n).funds = 5000;
      // One filled entry is enough for the weapon rule. An empty entry holds 255, which is how the
      // cases below take this weapon away again.
      Nation(n).producible[0][0] = 3;
    }
    PlaceCapital(1, 2, 2);
    PlaceCapital(2, 40, 40);
  }
  // Returns the report and hands back the verdict through `result`. Callers start it at -1, so a
  // verdict that was not written cannot pass for 0 or 1.
  std::string Check(int* result) {
    std::string text;
    *result = CheckEditorMap(main_, &text);
    return text;
  }
};

// Nations that stay out are not asked for a capital, budget or weapons, which leaves the rule that
// two enemies must exist as the one thing to report.
TEST_F(MapCheckTest, ANewMapWithNoNationTakingPartReportsOnlyTheMissingEnemy) {
  int result = -1;
  EXPECT_EQ(Check(&result), "敵国がありません。\r\n");
  EXPECT_EQ(result, 0);
}

TEST_F(MapCheckTest, APlayableMapIsCleanAndTheDialogSaysSo) {
  MakePlayableMap();
  int result = -1;
  EXPECT_EQ(Check(&result), "");
  EXPECT_EQ(result, 1);
  std::string shown;
  // The check itself leaves the text empty for a clean map; the sentence that says so comes from
  // RunMapCheckText.
  EXPECT_EQ(RunMapCheckText(main_, &shown), 1);
  EXPECT_EQ(shown, "エラーは発見されませんでした。");
}

// `expected` is the whole report, not a part of it, so a case also fails on an extra line; ""
// means the map must stay clean. `spoil` is a plain function pointer, so its lambdas cannot
// capture and get what they need as arguments.
struct NationCase {
  const char* what;
  void (*spoil)(MapCheckTest*, NationRecord* nations);
  const char* expected;
};

TEST_F(MapCheckTest, EachProblemOfANationTakingPartIsReportedUnderItsColourName) {
  // The budget cases sit just outside both ends of 1 to 9999999. Alliance bits give nation n bit
  // n-1, a nation's own bit included: 3 is BLUE with RED, which leaves no enemy, and 1 | 4 is BLUE
  // with GREEN, who stays out while RED is still an enemy.
  const NationCase cases[] = {
      {"blank map name", [](MapCheckTest*, NationRecord*) { MapData::SetName(" 　 "); },
       "マップ名称が設定されていません。\r\n"},
      {"blank nation name", [](MapCheckTest*, NationRecord* n) { SetFieldText(n[0].name, 16, "　　 "); },
       "BLUE国の名称が設定されていません。\r\n"},
      {"no capital", [](MapCheckTest*, NationRecord*) { MapData::DeleteSiteAt(40, 40); },
       "RED国の首都が存在しません。\r\n"},
      {"budget 0", [](MapCheckTest*, NationRecord* n) { n[1].funds = 0; },
       "RED国の初期予算が1～9999999以外で設定されています。\r\n"},
      {"budget above the limit", [](MapCheckTest*, NationRecord* n) { n[0].funds = 10000000; },
       "BLUE国の初期予算が1～9999999以外で設定されています。\r\n"},
      {"no weapons, fixed production type",
       [](MapCheckTest*, NationRecord* n) {
         // Missing weapons are reported only when the production type is fixed; with a changeable
         // type the same empty list is accepted, as a later case shows.
         MapData::SetTypeChangeable(0);
         n[1].producible[0][0] = 255;
       },
       "RED国に生産可能兵器が設定されていません。\r\n"},
      {"never-edited lists, fixed production type",
       [](MapCheckTest*, NationRecord* n) {
         MapData::SetTypeChangeable(0);
         // Both leading entries must be 0 to mean a list that was never edited, because a single 0
         // counts as a weapon.
         n[0].producible[0][0] = n[0].producible[0][1] = 0;
       },
       "BLUE国に生産可能兵器が設定されていません。\r\n"},
      {"no weapons, changeable production type", [](MapCheckTest*, NationRecord* n) { n[1].producible[0][0] = 255; },
       ""},
      {"allied with each other",
       [](MapCheckTest*, NationRecord* n) { n[0].allianceBits = n[1].allianceBits = 3; }, "敵国がありません。\r\n"},
      {"allied with a nation that stays out", [](MapCheckTest*, NationRecord* n) { n[0].allianceBits = 1 | 4; },
       "BLUE国は、不参戦のGREEN国と同盟を結んでいます。\r\n"},
      {"only one nation takes part", [](MapCheckTest*, NationRecord* n) { n[1].controller = kControllerNone1; },
       "敵国がありません。\r\n"},
      {"a computer nation takes part too", [](MapCheckTest*, NationRecord* n) { n[2].controller = kControllerComputer; },
       "GREEN国の首都が存在しません。\r\n"},
  };
  for (const NationCase& c : cases) {
    // The map is rebuilt for each case so that no change leaks into the next. The changeable-type
    // case depends on this: two cases before it fix the production type, and NewMap has to undo
    // that.
    MapData::NewMap(kTerrainSea);
    MakePlayableMap();
    c.spoil(this, MapData::GetImageNations());
    int result = -1;
    EXPECT_EQ(Check(&result), c.expected) << c.what;
    EXPECT_EQ(result, c.expected[0] ? 0 : 1) << c.what;
  }
}

TEST_F(MapCheckTest, ProblemsAreListedInOrderOneLineEach) {
  MakePlayableMap();
  MapData::SetName("");
  Nation(1).funds = -1;
  // 2 | 8 is RED's own bit and YELLOW's. BLUE and RED remain enemies, so no missing-enemy line
  // joins the three expected ones.
  Nation(2).allianceBits = 2 | 8;
  int result = -1;
  EXPECT_EQ(Check(&result),
            "マップ名称が設定されていません。\r\n"
            "BLUE国の初期予算が1～9999999以外で設定されています。\r\n"
            "RED国は、不参戦のYELLOW国と同盟を結んでいます。\r\n");
}

// The hex at (3, 3) stays plain sea throughout, so a capital is counted from the site records and
// not from the terrain.
TEST_F(MapCheckTest, ACapitalCountsOnlyWhenBothCoordinatesAreOnTheMap) {
  const int row = MapData::AddSite(3, 3, 1, kSiteCapital);
  ASSERT_NE(row, kNoIndex);
  SiteRecord& site = MapData::GetImageSites()[row];
  EXPECT_EQ(HasNationCapital(1), 1);
  EXPECT_EQ(HasNationCapital(2), 0);
  struct Case {
    int x, y, counts;
  };
  // 47 is the last coordinate on the map and 48 the first one off it. The pairs with one good
  // coordinate would be counted if just x or just y were tested.
  const Case kCases[] = {{47, 47, 1}, {255, 3, 0}, {3, 255, 0}, {48, 0, 0}, {0, 48, 0}, {255, 255, 0}};
  for (const Case& c : kCases) {
    site.x = (u8)c.x;
    site.y = (u8)c.y;
    EXPECT_EQ(HasNationCapital(1), c.counts) << "capital at (" << c.x << ", " << c.y << ")";
  }
}

TEST_F(MapCheckTest, ACapitalHalfOffTheMapIsReportedMissing) {
  MakePlayableMap();
  SiteRecord& capital = MapData::GetImageSites()[FindSiteAtHex(40, 40)];
  // The hex at (40, 40) now names a record that stands elsewhere, so the hex pass has work here
  // too. The assertions therefore search for the nation lines instead of comparing the whole
  // report.
  capital.y = 255;
  int result = -1;
  const std::string text = Check(&result);
  EXPECT_EQ(result, 0);
  EXPECT_NE(text.find("RED国の首都が存在しません。"), std::string::npos) << text;
  EXPECT_EQ(text.find("BLUE国の首都"), std::string::npos) << text;
}

TEST_F(MapCheckTest, WeaponListsCountOnlyWhenEditedAndHoldingAWeapon) {
  Nation(1).producible[0][0] = Nation(1).producible[0][1] = 0;
  EXPECT_EQ(HasNationWeaponLists(1), 0);  // never edited
  EXPECT_EQ(HasNationWeaponLists(2), 0);  // all empty
  // The first list is still empty here, so a search that stopped after it would miss this weapon.
  Nation(2).producible[2][19] = 7;
  EXPECT_EQ(HasNationWeaponLists(2), 1);
  Nation(3).producible[0][1] = 0;  // one zero is a weapon
  EXPECT_EQ(HasNationWeaponLists(3), 1);
}

TEST_F(MapCheckTest, UnknownTerrainIsReportedAtItsFirstHexRowByRow) {
  // The hexes are spoiled in the reverse of scan order: (1, 2) comes before (30, 2) in row 2, and
  // row 9 comes last. The pass stops at the first one, and its message has no line end when called
  // directly.
  MapData::GetImageHex(5, 9)->terrain = 0;
  MapData::GetImageHex(30, 2)->terrain = 0;
  MapData::GetImageHex(1, 2)->terrain = 16;
  std::string text;
  EXPECT_EQ(CheckEditorMapHexes(&text), 0);
  EXPECT_EQ(text, "X=1,Y=2 の地形が認識できていません。削除し再度置きなおしてください。");
}

// Clearing such leftovers is a repair, not an error, so the pass returns 1 with no text. It has to
// free the record as well as reset the hex, or the record would remain with no site hex naming it.
TEST_F(MapCheckTest, PlainTerrainLeftWithAnOwnerOrASiteIsCleanedSilently) {
  const int row = MapData::AddSite(6, 7, 3, kSiteCity);
  HexCell* hex = MapData::GetImageHex(6, 7);
  hex->owner = 3;
  hex->site = (u8)row;
  MapData::GetImageHex(8, 8)->owner = 2;
  std::string text;
  EXPECT_EQ(CheckEditorMapHexes(&text), 1);
  EXPECT_EQ(text, "");
  const u8 owner = hex->owner, site = hex->site;
  EXPECT_EQ(owner, 0);
  EXPECT_EQ(site, kNoIndex);
  EXPECT_EQ(FindSiteAtHex(6, 7), kNoIndex);
  EXPECT_EQ(MapData::GetImageHex(8, 8)->owner, 0);
}

TEST_F(MapCheckTest, SiteHexesAreRelinkedOrGivenARecordWhenTheyCanBe) {
  // An owned site hex without a record gets one.
  HexCell* a = MapData::GetImageHex(10, 10);
  // The owner is what makes this repair possible: the new record takes its kind from the terrain
  // and its owner from the hex. Without an owner or a record, the hex is a data error.
  a->terrain = kSiteAirBase;
  a->owner = 2;
  // A site hex without an owner finds its record and takes its owner.
  const int row = MapData::AddSite(12, 10, 4, kSiteCity);
  HexCell* b = MapData::GetImageHex(12, 10);
  b->terrain = kSiteCity;
  std::string text;
  EXPECT_EQ(CheckEditorMapHexes(&text), 1) << text;
  const int made = FindSiteAtHex(10, 10);
  ASSERT_NE(made, kNoIndex);
  EXPECT_EQ(a->site, made);
  EXPECT_EQ(MapData::GetImageSites()[made].owner, 2);
  EXPECT_EQ(b->site, row);
  EXPECT_EQ(b->owner, 4);
}

// What a map the check calls clean must be: every site hex names the one used record at its
// place, of its kind and owner, and no other used record stands anywhere. "" when it holds,
// else what breaks it.
std::string SiteRecordsFault() {
  const SiteRecord* sites = MapData::GetImageSites();
  char fault[160];
  // First direction, from hexes to records. A hex's terrain and a record's kind share the same
  // numbers, and the site kinds form one unbroken range from kSiteCapital to kSiteNavalBase.
  for (int y = 0; y < kMapSize; y++)
    for (int x = 0; x < kMapSize; x++) {
      const HexCell* hex = MapData::GetImageHex(x, y);
      if (hex->terrain < kSiteCapital || hex->terrain > kSiteNavalBase) continue;
      // Sized for the worst case, in which every row stands at the same hex.
      int rows[kSiteCount];
      const int n = FindSiteRowsAt(sites, x, y, rows);
      // The count is tested first, so rows[0] is not read when no record was found.
      if (n != 1 || hex->site != rows[0] || sites[rows[0]].kind != hex->terrain || sites[rows[0]].owner != hex->owner) {
        snprintf(fault, sizeof fault, "hex (%d, %d): %d records, site %d", x, y, n, hex->site);
        return fault;
      }
    }
  // Second direction, from records to hexes. It catches used records that the first loop cannot
  // see because no site hex stands at their place.
  for (int i = 0; i < kSiteCount; i++) {
    if (sites[i].kind == kSiteFree) continue;
    // A position off the map gives no hex, and a used record there counts as a breach.
    const HexCell* hex = MapData::GetImageHex(sites[i].x, sites[i].y);
    if (!hex || hex->site != i) {
      snprintf(fault, sizeof fault, "row %d at (%d, %d) stands on no site hex", i, sites[i].x, sites[i].y);
      return fault;
    }
  }
  return "";
}

struct RepairCase {
  const char* what;
  void (*spoil)(SiteRecord* sites);  // on a map of a RED city at (10, 10), its record linked
  int owner, kind;                   // what the hex holds after the check
};

// The hex's terrain decides the kind. The hex's owner wins when it is a nation's, and otherwise
// the record's is taken: hex 2 with record 1 gives 2, hex 0 with record 4 gives 4, and hex 7 with
// record 2 gives 2.
TEST_F(MapCheckTest, ARepairChangesOrFreesTheRecordsAtAHexAndNeverDoublesOne) {
  const RepairCase cases[] = {
      {"the record says BLUE", [](SiteRecord* s) { s[FindSiteAtHex(10, 10)].owner = 1; }, 2, kSiteCity},
      {"the record is an air base", [](SiteRecord* s) { s[FindSiteAtHex(10, 10)].kind = kSiteAirBase; }, 2, kSiteCity},
      {"the hex names a free row, a BLUE record stands there",
       [](SiteRecord* s) {
         const int row = FindSiteAtHex(10, 10);
         s[row].owner = 1;
         // FindSiteAtHex searches by position while hex->site names a row, so the two can
         // disagree. Here the named row is free, and the repair must find the record by its place
         // instead of making a second one.
         MapData::GetImageHex(10, 10)->site = (u8)(row + 1);
       },
       2, kSiteCity},
      {"the hex names the record of another hex",
       [](SiteRecord*) {
         const int other = MapData::AddSite(30, 30, 1, kSiteCapital);
         HexCell* there = MapData::GetImageHex(30, 30);
         // The capital at (30, 30) is fully linked and must survive. A repair that rewrote the row
         // named by (10, 10) would take this record away, which SiteRecordsFault would notice at
         // (30, 30).
         there->terrain = kSiteCapital, there->owner = 1, there->site = (u8)other;
         MapData::GetImageHex(10, 10)->site = (u8)other;
       },
       2, kSiteCity},
      {"two records stand at the hex",
       [](SiteRecord* s) { s[MapData::AddSite(10, 10, 1, kSiteCity)].owner = 1; }, 2, kSiteCity},
      {"the hex lost its owner, its record is YELLOW",
       [](SiteRecord* s) {
         s[FindSiteAtHex(10, 10)].owner = 4;
         MapData::GetImageHex(10, 10)->owner = 0;
       },
       4, kSiteCity},
      {"a record stands under plain terrain with no owner", [](SiteRecord*) { MapData::AddSite(3, 3, 1, kSiteCapital); },
       2, kSiteCity},
      {"the hex's owner is a value no nation has, its record says RED",
       [](SiteRecord*) { MapData::GetImageHex(10, 10)->owner = 7; }, 2, kSiteCity},
      {"the record's owner is a value no nation has", [](SiteRecord* s) { s[FindSiteAtHex(10, 10)].owner = 9; }, 2,
       kSiteCity},
      {"a used record stands off the map",
       [](SiteRecord* s) {
         // The record is made on the map and then moved to (255, 7). No hex leads to it there, so
         // it can be found only by going through the records themselves.
         SiteRecord& lost = s[MapData::AddSite(5, 5, 2, kSiteCapital)];
         lost.x = 255;
         lost.y = 7;
       },
       2, kSiteCity},
  };
  for (const RepairCase& c : cases) {
    MapData::NewMap(kTerrainSea);
    HexCell* hex = MapData::GetImageHex(10, 10);
    hex->terrain = kSiteCity;
    hex->owner = 2;
    hex->site = (u8)MapData::AddSite(10, 10, 2, kSiteCity);
    c.spoil(MapData::GetImageSites());
    std::string text;
    EXPECT_EQ(CheckEditorMapHexes(&text), 1) << c.what << ": " << text;
    EXPECT_EQ(SiteRecordsFault(), "") << c.what;
    EXPECT_EQ(hex->owner, c.owner) << c.what;
    // Stops before the row is used as an index below, since a hex left without a record would
    // point outside the table.
    ASSERT_LT(hex->site, kSiteCount) << c.what;
    EXPECT_EQ(MapData::GetImageSites()[hex->site].owner, c.owner) << c.what;
    EXPECT_EQ(MapData::GetImageSites()[hex->site].kind, c.kind) << c.what;
    // Clean again, and nothing more to repair.
    const std::vector<uint8_t> repaired = SnapshotEditorMap();
    EXPECT_EQ(CheckEditorMapHexes(&text), 1) << c.what;
    // The whole map is compared, so a repair that kept swapping rows or rewriting values would
    // show up even if every link still held.
    EXPECT_TRUE(SnapshotEditorMap() == repaired) << c.what << ": a second check changed the map";
  }
}

TEST_F(MapCheckTest, ARecordThatChangesKindTakesThatKindsValuesAndKeepsItsName) {
  HexCell* hex = MapData::GetImageHex(8, 9);
  const int row = MapData::AddSite(8, 9, 3, kSiteAirBase);
  // Hex and record agree on owner and row and differ in kind alone. The terrain wins, so the air
  // base record must become a capital.
  hex->terrain = kSiteCapital;
  hex->owner = 3;
  hex->site = (u8)row;
  SiteRecord& site = MapData::GetImageSites()[row];
  SetFieldText(site.name, sizeof site.name, "北の砦");
  std::string text;
  EXPECT_EQ(CheckEditorMapHexes(&text), 1) << text;
  // Row 0 of the kind table is the capital's.
  const SiteKindRecord& capital = GetSiteKindTable()[0];
  EXPECT_EQ(site.kind, kSiteCapital);
  // The unary plus passes a copy of the value, so the macro's reference parameters do not bind to
  // the record's field itself.
  EXPECT_EQ(+site.income, +capital.income);
  EXPECT_EQ(site.capacity, capital.capacity);
  EXPECT_EQ(site.productionMask, capital.productionMask);
  EXPECT_STREQ(site.name, "北の砦");
}

// An owner the game refuses is never passed from a hex to its record or back: with no nation on
// either side the check stops at the hex, naming the value.
TEST_F(MapCheckTest, ASiteHexWhoseOwnerNoNationHasIsReportedWithTheValue) {
  struct Case {
    int hexOwner, recordOwner;  // -1: no record
    // The value the message must name: the hex's own when it is not 0, else the record's. So 6
    // with 0 reports 6, and 0 with 8 reports 8.
    int reported;
  } cases[] = {{7, 7, 7}, {7, -1, 7}, {0, 8, 8}, {6, 0, 6}};
  for (const Case& c : cases) {
    MapData::NewMap(kTerrainSea);
    HexCell* hex = MapData::GetImageHex(12, 5);
    hex->terrain = kSiteCity;
    hex->owner = (u8)c.hexOwner;
    if (c.recordOwner >= 0) {
      const int row = MapData::AddSite(12, 5, 2, kSiteCity);
      // The record is made with a valid owner and overwritten afterwards, so the owner is the one
      // thing wrong with it.
      MapData::GetImageSites()[row].owner = (u8)c.recordOwner;
      hex->site = (u8)row;
    }
    std::string text;
    EXPECT_EQ(CheckEditorMapHexes(&text), 0) << c.hexOwner << "/" << c.recordOwner;
    EXPECT_EQ(text, "X=12,Y=5 の所有国（値 " + std::to_string(c.reported) +
                        "）が正しくありません。一度建物を削除し再度置きなおしてください。");
    // Stopping at the hex must leave the records as they were: none is made where there was none,
    // and the existing one is not freed.
    int records = 0;
    for (int i = 0; i < kSiteCount; i++) records += MapData::GetImageSites()[i].kind != kSiteFree;
    EXPECT_EQ(records, c.recordOwner >= 0 ? 1 : 0) << "a record was made for an owner the game refuses";
  }
}

TEST_F(MapCheckTest, ASiteHexWithNoOwnerAndNoRecordIsADataError) {
  MapData::GetImageHex(20, 4)->terrain = kSiteNavalBase;
  // This hex has the smaller x but lies in a later row, so a scan going column by column would
  // report it first. The expected message shows that rows come first and that the pass ends at the
  // first error of either sort.
  MapData::GetImageHex(1, 30)->terrain = 0;
  std::string text;
  EXPECT_EQ(CheckEditorMapHexes(&text), 0);
  EXPECT_EQ(text, "X=20,Y=4 の建物にデータエラーが発見されました。一度建物を削除し再度置きなおしてください。");
}

TEST_F(MapCheckTest, TheHexMessageEndsTheNationMessages) {
  MakePlayableMap();
  MapData::GetImageHex(0, 0)->terrain = 0;
  int result = -1;
  // The line end is added by CheckEditorMap; the hex pass alone gives the same sentence without
  // it.
  EXPECT_EQ(Check(&result), "X=0,Y=0 の地形が認識できていません。削除し再度置きなおしてください。\r\n");
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace edittest
