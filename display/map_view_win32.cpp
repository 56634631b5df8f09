// map_view_win32.cpp -- the map view frame and its drawing child: creation and layout, scroll
// bars, keys and right-button dragging, the zoom, the status bars, the paint, and the window's
// part of the mouse presses (the hex under the pointer, the cursor blink, the wait and
// production dialogs, the unit popup), whose decisions are display/map_view_input.cpp's.
//
// Design notes:
//  1. The frame (an MDI child of slot 5) does not clip its children: the battle effects draw
//     on the frame's device context over the drawing child.
//  2. The frame is always resized around a client of whole two-hex steps (FitViewFrame). Its
//     outer size is the fitted client plus the frame's own measured non-client size, so the
//     fit is stable; a guard keeps the WM_SIZE it causes from fitting again.
//  3. Window procedures only translate messages into calls of the view geometry, the renderer,
//     the effects and the rules.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "dialogs/production_dialog_win32.h"
#include "display/game_state.h"
#include "display/main_frame.h"
#include "display/map_effects.h"
#include "display/map_graphics.h"
#include "display/map_render.h"
#include "display/map_view.h"
#include "display/map_view_hooks.h"
#include "display/map_view_input.h"
#include "display/map_view_popup.h"
#include "display/menu_state.h"
#include "display/net_play_win32.h"
#include "display/tool_panel_win32.h"
#include "display/view_geometry.h"
#include "display/window_slots.h"
#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/fog_of_war.h"
#include "game/game_tables.h"
#include "game/hex_marks.h"
#include "game/move_range.h"
#include "game/sound_hooks.h"
#include "graphics/controls.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/sound_effects.h"
#include "network/net_setup.h"
#include "support/sjis_text.h"

// Turns window messages for a frame and its drawing child into calls of the view geometry,
// renderer and input rules, and gives those parts their way back to Windows through tables of
// function pointers. Keys and drags both become scroll messages to the frame, so OnScroll limits
// and applies them in one place. A left click goes from pointer to map hex to ClickMapHex, which
// calls back through kClickUi. A size or zoom change runs through FitViewFrame, which settles the
// client size before LayoutViewChildren places the bars. The window handles are shared globals,
// set during creation and cleared during destruction.
const char kViewMapClass[] = "ZrViewMapClass";

// Defined with the other Win32 repaints (map_render_win32.cpp) and effects (map_effects_win32.cpp).
void MapViewRepaintRect(int left, int top, int right, int bottom);
void MapViewDrawLabelText(const MapLabelDraw* label);
void MapViewSetMessage(const char* text, int colour);

