// replenish_dialog_win32.h -- the replenishment dialog "補充" (ReplenshDialogBox) next to the
// unit being replenished (Win32). Its texts and plane icons come from dialogs/replenish_dialog.h.
#pragma once

#include <windows.h>

struct ReplenshRequest;

// The modal dialog between EnableToolWindows(0, 1) and (1, 1): IDOK buy, 0 do not buy. It
// confirms itself after 500 ms in auto-play.
int ShowReplenshDialog(HWND owner, const ReplenshRequest* request);
// What the rules' hook does: blinks the hex cursor once on the unit's hex (the view has
// scrolled to it), then ShowReplenshDialog.
int ShowReplenshDialogBesideUnit(HWND owner, const ReplenshRequest* request);
INT_PTR CALLBACK ReplenshDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Fills the controls of the dialog from the request (names, cost, funds left, strength).
void DrawReplenshDialog(HWND dialog, const ReplenshRequest* request);
// The plane row: the control's client area black, one 16 x 16 icon per plane after the
// purchase at (18 i, 1), row 5 for the planes being added.
void DrawReplenshIcons(HWND control, HDC dc, const ReplenshRequest* request);
