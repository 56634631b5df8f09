// weapon_window_win32.h -- the weapon encyclopaedia "ZrWeaponWinClass" (window slot 9): the list
// of producible weapons under eleven sorting header buttons, and the weapon details dialog that
// a double click (and the production dialogs) open (Win32).
#pragma once

#include <windows.h>

#include "display/weapon_info.h"  // the weapon sentences

int RegisterWeaponWindowClass();
// The MDI child, title string 22904, 570 x 360; the common error box 116 when it cannot be made.
HWND CreateWeaponWindow(HWND mdiClient);
LRESULT CALLBACK WeaponWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The details dialog "WeaponDetailsInfoDialogBox" of one weapon, modal; the tool windows are
// disabled around it unless the production dialog runs. Returns 0.
int ShowWeaponDetails(HWND owner, int weapon);
INT_PTR CALLBACK WeaponDetailsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The details page of a weapon (nation 1-4 for the class icon's colours, else colour row 5).
void DrawWeaponDetails(HDC dc, int nation, int weapon);
// A rating: the sheet's 16 x 16 cell of the value's band at (x + 23, y) (a plain band colour
// without a sheet) and the value, or "-" for 255, at (x + 55, y + 2).
void DrawWeaponRating(HDC dc, int x, int y, int value, int row, HBITMAP sheet);
