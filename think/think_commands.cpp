// think_commands.cpp -- the handlers of the command letters: occupation (A, M, S), advances
// (B, N, O, Q, R), supply and repair (C, D, V), attack and fire (E, F, G, H, W, X), boarding
// and transports (I, K, L).
#include "think/think_commands.h"

#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "think/party_order.h"
#include "think/think_program.h"
#include "think/think_search.h"

namespace {

enum {
  kClassTransportPlane = 3,
  kClassCarrier = 13,
  kClassHeliCarrier = 14,
  kClassLandingShip = 16,
  kClassTransportShip = 17,
  kAltitudeAir = 0,
  kHomeAreaPoints = 15,
  kTargetAreaPoints = 1000,
};

typedef void (*Handler)(PartyOrder* order);

const ThinkContext* Context() { return GetThinkContext(); }
int Own() { return Context()->nation; }
int P1() { return Context()->command.p1; }
int P2() { return Context()->command.p2; }
int P3() { return Context()->command.p3; }

int Category(const PartyOrder* o) { return o->weapon ? o->weapon->thinkType : -1; }
int IsAttacker(int category) { return category >= kThinkAttackAir && category <= kThinkAttackSea; }
int IsSupport(int category) { return category >= kThinkSupportAir && category <= kThinkSupportSea; }
int IsAir(const PartyOrder* o) { return o->weapon && o->weapon->altitude == kAltitudeAir; }
int Reach(const PartyOrder* o) { return GetMoveReach(o->partyRecord, o->weapon); }
int PX(const PartyOrder* o) { return o->partyRecord->x; }
int PY(const PartyOrder* o) { return o->partyRecord->y; }
int IsOwnHex(const PartyOrder* o, int x, int y) { return x == PX(o) && y == PY(o); }

// The board flag a party needs for a carrier of this class (0 for a class nobody boards).
int BoardBit(int weaponClass) {
  switch (weaponClass) {
    case kClassCarrier: return 0x01;
    case kClassTransportShip: return 0x02;
    case kClassTransportPlane: return 0x04;
    case kClassLandingShip: return 0x08;
    case kClassHeliCarrier: return 0x10;
    default: return 0;
  }
}

int HasFreeCargoSlot(const PartyRecord* carrier) {
  const WeaponRecord* weapon = carrier ? GetWeapon(carrier->weapon) : nullptr;
  if (!weapon) return 0;
  int capacity = weapon->cargoCapacity < kCargoSlots ? weapon->cargoCapacity : (int)kCargoSlots;
  return carrier->cargoCount < capacity;
}

// A used party of the own nation other than the order's own, with its weapon.
const WeaponRecord* OwnOtherParty(const PartyOrder* o, int index, const PartyRecord** out) {
  const PartyRecord* party = ThinkUsedParty(index);
  if (!party || index == o->party || GetPartyNation(index) != Own()) return nullptr;
  *out = party;
  return GetWeapon(party->weapon);
}

// Stores a score and a code into a cell (the code in the cost word, after the search).
void SetCandidate(int x, int y, int value, int code) {
  WorkCell* cell = ThinkCell(x, y);
  cell->value = (u8)value;
  cell->cost = (s16)code;
}

// Attack commands first require the category, strength, ammunition, morale and a way out.
int ReadyToAttack(const PartyOrder* o) {
  const PartyRecord* p = o->partyRecord;
  return p->strength >= P2() && p->ammunition > 0 && p->morale > 0 && CanActFromCarrier(p);
}

// 1 when (x, y) is reachable (state 1) with the party's plain reach; runs the search.
int ReachableNow(PartyOrder* o, int x, int y) {
  ThinkRange(PX(o), PY(o), o->weapon, Reach(o), Own(), 0, 0);
  return ThinkState(x, y) == kWorkReachable;
}

// The first neighbour of (x, y) in order B in `state`; 1 with it, else 0.
int FirstNeighbourInState(int x, int y, int state, int* nx, int* ny) {
  for (int d = 0; d < 6; ++d) {
    int ax = x + ((y & 1) ? HexNeighbourOffsets.dxOdd[d] : HexNeighbourOffsets.dxEven[d]);
    int ay = y + HexNeighbourOffsets.dy[d];
    if (ThinkState(ax, ay) != state) continue;
    *nx = ax;
    *ny = ay;
    return 1;
  }
  return 0;
}

// ---------------------------------------------------------------- attack and fire

// F, G and X after the target search: the best target with a reachable neighbour (order B);
// a target without one is dropped and the next best taken. `approach` 0 attacks from that
// neighbour (F); 1 approaches the target (G, X). Nothing when the neighbour holds a party.
void AttackBestTarget(PartyOrder* o, int approach, int points) {
  ThinkCell(PX(o), PY(o))->state = kWorkReachable;
  for (;;) {
    int tx, ty, nx, ny;
    if (!FindBestCell(kWorkZoneOrBorder, 1, &tx, &ty)) return;
    if (FirstNeighbourInState(tx, ty, kWorkReachable, &nx, &ny)) {
      if (GetHexCell(nx, ny)->party != kNoIndex) return;
      if (approach)
        ApproachTarget(o, points, tx, ty);
      else
        EmitBattleOrder(1, nx, ny, tx, ty);
      return;
    }
    WorkCell* cell = ThinkCell(tx, ty);
    cell->state = kWorkOutOfRange;
    cell->value = 0;
  }
}

// E: fire support fires from where it stands.
void CommandE(PartyOrder* o) {
  if (!IsSupport(Category(o)) || !ReadyToAttack(o)) return;
  const PartyRecord* p = o->partyRecord;
  if ((p->flags & (kPartyAboard | kPartyStored | kPartyStoredReplenishing)) && GetHexCell(p->x, p->y)->party != kNoIndex)
    return;
  FindFireTargets(o, 0, P1());
  int tx, ty;
  if (FindBestCell(kWorkZoneOrBorder, 1, &tx, &ty)) EmitBattleOrder(0, p->x, p->y, tx, ty);
}

// F: attackers move next to a target and attack it.
void CommandF(PartyOrder* o) {
  if (!IsAttacker(Category(o)) || !ReadyToAttack(o)) return;
  FindAttackTargets(o, Reach(o), P1());
  AttackBestTarget(o, 0, 0);
}

// G (ground and sea) and X (air): attackers approach the best target within p3 x reach.
void ApproachBestTarget(PartyOrder* o, int air) {
  if (!IsAttacker(Category(o)) || IsAir(o) != air || !ReadyToAttack(o)) return;
  int points = P3() * Reach(o);
  FindAttackTargets(o, points, P1());
  AttackBestTarget(o, 1, points);
}
void CommandG(PartyOrder* o) { ApproachBestTarget(o, 0); }
void CommandX(PartyOrder* o) { ApproachBestTarget(o, 1); }

// H (ground and sea) and W (air): fire support approaches the best target to fire at it.
void ApproachFireTarget(PartyOrder* o, int air) {
  if (!IsSupport(Category(o)) || IsAir(o) != air || !ReadyToAttack(o)) return;
  FindFireTargets(o, P3() * Reach(o), P1());
  int tx, ty;
  if (FindBestCell(kWorkZoneOrBorder, 1, &tx, &ty)) MoveTowards(o, tx, ty);
}
void CommandH(PartyOrder* o) { ApproachFireTarget(o, 0); }
void CommandW(PartyOrder* o) { ApproachFireTarget(o, 1); }

// ---------------------------------------------------------------- advances

void CommandB(PartyOrder* o) {
  if (Category(o) == kThinkRecon) AdvanceOrDefend(o, 0);
}
void CommandN(PartyOrder* o) {
  if (IsAttacker(Category(o))) AdvanceOrDefend(o, 1);
}
void CommandO(PartyOrder* o) {
  if (IsSupport(Category(o))) AdvanceOrDefend(o, 1);
}
void CommandQ(PartyOrder* o) {
  if (Category(o) == kThinkInfantry) AdvanceOrDefend(o, 0);
}
void CommandR(PartyOrder* o) { AdvanceOrDefend(o, 0); }

// ---------------------------------------------------------------- occupation

// The best site of a non-allied hex owner within the square of `square` hexes around the party
// that the search with `points` reaches; 1 with its hex.
int FindSiteToOccupy(PartyOrder* o, int points, int square, int* sx, int* sy) {
  ThinkRange(PX(o), PY(o), o->weapon, points, Own(), 0, 0);
  ClearPartyCells(1);
  ClearWorkGridValues(Context()->grid);
  if (square > kMapSize) square = kMapSize;
  for (int y = PY(o) - square; y <= PY(o) + square; ++y)
    for (int x = PX(o) - square; x <= PX(o) + square; ++x) {
      if (!IsOnMap(x, y) || !ThinkSiteAt(x, y) || ThinkState(x, y) != kWorkReachable) continue;
      if (AreNationsAllied(Own(), GetHexCell(x, y)->owner)) continue;
      ThinkCell(x, y)->value = (u8)RateByDistance(PX(o), PY(o), x, y);
    }
  return FindBestCell(kWorkReachable, 1, sx, sy);
}

// The transform order that occupies the site at (x, y); about to take a capital, the computer
// chooses its target nation again first.
void OccupyAt(PartyOrder* o, int x, int y) {
  if (GetHexCell(x, y)->terrain == kSiteCapital) ChooseTargetNation();
  EmitTransformOrder(!IsOwnHex(o, x, y), x, y);
}

int CanOccupy(const PartyOrder* o) {
  return Category(o) == kThinkInfantry && !(o->partyRecord->flags & kPartyTransformed) && Reach(o) > 0 &&
         CanActFromCarrier(o->partyRecord);
}

// A: infantry occupies a site within its reach.
void CommandA(PartyOrder* o) {
  if (!CanOccupy(o)) return;
  int x, y;
  if (FindSiteToOccupy(o, Reach(o), Reach(o), &x, &y)) OccupyAt(o, x, y);
}

// M: infantry makes for a site within p1 x its reach.
void CommandM(PartyOrder* o) {
  if (!CanOccupy(o)) return;
  int span = P1() * Reach(o), x, y;
  if (!FindSiteToOccupy(o, span, span, &x, &y)) return;
  if (ReachableNow(o, x, y))
    OccupyAt(o, x, y);
  else
    ApproachTarget(o, Reach(o), x, y);
}

// S: infantry occupies the site where it stands, or takes its plain form back.
void CommandS(PartyOrder* o) {
  const PartyRecord* p = o->partyRecord;
  if (Category(o) != kThinkInfantry || !CanActFromCarrier(p) || !IsOnMap(p->x, p->y)) return;
  const HexCell* cell = GetHexCell(p->x, p->y);
  if (cell->party != kNoIndex && cell->party != o->party) return;
  if (!(p->flags & kPartyTransformed)) {
    if (!ThinkSiteAt(p->x, p->y) || AreNationsAllied(Own(), cell->owner)) return;
    if (cell->terrain == kSiteCapital) ChooseTargetNation();
  }
  EmitTransformOrder(0, p->x, p->y);
}

// ---------------------------------------------------------------- supply and repair

// The own carrier on (x, y) or stored in the allied naval base there that an aircraft may land
// on (C, rule 1); its party index or 255.
int CarrierForAircraft(const PartyOrder* o, int x, int y) {
  const HexCell* cell = GetHexCell(x, y);
  int board = o->weapon->boardFlags;
  const PartyRecord* carrier;
  if (cell->terrain != kSiteNavalBase) {
    const WeaponRecord* w = OwnOtherParty(o, cell->party, &carrier);
    if (w && w->thinkType == kThinkCarrier && HasFreeCargoSlot(carrier) && (board & BoardBit(w->weaponClass)))
      return cell->party;
    return kNoIndex;
  }
  const SiteRecord* site = ThinkSiteAt(x, y);
  if (!site || !AreNationsAllied(Own(), site->owner) || !(board & BoardBit(kClassCarrier))) return kNoIndex;
  for (int i = 0; i < kSiteStoreSlots; ++i) {
    const WeaponRecord* w = OwnOtherParty(o, site->stored[i], &carrier);
    if (w && w->weaponClass == kClassCarrier && IsPartyStowed(carrier) && HasFreeCargoSlot(carrier))
      return site->stored[i];
  }
  return kNoIndex;
}

// Whether the site on (x, y) takes the party for supply or repair: an allied party (if any) on
// the hex, the site's service bit, a free storage entry and a kind that stores the party.
int SiteTakesParty(const PartyOrder* o, int x, int y, int ownerMustBeOwn, int serviceBit) {
  const SiteRecord* site = ThinkSiteAt(x, y);
  if (!site) return 0;
  int occupant = GetHexCell(x, y)->party;
  if (occupant != kNoIndex && ThinkUsedParty(occupant) && !AreNationsAllied(Own(), GetPartyNation(occupant))) return 0;
  if (ownerMustBeOwn ? site->owner != Own() : !AreNationsAllied(Own(), site->owner)) return 0;
  return (site->serviceFlags & serviceBit) && CountFreeStorage(site) > 0 &&
         SiteKindTakesAltitude(site->kind, o->weapon->altitude);
}

// C, rule 3: an own supply vehicle on (x, y) with a reachable empty neighbour; the score is
// measured to the last such neighbour (0 when none).
int SupplyVehicleScore(const PartyOrder* o, int x, int y) {
  const PartyRecord* vehicle;
  const WeaponRecord* w = OwnOtherParty(o, GetHexCell(x, y)->party, &vehicle);
  if (!w || w->thinkType != kThinkSupplyVehicle) return 0;
  int score = 0;
  for (int d = 0; d < 6; ++d) {
    int nx = x + ((y & 1) ? HexNeighbourOffsets.dxOdd[d] : HexNeighbourOffsets.dxEven[d]);
    int ny = y + HexNeighbourOffsets.dy[d];
    if (ThinkState(nx, ny) != kWorkReachable || GetHexCell(nx, ny)->party != kNoIndex) continue;
    score = RateByDistance(PX(o), PY(o), nx, ny);
  }
  return score;
}

// C: a party short of fuel or ammunition makes for a carrier, a site or a supply vehicle.
void CommandC(PartyOrder* o) {
  const PartyRecord* p = o->partyRecord;
  const WeaponRecord* w = o->weapon;
  if (IsPartyStowed(p) || !(w->supplyFlags & (kSupplyAtSite | kSupplyByVehicle))) return;
  int percent = P1();
  int needs = p->fuel < w->fuel * percent / 100 || p->ammunition < w->attacks * percent / 100;
  if (!needs || !CanActFromCarrier(p)) return;
  int points = P2() * Reach(o);
  ThinkRange(p->x, p->y, w, points, Own(), 0, 0);
  ClearWorkGridValues(Context()->grid);
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) {
      const HexCell* cell = GetHexCell(x, y);
      if ((cell->site == kNoIndex && cell->party == kNoIndex) || ThinkState(x, y) != kWorkReachable) continue;
      int carrier = w->altitude == kAltitudeAir ? CarrierForAircraft(o, x, y) : (int)kNoIndex;
      if (carrier != kNoIndex) {
        SetCandidate(x, y, RateByDistance(p->x, p->y, x, y), carrier);
      } else if ((w->supplyFlags & kSupplyAtSite) && SiteTakesParty(o, x, y, 0, 0x01)) {
        SetCandidate(x, y, RateByDistance(p->x, p->y, x, y), kThinkCodeStow);
      } else if (w->supplyFlags & kSupplyByVehicle) {
        int score = SupplyVehicleScore(o, x, y);
        if (score) SetCandidate(x, y, score, kThinkCodeSupplyVehicle);
      }
    }
  int x, y;
  if (!FindBestCell(kWorkReachable, 1, &x, &y)) return;
  int code = ThinkCell(x, y)->cost;
  if (code == kThinkCodeSupplyVehicle) {
    ApproachTarget(o, points, x, y);
  } else if (!ReachableNow(o, x, y)) {
    MoveTowards(o, x, y);
  } else if (code == kThinkCodeStow) {
    EmitStowOrder(!IsOwnHex(o, x, y), x, y);
  } else {
    EmitLoadOrder(!IsOwnHex(o, x, y), x, y, code);
  }
}

