// saved_game_report.cpp -- loading a saved game with the game's loader and reading its position.
#include "tools/datagen/saved_game_report.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/game_files.h"
#include "game/game_tables.h"

namespace {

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
  char line[96];
  snprintf(line, sizeof line, "turn %d nation %d phase %d limit %d started %d", p.turn, p.nation, p.phase,
           p.turnLimit, p.started);
  return line;
}

int CompareSavedGames(const std::string& first, const std::string& second, std::string* report) {
  struct Section {
    const char* name;
    int from, to;
  };
  static const Section kSections[] = {
      {"header", kGameOffsetHeader, kGameOffsetSites},
      {"sites", kGameOffsetSites, kGameOffsetNations},
      {"nations", kGameOffsetNations, kGameOffsetHexes},
      {"hexes", kGameOffsetHexes, kGameOffsetGraphics},
      {"hex pictures", kGameOffsetGraphics, kGameOffsetParties},
      {"parties", kGameOffsetParties, kGameOffsetTurnStats},
      {"turn statistics", kGameOffsetTurnStats, kGameOffsetPlaceLabels},
      {"place labels", kGameOffsetPlaceLabels, kGameOffsetLabels},
      {"labels", kGameOffsetLabels, kGameImageSize},
  };
  std::vector<u8> a(kGameImageSize), b(kGameImageSize);
  for (const auto& [path, image] : {std::make_pair(&first, &a), std::make_pair(&second, &b)}) {
    if (!LoadGameFileIntoTables(path->c_str(), image->data())) {
      *report = *path + ": " + LoadErrorText(GetFileLoadError());
      return 0;
    }
  }
  // Each machine of a network game views the game from its own nation: that one field of the
  // header is its own.
  a[kGameOffsetHeader + offsetof(GameHeader, sightNation)] = 0;
  b[kGameOffsetHeader + offsetof(GameHeader, sightNation)] = 0;
  report->clear();
  for (const Section& s : kSections) {
    if (memcmp(a.data() + s.from, b.data() + s.from, (size_t)(s.to - s.from)) == 0) continue;
    if (!report->empty()) *report += ", ";
    *report += s.name;
  }
  if (report->empty()) {
    *report = "the nine sections are equal";
    return 1;
  }
  *report = "different: " + *report;
  return 0;
}
