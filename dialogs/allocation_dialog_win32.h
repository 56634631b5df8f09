// allocation_dialog_win32.h -- the allocation dialog (Win32): the production dialog's template
// "SelProductionDialogBox" run by a procedure of its own, titled with string 22802. No command,
// menu or caller opens it.
#pragma once

#include <windows.h>

// Disables the tool windows, sets the production-dialog flag, runs the dialog on the selected
// site; unless the dialog could not be made, redraws the map view and refreshes the tool
// windows; then enables the tool windows and clears the flag. Returns 1.
int SetAllocate(HWND owner);
// The dialog procedure: ends with IDOK after OK placed the chosen units, with 0 otherwise.
INT_PTR CALLBACK SetAllocateDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

enum {
  kAllocateTitleString = 22802,  // the window title
  kAllocateNoteString = 22803,   // the text beside the capacity
  kIdcAllocateNote = 21115,
  kIdcAllocateFigure = 21116,
};
// The window of the open dialog, null when none is open (tests).
HWND GetAllocateWindow();
