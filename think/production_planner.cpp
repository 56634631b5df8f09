// production_planner.cpp -- the computer player's production: site list, wish list, purchases.
#include "think/production_planner.h"

#include <cstring>

#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/game_random.h"
#include "game/game_tables.h"
#include "game/move_range.h"
#include "game/production_rules.h"
#include "game/turn_driver.h"
#include "think/region_survey.h"
#include "think/think_commands.h"
#include "think/think_program.h"
#include "think/think_search.h"

namespace {

// The list numbers serve three purposes: they index a nation's producible lists, they are bit
// numbers in a site's production mask, and they match the weapon altitudes counted below, so the
// three orders must stay the same.
enum {
  kListAir = 0,
  kListGround = 1,
  kListSea = 2,
  kAltitudeClasses = 3,
  kAnyClass = -1,
  kClassAttackHelicopter = 4,
  kClassReconCar = 8,
  kClassTransportPlane = 3,
  kClassLandingShip = 16,
  kClassTransportShip = 17,
  kTransportAreaPoints = 15,
  kLargeArmyAverage = 20,
  kManyParties = 20,
};

// Both tables are a snapshot taken by CountProductionForces. CreatePlannedParty does not add to
// them, so the category limits keep comparing with the forces held when planning began.
int g_targetByAltitude[kAltitudeClasses];
int g_own[kThinkCategoryCount][kAltitudeClasses];

const ThinkContext* Context() { return GetThinkContext(); }
int Own() { return Context()->nation; }
int FarThreat() { return Context()->farThreat; }
int TargetReachable() { return Context()->targetReachable; }
int RandomBit() { return RandomPercent() & 1; }

// Both ends of the category range are included; a negative altitude adds up all altitude classes.
int OwnCategories(int first, int last, int altitude) {
  int sum = 0;
  for (int c = first; c <= last; ++c) sum += CountOwnForces(c, altitude);
  return sum;
}

// Whether the own nation holds a site of the kind; with `area`, one whose hex is flagged there.
int OwnsSite(int kind, const u8* area) {
  for (int i = 0; i < kSiteCount; ++i) {
    const SiteRecord* site = GetSite(i);
    // The map test must stay ahead of the area lookup below, since the coordinates form the array
    // index there.
    if (site->kind != kind || site->owner != Own() || !IsOnMap(site->x, site->y)) continue;
    if (!area || area[site->y * kMapSize + site->x]) return 1;
  }
  return 0;
}

// Takes a bit that is already shifted, such as 1 << kListAir, not a list number. Free storage
// plays no part here, unlike in PickProductionSite.
int OwnsProductionMask(int bit) {
  for (int i = 0; i < kSiteCount; ++i) {
    const SiteRecord* site = GetSite(i);
    if (site->kind != kSiteFree && site->owner == Own() && (site->productionMask & bit)) return 1;
  }
  return 0;
}

// Attackers and support share their choice of list: far threat the ground list; with the target
// capital reachable and few ground-class parties of the kind, the ground list; a large nation a
// random list; else a random bit between the ground list and attack helicopters of the air list.
void ChooseCombatList(int groundCount, int groundLimit, int* list, int* weaponClass) {
  *weaponClass = kAnyClass;
  // The limit is 8 for attackers and 5 for support. With a reachable target, 7 ground attackers
  // still force the ground list, while 8 let the later branches decide.
  if (FarThreat() || (TargetReachable() && groundCount < groundLimit)) {
    *list = kListGround;
  } else if (CountPartiesOfNation(Own()) > kManyParties) {
    *list = RandomPercent() % 3;
  } else if (RandomBit()) {
    *list = kListGround;
  } else {
    *list = kListAir;
    *weaponClass = kClassAttackHelicopter;
  }
}

// The transport class and list to buy, or 0 when no transport serves (see BuyWishes).
int ChooseTransport(int* list, int* weaponClass) {
  u8* area = Context()->scratch ? Context()->scratch + kThinkScratchAreaFlags : nullptr;
  if (!area) return 0;
  // With a target off the map the flags stay all zero, so no site can then qualify by lying near
  // the target.
  memset(area, 0, kHexCount);
  int tx = Context()->targetX, ty = Context()->targetY;
  if (IsOnMap(tx, ty)) {
    // Runs from the target outwards with 15 points; each hex the range reached is flagged, which
    // marks the surroundings a transport could usefully serve.
    ThinkRange(tx, ty, GetWeapon(kThinkMoverWeapon), kTransportAreaPoints, Own(), 0, 1);
    for (int i = 0; i < kHexCount; ++i) area[i] = Context()->grid[i].cost != kWorkUnreached;
  }
  int airTransports = CountOwnForces(kThinkTransport, 0), seaTransports = CountOwnForces(kThinkTransport, 2);
  int reachable = TargetReachable();
  // Two transports of a kind are enough. With the target reachable, an own base anywhere will do;
  // otherwise the base must lie inside the flagged area, so that the cargo can go on from there.
  int air = airTransports < 2 && OwnsSite(kSiteAirBase, nullptr) && (reachable || OwnsSite(kSiteAirBase, area));
  int sea = seaTransports < 2 && OwnsSite(kSiteNavalBase, nullptr) && (reachable || OwnsSite(kSiteNavalBase, area));
  int landing = 0;
  // Landing ships come into question only when the target cannot be reached. An own naval base in
  // the flagged area settles it, and only without one are the hexes searched for shallows.
  if (seaTransports < 2 && !reachable) {
    landing = OwnsSite(kSiteNavalBase, area);
    for (int i = 0; i < kHexCount && !landing; ++i)
      landing = area[i] && GetHexTable()[i].terrain == kTerrainShallows;
  }
  if (!air && !sea && !landing) return 0;
  int cls;
  // The kinds that qualify share the draw evenly or nearly so: with all three possible, a draw of
  // 71 leaves remainder 2 and gives the landing ship.
  if (air && sea && landing) {
    int draw = RandomPercent() % 3;
    cls = draw == 0 ? kClassTransportPlane : draw == 1 ? kClassTransportShip : kClassLandingShip;
  } else if (air && sea) {
    cls = RandomPercent() % 2 == 0 ? kClassTransportShip : kClassTransportPlane;
  } else if (air && landing) {
    cls = RandomPercent() % 2 == 0 ? kClassLandingShip : kClassTransportPlane;
  } else if (air) {
    cls = kClassTransportPlane;
  } else if (sea) {
    // No air transport is possible here. If landing is possible too, the two ship classes are
    // drawn for; otherwise the transport ship is taken without a draw.
    cls = landing && RandomPercent() % 2 == 0 ? kClassLandingShip : kClassTransportShip;
  } else {
    cls = kClassLandingShip;
  }
  *weaponClass = cls;
  *list = cls == kClassTransportPlane ? kListAir : kListSea;
  return 1;
}

// The list and weapon class for a wish's category; 0 when the category wants nothing now.
int ChooseListForWish(int category, int* list, int* weaponClass) {
  *weaponClass = kAnyClass;
  int turn = GetGameHeader()->turn;
  switch (category) {
    case kThinkAttackAir:
    case kThinkAttackGround:
    case kThinkAttackSea:
      // A far threat lifts this limit. Without one, 15 attackers of all altitudes still allow
      // another and 16 do not.
      if (!FarThreat() && OwnCategories(kThinkAttackAir, kThinkAttackSea, -1) > 15) return 0;
      ChooseCombatList(OwnCategories(kThinkAttackAir, kThinkAttackSea, 1), 8, list, weaponClass);
      return 1;
    case kThinkSupportAir:
    case kThinkSupportGround:
    case kThinkSupportSea:
      // Support keeps its limit even under a far threat: the wish is dropped from 10 parties on.
      if (OwnCategories(kThinkSupportAir, kThinkSupportSea, -1) > 9) return 0;
      ChooseCombatList(OwnCategories(kThinkSupportAir, kThinkSupportSea, 1), 5, list, weaponClass);
      return 1;
    case kThinkInfantry:
      if (FarThreat()) {
        *list = kListGround;
        return 1;
      }
      // The allowance shrinks as the game goes on: up to turn 10 a count of 6 still passes, from
      // turn 11 only a count of 4 or less.
      if (CountOwnForces(kThinkInfantry, -1) > (turn > 10 ? 4 : 6)) return 0;
      *list = TargetReachable() && RandomBit() ? kListGround : kListAir;
      return 1;
    case kThinkCarrier:
      // A carrier needs something to carry, hence the test for an own site that can produce from
      // the air list. The nation must also have more than 20 parties.
      if (CountOwnForces(kThinkCarrier, 2) >= 2 || !OwnsProductionMask(1 << kListAir) ||
          CountPartiesOfNation(Own()) <= kManyParties)
        return 0;
      *list = kListSea;
      return 1;
    case kThinkSupplyVehicle:
      // The turn test agrees with BuildWishList, which adds this wish from turn 3 on.
      if (turn <= 2 || CountOwnForces(kThinkSupplyVehicle, 1) > 1) return 0;
      *list = kListGround;
      return 1;
    case kThinkTransport: return ChooseTransport(list, weaponClass);
    case kThinkRecon:
      if (CountOwnForces(kThinkRecon, 0) + CountOwnForces(kThinkRecon, 1) > 1) return 0;
      *list = kListGround;
      *weaponClass = kClassReconCar;
      return 1;
    default: return 0;
  }
}

}  // namespace

