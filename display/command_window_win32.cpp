// command_window_win32.cpp -- the command window: its six owner-drawn buttons with tooltips,
// drawn from the button sheet in the states UpdateCommandButtons gives, and its commands.
//
// Design notes:
//  1. The enable states live in the core; every paint of the window recomputes them, and the
//     buttons whose state changed are drawn again, so a shown window always reflects the order.
//  2. The rules repaint the window at once after choosing a battle or merge mode
//     (RepaintCommandWindow): the window and all its buttons are redrawn.
#include "display/command_window_win32.h"

#include "display/command_window.h"
#include "display/view_geometry.h"
#include "display/window_slots.h"
#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/unit_orders.h"
#include "graphics/bmp_file_win32.h"
#include "graphics/controls.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/string_table.h"

namespace {

// Runs the command window from creation to destruction around one window handle, one button sheet
// and one tooltip object. Creation loads the sheet, makes the buttons and registers the repaint
// hook; destruction undoes this. Painting fills the background, recomputes the enable states and
// invalidates the buttons that changed, which then come back as WM_DRAWITEM and are copied from
// the sheet. Button clicks and the right click both end as WM_COMMAND, which passes the id to
// OnOrderCommand.
const char kCommandClass[] = "ZrCommandWinClass";
const DWORD kCommandStyle = WS_POPUP | WS_CAPTION;
const DWORD kCommandExStyle = WS_EX_TOPMOST;

HWND g_window = nullptr;
HBITMAP g_sheet = nullptr;  // 8976
ToolTip* g_toolTip = nullptr;

void RepaintCommandWindowNow() {
  // RDW_UPDATENOW has the paint messages handled before this call returns, so the new state shows
  // even if the caller does not get back to its message loop for a while.
  if (g_window) RedrawWindow(g_window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CreateCommandButtons(HWND window) {
  HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(window, GWLP_HINSTANCE);
  const CommandButtonPlace* places = GetCommandButtonPlaces();
  for (int row = 0; row < kCommandButtonCount; row++) {
    const CommandButtonPlace& p = places[row];
    HWND button = CreateWindowExA(0, "Button", "button", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, p.x, p.y, p.width,
                                  p.height, window, (HMENU)(INT_PTR)p.id, instance, nullptr);
    char tip[kCommandTooltipBytes + 1];
    LoadStringInto(kCommandTooltipFirst + row, tip, sizeof tip);
    if (button && g_toolTip) g_toolTip->AddTool(button, tip);
  }
}

void OnCommandPaint(HWND window) {
  if (!GetUpdateRect(window, nullptr, FALSE)) return;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RealizeGamePalette(dc);
  RECT client;
  GetClientRect(window, &client);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  // PALETTEINDEX names an entry of the palette selected in the device context, so the game palette
  // has to be realised there first.
  HBRUSH brush = CreateSolidBrush(PALETTEINDEX(kCommandBackgroundEntry));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  Rectangle(dc, 0, 0, client.right, client.bottom);
  // The old objects go back before the deletes, because a pen or brush must not be deleted while
  // it is selected in a device context.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
  int changed = UpdateCommandButtonsChanged();
  EndPaint(window, &ps);
  // A mask of 18 invalidates the buttons of rows 1 and 4. No erase is asked for, since the 22 x 22
  // cell covers the whole button.
  for (int row = 0; row < kCommandButtonCount; row++)
    if (changed & (1 << row)) InvalidateRect(GetDlgItem(window, kCommandBattle + row), nullptr, FALSE);
}

void DrawCommandButton(const DRAWITEMSTRUCT* item) {
  if (item->CtlType != ODT_BUTTON) return;
  int sourceX, sourceY;
  if (!CommandButtonSourceCell((int)item->CtlID, (item->itemState & ODS_SELECTED) != 0, &sourceX, &sourceY)) return;
  RealizeGamePalette(item->hDC);
  BlitBitmapPart(item->hDC, item->rcItem.left, item->rcItem.top, g_sheet, sourceX, sourceY, kCommandCellSize,
                 kCommandCellSize);
}

// Beside the pointed hex, without repainting.
void PlaceBesidePointedHex(HWND window) {
  const PartyOrderState* order = GetPartyOrderState();
  RECT r;
  GetWindowRect(window, &r);
  int x, y;
  PlaceWindowBesideHex(order->pointedX, order->pointedY, r.right - r.left, r.bottom - r.top, 1, &x, &y);
  // Only the position changes: SWP_NOSIZE makes the two zeros ignored, and SWP_NOACTIVATE keeps
  // this move from activating the window.
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

LRESULT OnCommandCreate(HWND window) {
  g_window = window;
  g_sheet = LoadBitmapResourceWithPalette(kCommandSheet, nullptr);
  // Has to exist before CreateCommandButtons runs, which adds no tooltips while this pointer is
  // null.
  g_toolTip = new ToolTip((HINSTANCE)GetWindowLongPtrA(window, GWLP_HINSTANCE), window);
  CreateCommandButtons(window);
  GetDisplayHooks()->repaintCommandWindow = RepaintCommandWindowNow;
  return 0;
}

void OnCommandDestroy(HWND window) {
  if (g_sheet) DeleteObject(g_sheet);
  g_sheet = nullptr;
  delete g_toolTip;
  g_toolTip = nullptr;
  // The hook is withdrawn together with the handle it draws through, and only when the window
  // being destroyed is the one recorded at creation.
  if (g_window == window) {
    g_window = nullptr;
    GetDisplayHooks()->repaintCommandWindow = nullptr;
  }
}

}  // namespace

void CalcCommandWindowSize(DWORD style, DWORD extendedStyle, int* width, int* height) {
  RECT r = {0, 0, kCommandClientWidth, kCommandClientHeight};
  // The rectangle grows outwards from the client area, so left and top become negative; the outer
  // size is therefore the difference of the edges, not right and bottom alone.
  AdjustWindowRectEx(&r, style, FALSE, extendedStyle);
  *width = r.right - r.left;
  *height = r.bottom - r.top;
}

HWND CreateCommandWindow(HWND owner) {
  int width, height;
  CalcCommandWindowSize(kCommandStyle, kCommandExStyle, &width, &height);
  // Without WS_VISIBLE the window starts hidden, so 0, 0 is only provisional: WM_SHOWWINDOW moves
  // it beside the hex each time it is about to be shown.
  return CreateWindowExA(kCommandExStyle, kCommandClass, "", kCommandStyle, 0, 0, width, height, owner, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

int OnCommandWindowCommand(HWND, int id) { return OnOrderCommand(id); }

LRESULT CALLBACK CommandWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: return OnCommandCreate(window);
    case WM_DESTROY: OnCommandDestroy(window); return 1;
    case WM_PAINT: OnCommandPaint(window); return 0;
    case WM_SHOWWINDOW:
      // wParam is zero when the window is being hidden; that case needs no placing and goes to the
      // default handling.
      if (!wParam) break;
      PlaceBesidePointedHex(window);
      return 0;
    case WM_DRAWITEM: DrawCommandButton((const DRAWITEMSTRUCT*)lParam); return TRUE;
    case WM_COMMAND: OnCommandWindowCommand(window, LOWORD(wParam)); return 0;
    case WM_RBUTTONDOWN:
      if (IsComputerOrRemoteInControl()) return 0;
      // The id sits in the low word of wParam, as it does for a real button click, so the right
      // click takes the same path as the cancel button.
      SendMessageA(window, WM_COMMAND, kCommandCancel, 0);
      return 1;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
