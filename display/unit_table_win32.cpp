// unit_table_win32.cpp -- the unit table window, its header bar, bottom bar and list.
//
// Design notes:
//  1. One table at a time: its entries, font and children live in this file. The rows' order is
//     the entries' order; each row's text is built by FormatUnitTableRow and split at its tabs
//     when the row is drawn.
//  2. The header cells are the column pictures 8725-8736 (the sort column's 8836-8847) and the
//     bottom bar's buttons the pictures 8716-8724, loaded for each draw.
//  3. The window snaps its size in WM_SIZE; a guard keeps the move it makes from snapping again.
#include "display/unit_table_win32.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/production_lists_win32.h"
#include "dialogs/unit_dialogs_win32.h"
#include "dialogs/unit_icons_win32.h"
#include "display/display_country.h"
#include "display/error_box.h"
#include "display/info_windows.h"
#include "display/slot_mdi_win32.h"
#include "display/unit_table.h"
#include "display/window_slots.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/selection.h"
#include "graphics/bmp_file_win32.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/string_table.h"

namespace {

// Runs the window that lists one nation's parties in an owner-drawn list box between a sort header
// and a button bar. g_table ties them together: row n of the list shows items[n], so a reordering
// of the entries must be followed by a refill. A refresh rereads the display country, rebuilds,
// sorts and refills; a header click just sorts and refills. The header reports to the table by
// WM_COMMAND, and mouse shortcuts on the list are posted to the bar like button presses. The
// classes must be registered before CreateUnitTable is called.
const char kTableClass[] = "ZrPartyWinClass";
const char kBarClass[] = "CodeDisp";
const char kHeaderClass[] = "SortMenuDisp";
enum {
  kListId = 30111,
  kCmdSortColumn = 1025,
  kCmdBarItems = 1026,
  kCmdBarUpdate = 1034,
  kButtonInfo = 20019,
  kButtonRename = 20020,
  kButtonSelect = 20021,
  kHeaderBarHeight = 24,
  kBottomBarHeight = 16,
  kStateStowedEntry = 25,
  kHeaderPicture = 8725,        // + column; the sort column's + 111 (8836)
  kSortedHeaderPicture = 8836,
  kBarButtonPicture = 8716,     // + button; pushed + 3, disabled + 6
  kCellTextMargin = 4,          // text stops this far left of a cell's right edge (its line is at - 2)
};
const COLORREF kSelectedRow = RGB(150, 224, 255);

// The table window owns items and font: OnUnitTableCreate makes them and OnUnitTableDestroy
// releases them. A null handle or pointer means "not created yet" or "already gone", and most
// functions test for it before acting.
struct TableState {
  UnitTableItem* items;
  HFONT font;
  HWND header, list, bar;
  int shownNation;
  int usedCount;
  int visibleRows;
  int sizing;
};
// shownNation and visibleRows start at 1, so party indices and scrolling have usable values before
// the first refresh and layout.
TableState g_table = {nullptr, nullptr, nullptr, nullptr, nullptr, 1, 0, 1, 0};

// The larger of the minimum and the font's height, measured on a screen DC. The list's item
// height, the snapping and the visible row count all come from here, so they must keep using the
// same font.
int RowHeight() {
  int height = kUnitTableMinRowHeight;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = g_table.font ? SelectObject(dc, g_table.font) : nullptr;
  TEXTMETRICA metrics;
  if (GetTextMetricsA(dc, &metrics) && metrics.tmHeight > height) height = metrics.tmHeight;
  // The font goes out of the DC before the DC is released, so that it can be deleted later.
  if (old) SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return height;
}

// Rebuilds the list from the entries in their present order. Top row and selection are kept by row
// number, not by party, so after a new sort the same row may show another party.
void FillUnitTableList() {
  HWND list = g_table.list;
  if (!list || !g_table.items) return;
  HWND parent = GetParent(list);
  int top = (int)SendMessageA(list, LB_GETTOPINDEX, 0, 0);
  int selected = (int)SendMessageA(list, LB_GETCURSEL, 0, 0);
  // Redrawing is off while forty rows are removed and added, which avoids flicker; the
  // invalidation at the end then paints the result once.
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  ClearListItems(parent, kListId, 0);
  for (int row = 0; row < kUnitTableRows; row++) {
    char text[160];
    int icon = 255;
    FormatUnitTableRow(g_table.shownNation, g_table.items[row], text, sizeof text, &icon);
    AddListItemWithData(parent, kListId, text, icon, 0, 0, 0);
  }
  SendMessageA(list, LB_SETTOPINDEX, top > 0 ? top : 0, 0);
  // LB_GETCURSEL gives -1 when nothing is selected, and then no selection is restored.
  if (selected >= 0) SendMessageA(list, LB_SETCURSEL, selected, 0);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, FALSE);
  g_table.usedCount = CountUsedUnitTableItems(g_table.items);
}

