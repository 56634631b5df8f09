// The unit popup of a map click: which units it offers, the command ids back to them, a full
// site of carriers, the range test, enemy sites, the one stored unit and a site without owner.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "display/map_view_popup.h"
#include "tests/core/map_display_fixture.h"

namespace mapview {
namespace {

class MapViewPopupTest : public MapDisplayTest {
 protected:
  void SetUp() override {
    MapDisplayTest::SetUp();
    ResetUnitPopupMenus();
  }
  void TearDown() override {
    ResetUnitPopupMenus();
    MapDisplayTest::TearDown();
  }
  // A used party slot off the map (stored or carried).
  static int Unit(int nation, int slot, int flags = 0) { return PlaceSceneParty(nation, slot, 1, 255, 255, 5, flags); }
  static void Load(int carrier, std::initializer_list<int> cargo) {
    PartyRecord* c = GetParty(carrier);
    int i = 0;
    for (int unit : cargo) c->cargo[i++] = (u8)unit;
    c->cargoCount = (u8)cargo.size();
    c->flags |= kPartyCarrying;
  }
  static SiteRecord* Site(int index, int x, int y, int owner) {
    SiteRecord* s = GetSite(index);
    s->kind = kSiteArmyBase;
    s->owner = (u8)owner;
    s->x = (u8)x;
    s->y = (u8)y;
    s->capacity = 16;
    HexCell* cell = GetHexCell(x, y);
    cell->terrain = kSiteArmyBase;
    cell->owner = (u8)owner;
    cell->site = (u8)index;
    return s;
  }
  // The menu and position a command id leads to.
  static int AppendOfId(int id) {
    for (int i = 0; i < GetPopupAppendCount(); i++)
      if (GetPopupAppend(i)->kind == kPopupItem && GetPopupAppend(i)->id == id) return i;
    return -1;
  }
};

TEST_F(MapViewPopupTest, ALoneUnitWithoutCargoGivesNoMenu) {
  PlaceSceneParty(1, 0, 1, 4, 4, 5, 0);
  SelectHex(4, 4, 0);
  EXPECT_EQ(BuildUnitPopupMenu(), 0);
  EXPECT_EQ(GetPopupAppendCount(), 0);
}

TEST_F(MapViewPopupTest, AnOwnCarrierListsItselfAndItsCargo) {
  const int carrier = PlaceSceneParty(1, 0, 1, 4, 4, 5, 0);
  const int a = Unit(1, 1), b = Unit(1, 2);
  Load(carrier, {a, b});
  SelectHex(4, 4, 0);
  ASSERT_EQ(BuildUnitPopupMenu(), 1);
  const PopupAppend* top = GetPopupAppend(GetPopupAppendCount() - 1);
  EXPECT_EQ(top->menu, 0);
  EXPECT_EQ(top->kind, kPopupSubmenu);
  EXPECT_EQ(top->submenu, 1);
  // The carrier's own entry keeps its place in menu 0; the cargo ids come after it.
  EXPECT_EQ(FindPopupMenuUnit(2100), carrier);
  EXPECT_EQ(FindPopupMenuUnit(2101), a);
  EXPECT_EQ(FindPopupMenuUnit(2102), b);
  EXPECT_EQ(GetPopupAppend(AppendOfId(2101))->menu, 1);
  EXPECT_EQ(FindPopupMenuUnit(2104), kNoIndex);  // at the total count: outside
  EXPECT_EQ(FindPopupMenuUnit(2099), kNoIndex);
  // Another nation's carrier on the hex is offered as a plain unit: no menu.
  GetHexCell(4, 4)->party = (u8)PlaceSceneParty(2, 0, 1, 4, 4, 5, 0);
  Load(GetHexCell(4, 4)->party, {Unit(2, 1)});
  SelectHex(4, 4, 0);
  EXPECT_EQ(BuildUnitPopupMenu(), 0);
}

TEST_F(MapViewPopupTest, AFullSiteOfCarriersFitsEveryUnit) {
  for (int n = 1; n <= kNationCount; n++) GetNation(n)->allianceBits = 0x0F;
  SiteRecord* site = Site(0, 10, 10, 1);
  int next = 0;
  auto newUnit = [&]() {
    const int index = next++;
    return Unit(1 + index / kPartySlotsPerNation, index % kPartySlotsPerNation);
  };
  std::vector<int> carriers;
  const int hexUnit = newUnit();
  GetParty(hexUnit)->x = GetParty(hexUnit)->y = 10;
  GetHexCell(10, 10)->party = (u8)hexUnit;
  carriers.push_back(hexUnit);
  for (int i = 0; i < kSiteStoreSlots; i++) {
    const int stored = newUnit();
    site->stored[i] = (u8)stored;
    carriers.push_back(stored);
  }
  std::vector<std::vector<int>> cargo(carriers.size());
  for (size_t c = 0; c < carriers.size(); c++) {
    for (int i = 0; i < kCargoSlots; i++) cargo[c].push_back(newUnit());
    PartyRecord* p = GetParty(carriers[c]);
    for (int i = 0; i < kCargoSlots; i++) p->cargo[i] = (u8)cargo[c][i];
    p->cargoCount = kCargoSlots;
  }
  ASSERT_LE(next, kPartyCount);
  SelectHex(10, 10, 0);
  ASSERT_EQ(BuildUnitPopupMenu(), 1);
  EXPECT_EQ(GetPopupItemCount(), kPopupMaxItems);
  EXPECT_EQ(GetUnitPopupMenus()[0].count, 1 + kSiteStoreSlots);
  // Every carrier and every cargo unit is reached by exactly one id of its own menu.
  std::set<int> reached;
  for (size_t c = 0; c < carriers.size(); c++) {
    const int menu = (int)c + 1;
    EXPECT_EQ(GetUnitPopupMenus()[menu].count, 1 + kCargoSlots);
    for (int i = 0; i < GetPopupAppendCount(); i++) {
      const PopupAppend* a = GetPopupAppend(i);
      if (a->menu != menu || a->kind != kPopupItem) continue;
      const int unit = FindPopupMenuUnit(a->id);
      EXPECT_EQ(+GetPopupItem(a->item)->unit, unit);
      reached.insert(unit);
    }
  }
  EXPECT_EQ((int)reached.size(), next);  // all 119 units
  int total = 0;
  for (int k = 0; k < kPopupMenuCount; k++) total += GetUnitPopupMenus()[k].count;
  EXPECT_EQ(FindPopupMenuUnit(2100 + total), kNoIndex);
  EXPECT_NE(FindPopupMenuUnit(2100 + total - 2), kNoIndex);
}

TEST_F(MapViewPopupTest, SitesOfOtherNationsAndSitesWithoutOwner) {
  SiteRecord* enemy = Site(0, 6, 6, 2);
  enemy->stored[0] = (u8)Unit(2, 0);
  enemy->stored[1] = (u8)Unit(2, 1);
  SelectHex(6, 6, 0);
  EXPECT_EQ(BuildUnitPopupMenu(), 0);  // an enemy site's stored units give no menu
  // A site on a hex without owner: the site index is set, the record null; it counts as none.
  SiteRecord* free = Site(1, 8, 8, 0);
  free->stored[0] = (u8)Unit(1, 5);
  free->stored[1] = (u8)Unit(1, 6);
  SelectHex(8, 8, 0);
  ASSERT_EQ(GetSelectedHex()->site, 1);
  ASSERT_EQ(GetSelectedHex()->siteRecord, nullptr);
  EXPECT_EQ(BuildUnitPopupMenu(), 0);
}

TEST_F(MapViewPopupTest, OneStoredUnitIsSelectedDirectly) {
  SiteRecord* own = Site(0, 6, 6, 1);
  const int stored = Unit(1, 3);
  own->stored[0] = (u8)stored;
  SelectHex(6, 6, 0);
  EXPECT_EQ(BuildUnitPopupMenu(), 0);
  EXPECT_EQ(GetSelectedUnitIndex(), stored);
  EXPECT_EQ(GetSelectedUnitRecord(), GetParty(stored));
  // Two stored units, one of a nation that is not allied: it keeps its place but no item.
  const int stranger = Unit(3, 0);
  own->stored[1] = (u8)stranger;
  const int second = Unit(1, 4);
  own->stored[2] = (u8)second;
  SelectHex(6, 6, 0);
  ASSERT_EQ(BuildUnitPopupMenu(), 1);
  EXPECT_EQ(FindPopupMenuUnit(2100), stored);
  EXPECT_EQ(FindPopupMenuUnit(2101), kNoIndex);
  EXPECT_EQ(FindPopupMenuUnit(2102), second);
  EXPECT_EQ(GetPopupAppendCount(), 2);
}

TEST_F(MapViewPopupTest, ItemTextsAndAUnitThatMayNotLeaveItsCarrier) {
  const int unit = Unit(1, 7, kPartyActed);
  SetFieldText(GetParty(unit)->name, 16, "第一戦車隊");
  char text[kPopupItemTextSize];
  FormatUnitMenuItem(unit, text);
  EXPECT_STREQ(text, "第一戦車隊      \t 5\t済\t");
  GetParty(unit)->flags = 0;
  FormatUnitMenuItem(unit, text);
  EXPECT_STREQ(text, "第一戦車隊      \t 5\t未\t");
  FormatUnitMenuItem(255, text);
  EXPECT_STREQ(text, "");
  // Cargo aboard a carrier that stands on open ground may not act from there.
  const int carrier = PlaceSceneParty(1, 0, 1, 4, 4, 5, 0);
  Load(carrier, {unit});
  GetParty(unit)->flags |= kPartyAboard;
  GetParty(unit)->carrier = (u8)carrier;
  SelectHex(4, 4, 0);
  ASSERT_EQ(BuildUnitPopupMenu(), 1);
  EXPECT_EQ(FindPopupMenuUnit(2101), kNoIndex);
  EXPECT_EQ(FindPopupMenuUnit(2100), carrier);
}

}  // namespace
}  // namespace mapview