// D: a supply vehicle stands where most own parties are around it.
void CommandD(PartyOrder* o) {
  if (Category(o) != kThinkSupplyVehicle || !CanActFromCarrier(o->partyRecord)) return;
  ThinkRange(PX(o), PY(o), o->weapon, P2(), Own(), 0, 0);
  ClearWorkGridValues(Context()->grid);
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) {
      if (ThinkState(x, y) != kWorkReachable || GetHexCell(x, y)->party != kNoIndex) continue;
      int around = 0;
      HexInfo neighbours[6];
      GetHexNeighbours(x, y, neighbours);
      for (const HexInfo& n : neighbours)
        if (n.party != kNoIndex && GetPartyNation(n.party) == Own()) ++around;
      ThinkCell(x, y)->value = (u8)around;
    }
  int x, y;
  if (!FindBestCell(kWorkReachable, 1, &x, &y)) return;
  if (ReachableNow(o, x, y) && GetHexCell(x, y)->party == kNoIndex)
    EmitMoveOrder(x, y);
  else
    MoveTowards(o, x, y);
}

// V: a weakened party makes for an own replenishing site.
void CommandV(PartyOrder* o) {
  const PartyRecord* p = o->partyRecord;
  if (IsPartyStowed(p) || p->strength > P1() || !(o->weapon->supplyFlags & kSupplyReplenishMask) ||
      !CanActFromCarrier(p))
    return;
  ThinkRange(p->x, p->y, o->weapon, P2() * Reach(o), Own(), 0, 0);
  ClearWorkGridValues(Context()->grid);
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x)
      if (ThinkState(x, y) == kWorkReachable && SiteTakesParty(o, x, y, 1, 0x02))
        ThinkCell(x, y)->value = (u8)RateByDistance(p->x, p->y, x, y);
  int x, y;
  if (!FindBestCell(kWorkReachable, 1, &x, &y)) return;
  if (!ReachableNow(o, x, y))
    MoveTowards(o, x, y);
  else
    EmitStowOrder(!IsOwnHex(o, x, y), x, y);
}

