// unit_dialogs_win32.cpp -- the boarding choice, the unit details form and the renaming dialog.
#include "dialogs/unit_dialogs_win32.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "dialogs/production_dialog.h"
#include "dialogs/production_lists_win32.h"
#include "dialogs/unit_icons_win32.h"
#include "dialogs/weapon_picture_win32.h"
#include "display/error_box.h"
#include "display/icon_draw.h"
#include "display/unit_table_win32.h"
#include "display/weapon_window_win32.h"
#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/settings.h"
#include "graphics/bmp_file_win32.h"
#include "graphics/dib_bitmap.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/string_table.h"
#include "support/disk_file.h"

namespace {

// Runs the three unit dialogs modally and draws their contents. PlaceOn returns the chosen unit's
// index or kPlaceOnCancelled; the list items carry the icon and availability, while g_placeOnUnits
// maps an item to its unit. The details form keeps its unit and background in g_details from
// WM_INITDIALOG to WM_DESTROY and rebuilds its view at each paint. The renaming dialog edits a
// buffer owned by its caller, which stores the name only after OK. Tool windows are disabled
// around the dialogs, except for details shown during the production dialog.
enum {
  kOkButton = 20001,
  kCancelButton = 20002,
  kItemFontHeight = 13,
  kFormPicture = 8809,
  kPictureRight = 289,   // the form's picture frame, from (30, 22)
  kPictureBottom = 77,
  kRatingSheet = 8797,
  kCargoString = 22884,     // "以下の部隊を乗せています。"
  kPossibleString = 22902,  // "可能"
  kImpossibleString = 22903,  // "不可能"
  kFormFontHeight = 12,
};

const COLORREF kBlack = RGB(0, 0, 0);

// ---- the boarding list ----

u8 g_placeOnUnits[kPlaceOnMaxEntries];
// Item i of the list box is unit g_placeOnUnits[i], valid below this count. The pairing relies on
// items being neither sorted nor removed singly.
int g_placeOnCount = 0;

// With nothing selected this is LB_ERR, which is -1 and is turned down by the range check in
// BoardableUnitAt.
int SelectedPlaceOnItem(HWND dialog) { return (int)SendDlgItemMessageA(dialog, kPlaceOnListId, LB_GETCURSEL, 0, 0); }

// The unit of item `item` when it may be boarded, else -1.
int BoardableUnitAt(HWND dialog, int item) {
  if (item < 0 || item >= g_placeOnCount) return -1;
  LRESULT data = SendDlgItemMessageA(dialog, kPlaceOnListId, LB_GETITEMDATA, (WPARAM)item, 0);
  // The availability is read back from the item's data, where FillPlaceOnList stored it, so
  // CanBoardParty is not asked again here.
  DecodedListItem decoded = DecodeListItemFields((intptr_t)data);
  return decoded.available == 1 ? g_placeOnUnits[item] : -1;
}

void UpdatePlaceOnButton(HWND dialog) {
  EnableWindow(GetDlgItem(dialog, kOkButton), BoardableUnitAt(dialog, SelectedPlaceOnItem(dialog)) >= 0);
}

void ChoosePlaceOnItem(HWND dialog) {
  int unit = BoardableUnitAt(dialog, SelectedPlaceOnItem(dialog));
  // The unit index itself is the dialog's result, and 0 is a valid one. On an item that may not be
  // boarded nothing happens and the dialog stays open.
  if (unit >= 0) EndDialog(dialog, unit);
}

void DrawPlaceOnItem(HWND dialog, const DRAWITEMSTRUCT* draw) {
  // An empty list box sends item -1 when it gets the focus; there is no text or data to fetch
  // then, only the focus frame to draw.
  if ((int)draw->itemID < 0) {
    DrawFocusRect(draw->hDC, &draw->rcItem);
    return;
  }
  HDC dc = draw->hDC;
  const RECT& r = draw->rcItem;
  if (draw->itemAction == ODA_FOCUS && !(draw->itemState & ODS_FOCUS)) DrawFocusRect(dc, &r);
  // The whole item is filled on every draw, which also wipes the previous selection colour and
  // text.
  HBRUSH brush = CreateSolidBrush((draw->itemState & ODS_SELECTED) ? RGB(150, 224, 255) : RGB(255, 255, 255));
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  DecodedListItem item = DecodeListItemFields((intptr_t)draw->itemData);
  RealizeGamePalette(dc);
  if (item.iconCode != 255) DrawSmallUnitIcon(dc, r.left, r.top + 1, item.iconCode, 1);
  char text[kPlaceOnTextBytes] = "";
  // LB_GETTEXT takes no buffer size, so the length is asked first; a text that does not fit with
  // its terminator is left empty.
  if (SendDlgItemMessageA(dialog, kPlaceOnListId, LB_GETTEXTLEN, draw->itemID, 0) < (LRESULT)sizeof text)
    SendDlgItemMessageA(dialog, kPlaceOnListId, LB_GETTEXT, draw->itemID, (LPARAM)text);
  char columns[kPlaceOnColumns][kPlaceOnColumnBytes + 1];
  int count = SplitPlaceOnColumns(text, columns);
  // Units that cannot be boarded are still listed, but in red.
  COLORREF old = SetTextColor(dc, item.available == 1 ? kBlack : RGB(255, 0, 0));
  for (int i = 0; i < count; i++)
    disptext(dc, GetPlaceOnColumnX(r.left, columns, i), r.top + 2, columns[i], kItemFontHeight, 0, 1);
  SetTextColor(dc, old);
}

// ---- the details form ----

struct DetailsState {
  int unit = kNoIndex;
  HBITMAP form = nullptr;
  HPALETTE palette = nullptr;
};
// Painting gets no parameter of its own, so the unit and the form picture are kept here while the
// dialog is open.
DetailsState g_details;

void TextAt(HDC dc, int x, int y, const char* text, COLORREF colour = kBlack) {
  DrawTextAt(dc, x, y, text, kFormFontHeight, 1, colour);
}

void TextIn(HDC dc, int left, int top, int right, int bottom, const char* text, COLORREF colour = kBlack) {
  // The text is centred across the rectangle only; without DT_VCENTER it starts at the top edge.
  RECT r = {left, top, right, bottom};
  DrawTextInRect(dc, &r, text, kFormFontHeight, 1, colour, DT_CENTER);
}

// The colour a value takes by the unit table's warning rule, from black.
COLORREF CellColour(HDC dc, int index, int column) {
  COLORREF old = SetTextColor(dc, kBlack);
  COLORREF colour = GetUnitTableCellColor(dc, index, column);
  // Asking for a colour must not change the one the caller is drawing with, so the old one is put
  // back.
  SetTextColor(dc, old);
  return colour;
}

}  // namespace

