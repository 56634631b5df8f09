// event_movies.cpp -- where the event movies lie.
#include "graphics/event_movies.h"

#include <cstdio>

#include "game/game_tables.h"
#include "game/settings.h"

// Builds the file name from the number, 5 giving rmove05.avi, and puts the folder before it.
char* GetEventMoviePath(int number, char* out, size_t size) {
  if (!out || size == 0) return nullptr;
  out[0] = 0;
  if (number < 0 || number > 99 || !HaveSettingsBeenRead()) return nullptr;
  char name[16];
  snprintf(name, sizeof name, "rmove%02d.avi", number);
  if (number != kEventMovieOpening) return MakeFolderFilePath(kFolderFire, out, size, name);
  const int n = snprintf(out, size, "%s%s", GetSettings()->baseFolder, name);
  // snprintf returns the length without the terminator, so n equal to size already means a cut
  // path.
  if (n < 0 || (size_t)n >= size) {
    out[0] = 0;
    return nullptr;
  }
  return out;
}
