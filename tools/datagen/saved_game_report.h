// saved_game_report.h -- tavdatagen's look into a saved game: loads a ".ozg" with the game's own
// loader and tells where its play stands (turn, nation and phase), so scripts can check a game
// that the program saved.
#pragma once

#include <string>

struct SavedGamePosition {
  int turn;       // GameHeader byte 33
  int nation;     // the nation in charge, 1-4
  int phase;      // 0-5
  int turnLimit;  // the header's turn limit
  int started;    // 1 once play has begun
};

// Loads the saved game at `path` into the game tables (which the caller has allocated) with
// LoadGameFileIntoTables and reads its position of play. Returns 1, or 0 with a message naming
// the file and why it was refused (the tables are then unchanged).
int ReadSavedGamePosition(const std::string& path, SavedGamePosition* position, std::string* error);

// One line for scripts: "turn 7 nation 2 phase 4 limit 50 started 1".
std::string FormatSavedGamePosition(const SavedGamePosition& position);
