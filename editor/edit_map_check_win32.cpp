// edit_map_check_win32.cpp -- the map check dialog: the check's messages in an edit box, shown
// on demand or, before "生成して保存", only when the check found a problem.
#include <windows.h>

#include <string>

#include "editor/edit_main_win32.h"
#include "editor/edit_map_check.h"

namespace {

enum { kMapCheckDialog = 320, kMapCheckText = 1048 };

// Runs the check into the dialog's edit box; returns the check's result.
int RunMapCheckIntoDialog(HWND dialog) {
  std::string shown;
  const int clean = RunMapCheckText(dialog, &shown);
  SetDlgItemTextA(dialog, kMapCheckText, shown.c_str());
  return clean;
}

// The dialog on demand: the check runs when it opens; OK or closing ends it.
INT_PTR CALLBACK MapCheckDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CenterEditorDialog(dialog);
      RunMapCheckIntoDialog(dialog);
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

// Before "生成して保存": a clean map ends the dialog at once with 1; otherwise the messages stay
// until OK or closing, which end it with 0.
INT_PTR CALLBACK MapCheckAutoDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CenterEditorDialog(dialog);
      if (RunMapCheckIntoDialog(dialog)) EndDialog(dialog, 1);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

int ShowMapCheckDialog(WindowRef main) {
  DialogBoxParamA(GetEditorInstance(), MAKEINTRESOURCEA(kMapCheckDialog), static_cast<HWND>(main), MapCheckDlgProc, 0);
  return 1;
}

int ShowMapCheckAutoDialog(WindowRef main) {
  const INT_PTR result = DialogBoxParamA(GetEditorInstance(), MAKEINTRESOURCEA(kMapCheckDialog), static_cast<HWND>(main),
                                         MapCheckAutoDlgProc, 0);
  return result == 1 ? 1 : 0;
}
