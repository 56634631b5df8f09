// game_results_win32.h -- the end-of-game results dialog GameEffectDialogBox "戦果報告" (Win32).
// What it shows comes from dialogs/game_results.h.
#pragma once

#include <windows.h>

class DibBitmap;

// The results over `window` (the main frame): the music stopped, the statistics of the nations
// whose last turn did not come recorded, the dialog run modally with the tool windows disabled
// around it. Returns the dialog's result (0); 0 too when the dialog could not open.
int GameEffect(HWND window);
INT_PTR CALLBACK GameEffectDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The painters of the canvas (640 x 400), each drawing with the window's DC.
void DrawGameEffectSummary(HWND window, DibBitmap* canvas);
void DrawStatsGraphAxes(HWND window, DibBitmap* canvas, int statistic);
void DrawStatsGraphLines(HWND window, DibBitmap* canvas, int statistic, int first, int last);
void DrawStatsGraphLine(HWND window, DibBitmap* canvas, int statistic, int first, int last, int nation);
// Page 0 the summary, 1-7 the graphs' frames, 8 the closing picture over black.
void ShowGameEffectPage(HWND window, DibBitmap* canvas, int page, DibBitmap* closingPicture);

// The dialog window while it is open (tests), else null.
HWND GetGameEffectWindow();
// The page shown (tests).
int GetGameEffectPage();

// Fills the presentation's hooks: the media device (music and sounds), the results at the end
// of a game and the battle animation.
void InstallPresentationHooks();
