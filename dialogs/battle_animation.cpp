// battle_animation.cpp -- the battle animation's scene plan: names, figure points, the panels,
// the hit sequence and the timing.
#include "dialogs/battle_animation.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "game/combat_values.h"
#include "game/frame_hooks.h"
#include "game/game_tables.h"

namespace {

// Turns a computed battle into a complete drawing plan and answers the questions that arise while
// it plays. BuildRealFightScene clears the plan, checks the attacker, and has BuildSide settle
// each side's unit, pictures, points and panel texts; the firing sound comes last because it needs
// both sides' weapons. The hit, mark and icon functions then read a finished scene, and their
// counts are 0 when it is not valid. The tick and gate functions do not use the scene. One shared
// scene is kept here, but the builder writes to whichever scene it is given.
RealFightScene g_scene = {};

// The figure widths and the ten base points of each size index.
struct SizeRow {
  int width;
  // The three widest sizes list a single point, which leaves their other nine points at 0, 0.
  RealFightPoint points[kRealFightFigureCount];
};
// The points are left edges, so they shift with the width to keep the centres in place. In the
// first three rows the first figure is centred at 172 + 28, 168 + 32 and 160 + 40, each 200. The
// single wide figures are centred on the 320-pixel background: 80 + 80, 64 + 96 and 40 + 120 all
// give 160.
const SizeRow kSizeRows[kRealFightSizeCount] = {
    {56, {{172, 64}, {92, 64}, {132, 112}, {52, 112}, {212, 112}, {132, 16}, {52, 16}, {212, 16}, {12, 64}, {252, 64}}},
    {64, {{168, 64}, {88, 64}, {128, 112}, {48, 112}, {208, 112}, {128, 16}, {48, 16}, {208, 16}, {8, 64}, {248, 64}}},
    {80, {{160, 64}, {80, 64}, {120, 112}, {40, 112}, {200, 112}, {120, 16}, {40, 16}, {200, 16}, {0, 64}, {240, 64}}},
    {40, {{140, 88}, {188, 88}, {140, 128}, {92, 128}, {188, 128}, {115, 48}, {164, 48}, {235, 128}, {43, 128}, {92, 88}}},
    {160, {{80, 80}}},
    {192, {{64, 80}}},
    {240, {{40, 80}}},
};

// Background numbers of the terrain codes 0-15 for ground and sea units.
const int kBackNumbers[kTerrainCount] = {0, 0, 1, 2, 3, 16, 4, 5, 7, 6, 8, 9, 15, 11, 12, 0};

const int kExplosionWaits[kExplosionFrameCount - 1] = {16, 16, 16, 32, 32, 128};

// The panel slots of DrawBattlePanel.
const RealFightPoint kPanelSlots[10] = {{10, 6},  {54, 6},  {54, 22}, {66, 38}, {86, 38},
                                        {78, 54}, {138, 54}, {10, 74}, {54, 78}, {138, 94}};

// Indexed by side, attacker first. The lower background ends at 192 + 176 = 368, which leaves 8 of
// the canvas's 376 rows below it.
const RealFightPoint kSceneOrigin[2] = {{192, 192}, {192, 8}};
const RealFightPoint kPanelOrigin[2] = {{10, 226}, {10, 6}};
const RealFightPoint kRowOrigin[2] = {{16, 348}, {16, 128}};

int SizeIndexOf(const WeaponRecord* weapon) {
  return weapon && weapon->pictureSizeIndex < kRealFightSizeCount ? weapon->pictureSizeIndex : 0;
}

int Clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

const HexCell* CellAt(int x, int y) { return IsOnMap(x, y) ? GetHexCell(x, y) : nullptr; }

// The panel texts of one side.
void BuildPanel(RealFightSide* side) {
  RealFightPanel* p = &side->panelView;
  memset(p, 0, sizeof *p);
  p->terrain = side->terrain;
  const HexCell* cell = CellAt(side->x, side->y);
  p->owner = cell ? cell->owner : 0;
  // These values stand when the side has no unit; the strength, nation and names then stay zero or
  // empty from the clearing above.
  p->weapon = kNoIndex;
  snprintf(p->attack, sizeof p->attack, "%3d", side->attack);
  snprintf(p->defence, sizeof p->defence, "%3d", side->defence);
  snprintf(p->terrainShare, sizeof p->terrainShare, "%2d", side->terrainShare);
  if (side->terrain >= 0 && side->terrain < kTerrainCount && GetTerrainTable())
    CopyFieldText(p->terrainName, GetTerrainTable()[side->terrain].name, 16);
  if (!side->hasUnit) return;
  const PartyRecord* party = GetParty(side->unit);
  const WeaponRecord* weapon = GetWeapon(party->weapon);
  p->weapon = party->weapon;
  p->nation = side->nation;
  p->strength = party->strength;
  CopyFieldText(p->unitName, party->name, 16);
  if (weapon) CopyFieldText(p->weaponName, weapon->name, 16);
  GetPartyRankText(side->unit, p->rank);
  int progress = GetPartyRankProgress(side->unit);
  // 255 has to be caught before clamping, or it would show as ten filled boxes instead of none.
  p->rankProgress = progress == 255 ? 0 : Clamp(progress, 0, 10);
}

// One side from its party and its half of the record; `own` is the side's result, `other` the
// opponent's (whose hits are this side's losses).
void BuildSide(int which, int unit, int terrain, const EngagementResult* own, const EngagementResult* other,
               int fallbackWeapon, RealFightSide* side) {
  memset(side, 0, sizeof *side);
  side->unit = unit;
  side->terrain = terrain;
  side->x = PositionX(own->position);
  side->y = PositionY(own->position);
  side->origin = kSceneOrigin[which];
  side->panel = kPanelOrigin[which];
  side->strengthRow = kRowOrigin[which];
  side->terrainShare = own->terrainShare;
  const PartyRecord* party = GetParty(unit);
  side->hasUnit = party && party->weapon != kNoIndex && GetWeapon(party->weapon);
  // Without a unit the fallback weapon still selects the background and points, while the
  // strength, losses and figures stay 0.
  side->weapon = side->hasUnit ? party->weapon : fallbackWeapon;
  if (side->hasUnit) {
    side->nation = GetPartyNation(unit);
    side->strength = party->strength;
    // A unit cannot lose more than it has: 5 hits on strength 3 count as 3 losses.
    side->losses = Clamp(other->hits, 0, side->strength);
    side->attack = own->spreadAttack;
    side->defence = own->defence;
  }
  const WeaponRecord* weapon = GetWeapon(side->weapon);
  const int rear = which == kSideAttacker;
  side->air = weapon && weapon->altitude == 0;
  side->sea = weapon && weapon->altitude == 2;
  side->single = weapon && (weapon->kindFlags & 0x02) != 0;
  side->sizeIndex = SizeIndexOf(weapon);
  side->pictureWidth = GetRealFightPictureWidth(side->sizeIndex);
  side->explosionWidth = side->air ? kAirExplosionWidth : kGroundExplosionWidth;
  side->explosionStrip = side->air ? kAirExplosionStrip : kGroundExplosionStrip;
  side->pictureNumber = weapon ? weapon->pictureNumber : 0;
  if (weapon) MakeRealWeaponPictureName(side->pictureNumber, !rear, side->pictureName, sizeof side->pictureName);
  // Strength 14 draws 10 figures and strength 6 draws 6, but a one-figure weapon draws 1 at either
  // strength.
  if (side->hasUnit) side->figures = side->single ? 1 : Clamp(side->strength, 0, kRealFightFigureCount);
  // The name is copied because GetRealFightBackName returns a buffer that its next call, for the
  // other side, overwrites.
  snprintf(side->backgroundName, sizeof side->backgroundName, "%s",
           GetRealFightBackName(side->weapon, CellAt(side->x, side->y), rear));
  SetRealFightFigurePositions(side->weapon, rear, side->figure, side->explosion);
  // Runs last, since the panel is made from the side fields set above.
  BuildPanel(side);
}

// The firing weapon's pattern byte for the target's altitude; -1 when there is none.
int FireSoundOf(int firingWeapon, int targetWeapon) {
  const WeaponRecord* firing = GetWeapon(firingWeapon);
  const WeaponRecord* target = GetWeapon(targetWeapon);
  // The altitude indexes the firing weapon's arms, so a value above 2 must be turned away first.
  if (!firing || !target || target->altitude > 2) return -1;
  return firing->arms[target->altitude].battlePattern;
}

}  // namespace

