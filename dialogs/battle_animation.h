// battle_animation.h -- what the battle animation shows of a computed battle: the pictures, the
// figures on their backgrounds, the firing sound, an explosion at every lost figure, the loss
// marks on the strength rows, and the timing. Portable; the dialog RealFightDialogBox that plays
// the plan is in battle_animation_win32.h.
//
// Design notes:
//  1. ShowRealFight copies the battle record into a RealFightScene before the dialog opens; the
//     dialog only draws what the scene says, so every decision (names, points, counts, order of
//     the hits, waits) is made and tested here.
//  2. Side 0 is the attacker (the lower half, seen from behind), side 1 the defender (the upper
//     half, seen from the front). Without a defender unit the defender's half uses the attacker's
//     weapon for its background, shows attack and defence 0 and has no figures, strength row or
//     loss marks.
//  3. Every index read from a record or a file is checked: a party, weapon or terrain outside its
//     table, a size index outside 0-6 or a position off the map is treated as absent (or as size
//     index 0), never used to index a table.
//  4. The canvas is 520 x 376; scene origins, panels and rows are fixed canvas positions.
#pragma once

#include "game/battle.h"
#include "game/game_records.h"

enum {
  kRealFightWidth = 520,
  kRealFightHeight = 376,
  kRealFightBackWidth = 320,
  kRealFightBackHeight = 176,
  kRealFightFigureCount = 10,
  kRealFightSizeCount = 7,
  kExplosionFrameCount = 7,
  kExplosionHeight = 48,
  kGroundExplosionWidth = 40,
  kAirExplosionWidth = 48,
  kLossMarkSize = 16,
  kStrengthIconStep = 16,
  kRealFightMaxHits = 2 * kRealFightFigureCount,
  // Bitmap resources.
  kRealFightFrameLocal = 145,   // the attacker's nation is played here
  kRealFightFrameOther = 146,
  kGroundExplosionStrip = 8803,  // seven 40 x 48 frames
  kAirExplosionStrip = 8804,     // seven 48 x 48 frames
  kLossMarkBitmap = 142,
  // Timing.
  kRealFightTimer = 1,
  kRealFightFirstMs = 500,    // the scene stands this long before the firing sound
  kRealFightWaitMs = 2000,    // after the firing sound and after the hits
  kLossMarkWaitMs = 100,
  kRealFightTestTemplate = 10008,
  kRealFightTestCommand = 40013,
};

// RealFightState: where the animation stands.
enum {
  kRealFightNotDrawn = 0,
  kRealFightDrawn = 1,
  kRealFightFired = 2,
  kRealFightPlayHits = 3,
  kRealFightFinished = 10,
};

// Sides of the scene.
enum { kSideAttacker = 0, kSideDefender = 1 };

struct RealFightPoint {
  int x, y;
};

// One side's panel texts and pictures (DrawBattlePanel).
struct RealFightPanel {
  int terrain;          // terrain code of the side's hex (record byte 1 or 3)
  int owner;            // owner of the map cell at the side's position
  int weapon;           // the unit's weapon, 255 without a unit
  int nation;           // the unit's nation, 0 without a unit
  int strength;         // the strength number over the unit picture
  char unitName[17];
  char weaponName[17];
  char rank[3];         // the rank letter
  int rankProgress;     // filled 8 x 12 boxes, 0-10
  char attack[8];       // "%3d"
  char defence[8];      // "%3d"
  char terrainName[17];
  char terrainShare[8]; // "%2d"
};

struct RealFightSide {
  int unit;             // party index, 255 none
  int hasUnit;          // the unit's slot is used
  int weapon;           // the weapon whose pictures and points are used (255: none at all)
  int nation;           // 1-4, 0 without a unit
  int strength;         // PartyRecord byte 17, 0 without a unit
  int losses;           // the other side's hits, at most the strength
  int attack;           // attack with the random hit factor
  int defence;          // own defence value
  int terrainShare;
  int terrain;          // record byte 1 or 3
  int x, y;             // position (x low byte, y high byte of the record's word)
  int air;              // aircraft (altitude 0)
  int sea;              // ships (altitude 2)
  int single;           // one figure (kind flag 0x02)
  int figures;          // figures drawn: 0 without a unit, 1 single, else min(strength, 10)
  int sizeIndex;        // 0-6
  int pictureWidth;     // figure picture width of the size index
  int explosionWidth;   // 40 or 48
  int explosionStrip;   // kGroundExplosionStrip or kAirExplosionStrip
  int pictureNumber;    // WeaponRecord u16 at 46
  char pictureName[16]; // "real%03dr.bmp" (attacker) or "real%03df.bmp" (defender)
  char backgroundName[16];
  RealFightPoint origin;    // the background's place on the canvas
  RealFightPoint panel;     // DrawBattlePanel origin
  RealFightPoint strengthRow;
  RealFightPoint figure[kRealFightFigureCount];     // inside the background
  RealFightPoint explosion[kRealFightFigureCount];  // inside the background
  RealFightPanel panelView;
};