namespace {

// The frame's WM_DESTROY clears all of these except g_child. Windows destroys a parent's children
// after that message, so the drawing child still needs its handle then and clears it in its own
// WM_DESTROY. Code reached from there already finds g_frame null.
HWND g_frame = nullptr, g_child = nullptr, g_hBar = nullptr, g_vBar = nullptr, g_corner = nullptr;
HWND g_coords = nullptr, g_message = nullptr;
WNDPROC g_messageBarProc = nullptr;
char g_title[kGameTitleSize] = "";
// Set by a minimising WM_SIZE, so that the next WM_SIZE of another kind enables the Next buttons
// again once, not on every resize.
int g_minimised = 0;
int g_fitting = 0;  // FitViewFrame is resizing the frame
// Average character width of the frame's font, 8 until measured. The status bars are sized in it:
// 12 characters for the coordinates, up to 24 for the message.
int g_charWidth = 8;

// lastX and lastY hold the pointer position, in the child's client coordinates, at which each axis
// last scrolled, not the last position seen. They are -1 while no drag runs. previous is the
// cursor to put back at the end.
struct DragState {
  int dragging;
  int lastX, lastY;
  HCURSOR previous;
} g_drag = {0, -1, -1, nullptr};

char g_messageText[128] = "";
COLORREF g_messageColour = 0;
// -2 is neither a map coordinate nor the -1 of "no hex", so the first call of ShowCursorHexCoords
// after creation gets past the unchanged test and writes the text.
int g_lastCoordX = -2, g_lastCoordY = -2;

int BarWidth() { return GetSystemMetrics(SM_CXVSCROLL); }
int BarHeight() { return GetSystemMetrics(SM_CYHSCROLL); }

// The frame's non-client size (outer minus client).
void FrameExtra(HWND frame, int* dx, int* dy) {
  RECT outer, client;
  GetWindowRect(frame, &outer);
  GetClientRect(frame, &client);
  *dx = (outer.right - outer.left) - client.right;
  *dy = (outer.bottom - outer.top) - client.bottom;
}

// The MDI client the view frame lives in.
HWND MdiClient() { return g_frame ? GetParent(g_frame) : GetMdiClient(); }

void GetMdiClientSize(int* width, int* height) {
  RECT r = {0, 0, 0, 0};
  // Without an MDI client the rectangle stays zero and both sizes come back as 0.
  if (MdiClient()) GetClientRect(MdiClient(), &r);
  *width = r.right;
  *height = r.bottom;
}

void SendHqSync() { SendToSlotWindow(kSlotHq, WM_HQSYNC, 0, 0); }

// ---- Scrolling ----

void OnScroll(HWND frame, int vertical, WPARAM wParam) {
  HWND bar = vertical ? g_vBar : g_hBar;
  if (!bar) return;
  const int current = GetScrollPos(bar, SB_CTL);
  int step = 0;
  // The line and page codes have the same values for horizontal and vertical bars, so the vertical
  // names serve both. Codes not listed, such as thumb tracking and SB_ENDSCROLL, leave step at 0:
  // the map moves when the thumb is released, not while it is pulled.
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
    case SB_PAGEUP: step = -2; break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN: step = 2; break;
    // Rounds the thumb's distance to a whole two-hex step towards zero. From 30, a release at 37
    // gives 7 / 2 * 2 = 6 and so 36; a release at 25 gives -4 and so 26.
    case SB_THUMBPOSITION: step = ((int)HIWORD(wParam) - current) / 2 * 2; break;
    default: break;
  }
  int low = 0, high = 0;
  GetScrollRange(bar, SB_CTL, &low, &high);
  int next = current + step;
  if (next < low) next = low;
  if (next > high) next = high;
  // At an end of the range, or with a step of 0, nothing is redrawn and no HQ sync is sent.
  if (next == current) return;
  SetScrollPos(bar, SB_CTL, next, TRUE);
  const ViewGeometry* view = GetViewGeometry();
  // The origin is set as a pair, so the axis that did not scroll is passed with its present value.
  SetScrollOrigin(vertical ? view->originColumn : next, vertical ? next : view->originRow);
  (void)frame;
  SendHqSync();
}

// ---- The window's part of a press (display/map_view_input.h) ----

struct ClickPlace {
  HWND child;    // the drawing child that was clicked
  POINT screen;  // where, in screen coordinates (the unit popup opens there)
} g_click = {nullptr, {0, 0}};

// Draws on the frame's device context rather than the child's. Without a frame BlinkHexCursor is
// still called, with a null context.
void BlinkOnce(int x, int y) {
  HDC dc = g_frame ? GetDC(g_frame) : nullptr;
  BlinkHexCursor(dc, x, y, 1);
  if (dc) ReleaseDC(g_frame, dc);
}

void UiShowWaitDialog() { ShowWaitForOthers(GetMainFrame()); }
void UiRunProductionDialog() { SetProduction(g_click.child); }
void UiShowUnitPopup() { ShowUnitPopupMenu(g_click.child, g_click.screen.x, g_click.screen.y); }
void UiCancelOrder() { SendToSlotWindow(kSlotCommand, WM_COMMAND, kCommandCancelOrder, 0); }

// The order must follow the members of MapClickUi. The last five functions share one signature, so
// the compiler would accept two of them swapped.
const MapClickUi kClickUi = {BlinkOnce, UiShowWaitDialog, UiRunProductionDialog, DestroyPopupMenus, UiShowUnitPopup,
                             UiCancelOrder};

// ---- Dragging ----

void StartMapDrag(WPARAM, int x, int y) {
  if (!g_drag.dragging) {
    g_drag.dragging = 1;
    g_drag.lastX = x;
    g_drag.lastY = y;
    // With the capture, moves and the button release reach the child even when the pointer has
    // left it. Windows also sends no WM_SETCURSOR during a capture, so the drag cursor set below
    // is not replaced by the class arrow.
    SetCapture(g_child);
    HCURSOR cursor = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kDragCursorId));
    g_drag.previous = SetCursor(cursor ? cursor : LoadCursorA(nullptr, (LPCSTR)IDC_SIZEALL));
  }
  // Outside the test on purpose of the flow: every right press is reported to the input rules,
  // also one that arrives while a drag is already running.
  PressMapRightButton(&kClickUi);
}

