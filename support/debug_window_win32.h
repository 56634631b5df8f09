// debug_window_win32.h -- the support library's log window (Win32): a list box of lines in a
// fixed-pitch Shift-JIS font, with system-menu items "&Input1" (a line typed into the resource
// library's text-input dialog 106) and "Command&1" to "Command&3" (the hooks below), and a
// timer that can close it. No program creates one.
#pragma once

#include <windows.h>

enum {
  kDebugMenuInput = 0x0100,  // system-menu command ids (multiples of 16, below the system's)
  kDebugMenuCommand1 = 0x0110,
  kDebugMenuCommand2 = 0x0120,
  kDebugMenuCommand3 = 0x0130,
  kDebugInputChars = 128,    // what the text input takes
  kDebugLineBytes = 1024,    // a formatted line, zero included
};

class DebugWindow {
 public:
  DebugWindow();
  // Destroys the window when it still exists and unregisters its class.
  virtual ~DebugWindow();
  // The command hooks of "Command&1" to "Command&3"; the log window's own return 0.
  virtual int OnCommand1() { return 0; }
  virtual int OnCommand2() { return 0; }
  virtual int OnCommand3() { return 0; }

  // Registers the class "DEBUGWIN" + day, hour, minute and second of the system time and
  // creates the window (an overlapped window owned by `owner`, shown) with its list box and
  // system-menu items, for the application object's instance (or the program's). 1, or 0 when
  // the class or the window cannot be made (a second call while it exists gives 0 too).
  int Create(HWND owner, const char* title, int x, int y, int width, int height);
  // Appends a printf-style line (cut to kDebugLineBytes - 1 bytes on a character); widens the
  // list's horizontal extent to the text's width + 32 pixels when it is wider. Returns the
  // line's index, or -1 without a window.
  int AddLine(const char* format, ...);
  // Replaces line `index` the same way; 1, or 0 without a window or such a line.
  int ReplaceLine(int index, const char* format, ...);
  // Closes the window after `milliseconds`; 1, or 0 without a window.
  int CloseAfter(unsigned milliseconds);
  // Asks for a line in the text-input dialog 106 (at most 128 characters) and appends it; 1
  // after OK, 0 after Cancel or when the dialog cannot be shown.
  int AskInputLine();

  HWND GetWindow() const { return window_; }
  HWND GetList() const { return list_; }
  const char* WindowClassName() const { return className_; }

 private:
  DebugWindow(const DebugWindow&) = delete;
  DebugWindow& operator=(const DebugWindow&) = delete;
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  int PutLine(int index, const char* text);  // index -1 appends

  HWND window_ = nullptr;
  HWND list_ = nullptr;
  HFONT font_ = nullptr;
  HINSTANCE instance_ = nullptr;
  char className_[32] = "";
  int extent_ = 0;  // the list's horizontal extent
};
