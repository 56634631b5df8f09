// order_fixture.cpp -- the fixture world of the order, command and turn-driver tests.
#include "tests/core/order_fixture.h"

#include <cstring>

#include "game/control_predicates.h"
#include "game/dialog_hooks.h"
#include "game/display_hooks.h"
#include "game/fog_of_war.h"
#include "game/frame_hooks.h"
#include "game/hex_marks.h"
#include "game/move_range.h"
#include "game/order_commands.h"
#include "game/selection.h"
#include "game/sound_hooks.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "graphics/fixed_random.h"
#include "network/play_mode.h"
#include "network/relay_hooks.h"
#include "support/seeded_random.h"

namespace {

// Last value passed to the show hook; -1 means that it has not been called since SetUp.
int g_commandWindowShown = -1;
std::vector<std::string> g_calls;

// Keeps both the latest state and an ordered log, so a test can check either the outcome or the
// sequence of calls.
void RecordShowCommandWindow(int show) {
  g_commandWindowShown = show;
  g_calls.push_back(show ? "show command window" : "hide command window");
}

// Clears the record and fills in values common to the test weapons. Ability, supply and boarding
// flags and the cargo capacity stay 0 unless the caller sets them through the returned pointer.
WeaponRecord* SetWeapon(int index, int altitude, int moveType, int weaponClass, int speed, int sight, int attack) {
  WeaponRecord* w = GetWeaponTable() + index;
  memset(w, 0, sizeof *w);
  snprintf(w->name, sizeof w->name, "W%d", index);
  w->altitude = (u8)altitude;
  w->moveType = (u8)moveType;
  w->weaponClass = (u8)weaponClass;
  w->speed = (u8)speed;
  w->sightRange = (u8)sight;
  // Needed after the memset, because 0 is a usable index and would not mean that there is no
  // target.
  w->transformTarget = kNoIndex;
  w->fuel = 100;
  w->attacks = 5;
  w->price = 10;
  for (WeaponArm& arm : w->arms) {
    arm.range = 1;
    arm.attack = (u8)attack;
    arm.defence = 5;
  }
  return w;
}

}  // namespace