void EndMapDrag() {
  if (!g_drag.dragging) return;
  g_drag.dragging = 0;
  g_drag.lastX = g_drag.lastY = -1;
  ReleaseCapture();
  SetCursor(g_drag.previous);
}

void DragMapScroll(WPARAM keys, int x, int y) {
  if (!g_drag.dragging) return;
  // The move message itself says whether the right button is still down. If the release never
  // arrived here, the first move without the button ends the drag and gives back capture and
  // cursor.
  if (!(keys & MK_RBUTTON)) {
    EndMapDrag();
    return;
  }
  const int dx = x - g_drag.lastX, dy = y - g_drag.lastY;
  // The map follows the pointer, so a pull to the left scrolls right. One message is sent however
  // far the pointer went: a jump of 100 pixels gives a single two-hex step, and the anchor moves
  // to the new position, dropping the rest. The axes are tested separately, so a slow drift on one
  // is kept while the other scrolls.
  if (dx <= -32 || dx >= 32) {
    SendMessageA(g_frame, WM_HSCROLL, dx < 0 ? SB_LINERIGHT : SB_LINELEFT, 0);
    g_drag.lastX = x;
  }
  if (dy <= -32 || dy >= 32) {
    SendMessageA(g_frame, WM_VSCROLL, dy < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
    g_drag.lastY = y;
  }
}

// ---- Clicks ----

void OnMapLeftClick(HWND child) {
  POINT screen;
  // The screen position is kept beside the client one because the unit popup is opened in screen
  // coordinates, while PixelToHex needs the child's.
  GetCursorPos(&screen);
  POINT point = screen;
  ScreenToClient(child, &point);
  int column, row;
  if (!PixelToHex(point.x, point.y, &column, &row)) return;
  const ViewGeometry* view = GetViewGeometry();
  g_click.child = child;
  g_click.screen = screen;
  // PixelToHex counts hexes from the view's corner; adding the origin gives the map hex. With
  // originColumn 10, a click in view column 3 is map column 13.
  ClickMapHex(view->originColumn + column, view->originRow + row, &kClickUi);
}

// The unit must be looked up while the popup model still exists. ShowUnitPopupMenu therefore sends
// the command before its own clean-up, and GetPopupMenuUnit reads the unit first and then destroys
// the menus. An id without a usable unit arrives as 255.
void OnPopupCommand(HWND child, int id) { ChooseMapPopupUnit(GetPopupMenuUnit(child, id)); }

// ---- Frame sizes ----

void OnGetMinMaxInfo(HWND frame, MINMAXINFO* info) {
  const ViewGeometry* view = GetViewGeometry();
  // The smallest view is 256 pixels of whole hexes at either zoom, 8 * 32 or 16 * 16, plus half a
  // hex: 272 or 264 pixels before the frame and scroll bar are added.
  const int w = view->hexWidth, n = w == 32 ? 8 : 16;
  int dx, dy, mdiWidth, mdiHeight;
  FrameExtra(frame, &dx, &dy);
  GetMdiClientSize(&mdiWidth, &mdiHeight);
  info->ptMinTrackSize.x = n * w + w / 2 + dx + BarWidth();
  info->ptMinTrackSize.y = n * view->rowStep + w / 4 + dy + BarHeight();
  // The largest frame is the smaller of the MDI client plus one bar and the whole map with its
  // frame and bar. The minimum is applied last, so it wins when the MDI client is smaller than the
  // smallest view.
  int maxWidth = mdiWidth + BarWidth(), maxHeight = mdiHeight + BarHeight();
  const int mapWidth = view->wholeMap.right + dx + BarWidth(), mapHeight = view->wholeMap.bottom + dy + BarHeight();
  if (maxWidth > mapWidth) maxWidth = mapWidth;
  if (maxHeight > mapHeight) maxHeight = mapHeight;
  if (maxWidth < info->ptMinTrackSize.x) maxWidth = info->ptMinTrackSize.x;
  if (maxHeight < info->ptMinTrackSize.y) maxHeight = info->ptMinTrackSize.y;
  info->ptMaxTrackSize.x = maxWidth;
  info->ptMaxTrackSize.y = maxHeight;
  RECT r;
  GetWindowRect(frame, &r);
  POINT topLeft = {r.left, r.top};
  if (MdiClient()) ScreenToClient(MdiClient(), &topLeft);
  info->ptMaxPosition.x = topLeft.x + GetSystemMetrics(SM_CXFRAME);
  info->ptMaxPosition.y = GetSystemMetrics(SM_CYFRAME);
}

// WM_SYSCOMMAND maximise: the frame fills the MDI client's width and is then fitted.
void MaximiseFrame(HWND frame) {
  if (IsIconic(frame)) ShowWindow(frame, SW_RESTORE);
  int mdiWidth, mdiHeight, dx, dy;
  GetMdiClientSize(&mdiWidth, &mdiHeight);
  FrameExtra(frame, &dx, &dy);
  // A plain move, not a real maximise: the WM_SIZE it causes is not SIZE_MAXIMIZED, which the
  // frame procedure would leave unfitted, so the frame goes through FitViewFrame.
  MoveWindow(frame, 0, 0, mdiWidth, mdiHeight, TRUE);
}

}  // namespace

