// status_table_win32.cpp -- the status table window: its page buttons and the five pages.
//
// Design notes:
//  1. Every paint draws the whole page straight from the tables (nation site counts, the party
//     table, the turn statistics); the scales only grow while the window is open.
//  2. The page buttons are the pictures 8700-8704 (pressed 8708-8712), the row labels the two
//     columns of picture 8794, the territory shares are filled with the pattern brushes of
//     "amiair.bmp", "amisuf.bmp", "amisea.bmp" and "amicity.bmp" from the program folder; a
//     missing picture leaves its part undrawn.
#include "display/status_table_win32.h"

#include <cstdio>
#include <cstring>

#include "display/error_box.h"
#include "display/slot_mdi_win32.h"
#include "display/status_table.h"
#include "display/window_slots.h"
#include "game/game_tables.h"
#include "graphics/bmp_file_win32.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/program_folder.h"
#include "graphics/string_table.h"

namespace {

const char kStatusClass[] = "ZrProgressWinClass";
const char kPageBarClass[] = "ProgMenuDisp";
enum {
  // Sent by the page bar to its parent as the command, with the button's id in lParam.
  kCmdPage = 1034,
  kButtonWidth = 48,
  kButtonHeight = 20,
  kButtonY = 232,
  kPagePicture = 8700,         // + page; pressed 8708 + page
  kPressedPagePicture = 8708,
  kLabelsPicture = 8794,       // 80 x 198: site kinds in the left 40 pixels, unit groups in the right
};
// In the row order of GetTerritoryRowKind, as are the pattern files below: one row number picks
// the kind, the name and the brush.
const char* const kKindNames[4] = {"空軍基地", "陸軍基地", "海軍基地", "都市 "};
const char* const kPatternFiles[4] = {"amiair.bmp", "amisuf.bmp", "amisea.bmp", "amicity.bmp"};
// Indexed by nation number; entry 5 also serves numbers outside the range.
const COLORREF kNationColours[6] = {RGB(0, 0, 0),     RGB(0, 0, 255),   RGB(255, 0, 0),
                                    RGB(0, 170, 51),  RGB(255, 204, 0), RGB(0, 0, 0)};

// One shared set, so the code allows for one status table window at a time. OnStatusCreate fills
// in the handles and WM_DESTROY frees them; the scales and ppu are updated while painting.
struct StatusState {
  StatusScales scales;
  HFONT font;
  HBITMAP patterns[4];
  HPALETTE patternPalettes[4];
  HBITMAP labels;  // 8794
  HPALETTE labelsPalette;
  int ppu;  // pixels per unit of the last axis drawn
};
StatusState g_status = {};

// The caller owns the pen and must select it out of the device context before deleting it. On
// failure an error box is shown and the result is null.
HPEN NationPen(int nation) {
  HPEN pen = CreatePen(PS_SOLID, 1, kNationColours[nation >= 0 && nation <= 5 ? nation : 5]);
  if (!pen) ShowErrorMessage(kStatusClass, 118);
  return pen;
}

// LineTo leaves out the end point, so a line from x 204 to 207 colours 204, 205 and 206.
void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

void Text(HDC dc, int x, int y, const char* text, int height) { disptext(dc, x, y, text, height, 0, 1); }

void WhiteBox(HDC dc, int left, int top, int right, int bottom) {
  RECT r = {left, top, right, bottom};
  FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
}

void GreyBand(HDC dc, int left, int top, int right, int bottom) {
  RECT r = {left, top, right, bottom};
  FillRect(dc, &r, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
}

// The axis from x0 to x1 at y with its ticks and numbers; remembers the pixels per unit.
void DrawStatusAxis(HDC dc, int x0, int y, int x1, int maximum, int tickStep, int labelStep) {
  HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
  Line(dc, x0, y, x1 - 1, y);
  // Whole pixels per unit, rounded down but at least 1. The 201-pixel axis gives 4 for a maximum
  // of 50, 2 for 100 and 1 for 200.
  int ppu = maximum > 0 ? (x1 - x0) / maximum : 1;
  if (ppu < 1) ppu = 1;
  // Bars and lines are placed with this value, so the axis must be drawn before them in the same
  // paint.
  g_status.ppu = ppu;
  Text(dc, x0, y + 4, "0", 12);
  Line(dc, x0 + 1, y, x0 + 1, y + 4);
  int value = 0, sinceLabel = 0;
  // A tick gets a number once labelStep units have passed since the last one: with ticks every 5
  // and labels every 10, every second tick is numbered.
  for (int x = x0; x <= x1; x += tickStep * ppu) {
    Line(dc, x, y, x, y + 4);
    if (sinceLabel >= labelStep && value > 0) {
      char text[12];
      std::snprintf(text, sizeof text, "%d", value);
      // Shifts the number left by about half its width, by its count of digits, to centre it under
      // the tick.
      Text(dc, x - (value >= 100 ? 12 : value >= 10 ? 6 : 4), y + 4, text, 12);
      // A second line beside the first makes a numbered tick two pixels wide.
      Line(dc, x + 1, y, x + 1, y + 4);
      sinceLabel = 0;
    }
    value += tickStep;
    sinceLabel += tickStep;
    // With a step of zero or less x would never pass x1 and the loop would not end.
    if (tickStep <= 0) break;
  }
  SelectObject(dc, old);
}

// One column of the labels picture (sx 0 sites, 40 groups) at (x, y).
void DrawRowLabels(HDC dc, int x, int y, int sx, int height) {
  if (g_status.labels) BlitBitmapPart(dc, x, y, g_status.labels, sx, 0, 40, height);
}

void DrawDottedEdge(HDC dc, int x, int top) {
  HPEN pen = CreatePen(PS_DOT, 1, RGB(170, 170, 170));
  HGDIOBJ old = SelectObject(dc, pen);
  Line(dc, x, top, x, 202);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Must run before the page's data is drawn: its boxes would cover the bars and lines, and it
// settles the scales and ppu that place them.
void DrawStatusFrame(HDC dc, int page, int turn) {
  if (page == kStatusPageTerritory) {
    WhiteBox(dc, 43, 70, 249, 203);
    WhiteBox(dc, 43, 206, 249, 226);
    GreyBand(dc, 43, 103, 244, 137);
    GreyBand(dc, 43, 169, 244, 203);
    DrawRowLabels(dc, 3, 70, 0, 132);
    // Grown before the axis is drawn, so that the axis and the bars of this paint share one scale.
    GrowSiteAxis(&g_status.scales);
    DrawStatusAxis(dc, 43, 206, 244, g_status.scales.siteMax, g_status.scales.siteTick, g_status.scales.siteLabel);
    DrawDottedEdge(dc, 243, 70);
  } else if (page == kStatusPageMilitary) {
    WhiteBox(dc, 43, 3, 249, 203);
    WhiteBox(dc, 43, 205, 249, 225);
    GreyBand(dc, 43, 36, 244, 70);
    GreyBand(dc, 43, 102, 244, 136);
    GreyBand(dc, 43, 168, 244, 203);
    DrawRowLabels(dc, 3, 3, 40, 198);
    // This axis is fixed at 40 and takes nothing from the scales; it gives 5 pixels per party, so
    // 8 parties make a bar of 40 pixels.
    DrawStatusAxis(dc, 43, 205, 244, 40, 5, 10);
    DrawDottedEdge(dc, 243, 3);
  } else {
    WhiteBox(dc, 3, 3, 249, 203);
    WhiteBox(dc, 3, 205, 209, 225);
    // Chosen before valueTop is read below; otherwise the numbers would belong to the page or turn
    // painted before.
    ChooseStatusGraphScale(&g_status.scales, page, turn);
    // GetStatusStatistic gives income in hundreds, so the numbers are multiplied back: a top of
    // 400 is written as 40000.
    int top = g_status.scales.valueTop, multiplier = page == kStatusPageIncome ? 100 : 1;
    char text[16];
    std::snprintf(text, sizeof text, "%d", top * multiplier);
    Text(dc, 205, 3, text, 12);
    std::snprintf(text, sizeof text, "%d", top / 2 * multiplier);
    Text(dc, 205, 103, text, 12);
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
    // The two marks lie 100 pixels apart, half of kStatusPlotHeight, to match the top and half-top
    // values beside them.
    Line(dc, 204, 7, 207, 7);
    Line(dc, 204, 107, 207, 107);
    SelectObject(dc, old);
    Text(dc, 205, 191, LoadStringShort(page == kStatusPageIncome ? 22919 : 22871), 12);
    DrawStatusAxis(dc, 3, 205, 204, g_status.scales.turnMax, g_status.scales.turnTick, g_status.scales.turnLabel);
    DrawDottedEdge(dc, 203, 3);
  }
}

// A bar is three coloured rows with a black row below and a black right edge, four pixels high in
// all. A count of 0 gives x1 equal to x0 and leaves no mark.
void DrawStatusBar(HDC dc, int x0, int y, int x1, int nation) {
  HPEN pen = NationPen(nation);
  if (!pen) return;
  HGDIOBJ old = SelectObject(dc, pen);
  for (int i = 0; i < 3; i++) Line(dc, x0, y + i, x1, y + i);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  Line(dc, x0, y + 3, x1, y + 3);
  if (x1 != x0) Line(dc, x1, y + 1, x1, y + 4);
  // The old pen goes back first, because a pen still selected into a device context must not be
  // deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void DrawLineForNation(HDC dc, int page, int nation, int turn) {
  int last = GetStatusLastTurn(nation, turn);
  // A line needs two points, so a nation with turn 0 alone, or none, draws nothing.
  if (last < 1) return;
  HPEN pen = NationPen(nation);
  if (!pen) return;
  HGDIOBJ old = SelectObject(dc, pen);
  int top = g_status.scales.valueTop, ppu = g_status.ppu;
  int previous = ScaleStatusValue(GetStatusStatistic(page, nation, 0), top);
  for (int i = 1; i <= last; i++) {
    int value = ScaleStatusValue(GetStatusStatistic(page, nation, i), top);
    // Turn 0 lies at x 3 and the value 0 at y 201. With 4 pixels per turn, turn 10 lies at x 43,
    // and a scaled value of 150 at y 51.
    Line(dc, 3 + (i - 1) * ppu, 201 - previous, 3 + i * ppu, 201 - value);
    previous = value;
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

void DrawLinePage(HDC dc, int page, int turn) {
  for (int n = 1; n <= kNationCount; n++)
    if (IsStatusNationInPlay(n)) DrawLineForNation(dc, page, n, turn);
  // The nation in charge is drawn a second time so that its line lies on top where lines cross.
  int current = GetGameHeader()->nationInCharge;
  if (IsStatusNationInPlay(current)) DrawLineForNation(dc, page, current, turn);
}

void DrawMilitaryPage(HDC dc) {
  for (int n = 1; n <= kNationCount; n++) {
    if (!IsStatusNationInPlay(n)) continue;
    int counts[kStatusGroupCount];
    CountUnitsByGroup(n, counts);
    // Groups are 33 pixels apart and nations 6 within a group, so group 2 of nation 3 starts at y
    // 9 + 66 + 12 = 87.
    for (int g = 0; g < kStatusGroupCount; g++)
      DrawStatusBar(dc, 43, 9 + 33 * g + 6 * (n - 1), 43 + counts[g] * g_status.ppu, n);
  }
}

// The kind's pattern brush; null when its pattern file is missing.
HBRUSH PatternBrush(int row) { return g_status.patterns[row] ? CreatePatternBrush(g_status.patterns[row]) : nullptr; }

void DrawTerritoryPage(HDC dc) {
  // Unlike the military page, this one does not test IsStatusNationInPlay. GetSiteCountByKind is
  // given the nation counted from 0, hence n - 1.
  for (int n = 1; n <= kNationCount; n++)
    for (int row = 0; row < 4; row++) {
      int count = GetSiteCountByKind(0, n - 1, GetTerritoryRowKind(row));
      DrawStatusBar(dc, 43, 76 + 33 * row + 6 * (n - 1), 43 + count * g_status.ppu, n);
    }
  int counts[4], total = 0;
  for (int row = 0; row < 4; row++) {
    counts[row] = GetSiteCountByKind(0, -1, GetTerritoryRowKind(row));
    // A negative count is taken as 0, so that it cannot reduce the total and widen the other
    // shares.
    if (counts[row] < 0) counts[row] = 0;
    total += counts[row];
  }
  int x = 0, legendX = 0;
  for (int row = 0; row < 4; row++) {
    if (counts[row] <= 0) continue;
    // Counts of 10, 20, 30 and 40 give widths of 24, 48, 72 and 97.
    int width = GetTerritoryShareWidth(counts[row], total);
    HBRUSH brush = PatternBrush(row);
    if (brush) {
      // Holds the right edge to 243, so the bar stays within x 3 to 246.
      int right = x + width < 243 ? x + width : 243;
      RECT share = {x + 3, 4, right + 3, 34};
      FillRect(dc, &share, brush);
      RECT legend = {legendX + 3, 38, legendX + 19, 54};
      FillRect(dc, &legend, brush);
      DeleteObject(brush);
    }
    // Name and positions do not depend on the brush: a kind whose pattern is missing still keeps
    // its place in the bar and the legend.
    Text(dc, legendX + 23, 42, kKindNames[row], 10);
    // strlen counts bytes, not characters, so the step depends on the encoding of the names; a
    // name of 8 bytes moves the legend on by 64 pixels.
    legendX += (int)std::strlen(kKindNames[row]) * 6 + 16;
    // The next share starts one pixel early, over the last column of this one, so no gap shows
    // between them.
    x += width - 1;
  }
}

void DrawStatusPageButton(const DRAWITEMSTRUCT* draw) {
  int id = (int)draw->CtlID;
  if (id < kStatusButtonFirst || id >= kStatusButtonFirst + kStatusPageCount) return;
  // While the mouse acts on the button the picture follows its selected state; on other draws it
  // shows whether this is the current page. Page 2 uses picture 8702, or 8710 when pressed.
  bool pressed = (draw->itemAction & ODA_SELECT) ? (draw->itemState & ODS_SELECTED) != 0
                                                 : id - kStatusButtonFirst == GetStatusPage();
  // The current page's button stays down even when the mouse releases it.
  if (id - kStatusButtonFirst == GetStatusPage()) pressed = true;
  DrawBitmapResource(draw->hDC, (pressed ? kPressedPagePicture : kPagePicture) + id - kStatusButtonFirst, 0, 0);
}

// x0 also picks the row: 0, from the page bar, puts the buttons at its top, while the table's 8
// puts them at kButtonY, page 2 at x 104. The buttons are child windows and go when their parent
// is destroyed.
void CreatePageButtons(HWND window, int x0) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  for (int i = 0; i < kStatusPageCount; i++) {
    HWND button = CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                                  x0 + i * kButtonWidth, x0 ? kButtonY : 0, kButtonWidth, kButtonHeight, window,
                                  (HMENU)(INT_PTR)(kStatusButtonFirst + i), instance, nullptr);
    if (button && g_status.font) SendMessageA(button, WM_SETFONT, (WPARAM)g_status.font, FALSE);
  }
}

void LoadSitePatterns() {
  for (int i = 0; i < 4; i++) {
    char path[300];
    std::snprintf(path, sizeof path, "%s%s", GetProgramFolder(), kPatternFiles[i]);
    g_status.patterns[i] = LoadBitmapFileWithPalette(path, &g_status.patternPalettes[i]);
  }
}

void FreeSitePatterns() {
  for (int i = 0; i < 4; i++) {
    DeleteBitmapAndPalette(g_status.patterns[i], g_status.patternPalettes[i]);
    // Cleared so that PatternBrush and a later free do not meet a handle already deleted.
    g_status.patterns[i] = nullptr;
    g_status.patternPalettes[i] = nullptr;
  }
}

// The font is made before the buttons, because CreatePageButtons hands it to each one as it is
// created. The scales start afresh with each window.
LRESULT OnStatusCreate(HWND window) {
  LoadSitePatterns();
  g_status.labels = LoadBitmapResourceWithPalette(kLabelsPicture, &g_status.labelsPalette);
  ResetStatusScales(&g_status.scales);
  // Adds the system's caption height, so the space for the plot and buttons does not depend on it.
  // SWP_NOMOVE makes the two zeros before the size count for nothing.
  SetWindowPos(window, nullptr, 0, 0, 260, GetSystemMetrics(SM_CYCAPTION) + 264, SWP_NOMOVE | SWP_NOZORDER);
  g_status.font = CreateDisptextFont(12, 1);
  CreatePageButtons(window, 8);
  RestoreWindowPlacement(window, kSlotStatusTable);
  return 0;
}

// Owner-drawn buttons send their draw and click messages to their parent, so the bar paints them
// itself and passes clicks on to its own parent.
LRESULT CALLBACK StatusPageBarWndProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: CreatePageButtons(bar, 0); return 0;
    case WM_DRAWITEM: DrawStatusPageButton((const DRAWITEMSTRUCT*)lParam); return TRUE;
    case WM_COMMAND:
      SendMessageA(GetParent(bar), WM_COMMAND, kCmdPage, LOWORD(wParam));
      return 0;
  }
  return DefWindowProcA(bar, message, wParam, lParam);
}

}  // namespace

