// range_fixture.cpp -- the fixture world of the range, route, fog and control tests.
#include "tests/core/range_fixture.h"

#include <cstring>

#include "network/play_mode.h"

namespace {

// Builds a small, fully known world for tests to place units in. SetUp allocates the game data,
// empties the tables, lays plain terrain and defines six weapons; tests then add parties, sites
// and alliances with the helpers. A party or site is recorded twice, in its own record and as an
// index in its hex cell, and the helpers keep both in step.
void SetWeapon(int index, int altitude, int moveType, int speed, int sight, int attack, int kind, int ability) {
  WeaponRecord* w = GetWeaponTable() + index;
  memset(w, 0, sizeof *w);
  w->altitude = (u8)altitude;
  w->moveType = (u8)moveType;
  w->speed = (u8)speed;
  w->sightRange = (u8)sight;
  w->abilityFlags = (u8)ability;
  w->transformTarget = kNoIndex;
  for (WeaponArm& arm : w->arms) {
    arm.attack = (u8)attack;
    arm.type = (u8)kind;
  }
}

}  // namespace

void RangeWorld::SetUp() {
  ASSERT_EQ(AllocGameData(), 1);
  SetTerrainTable(GetConstantTerrainTable());
  SetLocalGame(1);
  GameHeader* header = GetGameHeader();
  header->mapSize = kMapSize;
  header->turn = 1;
  header->nationInCharge = 1;
  header->phase = kPhaseAction;
  for (int n = 1; n <= kNationCount; ++n) {
    NationRecord* nation = GetNation(n);
    nation->controller = kControllerComputer;
    // Nation n owns bit n - 1, so nation 3 starts with 4 and is allied only with itself.
    nation->allianceBits = (u8)(1 << (n - 1));
    nation->partySlots = kPartySlotsPerNation;
  }
  for (int i = 0; i < kPartyCount; ++i) {
    PartyRecord* p = GetParty(i);
    memset(p, 0, sizeof *p);
    // Zero is a valid index and coordinate, so clearing alone would leave these parties pointing
    // at weapon 0 and hex (0, 0).
    p->weapon = p->x = p->y = p->carrier = kNoIndex;
  }
  for (int i = 0; i < kSiteCount; ++i) {
    SiteRecord* s = GetSite(i);
    memset(s, 0, sizeof *s);
    s->kind = s->x = s->y = kSiteFree;
    memset(s->stored, kNoIndex, sizeof s->stored);
  }
  LabelRecord* labels = GetLabelTable();
  for (int i = 0; i < kLabelCount; ++i) {
    memset(&labels[i], 0, sizeof labels[i]);
    labels[i].target = kNoIndex;
    labels[i].x = labels[i].y = kNoIndex;
  }
  FillTerrain(kTerrainPlain);
  SetWeapon(kTank, 1, 1, 10, 2, 5, 0, 0);
  SetWeapon(kArtillery, 1, 2, 6, 2, 8, 1, 0);
  SetWeapon(kFighter, 0, 0, 20, 4, 6, 0, 0);
  SetWeapon(kDestroyer, 2, 4, 8, 3, 6, 0, 0);
  SetWeapon(kMarine, 1, 3, 6, 1, 3, 0, kAbilityRivers | kAbilityShallows);
  SetWeapon(kUnarmed, 1, 2, 8, 1, 0, 0, 0);
}

void RangeWorld::TearDown() {
  // A test may have switched to a network game, and the flag outlives the game data.
  SetLocalGame(1);
  FreeGameData();
}

// Also clears the party and site of each cell, so it must come before anything is placed; records
// placed earlier would keep coordinates that no cell points back to.
void RangeWorld::FillTerrain(int terrain) {
  for (int i = 0; i < kHexCount; ++i) {
    HexCell* c = GetHexTable() + i;
    c->terrain = (u8)terrain;
    c->owner = 0;
    c->party = kNoIndex;
    c->site = kNoIndex;
    c->roads = 0;
    c->sightMask = 0;
  }
}

// Each nation has its own block of slots, so a slot of kPartySlotsPerNation or more would land in
// the next nation's. The cell stores the index in one byte.
int RangeWorld::PlaceParty(int nation, int slot, int weapon, int x, int y) {
  int index = (nation - 1) * kPartySlotsPerNation + slot;
  PartyRecord* p = GetParty(index);
  p->weapon = (u8)weapon;
  p->strength = 10;
  p->x = (u8)x;
  p->y = (u8)y;
  p->fuel = 100;
  p->ammunition = 5;
  p->morale = 10;
  GetHexCell(x, y)->party = (u8)index;
  return index;
}

int RangeWorld::PlaceSite(int index, int kind, int owner, int x, int y, int sight) {
  SiteRecord* s = GetSite(index);
  s->kind = (u8)kind;
  s->owner = (u8)owner;
  s->x = (u8)x;
  s->y = (u8)y;
  s->sightRange = (u8)sight;
  s->capacity = 4;
  HexCell* c = GetHexCell(x, y);
  // A site's kind is also the terrain number of its hex.
  c->terrain = (u8)kind;
  c->owner = (u8)owner;
  c->site = (u8)index;
  return index;
}

// Sets both directions and keeps earlier allies. It does not spread: after Ally(1, 2) and Ally(2,
// 3), nation 2 has bits 7, but nation 1 has 3 and nation 3 has 6.
void RangeWorld::Ally(int a, int b) {
  GetNation(a)->allianceBits |= (u8)(1 << (b - 1));
  GetNation(b)->allianceBits |= (u8)(1 << (a - 1));
}
