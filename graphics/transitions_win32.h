// transitions_win32.h -- the timed transitions on a window's timer, and the tab-control page
// switcher with its two blank pages (Win32). Nothing in either program starts them.
#pragma once

#include <windows.h>

enum {
  kTransitionTimerId = 2050,     // the timer of StartTransitionTimer
  kTransitionDoneMessage = 2038, // posted at the end when asked; no window handles it
  kTransitionPageTemplate1 = 901,
  kTransitionPageTemplate2 = 902,
  kTransitionPageCount = 2,
};

// Runs timed effect 1-6 (transitions.h) on the images set before (SetTransitionImages and
// the like): every `interval` ms timer 2050 of the window runs one tick of the effect and
// invalidates the window without erasing (its painting shows the destination); after the last
// tick StopTransitionTimer (window, 1). A timer already running is stopped first, without the
// message. Returns 1, or 0 for an effect outside 1-6 or when the timer cannot be set.
int StartTransitionTimer(HWND window, int effect, int interval);
// Kills timer 2050 of the window; with notify 1 posts message 2038 to it.
void StopTransitionTimer(HWND window, int notify);
// The effect whose timer runs, 0 when none does.
int GetRunningTransitionEffect();

// The page switcher: adds the tabs "ページ1" and "ページ2" to the tab control and creates the
// blank page dialogs 901 and 902 as children of its parent, over the tab's display area; the
// first is shown. Returns 1, or 0 (nothing left behind) when a page cannot be made.
int CreateTransitionPages(HWND tab);
// Shows the page of the tab control's selected tab and hides the other (for TCN_SELCHANGE).
void SwitchTransitionPage(HWND tab);
// Destroys both pages.
void DestroyTransitionPages();
// Page 0 or 1, null when there is none.
HWND GetTransitionPage(int index);
