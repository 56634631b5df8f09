// order_commands.h -- the commands that finish or cancel a unit's order: battle, merge,
// transform, stow or land, load or board, and cancel (the command window's six buttons).
//
// The command window shows the buttons and calls OnOrderCommand; the computer player's executor
// calls UpdateCommandButtons and then OnOrderCommand with the same ids, so a person's order and
// the computer's finish through the same code. Nothing here opens a window: the boarding
// choice, redraws and the window's own repaint go through the dialog and display hooks.
#pragma once

#include "game/game_records.h"

// Command ids: 20040 + OrderMode chooses a mode; 20046 cancels one level.
enum {
  kCommandBattle = 20041,
  kCommandMerge = 20042,
  kCommandTransform = 20043,
  kCommandStow = 20044,
  kCommandLoad = 20045,
  kCommandCancel = 20046,
  kCommandButtonCount = 6,
};

// Recomputes the enable states of buttons 0-4 (battle, merge, transform, stow, load) from the
// order state; the cancel button is always enabled. The battle and merge tests run only when
// their button may be enabled at all (they mark targets while the attack marks are shown).
void UpdateCommandButtons();
// Row 0-5: 1 enabled, 0 disabled (0 for a row outside 0-5).
int GetCommandButtonState(int row);
void SetCommandButtonState(int row, int state);
// All six enabled again (the state when the window is created).
void ResetCommandButtons();

// Carries out command id 20041-20046 for the order in progress. Ids outside that range and
// buttons 0-4 while disabled are ignored. Returns 1 when the command was carried out.
int OnOrderCommand(int id);
// Takes the order in progress back with the cancel command, level by level, as the command
// window's cancel pressed until the order is gone (three presses at most: a battle or merge
// mode, the walk, the selection): the party stands where it was selected and the cells under the
// order are as they were. An order the presses leave is reset in full. Nothing when no order is
// in progress. Every end of a phase runs it first, so no order outlives its phase.
void CancelOrderInProgress();

// Ends the move at the pointed hex for transform, stow and load: sound off, sight along the
// path, acted, position, cargo, out of storage or carrier, selection.
void FinishOrderMove();
// Spends the fuel of the walked path; an aircraft that runs out crashes and leaves its cell.
void SpendOrderMoveFuel(int party);
// After stowing or boarding (the party no longer stands on the map): writes the saved copy of
// the order's hex back over the destination's cell (the origin copy without the order party
// when the party did not move, else the destination copy).
void RestoreOrderCell();
