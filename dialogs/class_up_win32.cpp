// class_up_win32.cpp -- the class-up notice: the picture in its frame, the unit's line, OK.
#include "dialogs/class_up_win32.h"

#include <windows.h>

#include "dialogs/class_up.h"
#include "game/display_hooks.h"
#include "graphics/bmp_file_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/message_boxes.h"

namespace {

// Runs the notice as a modal dialog around one module-level record, so only one can be open at a
// time. ShowClassUpDialog stores the party there first, WM_INITDIALOG loads the picture and writes
// the line, WM_DRAWITEM paints the picture, and WM_DESTROY frees it and clears the handles.
struct ClassUpState {
  HWND dialog = nullptr;
  int party = 255;
  HBITMAP picture = nullptr;
  HPALETTE palette = nullptr;
};
ClassUpState g_classUp;

void DrawPicture(const DRAWITEMSTRUCT* draw) {
  const RECT& r = draw->rcItem;
  // Filled first, so the frame is black around a smaller picture and wholly black without one.
  FillRect(draw->hDC, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
  if (!g_classUp.picture) return;
  BITMAP info;
  GetObjectA(g_classUp.picture, sizeof info, &info);
  // Centres the picture: a frame 200 wide with a picture 160 wide leaves 20 pixels on each side.
  const int x = r.left + (r.right - r.left - info.bmWidth) / 2, y = r.top + (r.bottom - r.top - info.bmHeight) / 2;
  BlitBitmapWithPalette(draw->hDC, g_classUp.picture, g_classUp.palette, x, y, SRCCOPY);
}

}  // namespace

HWND GetClassUpWindow() { return g_classUp.dialog; }
int ClassUpHasPicture() { return g_classUp.picture != nullptr; }

int ShowClassUpDialog(HWND owner, int party) {
  g_classUp.party = party;
  EnableToolWindows(0, 1);
  DialogBoxParamA(GetModuleHandleA(nullptr), "ClassUpDialogBox", owner, ClassUpDlgProc, 0);
  EnableToolWindows(1, 1);
  return 0;
}

INT_PTR CALLBACK ClassUpDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      g_classUp.dialog = dialog;
      char path[MAX_PATH];
      // A path that does not fit leaves the picture null, so it ends in the same warning as a
      // failed load.
      if (GetClassUpPicturePath(path, sizeof path))
        g_classUp.picture = LoadBitmapFileWithPalette(path, &g_classUp.palette);
      if (!g_classUp.picture) ShowWarningMessage(dialog, 22002, "ClassUpDialogBox", "CLASSUPBMP");
      char line[kClassUpLineBytes];
      SetDlgItemTextA(dialog, kIdcClassUpLine, FormatClassUpLine(g_classUp.party, line));
      CenterDialog(dialog);
      return TRUE;
    }
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* draw = (const DRAWITEMSTRUCT*)lParam;
      if (draw->CtlID != kIdcClassUpPicture) return FALSE;
      DrawPicture(draw);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      DeleteBitmapAndPalette(g_classUp.picture, g_classUp.palette);
      // Cleared because the record outlives the dialog: if the next load fails, a stale handle
      // would suppress the warning and be drawn.
      g_classUp.picture = nullptr;
      g_classUp.palette = nullptr;
      g_classUp.dialog = nullptr;
      return FALSE;
  }
  return FALSE;
}
