// movie_player_win32.h -- the support library's movie player: one AVI movie at a time through
// the MCI digital-video device, in a hidden child window that the caller places and shows; the
// end of a movie reaches the notify window as MM_MCINOTIFY (Win32).
//
// Without a device or a file every call fails quietly except OpenMovie, which shows its
// warning; callers that may run without either (the opening) test for both first.
#pragma once

#include <windows.h>

// Opens and closes the "avivideo" device without a file, so its driver is loaded: 1/0.
int OpenAviVideoDevice();
// Closes an open movie, then opens `path` as a child of `window`, hidden. 1; on failure the
// warning "Unable to open Movie = %s" over `window` and 0, nothing open.
int OpenMovie(HWND window, const char* path);
// Moves the open movie's window to (x, y) at the movie's size and shows it.
void PlaceMovieWindow(int x, int y);
// Mode 0 pauses. Otherwise: a playing movie pauses, a paused one plays on to its end with a
// completion notice to `window` (backwards for mode 2). Without an open movie nothing happens.
void ToggleMoviePlay(HWND window, int mode);
// The movie's sound on (1) or off.
void SetMovieSound(HWND window, int on);
// Pauses, then steps one frame: forwards for direction 5, else backwards.
void StepMovieFrame(HWND window, int direction);
int IsMoviePlaying();
int IsMovieOpen();
// 1 when the device no longer plays the open movie (it reached its end, was stopped or paused,
// or does not answer), or no movie is open; 0 while it plays.
int HasMovieStopped();
// The open movie's length in milliseconds; 0 without a movie or when the device does not say.
int GetMovieLength();
// The number of the open movie's frame the device shows now (0 the first, counting on as it
// plays); -1 without a movie or when the device does not say (tests: a movie has drawn).
int GetMovieFrame();
// Closes the device, clears the flags, and repaints `window` (its background shows again).
void CloseMovie(HWND window);
// The movie rectangle last placed.
RECT GetMovieRect();
// The two operations for a player object; with a null player (the only one there is) nothing.
void DeleteByVirtualBase(void* player);
void ForwardMciNotifyToPlayer(void* player, WPARAM wParam, LPARAM lParam);
