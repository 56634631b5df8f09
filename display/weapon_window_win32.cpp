// weapon_window_win32.cpp -- the weapon encyclopaedia window and the weapon details dialog.
//
// Design notes:
//  1. One window at a time: the entries, the sort state and the header buttons live here. The
//     list's rows carry a ListItemData with the weapon's class; the weapon of a row is its
//     entry, so the text is only drawn, never parsed back.
//  2. The header buttons are the pictures 8947-8957 (pressed 8958-8968); the details page is the
//     form picture 8808 with the weapon's picture, flag, class icon and rating sheet drawn into
//     it, and its transform button the pictures 8969-8974.
#include "display/weapon_window_win32.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/production_dialog.h"
#include "dialogs/production_lists_win32.h"
#include "dialogs/unit_icons_win32.h"
#include "dialogs/weapon_picture_win32.h"
#include "display/display_country.h"
#include "display/error_box.h"
#include "display/slot_mdi_win32.h"
#include "display/unit_table_win32.h"
#include "display/window_slots.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "graphics/bmp_file_win32.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/string_table.h"

namespace {

// Shows the weapon list with clickable headers and, on a double click, a modal page with one
// weapon's details. WM_CREATE fills g_list with the weapon indices, the font and the brushes, and
// WM_DESTROY releases them. A header click sorts the indices and refills the list box in the same
// order, so a row number is also an index into the entries; drawing and selection both rely on
// this. Rows and details are drawn from the weapon records at paint time with the texts of
// weapon_info. The details dialog keeps its own state on the heap, reached through DWLP_USER. The
// class must be registered before the window is created.
const char kWeaponClass[] = "ZrWeaponWinClass";
enum {
  kListId = 24006,
  kHeaderHeight = 20,
  kOkId = 20001,
  kTransformId = 20032,
  kRatingSheetId = 8797,
  kDetailsPageId = 8808,
  kHeaderPicture = 8947,         // + column
  kPressedHeaderPicture = 8958,  // + column
  kTransformPicture = 8969,      // + 1 pushed, + 2 disabled; + 3 while the weapon's own form is shown
  kTransformPictureWidth = 60,
  kTransformPictureHeight = 20,
  kDetailsWidth = 497,
  kDetailsHeight = 312,
  kPictureLeft = 30,  // the weapon's picture and the frame it is drawn into
  kPictureTop = 22,
  kPictureRight = 289,
  kPictureBottom = 78,
};
// The widths add up to 516, which is kWeaponListWidth.
const int kHeaderWidths[kWeaponColumns] = {24, 96, 136, 48, 24, 24, 24, 24, 24, 24, 68};
// Running sums of kHeaderWidths: 24, 24 + 96 = 120, 120 + 136 = 256 and so on. DrawWeaponListRow
// takes the left edge of columns 3-10 from here, so a changed width must be carried into this
// table too.
const int kSeparators[] = {24, 120, 256, 304, 328, 352, 376, 400, 424, 448};
const COLORREF kSelectedRow = RGB(150, 224, 255);

struct WeaponWindowState {
  // Owned by the window and null while there is none; WM_PHASECHANGED tests it before sorting.
  unsigned char* entries;
  int count;
  int current;     // the current header id
  // Follows current at the end of each sort. NextWeaponReverse compares it with the clicked
  // header, so it must keep the old value until then.
  int lastSorted;  // the last sorted header id
  int reverse;
  HFONT font;      // the rows' 12-pixel font, made at WM_CREATE and freed at WM_DESTROY
  HBRUSH rowBrushes[2];  // the rows' backgrounds: white, and the selected row's
};
WeaponWindowState g_list = {nullptr, 0, kWeaponHeaderFirst, kWeaponHeaderFirst, 0, nullptr, {nullptr, nullptr}};

// Rows are added in entry order, which keeps row i equal to entries[i]. Refilling doesn't choose a
// selection; OnWeaponCreate and OnHeaderCommand select row 0 afterwards.
void AddRows(HWND window) {
  ClearListItems(window, kListId, 0);
  for (int i = 0; i < g_list.count; i++) {
    char text[160];
    int weapon = g_list.entries[i];
    FormatWeaponListRow(weapon, text, sizeof text);
    const WeaponRecord* w = GetWeapon(weapon);
    AddListItemWithData(window, kListId, text, w ? w->weaponClass : 255, 0, 0, weapon);
  }
}

// Sorts the entries in place before the rows are rebuilt from them. Header ids become columns by
// subtracting the first id: 21011 sorts by column 3.
void SortWeaponList(HWND window) {
  SortWeaponEntries(g_list.entries, g_list.count, g_list.current - kWeaponHeaderFirst, g_list.reverse);
  AddRows(window);
  g_list.lastSorted = g_list.current;
}

// The list box answers LB_ERR, which is -1, when nothing is selected; this and a row past the
// entries both give -1.
int SelectedWeapon(HWND window) {
  int row = (int)SendDlgItemMessageA(window, kListId, LB_GETCURSEL, 0, 0);
  return row >= 0 && row < g_list.count ? g_list.entries[row] : -1;
}

// ---- Drawing ----

void DrawVerticalLine(HDC dc, int x, int top, int bottom) {
  MoveToEx(dc, x, top, nullptr);
  LineTo(dc, x, bottom);
}

// The length is passed because a field ends at a tab and not at a terminator. The background mode
// is left to the caller; DrawWeaponListItem makes it transparent.
void DrawColumnText(HDC dc, int left, int top, int width, int bottom, const char* text, int length, UINT align,
                    COLORREF colour) {
  COLORREF previous = SetTextColor(dc, colour);
  RECT r = {left, top, left + width, bottom};
  DrawTextA(dc, text, length, &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SetTextColor(dc, previous);
}

// A row's fields in the window's font (selected for the row, then put back).
void DrawWeaponListRow(HDC dc, const RECT& row, int weapon) {
  char text[160];
  FormatWeaponListRow(weapon, text, sizeof text);
  // Without the font the row is drawn in whatever font the DC has.
  HGDIOBJ oldFont = g_list.font ? SelectObject(dc, g_list.font) : nullptr;
  const char* field = text;
  int left = row.left;
  for (int c = 0; c < kWeaponColumns && field; c++) {
    // Fields are cut in place, without copying. The loop ends after eleven columns or when the
    // text runs out, so the empty text of a missing weapon draws no values.
    const char* end = std::strchr(field, '\t');
    int length = end ? (int)(end - field) : (int)std::strlen(field);
    int x, width;
    UINT align = DT_RIGHT;
    if (c == 0) {
      x = left;
      width = 24 - 4;
    } else if (c == 1) {
      // Starts at 44 to leave room for the small icon, which is drawn at 26 further down.
      x = left + 44;
      width = 76;
      align = DT_LEFT;
    } else if (c == 2) {
      x = left + 122;
      width = 134;
      align = DT_LEFT;
    } else {
      x = left + kSeparators[c - 1];
      // Numbers are right-aligned and end 4 pixels before the next line: column 3 runs from 256 to
      // 300, and its separator is at 304.
      width = kHeaderWidths[c] - 4;
    }
    // Only the speed takes the unit table's warning colour, so a weapon looks alike in both
    // windows; the other fields are black.
    COLORREF colour = c == 3 ? GetUnitTableCellColor(dc, weapon, 12) : RGB(0, 0, 0);
    DrawColumnText(dc, x, row.top, width, row.bottom, field, length, align, colour);
    field = end ? end + 1 : nullptr;
  }
  if (oldFont) SelectObject(dc, oldFont);
  const WeaponRecord* w = GetWeapon(weapon);
  if (w) {
    int nation = GetDisplayCountry();
    // The icon takes the shown nation's number when that nation has the weapon in its production
    // lists, else 5.
    DrawSmallUnitIcon(dc, left + 26, row.top, w->weaponClass, IsWeaponInProductionLists(nation, weapon) ? nation : 5);
  }
  // The lines come last, over the background, so they join from row to row.
  for (int x : kSeparators) DrawVerticalLine(dc, left + x, row.top, row.bottom);
}

void DrawWeaponListItem(const DRAWITEMSTRUCT* draw) {
  // An empty list box asks for item -1; there is no entry to look up, so only the focus frame is
  // drawn.
  if (draw->itemID == (UINT)-1 || (draw->itemAction == ODA_FOCUS && !(draw->itemState & ODS_FOCUS))) {
    DrawFocusRect(draw->hDC, &draw->rcItem);
    return;
  }
  HDC dc = draw->hDC;
  RealizeGamePalette(dc);
  HBRUSH brush = g_list.rowBrushes[(draw->itemState & ODS_SELECTED) ? 1 : 0];
  if (brush) FillRect(dc, &draw->rcItem, brush);
  // Transparent text lets the row's brush show behind the letters; the DC's old mode is put back
  // afterwards.
  int oldMode = SetBkMode(dc, TRANSPARENT);
  // Guards the lookup: WM_DESTROY sets the count to 0 along with freeing the entries.
  if ((int)draw->itemID < g_list.count) DrawWeaponListRow(dc, draw->rcItem, g_list.entries[draw->itemID]);
  SetBkMode(dc, oldMode);
}

void DrawWeaponHeaderButton(HWND window, const DRAWITEMSTRUCT* draw) {
  int id = (int)draw->CtlID;
  if (id < kWeaponHeaderFirst || id >= kWeaponHeaderFirst + kWeaponColumns) return;
  if (g_list.current != g_list.lastSorted) InvalidateRect(GetDlgItem(window, g_list.lastSorted), nullptr, FALSE);
  // During a press the picture follows the mouse button; otherwise it shows the sort state. The
  // current header stays pressed in either case.
  bool pressed = (draw->itemAction & ODA_SELECT) ? (draw->itemState & ODS_SELECTED) != 0 : id == g_list.current;
  if (id == g_list.current) pressed = true;
  // Both picture ranges run in column order: header 21011 is column 3 and uses 8950, or 8961 when
  // pressed.
  DrawBitmapResource(draw->hDC, (pressed ? kPressedHeaderPicture : kHeaderPicture) + id - kWeaponHeaderFirst,
                     draw->rcItem.left, draw->rcItem.top);
}

// ---- The window ----

LRESULT OnWeaponCreate(HWND window) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  RECT client;
  GetClientRect(window, &client);
  // Whole rows only, after three header heights are set aside for the headers and margins. A
  // client 330 high gives (330 - 60) / 18 = 15 rows and a list 272 high with its border. A tiny
  // client still gets one row.
  int rows = (client.bottom - 3 * kHeaderHeight) / kWeaponRowHeight;
  if (rows < 1) rows = 1;
  int scroll = GetSystemMetrics(SM_CXVSCROLL);
  // The variable owner-draw style makes the list box ask for a height with WM_MEASUREITEM as rows
  // are added, and LBS_NOINTEGRALHEIGHT stops it from changing the height worked out above.
  CreateWindowExA(0, "LISTBOX", "",
                  WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_DISABLENOSCROLL | LBS_HASSTRINGS |
                      LBS_OWNERDRAWVARIABLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                  16, 30, kWeaponListWidth + scroll + 4, rows * kWeaponRowHeight + 2, window, (HMENU)(INT_PTR)kListId,
                  instance, nullptr);
  // The same left edge as the list, so the header buttons stand over their columns.
  int x = 16;
  for (int c = 0; c < kWeaponColumns; c++) {
    CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, x, 8, kHeaderWidths[c],
                    kHeaderHeight, window, (HMENU)(INT_PTR)(kWeaponHeaderFirst + c), instance, nullptr);
    x += kHeaderWidths[c];
  }
  // g_list outlives the window, so the sort state of an earlier one is cleared here.
  g_list.current = g_list.lastSorted = kWeaponHeaderFirst;
  g_list.reverse = 0;
  // BuildWeaponList writes at most one byte per weapon, so the block is large enough for the whole
  // table.
  g_list.entries = (unsigned char*)std::calloc(255, 2);
  if (!g_list.entries) {
    ShowErrorMessage("wpeaponInfo", 121);
    // From WM_CREATE, -1 makes the creation of the window fail.
    return -1;
  }
  g_list.count = BuildWeaponList(g_list.entries);
  g_list.font = CreateDisptextFont(12, 1);
  g_list.rowBrushes[0] = CreateSolidBrush(RGB(255, 255, 255));
  g_list.rowBrushes[1] = CreateSolidBrush(kSelectedRow);
  // Needs the entries and the count filled above, since the rows are built from them.
  AddRows(window);
  SendDlgItemMessageA(window, kListId, LB_SETCURSEL, 0, 0);
  RestoreWindowPlacement(window, kSlotWeapon);
  return 0;
}

