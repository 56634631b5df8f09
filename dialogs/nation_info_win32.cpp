// nation_info_win32.cpp -- the nation information window: class, creation, painting and the
// refreshes that repaint it.
#include "dialogs/nation_info_win32.h"

#include <string>

#include "dialogs/nation_info.h"
#include "display/error_box.h"
#include "display/icon_draw.h"
#include "display/main_frame.h"
#include "display/window_slots.h"
#include "game/game_tables.h"
#include "graphics/bmp_file_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/program_folder.h"
#include "graphics/string_table.h"

namespace {

// Runs the nation window as an MDI child whose state lives in file-level variables, so it serves
// one open window at a time. WM_CREATE loads the terrain sheet and takes the first snapshot of
// site total and funds; WM_DESTROY frees the sheet. A tool refresh repaints only when the snapshot
// differs from the tables, a phase change with wParam 1 repaints regardless, and both go through
// Repaint. Painting rebuilds all texts from the tables, so nothing drawn is cached.
enum { kTitleString = 22869, kTextHeight = 12, kIconId = 9005 };

// The open window's state: its terrain sheet and what its last paint showed.
HBITMAP g_sheet = nullptr;
HPALETTE g_sheetPalette = nullptr;
NationInfoMemory g_shown = {0, 0};

int CurrentNation() { return GetGameHeader()->nationInCharge; }

// The snapshot is renewed in two halves: the site total here, the funds in OnPaint, which
// UpdateWindow runs before this returns. Without both, the next tool refresh would find a
// difference again and repaint needlessly.
void Repaint(HWND window) {
  g_shown.siteTotal = CountNationSites(CurrentNation());
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
}

void Text(HDC dc, int x, int y, const char* text) { disptext(dc, x, y, text, kTextHeight, 0, 1); }

void OnPaint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  int nation = CurrentNation();
  NationInfoLines lines;
  BuildNationInfoLines(nation, &lines);
  const NationRecord* record = GetNation(nation);
  // Stored on each paint, including those Windows asks for, so the remembered funds match the
  // figure just drawn.
  g_shown.funds = record ? record->funds : 0;
  COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 0));
  Text(dc, 23, 10, lines.name);
  Text(dc, 23, 31, lines.turn);
  Text(dc, 190, 10, lines.funds);
  Text(dc, 190, 31, lines.income);
  // The sheet's palette must be selected and realized before the icons are drawn, and the old one
  // put back before EndPaint releases the DC. Without a palette both steps are skipped.
  HPALETTE oldPalette = g_sheetPalette ? SelectPalette(dc, g_sheetPalette, FALSE) : nullptr;
  if (g_sheetPalette) RealizePalette(dc);
  for (int i = 0; i < kSiteKindCount; i++) {
    const NationInfoKindLines& kind = lines.kinds[i];
    // Rectangle leaves out its right and bottom edges, so at x = 23 the frame covers pixels 22 to
    // 55 and leaves 23 to 54, 32 pixels, for the icon.
    Rectangle(dc, kind.x - 1, kind.y - 1, kind.x + 33, kind.y + 33);
    DrawTeraIconFromBitmap(dc, kind.x, kind.y, kSiteCapital + i, nation, g_sheet);
    Text(dc, kind.x + 40, kind.y - 6, kind.count);
    Text(dc, kind.x + 40, kind.y + 11, kind.capacity);
    Text(dc, kind.x + 40, kind.y + 28, kind.production);
  }
  if (g_sheetPalette) SelectPalette(dc, oldPalette, FALSE);
  SetTextColor(dc, oldColour);
  EndPaint(window, &paint);
}

}  // namespace

ATOM RegisterSiteInfoWndClass() {
  WNDCLASSA wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = SiteInfoWndProc;
  wc.cbWndExtra = 4;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hIcon = LoadIconA(wc.hInstance, MAKEINTRESOURCEA(kIconId));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
  wc.lpszClassName = GetSlotClassName(kNationInfoSlot);
  return RegisterClassA(&wc);
}

HWND SiteInfoWndMain() {
  HWND client = GetMdiClient();
  int minimised = GetWindowSlotState(kNationInfoSlot) == kSlotStateMinimised;
  HWND window = nullptr;
  if (client) {
    MDICREATESTRUCTA create = {};
    create.szClass = GetSlotClassName(kNationInfoSlot);
    create.szTitle = LoadStringShort(kTitleString);
    create.hOwner = GetModuleHandleA(nullptr);
    create.x = CW_USEDEFAULT;
    create.y = CW_USEDEFAULT;
    create.cx = kNationInfoWidth;
    create.cy = kNationInfoHeight;
    // The minimised state is applied twice, in the creation style and in the ShowWindow call
    // below, which keeps a minimised window from taking the activation.
    create.style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | (minimised ? WS_MINIMIZE : 0);
    window = (HWND)SendMessageA(client, WM_MDICREATE, 0, (LPARAM)&create);
  }
  if (!window) {
    ShowErrorMessage("SiteInfoWindow", 116);
    return nullptr;
  }
  ShowWindow(window, minimised ? SW_SHOWMINNOACTIVE : SW_SHOW);
  return window;
}

LRESULT CALLBACK SiteInfoWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      std::string sheet = std::string(GetProgramFolder()) + "terares.bmp";
      g_sheet = LoadBitmapFileWithPalette(sheet.c_str(), &g_sheetPalette);
      // WM_CREATE arrives while WM_MDICREATE is still being sent, so the sheet and the snapshot
      // are in place before SiteInfoWndMain shows the window.
      g_shown = ReadNationInfoMemory();
      RestoreWindowPlacement(window, kNationInfoSlot);
      break;
    }
    case WM_PAINT:
      OnPaint(window);
      return 0;
    case WM_TOOLREFRESH:
      if (NationInfoNeedsRepaint(&g_shown)) Repaint(window);
      return 0;
    case WM_PHASECHANGED:
      if (wParam == 1) Repaint(window);
      return 0;
    case WM_CLOSE:
      SetWindowSlotState(kNationInfoSlot, kSlotStateClosed);
      CloseWindowSlot(kNationInfoSlot);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) {
        // An MDI child is destroyed through its parent, the MDI client, which keeps the list of
        // children.
        SendMessageA(GetParent(window), WM_MDIDESTROY, (WPARAM)window, 0);
        return 0;
      }
      break;
    case WM_DESTROY:
      DeleteBitmapAndPalette(g_sheet, g_sheetPalette);
      // Cleared after the release so that no stale handle is left for a later window.
      g_sheet = nullptr;
      g_sheetPalette = nullptr;
      SaveSlotPlacementOnDestroy(kNationInfoSlot, window);
      break;
  }
  return DefMDIChildProcA(window, message, wParam, lParam);
}