// ---------------------------------------------------------------- boarding and transports

// The carrier on (x, y), or stored in the own site there, that the party may board; 255 none.
int CarrierToBoard(const PartyOrder* o, int x, int y) {
  const HexCell* cell = GetHexCell(x, y);
  int board = o->weapon->boardFlags;
  const PartyRecord* carrier;
  const WeaponRecord* w = OwnOtherParty(o, cell->party, &carrier);
  if (w && HasFreeCargoSlot(carrier)) {
    int cls = w->weaponClass;
    if (w->thinkType == kThinkCarrier && cell->terrain != kSiteNavalBase &&
        (board & (cls == kClassCarrier ? 0x01 : 0x10)))
      return cell->party;
    if (cls == kClassLandingShip && cell->terrain == kTerrainShallows && (board & 0x08)) return cell->party;
  }
  const SiteRecord* site = ThinkSiteAt(x, y);
  if (!site || site->owner != Own()) return kNoIndex;
  for (int i = 0; i < kSiteStoreSlots; ++i) {
    w = OwnOtherParty(o, site->stored[i], &carrier);
    if (!w || !IsPartyStowed(carrier) || !HasFreeCargoSlot(carrier)) continue;
    if (w->thinkType != kThinkCarrier && w->thinkType != kThinkTransport) continue;
    int cls = w->weaponClass, bit = BoardBit(cls);
    int fits = site->kind == kSiteAirBase ? cls == kClassTransportPlane
                                          : site->kind == kSiteNavalBase && cls != kClassTransportPlane && bit;
    if (fits && (board & bit)) return site->stored[i];
  }
  return kNoIndex;
}