void RefreshUnitTable() {
  if (!g_table.items) return;
  g_table.shownNation = GetDisplayCountry();
  // Building resets the entries to slot order, so the sort must follow it and the list can be
  // filled last.
  BuildUnitTableItems(g_table.shownNation, g_table.items);
  SortUnitTableItems(g_table.shownNation, g_table.items, GetUnitTableSortColumn());
  FillUnitTableList();
}

// The shown nation's party of the selected row; 255 (with a beep) for an empty row.
int GetSelectedTableUnit() {
  if (!g_table.items || !g_table.list) return 255;
  int row = (int)SendMessageA(g_table.list, LB_GETCURSEL, 0, 0);
  // A list without a selection gives row -1 and ends here as well.
  if (row < 0 || row >= kUnitTableRows || g_table.items[row].weapon == 255 || g_table.shownNation < 1 ||
      g_table.shownNation > 4) {
    MessageBeep(0);
    return 255;
  }
  // Slot 5 of nation 2 is party 45.
  return (g_table.shownNation - 1) * kPartySlotsPerNation + g_table.items[row].slot;
}

void ScrollRowIntoView(int row) {
  if (!g_table.list || row < 0) return;
  int top = (int)SendMessageA(g_table.list, LB_GETTOPINDEX, 0, 0);
  // A row already in view leaves the list alone; otherwise it becomes the top row. With top 10 and
  // 8 visible rows, rows 10 to 17 do not scroll.
  if (row < top || row >= top + g_table.visibleRows) SendMessageA(g_table.list, LB_SETTOPINDEX, row, 0);
}

// ---- Drawing a row ----

void DrawField(HDC dc, int left, int top, int right, int bottom, const char* text, int length, int align) {
  RECT r = {left, top, right, bottom};
  // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in a
  // name from being drawn as an underline.
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  format |= align == 2 ? DT_RIGHT : align == 1 ? DT_CENTER : DT_LEFT;
  DrawTextA(dc, text, length, &r, format);
}

// Reads the flags directly, with "acted" first: a stored party that has acted is red.
COLORREF StateColour(int party) {
  const PartyRecord* p = GetParty(party);
  if (!p) return RGB(0, 0, 0);
  if (p->flags & kPartyActed) return RGB(255, 0, 0);
  if (p->flags & (kPartyStored | kPartyStoredReplenishing)) return PALETTEINDEX(kStateStowedEntry);
  return RGB(0, 0, 0);
}

