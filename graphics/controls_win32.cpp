// controls_win32.cpp -- the "KV_StatusBar" control, the tooltip wrapper and the child-control
// factories.
#include <windows.h>
#include <commctrl.h>

#include "graphics/controls.h"
#include "graphics/pixel_rect.h"

namespace {

// Implements a one-line status text window, a tooltip wrapper and factories for child buttons and
// edit fields. The status bar keeps its text in the window itself: WM_SETTEXT stores it through
// DefWindowProcA and forces a repaint, and WM_PAINT reads it back. Its class must be registered
// before such a window is created. ToolTip makes its window in the constructor, and its add
// methods do nothing when that failed.
const char kStatusBarClass[] = "KV_StatusBar";

// Width in pixels of `text` in the window's DC with its current font.
int MeasureTextWidth(HWND window, const char* text) {
  // No font is selected here or in PaintStatusBar, so the measured width matches what is drawn.
  HDC dc = GetDC(window);
  if (!dc) return 0;
  SIZE size = {0, 0};
  GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
  ReleaseDC(window, dc);
  return size.cx;
}

void PaintStatusBar(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  char text[256];
  GetWindowTextA(window, text, sizeof text);
  PixelRect r;
  RECT client;
  GetClientRect(window, &client);
  r.AssignRect(client);
  r.left += 2;
  r.right -= 2;
  RECT box = {r.left, r.top, r.right, r.bottom};
  // The text background has the light grey of the class brush, so the character cells blend in and
  // cover old text without an erase.
  COLORREF oldBk = SetBkColor(dc, RGB(0xC0, 0xC0, 0xC0));
  UINT style = (UINT)GetWindowLongPtrA(window, GWL_STYLE);
  // Style bits 0-1 are passed on as DT_LEFT (0), DT_CENTER (1) or DT_RIGHT (2); DT_VCENTER works
  // only together with DT_SINGLELINE.
  DrawTextA(dc, text, -1, &box, (style & 3) | DT_VCENTER | DT_SINGLELINE);
  SetBkColor(dc, oldBk);
  EndPaint(window, &ps);
}

void PaintSunkenFrame(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  HDC dc = GetWindowDC(window);
  if (!dc) return;
  HPEN grey = CreatePen(PS_SOLID, 1, RGB(0x80, 0x80, 0x80));
  HPEN white = CreatePen(PS_SOLID, 1, RGB(0xFF, 0xFF, 0xFF));
  HGDIOBJ old = SelectObject(dc, grey);
  // LineTo leaves out its end point, so the top line goes to w and still ends at w - 1. In a 100 x
  // 20 window the white line along the bottom stops at x = 1, which keeps the corner (0, 19) grey.
  MoveToEx(dc, 0, h - 1, nullptr);
  LineTo(dc, 0, 0);
  LineTo(dc, w, 0);
  SelectObject(dc, white);
  MoveToEx(dc, w - 1, 1, nullptr);
  LineTo(dc, w - 1, h - 1);
  LineTo(dc, 0, h - 1);
  // A pen still selected in a DC cannot be deleted, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(grey);
  DeleteObject(white);
  ReleaseDC(window, dc);
}

}  // namespace

int RegisterStatusBarClass(HINSTANCE instance) {
  WNDCLASSA wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = StatusBarWndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
  wc.lpszClassName = kStatusBarClass;
  return RegisterClassA(&wc) ? 1 : 0;
}

LRESULT CALLBACK StatusBarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT: {
      char old[256];
      // The old text has to be measured before DefWindowProcA replaces it.
      GetWindowTextA(window, old, sizeof old);
      int oldWidth = MeasureTextWidth(window, old);
      int newWidth = lParam ? MeasureTextWidth(window, (const char*)lParam) : 0;
      LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      // Going from 80 to 50 pixels erases the background; going from 50 to 80 just paints over it,
      // which avoids flicker.
      InvalidateRect(window, nullptr, newWidth < oldWidth);
      UpdateWindow(window);
      return result;
    }
    case WM_PAINT:
      PaintStatusBar(window);
      return 0;
    case WM_NCPAINT:
      if (GetWindowLongPtrA(window, GWL_STYLE) & kStatusBarSunken) {
        PaintSunkenFrame(window);
        return 0;
      }
      break;
    case WM_GETDLGCODE:
      return 256;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

ToolTip::ToolTip(HINSTANCE instance, HWND owner) {
  window_ = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT, 10,
                            10, owner, nullptr, instance, nullptr);
  valid_ = window_ != nullptr;
}

int ToolTip::AddTool(HWND control, const char* text) {
  if (!valid_) return 0;
  TOOLINFOA info = {};
  // The shorter structure size is also accepted by common controls older than version 6.
  info.cbSize = TTTOOLINFOA_V2_SIZE;
  // The identifier is a window handle, and subclassing lets the tooltip see the control's mouse
  // messages without the owner relaying them.
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = control;
  info.uId = (UINT_PTR)control;
  info.lpszText = const_cast<char*>(text);
  SendMessageA(window_, TTM_ADDTOOLA, 0, (LPARAM)&info);
  return 1;
}

int ToolTip::AddToolRect(HWND window, const RECT* rect, const char* text) {
  if (!valid_) return 0;
  TOOLINFOA info = {};
  info.cbSize = TTTOOLINFOA_V2_SIZE;
  // Without TTF_SUBCLASS the tooltip learns of mouse moves over the rectangle only from relayed
  // messages.
  info.uFlags = 0;
  info.hwnd = window;
  info.uId = 0;
  if (rect) info.rect = *rect;
  info.lpszText = const_cast<char*>(text);
  SendMessageA(window_, TTM_ADDTOOLA, 0, (LPARAM)&info);
  return 1;
}

namespace {
// For a child window the menu argument carries the control id; the instance is taken from the
// parent, which must therefore exist.
HWND CreateChild(const char* cls, HWND parent, int id, int x, int y, int width, int height, DWORD extraStyle) {
  return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | extraStyle, x, y, width,
                         height, parent, (HMENU)(INT_PTR)id, (HINSTANCE)GetWindowLongPtrA(parent, GWLP_HINSTANCE),
                         nullptr);
}
}  // namespace

HWND CreateButtonWindow(HWND parent, int id, int x, int y, int width, int height, DWORD extraStyle) {
  return CreateChild("BUTTON", parent, id, x, y, width, height, extraStyle);
}

HWND CreateButtonControl(HWND parent, int id, int x, int y, int width, int height, DWORD extraStyle,
                         const char* text, HFONT font) {
  HWND button = CreateButtonWindow(parent, id, x, y, width, height, extraStyle);
  if (!button) return nullptr;
  // The font is set before the text so that the text first appears in it.
  if (font) SendMessageA(button, WM_SETFONT, (WPARAM)font, TRUE);
  SetWindowTextA(button, text ? text : "");
  return button;
}

HWND CreateEditWindow(HWND parent, int id, int x, int y, int width, int height, DWORD extraStyle) {
  return CreateChild("EDIT", parent, id, x, y, width, height, extraStyle);
}
