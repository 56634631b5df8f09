// bmp16_test_dialog_win32.h -- the 16-bit picture test dialog (Win32): it paints the bitmap
// resource "BMP16", a 16-bit test card, and says in a box which step failed. No command opens it.
#pragma once

#include <windows.h>

enum {
  kBmp16CannotLoad = 22011,    // "ビットマップを読み込めません。"
  kBmp16CannotCreate = 22012,  // "ビットマップを作成できません。"
  kBmp16CannotDraw = 22013,    // "ビットマップを描画できません。"
  kBmp16PictureX = 8,          // where the picture stands in the client area
  kBmp16PictureY = 8,
};

// Runs "Bmp16TestDialogBox" modally; its result (IDOK), or -1 when it cannot be shown.
int ShowBmp16TestDialog(HWND owner);
// The dialog procedure: the resource is loaded as a DIB section at the opening (box 22011 when
// it cannot be), drawn through a memory device context at every paint (box 22012 when that
// context cannot be made, 22013 when the copy fails); each box is shown once per opening.
INT_PTR CALLBACK Bmp16TestDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The open dialog, null when none is open (tests).
HWND GetBmp16TestWindow();
// The resource the dialog paints; null restores "BMP16" (tests name a missing one).
void SetBmp16TestResource(const char* name);
