// think_progress_win32.cpp -- the thinking progress window: a modeless dialog that animates
// "unerk.bmp", names who is acting and shows the percentage of the think program done.
//
// The window never takes the focus from the game and repaints only when the percentage shown
// changes or the 400 ms animation timer ticks, so it costs an auto-played game next to nothing.
// A missing picture leaves the square empty (no error box interrupts the computer's turn).
#include "think/think_progress_win32.h"

#include "display/main_frame.h"
#include "display/window_placement.h"
#include "display/window_slots.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/settings.h"
#include "graphics/dib_bitmap.h"
#include "graphics/game_palette.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"
#include "network/play_mode.h"
#include "support/disk_file.h"
#include "think/think_progress.h"

namespace {

enum { kTimerId = 1 };

// Set twice on opening: WM_INITDIALOG stores it while CreateDialogParamA is still running, then
// ThinkMemoryWndMain stores the same handle. WM_DESTROY clears it.
HWND g_window = nullptr;
DibBitmap* g_strip = nullptr;  // "unerk.bmp", null when it could not be read
ThinkProgressState g_state = {0, 0};
int g_havePosition = 0;  // the window was closed once: it reopens where it was
POINT g_position = {0, 0};

// Every failure leaves g_strip null, which Paint takes as "draw no picture". A loaded strip
// belongs to the open window and is deleted in WM_DESTROY.
void LoadStrip() {
  char path[300];
  if (!MakeFolderFilePath(kFolderZr, path, sizeof path, "unerk.bmp") || !DiskFileExists(path)) return;
  g_strip = new DibBitmap(path);
  if (!g_strip->IsValid()) {
    delete g_strip;
    g_strip = nullptr;
  }
}

void Paint(HWND dialog) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dialog, &ps);
  HPALETTE old = nullptr;
  // The previous palette is kept so that it can be selected back before EndPaint releases the DC.
  if (HPALETTE palette = GetGamePalette()) {
    old = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  FillBox(dc, 10, 0, 44, 34, RGB(192, 192, 192));
  // The strip must hold all five frames (160 x 32), or a later frame would read outside its
  // pixels.
  if (g_strip && g_strip->GetWidth() >= kThinkFrameSize * kThinkFrameCount && g_strip->GetHeight() >= kThinkFrameSize) {
    const DibInfo* info = g_strip->GetInfo();
    // In a bottom-up DIB the source y counts from the bottom row, so the top 32 rows of a 40-row
    // picture start at 8. With exactly 32 rows both cases give 0.
    int sourceY = g_strip->IsTopDown() ? 0 : g_strip->GetHeight() - kThinkFrameSize;
    StretchDIBits(dc, 10, 0, kThinkFrameSize, kThinkFrameSize, g_state.frame * kThinkFrameSize, sourceY,
                  kThinkFrameSize, kThinkFrameSize, g_strip->GetBits(), (const BITMAPINFO*)info, DIB_RGB_COLORS, SRCCOPY);
  }
  const int nation = GetGameHeader()->nationInCharge;
  const int fill = GetThinkBarFillRight(g_state.progress);
  // Repaints are requested without erasing, so both parts of the bar are filled again each time,
  // which also wipes the old percentage text. At progress 50 the nation's colour ends at x 141 and
  // the grey starts at 142; at 100 no grey is left to draw.
  FillBox(dc, kThinkBarLeft - 1, kThinkBarTop, fill, kThinkBarBottom, GetNationColor(nation - 1));
  if (fill < kThinkBarRight) FillBox(dc, fill + 1, kThinkBarTop, kThinkBarRight, kThinkBarBottom, GetSysColor(COLOR_3DFACE));
  SetBkMode(dc, TRANSPARENT);
  char text[80];
  DrawTextAt(dc, 74, 10, FormatThinkProgressCaption(text, sizeof text), 12, 1, RGB(0, 0, 0));
  DrawTextAt(dc, 120, 37, FormatThinkProgressPercent(g_state.progress, text, sizeof text), 16, 1, RGB(0, 0, 0));
  if (old) SelectPalette(dc, old, FALSE);
  EndPaint(dialog, &ps);
}