void OnHeaderCommand(HWND window, int id) {
  // Must come first: it compares the click with the last sorted header, which SortWeaponList
  // overwrites. As the window opens with 21008 counted as sorted, a first click on that header
  // already reverses the list, while a first click on 21011 sorts speed from high to low.
  g_list.reverse = NextWeaponReverse(id, g_list.lastSorted, g_list.reverse);
  g_list.current = id;
  SortWeaponList(window);
  // The pressed picture moves from one button to another, so all eleven are redrawn.
  for (int c = 0; c < kWeaponColumns; c++) InvalidateRect(GetDlgItem(window, kWeaponHeaderFirst + c), nullptr, FALSE);
  UpdateWindow(window);
  // The refilled rows are in a new order, so the selection goes back to the top and doesn't follow
  // the weapon selected before.
  SendDlgItemMessageA(window, kListId, LB_SETCURSEL, 0, 0);
}

// ---- The details dialog ----

struct DetailsState {
  int weapon;       // the weapon the dialog was opened for
  int shown;        // the weapon shown (the transformed one while toggled)
  int nation;       // 1-4 or 5
  int transformed;  // showing the transformed form
  HBITMAP page;     // 8808
  HPALETTE pagePalette;
};

void CentredText(HDC dc, int left, int top, int right, int bottom, const char* text, COLORREF colour = RGB(0, 0, 0)) {
  RECT r = {left, top, right, bottom};
  DrawTextInRect(dc, &r, text, 12, 1, colour, DT_CENTER | DT_NOPREFIX);
}

