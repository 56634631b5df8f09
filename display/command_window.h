// command_window.h -- the command window's layout and button drawing rules: the six buttons'
// places and tooltip strings, which cell of the button sheet each shows, and which buttons must
// be drawn again after the enable states were recomputed.
//
// Portable. The order commands themselves, their enable states (UpdateCommandButtons) and the
// dispatch of 20041-20046 live in game/order_commands.h; the window (command_window_win32.cpp)
// only shows them.
#pragma once

#include "game/order_commands.h"

enum {
  kCommandClientWidth = 60,
  kCommandClientHeight = 80,
  kCommandSheet = 8976,          // 154 x 66: seven columns of 22, rows normal, pushed, disabled
  kCommandCellSize = 22,
  kCommandBackgroundEntry = 204, // game palette entry of the client background
  kCommandTooltipFirst = 22816,  // + row
  kCommandTooltipBytes = 10,     // a tooltip text holds at most 10 bytes
};

struct CommandButtonPlace {
  int id;                   // 20041 + row
  int x, y, width, height;  // client pixels
};

// The six buttons in row order: battle, merge, transform, stow or land, load or board, cancel.
const CommandButtonPlace* GetCommandButtonPlaces();

// The cell of the button sheet that control `id` shows: x = row * 22; y = 44 when its row is
// disabled (state 0), else 22 when the system draws it selected, else 0. Returns 0 for an id
// outside 20041-20046 (nothing drawn), else 1.
int CommandButtonSourceCell(int id, int selected, int* sourceX, int* sourceY);

// Recomputes the enable states (UpdateCommandButtons) and returns a bit per row (bit 0 = row 0)
// whose state changed, so the window repaints exactly those buttons.
int UpdateCommandButtonsChanged();
