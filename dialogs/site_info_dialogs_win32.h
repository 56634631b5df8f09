// site_info_dialogs_win32.h -- "陣営情報" (StateDialogBox) and the map's site table
// (MapSiteCountInfoDialogBox), which no command opens (Win32). Their texts and counts are in
// dialogs/site_info_dialogs.h.
#pragma once

#include <windows.h>

enum {
  kStateInfoClientWidth = 340,
  kStateInfoClientHeight = 268,
  kSiteTableLeft = 8,
  kSiteTableTop = 8,
  kSiteTableTitleWidth = 104,
  kSiteTableCellWidth = 60,
  kSiteTableRowHeight = 20,
};

// Opens "陣営情報" for nation 1-4 over `owner`, modeless; a second opening while one is open is
// refused (null). OK, Esc or the close box close it. Returns the dialog.
HWND StateInfo(HWND owner, int nation);
INT_PTR CALLBACK StateDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetStateInfoWindow();  // the open one, else null

// Runs the site table modally over `owner` with the tool windows disabled around it.
void ShowMapSiteCountDialog(HWND owner);
INT_PTR CALLBACK MapSiteCountDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetMapSiteCountWindow();  // the open one (tests), else null
