// timed_notice_win32.cpp -- the timed notice: one line of text in the resource library's
// template 107, closed by its timer (after the callback ran) or by OK.
#include "support/timed_notice_win32.h"

#include "support/app_object.h"
#include "support/resource_library.h"
#include "support/sjis_text.h"
#include "support/text_font_win32.h"

namespace {

enum { kTimerId = 1 };

// What ShowTimedNotice hands to the dialog.
struct TimedNoticeRecord {
  int milliseconds;
  const char* text;
  const char* title;
  TimedNoticeCallback callback;
};

char g_text[kTimedNoticeTextSize] = "";
int g_timerRunning = 0;
const char* g_shownText = nullptr;
TimedNoticeCallback g_callback = nullptr;
HWND g_notice = nullptr;

void PaintNotice(HWND dialog) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dialog, &ps);
  TextFont font(1, 18, 0, 1, 0, 0);
  font.SelectTextFont(dc);
  font.SetTextFontColors(RGB(0, 0, 0), RGB(255, 255, 255), 1);
  const char* text = g_shownText ? g_shownText : "";
  SIZE size = {0, 0};
  font.MeasureFontText(text, &size);
  RECT client;
  GetClientRect(dialog, &client);
  font.DrawFontText((client.right - size.cx) / 2, (client.bottom - size.cy - 16) / 2, text);
  font.DeselectTextFont();
  EndPaint(dialog, &ps);
}

}  // namespace

int ShowTimedNotice(HWND parent, const char* text, const char* title, TimedNoticeCallback callback, int milliseconds) {
  SjisCopy(g_text, sizeof g_text, text ? text : "");
  TimedNoticeRecord record = {milliseconds, g_text, title, callback};
  HINSTANCE library = GetResourceLibraryInstance();
  if (!library) library = GetLibRHandle();  // before the application object is bound
  CreateDialogParamA(library, MAKEINTRESOURCEA(107), parent, TimedNoticeDlgProc, (LPARAM)&record);
  return 1;
}

HWND GetTimedNoticeWindow() { return g_notice; }

INT_PTR CALLBACK TimedNoticeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const TimedNoticeRecord* record = (const TimedNoticeRecord*)lParam;
      g_notice = dialog;
      g_timerRunning = 0;
      if (record->milliseconds) g_timerRunning = SetTimer(dialog, kTimerId, (UINT)record->milliseconds, nullptr) ? 1 : 0;
      if (record->title) SetWindowTextA(dialog, record->title);
      g_shownText = record->text;
      g_callback = record->callback;
      SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      ShowWindow(dialog, SW_SHOW);
      return TRUE;
    }
    case WM_PAINT:
      PaintNotice(dialog);
      return TRUE;
    case WM_TIMER:
      if (wParam != kTimerId) return FALSE;
      if (g_timerRunning) KillTimer(dialog, kTimerId);
      g_timerRunning = 0;
      if (TimedNoticeCallback callback = g_callback) {
        g_callback = nullptr;  // exactly once
        callback();
      }
      DestroyWindow(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        DestroyWindow(dialog);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      if (g_timerRunning) KillTimer(dialog, kTimerId);
      g_timerRunning = 0;
      g_callback = nullptr;
      if (g_notice == dialog) g_notice = nullptr;
      return FALSE;
  }
  return FALSE;
}
