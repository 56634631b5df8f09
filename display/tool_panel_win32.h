// tool_panel_win32.h -- the tool panel "ZrToolWinClass" (window slot 3): fourteen picture
// buttons for the commands used all the time, with the turn number and the phase icon (Win32).
// Closing it only hides it; it is destroyed with the game's windows.
#pragma once

#include <windows.h>

// The popup owned by the main frame, caption string 22924, at 0, 0 with a 152 x 176 client
// area; placed from its WindowPoint. Called by OpenWindowSlot(3).
HWND CreateToolPanel(HWND owner);
LRESULT CALLBACK ToolPanelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The outer size of the popup for a 152 x 176 client area.
void CalcToolPanelSize(int* width, int* height);

// Zoom state 1 (32-pixel hexes) shows the wide-view button, else the enlarged-view button; the
// other of the pair is hidden. The map view calls it at every zoom change.
void ShowZoomButtons(int zoomState);
// Enables or disables every button; enabling also shows the zoom pair for the current zoom.
void SetToolPanelButtonsEnabled(int enable);
// The same for the next-unit and next-building buttons only (the map view disables them while
// it is minimised).
void EnableNextButtons(int enable);