// The palette is realized before the fill, which names its colour by palette index. The fill
// covers the whole client area, since the window has no background erasing of its own.
void PaintStatusTable(HWND window, HDC dc, int page) {
  RealizeGamePalette(dc);
  RECT client;
  GetClientRect(window, &client);
  FillSolidRectangle(dc, 0, 0, client.right + 1, client.bottom + 1, PALETTEINDEX(kStatusBackgroundEntry));
  int turn = GetGameHeader()->turn;
  DrawStatusFrame(dc, page, turn);
  switch (page) {
    case kStatusPageTerritory: DrawTerritoryPage(dc); break;
    case kStatusPageMilitary: DrawMilitaryPage(dc); break;
    // Income, destroyed and losses share this path; the page number picks the statistic.
    default: DrawLinePage(dc, page, turn); break;
  }
}

int RegisterStatusTableClasses() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = StatusTableWndProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(9004));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)GetStockObject(HOLLOW_BRUSH);
  wc.lpszClassName = kStatusClass;
  // RegisterClassA copies the structure, so it can be altered and used again for the second class.
  // A failure here returns before the page bar's class is tried.
  if (!RegisterClassA(&wc)) return 0;
  wc.lpfnWndProc = StatusPageBarWndProc;
  wc.cbWndExtra = 4;
  wc.hIcon = nullptr;
  wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
  wc.lpszClassName = kPageBarClass;
  return RegisterClassA(&wc) ? 1 : 0;
}

