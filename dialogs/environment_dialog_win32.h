// environment_dialog_win32.h -- the environment settings dialog (template 116, "環境設定"): a
// tab control over four pages (117-120) that edit a working copy of the switches; OK and Apply
// copy it into the live settings and send WM_SETTINGSCHANGED to the window given (Win32).
#pragma once

#include <windows.h>

// Runs the dialog modally over `window` (the main frame, which receives WM_SETTINGSCHANGED with
// wParam 1 when a switch changed, else 0). Always 1.
int SetConfig(HWND window);
INT_PTR CALLBACK EnvironmentDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK EnvironmentPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// The page window of tab `index` (0-3) of the open dialog, null when none is open (tests).
HWND GetEnvironmentPage(int index);