// ---- Registration and creation ----

int RegisterViewMapClass(HINSTANCE instance) {
  WNDCLASSA wc = {};
  // A size change invalidates the whole child. The class has no background brush, so nothing is
  // erased before WM_PAINT copies the back buffer, which avoids flicker.
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ViewMapWndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
  wc.lpszClassName = kViewMapClass;
  return RegisterClassA(&wc) ? 1 : 0;
}

HWND CreateMapView(HWND mdiClient) {
  if (!mdiClient) return nullptr;
  if (!g_title[0]) SetViewTitle(nullptr);
  MDICREATESTRUCTA create = {};
  create.szClass = GetSlotClassName(kSlotMapView);
  create.szTitle = g_title;
  create.hOwner = GetModuleHandleA(nullptr);
  create.x = create.y = create.cx = create.cy = CW_USEDEFAULT;
  create.style = WS_OVERLAPPEDWINDOW | (GetWindowSlotState(kSlotMapView) == kSlotStateMinimised ? WS_MINIMIZE : 0);
  // The frame's WM_CREATE runs inside this call, so on success g_frame and the child windows exist
  // before the handle is returned.
  HWND frame = (HWND)SendMessageA(mdiClient, WM_MDICREATE, 0, (LPARAM)&create);
  if (frame) ShowWindow(frame, SW_SHOW);
  return frame;
}

// A null title selects the game's title. This only fills the buffer that CreateMapView reads; a
// frame already open keeps its caption.
void SetViewTitle(const char* title) { SjisCopy(g_title, sizeof g_title, title ? title : GetGameTitle()); }

HWND GetMapViewFrame() { return g_frame; }
HWND GetMapViewChild() { return g_child; }

void CreateViewChildren(HWND frame) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  RECT client;
  GetClientRect(frame, &client);
  HDC dc = GetDC(frame);
  TEXTMETRICA metrics = {};
  if (dc && GetTextMetricsA(dc, &metrics)) g_charWidth = metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth : 8;
  if (dc) ReleaseDC(frame, dc);
  const int c = g_charWidth, bw = BarWidth(), bh = BarHeight();
  const int width = client.right, height = client.bottom;
  // The bottom strip holds coordinates, message, horizontal bar and corner from left to right.
  // With 8-pixel characters the coordinates take 0 to 96, the message 96 to 288, and the bar
  // starts at 288.
  g_child = CreateWindowExA(0, kViewMapClass, "", WS_CHILD | WS_VISIBLE, 0, 0, width - bw, height - bh, frame,
                            nullptr, instance, nullptr);
  g_vBar = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, width - bw, 0, bw, height - bh, frame,
                           nullptr, instance, nullptr);
  g_hBar = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 36 * c, height - bh,
                           width - bw - 36 * c, bh, frame, nullptr, instance, nullptr);
  for (HWND bar : {g_vBar, g_hBar}) {
    // A provisional range; LayoutViewChildren replaces it with the largest origins the fitted view
    // allows.
    SetScrollRange(bar, SB_CTL, 0, kMapSize, FALSE);
    SetScrollPos(bar, SB_CTL, 0, TRUE);
  }
  g_corner = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_WHITERECT, width - bw, height - bh, bw, bh,
                             frame, nullptr, instance, nullptr);
  g_coords = CreateWindowExA(0, "KV_StatusBar", "", WS_CHILD | WS_VISIBLE | WS_BORDER | kStatusBarSunken, 0,
                             height - bh, 12 * c, bh, frame, nullptr, instance, nullptr);
  g_message = CreateWindowExA(0, "KV_StatusBar", "", WS_CHILD | WS_VISIBLE | WS_BORDER | kStatusBarSunken, 12 * c,
                              height - bh, 24 * c, bh, frame, nullptr, instance, nullptr);
  if (g_message)
    g_messageBarProc = (WNDPROC)SetWindowLongPtrA(g_message, GWLP_WNDPROC, (LONG_PTR)MessageBarWndProc);
  g_lastCoordX = g_lastCoordY = -2;
}