// Draws only the values; the captions and frames belong to the page picture already in the DC, so
// the coordinates here are fixed to that picture. An invalid weapon draws nothing.
void DrawWeaponDetailsAt(HDC dc, int nation, int weapon) {
  const WeaponRecord* w = GetWeapon(weapon);
  if (!w) return;
  RealizeGamePalette(dc);
  DrawWeaponPictureInFrame(dc, (u16)w->pictureNumber, w->altitude, kPictureLeft, kPictureTop, kPictureRight,
                           kPictureBottom);
  char text[64];
  HBITMAP flags[kNationalityBitmapCount];
  LoadNationalityBitmaps(flags);
  // The range is tested before the flag is looked up, because makerNation comes from the record.
  // All the flags are loaded for this one and deleted right after.
  if (w->makerNation < kNationalityBitmapCount && flags[w->makerNation]) {
    BlitBitmapPart(dc, 324, 24, flags[w->makerNation], 0, 0, 20, 14);
  }
  for (HBITMAP flag : flags)
    if (flag) DeleteObject(flag);
  char maker[17];
  LoadMakerName(w->makerNation, maker);
  RECT makerRect = {348, 26, 456, 39};
  DrawTextInRect(dc, &makerRect, maker, 12, 1, RGB(0, 0, 0), DT_RIGHT | DT_NOPREFIX);
  std::snprintf(text, sizeof text, "%ld", (long)(u16)w->price * 10);
  RECT priceRect = {321, 44, 456, 58};
  DrawTextInRect(dc, &priceRect, text, 12, 1, RGB(0, 0, 0), DT_RIGHT | DT_NOPREFIX);
  // Only nations 1-4 are passed on; anything else uses icon set 5.
  DrawSmallUnitIcon(dc, 121, 84, w->weaponClass, nation >= 1 && nation <= 4 ? nation : 5);
  char className[9];
  LoadWeaponClassName(w->weaponClass, className);
  DrawTextAt(dc, 146, 86, className, 12, 1, RGB(0, 0, 0));
  char name[17];
  CopyFieldText(name, w->name, 16);
  DrawTextAt(dc, 264, 86, name, 12, 1, RGB(0, 0, 0));
  std::snprintf(text, sizeof text, "%d", w->sightRange);
  DrawTextAt(dc, 450, 86, text, 12, 1, RGB(0, 0, 0));
  char moveType[14];
  LoadMoveTypeName(w->moveType, moveType);
  CentredText(dc, 120, 104, 220, 118, moveType);
  std::snprintf(text, sizeof text, "%d", w->attacks);
  CentredText(dc, 288, 104, 305, 118, text);
  std::snprintf(text, sizeof text, "%d", w->speed);
  CentredText(dc, 352, 104, 385, 118, text, GetUnitTableCellColor(dc, weapon, 12));
  std::snprintf(text, sizeof text, "%d", (int)(u16)w->fuel);
  CentredText(dc, 422, 104, 457, 118, text);
  // The sentence builders return shared buffers, so each text is drawn before its builder is
  // called again.
  DrawTextAt(dc, 122, 124, FormatWeaponAbilityText(w->abilityFlags, weapon), 12, 1, RGB(0, 0, 0));
  DrawTextAt(dc, 122, 143, FormatWeaponSupplyText(w->supplyFlags), 12, 1, RGB(0, 0, 0));
  // One line serves two purposes: a carrier lists what may board it, and any other weapon lists
  // what it may board.
  DrawTextAt(dc, 60, 162,
             IsCargoCarrierClass(w->weaponClass) ? FormatWeaponCargoText(w->weaponClass, w->cargoCapacity)
                                                 : FormatWeaponBoardingText(w->boardFlags),
             12, 1, RGB(0, 0, 0));
  HPALETTE sheetPalette = nullptr;
  // Loaded once for the six ratings below and released after the loop. DrawWeaponRating accepts a
  // null sheet.
  HBITMAP sheet = LoadBitmapResourceWithPalette(kRatingSheetId, &sheetPalette);
  static const int kRows[3] = {210, 229, 248};
  for (int t = 0; t < 3; t++) {
    int y = kRows[t];
    DrawWeaponRating(dc, 110, y - 1, w->arms[t].attack, 0, sheet);
    // 255 means no range and is shown as a dash, the same convention as in
    // FormatWeaponRatingValue.
    if (w->arms[t].range == 255) {
      std::snprintf(text, sizeof text, "-");
    } else {
      std::snprintf(text, sizeof text, "%d", w->arms[t].range);
    }
    CentredText(dc, 210, y, 284, y + 14, text);
    CentredText(dc, 286, y, 362, y + 14, LoadStringShort(w->arms[t].type ? 22902 : 22903));
    DrawWeaponRating(dc, 364, y - 1, w->arms[t].defence, 1, sheet);
  }
  DeleteBitmapAndPalette(sheet, sheetPalette);
}