// Runs one round of purchases for the nation in the think context. The order of steps matters: the
// site list and the force counts must be filled before the wishes are built and bought, because
// both later steps read them. Nation 0 buys nothing, and with no usable site the round ends before
// any wish is made.
void PlanProduction() {
  if (!Own() || IsUnitLimitReached() || IsArmyLargeEnough()) return;
  if (BuildProductionSiteList() == 0) return;
  CountProductionForces();
  ProductionWishList list = {};
  BuildWishList(&list);
  BuyWishes(&list);
  RefreshToolWindows();
}

// Reaching the limit exactly already counts, so the purchase that fills the last place is also the
// final one.
int IsUnitLimitReached() { return CountPartiesOfNation(Own()) >= GetUnitLimit(); }

// Compares the own party count with one and a half times the average of the other nations in play.
// A far threat switches this brake off, though not the unit limit.
int IsArmyLargeEnough() {
  if (FarThreat()) return 0;
  int sum = 0, others = 0;
  for (int n = 1; n <= kNationCount; ++n) {
    if (n == Own() || !IsNationInPlay(n)) continue;
    sum += CountPartiesOfNation(n);
    ++others;
  }
  if (others == 0) return 1;  // nobody left to outnumber
  int average = sum / others;
  // Integer arithmetic throughout: others with 20 and 23 parties average 21, 21 * 3 / 2 gives 31,
  // so 32 own parties are enough. Below an average of 20 the brake does not apply.
  return average >= kLargeArmyAverage && CountPartiesOfNation(Own()) > average * 3 / 2;
}