// A result of 0 makes ApplyThinkProgress close the window whatever percentage was reported.
int IsMapViewShown() {
  HWND view = GetSlotWindow(kSlotMapView);
  return view && IsWindow(view) && IsWindowVisible(view);
}

// These adapters fit the hook signatures: one supplies the main frame as parent, the other drops
// the result of NotifyThinkMemory.
void HookOpen() { ThinkMemoryWndMain(GetMainFrame()); }
void HookNotify(int percent) { NotifyThinkMemory(percent); }

}  // namespace

void ThinkMemoryWndMain(HWND parent) {
  if (!IsLocalGame()) {
    g_window = nullptr;
    return;
  }
  if (g_window && IsWindow(g_window)) return;
  HWND window = CreateDialogParamA(GetModuleHandleA(nullptr), "ThinkMemoryDialogBox", parent, ThinkMemoryDlgProc, 0);
  if (!window) return;
  g_window = window;
  ShowWindow(window, parent && IsIconic(parent) ? SW_SHOW : SW_SHOWNOACTIVATE);
}

int NotifyThinkMemory(int percent) {
  // SendMessageA returns only after the dialog has handled the report, so after a closing report
  // g_window is already null. The cast through INT_PTR keeps the sign, so -1 arrives as -1.
  if (IsLocalGame() && g_window) SendMessageA(g_window, kWmThinkProgress, (WPARAM)(INT_PTR)percent, 0);
  return 1;
}

HWND GetThinkMemoryWindow() { return g_window; }
const ThinkProgressState* GetThinkMemoryState() { return &g_state; }

void InstallThinkProgressHooks() {
  DisplayHooks* hooks = GetDisplayHooks();
  hooks->openThinkProgressWindow = HookOpen;
  hooks->notifyThinkProgress = HookNotify;
}

INT_PTR CALLBACK ThinkMemoryDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      g_window = dialog;
      LoadStrip();
      SetTimer(dialog, kTimerId, kThinkTimerMilliseconds, nullptr);
      ResetThinkProgress(&g_state);
      if (g_havePosition) SetWindowPos(dialog, nullptr, g_position.x, g_position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return FALSE;  // the focus stays where it was
    case WM_TIMER:
      if (wParam == kTimerId) {
        NextThinkFrame(&g_state);
        InvalidateRect(dialog, nullptr, FALSE);
      }
      return TRUE;
    case kWmThinkProgress: {
      ThinkProgressAction action = ApplyThinkProgress(&g_state, (int)(INT_PTR)wParam, IsMapViewShown());
      if (action == kThinkProgressNothing) return TRUE;
      // This only marks the window for painting. UpdateWindow below forces the paint at once, so
      // the full bar is drawn before DestroyWindow removes the window.
      InvalidateRect(dialog, nullptr, FALSE);
      if (action == kThinkProgressClose) {
        UpdateWindow(dialog);
        DestroyWindow(dialog);
      }
      return TRUE;
    }
    case WM_ERASEBKGND:
      return FALSE;
    case WM_PAINT:
      Paint(dialog);
      return TRUE;
    case WM_DESTROY: {
      // A dialog that is no longer the current one must not clear the handle of another.
      if (g_window == dialog) g_window = nullptr;
      delete g_strip;
      g_strip = nullptr;
      KillTimer(dialog, kTimerId);
      // The window still exists during WM_DESTROY, so its rectangle can be read here for the next
      // opening.
      RECT r;
      if (GetWindowRect(dialog, &r)) {
        g_position.x = r.left;
        g_position.y = r.top;
        g_havePosition = 1;
      }
      ResetThinkProgress(&g_state);
      return FALSE;
    }
  }
  return FALSE;
}
