// command_window.cpp -- the command window's layout and button drawing rules.
#include "display/command_window.h"

namespace {

// Keeps the fixed button layout, picks the sheet cell for a button and works out which buttons a
// recomputation changed. A button's row is its id minus kCommandBattle, and the same row indexes
// the enable states and the bits of the change mask.
const CommandButtonPlace kPlaces[kCommandButtonCount] = {
    {kCommandBattle, 7, 5, 22, 22},    {kCommandMerge, 31, 5, 22, 22},  {kCommandTransform, 7, 29, 22, 22},
    {kCommandStow, 31, 29, 22, 22},    {kCommandLoad, 7, 53, 22, 22},   {kCommandCancel, 31, 53, 22, 22},
};

}  // namespace

const CommandButtonPlace* GetCommandButtonPlaces() { return kPlaces; }

int CommandButtonSourceCell(int id, int selected, int* sourceX, int* sourceY) {
  int row = id - kCommandBattle;
  if (row < 0 || row >= kCommandButtonCount) return 0;
  *sourceX = row * kCommandCellSize;
  *sourceY = !GetCommandButtonState(row) ? 2 * kCommandCellSize : selected ? kCommandCellSize : 0;
  return 1;
}

int UpdateCommandButtonsChanged() {
  int before[kCommandButtonCount];
  // The old states must be copied before UpdateCommandButtons replaces them. If rows 1 and 4
  // change, the result is 2 + 16 = 18.
  for (int row = 0; row < kCommandButtonCount; row++) before[row] = GetCommandButtonState(row);
  UpdateCommandButtons();
  int changed = 0;
  for (int row = 0; row < kCommandButtonCount; row++)
    if (GetCommandButtonState(row) != before[row]) changed |= 1 << row;
  return changed;
}
