// event_movies_win32.h -- playing an event movie through the movie player (Win32).
#pragma once

#include <windows.h>

// Opens event movie `number` (graphics/event_movies.h) as a movie of `window` and places it at
// (x, y); its sound is on only when "SoundEffectSw" is 1. 1, or 0 when it cannot be opened (the
// movie player's warning box; nothing open).
int OpenEventMovie(HWND window, int number, int x, int y);
// Plays the open movie to its end with the completion notice to `window`, or pauses it when it
// plays.
void ToggleEventMovie(HWND window);
// Closes the movie; `window` repaints its background.
void CloseEventMovie(HWND window);
