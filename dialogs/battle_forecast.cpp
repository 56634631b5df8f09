// battle_forecast.cpp -- the contents and layout of the battle forecast and result panels.
#include "dialogs/battle_forecast.h"

#include <cstdio>
#include <cstring>

#include "game/frame_hooks.h"
#include "game/game_tables.h"

namespace {

// Turns a BattleRecord into plain text, counts and pixel boxes that a painter can draw without
// looking at game tables. BuildBattlePanelView clears the view, picks the labels and runs FillSide
// once per side, handing it the two results in opposite order for the defender. The layout
// functions are fixed coordinate lookups with no state. GetBattleResultTick is the timetable of
// the result panel; its caller keeps the step and passes the same number to BuildBattlePanelView.
const char* const kForecastLabels[4] = {"予想攻撃力", "予想防御力", "部隊名", "兵器名"};
const char* const kResultLabels[4] = {"攻撃力", "防御力", "部隊名", "兵器名"};

int Clamp10(int value) { return value < 0 ? 0 : value > kStrengthCells ? kStrengthCells : value; }

// One side: `own` is the side's result, `other` the opposite side's (whose hits are its losses).
void FillSide(BattleSideView* side, int unit, const EngagementResult* own, const EngagementResult* other, int kind,
              int step) {
  memset(side, 0, sizeof *side);
  side->unit = unit;
  side->weapon = kNoIndex;
  const PartyRecord* party = unit == kNoIndex ? nullptr : GetParty(unit);
  const WeaponRecord* weapon = party ? GetWeapon(party->weapon) : nullptr;
  // This one test covers an index of kNoIndex, a free party slot and a missing weapon; the memset
  // above has already left names, strength and losses empty.
  if (!weapon) {
    // No unit: blank boxes (" " in the forecast, three blanks in the result) and a grey box.
    snprintf(side->firstValue, sizeof side->firstValue, "%s", kind == kPanelForecast ? " " : "   ");
    snprintf(side->secondValue, sizeof side->secondValue, "%s", side->firstValue);
    side->greyBox = 1;
    return;
  }
  side->hasUnit = 1;
  side->weapon = party->weapon;
  side->nation = GetPartyNation(unit);
  side->iconCode = weapon->weaponClass;
  side->strength = Clamp10(party->strength);
  // The step limit makes the marks appear one by one: with 4 hits, step 1 gives 0, step 3 gives 2,
  // and from step 5 on the count stays at 4.
  side->losses = kind == kPanelForecast ? Clamp10(other->expectedHits)
                                        : Clamp10(other->hits < step - 1 ? other->hits : step - 1);
  side->greyBox = kind == kPanelResult;
  CopyFieldText(side->name, party->name, 16);
  CopyFieldText(side->weaponName, weapon->name, 16);
  int first = kind == kPanelForecast ? own->expectedAttack : own->spreadAttack;
  snprintf(side->firstValue, sizeof side->firstValue, "%3d", first);
  snprintf(side->secondValue, sizeof side->secondValue, "%3d", own->defence);
}

PanelBox Box(int left, int top, int right, int bottom) { return PanelBox{left, top, right, bottom}; }

}  // namespace

void BuildTempBattleRecord(BattleRecord* out, int attacker, int defender, const EngagementResult* attack,
                           const EngagementResult* defence) {
  memset(out, 0, sizeof *out);
  out->attacker = (u8)attacker;
  out->defender = (u8)defender;
  if (attack) out->attack = *attack;
  if (defence) out->defence = *defence;
}

void BuildBattlePanelView(const BattleRecord* record, int kind, int step, BattlePanelView* out) {
  memset(out, 0, sizeof *out);
  out->kind = kind;
  for (int i = 0; i < 4; i++) out->labels[i] = kind == kPanelForecast ? kForecastLabels[i] : kResultLabels[i];
  // Each side gets its own result first and the opponent's second, since FillSide takes the losses
  // from the second one.
  FillSide(&out->side[0], record->attacker, &record->attack, &record->defence, kind, step);
  FillSide(&out->side[1], record->defender, &record->defence, &record->attack, kind, step);
}

void GetPictureBoxOrigin(int side, int* x, int* y) {
  *x = side == 0 ? 44 : 350;
  *y = 20;
}

PanelBox GetValueBox(int side, int which) {
  int left = side == 0 ? 109 : 263;
  return which == 0 ? Box(left, 20, left + 53, 40) : Box(left, 44, left + 53, 64);
}

PanelBox GetNameBox(int side, int which) {
  int left = side == 0 ? 44 : 273;
  return which == 0 ? Box(left, 70, left + 114, 90) : Box(left, 93, left + 114, 113);
}

void GetStrengthBoxOrigin(int side, int* x, int* y) {
  *x = side == 0 ? 14 : 249;
  *y = 117;
}

PanelBox GetPanelLabelBox(int row) {
  static const int kTops[4][2] = {{20, 40}, {46, 66}, {70, 90}, {96, 116}};
  // A row outside 0-3 is held to the nearest label, so kTops is not read past its ends.
  int r = row < 0 ? 0 : row > 3 ? 3 : row;
  return Box(180, kTops[r][0], 246, kTops[r][1]);
}

// For cell 7 the column is 2 and the row 1, so the icon lands at boxX + 74, boxY + 26.
void GetStrengthIconPos(int boxX, int boxY, int cell, int* x, int* y) {
  *x = boxX + (cell % 5) * kStrengthCellWidth + 8;
  *y = boxY + (cell / 5) * kStrengthCellHeight + 3;
}

// Steps 1-11 repaint, which reaches the full 10 marks at step 11. Step 1 speeds the timer up to
// 100 ms, step 12 slows it to 500 ms as a last look, and step 13 ends the panel.
BattleResultTick GetBattleResultTick(int step) {
  BattleResultTick tick = {0, 0, 0};
  if (step >= 1 && step <= 11) {
    tick.repaintStep = step;
    if (step == 1) tick.restartMs = 100;
  } else if (step == 12) {
    tick.restartMs = 500;
  } else if (step == 13) {
    tick.end = 1;
  }
  return tick;
}

int GetTempBattleGate() { return IsMainFrameActive() && IsAppActive() ? -1 : 1; }

int GetBattleResultGate() {
  if (!IsMainFrameActive()) return 0;
  if (!IsAppActive()) return 1;
  return -1;
}
