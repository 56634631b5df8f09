// replenish_dialog_win32.cpp -- the replenishment dialog: its controls, its place beside the
// unit, the plane row and the auto-play confirmation.
#include "dialogs/replenish_dialog_win32.h"

#include "dialogs/replenish_dialog.h"
#include "dialogs/unit_icons_win32.h"
#include "display/icon_draw.h"
#include "display/map_effects.h"
#include "display/map_view.h"
#include "display/view_geometry.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/turn_driver.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"

namespace {

// Shows a replenishment request in a modal dialog beside its unit and returns the answer, IDOK or
// 0. The request is kept in a file-wide pointer from WM_INITDIALOG to WM_DESTROY, because the
// owner-drawn picture and plane row are painted in later messages. The texts are set once at the
// start. In auto-play a timer gives the answer IDOK. Nothing is bought here; the caller acts on
// the result.
enum {
  kOkButton = 20001,
  kCancelButton = 20002,
  kIdcPicture = 21072,
  kIdcUnitName = 21076,
  kIdcWeaponName = 21075,
  kIdcCost = 21006,
  kIdcFundsLeft = 21057,
  kIdcStrength = 21052,
  kIdcPlaneRow = 21071,
};

// Borrowed from the caller, whose request must outlive the modal call; null while no dialog is
// open.
const ReplenshRequest* g_request = nullptr;  // the open dialog's request

// Sizes the window to its client plus the frames and the caption and puts it beside the hex.
void PlaceBesideUnit(HWND dialog, const ReplenshRequest* request) {
  RECT client;
  GetClientRect(dialog, &client);
  // A client rectangle starts at 0, so its right and bottom are the width and height; a frame is
  // added on both sides.
  int width = client.right + 2 * GetSystemMetrics(SM_CXDLGFRAME);
  int height = client.bottom + 2 * GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION);
  const PartyRecord* party = GetParty(request->party);
  // A unit without a place on the map leaves the dialog at the top left corner of the screen.
  int x = 0, y = 0;
  if (party && IsOnMap(party->x, party->y))
    PlaceWindowBesideHex(party->x, party->y, width, height, 1, &x, &y);
  SetWindowPos(dialog, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void DrawReplenshDialog(HWND dialog, const ReplenshRequest* request) {
  if (!request) return;
  ReplenshDialogTexts texts;
  FormatReplenshTexts(request, &texts);
  SetDlgItemTextA(dialog, kIdcUnitName, texts.unitName);
  SetDlgItemTextA(dialog, kIdcWeaponName, texts.weaponName);
  SetDlgItemTextA(dialog, kIdcCost, texts.cost);
  SetDlgItemTextA(dialog, kIdcFundsLeft, texts.fundsLeft);
  SetDlgItemTextA(dialog, kIdcStrength, texts.strength);
  // The picture and the plane row are owner-drawn, so invalidating them brings the WM_DRAWITEM
  // messages that paint them.
  InvalidateRect(GetDlgItem(dialog, kIdcPicture), nullptr, FALSE);
  InvalidateRect(GetDlgItem(dialog, kIdcPlaneRow), nullptr, FALSE);
}

void DrawReplenshIcons(HWND control, HDC dc, const ReplenshRequest* request) {
  RECT client;
  GetClientRect(control, &client);
  // Painted before the checks below, so a row without icons is still black.
  FillRect(dc, &client, (HBRUSH)GetStockObject(BLACK_BRUSH));
  if (!request) return;
  int code = GetReplenshIconCode(request);
  // 255 is the code for a unit without a weapon record, which has no icon to draw.
  if (code == 255) return;
  // Strength 6 with 3 planes bought draws the nation's icons at x 0 to 90 and the added ones at
  // 108, 126 and 144.
  for (int i = 0; i < GetReplenshIconCount(request); i++)
    DrawSmallUnitIcon(dc, kReplenshIconStep * i, 1, code, GetReplenshIconRow(request, i));
}

INT_PTR CALLBACK ReplenshDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // Must come first: painting the picture and the plane row reads this pointer.
      g_request = (const ReplenshRequest*)lParam;
      if (HWND picture = GetDlgItem(dialog, kIdcPicture)) {
        RECT r;
        GetWindowRect(picture, &r);
        // The window rectangle is in screen coordinates, but a child is placed in its parent's
        // client coordinates. The 2 converts both corners, so the position is kept while the size
        // becomes 34 x 34.
        MapWindowPoints(nullptr, dialog, (POINT*)&r, 2);
        SetWindowPos(picture, nullptr, r.left, r.top, 34, 34, SWP_NOZORDER);
      }
      DrawReplenshDialog(dialog, g_request);
      PlaceBesideUnit(dialog, g_request);
      // Without auto-play no timer runs and the dialog waits for the person.
      if (GetAutoPlayFlag()) SetTimer(dialog, kReplenshTimer, kReplenshAutoPlayMs, nullptr);
      return TRUE;
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* draw = (const DRAWITEMSTRUCT*)lParam;
      if (draw->CtlID == kIdcPlaneRow) {
        DrawReplenshIcons(draw->hwndItem, draw->hDC, g_request);
        return TRUE;
      }
      if (draw->CtlID != kIdcPicture) return FALSE;
      // Clears the old picture first, so a request without a unit shows just the empty hex.
      FillRect(draw->hDC, &draw->rcItem, GetSysColorBrush(COLOR_BTNFACE));
      RealizeGamePalette(draw->hDC);
      DrawIconHexBackground(draw->hDC, 1, 1);
      const PartyRecord* party = g_request ? GetParty(g_request->party) : nullptr;
      if (party && GetWeapon(party->weapon)) DrawUnitIcon(draw->hDC, 1, 1, party->weapon, GetPartyNation(g_request->party));
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kOkButton || LOWORD(wParam) == IDOK) EndDialog(dialog, IDOK);
      if (LOWORD(wParam) == kCancelButton || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    case WM_TIMER:
      if (wParam == kReplenshTimer) EndDialog(dialog, IDOK);
      return TRUE;
    case WM_DESTROY:
      // The timer may still be pending if a button closed the dialog first.
      KillTimer(dialog, kReplenshTimer);
      g_request = nullptr;
      return TRUE;
  }
  return FALSE;
}

int ShowReplenshDialog(HWND owner, const ReplenshRequest* request) {
  if (!request) return 0;
  EnableToolWindows(0, 1);
  INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), "ReplenshDialogBox", owner, ReplenshDlgProc,
                                   (LPARAM)request);
  EnableToolWindows(1, 1);
  // A dialog that could not be created returns 0 or -1, and both count as not buying.
  return result == IDOK ? IDOK : 0;
}

int ShowReplenshDialogBesideUnit(HWND owner, const ReplenshRequest* request) {
  if (!request) return 0;
  const PartyRecord* party = GetParty(request->party);
  HWND view = GetMapViewFrame();
  // The blink is skipped when there is no map view or the unit is off the map; the dialog is shown
  // all the same.
  if (party && view && IsOnMap(party->x, party->y)) {
    HDC dc = GetDC(view);
    BlinkHexCursor(dc, party->x, party->y, 1);
    if (dc) ReleaseDC(view, dc);
  }
  return ShowReplenshDialog(owner, request);
}