void DrawUnitTableColumns(HDC dc, const RECT& item, const char* text) {
  HGDIOBJ oldFont = g_table.font ? SelectObject(dc, g_table.font) : nullptr;
  // The dotted line splits the coordinate column (x 93, width 48) into its x and y halves.
  int dotX = 93 + 24 - 2;
  HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, dotted);
  MoveToEx(dc, dotX, item.top, nullptr);
  LineTo(dc, dotX, item.bottom);
  // A pen must be out of the DC before it is deleted.
  SelectObject(dc, oldPen);
  DeleteObject(dotted);
  int party = 255;
  const char* field = text;
  for (int c = 0; c < kUnitTableColumns; c++) {
    const UnitTableColumn* column = GetUnitTableColumn(c);
    // Column 6 (x 410, width 32) has its line at 440 and its text ends at 438.
    int x = column->x, line = x + column->width - 2, right = x + column->width - kCellTextMargin;
    MoveToEx(dc, line, item.top, nullptr);
    LineTo(dc, line, item.bottom);
    // The icon column gets its line but takes no field, because the row text has none for it;
    // reading one here would shift the later columns by one.
    if (c == kUnitTableIconColumn) continue;
    const char* end = std::strchr(field, '\t');
    int length = end ? (int)(end - field) : (int)std::strlen(field);
    if (c == 0) {
      // The party is found from the row's own first field, which counts from 1. An empty row has a
      // number too, so the weapon test below decides whether the row is used.
      int slot = std::atoi(field) - 1;
      if (slot >= 0 && slot < kPartySlotsPerNation && g_table.shownNation >= 1 && g_table.shownNation <= 4)
        party = (g_table.shownNation - 1) * kPartySlotsPerNation + slot;
    }
    bool used = party != 255 && GetParty(party) && GetParty(party)->weapon != 255;
    COLORREF previous = GetTextColor(dc);
    if (used && c == 2) SetTextColor(dc, StateColour(party));
    // A value without a warning gets the DC's current colour back, so the colour must be restored
    // after each cell or a red strength would colour the cells after it.
    if (used && (c == 6 || c == 8 || c == 9)) SetTextColor(dc, GetUnitTableCellColor(dc, party, c));
    // The field is two characters, a space and two characters, so y starts at offset 3. Each part
    // is centred in its own half of the column.
    if (c == kUnitTableCoordColumn && length >= 5) {
      int half = column->width / 2;
      DrawField(dc, x, item.top, x + half - 1, item.bottom, field, 2, 1);
      DrawField(dc, x + half, item.top, right, item.bottom, field + 3, 2, 1);
    } else {
      DrawField(dc, x, item.top, right, item.bottom, field, length, column->align);
    }
    SetTextColor(dc, previous);
    if (!end) break;
    field = end + 1;
  }
  if (oldFont) SelectObject(dc, oldFont);
}

void DrawUnitTableItem(const DRAWITEMSTRUCT* draw) {
  if (draw->CtlID != kListId) return;
  // A list box reports item -1 when it has no items but needs its focus shown; there is no text or
  // data to fetch then.
  if (draw->itemID == (UINT)-1) {
    DrawFocusRect(draw->hDC, &draw->rcItem);
    return;
  }
  if (draw->itemAction == ODA_FOCUS && !(draw->itemState & ODS_FOCUS)) {
    DrawFocusRect(draw->hDC, &draw->rcItem);
    return;
  }
  HDC dc = draw->hDC;
  // Done before drawing because PALETTEINDEX colours refer to the palette selected in the DC.
  RealizeGamePalette(dc);
  COLORREF background = (draw->itemState & ODS_SELECTED) ? kSelectedRow : RGB(255, 255, 255);
  COLORREF oldBack = SetBkColor(dc, background);
  COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  // With an opaque background in the row's colour the text cells match the filled row. The three
  // old settings are put back at the end, as the DC belongs to the list box.
  int oldMode = SetBkMode(dc, OPAQUE);
  HBRUSH brush = CreateSolidBrush(background);
  FillRect(dc, &draw->rcItem, brush);
  DeleteObject(brush);
  char text[200] = "";
  int length = (int)SendMessageA(draw->hwndItem, LB_GETTEXTLEN, draw->itemID, 0);
  // The reported length excludes the terminator, so it must stay below the buffer size. A failed
  // or oversized text leaves the row text empty.
  if (length > 0 && length < (int)sizeof text) SendMessageA(draw->hwndItem, LB_GETTEXT, draw->itemID, (LPARAM)text);
  LRESULT data = SendMessageA(draw->hwndItem, LB_GETITEMDATA, draw->itemID, 0);
  if (data != 0 && data != LB_ERR) {
    const ListItemData* item = (const ListItemData*)data;
    // Code 255 marks an empty slot and draws no icon.
    if (item->iconCode != 255)
      DrawSmallUnitIcon(dc, GetUnitTableColumn(1)->x + 3, draw->rcItem.top + 1, item->iconCode, g_table.shownNation);
  }
  DrawUnitTableColumns(dc, draw->rcItem, text);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
}

// ---- Layout ----

