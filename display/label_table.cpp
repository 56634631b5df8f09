// label_table.cpp -- the label table's geometry and rules.
#include "display/label_table.h"

#include "game/game_tables.h"

namespace {

const int kBoxOrigins[4][2] = {{28, 8}, {278, 8}, {28, 98}, {278, 98}};

}  // namespace

int GetLabelSlotOf(int nation, int page, int number) {
  if (nation < 1 || nation > kNationCount || page < 0 || page > 2 || number < 1 || number > 4) return -1;
  return (nation - 1) * 12 + page * 4 + number - 1;
}

void GetLabelSheetCell(int style, int kind, int nation, int* x, int* y) {
  if (style != 0 && style != 1) {
    *x = *y = 0;
    return;
  }
  *x = style * kLabelBoxWidth;
  if (kind == 1) {
    *y = 320;
  } else if (kind == 2) {
    *y = 400;
  } else {
    *y = (nation >= 1 && nation <= kNationCount ? nation - 1 : 0) * kLabelBoxHeight;
  }
}

void GetLabelBoxOrigin(int number, int* x, int* y) {
  if (number < 1 || number > 4) {
    *x = *y = 0;
    return;
  }
  *x = kBoxOrigins[number - 1][0];
  *y = kBoxOrigins[number - 1][1];
}

int FindLabelBoxAt(int x, int y) {
  for (int n = 1; n <= 4; n++) {
    int left = kBoxOrigins[n - 1][0], top = kBoxOrigins[n - 1][1];
    if (x >= left && x <= left + kLabelBoxWidth && y >= top && y <= top + kLabelBoxHeight) return n;
  }
  return 0;
}

int GetLabelUnitNumber(int target, int owner) { return target - owner * 40 + 40; }
