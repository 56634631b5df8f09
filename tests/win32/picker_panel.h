// picker_panel.h -- what the Win32 tests of the file pickers do with the preview panel of an
// open Open dialog: find it, tell it a file was selected, read its pixels.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include "dialogs/file_pickers_win32.h"

namespace pickerpanel {

// The preview panel: the child dialog of the Open dialog that holds the comment list.
inline HWND FindPanel(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetDlgItem(child, kPanelCommentList)) return child;
  return nullptr;
}

// What the Open dialog tells its panel when a file is selected: the name typed, CDN_SELCHANGE.
inline void SelectFile(HWND dialog, HWND panel, const char* name) {
  SetDlgItemTextA(dialog, 1148, name);  // the file name box (a combo box)
  SetDlgItemTextA(dialog, 1152, name);  // (an edit box in some versions)
  OFNOTIFYA notice = {};
  notice.hdr.hwndFrom = dialog;
  notice.hdr.code = CDN_SELCHANGE;
  SendMessageA(panel, WM_NOTIFY, 0, (LPARAM)&notice);
  UpdateWindow(panel);
}

// Pixels that are not white in column x of the panel, rows top to bottom - 1, both counted
// from the panel's own origin (where its hidden static landed).
inline int InkInColumn(HWND panel, int x, int top, int bottom) {
  HWND origin = GetDlgItem(panel, kPanelOrigin);
  RECT r;
  GetWindowRect(origin, &r);
  POINT at = {r.left, r.top};
  ScreenToClient(panel, &at);
  HDC dc = GetDC(panel);
  int ink = 0;
  for (int y = top; y < bottom; y++) ink += GetPixel(dc, at.x + x, at.y + y) != RGB(255, 255, 255);
  ReleaseDC(panel, dc);
  return ink;
}

// 1 once the panel's cell at x 393-411, rows 113-124 (BLUE's column, the cities' row) shows white
// pixels: the panel is painted on the screen. Before that its pixels there are the screen's
// black, which would read as ink; a loaded machine paints it a while after the selection.
inline bool CityCellPainted(HWND dialog) {
  HWND panel = FindPanel(dialog);
  if (!panel) return false;
  int white = 0;
  for (int x = 393; x <= 411; x++) white += 125 - 113 - InkInColumn(panel, x, 113, 125);
  return white > 0;
}

}  // namespace pickerpanel
