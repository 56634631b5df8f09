// occupation.cpp -- capture, surrender, fall and ruin, and the sites at a game's start.
#include "game/occupation.h"

#include <cstring>

#include "game/battle.h"
#include "game/control_predicates.h"
#include "game/dialog_hooks.h"
#include "game/display_hooks.h"
#include "game/economy.h"
#include "game/fog_of_war.h"
#include "game/frame_hooks.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/labels.h"
#include "game/notice_hooks.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "network/play_mode.h"
#include "support/machine_state.h"

namespace {

const char kCapitalPrefix[] = "首都";
const char kCityPrefix[] = "都市";

// Indexed directly by nation number, so entry 0 is unused. While an entry is set, CheckNationRuin
// and EliminateNation return at once for that nation, which keeps the deletions inside a fall from
// starting the same fall again.
int g_falling[kNationCount + 1] = {};  // 1 while the nation's fall is being carried out
// Each machine of a network game run in one process keeps its own (support/machine_state.h).
const int kFallingPerMachine = RegisterMachineState(&g_falling, sizeof g_falling);

int IsNation(int n) { return n >= 1 && n <= kNationCount; }
int IsSiteKind(int kind) { return kind >= kSiteCapital && kind <= kSiteNavalBase; }

SiteRecord* UsedSite(int index) {
  SiteRecord* site = GetSite(index);
  return site && site->kind != kSiteFree ? site : nullptr;
}

// A slot counts as used when its weapon number is one GetWeapon knows; no separate flag is tested.
PartyRecord* UsedParty(int index) {
  PartyRecord* party = GetParty(index);
  return party && GetWeapon(party->weapon) ? party : nullptr;
}

HexCell* SiteCell(const SiteRecord* site) { return IsOnMap(site->x, site->y) ? GetHexCell(site->x, site->y) : nullptr; }

// Moves one site of `kind` from owner `from` to owner `to` in the counts (owners 0 none, 1-4,
// 5 neutral; the map totals count every site with an owner).
void MoveSiteCount(int kind, int from, int to) {
  if (!IsSiteKind(kind) || from == to) return;
  int k = kind - kSiteCapital;
  u8* totals = GetGameHeader()->siteTotals;
  if (NationRecord* old = GetNation(from)) {
    if (old->siteCounts[k]) --old->siteCounts[k];
  }
  if (NationRecord* now = GetNation(to)) ++now->siteCounts[k];
  // The totals change only when a site gains its first owner or loses its last. A city going from
  // nation 2 to nation 3 lowers one nation's count and raises the other's, and the total stays.
  if (from == 0 && to != 0) ++totals[k];
  if (from != 0 && to == 0 && totals[k]) --totals[k];
}

// The site changes kind in the counts of its owner and the map totals.
void ChangeSiteKindCount(int owner, int oldKind, int newKind) {
  if (!IsSiteKind(oldKind) || !IsSiteKind(newKind) || owner == 0) return;
  u8* totals = GetGameHeader()->siteTotals;
  // Kinds 10-14 become count indices 0-4; a capital turning into a city moves one from index 0 to
  // index 1.
  int a = oldKind - kSiteCapital, b = newKind - kSiteCapital;
  if (totals[a]) --totals[a];
  ++totals[b];
  if (NationRecord* nation = GetNation(owner)) {
    if (nation->siteCounts[a]) --nation->siteCounts[a];
    ++nation->siteCounts[b];
  }
}

}  // namespace

void ApplyKindValues(SiteRecord* site, int kind) {
  if (!IsSiteKind(kind)) return;
  const SiteKindRecord& values = GetSiteKindTable()[kind - kSiteCapital];
  site->sightRange = values.sightRange;
  site->serviceFlags = values.serviceFlags;
  site->capacity = values.capacity;
  site->productionMask = values.productionMask;
  site->income = values.income;
}

