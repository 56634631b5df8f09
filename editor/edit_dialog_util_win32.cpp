// edit_dialog_util_win32.cpp -- small helpers the editor's dialogs share.
#include <windows.h>

#include "editor/edit_main_win32.h"
#include "graphics/gdi_helpers.h"

// The outer size goes along for the centring only; SWP_NOSIZE keeps the dialog's own size.
void CenterEditorDialog(HWND dialog) {
  RECT r;
  if (!GetWindowRect(dialog, &r)) return;
  SetWindowCentered(dialog, r.right - r.left, r.bottom - r.top, SWP_NOSIZE | SWP_NOZORDER);
}

// Needs consecutive string ids: firstString 40 and count 3 load 40, 41 and 42.
void FillComboFromStrings(HWND dialog, int id, int firstString, int count) {
  for (int i = 0; i < count; i++) {
    char text[80];
    LoadStringA(GetEditorInstance(), (UINT)(firstString + i), text, sizeof text);
    SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, (LPARAM)text);
  }
}