void LayoutUnitTable(HWND window, int x, int y, int width, int height) {
  // MoveWindow sends WM_SIZE before it returns, which leads back here; the guard ends that inner
  // call.
  if (g_table.sizing) return;
  g_table.sizing = 1;
  int scroll = GetSystemMetrics(SM_CXVSCROLL);
  int rowHeight = RowHeight();
  width = SnapUnitTableWidth(width, scroll);
  height = SnapUnitTableHeight(height, rowHeight);
  RECT outer = {0, 0, width, height};
  // Snapping works on the client size while MoveWindow wants the outer size, so borders and
  // caption are added in between.
  AdjustWindowRectEx(&outer, (DWORD)GetWindowLongPtrA(window, GWL_STYLE), FALSE,
                     (DWORD)GetWindowLongPtrA(window, GWL_EXSTYLE));
  RECT now;
  GetWindowRect(window, &now);
  int outerWidth = outer.right - outer.left, outerHeight = outer.bottom - outer.top;
  if (now.right - now.left != outerWidth || now.bottom - now.top != outerHeight)
    MoveWindow(window, x, y, outerWidth, outerHeight, TRUE);
  RECT client;
  // Read again after the move, because the window may not have taken exactly the size asked for.
  GetClientRect(window, &client);
  int h = client.bottom;
  if (g_table.header) MoveWindow(g_table.header, 0, 0, client.right, kHeaderBarHeight, TRUE);
  // The list holds whole rows between the header bar and the bottom bar, which ends at the
  // client's bottom edge.
  const int listHeight = h - kHeaderBarHeight - kBottomBarHeight;
  if (g_table.bar) MoveWindow(g_table.bar, 0, h - kBottomBarHeight, client.right, kBottomBarHeight, TRUE);
  if (g_table.list) MoveWindow(g_table.list, 0, kHeaderBarHeight, client.right, listHeight > 0 ? listHeight : 0, TRUE);
  // The 24 and 16 pixels of the bars are the 40 that SnapUnitTableHeight leaves out: a client
  // height of 220 gives a list of 180, ten rows of 18.
  g_table.visibleRows = listHeight > 0 ? listHeight / rowHeight : 1;
  if (g_table.visibleRows < 1) g_table.visibleRows = 1;
  g_table.sizing = 0;
}

void OnUnitTableSize(HWND window, WPARAM kind) {
  if (kind == SIZE_MINIMIZED || kind == SIZE_MAXIMIZED) return;
  RECT r, client;
  GetWindowRect(window, &r);
  GetClientRect(window, &client);
  POINT p = {r.left, r.top};
  // MoveWindow places a child window in its parent's coordinates, while GetWindowRect answers in
  // screen coordinates.
  ScreenToClient(GetParent(window), &p);
  LayoutUnitTable(window, p.x, p.y, client.right, client.bottom);
}

void OnUnitTableMinMax(HWND window, MINMAXINFO* info) {
  HWND client = GetParent(window);
  RECT mdi = {0, 0, 800, 600};
  if (client) GetClientRect(client, &mdi);
  int frameX = GetSystemMetrics(SM_CXSIZEFRAME), frameY = GetSystemMetrics(SM_CYSIZEFRAME);
  int caption = GetSystemMetrics(SM_CYCAPTION), scroll = GetSystemMetrics(SM_CXVSCROLL);
  int rowHeight = RowHeight();
  RECT r;
  GetWindowRect(window, &r);
  POINT p = {r.left, r.top};
  if (client) ScreenToClient(client, &p);
  info->ptMaxPosition.x = p.x + frameX;
  info->ptMaxPosition.y = frameY;
  info->ptMaxSize.x = mdi.right;
  info->ptMaxSize.y = mdi.bottom;
  // The smallest width ends at the right edge of the name column.
  info->ptMinTrackSize.x = kUnitTableNameColumnEnd + 2 * frameX + scroll;
  info->ptMinTrackSize.y = 5 * rowHeight + 2 * frameY + caption + 42;
  info->ptMaxTrackSize.x = kUnitTableWidth + 2 * frameX + scroll;
  int maxHeight = kUnitTableRows * rowHeight + 2 * frameY + caption + 42;
  // Forty rows at most, but no taller than the MDI client area.
  info->ptMaxTrackSize.y = maxHeight < mdi.bottom ? maxHeight : mdi.bottom;
}

// ---- The header bar ----

void PaintSortHeader(HWND header) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(header, &ps);
  RECT client;
  GetClientRect(header, &client);
  for (int c = 0; c < kUnitTableColumns; c++) {
    const UnitTableColumn* column = GetUnitTableColumn(c);
    // A column that does not fit whole is not drawn; the hit test uses the same rule, so an
    // undrawn cell cannot be clicked.
    if (column->x + column->width > client.right) continue;
    // Column 3 shows picture 8728, or 8839 when it is the sort column.
    int picture = (c == GetUnitTableSortColumn() ? kSortedHeaderPicture : kHeaderPicture) + c;
    DrawBitmapResource(dc, picture, column->x, kUnitTableHeaderTop);
  }
  EndPaint(header, &ps);
}

