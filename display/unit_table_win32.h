// unit_table_win32.h -- the unit table "ZrPartyWinClass" (window slot 1): the 40 unit slots of
// the shown nation as rows under a sorting header bar, with a bottom bar of the unit count and
// the information, rename and select buttons (Win32).
#pragma once

#include <windows.h>

// "ZrPartyWinClass", "CodeDisp" (bottom bar) and "SortMenuDisp" (header bar); 0 on a failure.
int RegisterUnitTableClasses();
// The MDI child, title string 22853; shown minimised when its slot says so. Null on failure.
HWND CreateUnitTable(HWND mdiClient);
LRESULT CALLBACK UnitTableWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Selects the row of a unit of the shown nation and updates the bottom bar; 255 does nothing.
void SelectUnitTableRow(HWND window, int unit);
// The warning colour of a value: column 6 strength, 8 morale, 9 fuel of party `index`, 12 the
// movement of weapon `index`; otherwise the DC's text colour.
COLORREF GetUnitTableCellColor(HDC dc, int index, int column);
