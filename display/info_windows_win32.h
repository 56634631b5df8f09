// info_windows_win32.h -- the unit information window "ZrPartyInfoWinClass" (slot 6) and the
// terrain information window "ZrTerrainInfoWinClass" (slot 7): small popups owned by the main
// frame that describe the selected unit and hex and repaint on WM_TOOLREFRESH (Win32).
#pragma once

#include <windows.h>

// The popups at 0, 0 with 152 x 88 and 152 x 40 client areas; null on failure.
HWND CreateUnitInfoWindow(HWND owner);
HWND CreateTerrainInfoWindow(HWND owner);
void CalcUnitInfoWindowSize(int* width, int* height);
void CalcTerrainInfoWindowSize(int* width, int* height);
LRESULT CALLBACK UnitInfoWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TerrainInfoWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The two windows' contents over their backgrounds (the background may be null).
void PaintUnitInfo(HDC dc, HBITMAP background);
void PaintTerrainInfo(HDC dc);
// Bitmaps 8002 and 8003 with the game palette; null after the box "Load error" / "HQ" when the
// resource is missing.
HBITMAP LoadUnitInfoBackground();
HBITMAP LoadTerrainInfoBackground();
