// debug_window_win32.cpp -- the log window: its class, list box, system menu, input and timer.
#include "support/debug_window_win32.h"

#include <cstdarg>
#include <cstdio>

#include "support/app_object.h"
#include "support/debug_window.h"
#include "support/resource_library.h"
#include "support/sjis_text.h"

namespace {

// Runs a log window made of a list box that fills the client area. Create registers a class and
// makes the window, and WindowProc ties it to its object and passes messages to Handle, which
// builds the list and font and clears the handles again at destruction. Text from AddLine,
// ReplaceLine and the input dialog ends in PutLine, which refuses it while there is no list. Once
// the window is gone, by the user, the timer or the destructor, the null window_ lets Create run
// again.
enum { kListId = 1, kCloseTimer = 1 };

const char kFontFace[] = "ＭＳ ゴシック";

// The text-input dialog 106: the edit control takes 128 characters; OK copies them out.
INT_PTR CALLBACK InputProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // Keeps the caller's buffer pointer with the dialog, for use when OK arrives.
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      SendDlgItemMessageA(dialog, kLibTextInputEdit, EM_LIMITTEXT, kDebugInputChars, 0);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        char* text = reinterpret_cast<char*>(GetWindowLongPtrA(dialog, DWLP_USER));
        // The size has to match the buffer in AskInputLine: 128 characters of up to two bytes and
        // the zero make 257.
        GetDlgItemTextA(dialog, kLibTextInputEdit, text, kDebugInputChars * 2 + 1);
        EndDialog(dialog, 1);
      } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
      }
      return TRUE;
  }
  return FALSE;
}

}  // namespace

DebugWindow::DebugWindow() {}

DebugWindow::~DebugWindow() {
  // The window goes first, since Windows will not unregister a class that still has a window.
  if (window_) DestroyWindow(window_);
  if (className_[0]) UnregisterClassA(className_, instance_);
}

int DebugWindow::Create(HWND owner, const char* title, int x, int y, int width, int height) {
  if (window_) return 0;
  AppObject* app = GetAppObject();
  instance_ = app && app->instance ? app->instance : GetModuleHandleA(nullptr);
  SYSTEMTIME now;
  GetSystemTime(&now);
  // A window closed earlier leaves its class registered, and its name is needed here before the
  // new one overwrites it.
  if (className_[0]) UnregisterClassA(className_, instance_);
  FormatDebugWindowClassName(now.wDay, now.wHour, now.wMinute, now.wSecond, className_, sizeof className_);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance_;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  wc.lpszClassName = className_;
  if (!RegisterClassA(&wc)) {
    className_[0] = 0;
    return 0;
  }
  // The result is not needed: WM_NCCREATE receives this object as the last argument and sets
  // window_ during the call. If WM_CREATE then fails, WM_NCDESTROY has set it back to null by the
  // time of the check below.
  CreateWindowA(className_, title ? title : "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width, height, owner, nullptr,
                instance_, this);
  if (!window_) {
    UnregisterClassA(className_, instance_);
    className_[0] = 0;
    return 0;
  }
  return 1;
}

LRESULT CALLBACK DebugWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    DebugWindow* self = static_cast<DebugWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_ = window;
  }
  // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no object and get the
  // default handling.
  DebugWindow* self = reinterpret_cast<DebugWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  return self ? self->Handle(message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT DebugWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      list_ = CreateWindowA("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT, 0, 0,
                            0, 0, window_, (HMENU)(INT_PTR)kListId, instance_, nullptr);
      // A negative height asks for 12 pixels of character height, without the internal leading.
      font_ = CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, kFontFace);
      if (list_ && font_) SendMessageA(list_, WM_SETFONT, (WPARAM)font_, FALSE);
      HMENU menu = GetSystemMenu(window_, FALSE);
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      AppendMenuA(menu, MF_STRING, kDebugMenuInput, "&Input1");
      AppendMenuA(menu, MF_STRING, kDebugMenuCommand1, "Command&1");
      AppendMenuA(menu, MF_STRING, kDebugMenuCommand2, "Command&2");
      AppendMenuA(menu, MF_STRING, kDebugMenuCommand3, "Command&3");
      // Returning -1 makes Windows abandon the creation, so a window without its list does not
      // survive.
      return list_ ? 0 : -1;
    }
    case WM_SIZE:
      if (list_) MoveWindow(list_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of a system command itself, so they are masked off: 0x0112
      // still matches 0x0110. This is why the ids are multiples of 16.
      switch (wParam & 0xFFF0) {
        case kDebugMenuInput: AskInputLine(); return 0;
        case kDebugMenuCommand1: return OnCommand1();
        case kDebugMenuCommand2: return OnCommand2();
        case kDebugMenuCommand3: return OnCommand3();
      }
      break;
    case WM_TIMER:
      if (wParam == kCloseTimer) {
        KillTimer(window_, kCloseTimer);
        // WM_DESTROY and WM_NCDESTROY are handled inside this call, so window_ is null when it
        // returns.
        DestroyWindow(window_);
        return 0;
      }
      break;
    case WM_DESTROY:
      if (font_) DeleteObject(font_);
      font_ = nullptr;
      list_ = nullptr;
      // A later window starts with an empty list, so its scroll width has to be measured afresh.
      extent_ = 0;
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      return 0;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}