// The button's picture, stretched over it: the arrow points on to the transformed form while the
// weapon's own form is shown, back while the transformed one is.
void DrawTransformButton(const DRAWITEMSTRUCT* draw, const DetailsState* state) {
  // A change of focus alters nothing in the picture, so no redraw is needed.
  if (draw->itemAction == ODA_FOCUS) return;
  // The own form uses 8972, 8973 pushed and 8974 disabled; the transformed form uses 8969, 8970
  // and 8971. Pushed wins when both states are set.
  int id = kTransformPicture + (state && state->transformed ? 0 : 3);
  if (draw->itemState & ODS_SELECTED) id += 1;
  else if (draw->itemState & ODS_DISABLED) id += 2;
  HBITMAP picture = LoadBitmapResourceWithPalette(id, nullptr);
  if (!picture) return;
  HDC memory = CreateCompatibleDC(draw->hDC);
  if (memory) {
    HGDIOBJ old = SelectObject(memory, picture);
    RealizeGamePalette(draw->hDC);
    // COLORONCOLOR drops surplus pixels and doesn't blend them, which keeps the picture's own
    // colours when the button has another size.
    SetStretchBltMode(draw->hDC, COLORONCOLOR);
    const RECT& r = draw->rcItem;
    StretchBlt(draw->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, 0, 0, kTransformPictureWidth,
               kTransformPictureHeight, SRCCOPY);
    // A bitmap can't be deleted while it is selected into a DC, so the old one goes back before
    // DeleteObject.
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  DeleteObject(picture);
}

// The client is the page; the two buttons sit in its free bottom-right corner.
void PlaceDetailsControls(HWND dialog) {
  // Starts from the wanted client size and adds the frame and caption for the dialog's actual
  // styles, so the page picture fits the client exactly.
  RECT outer = {0, 0, kDetailsWidth, kDetailsHeight};
  AdjustWindowRectEx(&outer, (DWORD)GetWindowLongPtrA(dialog, GWL_STYLE), FALSE,
                     (DWORD)GetWindowLongPtrA(dialog, GWL_EXSTYLE));
  SetWindowPos(dialog, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
  MoveWindow(GetDlgItem(dialog, kTransformId), 330, kDetailsHeight - 32, kTransformPictureWidth,
             kTransformPictureHeight, TRUE);
  MoveWindow(GetDlgItem(dialog, kOkId), 402, kDetailsHeight - 32, 60, kTransformPictureHeight, TRUE);
  RECT window;
  GetWindowRect(dialog, &window);
  int width = window.right - window.left, height = window.bottom - window.top;
  // Centred by the outer size measured after resizing. On a screen smaller than the dialog, the
  // position stays at 0 so the top-left corner can be reached.
  int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  SetWindowPos(dialog, nullptr, x > 0 ? x : 0, y > 0 ? y : 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

}  // namespace

// The row picks the icon's line on the sheet: 0 for attack, 1 for defence. A value of 45 takes the
// icon at offset 16 and prints "45". Without a sheet only the number appears.
void DrawWeaponRating(HDC dc, int x, int y, int value, int row, HBITMAP sheet) {
  int column = GetWeaponRatingColumn(value);
  if (sheet) BlitBitmapPart(dc, x + 23, y, sheet, column, row * 16, 16, 16);
  char text[8], shown[8];
  FormatWeaponRatingValue(value, text);
  // Pads to two characters so that one-digit values and the dash line up under two-digit ones.
  std::snprintf(shown, sizeof shown, "%2s", text);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  DrawTextAt(dc, x + 55, y + 2, shown, 12, 1, RGB(0, 0, 0));
  SetBkMode(dc, oldMode);
}

void DrawWeaponDetails(HDC dc, int nation, int weapon) { DrawWeaponDetailsAt(dc, nation, weapon); }

// The state is null until WM_INITDIALOG, although Windows sends some messages earlier, and null
// again after WM_DESTROY. That is why the cases test it.
INT_PTR CALLBACK WeaponDetailsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DetailsState* state = (DetailsState*)GetWindowLongPtrA(dialog, DWLP_USER);
  switch (message) {
    case WM_INITDIALOG: {
      state = new DetailsState;
      state->weapon = state->shown = (int)lParam;
      int nation = GetDisplayCountry();
      // Decided once for the weapon the dialog was opened for, so the icon's nation stays the same
      // when the transformed form is shown.
      state->nation = IsWeaponInProductionLists(nation, state->weapon) ? nation : 5;
      state->transformed = 0;
      state->pagePalette = nullptr;
      state->page = LoadBitmapResourceWithPalette(kDetailsPageId, &state->pagePalette);
      // Stored before the controls are changed, since resizing and enabling can send messages back
      // to this procedure that read it.
      SetWindowLongPtrA(dialog, DWLP_USER, (LONG_PTR)state);
      const WeaponRecord* w = GetWeapon(state->weapon);
      // The button works only for weapons with the transform flag; for others it is disabled and
      // shows the greyed picture.
      EnableWindow(GetDlgItem(dialog, kTransformId), w && (w->abilityFlags & kAbilityTransforms));
      PlaceDetailsControls(dialog);
      return TRUE;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(dialog, &ps);
      // The page goes first because the values are drawn on top of it. If it failed to load, the
      // values are still drawn.
      if (state && state->page) DrawBitmapAt(dc, 0, 0, state->page, RGB(0, 0, 0), RGB(191, 191, 191));
      if (state) DrawWeaponDetails(dc, state->nation, state->shown);
      EndPaint(dialog, &ps);
      return TRUE;
    }
    case WM_DRAWITEM:
      if (wParam == kTransformId) {
        DrawTransformButton((const DRAWITEMSTRUCT*)lParam, state);
        return TRUE;
      }
      break;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kTransformId:
          if (state) {
            const WeaponRecord* w = GetWeapon(state->shown);
            // The next form comes from the weapon shown now, so two weapons that name each other
            // as target alternate with each click. An invalid target leaves the dialog as it is.
            if (w && GetWeapon(w->transformTarget)) {
              state->transformed = !state->transformed;
              state->shown = w->transformTarget;
              InvalidateRect(dialog, nullptr, TRUE);
              // The button needs its own redraw because its arrow depends on the flag that has
              // just changed.
              InvalidateRect(GetDlgItem(dialog, kTransformId), nullptr, FALSE);
            }
          }
          return TRUE;
        case IDOK:
        case IDCANCEL:
        case kOkId: EndDialog(dialog, 0); return TRUE;
      }
      break;
    case WM_DESTROY:
      if (state) DeleteBitmapAndPalette(state->page, state->pagePalette);
      delete state;
      // Cleared so that messages arriving after WM_DESTROY find null and not the freed state.
      SetWindowLongPtrA(dialog, DWLP_USER, 0);
      break;
  }
  return FALSE;
}

int ShowWeaponDetails(HWND owner, int weapon) {
  if (!GetWeapon(weapon)) return 0;
  // The production dialog can already be running when this one opens. In that case the tool
  // windows are left alone, since enabling them at the end would do so while that dialog is still
  // open.
  int wrap = !IsProductionDialogRunning();
  if (wrap) EnableToolWindows(0, 1);
  // Modal: the call returns when the dialog has ended, so the tool windows are enabled again only
  // then.
  DialogBoxParamA(GetModuleHandleA(nullptr), "WeaponDetailsInfoDialogBox", owner, WeaponDetailsDlgProc, weapon);
  if (wrap) EnableToolWindows(1, 1);
  return 0;
}

int RegisterWeaponWindowClass() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WeaponWndProc;
  wc.cbWndExtra = 4;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(9006));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A stock brush belongs to the system and needs no release.
  wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
  wc.lpszClassName = kWeaponClass;
  return RegisterClassA(&wc) ? 1 : 0;
}

