// think_progress_win32.h -- the thinking progress window ("ThinkMemoryDialogBox"): an animated
// picture, who is acting and the percentage done while the computer plays (Win32).
#pragma once

#include <windows.h>

#include "think/think_progress.h"

// Local game: creates the window over `parent` (unless it is open) and shows it without
// activating it, activated only while the main frame is minimised. Network game: forgets the
// window and shows nothing.
void ThinkMemoryWndMain(HWND parent);
// Local game: sends the open window WM_THINKPROGRESS with the percent (-1 closes it). Returns 1.
int NotifyThinkMemory(int percent);
INT_PTR CALLBACK ThinkMemoryDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The open window, null when none (tests).
HWND GetThinkMemoryWindow();
// The window's animation frame and progress as it paints them (tests).
const ThinkProgressState* GetThinkMemoryState();
// Fills the display hooks that open and feed the window (start-up).
void InstallThinkProgressHooks();