// The entries live in the think context's buffer, not in this module. The result can be null,
// which both users test for.
ProductionSiteEntry* GetProductionSiteList() {
  return reinterpret_cast<ProductionSiteEntry*>(Context()->siteList);
}

// Lists the own sites that can produce and still have room, with the distances PickProductionSite
// compares. Returns the number of entries; 0 also covers a missing list or grid.
int BuildProductionSiteList() {
  ProductionSiteEntry* list = GetProductionSiteList();
  if (!list || !Context()->grid) return 0;
  for (int i = 0; i < kProductionSiteListLength; ++i) {
    memset(&list[i], 0, sizeof list[i]);
    // Entries are filled from the front without gaps, so the first one still holding kNoIndex
    // marks the end for PickProductionSite.
    list[i].site = kNoIndex;
  }
  const ThinkContext* c = Context();
  ThinkRange(c->targetX, c->targetY, GetWeapon(kThinkMoverWeapon), kThinkTargetSearchPoints, Own(), 0, 1);
  u8 refX = c->capitalX, refY = c->capitalY;
  // Only at this think level is the reference point a surveyed region instead of the capital; a
  // region off the map falls back to the capital.
  if (GetThinkLevel(Own()) == kThinkProgramCount) {
    FillRegionSurvey();
    ChooseProductionRegion(&refX, &refY);
    if (!IsOnMap(refX, refY)) {
      refX = c->capitalX;
      refY = c->capitalY;
    }
  }
  int count = 0;
  for (int i = 0; i < kSiteCount && count < kProductionSiteListLength; ++i) {
    const SiteRecord* site = GetSite(i);
    if (site->kind == kSiteFree || site->owner != Own() || site->productionMask == 0) continue;
    int free = CountFreeStorage(site);
    if (free == 0 || !IsOnMap(site->x, site->y)) continue;
    ProductionSiteEntry* e = &list[count++];
    e->site = (u8)i;
    e->freeEntries = (u8)free;
    e->mask = site->productionMask;
    // Kept in the entry because ChooseTransport runs ThinkRange again while wishes are being
    // bought.
    e->reachable = (u8)IsThinkReached(site->x, site->y);
    e->referenceDistance = (u16)ThinkDistance(refX, refY, site->x, site->y);
    e->targetDistance = (u16)ThinkDistance(c->targetX, c->targetY, site->x, site->y);
  }
  return count;
}