// ---------------------------------------------------------------- boarding

int FillPlaceOnList(HWND dialog, u8 units[kPlaceOnMaxEntries], const HexCell* cell) {
  PlaceOnEntry entries[kPlaceOnMaxEntries];
  int count = 0;
  int first = BuildPlaceOnList(cell, entries, &count);
  // Old items go before new ones are added, and the count restarts with them, so units and items
  // stay aligned.
  ClearListItems(dialog, kPlaceOnListId, 0);
  g_placeOnCount = 0;
  for (int i = 0; i < count; i++) {
    int item = AddListItemWithData(dialog, kPlaceOnListId, entries[i].text, entries[i].iconCode, entries[i].available,
                                   entries[i].nation, entries[i].unit);
    // Stopping at the first failed insertion keeps the item numbers and the units array in step;
    // skipping it would shift all later units by one.
    if (item < 0) break;
    units[g_placeOnCount++] = entries[i].unit;
  }
  // The entry to select may not have made it into the list: if it is entry 3 and only two were
  // added, the answer is -1.
  return first < g_placeOnCount ? first : -1;
}

INT_PTR CALLBACK PlaceOnDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      int first = FillPlaceOnList(dialog, g_placeOnUnits, (const HexCell*)lParam);
      CenterDialog(dialog);
      // A first of -1 clears the selection, which leaves OK disabled.
      SendDlgItemMessageA(dialog, kPlaceOnListId, LB_SETCURSEL, (WPARAM)first, 0);
      // LB_SETCURSEL sends no LBN_SELCHANGE, so the button has to be updated by hand for the
      // initial selection.
      UpdatePlaceOnButton(dialog);
      return TRUE;
    }
    case WM_MEASUREITEM:
      ((MEASUREITEMSTRUCT*)lParam)->itemHeight = kPlaceOnItemHeight;
      return TRUE;
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* draw = (const DRAWITEMSTRUCT*)lParam;
      if (draw->CtlID != kPlaceOnListId) return FALSE;
      DrawPlaceOnItem(dialog, draw);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kPlaceOnListId:
          if (HIWORD(wParam) == LBN_SELCHANGE) UpdatePlaceOnButton(dialog);
          if (HIWORD(wParam) == LBN_DBLCLK) ChoosePlaceOnItem(dialog);
          return TRUE;
        // The dialog's own OK button and IDOK, which the Enter key can send, take the same path as
        // a double click.
        case kOkButton:
        case IDOK: ChoosePlaceOnItem(dialog); return TRUE;
        case kCancelButton:
        case IDCANCEL: EndDialog(dialog, kPlaceOnCancelled); return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      EndDialog(dialog, kPlaceOnCancelled);
      return TRUE;
    case WM_DESTROY:
      // The list box still exists at this point, as a parent receives WM_DESTROY before its
      // children are destroyed, so its items can still be reached.
      ClearListItems(dialog, kPlaceOnListId, 0);
      g_placeOnCount = 0;
      return TRUE;
  }
  return FALSE;
}