// ---- Names and points ----

void GetRealFightBackNumber(int weapon, int terrain, int roads, int* number, int* variant) {
  const WeaponRecord* record = GetWeapon(weapon);
  const int altitude = record ? record->altitude : 1;
  // This first number depends on terrain alone; the weapon's altitude and the roads may replace it
  // below. Terrain 8 starts as 7, and a ground unit there with a road ends as number 6, variant 1,
  // while a ship keeps 7, variant 0.
  int n = terrain >= 0 && terrain < kTerrainCount ? kBackNumbers[terrain] : 0;
  int v = 0;
  if (altitude == 0) {
    // Aircraft ignore the terrain altogether. The record cannot be null here, because a missing
    // weapon was given altitude 1.
    n = record->weaponClass == 4 || record->weaponClass == 5 ? 13 : 14;
  } else if (n == 7) {  // sea: a ground unit on a sea hex with a road stands in the shallows
    if (altitude == 1 && roads) {
      n = 6;
      v = 1;
    }
  } else if (n == 6) {  // shallows: ground units by the road, anything else on the sea
    if (altitude == 1) v = roads ? 1 : 0;
    else n = 7;
  } else if (n == 12) {
    // Here the variant tells ground units from ships, and roads play no part.
    v = altitude == 1;
  } else if (n <= 5 || n == 16) {
    v = roads ? 1 : 0;
  }
  *number = n;
  *variant = v;
}