void LayoutViewChildren(HWND, int width, int height) {
  const int c = g_charWidth, bw = BarWidth(), bh = BarHeight();
  int messageWidth = 24 * c;
  // Below 60 characters the message bar gives way so that the scroll bar still starts 24
  // characters before the right edge. With 8-pixel characters and a width of 400, the message gets
  // 400 - 96 - 192 = 112 pixels; at 288 or less it gets none.
  if (width < 12 * c + 2 * 24 * c) messageWidth = width - 12 * c - 24 * c;
  if (messageWidth < 0) messageWidth = 0;
  const int barLeft = 12 * c + messageWidth;
  if (g_child) MoveWindow(g_child, 0, 0, width - bw, height - bh, TRUE);
  if (g_vBar) MoveWindow(g_vBar, width - bw, 0, bw, height - bh, TRUE);
  if (g_hBar) MoveWindow(g_hBar, barLeft, height - bh, width - bw - barLeft > 0 ? width - bw - barLeft : 0, bh, TRUE);
  if (g_coords) MoveWindow(g_coords, 0, height - bh, 12 * c, bh, TRUE);
  if (g_message) MoveWindow(g_message, 12 * c, height - bh, messageWidth, bh, TRUE);
  if (g_corner) MoveWindow(g_corner, width - bw, height - bh, bw, bh, TRUE);
  const ViewGeometry* view = GetViewGeometry();
  // The ranges come before the thumbs, since Windows limits a scroll position to the range in
  // force. They depend on the view size, so the geometry must have been fitted before this
  // function is called.
  if (g_hBar) SetScrollRange(g_hBar, SB_CTL, 0, view->maxOriginColumn, TRUE);
  if (g_vBar) SetScrollRange(g_vBar, SB_CTL, 0, view->maxOriginRow, TRUE);
  SetViewScrollThumbs(view->originColumn, view->originRow);
}

void FitViewFrame(HWND frame, int clientWidth, int clientHeight) {
  int width, height;
  FitViewToClient(clientWidth, clientHeight, &width, &height);
  if (!g_fitting && (width != clientWidth || height != clientHeight)) {
    int dx, dy;
    FrameExtra(frame, &dx, &dy);
    // SetWindowPos sends WM_SIZE before it returns. While the flag is set the frame procedure
    // ignores that message; otherwise it would enter this function again.
    g_fitting = 1;
    SetWindowPos(frame, nullptr, 0, 0, width + dx, height + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    g_fitting = 0;
    RECT client;
    GetClientRect(frame, &client);
    // Windows may grant another size than the one asked for, for instance because of the track
    // limits. The geometry is then fitted to the client that really resulted, and the layout uses
    // those numbers.
    if (client.right != width || client.bottom != height) FitViewToClient(client.right, client.bottom, &width, &height);
  }
  LayoutViewChildren(frame, width, height);
}

void ShowCursorHexCoords(int x, int y) {
  // Called for each WM_SETCURSOR over the map, so an unchanged hex returns before touching the
  // status bar. Hex 5, 12 is shown as "X:05 Y:12"; a -1 in either coordinate shows dashes for
  // both.
  if (x == g_lastCoordX && y == g_lastCoordY) return;
  g_lastCoordX = x;
  g_lastCoordY = y;
  char text[32];
  if (x == -1 || y == -1) {
    snprintf(text, sizeof text, "X:-- Y:--");
  } else {
    snprintf(text, sizeof text, "X:%02d Y:%02d", x, y);
  }
  if (g_coords) SetWindowTextA(g_coords, text);
}

// The text lives in g_messageText, not in the control, and is drawn by MessageBarWndProc.
// UpdateWindow paints at once, so a message appears even if the caller does not return to the
// message loop for a while. Null clears the bar.
void SetViewMessageText(const char* text, COLORREF colour) {
  SjisCopy(g_messageText, sizeof g_messageText, text ? text : "");
  g_messageColour = colour;
  if (g_message) {
    InvalidateRect(g_message, nullptr, TRUE);
    UpdateWindow(g_message);
  }
}

void MapViewSetMessage(const char* text, int colour) { SetViewMessageText(text, (COLORREF)colour); }

LRESULT CALLBACK MessageBarWndProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(bar, &ps);
    DrawTextAt(dc, 2, 2, g_messageText, 12, 1, g_messageColour);
    EndPaint(bar, &ps);
    return 0;
  }
  return g_messageBarProc ? CallWindowProcA(g_messageBarProc, bar, message, wParam, lParam)
                          : DefWindowProcA(bar, message, wParam, lParam);
}