// Needs the classes registered first. The default size given here is replaced in OnStatusCreate.
HWND CreateStatusTable(HWND mdiClient) {
  return CreateSlotMdiChild(mdiClient, kSlotStatusTable, LoadStringShort(22870), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                            CW_USEDEFAULT, CW_USEDEFAULT, kStatusClass);
}

LRESULT CALLBACK StatusTableWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Breaks rather than returns, so DefMDIChildProcA sees the message too and its answer is the
    // one returned.
    case WM_CREATE: OnStatusCreate(window); break;
    case WM_DESTROY:
      // The placement is saved first, before the window's pictures and font are released.
      SaveSlotPlacementOnDestroy(kSlotStatusTable, window);
      FreeSitePatterns();
      DeleteBitmapAndPalette(g_status.labels, g_status.labelsPalette);
      g_status.labels = nullptr;
      g_status.labelsPalette = nullptr;
      if (g_status.font) DeleteObject(g_status.font);
      g_status.font = nullptr;
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint also marks the area as painted; without it Windows would go on sending
      // WM_PAINT.
      HDC dc = BeginPaint(window, &ps);
      PaintStatusTable(window, dc, GetStatusPage());
      EndPaint(window, &ps);
      return 0;
    }
    // Claims the erase as done: PaintStatusTable fills the background itself, and erasing first
    // would add flicker.
    case WM_ERASEBKGND: return 1;
    // Returns without DefMDIChildProcA, whose default for this message destroys the window;
    // closing goes through the window slot instead.
    case WM_CLOSE:
      SetWindowSlotState(kSlotStatusTable, kSlotStateClosed);
      CloseWindowSlot(kSlotStatusTable);
      return 0;
    case WM_DRAWITEM: DrawStatusPageButton((const DRAWITEMSTRUCT*)lParam); return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      if (id >= kStatusButtonFirst && id < kStatusButtonFirst + kStatusPageCount) {
        // A click on the current page's button repaints nothing.
        if (id - kStatusButtonFirst != GetStatusPage()) {
          SetStatusPage(id - kStatusButtonFirst);
          InvalidateRect(window, nullptr, FALSE);
          // Paints the new page at once. The buttons are child windows with their own paint areas,
          // so they are invalidated separately below to release the old one and press the new.
          UpdateWindow(window);
          for (int i = 0; i < kStatusPageCount; i++) InvalidateRect(GetDlgItem(window, kStatusButtonFirst + i), nullptr, FALSE);
        }
        return 0;
      }
      break;
    }
    case WM_TOOLREFRESH:
      // Paints just what is already marked as out of date; with nothing marked, UpdateWindow does
      // nothing.
      if (wParam) UpdateWindow(window);
      break;
    case WM_PHASECHANGED:
      if (wParam || lParam) {
        // The tables are read anew on each paint, so marking the whole window is enough to show
        // the changed numbers.
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        return 0;
      }
      break;
  }
  // An MDI child must pass unhandled messages here rather than to DefWindowProcA, or activating,
  // sizing and the menu would not work with the MDI client.
  return DefMDIChildProcA(window, message, wParam, lParam);
}