namespace {

// Site and cell take the new owner together.
void SetSiteOwner(SiteRecord* site, HexCell* cell, int owner) {
  // The counts go first because they need the old owner, which the next line overwrites.
  MoveSiteCount(site->kind, site->owner, owner);
  site->owner = (u8)owner;
  if (cell) cell->owner = (u8)owner;
}

void MarkSiteSight(const SiteRecord* site, int nation) {
  // A neutral owner fails the nation test and gets no sight. For a nation the sight is marked
  // under its alliance mask, not for it alone.
  if (IsNation(nation)) MarkSightAround(site->x, site->y, site->sightRange, GetAllianceMask(nation));
}

int CurrentTurn() { return GetGameHeader()->turn; }
// A turn of fall is never 0, which means "standing".
u8 FallTurn() { return (u8)(CurrentTurn() > 0 ? CurrentTurn() : 1); }

int ActingNation() { return GetPartyOrderState()->nation; }

// The surrender answer: asked here when this machine plays the current nation (the answer goes
// into the surrender word that the order relay carries), else the received word.
int AskSurrender(int surrendering) {
  PartyOrderState* order = GetPartyOrderState();
  int current = GetGameHeader()->nationInCharge;
  if (IsLocalGame() || IsNationLocalHuman(current)) {
    int accepted = Surrender(current, surrendering) == 1;
    order->surrender = accepted ? kSurrenderAccepted : kSurrenderRefused;
    return accepted;
  }
  // No question is asked on this path, so the answer must already be in the order state when the
  // capture runs.
  return order->surrender == kSurrenderAccepted;
}

// The surrendering nation's end: the captured site is already the acceptor's.
void ApplySurrender(int acceptor, int b) {
  NationRecord* record = GetNation(b);
  // Set before the deletions: removing a party that carries a label of b can ask for b's ruin
  // while this function is still at work.
  g_falling[b] = 1;
  u8 cx, cy;
  SiteRecord* capital = GetCapitalHex(b, &cx, &cy);
  // The index is kept now because the conversion and the transfer below change the kind and owner
  // by which the capital is recognised.
  int capitalIndex = capital ? (int)(capital - GetSiteTable()) : -1;
  if (capital) PaintNeutralCityOnMapImage(cx, cy);
  DestroyNationParties(b);
  if (capitalIndex >= 0) ConvertCapitalToCity(capitalIndex);
  ClearNationVictoryLabels(b);
  // The captured site is skipped here, since its owner is already the acceptor and no longer b.
  TransferNationSites(b, kNeutralOwner);
  record->turnOfFall = FallTurn();
  // The low bits keep the acceptor beside the surrender bit: acceptor 2 gives 2 | 0x80 = 130.
  record->conqueror = (u8)(acceptor | kConquerorSurrendered);
  RecordFallenNationStats(b);
  g_falling[b] = 0;
}

// Whether this machine's person watches the occupation of the site.
int ShowsOccupation(const SiteRecord* site) {
  if (!IsFogOn()) return 1;
  if (IsLocalGame()) return IsNationLocalHuman(GetGameHeader()->nationInCharge);
  // The local player index counts from 0 and nations from 1, hence the + 1.
  return IsHexSeenByNation(MakePositionWord(site->x, site->y), GetLocalPlayerNationIndex() + 1);
}

}  // namespace

// ---------------------------------------------------------------- the start of a game

void InitSitesForGame() {
  for (int i = 0; i < kSiteCount; ++i) {
    SiteRecord* site = GetSite(i);
    if (site->kind == kSiteFree || !IsNation(site->owner)) continue;
    int controller = GetNation(site->owner)->controller;
    if (controller != kControllerNone0 && controller != kControllerNone1) continue;
    // The owner is written without SetSiteOwner, so the counts are not moved here;
    // CountSitesByOwner below rebuilds them after both loops.
    site->owner = kNeutralOwner;
    HexCell* cell = SiteCell(site);
    if (cell) cell->owner = kNeutralOwner;
    if (site->kind == kSiteCapital) ConvertCapitalToCity(i);
    site->victoryFlag = 0;
    site->nameShown = site->taken = site->victoryLabel = site->nameLabelOn = 0;
  }
  for (int i = 0; i < kSiteCount; ++i) {
    SiteRecord* site = GetSite(i);
    // Neutral sites keep the values stored in their records, except former capitals, which took
    // the city values in the conversion above.
    if (site->kind != kSiteFree && site->owner != kNeutralOwner) ApplyKindValues(site, site->kind);
  }
  CountSitesByOwner();
  ClearAllLabels();
  if (IsLocalGame())
    SetUpVictoryBuildings();
  else
    DropVictoryBuildings();
}

// ---------------------------------------------------------------- capture

int OccupySiteAtOrder() {
  const PartyOrderState* order = GetPartyOrderState();
  if (!IsOnMap(order->pointedX, order->pointedY)) return 0;
  HexCell* cell = GetHexCell(order->pointedX, order->pointedY);
  int index = cell->site;
  SiteRecord* site = UsedSite(index);
  int acting = order->nation;
  if (!site || !IsNation(acting)) return 0;
  if (site->owner == acting || AreNationsAllied(acting, site->owner)) return 0;
  if (ShowsOccupation(site)) Occuption(site, index);
  int row = FindSiteVictoryLabel(index);
  if (row != kNoIndex) {
    // The breach must be recorded before the ruin check, which otherwise would still find this
    // label standing and keep the owner in play.
    GetLabelTable()[row].breached = 1;
    ShowLabelBreachNotice(row);
    // This can already bring the old owner down and hand its sites, this one included, to the
    // acting nation. CaptureSite then finds the owner equal to the taker and returns without doing
    // the work twice.
    CheckNationRuin(site->owner);
  }
  CaptureSite(index, cell);
  RedrawSiteOnMapImage(site->x, site->y);
  return 1;
}