LRESULT CALLBACK SortHeaderWndProc(HWND header, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: PaintSortHeader(header); return 0;
    case WM_LBUTTONDOWN: {
      RECT client;
      GetClientRect(header, &client);
      int column = HitTestUnitTableHeader((short)LOWORD(lParam), (short)HIWORD(lParam), client.right);
      if (column < 0) return 0;
      // The click must be recorded before the table is told: the command carries the column, but
      // the comparison reads the direction from the stored state.
      ClickUnitTableSortColumn(column);
      InvalidateRect(header, nullptr, FALSE);
      UpdateWindow(header);
      SendMessageA(GetParent(header), WM_COMMAND, kCmdSortColumn, column);
      return 0;
    }
  }
  return DefWindowProcA(header, message, wParam, lParam);
}

// ---- The bottom bar ----

void UpdateBarButtons(HWND bar) {
  int row = g_table.list ? (int)SendMessageA(g_table.list, LB_GETCURSEL, 0, 0) : -1;
  // With no selection the row is -1 and the three buttons are disabled, as they are on an empty
  // row.
  bool used = g_table.items && row >= 0 && row < kUnitTableRows && g_table.items[row].weapon != 255;
  for (int id = kButtonInfo; id <= kButtonSelect; id++) EnableWindow(GetDlgItem(bar, id), used);
  InvalidateRect(bar, nullptr, TRUE);
}

void PaintUnitTableBar(HWND bar) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(bar, &ps);
  DrawLine(dc, 2, 2, 88, 2, PS_SOLID, 1, RGB(0, 0, 0));
  DrawLine(dc, 2, 2, 2, 15, PS_SOLID, 1, RGB(0, 0, 0));
  DrawLine(dc, 2, 15, 88, 15, PS_SOLID, 1, RGB(255, 255, 255));
  DrawLine(dc, 88, 2, 88, 16, PS_SOLID, 1, RGB(255, 255, 255));
  char text[40];
  // The count dates from the last FillUnitTableList, so the bar has to be repainted after a refill
  // to show a new one.
  std::snprintf(text, sizeof text, "%s  %2d/40", LoadStringShort(22865), g_table.usedCount);
  disptext(dc, 4, 3, text, 12, 0, 1);
  EndPaint(bar, &ps);
}

// The button's picture: normal, pushed (+ 3) or disabled (+ 6).
void DrawBarButton(const DRAWITEMSTRUCT* draw) {
  int button = (int)draw->CtlID - kButtonInfo;
  // Focus changes are ignored, since the pictures have no separate look for them.
  if (draw->CtlType != ODT_BUTTON || button < 0 || button > 2 || draw->itemAction == ODA_FOCUS) return;
  // Button 1 is picture 8717, pushed 8720 and disabled 8723.
  int picture = kBarButtonPicture + button;
  if (draw->itemState & ODS_SELECTED) picture += 3;
  else if (draw->itemState & ODS_DISABLED) picture += 6;
  DrawBitmapResource(draw->hDC, picture, draw->rcItem.left, draw->rcItem.top);
}

// Compares the slot alone, so party 45 and party 5 find the same row: the caller must know that
// the unit belongs to the shown nation. It must also rule out 255, which would be taken for slot
// 15.
int RowOfUnit(int unit) {
  if (!g_table.items) return -1;
  for (int row = 0; row < kUnitTableRows; row++)
    if (g_table.items[row].slot == unit % kPartySlotsPerNation) return row;
  return -1;
}

// Serves both the bar's buttons and the list's mouse shortcuts. The unit is taken from the
// selected row before a dialog opens, so later changes to the rows or the selection do not change
// which party is meant.
void OnBarCommand(HWND bar, int id) {
  HWND table = GetParent(bar);
  int unit = GetSelectedTableUnit();
  if (unit == 255) return;
  int row = RowOfUnit(unit);
  const PartyRecord* p = GetParty(unit);
  switch (id) {
    case kButtonInfo:
      ScrollRowIntoView(row);
      ShowPartyDetailsDialog(table, unit);
      break;
    case kButtonRename:
      if (ShowPartyNameConvDialog(table, unit)) {
        // A new name can change the order of the rows, so the table is rebuilt at once; the row is
        // then looked up again below instead of using the one found earlier.
        SendMessageA(table, WM_TOOLREFRESH, 1, 0);
        if (GetUnitInfoShownUnit() == unit && p) {
          SelectHex(p->x, p->y, 1);
          if (HWND info = GetSlotWindow(kSlotUnitInfo)) InvalidateRect(info, nullptr, FALSE);
        }
      }
      ScrollRowIntoView(RowOfUnit(unit));
      break;
    case kButtonSelect:
      if (row >= 0) SendMessageA(g_table.list, LB_SETCURSEL, row, 0);
      ScrollRowIntoView(row);
      if (p) {
        SelectHex(p->x, p->y, 1);
        ShowHexCursor(p->x, p->y, 1);
      }
      break;
  }
}

