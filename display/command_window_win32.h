// command_window_win32.h -- the command window "ZrCommandWinClass" (window slot 4): six icon
// buttons that finish or cancel the order in progress, shown beside the order's hex (Win32).
//
// It exists, shown or hidden, as long as the map view frame that owns it. A click on a button,
// a right click, the map view and the computer player's executor all reach the same code: the
// command 20041-20046 goes to OnOrderCommand (game/order_commands.h).
#pragma once

#include <windows.h>

// The topmost popup with a caption and no title, owned by the map view frame, hidden, at 0, 0
// with a 60 x 80 client area. Called by OpenWindowSlot(5).
HWND CreateCommandWindow(HWND owner);
LRESULT CALLBACK CommandWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The outer size that the styles need around a 60 x 80 client area without menu.
void CalcCommandWindowSize(DWORD style, DWORD extendedStyle, int* width, int* height);
// Carries out command `id` (20041-20046; others are ignored); 1 when it was carried out.
int OnCommandWindowCommand(HWND window, int id);
