// edit_about_win32.cpp -- the editor's about box: the template's icon and texts, centred.
#include <windows.h>

#include "editor/edit_main_win32.h"

namespace {

// Runs a modal about box that is centred when it opens and ends on OK, Cancel or its close box;
// ShowEditAboutDialog waits for it and returns 1 whatever the dialog call gave.
enum { kAboutDialog = 347 };

INT_PTR CALLBACK EditAboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CenterEditorDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 1);
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, 1);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

int ShowEditAboutDialog(WindowRef main) {
  DialogBoxParamA(GetEditorInstance(), MAKEINTRESOURCEA(kAboutDialog), static_cast<HWND>(main), EditAboutDlgProc, 0);
  return 1;
}
