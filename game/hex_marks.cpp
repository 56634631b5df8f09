// hex_marks.cpp -- the attack marks on the HexMarkTable.
#include "game/hex_marks.h"

#include "game/game_tables.h"
#include "support/machine_state.h"

namespace {
int g_attackMarksShown = 0;
// Each machine of a network game run in one process keeps its own (support/machine_state.h).
const int kAttackMarksShownPerMachine = RegisterMachineState(&g_attackMarksShown, sizeof g_attackMarksShown);
}

void ClearAttackMarks() {
  HexMark* marks = GetHexMarkTable();
  for (int i = 0; i < kHexCount; ++i) marks[i].flags &= ~(u32)kMarkAttack;
  g_attackMarksShown = 0;
}

void SetAttackMarksShown() { g_attackMarksShown = 1; }
int AreAttackMarksShown() { return g_attackMarksShown; }

void MarkAttackTarget(int x, int y) {
  if (!g_attackMarksShown || !IsOnMap(x, y)) return;
  HexMark* mark = GetHexMark(x, y);
  if (mark->flags & kMarkSeen) mark->flags |= kMarkAttack;
}

int HasAttackMark(int x, int y) { return IsOnMap(x, y) && (GetHexMark(x, y)->flags & kMarkAttack) != 0; }
