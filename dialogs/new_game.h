// new_game.h -- the road from the new-game and open-game commands to the first phase step: the
// save check of the running game, the choice and load of the file, the resets that turn a map
// into a new game, the conditions dialog, the production lists and the game's windows.
//
// Design notes:
//  1. The running game survives until the new file has loaded: the loaders copy nothing on a
//     failure (game/game_files.h), and the current game file path and GameKind change only after
//     a load succeeded, so a failed load leaves the game, its path and a later Save as they were.
//     CloseGame runs only after that, inside SelectAndLoadGame.
//  2. Cancelling the conditions dialog (or a dialog that cannot open) brings the picker back;
//     the previous game is closed by then, so cancelling the picker next leaves no game open.
//     With a path given instead of the picker, cancelling the conditions ends the command.
//  3. The dialogs and the frame's steps go through the dialog runner (dialogs/dialog_runner.h).
#pragma once

#include "graphics/message_boxes.h"  // WindowRef

// Command 2002 (new game from a map) or 2003 (saved game); `path` replaces the picker when
// given. 1 when a game was set up and its first phase step ran; 0 when nothing started.
int OnNewOrOpenGame(WindowRef window, int command, const char* path);
// The pick-load-reset-conditions loop; 1 when a game is ready (GameKind 2003), else 0.
int SelectAndLoadGame(WindowRef window, int kind, const char* path);
// Picks (or takes `path`) and loads a map (2002) or saved game (2003) into the tables; a map is
// then reset for a new game. 1 when loaded: the path is the current game file path and GameKind
// is `kind`. 0 when the picker was cancelled, the load failed (its box was shown; the tables,
// the path and GameKind are unchanged) or the kind is not 2002 or 2003.
int PickAndLoadGameFile(WindowRef window, int kind, const char* path);
// The resets after a map has been copied into the tables (also after a map received over the
// network): unit limit 40, no party on any hex, the site totals, counts and capitals recounted
// (CountSitesByOwner), place labels' type word and byte 38 to 255, parties' label slots to 255.
void ResetMapForNewGame();
// In a local game with production types in use (GameHeader byte 52), every nation taking part
// gets its three weapon lists from its production type (NationRecord byte 59). Returns 1.
int ApplyProductionTypeLists();