void CountProductionForces() {
  memset(g_targetByAltitude, 0, sizeof g_targetByAltitude);
  memset(g_own, 0, sizeof g_own);
  for (int i = 0; i < kPartyCount; ++i) {
    const PartyRecord* party = GetParty(i);
    const WeaponRecord* weapon = party->weapon != kNoIndex ? GetWeapon(party->weapon) : nullptr;
    // Altitude is used as an array index, so weapons outside the three classes are left out of
    // both tables.
    if (!weapon || weapon->altitude >= kAltitudeClasses) continue;
    int nation = GetPartyNation(i);
    if (nation == Context()->targetNation) ++g_targetByAltitude[weapon->altitude];
    if (nation == Own() && weapon->thinkType < kThinkCategoryCount) ++g_own[weapon->thinkType][weapon->altitude];
  }
}

// A negative altitude asks for the sum over the three classes; a category or altitude out of range
// counts as 0.
int CountOwnForces(int category, int altitude) {
  if (category < 0 || category >= kThinkCategoryCount) return 0;
  if (altitude >= 0) return altitude < kAltitudeClasses ? g_own[category][altitude] : 0;
  return g_own[category][0] + g_own[category][1] + g_own[category][2];
}

// Wishes beyond the limit are dropped silently, so the ones added early are the ones kept.
void AddWish(ProductionWishList* list, int category) {
  if (list->count < kProductionWishLimit) list->categories[list->count++] = (u8)category;
}

// Turns the target nation's lead in each altitude class into wishes for three consecutive
// categories starting at a: air, ground, sea. Attackers get 5 wishes in total, other calls 4.
void WishByDeficit(ProductionWishList* list, int a) {
  // The deficits count the own attackers and support against one target class together.
  int air = g_targetByAltitude[0] - CountOwnForces(kThinkAttackAir, -1) - CountOwnForces(kThinkSupportAir, -1);
  int ground = g_targetByAltitude[1] - CountOwnForces(kThinkAttackGround, -1) - CountOwnForces(kThinkSupportGround, -1);
  int sea = g_targetByAltitude[2] - CountOwnForces(kThinkAttackSea, -1) - CountOwnForces(kThinkSupportSea, -1);
  // A surplus counts as no deficit and must not distort the comparisons that follow.
  if (air < 0) air = 0;
  if (ground < 0) ground = 0;
  if (sea < 0) sea = 0;
  int n = a == kThinkAttackAir ? 5 : 4;
  // Sea gets 2 wishes when its deficit is the largest, 1 when it is merely present, else none. Air
  // and ground share the rest: one gets a single wish, the other h. Deficits of air 3, ground 6,
  // sea 1 with n = 5 give g = 1 and h = 3, so 1 air, 3 ground and 1 sea. Equal air and ground
  // deficits favour ground.
  int g = sea == 0 ? 0 : (sea > air && sea > ground) ? 2 : 1;
  int h = n - g - 1;
  int airWishes = ground < air ? h : 1, groundWishes = ground < air ? 1 : h;
  for (int i = 0; i < airWishes; ++i) AddWish(list, a);
  for (int i = 0; i < groundWishes; ++i) AddWish(list, a + 1);
  for (int i = 0; i < g; ++i) AddWish(list, a + 2);
}

// The order of the wishes is their priority, since BuyWishes spends the funds from the front of
// the list.
void BuildWishList(ProductionWishList* list) {
  list->count = 0;
  // Under a far threat the list is short: five draws between categories 0 and 1, support by
  // deficit, then infantry. Transport, carrier, recon and supply wishes are left out.
  if (FarThreat()) {
    for (int i = 0; i < 5; ++i) AddWish(list, RandomPercent() & 1);
    WishByDeficit(list, kThinkSupportAir);
    for (int i = 0; i < 2; ++i) AddWish(list, kThinkInfantry);
    return;
  }
  for (int i = 0; i < 3; ++i) AddWish(list, kThinkInfantry);
  if (GetGameHeader()->searchFlag == 1) AddWish(list, kThinkRecon);
  WishByDeficit(list, kThinkAttackAir);
  WishByDeficit(list, kThinkSupportAir);
  AddWish(list, kThinkTransport);
  AddWish(list, kThinkCarrier);
  if (GetGameHeader()->turn >= 3) AddWish(list, kThinkSupplyVehicle);
}

