// event_movies_win32.cpp -- the event movies through the support library's movie player.
#include "graphics/event_movies_win32.h"

#include "game/settings.h"
#include "graphics/event_movies.h"
#include "support/movie_player_win32.h"

// Passes the event movies to the movie player; sound and place are set only after a successful
// opening.
int OpenEventMovie(HWND window, int number, int x, int y) {
  char path[MAX_PATH];
  // Without a path OpenMovie still gets an empty text, so its result alone decides.
  if (!GetEventMoviePath(number, path, sizeof path)) path[0] = 0;
  if (!OpenMovie(window, path)) return 0;
  SetMovieSound(window, GetEnvironmentSettings()->soundEffectSw == 1 ? 1 : 0);
  PlaceMovieWindow(x, y);
  return 1;
}

void ToggleEventMovie(HWND window) { ToggleMoviePlay(window, 1); }

void CloseEventMovie(HWND window) { CloseMovie(window); }
