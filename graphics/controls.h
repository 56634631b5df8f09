// controls.h -- the status-bar control "KV_StatusBar", a thin wrapper over the system tooltip
// control, and factories for child buttons and edit fields (Win32).
#pragma once

#include <windows.h>

// Registers "KV_StatusBar" (CS_HREDRAW | CS_VREDRAW, arrow cursor, light-grey stock brush, no
// menu, StatusBarWndProc); 1/0.
int RegisterStatusBarClass(HINSTANCE instance);
// A one-line text control: style bits 0-1 give left, centred or right alignment; style bit
// 0x8000 draws a sunken frame. Setting a narrower text erases the old text's background.
LRESULT CALLBACK StatusBarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

enum { kStatusBarSunken = 0x8000 };

class ToolTip {
 public:
  // Creates a "tooltips_class32" popup owned by `owner`; IsValid tells whether it was made.
  ToolTip(HINSTANCE instance, HWND owner);
  ~ToolTip() {}  // the tooltip window goes with its owner
  int IsValid() const { return valid_; }
  HWND GetWindow() const { return window_; }
  // Registers the control as a tool identified by its window handle (subclassed), with the
  // text; 0 when the tooltip is not valid, else 1.
  int AddTool(HWND control, const char* text);
  // Registers a rectangle of a window (identifier 0) with the text; 0 when not valid, else 1.
  int AddToolRect(HWND window, const RECT* rect, const char* text);

 private:
  int valid_;
  HWND window_;
};

// A child "BUTTON" with WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | extraStyle.
HWND CreateButtonWindow(HWND parent, int id, int x, int y, int width, int height, DWORD extraStyle);
// The same, then the font (when given) and the text.
HWND CreateButtonControl(HWND parent, int id, int x, int y, int width, int height, DWORD extraStyle,
                         const char* text, HFONT font);
// A child "EDIT" made the same way as CreateButtonWindow.
HWND CreateEditWindow(HWND parent, int id, int x, int y, int width, int height, DWORD extraStyle);
