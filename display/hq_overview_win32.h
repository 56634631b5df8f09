// hq_overview_win32.h -- the HQ overview window "ZrHQWinClass" (window slot 0): the whole map
// at three pixels a hex in one of three modes, with a white frame around the map view's visible
// part that a drag moves; releasing the drag scrolls the map view there (Win32).
#pragma once

#include <windows.h>

#include "game/game_records.h"

// The popup owned by the main frame, caption string 4, at 0, 0 with a 152 x 176 client area;
// placed from its WindowPoint. Called by OpenWindowSlot(0).
HWND CreateHQWindow(HWND owner);
LRESULT CALLBACK HQWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The outer size of the popup for a 152 x 176 client area.
void CalcHQWindowSize(int* width, int* height);

// Draws the 48 x 48 cells (row-major) as a 144 x 144 picture at (x, y) of the DC in a display
// mode (1-3), from the colour sheet (ComposeHQPicture, then one copy to the DC); without a sheet
// the picture is black.
void DrawHQMap(HDC dc, int x, int y, const HexCell* cells, int mode);

// The colour sheet from the bitmap resource "HQTERA.BMP". 0 (after the box "Load error",
// caption "HQ") when the resource is missing; 1 otherwise, also when the sheet could not be
// made ("HQ MEM", "HQ PALETTE" or "HQ BITMAP": the overview then shows no colours).
int LoadHQColourSheet();
void FreeHQColourSheet();
