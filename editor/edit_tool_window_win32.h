// edit_tool_window_win32.h -- what the editor's five tool windows share on the Win32 side: their
// class registration, the popup they are made as (a dialog frame, owned by the main window,
// sized to the canvas), their canvases, icons and the control factories.
//
// Each tool window keeps a state record in its user data from WM_CREATE (which fails the
// creation when the record cannot be made) to WM_DESTROY, hides itself on WM_CLOSE and paints
// its canvas with PaintWindowFromBitmap.
#pragma once

#include <windows.h>

#include "graphics/dib_bitmap.h"

// Registers a tool window class: horizontal and vertical redraw, arrow cursor, no background
// brush, the icon resource; 1/0.
int RegisterEditorToolClass(HINSTANCE instance, const char* className, int icon, WNDPROC procedure);
// A hidden popup of the class with a dialog frame and a small caption, owned by `main`, whose
// client area is width x height; `param` reaches WM_CREATE. Null when it could not be made.
HWND CreateEditorToolPopup(HWND main, const char* className, const char* title, int width, int height, void* param);
// A canvas of width x height in the colours of `colours` (the program's pictures share them),
// filled grey; null when it cannot be made.
DibBitmap* CreateToolCanvas(HWND window, int width, int height, const DibBitmap* colours);
// A picture by name, or null when it cannot be loaded (the loader said why).
DibBitmap* LoadToolPicture(const char* name);
// WM_CLOSE of a tool window: hidden through its slot's toggle.
void HideToolWindow(int slot);
// The messages every tool window answers alike: WM_CLOSE hides it through the slot's toggle,
// WM_PAINT copies the canvas, WM_ERASEBKGND erases nothing (the canvas covers the client). 1 with
// the message's result in `result` when it was one of them, else 0.
int HandleToolWindowMessage(HWND window, UINT message, int slot, DibBitmap* canvas, LRESULT* result);
// A tool window's state record in its user data (null before WM_CREATE and after WM_DESTROY).
template <class T>
T* GetToolState(HWND window) {
  return reinterpret_cast<T*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}
// Keeps the state record in the user data (null forgets it).
void SetToolState(HWND window, void* state);
// An icon of the program at `size` pixels (the caller destroys it); null when missing.
HICON LoadToolIcon(int id, int size);
// Icon push buttons acting as an automatic radio button (with `group`, the first of its group)
// or an automatic check box; a hidden icon check box; each with `icon` set on it.
HWND CreateIconRadioButton(HWND parent, int id, int x, int y, int width, int height, HICON icon, int group);
HWND CreateIconCheckButton(HWND parent, int id, int x, int y, int width, int height, HICON icon);
HWND CreateHiddenIconCheckBox(HWND parent, int id, int x, int y, int width, int height, HICON icon);
// A static text and a flat bitmap push button; both start with a single space as text.
HWND CreateStaticText(HWND parent, int id, int x, int y, int width, int height);
HWND CreateFlatBitmapButton(HWND parent, int id, int x, int y, int width, int height);
