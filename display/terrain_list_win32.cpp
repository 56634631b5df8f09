// terrain_list_win32.cpp -- the terrain list window: its legend and its owner-drawn columns.
//
// The list is a multi-column list box whose every item is one full-height column; the legend
// is an owner-drawn static control the window paints when the static asks.
#include "display/terrain_list_win32.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/error_box.h"
#include "display/icon_draw.h"
#include "display/slot_mdi_win32.h"
#include "display/terrain_list.h"
#include "display/window_slots.h"
#include "game/game_tables.h"
#include "graphics/bmp_file_win32.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/program_folder.h"
#include "graphics/string_table.h"

namespace {

// Shows the terrain catalogue as list box columns beside a legend whose rows line up with them.
// WM_CREATE builds both controls, loads the picture sheet and adds one item per terrain, whose
// text is the terrain code. The controls then ask their parent to draw them: WM_DRAWITEM goes
// either to the legend or to DrawTerrainListItem, which reads the code back and lets
// DrawTerrainColumn paint picture, name and values. The sheet is shared by all columns from
// creation until WM_DESTROY. Row heights are fixed numbers repeated in the legend, the columns and
// ListHeight, so they must change together.
const char kTerrainClass[] = "ZrTerrainWinClass";
enum { kLegendId = 21071, kListId = 24006, kIconHeight = 32 };

// Loaded in OnTerrainCreate and deleted at WM_DESTROY; while it is null the columns are drawn
// without a picture.
HBITMAP g_sheet = nullptr;
HPALETTE g_sheetPalette = nullptr;
// Must return a new font on each call or null, because DrawTerrainColumn deletes the font after
// use.
HFONT (*g_fontMaker)(int, int) = CreateDisptextFont;
// The font box stands until a font is made again: a box per painted column, and again at every
// repaint its own window causes, would never let the person answer.
int g_fontBoxShown = 0;

// The 32-pixel picture and fourteen 18-pixel rows (the name, five pairs of cost and defence, three
// site values) make 284 pixels; the height of the scroll bar comes on top.
int ListHeight() { return 14 * kTerrainListRowHeight + GetSystemMetrics(SM_CYHSCROLL) + 32; }

void HLine(HDC dc, int x1, int x2, int y) {
  MoveToEx(dc, x1, y, nullptr);
  LineTo(dc, x2, y);
}

void CentredText(HDC dc, int left, int top, int right, int bottom, const char* text) {
  // The text starts 3 pixels below the given top, which keeps it clear of the line above.
  RECT r = {left, top + 3, right, bottom};
  DrawTextA(dc, text, -1, &r, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

void DrawLegendCell(HDC dc, const RECT& cell, int index, int offset) {
  Rectangle(dc, cell.left, cell.top, cell.right, cell.bottom);
  // Each line in a buffer of its own: the string loaders share theirs.
  char text[12], second[12];
  GetTerrainLegendText(index, 0, text);
  GetTerrainLegendText(index, 1, second);
  if (index >= 1 && index <= 3) {
    disptext(dc, cell.left + 2, cell.top + 2, text, 12, 0, 1);
    disptext(dc, cell.left + 2, cell.top + 14, second, 12, 0, 1);
  } else if (index == 5 || index == 6) {
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    // The width is estimated as bytes times the average character width: 8 bytes of 6 pixels take
    // 48, so with a right edge of 109 the text starts 30 pixels in. A text too wide for that
    // starts at the cell's left edge.
    int x = cell.left + (cell.right - (int)std::strlen(text) * metrics.tmAveCharWidth) / 2;
    disptext(dc, x > cell.left ? x : cell.left, cell.top + offset, text, 12, 0, 1);
  } else if (index == 7) {
    disptext(dc, cell.left + 24, cell.top + offset, text, 12, 0, 1);
  } else {
    disptext(dc, cell.left + 2, cell.top + offset, text, 12, 0, 1);
  }
}

// Paints the row legend into `dc` over `client`, the legend control's client area. The legend
// is an owner-drawn static, so it paints in its own turn: drawn by the frame through a device
// context of its own, the static's own painting wiped it again.
void DrawTerrainListLegend(HDC dc, const RECT& client) {
  FillRect(dc, &client, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
  // The right half of the first five cells is split into two lines, which stand beside the cost
  // row and the defence row of a column. That is why these cells are 36 pixels high and the three
  // site cells only 18.
  int half = client.right / 2;
  HLine(dc, client.left, client.right - 2, client.top + 1);
  int left = client.left + 1, top = client.top + 2;
  // Transparent text leaves the cell frames and fills behind it visible.
  int oldMode = SetBkMode(dc, TRANSPARENT);
  for (int i = 0; i < 5; i++) {
    RECT cell = {left, top, client.right - 1, top + 36};
    DrawLegendCell(dc, cell, i, 11);
    MoveToEx(dc, left + half, top, nullptr);
    LineTo(dc, left + half, top + 36);
    HLine(dc, left + half, client.right - 1, top + 17);
    disptext(dc, left + half + 2, top + 2, LoadStringShort(22838), 12, 0, 1);
    disptext(dc, left + half + 2, top + 20, LoadStringShort(22839), 12, 0, 1);
    top += 36;
  }
  for (int i = 5; i < 8; i++) {
    RECT cell = {left, top, client.right - 1, top + 18};
    DrawLegendCell(dc, cell, i, 2);
    top += 18;
  }
  SetBkMode(dc, oldMode);
}

void DrawTerrainColumn(HDC dc, const RECT& r, int code) {
  RealizeGamePalette(dc);
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  int width = r.right - r.left;
  // Centres the 32-pixel picture: a column 60 wide gives 14. At 34 pixels or less it sits just
  // inside the left frame.
  int x0 = width <= 34 ? 1 : (width - 32) / 2;
  if (g_sheet) DrawTeraIconFromBitmap(dc, r.left + x0, r.top + 1, code, GetGameHeader()->nationInCharge, g_sheet);
  HLine(dc, r.left, r.right, r.top + 34);
  HFONT font = g_fontMaker(12, 1);
  if (!font) {
    if (!g_fontBoxShown) {
      // Set before the box opens, since a repaint while it stands comes back through this function
      // and must find the flag set.
      g_fontBoxShown = 1;
      ShowErrorMessage("CreateFont", 119);
    }
    return;
  }
  g_fontBoxShown = 0;
  int oldMode = SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, font);
  const TerrainRecord* table = GetTerrainTable();
  // One byte longer than the 16 copied and zeroed throughout, so the name ends properly, and is
  // empty without a table.
  char name[17] = "";
  if (table) CopyFieldText(name, table[code].name, 16);
  CentredText(dc, r.left, r.top + kIconHeight + 4, r.right, r.bottom, name);
  int y = r.top + kIconHeight + 18;
  // Grey fills only the cost rows; the defence rows keep the item's colour, so the two alternate
  // in shade.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
  char text[8];
  for (int m = 0; m < 5; m++) {
    Rectangle(dc, r.left, y + 2, r.right, y + 19);
    FormatTerrainCost(code, m, text);
    CentredText(dc, r.left, y, r.right, y + 18, text);
    y += 18;
    FormatTerrainDefence(code, m, text);
    CentredText(dc, r.left, y, r.right, y + 18, text);
    y += 18;
  }
  // Puts back the caller's colour brush, which the caller later takes out of the context and
  // deletes.
  SelectObject(dc, oldBrush);
  HLine(dc, r.left, r.right, y + 1);
  for (int row = 0; row < 3; row++) {
    FormatTerrainSiteValue(code, row, text);
    CentredText(dc, r.left, y, r.right, y + 18, text);
    if (row < 2) HLine(dc, r.left, r.right, y + 19);
    y += 18;
  }
  SelectObject(dc, oldFont);
  DeleteObject(font);
  SetBkMode(dc, oldMode);
}

void DrawTerrainListItem(const DRAWITEMSTRUCT* draw) {
  if (draw->CtlID != kListId) return;
  // An itemID of -1 comes from an empty list, which has no text to read.
  if (draw->itemID == (UINT)-1 || (draw->itemAction == ODA_FOCUS && !(draw->itemState & ODS_FOCUS))) {
    DrawFocusRect(draw->hDC, &draw->rcItem);
    return;
  }
  char text[8] = "";
  // The length excludes the terminator, so at most 7 characters fit. If the queries fail the text
  // stays empty, giving code 0, which the range test below turns away.
  if (SendMessageA(draw->hwndItem, LB_GETTEXTLEN, draw->itemID, 0) < (LRESULT)sizeof text)
    SendMessageA(draw->hwndItem, LB_GETTEXT, draw->itemID, (LPARAM)text);
  int code = std::atoi(text);
  if (code < kTerrainListFirst || code > kTerrainListLast) return;
  COLORREF colour = (draw->itemState & ODS_SELECTED) ? RGB(150, 224, 255) : RGB(255, 255, 255);
  HDC dc = draw->hDC;
  COLORREF oldBack = SetBkColor(dc, colour);
  COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  DrawTerrainColumn(dc, draw->rcItem, code);
  // The brush must leave the device context before it can be deleted.
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
}

LRESULT OnTerrainCreate(HWND window) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HWND legend = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 10, 10, 100, 80, window,
                                (HMENU)(INT_PTR)kLegendId, instance, nullptr);
  // Creating the list sends WM_MEASUREITEM to this window before the call returns, so the answer
  // there may not depend on anything set up later here. Without LBS_SORT the items keep the order
  // in which they are added; sorted as text, "10" would come before "2".
  HWND list = CreateWindowExA(0, "LISTBOX", "",
                              WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | LBS_DISABLENOSCROLL | LBS_MULTICOLUMN |
                                  LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED | LBS_NOTIFY,
                              120, 10, 400, 80, window, (HMENU)(INT_PTR)kListId, instance, nullptr);
  char path[300];
  std::snprintf(path, sizeof path, "%sterares.bmp", GetProgramFolder());
  g_sheet = LoadBitmapFileWithPalette(path, &g_sheetPalette);
  SendMessageA(list, LB_SETCOLUMNWIDTH, kTerrainListColumnWidth, 0);
  int h = ListHeight();
  RECT legendRect;
  GetClientRect(legend, &legendRect);
  int legendWidth = legendRect.right;
  // The legend starts 50 pixels below the list's top (10 + 32 + 18 against 10), level with the
  // first cost row, so no legend cell stands beside the picture and the name.
  MoveWindow(legend, 120 - legendWidth - 12, 10 + kIconHeight + 18, legendWidth + 10, h - kIconHeight - 33, TRUE);
  RECT listRect;
  GetClientRect(list, &listRect);
  // Fits the list to whole columns: a client width of 398 gives 396 / 60 = 6 columns, and a window
  // width of 362 with the two border pixels.
  int n = (listRect.right - 2) / kTerrainListColumnWidth;
  MoveWindow(list, 120, 10, kTerrainListColumnWidth * n + 2, h + GetSystemMetrics(SM_CYSIZEFRAME) - 2, TRUE);
  RestoreWindowPlacement(window, kSlotTerrainList);
  for (int i = kTerrainListFirst; i <= kTerrainListLast; i++) {
    char text[4];
    std::snprintf(text, sizeof text, "%d", i);
    LRESULT item = SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)text);
    // LB_ADDSTRING returns the new item's index or a negative error, which may not be used as an
    // index.
    if (item != LB_ERR && item != LB_ERRSPACE) SendMessageA(list, LB_SETITEMDATA, item, i);
  }
  SendMessageA(list, LB_SETCURSEL, 0, 0);
  return 0;
}

}  // namespace