// Failure is -1 when appending, where 0 is a valid index, and 0 when replacing.
int DebugWindow::PutLine(int index, const char* text) {
  if (!list_) return index < 0 ? -1 : 0;
  char line[kDebugLineBytes];
  SjisCopy(line, sizeof line, text);
  int at;
  if (index < 0) {
    at = (int)SendMessageA(list_, LB_ADDSTRING, 0, (LPARAM)line);
  } else {
    if (index >= (int)SendMessageA(list_, LB_GETCOUNT, 0, 0)) return 0;
    // A list box has no message to change a string, so the line is deleted and a new one inserted
    // at the same index.
    SendMessageA(list_, LB_DELETESTRING, (WPARAM)index, 0);
    at = (int)SendMessageA(list_, LB_INSERTSTRING, (WPARAM)index, (LPARAM)line);
  }
  if (at < 0) return index < 0 ? -1 : 0;
  HDC dc = GetDC(list_);
  // The width has to be measured in the list's own font, and the old font put back before the DC
  // is released.
  HGDIOBJ old = font_ ? SelectObject(dc, font_) : nullptr;
  SIZE size = {};
  GetTextExtentPoint32A(dc, line, lstrlenA(line), &size);
  if (old) SelectObject(dc, old);
  ReleaseDC(list_, dc);
  // The extent only grows: a 300-pixel line sets 332, and replacing it with a shorter one leaves
  // that as it is.
  if (size.cx + 32 > extent_) {
    extent_ = size.cx + 32;
    SendMessageA(list_, LB_SETHORIZONTALEXTENT, (WPARAM)extent_, 0);
  }
  return index < 0 ? at : 1;
}

int DebugWindow::AddLine(const char* format, ...) {
  char text[kDebugLineBytes * 2];  // PutLine cuts it on a character
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format ? format : "", args);
  va_end(args);
  return PutLine(-1, text);
}

int DebugWindow::ReplaceLine(int index, const char* format, ...) {
  if (index < 0) return 0;
  char text[kDebugLineBytes * 2];  // PutLine cuts it on a character
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format ? format : "", args);
  va_end(args);
  return PutLine(index, text);
}

int DebugWindow::CloseAfter(unsigned milliseconds) {
  if (!window_) return 0;
  // The same timer id is used each time, so another call restarts the wait instead of adding a
  // second timer.
  return SetTimer(window_, kCloseTimer, milliseconds ? milliseconds : 1, nullptr) ? 1 : 0;
}

int DebugWindow::AskInputLine() {
  if (!window_) return 0;
  HINSTANCE library = GetResourceLibraryInstance();
  if (!library) library = GetLibRHandle();
  char text[kDebugInputChars * 2 + 1] = "";  // 128 characters, each of up to two bytes
  // The dialog is modal, so the local buffer outlives InputProc's use of it.
  const INT_PTR answer = DialogBoxParamA(library, MAKEINTRESOURCEA(kLibTemplateTextInput), window_, InputProc, (LPARAM)text);
  if (answer != 1) return 0;
  // The typed text goes in as an argument, since a percent sign in it would otherwise be read as a
  // format.
  AddLine("%s", text);
  return 1;
}