LRESULT CALLBACK UnitTableBarWndProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      HINSTANCE instance = GetModuleHandleA(nullptr);
      // Position 0, 0 is temporary: the WM_SIZE that follows the bar's creation sets the buttons
      // in place.
      for (int id = kButtonInfo; id <= kButtonSelect; id++)
        CreateWindowExA(0, "Button", LoadStringShort(22862 + id - kButtonInfo), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                        0, 0, 48, 16, bar, (HMENU)(INT_PTR)id, instance, nullptr);
      return 0;
    }
    case WM_SIZE: {
      int width = LOWORD(lParam), height = HIWORD(lParam);
      int y = (height - 16) / 2;
      // Distances from the right edge, in steps of 50 for buttons 48 wide. In a bar 293 wide they
      // stand at 133, 183 and 233.
      int offsets[3] = {160, 110, 60};
      for (int i = 0; i < 3; i++) MoveWindow(GetDlgItem(bar, kButtonInfo + i), width - offsets[i], y, 48, 16, TRUE);
      return 0;
    }
    case WM_PAINT: PaintUnitTableBar(bar); return 0;
    case WM_DRAWITEM: DrawBarButton((const DRAWITEMSTRUCT*)lParam); return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kCmdBarItems: g_table.items = (UnitTableItem*)lParam; return 0;
        case kCmdBarUpdate: UpdateBarButtons(bar); return 0;
        case kButtonInfo:
        case kButtonRename:
        case kButtonSelect: OnBarCommand(bar, LOWORD(wParam)); return 0;
      }
      break;
  }
  return DefWindowProcA(bar, message, wParam, lParam);
}

// ---- The list's mouse shortcuts ----

LRESULT CALLBACK UnitListSubclassProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  int command = 0;
  switch (message) {
    case WM_LBUTTONDBLCLK: command = kButtonSelect; break;
    case WM_RBUTTONDBLCLK: command = kButtonInfo; break;
    case WM_LBUTTONDOWN:
      // Shift is tested first, so Shift and Ctrl together count as Shift.
      if (wParam & MK_SHIFT) command = kButtonInfo;
      else if (wParam & (MK_CONTROL | MK_RBUTTON)) command = kButtonRename;
      break;
    case WM_RBUTTONDOWN:
      if (wParam & MK_LBUTTON) command = kButtonRename;
      break;
    case WM_DESTROY:
      ClearListItems(GetParent(list), kListId, 0);
      break;
  }
  // The list box handles the click first, so a left click has already selected its row when the
  // command is carried out.
  LRESULT result = CallOriginalProc(list, message, wParam, lParam);
  if (command && g_table.bar) {
    // The list box captures the mouse on a button press; the capture is given up so that a dialog
    // opened by the command receives the mouse.
    if (GetCapture() == list) ReleaseCapture();
    // Posted rather than sent, so the dialog opens after this mouse message has been finished.
    PostMessageA(g_table.bar, WM_COMMAND, command, 0);
  }
  return result;
}

// ---- The table ----

void CreateUnitTableChildren(HWND window) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  g_table.header = CreateWindowExA(0, kHeaderClass, "", WS_CHILD | WS_VISIBLE, 0, 0, kUnitTableWidth, kHeaderBarHeight,
                                   window, nullptr, instance, nullptr);
  // LBS_HASSTRINGS lets an owner-drawn list keep the row texts that drawing fetches with
  // LB_GETTEXT. LBS_NOINTEGRALHEIGHT leaves the height to the layout, and LBS_DISABLENOSCROLL
  // keeps the scroll bar visible, so the column widths can count on it.
  g_table.list = CreateWindowExA(0, "LISTBOX", "",
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                                     LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL,
                                 0, kHeaderBarHeight, kUnitTableWidth, 200, window, (HMENU)(INT_PTR)kListId, instance,
                                 nullptr);
  SubclassControl(g_table.list, UnitListSubclassProc);
  g_table.bar = CreateWindowExA(0, kBarClass, "", WS_CHILD | WS_VISIBLE, 0, 224, kUnitTableWidth, kBottomBarHeight,
                                window, nullptr, instance, nullptr);
}

