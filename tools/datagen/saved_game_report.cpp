// saved_game_report.cpp -- loading a saved game with the game's loader and reading its position.
#include "tools/datagen/saved_game_report.h"

#include <cstdio>

#include "game/game_files.h"
#include "game/game_tables.h"

namespace {

// Loads a saved game through the game's own loader and copies header fields into a small position
// record, which can then be printed as one line. The load goes into the shared game tables, so
// success replaces what they held. The loader's last error code supplies the reason in the
// message.
const char* LoadErrorText(int error) {
  switch (error) {
    case kFileLoadCannotOpen: return "cannot open the file";
    case kFileLoadCannotRead: return "cannot read the file";
    case kFileLoadWrongSize: return "not the size of a saved game";
    case kFileLoadWrongMagic: return "not a saved game";
    case kFileLoadBadValue: return "a value out of its range";
    default: return "refused";
  }
}

}  // namespace

int ReadSavedGamePosition(const std::string& path, SavedGamePosition* position, std::string* error) {
  if (!LoadGameFileIntoTables(path.c_str(), nullptr)) {
    *error = path + ": " + LoadErrorText(GetFileLoadError());
    return 0;
  }
  const GameHeader* header = GetGameHeader();
  position->turn = header->turn;
  position->nation = header->nationInCharge;
  position->phase = header->phase;
  position->turnLimit = header->turnLimit;
  position->started = header->started;
  return 1;
}

std::string FormatSavedGamePosition(const SavedGamePosition& p) {
  // Five 32-bit values of up to 11 characters, 36 characters of fixed text and the final zero come
  // to 92 bytes.
  char line[96];
  snprintf(line, sizeof line, "turn %d nation %d phase %d limit %d started %d", p.turn, p.nation, p.phase,
           p.turnLimit, p.started);
  return line;
}
