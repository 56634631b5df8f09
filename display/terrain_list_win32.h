// terrain_list_win32.h -- the terrain list "ZrTerrainWinClass" (window slot 10): the terrain
// catalogue as fifteen columns (picture, name, movement cost and defence per movement type, site
// values) beside a legend that names the rows (Win32).
#pragma once

#include <windows.h>

int RegisterTerrainListClass();
// The MDI child, title string 22840, 530 x 370; null (without a message) on failure.
HWND CreateTerrainListWindow(HWND mdiClient);
LRESULT CALLBACK TerrainListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Test seam: the maker of the columns' 12-pixel font (null restores CreateDisptextFont). A
// column whose font cannot be made shows the box "CreateFont" / 119 and keeps its frame, its
// picture and its first line.
void SetTerrainListFontMaker(HFONT (*maker)(int height, int gothic));
