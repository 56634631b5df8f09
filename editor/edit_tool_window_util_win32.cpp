// edit_tool_window_util_win32.cpp -- the tool windows' shared Win32 parts: class registration,
// the popup, canvases, icons and control factories; and the sample window's class, which is
// registered but never made.
#include <new>

#include "editor/edit_main_win32.h"
#include "editor/edit_tool_window_win32.h"
#include "editor/edit_tool_windows.h"
#include "editor/edit_windows.h"
#include "graphics/gdi_helpers.h"

namespace {

// A popup with a dialog frame and a small caption.
const DWORD kToolStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
const DWORD kToolExStyle = WS_EX_TOOLWINDOW;

// For a child window the menu argument carries the control id, which comes back in the low word of
// WM_COMMAND.
HWND CreateChild(HWND parent, const char* className, int id, DWORD style, int x, int y, int width, int height) {
  return CreateWindowExA(0, className, " ", WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                         (HMENU)(INT_PTR)id, GetEditorInstance(), nullptr);
}

// The button does not take ownership of the icon; the palette, for one, gives the same icon to two
// buttons and destroys it itself.
HWND WithIcon(HWND button, HICON icon) {
  if (button && icon) SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, (LPARAM)icon);
  return button;
}

LRESULT CALLBACK SampleWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// Returns 0 when registration fails, as it does for a class name already registered. With no
// background brush, each window procedure has to cover its own client area. An icon of 0 means
// none.
int RegisterEditorToolClass(HINSTANCE instance, const char* className, int icon, WNDPROC procedure) {
  WNDCLASSEXA c = {};
  c.cbSize = sizeof c;
  c.style = CS_HREDRAW | CS_VREDRAW;
  c.lpfnWndProc = procedure;
  c.hInstance = instance;
  c.hIcon = icon ? LoadIconA(instance, MAKEINTRESOURCEA(icon)) : nullptr;
  c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  c.hbrBackground = nullptr;
  c.lpszClassName = className;
  return RegisterClassExA(&c) ? 1 : 0;
}

HWND CreateEditorToolPopup(HWND main, const char* className, const char* title, int width, int height, void* param) {
  // The frame is measured with the same style and extended style the window gets, so the
  // client area is exactly the canvas.
  RECT frame = {0, 0, width, height};
  AdjustWindowRectEx(&frame, kToolStyle, FALSE, kToolExStyle);
  // The adjusted left and top are negative, so the outer size is a difference: a frame of 3 on
  // each side turns a width of 411 into 414 - (-3) = 417. The window starts hidden, and as main
  // owns it, it stays above main and is destroyed with it.
  return CreateWindowExA(kToolExStyle, className, title, kToolStyle, 0, 0, frame.right - frame.left,
                         frame.bottom - frame.top, main, nullptr, GetEditorInstance(), param);
}

// The canvas takes the colour table of the given picture, or a null table when there is no valid
// picture. An invalid bitmap is deleted and reported as null; otherwise the caller owns the
// canvas.
DibBitmap* CreateToolCanvas(HWND window, int width, int height, const DibBitmap* colours) {
  const DibColor* table = colours && colours->IsValid() ? colours->GetColors() : nullptr;
  DibBitmap* canvas = new (std::nothrow) DibBitmap(window, width, height, table);
  if (canvas && !canvas->IsValid()) {
    delete canvas;
    return nullptr;
  }
  FillCanvasGrey(canvas);
  return canvas;
}

// Null when the picture could not be loaded, so callers test the pointer alone; they also delete
// the picture.
DibBitmap* LoadToolPicture(const char* name) {
  DibBitmap* picture = new (std::nothrow) DibBitmap(name);
  if (picture && !picture->IsValid()) {
    delete picture;
    return nullptr;
  }
  return picture;
}

void HideToolWindow(int slot) {
  // The toggle would show a hidden window, so it runs only when the window is shown.
  if (IsEditorWindowShown(slot)) ToggleEditorWindow(slot);
}

// Returns 1 when the message is finished and *result is the answer to give Windows, 0 when the
// caller must go on. WM_CLOSE is taken here because the default handling would destroy the window;
// hiding keeps its state for the next showing.
int HandleToolWindowMessage(HWND window, UINT message, int slot, DibBitmap* canvas, LRESULT* result) {
  *result = 0;
  switch (message) {
    case WM_CLOSE: HideToolWindow(slot); return 1;
    case WM_PAINT: PaintWindowFromBitmap(window, canvas, nullptr); return 1;
    case WM_ERASEBKGND: *result = 1; return 1;
    default: return 0;
  }
}

// Stores only the pointer: the window's procedure deletes the state on WM_DESTROY and then stores
// null, so later messages don't find a freed one.
void SetToolState(HWND window, void* state) { SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state)); }

HICON LoadToolIcon(int id, int size) {
  // Loaded without LR_SHARED, so the caller has to release the icon with DestroyIcon.
  return (HICON)LoadImageA(GetEditorInstance(), MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR);
}

// Only the first button of a set passes group: WS_GROUP opens the set within which a click clears
// the other radio buttons.
HWND CreateIconRadioButton(HWND parent, int id, int x, int y, int width, int height, HICON icon, int group) {
  const DWORD style = WS_TABSTOP | BS_AUTORADIOBUTTON | BS_PUSHLIKE | BS_ICON | (group ? WS_GROUP : 0);
  return WithIcon(CreateChild(parent, "BUTTON", id, style, x, y, width, height), icon);
}

HWND CreateIconCheckButton(HWND parent, int id, int x, int y, int width, int height, HICON icon) {
  return WithIcon(CreateChild(parent, "BUTTON", id, BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_ICON | BS_CENTER, x, y, width,
                              height),
                  icon);
}

HWND CreateHiddenIconCheckBox(HWND parent, int id, int x, int y, int width, int height, HICON icon) {
  HWND box = WithIcon(CreateChild(parent, "BUTTON", id, BS_AUTOCHECKBOX | BS_ICON, x, y, width, height), icon);
  // CreateChild makes every control visible, so the box has to be hidden afterwards.
  if (box) ShowWindow(box, SW_HIDE);
  return box;
}

HWND CreateStaticText(HWND parent, int id, int x, int y, int width, int height) {
  return CreateChild(parent, "STATIC", id, SS_LEFT, x, y, width, height);
}

// BS_BITMAP only announces a picture; the caller still has to set one with BM_SETIMAGE.
HWND CreateFlatBitmapButton(HWND parent, int id, int x, int y, int width, int height) {
  return CreateChild(parent, "BUTTON", id, BS_PUSHBUTTON | BS_BITMAP | BS_FLAT, x, y, width, height);
}

int RegisterSampleClass(HINSTANCE instance) {
  return RegisterEditorToolClass(instance, "SampleWinClass", 0, SampleWndProc);
}
