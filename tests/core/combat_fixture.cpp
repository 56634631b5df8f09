// combat_fixture.cpp -- the battle fixtures of the combat tests.
#include "tests/core/combat_fixture.h"

#include <cstring>

#include "game/game_random.h"
#include "game/game_tables.h"
#include "network/play_mode.h"
#include "support/seeded_random.h"

namespace {
// The recorder is a plain function without a context argument, so the draws are kept here and not
// in the fixture.
std::vector<std::pair<int, int>> g_draws;
void RecordDraw(int kind, int value) { g_draws.emplace_back(kind, value); }
}  // namespace

std::vector<std::pair<int, int>>& CombatFixture::Draws() { return g_draws; }

// The tables must be allocated before ClearTables writes to them.
void CombatFixture::SetUp() {
  ASSERT_EQ(AllocGameData(), 1);
  SetTerrainTable(GetConstantTerrainTable());
  ClearTables();
  SetRandomDrawRecorder(RecordDraw);
}

// Also resets the header, both random seeds and the recorded draws, so a test that loops over
// cases can call it to start each one from the same random sequence.
void CombatFixture::ClearTables() {
  for (int i = 0; i < kPartyCount; ++i) {
    PartyRecord* p = GetParty(i);
    memset(p, 0, sizeof *p);
    memset(p->name, '*', sizeof p->name);
    // Zero is a valid index, so after the memset each index field needs kNoIndex to mean "none"; a
    // party with no weapon is a free slot.
    p->weapon = kNoIndex;
    p->x = p->y = kNoIndex;
    memset(p->cargo, kNoIndex, sizeof p->cargo);
    p->carrier = kNoIndex;
    memset(p->labelSlots, kNoIndex, sizeof p->labelSlots);
  }
  for (int i = 0; i < kHexCount; ++i) {
    HexCell* c = GetHexTable() + i;
    c->terrain = kTerrainPlain;
    c->owner = 0;
    c->party = kNoIndex;
    c->site = kNoIndex;
    c->roads = 0;
    c->sightMask = 0x0F;
  }
  for (int i = 0; i < kSiteCount; ++i) {
    memset(GetSite(i), 0, sizeof(SiteRecord));
    GetSite(i)->kind = kSiteFree;
    GetSite(i)->x = GetSite(i)->y = kNoIndex;
    memset(GetSite(i)->stored, kNoIndex, kSiteStoreSlots);
  }
  for (int n = 1; n <= kNationCount; ++n) {
    NationRecord* nation = GetNation(n);
    // One bit for each nation (1, 2, 4, ...), so no two start as allies.
    nation->allianceBits = (u8)(1 << (n - 1));
    nation->controller = kControllerComputer;
    nation->partySlots = kPartySlotsPerNation;
  }
  for (int i = 0; i < kLabelCount; ++i) {
    LabelRecord* l = GetLabelTable() + i;
    memset(l, 0, sizeof *l);
    l->x = l->y = kNoIndex;
    l->target = kNoIndex;
    l->weaponClass = kNoIndex;
  }
  memset(GetTurnStatsTable(), 0, sizeof(TurnStats) * kNationCount * kTurnStatsTurns);
  GameHeader* h = GetGameHeader();
  h->turn = 1;
  h->nationInCharge = 1;
  h->phase = kPhaseAction;
  h->searchFlag = 0;
  SetLocalGame(1);
  // The golden values in the combat tests depend on this seed; changing it changes the expected
  // draws and hits.
  SetLocalRandomSeed(12345);
  SetRandomSeed(1);
  g_draws.clear();
}

void CombatFixture::TearDown() {
  // Detached first, so nothing is recorded while the tables are being freed.
  SetRandomDrawRecorder(nullptr);
  SetLocalGame(1);
  FreeGameData();
}

WeaponRecord* CombatFixture::MakeWeapon(int index, int altitude, int moveType, ArmValues air, ArmValues ground,
                                        ArmValues sea, int price) {
  WeaponRecord* w = GetWeaponTable() + index;
  memset(w, 0, sizeof *w);
  snprintf(w->name, sizeof w->name, "W%d", index);
  w->altitude = (u8)altitude;
  w->moveType = (u8)moveType;
  // The order is the slot index: 0 against air, 1 against ground, 2 against sea.
  const ArmValues arms[3] = {air, ground, sea};
  for (int k = 0; k < 3; ++k) {
    w->arms[k].range = (u8)arms[k].range;
    w->arms[k].attack = (u8)arms[k].attack;
    w->arms[k].defence = (u8)arms[k].defence;
    w->arms[k].type = (u8)arms[k].kind;
  }
  w->attacks = 5;
  w->fuel = 100;
  w->price = (u16)price;
  w->transformTarget = kNoIndex;
  w->moveSound = kNoIndex;
  return w;
}

// Fills only the fields set here; cargo, carrier and labels stay as ClearTables left them. Placing
// a party again does not clear the hex it stood on before.
int CombatFixture::PlaceParty(int nation, int slot, int weapon, int x, int y, int strength) {
  // Nations count from 1 and slots from 0, so nation 2, slot 0 is index kPartySlotsPerNation.
  int index = (nation - 1) * kPartySlotsPerNation + slot;
  PartyRecord* p = GetParty(index);
  snprintf(p->name, sizeof p->name, "P%d", index);
  p->weapon = (u8)weapon;
  p->strength = (u8)strength;
  p->x = (u8)x;
  p->y = (u8)y;
  p->fuel = 100;
  p->flags = 0;
  p->experience = 0;
  p->morale = 30;
  p->cargoCount = 0;
  p->ammunition = 5;
  // The position is held twice, in the record and in the map cell, and the two must agree for
  // neighbour searches to find the party.
  GetHexCell(x, y)->party = (u8)index;
  return index;
}

PartyRecord* CombatFixture::Party(int index) { return GetParty(index); }

// The code is stored unchecked, which lets a test set one outside the terrain table, such as 200.
void CombatFixture::SetTerrain(int x, int y, int terrain) { GetHexCell(x, y)->terrain = (u8)terrain; }