// I: a party that may board something boards the nearest carrier within its reach.
void CommandI(PartyOrder* o) {
  const PartyRecord* p = o->partyRecord;
  if ((p->flags & kPartyAboard) || o->weapon->boardFlags == 0) return;
  ThinkRange(p->x, p->y, o->weapon, Reach(o), Own(), 0, 0);
  ClearWorkGridValues(Context()->grid);
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) {
      if (ThinkState(x, y) != kWorkReachable) continue;
      int carrier = CarrierToBoard(o, x, y);
      if (carrier != kNoIndex) SetCandidate(x, y, RateByDistance(p->x, p->y, x, y), carrier);
    }
  int x, y;
  if (FindBestCell(kWorkReachable, 1, &x, &y)) EmitLoadOrder(!IsOwnHex(o, x, y), x, y, ThinkCell(x, y)->cost);
}

// K and L: a transport makes for a place within its reach inside the area that the probe
// reaches from (ax, ay) with `points` for `areaNation`: empty shallows for a landing ship, an
// allied air base (transport plane) or naval base (ships) with room; then stows or lands. The
// place nearest (ax, ay) wins: the base nearest home, the landing nearest the target capital.
void GoToLandingPlace(PartyOrder* o, int ax, int ay, int points, int areaNation) {
  u8* area = Context()->scratch ? Context()->scratch + kThinkScratchAreaFlags : nullptr;
  if (!area || !IsOnMap(ax, ay)) return;
  ThinkRange(ax, ay, GetWeapon(kThinkMoverWeapon), points, areaNation, 0, 1);
  for (int i = 0; i < kHexCount; ++i) area[i] = Context()->grid[i].cost != kWorkUnreached;
  const PartyRecord* p = o->partyRecord;
  int cls = o->weapon->weaponClass;
  ThinkRange(p->x, p->y, o->weapon, Reach(o), Own(), 0, 0);
  ClearWorkGridValues(Context()->grid);
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) {
      if (!area[y * kMapSize + x] || ThinkState(x, y) != kWorkReachable || IsOwnHex(o, x, y)) continue;
      const HexCell* cell = GetHexCell(x, y);
      int place = 0;
      if (cls == kClassLandingShip && cell->terrain == kTerrainShallows && cell->party == kNoIndex) {
        place = 1;
      } else if (const SiteRecord* site = ThinkSiteAt(x, y)) {
        int occupantAllied = cell->party == kNoIndex || !ThinkUsedParty(cell->party) ||
                             AreNationsAllied(Own(), GetPartyNation(cell->party));
        int kindFits = (cls == kClassTransportPlane && site->kind == kSiteAirBase) ||
                       ((cls == kClassTransportShip || cls == kClassLandingShip) && site->kind == kSiteNavalBase);
        place = occupantAllied && kindFits && AreNationsAllied(Own(), site->owner) && CountFreeStorage(site) > 0;
      }
      if (place) ThinkCell(x, y)->value = (u8)RateByDistance(x, y, ax, ay);
    }
  int x, y;
  if (FindBestCell(kWorkReachable, 1, &x, &y)) EmitStowOrder(1, x, y);
}

