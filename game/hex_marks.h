// hex_marks.h -- the per-hex display marks (HexMarkTable) and the attack marks the order rules
// set on them.
//
// The map renderer rebuilds every field of a HexMark from the tables at each paint, except the
// attack mark (flag 0x20), which the battle and merge commands set on the hexes of possible
// targets and which survives until ClearAttackMarks. The marks are drawn only while
// AttackMarksShown is set: the battle and merge commands set it before they mark.
#pragma once

#include "game/game_records.h"

#pragma pack(push, 1)
// HexMark, 8 bytes; one per map hex, row after row (GetHexMark).
struct HexMark {
  u16 weapon;   // weapon of the unit shown on the hex, 255 none
  u8 nation;    // that unit's nation 1-4
  u8 strength;  // that unit's strength 1-10
  u32 flags;    // HexMarkFlags
};
#pragma pack(pop)
static_assert(sizeof(HexMark) == 8, "HexMark");

enum HexMarkFlags {
  kMarkActed = 0x01,
  kMarkCarries = 0x02,
  kMarkSeen = 0x04,      // seen by the viewing nation
  kMarkInRange = 0x08,
  kMarkSiteHolds = 0x10,
  kMarkAttack = 0x20,    // a possible target of the order in progress
};

// Clears the attack mark of every hex and the AttackMarksShown flag; does not redraw.
void ClearAttackMarks();
void SetAttackMarksShown();
int AreAttackMarksShown();
// While attack marks are shown: marks hex (x, y) as a target when its mark carries the seen
// flag. Nothing off the map.
void MarkAttackTarget(int x, int y);
// 1 when hex (x, y) carries the attack mark (0 off the map).
int HasAttackMark(int x, int y);
