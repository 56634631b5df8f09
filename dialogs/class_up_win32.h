// class_up_win32.h -- the class-up notice ClassUpDialogBox (Win32), which no command opens.
#pragma once

#include <windows.h>

enum { kIdcClassUpPicture = 1200, kIdcClassUpLine = 1201 };

// Shows the notice for party 0-159 over `owner` until OK, with the tool windows disabled around
// it. Without the picture a warning (prefix "CLASSUPBMP") comes first and the notice shows
// without it. Returns 0.
int ShowClassUpDialog(HWND owner, int party);
INT_PTR CALLBACK ClassUpDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog while it is open and whether it holds its picture (tests).
HWND GetClassUpWindow();
int ClassUpHasPicture();
