// play_mode.h -- local or network game: the 32-bit flag at byte 4 of the PlayModeRecord,
// 1 for a local (stand-alone) game and 0 for a network game. It starts at 1.
#pragma once

int IsLocalGame();
void SetLocalGame(int local);