// ---- Zoom ----

void SetMapZoom(int zoom) {
  // Any value other than 1 means the small zoom with 16-pixel hexes.
  zoom = zoom == 1 ? 1 : 0;
  // The new hex size must be in place before the whole map image is drawn again, and the image of
  // the old size is released first.
  SetViewGeometry(GetViewGeometry()->mapSize, zoom ? 32 : 16);
  FreeWholeMapImage();
  RenderWholeMapImage();
  ViewGeometry* view = GetViewGeometry();
  // After zooming out the whole map can be smaller than the present view, so the view is cut to it
  // before the frame size is worked out from it.
  if (view->view.right > view->wholeMap.right) view->view.right = view->wholeMap.right;
  if (view->view.bottom > view->wholeMap.bottom) view->view.bottom = view->wholeMap.bottom;
  ShowZoomButtons(zoom);
  if (g_frame) {
    int dx, dy, mdiWidth, mdiHeight;
    FrameExtra(g_frame, &dx, &dy);
    GetMdiClientSize(&mdiWidth, &mdiHeight);
    int width = view->view.right + BarWidth() + dx, height = view->view.bottom + BarHeight() + dy;
    if (width >= mdiWidth) width = mdiWidth - BarWidth() - dx;
    if (height >= mdiHeight) height = mdiHeight - BarHeight() - dy;
    SetWindowPos(g_frame, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    GetClientRect(g_frame, &client);
    FitViewFrame(g_frame, client.right, client.bottom);  // also when the size did not change
  }
  SetScrollOrigin(view->originColumn, view->originRow);
  SendHqSync();
}

void ToggleMapZoom() { SetMapZoom(GetZoomFlag() ? 0 : 1); }
int GetZoomFlag() { return GetViewGeometry()->zoomFlag; }

void CancelPendingOrder() {
  // Acts only in the action phase and while neither the computer nor a remote player is in
  // control.
  if (IsComputerOrRemoteInControl() || GetGameHeader()->phase != kPhaseAction) return;
  for (int i = 0; i < 3; i++) SendToSlotWindow(kSlotCommand, WM_COMMAND, kCommandCancelOrder, 0);
}

void ShowMapHexCursor(int x, int y, int force) {
  if (!g_frame || !IsOnMap(x, y)) return;
  if (MdiClient()) SendMessageA(MdiClient(), WM_MDIACTIVATE, (WPARAM)g_frame, 0);
  // Scrolling comes before the blink, so the cursor is drawn where the hex lies in the scrolled
  // view. Coordinates outside the map are ignored before the frame is activated.
  ScrollToHex(x, y, force);
  HDC dc = GetDC(g_frame);
  BlinkHexCursor(dc, x, y, 2);
  if (dc) ReleaseDC(g_frame, dc);
}

// ---- Window procedures ----

LRESULT CALLBACK ViewFrameWndProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // Stored here because the creating call has not returned yet, while the steps below already
      // need the frame. The whole map image is made before the children, as the drawing child
      // redraws its view on its first WM_SIZE, and the placement is restored last, when there are
      // children to lay out.
      g_frame = frame;
      g_minimised = 0;
      ClearMoveSoundWeapon();
      RenderWholeMapImage();
      CreateViewChildren(frame);
      RestoreWindowPlacement(frame, kSlotMapView);
      break;
    case WM_DESTROY:
      StopMoveSound();
      ClearMoveSoundWeapon();
      CloseGameWindows();
      SaveSlotPlacementOnDestroy(kSlotMapView, frame);
      LeaveNetworkGame();
      g_frame = g_hBar = g_vBar = g_corner = g_coords = g_message = nullptr;
      break;
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) {
        EnableNextButtons(0);
        g_minimised = 1;
      } else {
        if (g_minimised) {
          EnableNextButtons(1);
          g_minimised = 0;
        }
        if (wParam != SIZE_MAXIMIZED && !g_fitting) {
          FitViewFrame(frame, LOWORD(lParam), HIWORD(lParam));
          SendHqSync();
        }
      }
      break;  // the MDI child's own handling too
    case WM_CLOSE:
      // Closing is passed to the main frame as a command; returning 0 keeps the default procedure
      // from destroying the window by itself.
      if (GetMainFrame()) SendMessageA(GetMainFrame(), WM_COMMAND, kCmdCloseGame, 0);
      return 0;
    case WM_SETCURSOR:
      // The child's default procedure offers WM_SETCURSOR to its parent, with the window under the
      // pointer in wParam. That lets the frame follow the pointer over the map; the break leaves
      // the choice of cursor to the defaults.
      if ((HWND)wParam == g_child && g_child) {
        int x, y;
        GetCursorHex(&x, &y);
        ShowCursorHexCoords(x, y);
      }
      break;
    case WM_GETMINMAXINFO:
      // The default procedure runs first to fill the structure, then the view's own limits
      // overwrite its values. Returning here prevents a second default call from undoing them.
      DefMDIChildProcA(frame, message, wParam, lParam);
      OnGetMinMaxInfo(frame, reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: {
      const int up = message == WM_KEYUP;
      switch (wParam) {
        // A held key repeats WM_KEYDOWN and so scrolls two hexes each time. The release posts
        // SB_ENDSCROLL, which OnScroll treats as a step of 0.
        case VK_LEFT: PostMessageA(frame, WM_HSCROLL, up ? SB_ENDSCROLL : SB_LINELEFT, 0); return 0;
        case VK_RIGHT: PostMessageA(frame, WM_HSCROLL, up ? SB_ENDSCROLL : SB_LINERIGHT, 0); return 0;
        case VK_UP: PostMessageA(frame, WM_VSCROLL, up ? SB_ENDSCROLL : SB_LINEUP, 0); return 0;
        case VK_DOWN: PostMessageA(frame, WM_VSCROLL, up ? SB_ENDSCROLL : SB_LINEDOWN, 0); return 0;
      }
      break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      OnScroll(frame, message == WM_VSCROLL, wParam);
      return 0;
    case WM_SYSCOMMAND:
      if (IsMaximizeCommand(wParam)) {
        MaximiseFrame(frame);
        // Returning without the default procedure keeps the frame from entering the real maximised
        // state.
        return 1;
      }
      break;
    case WM_SCROLLTOHEX:
      SetScrollOrigin(LOWORD(lParam), HIWORD(lParam));
      return 0;
  }
  return DefMDIChildProcA(frame, message, wParam, lParam);
}