// K: an empty transport goes back to a base near the own capital.
void CommandK(PartyOrder* o) {
  if (Category(o) != kThinkTransport || o->partyRecord->cargoCount != 0) return;
  GoToLandingPlace(o, Context()->capitalX, Context()->capitalY, kHomeAreaPoints, Own());
}

// L: a loaded transport goes to a landing place on the target nation's land.
void CommandL(PartyOrder* o) {
  if (Category(o) != kThinkTransport || o->partyRecord->cargoCount == 0) return;
  GoToLandingPlace(o, Context()->targetX, Context()->targetY, kTargetAreaPoints, Context()->targetNation);
}

void Nothing(PartyOrder*) {}

const Handler kHandlers[26] = {
    CommandA, CommandB, CommandC, CommandD, CommandE, CommandF, CommandG, CommandH, CommandI,
    Nothing,  CommandK, CommandL, CommandM, CommandN, CommandO, Nothing,  CommandQ, CommandR,
    CommandS, Nothing,  Nothing,  CommandV, CommandW, CommandX, Nothing,  Nothing,
};

}  // namespace

void RunThinkCommand(int letter, PartyOrder* order) {
  if (letter < 'A' || letter > 'Z' || !order || !order->partyRecord || !order->weapon) return;
  if (!IsOnMap(order->partyRecord->x, order->partyRecord->y)) return;
  kHandlers[letter - 'A'](order);
}
