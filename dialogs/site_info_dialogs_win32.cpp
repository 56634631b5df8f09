// site_info_dialogs_win32.cpp -- "陣営情報" and the map's site table: both draw their texts in
// WM_PAINT on a client area of a fixed size, with OK at its lower right.
#include "dialogs/site_info_dialogs_win32.h"

#include <cstdio>
#include <string>

#include "dialogs/site_info_dialogs.h"
#include "display/icon_draw.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "graphics/bmp_file_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/program_folder.h"

namespace {

// Sizes, paints and closes the two site dialogs. StateInfo creates a modeless window whose nation,
// sheet and palette live in g_state from opening to WM_DESTROY, while ShowMapSiteCountDialog runs
// a modal one that keeps only its handle. Both painters build their texts anew at each WM_PAINT,
// so a repaint picks up changed game data. The table's size in WM_INITDIALOG and its lines in
// PaintSiteTable come from the same constants and have to change together.
enum { kTextHeight = 12 };

struct StateState {
  HWND dialog = nullptr;
  int nation = 0;
  HBITMAP sheet = nullptr;
  HPALETTE palette = nullptr;
};
// There is one state for the one window allowed; a non-null dialog field marks it as open.
StateState g_state;
HWND g_siteTable = nullptr;

// Sizes the dialog to a client area of width x height, centred in the work area, and puts OK 8
// pixels from its lower right.
void SizeClient(HWND dialog, int width, int height) {
  // AdjustWindowRectEx grows the client rectangle by the frame and caption, moving left and top
  // below zero. The outer size is therefore the difference of the edges, not right and bottom
  // alone.
  RECT r = {0, 0, width, height};
  AdjustWindowRectEx(&r, (DWORD)GetWindowLongPtrA(dialog, GWL_STYLE), FALSE, (DWORD)GetWindowLongPtrA(dialog, GWL_EXSTYLE));
  SetWindowCentered(dialog, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
  HWND ok = GetDlgItem(dialog, IDOK);
  RECT button;
  GetWindowRect(ok, &button);
  // The button's rectangle is in screen coordinates, so only its size is used; the position set
  // below is in client coordinates.
  const int w = button.right - button.left, h = button.bottom - button.top;
  SetWindowPos(ok, nullptr, width - 8 - w, height - 8 - h, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void Text(HDC dc, int x, int y, const char* text) { disptext(dc, x, y, text, kTextHeight, 0, 1); }

void PaintState(HWND dialog) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(dialog, &paint);
  StateInfoLines lines;
  BuildStateInfoLines(g_state.nation, &lines);
  SetBkMode(dc, TRANSPARENT);
  COLORREF old = SetTextColor(dc, RGB(0, 0, 0));
  Text(dc, 23, 10, lines.name);
  Text(dc, 23, 31, lines.turn);
  Text(dc, 190, 10, lines.funds);
  Text(dc, 190, 31, lines.income);
  Text(dc, 190, 52, lines.market);
  // The sheet's palette is selected and realized before the icons are drawn from it. Without a
  // palette both this step and the restoring one further down are skipped.
  HPALETTE oldPalette = g_state.palette ? SelectPalette(dc, g_state.palette, FALSE) : nullptr;
  if (g_state.palette) RealizePalette(dc);
  // The five site pictures in a row, the counts of the four kinds but the capital under them.
  for (int kind = 0; kind < kSiteKindCount; kind++) {
    const int x = 23 + kind * 60, y = 84;
    // Rectangle leaves out its right and bottom edge, so the outline encloses 32 x 32 pixels: for
    // kind 0 it runs from x 22 to 55 around the icon at 23 to 54.
    Rectangle(dc, x - 1, y - 1, x + 33, y + 33);
    DrawTeraIconFromBitmap(dc, x, y, kSiteCapital + kind, g_state.nation, g_state.sheet);
  }
  // Two counts a row: i = 3 goes to the second column and second row, at x 190, y 164.
  for (int i = 0; i < kStateInfoCountedKinds; i++) Text(dc, 23 + (i % 2) * 167, 140 + (i / 2) * 24, lines.counts[i]);
  // The old palette goes back before EndPaint, so the sheet's palette is no longer selected when
  // WM_DESTROY deletes it.
  if (g_state.palette) SelectPalette(dc, oldPalette, FALSE);
  SetTextColor(dc, old);
  EndPaint(dialog, &paint);
}

void PaintSiteTable(HWND dialog) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(dialog, &paint);
  MapSiteCounts counts;
  CountMapSitesByKind(&counts);
  SetBkMode(dc, TRANSPARENT);
  COLORREF old = SetTextColor(dc, RGB(0, 0, 0));
  // With the present constants the grid ends at x 8 + 104 + 6 x 60 = 472 and y 8 + 7 x 20 = 148;
  // the extra row is the header.
  const int right = kSiteTableLeft + kSiteTableTitleWidth + kMapSiteCountColumns * kSiteTableCellWidth;
  const int bottom = kSiteTableTop + (kMapSiteCountRows + 1) * kSiteTableRowHeight;
  FillSolidRectangle(dc, kSiteTableLeft, kSiteTableTop, right - kSiteTableLeft, kSiteTableRowHeight, RGB(223, 223, 223));
  for (int row = 0; row <= kMapSiteCountRows + 1; row++) {
    const int y = kSiteTableTop + row * kSiteTableRowHeight;
    DrawLineCore(dc, kSiteTableLeft, y, right, y, PS_SOLID, row == 1 || row == kMapSiteCountRows ? 2 : 1, RGB(0, 0, 0));
  }
  for (int column = 0; column <= kMapSiteCountColumns + 1; column++) {
    const int x = column == 0 ? kSiteTableLeft : kSiteTableLeft + kSiteTableTitleWidth + (column - 1) * kSiteTableCellWidth;
    DrawLineCore(dc, x, kSiteTableTop, x, bottom, PS_SOLID, column == 1 || column == kMapSiteCountColumns ? 2 : 1, RGB(0, 0, 0));
  }
  // One buffer serves titles and numbers in turn, as each text is drawn before the next is
  // written. It must hold at least the 17 bytes the title functions may fill.
  char text[32];
  for (int column = 0; column < kMapSiteCountColumns; column++) {
    const int x = kSiteTableLeft + kSiteTableTitleWidth + column * kSiteTableCellWidth;
    RECT cell = {x, kSiteTableTop, x + kSiteTableCellWidth, kSiteTableTop + kSiteTableRowHeight};
    DrawTextInRect(dc, &cell, GetMapSiteCountColumnTitle(column, text), kTextHeight, 1, RGB(0, 0, 0), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  for (int row = 0; row < kMapSiteCountRows; row++) {
    const int y = kSiteTableTop + (row + 1) * kSiteTableRowHeight;
    Text(dc, kSiteTableLeft + 6, y + 4, GetMapSiteCountRowTitle(row, text));
    for (int column = 0; column < kMapSiteCountColumns; column++) {
      const int x = kSiteTableLeft + kSiteTableTitleWidth + column * kSiteTableCellWidth;
      RECT cell = {x, y, x + kSiteTableCellWidth, y + kSiteTableRowHeight};
      snprintf(text, sizeof text, "%d", counts.count[row][column]);
      DrawTextInRect(dc, &cell, text, kTextHeight, 1, RGB(0, 0, 0), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }
  SetTextColor(dc, old);
  EndPaint(dialog, &paint);
}

}  // namespace

HWND GetStateInfoWindow() { return g_state.dialog; }
HWND GetMapSiteCountWindow() { return g_siteTable; }

HWND StateInfo(HWND owner, int nation) {
  if (g_state.dialog) return nullptr;  // one at a time
  // Set before the window exists, because the dialog procedure is not given the nation and
  // PaintState reads it from here.
  g_state.nation = nation;
  HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), "StateDialogBox", owner, StateDlgProc, 0);
  if (dialog) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

INT_PTR CALLBACK StateDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      // Recorded during creation, so GetStateInfoWindow already answers before CreateDialogParamA
      // returns.
      g_state.dialog = dialog;
      const std::string sheet = std::string(GetProgramFolder()) + "terares.bmp";
      g_state.sheet = LoadBitmapFileWithPalette(sheet.c_str(), &g_state.palette);
      SizeClient(dialog, kStateInfoClientWidth, kStateInfoClientHeight);
      return TRUE;
    }
    case WM_PAINT:
      PaintState(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        // A modeless dialog is ended with DestroyWindow; EndDialog belongs to the modal table
        // below.
        DestroyWindow(dialog);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      DestroyWindow(dialog);
      return TRUE;
    case WM_DESTROY:
      // All ways of closing end here. Clearing the handles after the release keeps them from being
      // used again, and the null dialog lets StateInfo open a new window.
      DeleteBitmapAndPalette(g_state.sheet, g_state.palette);
      g_state.sheet = nullptr;
      g_state.palette = nullptr;
      g_state.dialog = nullptr;
      return FALSE;
  }
  return FALSE;
}

void ShowMapSiteCountDialog(HWND owner) {
  EnableToolWindows(0, 1);
  // Returns only when the table is closed, so the tool windows stay disabled for as long as it is
  // shown.
  DialogBoxParamA(GetModuleHandleA(nullptr), "MapSiteCountInfoDialogBox", owner, MapSiteCountDlgProc, 0);
  EnableToolWindows(1, 1);
}

INT_PTR CALLBACK MapSiteCountDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      g_siteTable = dialog;
      // The client is 480 x 188: the grid with 8 pixels on either side, and 40 below it for the OK
      // button.
      SizeClient(dialog, kSiteTableLeft * 2 + kSiteTableTitleWidth + kMapSiteCountColumns * kSiteTableCellWidth,
                 kSiteTableTop + (kMapSiteCountRows + 1) * kSiteTableRowHeight + 40);
      return TRUE;
    case WM_PAINT:
      PaintSiteTable(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      // The window is going away, so GetMapSiteCountWindow must not hand out its handle any more.
      g_siteTable = nullptr;
      return FALSE;
  }
  return FALSE;
}