LRESULT CALLBACK ViewMapWndProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      g_child = child;
      SetMapDirty(1);
      RecomputeFog();
      ClearWorkGridValues(GetWorkGrid());
      ResetWorkGrid(GetWorkGrid());
      RecomputeFog();
      ClearAttackMarks();
      StopMusic();
      SelectNationMusic();
      StartMusic();
      return 0;
    case WM_DESTROY:
      // The popup model and its menus go with the window that owns them and receives their
      // messages.
      DestroyPopupMenus();
      StopMusic();
      FreeBackBuffer();
      FreeMapLabelFonts();
      LeaveNetworkGame();
      g_child = nullptr;
      return 0;
    case WM_SIZE:
      // The back buffer has the child's client size, so it is made anew at each size change before
      // the view is redrawn into it.
      CreateBackBuffer(LOWORD(lParam), HIWORD(lParam));
      RedrawMapView();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(child, &ps);
      UseGamePalette(dc);
      // The map is rendered only when marked dirty. A paint caused by, say, an uncovered corner
      // just copies the invalid rectangle from the back buffer.
      if (IsMapDirty()) RenderMapBackBuffer();
      SetMapDirty(0);
      BlitBackBufferToScreen(child, dc, &ps.rcPaint);
      EndPaint(child, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      OnMapLeftClick(child);
      return 0;
    case WM_RBUTTONDOWN:
      // The casts to short keep the sign: with the mouse captured, a pointer left of or above the
      // child has negative coordinates, which LOWORD alone would turn into values near 65535.
      StartMapDrag(wParam, (short)LOWORD(lParam), (short)HIWORD(lParam));
      return 0;
    case WM_MOUSEMOVE:
      DragMapScroll(wParam, (short)LOWORD(lParam), (short)HIWORD(lParam));
      return 0;
    case WM_RBUTTONUP:
      EndMapDrag();
      return 0;
    case WM_MEASUREITEM:
      MeasureUnitMenuItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      return 1;
    case WM_DRAWITEM:
      DrawUnitMenuItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return 1;
    case WM_COMMAND:
      OnPopupCommand(child, LOWORD(wParam));
      return 0;
    case WM_PALETTECHANGED:
      // Realizing a palette can itself send WM_PALETTECHANGED to the windows. Skipping the message
      // this child caused stops it from answering itself without end.
      if ((HWND)wParam == child) break;
      // fall through
    case WM_QUERYNEWPALETTE: {
      HDC dc = GetDC(child);
      RealizeGamePalette(dc);
      ReleaseDC(child, dc);
      return 1;
    }
    case kMapViewBomberMessage:
      return MapViewPutBomberPattern(nullptr, 2);
  }
  return DefWindowProcA(child, message, wParam, lParam);
}

