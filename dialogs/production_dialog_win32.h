// production_dialog_win32.h -- the production dialog "SelProductionDialogBox" (caption "生　産"),
// run from the map view in the production phase (Win32).
#pragma once

#include <windows.h>

// Disables the tool windows, sets the production-dialog flag, runs the dialog on the selected
// site; unless the dialog could not be made, redraws the map view and refreshes the tool
// windows whatever the answer; then enables the tool windows and clears the flag. Returns 1.
int SetProduction(HWND owner);
// The dialog procedure: ends with IDOK after OK, with 0 otherwise.
INT_PTR CALLBACK SelProductionDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Shared with the allocation dialog, which runs on the same template ----
// Runs "SelProductionDialogBox" with `proc`: the tool windows disabled and the production-dialog
// flag set around it; unless the dialog could not be made, the map view redrawn and the tool
// windows refreshed whatever the answer. Returns 1.
int RunProductionTemplate(HWND owner, DLGPROC proc);
// The figures beside the lists: the site kind's name, `units` / `limit`, the capacity, the
// nation's funds and market, and "兵器ストック".
void ShowSiteFigures(HWND dialog, int siteIndex, int nationIndex, int units, int limit, int capacity);
// WM_MEASUREITEM and WM_DRAWITEM of the template: stock items 36 high, the others 18, the site's
// picture in 21071, the lists through the shared painter. 1 when `message` was one of them.
int HandleProductionItemMessage(HWND dialog, UINT message, LPARAM lParam, int siteIndex);

// Control ids of the dialog.
enum {
  kIdcProducible = 24005,
  kIdcStock = 24004,
  kIdcAdd = 20011,
  kIdcRemove = 20012,
  kIdcDetails = 20013,
  kIdcOk = 20001,
  kIdcCancel = 20002,
  kIdcAir = 26006,
  kIdcGround = 26004,
  kIdcSea = 26005,
  kIdcSitePicture = 21071,
  kIdcSiteKind = 21072,
  kIdcUnitCount = 21006,
  kIdcUnitLimit = 21007,
  kIdcCapacity = 21114,
  kIdcFunds = 21057,
  kIdcMarket = 21058,
  kIdcStockTitle = 21079,
};