const char* GetRealFightBackName(int weapon, const HexCell* cell, int rear) {
  // Callers that need the name beyond the next call must copy it.
  static char name[20];
  int number, variant;
  GetRealFightBackNumber(weapon, cell ? cell->terrain : 0, cell ? cell->roads : 0, &number, &variant);
  const WeaponRecord* record = GetWeapon(weapon);
  const char* letter = rear || (record && record->altitude == 0) ? "b" : "f";
  snprintf(name, sizeof name, "back%02d%1d%s.bmp", number, variant, letter);
  return name;
}

int MakeRealWeaponPictureName(int pictureNumber, int front, char* out, int size) {
  if (!out || size <= 0) return 0;
  // A refused number therefore leaves an empty string, not old contents.
  out[0] = 0;
  if (pictureNumber < 0 || pictureNumber > 999) return 0;
  // snprintf returns the full length even when it cuts the text, so a name that does not fit
  // reports 0.
  return snprintf(out, (size_t)size, "real%03d%s.bmp", pictureNumber, front ? "f" : "r") < size;
}

int GetRealFightPictureWidth(int sizeIndex) {
  return sizeIndex >= 0 && sizeIndex < kRealFightSizeCount ? kSizeRows[sizeIndex].width : 0;
}

int GetFrontExplosionLift(int pictureNumber) {
  switch (pictureNumber) {
    case 325: case 339: case 450: return 18;
    case 414: case 415: case 432: case 434: case 435: case 444: return 6;
    default: return 12;
  }
}

void SetRealFightFigurePositions(int weapon, int rear, RealFightPoint base[kRealFightFigureCount],
                                 RealFightPoint explosion[kRealFightFigureCount]) {
  const WeaponRecord* record = GetWeapon(weapon);
  const SizeRow& row = kSizeRows[SizeIndexOf(record)];
  const int air = record && record->altitude == 0;
  const int ground = !record || record->altitude == 1;
  // Centres the explosion on the figure. A 56-wide figure with a 40-wide ground explosion gives 8,
  // and a 40-wide aircraft with a 48-wide explosion gives -4, so the explosion starts left of the
  // figure.
  const int shift = (row.width - (air ? kAirExplosionWidth : kGroundExplosionWidth)) / 2;
  // Attackers, aircraft and ships are not lifted. A weapon outside the table counts as ground with
  // picture number 0, which gives 12 for the defender.
  const int lift = ground && !rear ? GetFrontExplosionLift(record ? record->pictureNumber : 0) : 0;
  for (int i = 0; i < kRealFightFigureCount; i++) {
    base[i] = row.points[i];
    explosion[i] = {row.points[i].x + shift, row.points[i].y - lift};
  }
}

// ---- The scene ----

void BuildRealFightScene(const BattleRecord* record, int attackerLocal, RealFightScene* out) {
  memset(out, 0, sizeof *out);
  // Zero would be a sound number, so the cleared scene needs an explicit value for no sound.
  out->fireSound = -1;
  if (!record) return;
  const PartyRecord* attacker = GetParty(record->attacker);
  out->valid = attacker && attacker->weapon != kNoIndex && GetWeapon(attacker->weapon);
  out->attackerNation = attacker ? GetPartyNation(record->attacker) : 0;
  out->attackerLocal = attackerLocal ? 1 : 0;
  out->frameBitmap = attackerLocal ? kRealFightFrameLocal : kRealFightFrameOther;
  out->distance = record->distance;
  out->forecast = record->attackerFires;
  snprintf(out->distanceText, sizeof out->distanceText, "%2d", record->distance);
  // An invalid scene keeps its nation, frame and distance, but both sides stay zeroed.
  if (!out->valid) return;
  // The two halves of the record are passed in opposite order for the two sides, because each
  // side's losses are the other's hits.
  BuildSide(kSideAttacker, record->attacker, record->attackerTerrain, &record->attack, &record->defence, kNoIndex,
            &out->side[kSideAttacker]);
  BuildSide(kSideDefender, record->defender, record->targetTerrain, &record->defence, &record->attack,
            attacker->weapon, &out->side[kSideDefender]);
  const int a = out->side[kSideAttacker].weapon, d = out->side[kSideDefender].weapon;
  // In an ambush the defender fires, so the roles of shooter and target are swapped.
  out->fireSound = out->forecast ? FireSoundOf(a, d) : FireSoundOf(d, a);
}