// ---- Hooks ----

namespace {

// Covers the hex and its neighbours: for 10, 7 the block runs from 9, 6 to 11, 8.
void HookRedrawHexArea(int x, int y) { MapViewRedrawHexArea(x - 1, y - 1, 3, 3); }
void HookScrollToHex(int x, int y) { ScrollToHex(x, y, 0); }
void HookScrollToHexForced(int x, int y) { ScrollToHex(x, y, 1); }

int HookUseGamePalette(void* dc) { return RealizeGamePalette((HDC)dc); }
void HookSetScrollThumbs(int column, int row) {
  if (g_hBar) SetScrollPos(g_hBar, SB_CTL, column, TRUE);
  if (g_vBar) SetScrollPos(g_vBar, SB_CTL, row, TRUE);
}
int HookClientToScreen(int* x, int* y) {
  // Without a drawing child the result is 0 and the caller's values stay as they were;
  // HookCursorPoint does the same.
  if (!g_child) return 0;
  POINT p = {*x, *y};
  ClientToScreen(g_child, &p);
  *x = p.x;
  *y = p.y;
  return 1;
}
int HookCursorPoint(int* x, int* y) {
  if (!g_child) return 0;
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(g_child, &p);
  *x = p.x;
  *y = p.y;
  return 1;
}
void HookScreenSize(int* width, int* height) {
  *width = GetSystemMetrics(SM_CXSCREEN);
  *height = GetSystemMetrics(SM_CYSCREEN);
}
WindowRef HookMainWindow() { return GetMainFrame(); }
uint32_t HookTickCount() { return GetTickCount(); }
int HookHasMapChild() { return g_child ? 1 : 0; }

}  // namespace

// Fills the two tables through which the game rules and the view code reach this window. It must
// run before they call these entries. Several of the functions check for a missing window
// themselves, so the tables may be filled before the frame exists.
void InstallMapViewHooks() {
  DisplayHooks* display = GetDisplayHooks();
  display->redrawMapView = MapViewRedraw;
  display->redrawHexArea = HookRedrawHexArea;
  display->scrollToHex = HookScrollToHex;
  display->scrollToHexForced = HookScrollToHexForced;
  display->redrawHexInBuffer = RedrawHexInBackBuffer;
  display->drawUnitSpriteAtHex = DrawUnitSpriteAtMapHex;
  display->showHexCursor = ShowMapHexCursor;
  display->setViewMessage = MapViewSetMessage;
  display->showHexMarker = MapViewShowHexMarker;
  display->putBomberPattern = MapViewPutBomberPattern;
  display->redrawSiteOnMapImage = RedrawSiteOnWholeMap;
  display->paintNeutralCityOnMapImage = PaintNeutralCityOnWholeMap;
  MapViewHooks* view = GetMapViewHooks();
  view->repaintMapRect = MapViewRepaintRect;
  view->drawLabelText = MapViewDrawLabelText;
  view->useGamePalette = HookUseGamePalette;
  view->setScrollThumbs = HookSetScrollThumbs;
  view->notifyHqSync = SendHqSync;
  view->clientToScreen = HookClientToScreen;
  view->getCursorClientPoint = HookCursorPoint;
  view->getScreenSize = HookScreenSize;
  view->mainWindow = HookMainWindow;
  view->requestQuitNow = RequestQuitNow;
  view->tickCount = HookTickCount;
  view->hasMapChild = HookHasMapChild;
  view->setWaitCursor = SetWaitCursor;
  SetViewScrollBarSizes(BarWidth(), BarHeight());
}