void BuyWishes(const ProductionWishList* list) {
  for (int i = 0; i < list->count; ++i) {
    // Asked again before each wish, because every purchase can bring the nation to one of the two
    // limits.
    if (IsUnitLimitReached() || IsArmyLargeEnough()) return;
    int category = list->categories[i], l, weaponClass;
    // A wish that finds no list, weapon or site is passed over, and the later ones still get their
    // chance.
    if (!ChooseListForWish(category, &l, &weaponClass)) continue;
    int weapon = PickAffordableWeapon(l, category, weaponClass);
    if (weapon < 0) continue;
    // The site is chosen last because PickProductionSite uses up one of its free entries.
    int site = PickProductionSite(l);
    if (site >= 0) CreatePlannedParty(site, weapon);
  }
}

s32 GetWeaponCost(int weapon) { return CalcWeaponCostForNation(weapon, Own()); }

// Returns a weapon index from the nation's list that fits the category and class and is within the
// funds, or -1. The choice among several candidates is random, not by price.
int PickAffordableWeapon(int list, int category, int weaponClass) {
  const NationRecord* nation = GetNation(Own());
  if (!nation || list < 0 || list > 2) return -1;
  u8 candidates[20];
  int n = 0;
  for (u8 index : nation->producible[list]) {
    const WeaponRecord* weapon = GetWeapon(index);
    if (!weapon || weapon->thinkType != category) continue;
    if (weaponClass != kAnyClass && weapon->weaponClass != weaponClass) continue;
    candidates[n++] = index;
  }
  if (n == 0) return -1;
  s32 funds = nation->funds;
  if (n == 1) return GetWeaponCost(candidates[0]) <= funds ? candidates[0] : -1;
  u8 tried[20] = {};
  // At most 2 * n draws are made, and a repeat of a rejected candidate uses one up as well. Three
  // candidates thus get six draws, and -1 can come back before each has been looked at.
  for (int tries = 0; tries < 2 * n; ++tries) {
    int k = RandomPercent() % n;
    if (tried[k]) continue;
    if (GetWeaponCost(candidates[k]) <= funds) return candidates[k];
    tried[k] = 1;
  }
  return -1;
}

// Takes the nearest suitable site within kProductionFarDistance: measured from the reference point
// under a far threat, otherwise from the target with reachable sites first. Equal distances keep
// the earlier entry.
int PickProductionSite(int l) {
  ProductionSiteEntry* list = GetProductionSiteList();
  if (!list || l < 0 || l > 2) return -1;
  int best = -1, bestReachable = 0;
  for (int i = 0; i < kProductionSiteListLength && list[i].site != kNoIndex; ++i) {
    const ProductionSiteEntry& e = list[i];
    if (e.freeEntries == 0 || !(e.mask & (1 << l))) continue;
    if (FarThreat()) {
      if (e.referenceDistance <= kProductionFarDistance && (best < 0 || e.referenceDistance < list[best].referenceDistance))
        best = i;
      continue;
    }
    if (e.targetDistance > kProductionFarDistance) continue;
    // A reachable site beats every unreachable one; among equals the nearest to the target.
    if (best < 0 || (e.reachable && !bestReachable) ||
        (e.reachable == bestReachable && e.targetDistance < list[best].targetDistance)) {
      best = i;
      bestReachable = e.reachable;
    }
  }
  if (best < 0) return -1;
  // Reserves the place in the planner's own list, so that later wishes of this round do not count
  // on storage already given away.
  --list[best].freeEntries;
  return list[best].site;
}

int CreatePlannedParty(int site, int weapon) {
  const NationRecord* nation = GetNation(Own());
  // The funds are read afresh for each purchase, not taken from the check in PickAffordableWeapon.
  if (!nation || GetWeaponCost(weapon) > nation->funds) return 0;
  // Only a production that succeeded here is relayed, so a refused one is not passed on.
  if (CreateProducedParty(Own(), site, weapon, 0, 1) < 0) return 0;
  RelayProduction(Own(), site, weapon);
  return 1;
}
