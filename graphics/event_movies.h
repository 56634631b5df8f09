// event_movies.h -- the event movies "rmove%02d.avi": number 21 lies in the base folder, every
// other number in the "FirePath" folder. The older opening dialog plays number 21 through the
// movie player (event_movies_win32.h); no command reaches the others.
#pragma once

#include <cstddef>

enum { kEventMovieOpening = 21 };

// Writes the path of event movie `number` (0-99) into `out` of `size` bytes and returns out;
// null (and an empty text) for another number, before the settings are read or when the path
// does not fit.
char* GetEventMoviePath(int number, char* out, size_t size);
