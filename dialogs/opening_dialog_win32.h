// opening_dialog_win32.h -- the older opening OpeningDialogBox, which nothing calls (Win32): a
// 320 x 240 window that plays event movie 21 and the theme as a scene tune until a mouse
// activation (or a click) ends it.
#pragma once

#include <windows.h>

enum { kOldOpeningWidth = 320, kOldOpeningHeight = 240 };

// Runs the dialog modally over `owner`. Returns 1.
int ShowOpeningDialog(HWND owner);
INT_PTR CALLBACK OpeningDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog while it is open (tests), else null.
HWND GetOpeningDialogWindow();
