// map_effects.h -- short animations played straight onto the map view while the game waits:
// the blinking hex cursor, the stray-shot marker, the firing and explosion frames of a battle
// and the blast pattern of area fire; and the busy wait that paces them.
//
// Design notes:
//  1. The effects hold the main thread for their whole length and handle no messages; that is
//     how the game paces them (WaitMilliseconds polls the tick count).
//  2. The hex cursor and the marker change the back buffer and repaint only their hex's
//     rectangle; inverting a hex twice restores it. The battle effects draw on the view
//     frame's device context over saved backgrounds (Win32, map_effects_win32.cpp); which
//     hexes and frames they show is decided here (PlanFiringEffect, PlanBomberHexes).
//  3. The rules reach the effects through the display hooks (game/display_hooks.h:
//     ShowHexCursor, ShowHexMarker, PutBomberPattern); the functions here carry their own names.
#pragma once

#include <cstdint>

struct BattleRecord;

// Returns when n milliseconds have passed since the call (tick difference, so a wrap of the
// counter does not lengthen the wait); at once without a clock.
void WaitMilliseconds(int n);

// The marker crosshair of the overlay sheet into the back buffer at view hex (column, row).
void DrawMarkerSprite(int column, int row);
// After a stray shot: scrolls to the hex when it is not visible, draws the marker, shows the
// hex's rectangle and waits 100 ms. The marker stays until the next rebuild of the view.
void ShowStrayShotMarker(int x, int y);
// Inverts the back-buffer pixels of view hex (column, row) under the hex mask and shows the
// rectangle; twice restores the picture.
void InvertHexCursor(void* dc, int column, int row);
// Scrolls to hex (x, y) when it is not visible, realises the game palette, then `times` times:
// wait 100 ms, invert, wait 100 ms, invert.
void BlinkHexCursor(void* dc, int x, int y, int times);

// One hex of a battle effect: map position and whether it counts as water.
struct EffectHex {
  int x, y;
  int water;  // river, sea or shallows
};

// What ShowFiringEffect shows for a battle record and a kind (3: destruction only).
struct FiringPlan {
  int size;             // 32, or 16 while the map shows 16-pixel hexes
  EffectHex attacker;   // bytes 22, 23
  EffectHex target;     // bytes 40, 41
  int firing;           // 1: eight firing frames at the attacker
  int fireAtTarget;     // 1: also at the target (direct fire, attack kind 0)
  int stopAfterFiring;  // kind 2: the blast pattern follows instead
  int explodeAttacker;  // BombSw on and the attacker did not survive
  int explodeTarget;    // BombSw on and the defender did not survive
};
// Fills the plan; 0 for a null record.
int PlanFiringEffect(const BattleRecord* record, int kind, FiringPlan* plan);
// The hexes of the blast pattern: the target hex (always), then its neighbours in order A that
// lie in the visible part of the view; returns their count (1-7).
int PlanBomberHexes(int targetX, int targetY, EffectHex out[7]);
// ---- Win32 (map_effects_win32.cpp) ----
// The firing frames at the attacker (and the target for direct fire), then with BombSw the
// explosions of the sides that did not survive; kind 3 shows only the explosions.
void ShowFiringEffect(const BattleRecord* record, int kind);
// The battle effect on the map after a battle (kind 1 a battle, 2 with area fire): the firing
// effect, then for area fire with BombSw the blast over the target and its visible neighbours.
// 1, or 0 when a drawing context or bitmap could not be made (reported in the error box).
int MapViewPutBomberPattern(const BattleRecord* record, int kind);
// The stray-shot marker hook.
void MapViewShowHexMarker(int x, int y);

// The explosion frame's sheet positions: firing frame f at (f s, 0) / (f s, 64), explosion at
// (f s, 32) / (128 + f s, 64) of resource 147.
void GetFiringFramePos(int size, int explosion, int frame, int* x, int* y);
