// main.cpp -- tavdatagen: turns the readable sources of data/ into the game's data files in
// the ready-to-run folder, and reports where a saved game's play stands.
//   tavdatagen --data <data folder> --out <program folder>
//   tavdatagen --show-game <saved game>     prints "turn T nation N phase P limit L started S"
//   tavdatagen --show-map <map or working map>   lists the map's nations, sites and terrain
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "game/game_tables.h"
#include "tools/datagen/datagen_modules.h"
#include "tools/datagen/map_report.h"
#include "tools/datagen/saved_game_report.h"

namespace {

int ShowGame(const char* path) {
  if (!AllocGameData()) return 1;
  SavedGamePosition position;
  std::string error;
  int ok = ReadSavedGamePosition(path, &position, &error);
  FreeGameData();
  if (!ok) {
    fprintf(stderr, "tavdatagen: %s\n", error.c_str());
    return 1;
  }
  printf("%s\n", FormatSavedGamePosition(position).c_str());
  return 0;
}

int ShowMap(const char* path) {
  if (!AllocGameData()) return 1;
  std::string report, error;
  int ok = ReadMapReport(path, &report, &error);
  FreeGameData();
  if (!ok) {
    fprintf(stderr, "tavdatagen: %s\n", error.c_str());
    return 1;
  }
  fputs(report.c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "--show-game") == 0) return ShowGame(argv[2]);
  if (argc == 3 && strcmp(argv[1], "--show-map") == 0) return ShowMap(argv[2]);
  std::unique_ptr<DatagenContext> context(new DatagenContext);
  for (int i = 1; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "--data") == 0) context->dataFolder = argv[i + 1];
    else if (strcmp(argv[i], "--out") == 0) context->outFolder = argv[i + 1];
  }
  if (context->dataFolder.empty() || context->outFolder.empty() || argc != 5) {
    fprintf(stderr,
            "usage: tavdatagen --data <data folder> --out <program folder>\n"
            "       tavdatagen --show-game <saved game>\n"
            "       tavdatagen --show-map <map or working map>\n");
    return 2;
  }
  std::string error;
  if (!RunDatagenModules(context.get(), &error)) {
    fprintf(stderr, "tavdatagen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