int PlaceOn(HWND owner) {
  const HexCell* copy = GetOrderHexCopy();
  if (!copy) return kPlaceOnCancelled;
  // The dialog works on this local copy, so a change to the order's hex while it is open does not
  // reach the list. It outlives the dialog because the call below is modal.
  HexCell cell = *copy;
  EnableToolWindows(0, 1);
  INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), "PlaceOnDialogBox", owner, PlaceOnDlgProc, (LPARAM)&cell);
  EnableToolWindows(1, 1);
  // A failed dialog gives -1 and cancelling gives 255. Both come back as kPlaceOnCancelled, so
  // callers have one value to test; 0 to 254 are units.
  return result >= 0 && result < kPlaceOnCancelled ? (int)result : kPlaceOnCancelled;
}

// ---------------------------------------------------------------- details

void DrawPartyDetails(HDC dc, int unit) {
  PartyDetailsView view;
  // A unit that is no longer used leaves the bare form. Past this line the view's weapon is known
  // to exist, so it is used below without a check.
  if (!BuildPartyDetailsView(unit, &view)) return;
  RealizeGamePalette(dc);
  TextAt(dc, 358, 11, view.name);
  // Strength, morale and fuel take their colours from the unit table's columns 6, 8 and 9, so a
  // warning looks the same in both places.
  TextIn(dc, 358, 27, 388, 38, view.strength, CellColour(dc, unit, 6));
  TextIn(dc, 442, 27, 471, 38, view.morale, CellColour(dc, unit, 8));
  TextIn(dc, 365, 44, 397, 53, view.experience);
  TextIn(dc, 442, 44, 471, 53, view.rank);
  TextIn(dc, 386, 60, 416, 72, view.x);
  TextIn(dc, 442, 60, 471, 72, view.y);
  DrawWeaponPictureInFrame(dc, view.pictureNumber, view.altitude, 30, 22, kPictureRight, kPictureBottom);
  TextAt(dc, 140, 84, view.className);
  DrawSmallUnitIcon(dc, 116, 82, view.iconCode, view.nation);
  TextAt(dc, 258, 84, view.weaponName);
  TextAt(dc, 450, 84, view.vision);
  TextIn(dc, 114, 104, 198, 116, view.moveType);
  TextIn(dc, 258, 104, 294, 117, view.ammunition);
  TextIn(dc, 338, 104, 378, 117, view.speed, view.speedBlue ? CellColour(dc, view.weapon, 12) : kBlack);
  TextAt(dc, 426, 104, view.fuel, CellColour(dc, unit, 9));
  TextAt(dc, 444, 104, view.fuelMax);
  const WeaponRecord* weapon = GetWeapon(view.weapon);
  TextAt(dc, 116, 124, FormatWeaponAbilityText(weapon->abilityFlags, view.weapon));
  TextAt(dc, 116, 144, FormatWeaponSupplyText(weapon->supplyFlags));
  // The sentence and the cargo heading share the line near y 164. showSentence requires an empty
  // cargo, so they do not overlap; if the cargo count is set but no loaded unit is usable, neither
  // is drawn.
  if (view.showSentence) {
    const char* sentence = view.cargoSentence ? FormatWeaponCargoText(weapon->weaponClass, weapon->cargoCapacity)
                                              : FormatWeaponBoardingText(weapon->boardFlags);
    TextAt(dc, 60, 164, sentence);
  }
  if (view.cargoCount > 0) {
    TextAt(dc, 56, 165, LoadStringShort(kCargoString));
    for (int i = 0; i < view.cargoCount; i++) {
      int x, y;
      GetPartyDetailsCargoPos(i, &x, &y);
      TextAt(dc, x, y, view.cargoNames[i]);
    }
  }
  HPALETTE sheetPalette = nullptr;
  // The sheet is loaded once for the ratings of all three slots and released after the loop, so
  // each paint frees what it loaded.
  HBITMAP sheet = LoadBitmapResourceWithPalette(kRatingSheet, &sheetPalette);
  for (const PartyDetailsSlot& slot : view.slots) {
    TextIn(dc, 210, slot.y, 284, slot.y + 15, slot.range);
    DrawWeaponRating(dc, 110, slot.y - 1, slot.attack, 0, sheet);
    DrawWeaponRating(dc, 364, slot.y - 1, slot.defence, 1, sheet);
    TextIn(dc, 286, slot.y, 362, slot.y + 15, LoadStringShort(slot.possible ? kPossibleString : kImpossibleString));
  }
  DeleteBitmapAndPalette(sheet, sheetPalette);
}