int RegisterTerrainListClass() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = TerrainListWndProc;
  wc.cbWndExtra = 4;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(9007));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // The same grey as the legend's own fill, so the legend blends into the window.
  wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
  wc.lpszClassName = kTerrainClass;
  return RegisterClassA(&wc) ? 1 : 0;
}

HWND CreateTerrainListWindow(HWND mdiClient) {
  return CreateSlotMdiChild(mdiClient, kSlotTerrainList, LoadStringShort(22840), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                            530, 370, nullptr);
}

LRESULT CALLBACK TerrainListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Cases that break still reach DefMDIChildProcA, which an MDI child needs for its own
  // bookkeeping; WM_CREATE is one of them, so the result of OnTerrainCreate is not used.
  switch (message) {
    case WM_CREATE: OnTerrainCreate(window); break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The window draws nothing itself, but the update region must be validated or WM_PAINT would
      // keep coming.
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_MEASUREITEM: {
      MEASUREITEMSTRUCT* measure = (MEASUREITEMSTRUCT*)lParam;
      if (measure->CtlID != kListId) break;
      // An item as tall as the whole list leaves room for just one in each column.
      measure->itemHeight = ListHeight();
      measure->itemWidth = kTerrainListColumnWidth;
      return 1;
    }
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* draw = (const DRAWITEMSTRUCT*)lParam;
      if (draw->CtlID == kLegendId) DrawTerrainListLegend(draw->hDC, draw->rcItem);
      else DrawTerrainListItem(draw);
      return 1;
    }
    case WM_PHASECHANGED:
      if (wParam == 1) {
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        // The pictures are drawn for the nation in charge, so the columns are repainted when the
        // phase changes, and the selection returns to the first terrain.
        InvalidateRect(GetDlgItem(window, kListId), nullptr, FALSE);
        SendDlgItemMessageA(window, kListId, LB_SETCURSEL, 0, 0);
      }
      return 1;
    case WM_CLOSE:
      SetWindowSlotState(kSlotTerrainList, kSlotStateClosed);
      CloseWindowSlot(kSlotTerrainList);
      // Returning here keeps the default handler from closing the window itself; closing goes
      // through the slot functions.
      return 0;
    case WM_DESTROY:
      SaveSlotPlacementOnDestroy(kSlotTerrainList, window);
      DeleteBitmapAndPalette(g_sheet, g_sheetPalette);
      // The list still exists when its parent gets WM_DESTROY, so the cleared handle keeps a late
      // draw from using the deleted sheet.
      g_sheet = nullptr;
      g_sheetPalette = nullptr;
      break;
  }
  return DefMDIChildProcA(window, message, wParam, lParam);
}

void SetTerrainListFontMaker(HFONT (*maker)(int height, int gothic)) {
  g_fontMaker = maker ? maker : CreateDisptextFont;
  // Lets a failure of the new maker show its box even if the box had already been shown before.
  g_fontBoxShown = 0;
}