void CaptureSite(int index, HexCell* cell) {
  SiteRecord* site = UsedSite(index);
  int a = ActingNation();
  if (!site || !cell || !IsNation(a)) return;
  int b = site->owner;
  if (b == a) return;  // already handed over by the old owner's fall
  if (site->kind == kSiteCapital) {
    PaintNeutralCityOnMapImage(site->x, site->y);
    // Converted while b still owns it, so the kind change is booked to b and the owner change then
    // moves a city. With 1 capital and 2 cities, b goes to 0 and 3, then to 0 and 2, while a gains
    // one city.
    ConvertCapitalToCity(index);
    SetSiteOwner(site, cell, a);
    DestroyStoredParties(index);
  } else {
    if (IsNation(b)) {
      const NationRecord* current = GetNation(GetGameHeader()->nationInCharge);
      // Worked out before the owner changes, so b's readiness is judged with this site still its
      // own. An offer needs a computer-played b and a nation in charge that is not
      // computer-played.
      int offer = GetNation(b)->controller == kControllerComputer && IsComputerReadyToSurrender(b) && current &&
                  current->controller != kControllerComputer;
      SetSiteOwner(site, cell, a);
      if (offer && AskSurrender(b)) {
        // Every other site of b turns neutral; this one stays a's. The surrender ends the
        // capture here: neither the taken mark nor a's sight around the site follow.
        ApplySurrender(a, b);
        DestroyStoredParties(index);
        // The turn of fall is set by now, so this does not eliminate b again; it serves for the
        // ruin notice and the test whether the game is decided.
        CheckNationRuin(b);
        return;
      }
      DestroyStoredParties(index);
    } else {
      SetSiteOwner(site, cell, a);
    }
    // The mark is not cleared by a later capture, so once taken, the building no longer counts in
    // IsNationStanding for whoever owns it.
    if (site->victoryFlag && !site->taken) site->taken = 1;
    MarkSiteSight(site, a);
  }
  // b was saved before the owner changed; site->owner now names the taker.
  if (IsNation(b)) CheckNationRuin(b);
}

// ---------------------------------------------------------------- fall and ruin

int HoldsRuinGround(int nation) {
  if (!IsNation(nation)) return 0;
  if (HasStandingVictoryLabel(nation)) return 1;
  for (int i = 0; i < kSiteCount; ++i) {
    const SiteRecord* site = GetSite(i);
    if (site->kind == kSiteCapital && site->owner == nation) return 1;
  }
  return 0;
}

int IsNationStanding(int nation) {
  const NationRecord* record = GetNation(nation);
  if (!record || record->controller == kControllerNone0 || record->controller == kControllerNone1) return 0;
  // Zero means not fallen, which is why FallTurn gives 1 even when the turn counter is 0.
  if (record->turnOfFall) return 0;
  if (HoldsRuinGround(nation)) return 1;
  for (int i = 0; i < kSiteCount; ++i) {
    const SiteRecord* site = GetSite(i);
    if (site->kind != kSiteFree && site->owner == nation && site->victoryFlag && !site->taken) return 1;
  }
  return 0;
}

int GetFallConqueror(int fallen) {
  int acting = ActingNation();
  return IsNation(acting) && acting != fallen && IsNationInPlay(acting) ? acting : 0;
}

int CheckNationRuin(int nation) {
  const NationRecord* record = GetNation(nation);
  if (!record || g_falling[nation]) return 0;
  if (record->controller == kControllerNone0 || record->controller == kControllerNone1) return 0;
  if (HoldsRuinGround(nation)) return 0;
  // A nation that surrendered or fell by command arrives here with its turn of fall set; the
  // elimination is skipped, but the notice and the game-over test still follow.
  if (!record->turnOfFall) EliminateNation(nation);
  ShowRuinDialog(nation);
  if (IsGameDecided()) DeclareGameOver();
  return 0;
}

int EliminateNation(int nation) {
  NationRecord* record = GetNation(nation);
  if (!record || record->turnOfFall || g_falling[nation]) return 0;
  // Fixed once, before parties and sites go, so the nation that receives the sites is also the one
  // recorded as conqueror.
  int conqueror = GetFallConqueror(nation);
  g_falling[nation] = 1;
  DestroyNationParties(nation);
  TransferNationSites(nation, conqueror ? conqueror : (int)kNeutralOwner);
  memset(record->siteCounts, 0, 7);
  // Set after the deletions and the transfer; until this line the falling flag alone blocks a
  // second fall.
  record->turnOfFall = FallTurn();
  record->conqueror = (u8)conqueror;
  RecordFallenNationStats(nation);
  g_falling[nation] = 0;
  return 1;
}

