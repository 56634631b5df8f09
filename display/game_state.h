// game_state.h -- the main frame's small game-state values: how the open game was started, the
// play flag, the title shown on the map view, and the game-over hand-over.
//
// Portable, so the rules, the dialogs and the network code read them without a window. The run
// state (GameRunState) and the declared game over live with the turn driver
// (game/turn_driver.h, game/frame_hooks.h).
//
// Game over is always handled at the top of the message loop: DeclareGameOver and
// CheckGameOverFlag only ask for it (RequestGameOverSequence), and the main loop runs the
// results and the close once no window procedure is on the stack any more (TakeGameOverRequest).
// So a game over declared inside a battle inside a command never destroys the windows and
// objects that the battle and the command go on using.
#pragma once

// GameFileState.
enum {
  kGameFileNone = 0,      // no game
  kGameFileNewGame = 1,   // started from a map and never saved (Save acts as Save As)
  kGameFileSaved = 2,     // loaded from or saved to a game file
};

enum { kGameTitleSize = 48 };

int GetGameFileState();
void SetGameFileState(int state);
// 1 exactly in state kGameFileNewGame.
int IsNewUnsavedGame();

// 1 from the start of a game until it is closed. The setter returns the old value.
int GetGamePlayFlag();
int SetGamePlayFlag(int flag);
// Clears the play flag (a game is being closed or a new one is set up).
void ResetGameFlags();
// A game is open: GameRunState nonzero and the play flag 1.
int IsGameOpen();

// The map view frame's caption: the map title, " - ", then "新規ゲーム" (string 3) for a new
// game, else the name of the game file. Always zero-terminated within kGameTitleSize bytes.
char* GetGameTitle();

// The map's title: the GameHeader's 32-byte title without its trailing blanks (half-width and
// full-width spaces). `out` holds at least 33 bytes.
void GetMapTitle(char* out);
// Writes mapTitle, " - " and, for file state 1, newGameText, else the file-name part of
// filePath (after its last '\' or '/'), into `out` of `size` bytes, cut on a character
// boundary. Returns 1 when it all fitted, 0 when it was cut.
int ComposeGameTitleText(const char* mapTitle, int fileState, const char* newGameText, const char* filePath,
                         char* out, int size);
// ComposeGameTitleText from the game tables and the current game file (CopyChosenFilePath);
// `savedAs` is not used: Save and Save As name the file alike.
void ComposeGameTitle(int fileState, char* out, int savedAs);

// ---- Game over ----
// A guest's reaction to the host's game-over message: the flag set, the map redrawn.
void SetGameOverFlag();
// After a network action: when the game is over, redraw the map, ask for the game-over sequence
// and return 1; else 0.
int CheckGameOverFlag();
// Clears the game-over flag (a game is closed).
void ClearGameOverFlag();
// 1 when a game over was declared or received.
int IsGameOverFlagSet();
// Asks the main loop for the game-over sequence (results, close), which it runs once no window
// procedure is on the stack.
void RequestGameOverSequence();
// Returns 1 once after each request (and forgets it), else 0. The main loop calls it.
int TakeGameOverRequest();
