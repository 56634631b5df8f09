// real_fight_test.cpp -- the staging of the battle animation's test.
#include "dialogs/real_fight_test.h"

#include <cstring>

#include "game/game_tables.h"

namespace {

// Stages a made-up battle in the live unit table so the battle animation can play from typed
// values. Staging clamps the values, copies the two units' records aside, overwrites them with
// test units and fills the battle record to match. Restoring writes the copies back, so each
// staging needs a restore with the same saved struct once the animation is over.
int Clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

const int kSlots[2] = {kRealFightTestAttackerSlot, kRealFightTestDefenderSlot};

}  // namespace

RealFightTestValues ClampRealFightTestValues(const RealFightTestValues& values) {
  RealFightTestValues v = values;
  for (int side = 0; side < 2; side++) {
    if (v.weapon[side] < 0 || v.weapon[side] >= kWeaponCount) v.weapon[side] = 0;
    v.planes[side] = Clamp(v.planes[side], 1, 10);
    // Runs after the planes are clamped, since they are the limit: 12 planes with 11 losses become
    // 10 and 10.
    v.losses[side] = Clamp(v.losses[side], 0, v.planes[side]);
  }
  return v;
}

void StageRealFightTest(const RealFightTestValues& typed, RealFightTestSaved* saved, BattleRecord* record) {
  const RealFightTestValues v = ClampRealFightTestValues(typed);
  std::memset(record, 0, sizeof *record);
  u8 x[2], y[2];
  for (int side = 0; side < 2; side++) {
    PartyRecord* p = GetParty(kSlots[side]);
    saved->party[side] = *p;
    // The position is read here because the memset below wipes it.
    const int onMap = p->weapon != kNoIndex && IsOnMap(p->x, p->y);
    x[side] = onMap ? p->x : (u8)side;
    y[side] = onMap ? p->y : 0;
    std::memset(p, 0, sizeof *p);
    SetFieldText(p->name, sizeof p->name, side == 0 ? "試験攻撃部隊" : "試験防御部隊");
    p->weapon = (u8)v.weapon[side];
    p->strength = (u8)v.planes[side];
    p->x = x[side];
    p->y = y[side];
    p->morale = 30;
    // Zero is a valid unit index, so the empty links need kNoIndex after the memset.
    p->carrier = kNoIndex;
    std::memset(p->cargo, kNoIndex, sizeof p->cargo);
    std::memset(p->labelSlots, kNoIndex, sizeof p->labelSlots);
    const WeaponRecord* w = GetWeapon(p->weapon);
    if (w) {
      p->fuel = (s16)w->fuel;
      p->ammunition = w->attacks;
    }
  }
  record->attacker = (u8)kSlots[0];
  record->defender = (u8)kSlots[1];
  record->attackerTerrain = GetHexCell(x[0], y[0])->terrain;
  record->targetTerrain = GetHexCell(x[1], y[1])->terrain;
  record->distance = 1;
  record->attackerFires = 1;
  // Hits cross over: the attacker's hits are the defender's losses.
  record->attack.hits = (u16)v.losses[1];
  record->attack.expectedHits = (u16)v.losses[1];
  record->defence.hits = (u16)v.losses[0];
  record->defence.expectedHits = (u16)v.losses[0];
  // Packs x in the low byte and y in the high one: (3, 2) gives 0x0203.
  record->attack.position = (u16)(x[0] | y[0] << 8);
  record->defence.position = (u16)(x[1] | y[1] << 8);
}

void RestoreRealFightTest(const RealFightTestSaved& saved) {
  for (int side = 0; side < 2; side++) *GetParty(kSlots[side]) = saved.party[side];
}