INT_PTR CALLBACK PartyDetailsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // Stored before the first WM_PAINT, which passes this unit to DrawPartyDetails.
      g_details.unit = (int)lParam;
      g_details.form = LoadBitmapResourceWithPalette(kFormPicture, &g_details.palette);
      // The client is the form; OK sits in its free bottom-right corner.
      RECT frame = {0, 0, kDetailsFormWidth, kDetailsFormHeight};
      // The fixed coordinates of DrawPartyDetails refer to the form picture, so the client area
      // has to match its size and the frame is added around it.
      AdjustWindowRectEx(&frame, (DWORD)GetWindowLongPtrA(dialog, GWL_STYLE), FALSE,
                         (DWORD)GetWindowLongPtrA(dialog, GWL_EXSTYLE));
      SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
      // Puts OK at (393, 311), which leaves 16 pixels to its right and 10 below.
      SetWindowPos(GetDlgItem(dialog, kOkButton), nullptr, kDetailsFormWidth - 96, kDetailsFormHeight - 34, 80, 24,
                   SWP_NOZORDER);
      // Centring comes after the resize, since it depends on the final window size.
      CenterDialog(dialog);
      return TRUE;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(dialog, &paint);
      // The background goes first because the texts are drawn over it; if the form failed to load,
      // the values still appear.
      if (g_details.form) DrawBitmapAt(dc, 0, 0, g_details.form, kBlack, RGB(191, 191, 191));
      DrawPartyDetails(dc, g_details.unit);
      EndPaint(dialog, &paint);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kOkButton || LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY:
      DeleteBitmapAndPalette(g_details.form, g_details.palette);
      // Returns to the null handles and kNoIndex, so the next opening finds nothing of this one.
      g_details = DetailsState();
      return TRUE;
  }
  return FALSE;
}

int ShowPartyDetailsDialog(HWND owner, int unit) {
  // While the production dialog runs the tool windows are left alone; otherwise closing the
  // details would enable them with that dialog still open.
  int wrap = !IsProductionDialogRunning();
  if (wrap) EnableToolWindows(0, 1);
  DialogBoxParamA(GetModuleHandleA(nullptr), "PartyDetailsDialogBox", owner, PartyDetailsDlgProc, (LPARAM)unit);
  if (wrap) EnableToolWindows(1, 1);
  return 0;
}

// ---------------------------------------------------------------- renaming

INT_PTR CALLBACK PartyNameConvDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // Only the pointer is kept. It stays valid because ShowPartyNameConvDialog holds the buffer
      // until the modal call has returned.
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      SendDlgItemMessageA(dialog, kPartyNameEditId, EM_LIMITTEXT, kPartyNameBytes, 0);
      SetDlgItemTextA(dialog, kPartyNameEditId, (const char*)lParam);
      CenterDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kOkButton:
        case IDOK: {
          char* buffer = (char*)GetWindowLongPtrA(dialog, DWLP_USER);
          // The size includes the terminator, matching the edit limit of 16 bytes. The buffer is
          // written on this path alone, so cancelling leaves the old name in it.
          if (buffer) GetDlgItemTextA(dialog, kPartyNameEditId, buffer, kPartyNameBytes + 1);
          EndDialog(dialog, IDOK);
          return TRUE;
        }
        case kCancelButton: EndDialog(dialog, 0); return TRUE;
        case IDCANCEL: return TRUE;  // Esc does nothing
      }
      return FALSE;
  }
  return FALSE;
}

int ShowPartyNameConvDialog(HWND owner, int unit) {
  // The nothrow form returns null on failure, so the error can be shown here instead of an
  // exception leaving the function.
  char* buffer = new (std::nothrow) char[kPartyNameBytes + 1];
  if (!buffer) {
    ShowErrorMessage("PartyNameConvDialogBox", 121);
    return 0;
  }
  // The result can be ignored: for a free slot the buffer becomes an empty string, and
  // SetPartyNameFromEdit refuses that slot later.
  GetPartyNameForEdit(unit, buffer);
  EnableToolWindows(0, 1);
  INT_PTR result =
      DialogBoxParamA(GetModuleHandleA(nullptr), "PartyNameConvDialogBox", owner, PartyNameConvDlgProc, (LPARAM)buffer);
  EnableToolWindows(1, 1);
  // Cancel gives 0 and a failed dialog -1, and neither touches the unit's name. The buffer is
  // needed until here, so it is freed only afterwards.
  if (result == IDOK) SetPartyNameFromEdit(unit, buffer);
  delete[] buffer;
  return result == IDOK ? IDOK : 0;
}
