// nation_info_win32.h -- the nation information window "陣　営　情　報" (window slot 8,
// "ZrNationWinClass"), an MDI child of the main frame (Win32). Its texts and repaint rule come
// from dialogs/nation_info.h.
#pragma once

#include <windows.h>

// Creates and shows the window (340 x 260, minimised without activation when its slot was
// minimised); null, with the error box "SiteInfoWindow" / 116, when it cannot be made.
HWND SiteInfoWndMain();
// The window class (redraw on size changes, 4 extra bytes, icon 9005, arrow, light grey); the
// atom, 0 on failure.
ATOM RegisterSiteInfoWndClass();
LRESULT CALLBACK SiteInfoWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
