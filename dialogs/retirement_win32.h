// retirement_win32.h -- the retirement table "退　役　表" (RetirementDialogBox), which no command
// opens (Win32): the nation's units in a multi-selection list, eight sort buttons, OK retires
// the chosen units. Its rows, sort and deletion are in dialogs/retirement.h.
#pragma once

#include <windows.h>

enum {
  kIdcRetireFirstColumn = 1100,  // the eight sort buttons 1100-1107, in RetirementColumn order
  kIdcRetireList = 1110,
};

// Runs the table for nation 1-4 over `owner` with the tool windows disabled around it; returns
// how many units were retired (0 when cancelled).
int ShowRetirementDialog(HWND owner, int nation);
INT_PTR CALLBACK RetirementDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog while it is open (tests), else null.
HWND GetRetirementWindow();