int BuildRealFightHits(const RealFightScene* scene, RealFightHit out[kRealFightMaxHits]) {
  int count = 0;
  if (!scene || !scene->valid) return 0;
  for (int i = 0; i < kRealFightFigureCount; i++) {
    // The sides alternate figure by figure until one has no more losses. With 3 defender losses
    // and 1 attacker loss the order is defender 0, attacker 0, defender 1, defender 2.
    for (int which : {kSideDefender, kSideAttacker}) {
      const RealFightSide& side = scene->side[which];
      // A one-figure weapon gets a single explosion however many losses it takes.
      if (i >= side.losses || (side.single && i >= 1)) continue;
      // Adds the background's place to the point inside it. For a 56-wide ground attacker, figure
      // 0 gives 192 + 180 and 192 + 64, or 372, 256.
      out[count++] = {which, i, side.origin.x + side.explosion[i].x, side.origin.y + side.explosion[i].y,
                      side.explosionWidth, side.explosionStrip};
    }
  }
  return count;
}

int GetLossMarkCount(const RealFightScene* scene, int side) {
  if (!scene || !scene->valid || side < 0 || side > 1 || !scene->side[side].hasUnit) return 0;
  // Unlike the explosions, marks are not held to one for a one-figure weapon: 4 losses give 4
  // marks.
  return Clamp(scene->side[side].losses, 0, kRealFightFigureCount);
}

RealFightPoint GetLossMarkPos(const RealFightScene* scene, int side, int mark) {
  // Neither the scene nor the side is checked here, so callers must pass a valid pair. Mark 3 of
  // the defender lies at 16 + 3 * 16 = 64, on row 128.
  const RealFightPoint row = scene->side[side].strengthRow;
  return {row.x + kStrengthIconStep * mark, row.y};
}

int GetStrengthIconCount(const RealFightScene* scene, int side) {
  if (!scene || !scene->valid || side < 0 || side > 1 || !scene->side[side].hasUnit) return 0;
  // Counts the strength before losses, so every loss mark has an icon beneath it.
  return Clamp(scene->side[side].strength, 0, kRealFightFigureCount);
}

RealFightPoint GetStrengthIconPos(const RealFightScene* scene, int side, int icon) {
  // Sharing the formula keeps each mark exactly over the icon with the same number.
  return GetLossMarkPos(scene, side, icon);
}

int GetExplosionFrameWait(int frame) {
  return frame >= 0 && frame < kExplosionFrameCount - 1 ? kExplosionWaits[frame] : 0;
}

RealFightPoint GetBattlePanelSlot(int slot) { return slot >= 0 && slot < 10 ? kPanelSlots[slot] : RealFightPoint{0, 0}; }

// ---- Timing ----

RealFightTick GetRealFightTick(int state) {
  // States without a case below keep this value: they stay as they are and ask for nothing. A tick
  // therefore does not move the animation out of kRealFightNotDrawn or kRealFightPlayHits.
  RealFightTick tick = {state, 0, 0, 0, 0};
  switch (state) {
    case kRealFightDrawn:
      tick = {kRealFightFired, kRealFightWaitMs, 1, 1, 0};
      break;
    case kRealFightFired:
      // The period of 0 keeps the timer as the previous step set it.
      tick = {kRealFightPlayHits, 0, 0, 1, 0};
      break;
    case kRealFightFinished:
      tick = {kRealFightFinished, 0, 0, 0, 1};
      break;
    default:
      break;
  }
  return tick;
}

int GetRealFightGate() {
  // The main frame is tested first, so the result is 0 when neither the frame nor the application
  // is active.
  if (!IsMainFrameActive()) return 0;
  if (!IsAppActive()) return 1;
  return -1;
}

RealFightScene* GetRealFightScene() { return &g_scene; }
