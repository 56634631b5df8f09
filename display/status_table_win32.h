// status_table_win32.h -- the status table "ZrProgressWinClass" (window slot 2): five pages that
// compare the nations (territory, income, military strength, enemy strength destroyed, own
// strength lost) chosen by a row of five page buttons (Win32).
#pragma once

#include <windows.h>

// "ZrProgressWinClass" and the unused page bar class "ProgMenuDisp"; 0 on a failure.
int RegisterStatusTableClasses();
// The MDI child, title string 22870; the common error box 116 when it cannot be made.
HWND CreateStatusTable(HWND mdiClient);
LRESULT CALLBACK StatusTableWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The client area of a page: background, frame, axes and the page's data.
void PaintStatusTable(HWND window, HDC dc, int page);
