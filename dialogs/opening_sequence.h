// opening_sequence.h -- the opening's pictures and its 60 states: the logo wipe, the wipes of the
// eight credit pictures, the staff roll revealed through interleaved cells, and the accent
// colours that follow the picture shown (the dialog that drives it: opening_sequence_win32).
//
// Design notes:
//  1. Everything happens in 640 x 480 DibBitmap objects: the back buffer (what the window
//     shows), the second buffer (the back buffer without the picture being wiped in), twelve
//     picture slots and the credit canvas. Every copy is a blit, so the states run natively.
//  2. One call of StepOpeningSequence is one 50 ms tick: the current state runs with its tick
//     count, then the state moves on (tick count 0) or the tick count grows. The platform draws
//     the credit texts and presents the back buffer through OpeningHooks.
//  3. Pictures that are missing or damaged load as empty bitmaps, which every blit skips: a
//     partial opening folder plays what it has and never shows an error box. Without a readable
//     first picture ("logo_00.bmp", which also sizes the buffers) the opening is skipped.
#pragma once

#include "graphics/dib_bitmap.h"

enum {
  kOpeningWidth = 640,
  kOpeningHeight = 480,
  kOpeningSlotCount = 12,   // 0 "logo_00.bmp", 1-9 "00.bmp".."08.bmp", 10 "logo_01.bmp", 11 "logo_02.bmp"
  kOpeningBaseSlot = 1,     // the staff roll's base picture; credit k's overlay is slot k + 2
  kOpeningStateCount = 60,  // states 0-59; 59 waits for a key or a click
  kOpeningTimerId = 51,
  kOpeningTickMilliseconds = 50,
  kOpeningTemplate = 10001,
  kOpeningWipeKey = 255,    // transparent index of the wipes and overlays
  kOpeningCreditCount = 8,
  kOpeningAccentFirst = 11, // palette entries 11-14 take the accent colours
  kOpeningCatchUpTicks = 10,  // at most this many ticks run for one late timer message
};

// The fifteen bitmaps of the opening (null before loading and after freeing).
struct OpeningPictures {
  DibBitmap* back;
  DibBitmap* second;
  DibBitmap* slots[kOpeningSlotCount];
  DibBitmap* canvas;
};

// Where the opening reaches the platform.
struct OpeningHooks {
  // Draws one credit line on the canvas (20-pixel gothic, weight 1600, white).
  void (*drawCreditText)(WindowRef window, DibBitmap* canvas, int x, int y, const char* text);
  // The accent colours are set (entries 11-14 of the game palette); realise the palette, put the
  // four colours into the back buffer's colour table and copy the whole back buffer to the window.
  void (*present)(WindowRef window, DibBitmap* back, const DibColor* accent);
};

struct OpeningState {
  int state;         // 0-59
  int tick;          // ticks within the state
  int pictureIndex;  // 0-8, the accent set in use
  int scrollWidth;   // the wipe step, "ScrollWidth"
  int revealDone;    // the reveal of this state has completed
};

// The opening's clock: its ticks follow the time since the pictures began, not the number of
// timer messages, which come late (or several as one) when the machine is busy.
struct OpeningClock {
  uint32_t start;  // milliseconds (a tick counter) when the pictures began
  uint32_t ticks;  // ticks counted as run since
};

// Starts the clock at `now`.
void StartOpeningClock(OpeningClock* clock, uint32_t now);
// The number of ticks to run at `now`: one for each 50 ms since the start not yet run (tick k
// due at k x 50 ms, give or take half a tick), 0 when none is due, at most kOpeningCatchUpTicks:
// the ticks of a longer stall are dropped, so the pictures never race to catch up. The ticks
// returned and dropped count as run.
int TakeOpeningTicks(OpeningClock* clock, uint32_t now);

// Installs the hooks (null: nothing drawn, nothing presented).
void SetOpeningHooks(const OpeningHooks* hooks);
OpeningPictures* GetOpeningPictures();
// The opening folder (program folder + "oz2open\") into `out`; "" when it does not fit.
char* GetOpeningFolder(char* out, int size);
// 1 when the opening can play: its first picture "logo_00.bmp" is in the folder.
int HaveOpeningPictures(const char* folder);
// Loads the two buffers (from "logo_00.bmp", filled black), the twelve slots and the canvas
// from `folder`, without any box; a missing or damaged file leaves an empty bitmap. 1 when the
// back buffer is 640 x 480, else 0 (the opening is not to play).
int LoadOpeningPictures(WindowRef window, const char* folder);
// Deletes the fifteen bitmaps and forgets them.
void FreeOpeningPictures();
// State 0, tick 0, picture index 0 and the wipe step (at least 1).
void ResetOpeningState(OpeningState* state, int scrollWidth);
// One tick: the state, then the accent step. 1 while the opening goes on, 0 once the state has
// passed the last (which it never does by itself: state 59 waits).
int StepOpeningSequence(WindowRef window, OpeningState* state);
// The four accent colours of picture index 0-8 (RGB in DibColor order) into `out`; returns out.
DibColor* GetOpeningAccentSet(int pictureIndex, DibColor out[4]);
// The credit texts: role of credit k, and its name lines (page 1 or 2).
struct OpeningTextLine {
  int x;
  int y;
  const char* text;
};
// The lines drawn for credit `credit` (0-7): page 0 the role alone, 1 the role with the first
// page of names, 2 the role with the second page (credits 5 and 6 only). Returns the count.
int GetOpeningCreditLines(int credit, int page, OpeningTextLine* lines, int capacity);