LRESULT OnUnitTableCreate(HWND window) {
  // The font comes before the children because the list box asks for its item height while it is
  // being created, and RowHeight measures this font.
  g_table.font = CreateDisptextFont(16, 1);
  CreateUnitTableChildren(window);
  g_table.items = (UnitTableItem*)std::calloc(kUnitTableRows, sizeof(UnitTableItem));
  if (!g_table.items) {
    ShowErrorMessage("partyInfo", 121);
    // A result of -1 from WM_CREATE makes the creation of the window fail.
    return -1;
  }
  RefreshUnitTable();
  SendMessageA(g_table.bar, WM_COMMAND, kCmdBarItems, (LPARAM)g_table.items);
  // Row 0 can be selected only once the list is filled, and the bar is updated after that because
  // its buttons depend on the selected row.
  SendMessageA(g_table.list, LB_SETCURSEL, 0, 0);
  SendMessageA(g_table.bar, WM_COMMAND, kCmdBarUpdate, 0);
  // Comes last, when the children exist and can be laid out if the window changes size.
  RestoreWindowPlacement(window, kSlotUnitTable);
  return 0;
}

void OnUnitTableDestroy(HWND window) {
  // WM_DESTROY reaches the parent before its children, so the list still exists and can be emptied
  // here.
  if (g_table.list) ClearListItems(window, kListId, 0);
  SaveSlotPlacementOnDestroy(kSlotUnitTable, window);
  std::free(g_table.items);
  if (g_table.font) DeleteObject(g_table.font);
  // The nulls stop later messages to the children from using freed entries. The shown nation is
  // the one value carried over.
  g_table = TableState{nullptr, nullptr, nullptr, nullptr, nullptr, g_table.shownNation, 0, 1, 0};
}

void OnSortColumn(HWND, int column) {
  if (!g_table.items) return;
  SendMessageA(g_table.bar, WM_COMMAND, kCmdBarItems, (LPARAM)g_table.items);
  // The entries are sorted from their present order without being rebuilt, and the direction comes
  // from the stored sort state.
  SortUnitTableItems(g_table.shownNation, g_table.items, column);
  FillUnitTableList();
  InvalidateRect(g_table.bar, nullptr, TRUE);
  InvalidateRect(g_table.list, nullptr, FALSE);
  // The refill restored the old row number; a new order starts at the first row instead.
  SendMessageA(g_table.list, LB_SETCURSEL, 0, 0);
  SendMessageA(g_table.bar, WM_COMMAND, kCmdBarUpdate, 0);
}

void OnMaximizeCommand(HWND window) {
  // A minimised window is restored first, so that the move below applies to a normal window.
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  RECT mdi = {0, 0, 640, 480};
  GetClientRect(GetParent(window), &mdi);
  int frameY = GetSystemMetrics(SM_CYSIZEFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
  // Held to the MDI client, so that the bottom bar stays in sight.
  int height = mdi.bottom + 2 * frameY - caption + 48;
  // The window is enlarged without entering the maximised state, so the WM_SIZE this causes still
  // snaps it to columns and rows.
  MoveWindow(window, 0, 0, mdi.right, height < mdi.bottom ? height : mdi.bottom, TRUE);
}

}  // namespace

// Turns the portable colour kinds into GDI colours. Without a warning it answers the DC's current
// text colour, or black when there is no DC.
COLORREF GetUnitTableCellColor(HDC dc, int index, int column) {
  switch (GetUnitTableCellColour(index, column)) {
    case kCellColourRed: return RGB(255, 0, 0);
    case kCellColourAmber: return PALETTEINDEX(241);
    case kCellColourBlue: return RGB(0, 0, 255);
  }
  return dc ? GetTextColor(dc) : RGB(0, 0, 0);
}