// Builds a complete small world for each test: fresh tables, default hooks, fixed random seeds,
// empty parties, sites and labels, and a plain map. The tables are allocated first because the
// later steps write into them, and the fog is computed last, from the finished header and map.
void OrderWorld::SetUp() {
  // A failed assertion here ends SetUp, and the test framework then skips the test body.
  ASSERT_EQ(AllocGameData(), 1);
  SetTerrainTable(GetConstantTerrainTable());
  SetLocalGame(1);
  SetSessionQueryHooks(nullptr);
  SetDisplayHooks(nullptr);
  SetFrameHooks(nullptr);
  SetSoundHooks(nullptr);
  SetDialogHooks(nullptr);
  SetRelayHooks(nullptr);
  // Must follow the SetDisplayHooks reset above, which would otherwise remove the recorder.
  GetDisplayHooks()->showCommandWindow = RecordShowCommandWindow;
  g_commandWindowShown = -1;
  g_calls.clear();
  ResetTurnDriver();
  SetGameRunState(2);
  ClearGameOverDeclared();
  // The draws of a fresh process, whatever battles ran before: a battle's outcome is the test's.
  SetRandomSeed(1);
  SetLocalRandomSeed(1);
  ResetFixedRandom();
  ResetPartyOrder(0);
  GetPartyOrderState()->stepCount = 0;
  ResetSelectedHex();
  ResetCommandButtons();
  ClearAttackMarks();

  GameHeader* header = GetGameHeader();
  memset(header, 0, sizeof *header);
  header->mapSize = kMapSize;
  header->turnLimit = 20;
  header->turn = 1;
  header->nationInCharge = 1;
  header->phase = kPhaseAction;
  header->started = 1;
  header->sightNation = 1;
  for (int n = 1; n <= kNationCount; ++n) {
    NationRecord* nation = GetNation(n);
    memset(nation, 0, sizeof *nation);
    // Nation 1 is played by a person, nation 2 by the computer, and the others by nobody.
    nation->controller = n == 1 ? kControllerHuman : n == 2 ? kControllerComputer : kControllerNone0;
    // Each nation is allied with itself alone; nation 3, for example, gets 1 << 2 = 4.
    nation->allianceBits = (u8)(1 << (n - 1));
    nation->partySlots = kPartySlotsPerNation;
    nation->capital = kNoPosition;
  }
  for (int i = 0; i < kPartyCount; ++i) {
    PartyRecord* p = GetParty(i);
    memset(p, 0, sizeof *p);
    memset(p->name, '*', sizeof p->name);
    // Index 0 belongs to a real party, so unused records need the no-index marker and cannot rely
    // on the zeroes from memset.
    p->weapon = p->x = p->y = kNoIndex;
    memset(p->cargo, kNoIndex, sizeof p->cargo);
    memset(p->labelSlots, kNoIndex, sizeof p->labelSlots);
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
  memset(GetHexMarkTable(), 0, kHexMarkSize * kHexCount);
  for (int i = 0; i < kHexCount; ++i) {
    HexCell* c = GetHexTable() + i;
    *c = HexCell{kTerrainPlain, 0, kNoIndex, kNoIndex, 0, 0};
  }
  SetWeapon(kOwTank, 1, 1, 1, 6, 2, 5)->boardFlags = 0x08 | 0x04;
  // Speed 10 together with this flag is what makes stowing cost the fighter 5 fuel even without a
  // move.
  SetWeapon(kOwFighter, 0, 0, 5, 10, 3, 6)->supplyFlags = kSupplyIdleFuel;
  WeaponRecord* ship = SetWeapon(kOwLandingShip, 2, 4, 16, 6, 2, 3);
  ship->abilityFlags = kAbilityCarries;
  // Two places, so a test can fill the ship with two riders.
  ship->cargoCapacity = 2;
  WeaponRecord* infantry = SetWeapon(kOwInfantry, 1, 3, 18, 4, 1, 3);
  infantry->abilityFlags = kAbilityTransforms;
  // Infantry and occupier name each other as targets, so a transformation can be reversed.
  infantry->transformTarget = kOwOccupier;
  WeaponRecord* occupier = SetWeapon(kOwOccupier, 1, 3, 18, 0, 2, 2);
  occupier->abilityFlags = kAbilityTransforms | kAbilityOccupies;
  occupier->transformTarget = kOwInfantry;
  SetWeapon(kOwScout, 1, 2, 8, 6, 1, 0);
  WeaponRecord* plane = SetWeapon(kOwTransportPlane, 0, 0, 3, 12, 2, 0);
  plane->abilityFlags = kAbilityCarries;
  plane->cargoCapacity = 2;
  SetFog(1);
}

// Resets the hooks and the run state, which live outside the game tables and would carry over into
// the next test. The tables are freed last, matching the allocation in SetUp.
void OrderWorld::TearDown() {
  SetDisplayHooks(nullptr);
  SetFrameHooks(nullptr);
  SetSoundHooks(nullptr);
  SetDialogHooks(nullptr);
  SetRelayHooks(nullptr);
  SetSessionQueryHooks(nullptr);
  ResetPartyOrder(0);
  ResetTurnDriver();
  SetGameRunState(0);
  ClearGameOverDeclared();  // a game played to its end here is not over for the next test
  SetLocalGame(1);
  FreeGameData();
}

// Nations count from 1 and slots from 0, so nation 1, slot 4 is party 4. The cell's party entry is
// overwritten, so a party meant to be stored on the same hex has to be placed and stored before
// the one that stands there.
int OrderWorld::PlaceParty(int nation, int slot, int weapon, int x, int y, int fuel) {
  int index = (nation - 1) * kPartySlotsPerNation + slot;
  PartyRecord* p = GetParty(index);
  memcpy(p->name, GetWeapon(weapon)->name, sizeof p->name);
  p->weapon = (u8)weapon;
  p->strength = 10;
  p->x = (u8)x;
  p->y = (u8)y;
  p->fuel = (s16)fuel;
  p->flags = 0;
  p->ammunition = 5;
  p->morale = 20;
  p->carrier = kNoIndex;
  GetHexCell(x, y)->party = (u8)index;
  RecomputeFog();
  return index;
}

// The cell's terrain takes the same value as the site's kind, so the two agree. The cell's party
// is left alone, and so is the stored list, which SetUp has emptied.
int OrderWorld::PlaceSite(int index, int kind, int owner, int x, int y, int capacity) {
  SiteRecord* s = GetSite(index);
  s->kind = (u8)kind;
  s->owner = (u8)owner;
  s->x = (u8)x;
  s->y = (u8)y;
  s->sightRange = 2;
  s->capacity = (u8)capacity;
  HexCell* c = GetHexCell(x, y);
  c->terrain = (u8)kind;
  c->owner = (u8)owner;
  c->site = (u8)index;
  RecomputeFog();
  return index;
}

// Takes the first free entry, so the first party stored ends up in stored[0]. The site must
// already be placed and have an entry free.
void OrderWorld::StoreInSite(int party, int site) {
  SiteRecord* s = GetSite(site);
  for (u8& entry : s->stored) {
    if (entry != kNoIndex) continue;
    entry = (u8)party;
    break;
  }
  PartyRecord* p = GetParty(party);
  // Looked up from the old coordinates, before they are replaced by the site's. The cell is
  // cleared only if it still names this party, so another one standing there is kept.
  HexCell* cell = GetHexCell(p->x, p->y);
  if (cell->party == party) cell->party = kNoIndex;
  p->x = s->x;
  p->y = s->y;
  p->flags |= kPartyStored;
}

void OrderWorld::SetFog(int on) {
  GetGameHeader()->searchFlag = (u8)on;
  RecomputeFog();
}

// Returns 0 if the party is refused, and then no move range is calculated. A test calls this
// before PointAt or a finishing command.
int OrderWorld::Select(int party) {
  const PartyRecord* p = GetParty(party);
  int x = p->x, y = p->y;
  SelectHex(x, y, 0);
  if (!SelectOrderParty(party, x, y)) return 0;
  CalcUnitMoveRange(party, x, y);
  return 1;
}

// Passes on whichever party stands on the target hex, or the no-index marker if it is empty.
int OrderWorld::PointAt(int x, int y) { return SetOrderDestination(GetHexCell(x, y)->party, x, y); }
int OrderWorld::ConfirmAt(int x, int y) { return ConfirmOrderAtHex(GetHexCell(x, y)->party, x, y); }

int OrderWorld::LastCommandWindowShow() { return g_commandWindowShown; }
// Gives the live log, not a copy, so later calls show up in it until the next SetUp clears it.
std::vector<std::string>& OrderWorld::Calls() { return g_calls; }