HWND CreateWeaponWindow(HWND mdiClient) {
  return CreateSlotMdiChild(mdiClient, kSlotWeapon, LoadStringShort(22904), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                            570, 360, "weaponInfo");
}

// Cases that break go on to DefMDIChildProcA, which an MDI child needs for its own handling of
// creation, destruction and activation. The others return their own result.
LRESULT CALLBACK WeaponWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if (OnWeaponCreate(window) < 0) return -1;
      break;
    case WM_DESTROY:
      // Saved first, while the window still has its position and size.
      SaveSlotPlacementOnDestroy(kSlotWeapon, window);
      // The rows go before the entries they refer to, so no row is left to be drawn from freed
      // memory.
      ClearListItems(window, kListId, 0);
      std::free(g_list.entries);
      g_list.entries = nullptr;
      g_list.count = 0;
      if (g_list.font) DeleteObject(g_list.font);
      for (HBRUSH& brush : g_list.rowBrushes) {
        if (brush) DeleteObject(brush);
        brush = nullptr;
      }
      g_list.font = nullptr;
      break;
    case WM_CLOSE:
      // The slot is marked closed before CloseWindowSlot is called. Returning 0 keeps the default
      // handling from closing the window a second time.
      SetWindowSlotState(kSlotWeapon, kSlotStateClosed);
      CloseWindowSlot(kSlotWeapon);
      return 0;
    case WM_MEASUREITEM: {
      MEASUREITEMSTRUCT* measure = (MEASUREITEMSTRUCT*)lParam;
      if (measure->CtlID != kListId) break;
      // Must be the height used in OnWeaponCreate, or the list would no longer hold a whole number
      // of rows.
      measure->itemHeight = kWeaponRowHeight;
      measure->itemWidth = 10;
      return TRUE;
    }
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* draw = (const DRAWITEMSTRUCT*)lParam;
      // The header buttons are told apart from the list by control type; DrawWeaponHeaderButton
      // checks the id range itself.
      if (draw->CtlType == ODT_BUTTON) DrawWeaponHeaderButton(window, draw);
      else if (draw->CtlID == kListId) DrawWeaponListItem(draw);
      return TRUE;
    }
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      if (id >= kWeaponHeaderFirst && id < kWeaponHeaderFirst + kWeaponColumns) {
        OnHeaderCommand(window, id);
        return 0;
      }
      // Selecting a row does nothing more; only a double click opens the details. The list box
      // reports it because of LBS_NOTIFY.
      if (id == kListId && HIWORD(wParam) == LBN_DBLCLK) {
        int weapon = SelectedWeapon(window);
        if (weapon >= 0) ShowWeaponDetails(window, weapon);
        return 0;
      }
      break;
    }
    case WM_PHASECHANGED:
      // In phase 1 the list returns to its opening order, by number and ascending. The set of
      // weapons isn't built again, but the redraw brings the production icons and colours up to
      // date.
      if (wParam == 1 && g_list.entries) {
        g_list.reverse = 0;
        g_list.current = kWeaponHeaderFirst;
        SortWeaponList(window);
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
      }
      return 1;
  }
  return DefMDIChildProcA(window, message, wParam, lParam);
}
