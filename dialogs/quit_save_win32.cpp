// quit_save_win32.cpp -- the save confirmation ("SaveConfDialogBox") and the end confirmation of a
// network game ("ENDCONFDIALOGBOX").
#include "dialogs/quit_save_win32.h"

#include "dialogs/quit_save.h"
#include "graphics/gdi_helpers.h"

namespace {

enum { kConfirmFileName = 21055, kButtonSave = 20001, kButtonCancel = 20002, kButtonGoOn = 20004 };

INT_PTR CALLBACK ConfirmDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      if (lParam == kConfirmSaveDialog) SetDlgItemTextA(dialog, kConfirmFileName, GetSaveConfirmFileText());
      CenterDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      // Only the three buttons end it: neither Esc nor the close box does.
      switch (LOWORD(wParam)) {
        case kButtonSave:
          EndDialog(dialog, kQuitAnswerSave);
          return TRUE;
        case kButtonGoOn:
          EndDialog(dialog, kQuitAnswerDiscard);
          return TRUE;
        case kButtonCancel:
          EndDialog(dialog, kQuitAnswerCancel);
          return TRUE;
      }
      return TRUE;
  }
  return FALSE;
}

}  // namespace

int RunQuitConfirmDialog(HWND owner, int which) {
  const char* name = which == kConfirmSaveDialog ? "SaveConfDialogBox" : "ENDCONFDIALOGBOX";
  INT_PTR answer = DialogBoxParamA(GetModuleHandleA(nullptr), name, owner, ConfirmDlgProc, (LPARAM)which);
  if (answer < kQuitAnswerCancel || answer > kQuitAnswerSave) return kQuitAnswerCancel;
  return (int)answer;
}