int ApplyNationFallByCommand(int nation) {
  NationRecord* record = GetNation(nation);
  if (!record || record->turnOfFall || g_falling[nation]) return 0;
  g_falling[nation] = 1;
  u8 cx, cy;
  SiteRecord* capital = GetCapitalHex(nation, &cx, &cy);
  int capitalIndex = capital ? (int)(capital - GetSiteTable()) : -1;
  if (capital) PaintNeutralCityOnMapImage(cx, cy);
  DestroyNationParties(nation);
  if (capitalIndex >= 0) ConvertCapitalToCity(capitalIndex);
  ClearNationVictoryLabels(nation);
  TransferNationSites(nation, kNeutralOwner);
  record->turnOfFall = FallTurn();
  // The low bits stay 0, since no nation receives the sites.
  record->conqueror = kConquerorSurrendered;
  RecordFallenNationStats(nation);
  RedrawMapView();
  // The flag must be cleared before the ruin check, which would otherwise return at once, with no
  // notice and no game-over test.
  g_falling[nation] = 0;
  CheckNationRuin(nation);
  return 1;
}

// ---------------------------------------------------------------- parties and sites

void DestroyNationParties(int nation) {
  if (!IsNation(nation)) return;
  for (int slot = 0; slot < kPartySlotsPerNation; ++slot) {
    int index = (nation - 1) * kPartySlotsPerNation + slot;
    PartyRecord* party = UsedParty(index);
    // A slot emptied earlier in this loop, for instance as cargo of a deleted carrier, is passed
    // over here.
    if (!party) continue;
    RemovePartyFromHex(party->x, party->y, index);
    // Strength and weapon are read from the record before the deletion frees it.
    AddStrengthLost(nation, party->strength, party->weapon);
    DeletePartyWithCargo(index, 0);
    AddPartiesLost(nation, 1);
  }
}

void TransferNationSites(int oldOwner, int newOwner) {
  // Without this test, a transfer to the same owner would still destroy the parties stored in its
  // sites.
  if (oldOwner == newOwner) return;
  for (int y = 0; y < kMapSize; ++y) {
    for (int x = 0; x < kMapSize; ++x) {
      HexCell* cell = GetHexCell(x, y);
      SiteRecord* site = UsedSite(cell->site);
      // The walk goes over hexes because the cell must change owner together with the site. A site
      // already handed over no longer matches oldOwner, so meeting it again does nothing.
      if (!site || site->owner != oldOwner) continue;
      SetSiteOwner(site, cell, newOwner);
      DestroyStoredParties(cell->site);
      RedrawSiteOnMapImage(x, y);
      MarkSiteSight(site, newOwner);
    }
  }
}

void DestroyStoredParties(int index) {
  SiteRecord* site = UsedSite(index);
  if (!site || site->capacity == 0) return;
  // A deletion can breach a victory label and make a nation fall, whose own deletions compact
  // this list: take the first entry left each time until none is.
  for (;;) {
    int i = 0;
    while (i < kSiteStoreSlots && site->stored[i] == kNoIndex) ++i;
    if (i == kSiteStoreSlots) return;
    int p = site->stored[i];
    // The entry is emptied before the party is looked at, so the loop moves on even when the
    // number belongs to no used party; otherwise the same entry would be found forever.
    site->stored[i] = kNoIndex;
    PartyRecord* party = UsedParty(p);
    if (!party) continue;
    // The loss is booked to the party's own nation, which need not be the site's owner: by now
    // TransferNationSites and CaptureSite have already changed that.
    int nation = GetPartyNation(p);
    AddStrengthLost(nation, party->strength, party->weapon);
    DeletePartyWithCargo(p, 0);
    AddPartiesLost(nation, 1);
  }
}

void ConvertCapitalToCity(int index) {
  SiteRecord* site = UsedSite(index);
  if (!site || site->kind != kSiteCapital) return;
  // The site kind number also serves as the terrain code of the hex, so both must change together.
  if (HexCell* cell = SiteCell(site)) cell->terrain = kSiteCity;
  // Booked to the owner at this moment, so a caller that also changes the owner has to mind the
  // order of the two steps.
  ChangeSiteKindCount(site->owner, kSiteCapital, kSiteCity);
  site->kind = kSiteCity;
  ApplyKindValues(site, kSiteCity);
  // Both prefixes have the same length in bytes, so the new one overwrites the old in place and
  // the rest of the name stays. The - 1 leaves out the terminator, which would cut the name short.
  if (memcmp(site->name, kCapitalPrefix, sizeof kCapitalPrefix - 1) == 0)
    memcpy(site->name, kCityPrefix, sizeof kCityPrefix - 1);
}