struct RealFightScene {
  int valid;            // 0: the attacker has no weapon; the dialog ends at once
  int attackerNation;
  int attackerLocal;    // the attacker's nation is played here: frame picture 145, else 146
  int frameBitmap;      // 145 or 146
  int distance;         // record byte 4
  int forecast;         // record s32 at 6: 1 an order battle, 0 an ambush
  int fireSound;        // "fire%02d.wav" number, -1 none
  char distanceText[8]; // "%2d"
  RealFightSide side[2];
};

// One explosion of the hit sequence, in canvas pixels.
struct RealFightHit {
  int side;
  int figure;
  int x, y;
  int width;  // frame width 40 or 48
  int strip;  // the explosion strip's resource
};

// ---- Names and points ----
// The background name "back%02d%1d%s.bmp" for a weapon on a map cell (null: a blank cell); rear
// 1 gives the attacker's letter "b", 0 the defender's "f" (aircraft use "b" on both sides).
// Returns a shared buffer; a weapon outside the table counts as a ground unit.
const char* GetRealFightBackName(int weapon, const HexCell* cell, int rear);
// The background number and variant of a terrain code for the weapon (see the name).
void GetRealFightBackNumber(int weapon, int terrain, int roads, int* number, int* variant);
// "real%03dr.bmp" (front 0) or "real%03df.bmp" (front 1) into `out` (16 bytes); 0 for a number
// above 999.
int MakeRealWeaponPictureName(int pictureNumber, int front, char* out, int size);
// The figure width of a size index (0-6), 0 outside.
int GetRealFightPictureWidth(int sizeIndex);
// The ten base points and explosion points of a weapon's figures (a weapon outside the table
// uses size index 0 as a ground unit); `rear` 1 for the attacker.
void SetRealFightFigurePositions(int weapon, int rear, RealFightPoint base[kRealFightFigureCount],
                                 RealFightPoint explosion[kRealFightFigureCount]);
// How far a defender's explosions move up for its picture number (ground units seen from the
// front): 18, 6 or 12.
int GetFrontExplosionLift(int pictureNumber);

// ---- The scene ----
// Copies the record into the scene (ShowRealFight's state). `attackerLocal` says whether the
// attacker's nation is played here.
void BuildRealFightScene(const BattleRecord* record, int attackerLocal, RealFightScene* out);
// The explosions in the order they play: for i = 0-9 the defender's figure i when i is below
// its losses (and below 1 for a one-figure weapon), then the attacker's. Returns the count.
int BuildRealFightHits(const RealFightScene* scene, RealFightHit out[kRealFightMaxHits]);
// The loss marks of a side: how many (at most 10; 0 without a unit) and where mark i goes.
int GetLossMarkCount(const RealFightScene* scene, int side);
RealFightPoint GetLossMarkPos(const RealFightScene* scene, int side, int mark);
// The strength icon i of a side's row (at most 10; 0 without a unit).
int GetStrengthIconCount(const RealFightScene* scene, int side);
RealFightPoint GetStrengthIconPos(const RealFightScene* scene, int side, int icon);
// The wait after explosion frame 0-5 (16, 16, 16, 32, 32, 128 ms); 0 after the last.
int GetExplosionFrameWait(int frame);
// Panel element offsets, slots 0-9 (see DrawBattlePanel).
RealFightPoint GetBattlePanelSlot(int slot);

// ---- Timing ----
// What the dialog does on a timer tick in `state`.
struct RealFightTick {
  int nextState;    // the state afterwards
  int restartMs;    // restart the timer at this period; 0 keep it
  int playFire;     // play the firing sound (to its end) first
  int repaint;      // repaint the window
  int end;          // kill the timer and end the dialog with 0
};
RealFightTick GetRealFightTick(int state);

// The activity test of ShowRealFight: -1 to show; 0 when the main frame is not active, 1 when
// the application is inactive (nothing shown).
int GetRealFightGate();

// The scene of the running (or last) animation.
RealFightScene* GetRealFightScene();
