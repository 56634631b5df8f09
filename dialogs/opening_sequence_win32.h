// opening_sequence_win32.h -- the opening dialog (template 10001): the logo movie, then the
// pictures, wipes and staff roll on a 50 ms timer, full screen at 640 x 480 (Win32).
//
// Without a readable first picture in the opening folder the opening is skipped, silently; a
// missing movie (or no video device) goes straight to the pictures. A key ends the opening at once; a click during
// the movie skips to the pictures, a click after it ends the opening.
#pragma once

#include <windows.h>

// The opening's window text: it has no caption bar, but scripts and tools find it by it.
inline constexpr char kOpeningWindowTitle[] = "オープニング";

// Runs the opening modally over `window`, frees its pictures and builds the game palette from
// the terrain bitmap again. Always 1.
int ShowOpeningSequence(HWND window);
// The dialog's opening: centred at 640 x 480, the palette, the memory DC with the back buffer
// (the pictures were loaded before the dialog), and the movie (when there is one).
void InitOpeningSequence(HWND window);
INT_PTR CALLBACK OpeningDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The opening's dialog while it runs, else null; its state (tests).
HWND GetOpeningSequenceWindow();
const struct OpeningState* GetOpeningSequenceState();

// How the logo movie of the opening that runs, or of the last one, ended (tests: what a click
// during the movie did, told apart from a movie that ended before the click came).
enum OpeningMovieEnd {
  kMovieEndNoOpening = -1,  // no opening has run since the program started
  kMovieEndNotYet = 0,      // the movie has not opened yet, or it plays
  kMovieEndClick = 1,       // a click during it closed it, and the pictures began
  kMovieEndItself = 2,      // it ended by itself: its completion notice, or the watch timer
  kMovieEndKey = 3,         // a key during it ended the opening
  kMovieEndClosed = 4,      // the opening's window went while it played, without a key
  kMovieEndNoMovie = 5,     // the opening had no movie (no file or no video device)
};
// The OpeningMovieEnd of the opening that runs or last ran.
int GetOpeningMovieEnd();
// The clicks that opening took while its movie was open (each of them should have closed it).
int GetOpeningMovieClicks();