void SelectUnitTableRow(HWND window, int unit) {
  if (unit == 255 || !g_table.list) return;
  // Needed because RowOfUnit compares slots only: another nation's party would select the row with
  // the same slot number.
  if ((int)GetPartyNation(unit) != g_table.shownNation) return;
  int row = RowOfUnit(unit);
  if (row >= 0) SendMessageA(g_table.list, LB_SETCURSEL, row, 0);
  // LB_SETCURSEL does not send LBN_SELCHANGE, so the bar has to be told of the new selection
  // directly.
  if (g_table.bar) SendMessageA(g_table.bar, WM_COMMAND, kCmdBarUpdate, 0);
  (void)window;
}

int RegisterUnitTableClasses() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = UnitTableWndProc;
  wc.cbWndExtra = 4;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(9003));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kTableClass;
  if (!RegisterClassA(&wc)) return 0;
  // The same structure is reused, so fields not set again carry over: the header bar inherits the
  // grey brush of the bottom bar. The first failure ends the registration with 0.
  wc.lpfnWndProc = UnitTableBarWndProc;
  wc.hIcon = nullptr;
  wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
  wc.lpszClassName = kBarClass;
  if (!RegisterClassA(&wc)) return 0;
  wc.lpfnWndProc = SortHeaderWndProc;
  wc.cbWndExtra = 2;
  wc.lpszClassName = kHeaderClass;
  return RegisterClassA(&wc) ? 1 : 0;
}

HWND CreateUnitTable(HWND mdiClient) {
  return CreateSlotMdiChild(mdiClient, kSlotUnitTable, LoadStringShort(22853), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                            CW_USEDEFAULT, nullptr);
}

LRESULT CALLBACK UnitTableWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if (OnUnitTableCreate(window) < 0) return -1;
      break;
    case WM_DESTROY: OnUnitTableDestroy(window); break;
    case WM_SIZE:
      // Minimised and maximised sizes are not snapped. The message still goes on to
      // DefMDIChildProcA, which needs WM_SIZE to manage MDI children.
      if (wParam != SIZE_MINIMIZED && wParam != SIZE_MAXIMIZED) OnUnitTableSize(window, wParam);
      break;
    case WM_SETFOCUS:
      if (g_table.list) SetFocus(g_table.list);
      return 0;
    case WM_CLOSE:
      // Returning 0 without the default handling leaves the closing to the slot functions; the
      // state is recorded before the slot is closed.
      SetWindowSlotState(kSlotUnitTable, kSlotStateClosed);
      CloseWindowSlot(kSlotUnitTable);
      return 0;
    case WM_GETMINMAXINFO: OnUnitTableMinMax(window, (MINMAXINFO*)lParam); return 0;
    case WM_SYSCOMMAND:
      if (IsMaximizeCommand(wParam)) {
        // Replaces the system's own maximising, which the size snapping would not follow.
        OnMaximizeCommand(window);
        return 0;
      }
      break;
    case WM_MEASUREITEM: {
      MEASUREITEMSTRUCT* measure = (MEASUREITEMSTRUCT*)lParam;
      if (measure->CtlID != kListId) break;
      // This arrives while the list box is being created, when g_table.list is still null, so only
      // the font may be relied on.
      measure->itemHeight = RowHeight();
      measure->itemWidth = 80;
      return TRUE;
    }
    case WM_DRAWITEM: DrawUnitTableItem((const DRAWITEMSTRUCT*)lParam); return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == kCmdSortColumn) {
        OnSortColumn(window, (int)lParam);
        return 0;
      }
      // Sent when the user changes the selection; selections made by the code update the bar
      // themselves.
      if (LOWORD(wParam) == kListId && HIWORD(wParam) == LBN_SELCHANGE) {
        SendMessageA(g_table.bar, WM_COMMAND, kCmdBarUpdate, 0);
        return 0;
      }
      break;
    case WM_TOOLREFRESH:
      RefreshUnitTable();
      if (g_table.bar) SendMessageA(g_table.bar, WM_COMMAND, kCmdBarUpdate, 0);
      // After a rebuild the selection moves to the party on the map's selected hex. When there is
      // none, or it belongs to another nation, the row number kept by the refill stands.
      SelectUnitTableRow(window, GetSelectedHex()->unit);
      return 0;
    case WM_PHASECHANGED:
      if (wParam == 1) {
        g_table.shownNation = GetDisplayCountry();
        SendMessageA(window, WM_TOOLREFRESH, 1, 0);
      }
      return 0;
  }
  return DefMDIChildProcA(window, message, wParam, lParam);
}
