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

// One open notice's own state (the dialog's user data): two notices open at once keep their
// own texts and callbacks.
struct NoticeState {
  char text[kTimedNoticeTextSize];
  TimedNoticeCallback callback;
  int timerRunning;
};

HWND g_notice = nullptr;  // the notice shown last, while it is open

NoticeState* StateOf(HWND dialog) { return reinterpret_cast<NoticeState*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

void PaintNotice(HWND dialog) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dialog, &ps);
  TextFont font(1, 18, 0, 1, 0, 0);
  font.SelectTextFont(dc);
  font.SetTextFontColors(RGB(0, 0, 0), RGB(255, 255, 255), 1);
  const NoticeState* state = StateOf(dialog);
  const char* text = state ? state->text : "";
  SIZE size = {0, 0};
  font.MeasureFontText(text, &size);
  RECT client;
  GetClientRect(dialog, &client);
  font.DrawFontText((client.right - size.cx) / 2, (client.bottom - size.cy - 16) / 2, text);
  font.DeselectTextFont();
  EndPaint(dialog, &ps);
}

// A text wider than the template's client area: the notice grows to hold it (with a margin of
// 16 pixels a side), keeping its centre, and its OK button stays centred below the text.
void FitNoticeToText(HWND dialog, const char* text) {
  HDC dc = GetDC(dialog);
  TextFont font(1, 18, 0, 1, 0, 0);
  font.SelectTextFont(dc);
  SIZE size = {0, 0};
  font.MeasureFontText(text, &size);
  font.DeselectTextFont();
  ReleaseDC(dialog, dc);
  RECT client, window;
  GetClientRect(dialog, &client);
  const int grow = size.cx + 2 * 16 - client.right;
  if (grow <= 0) return;
  GetWindowRect(dialog, &window);
  MoveWindow(dialog, window.left - grow / 2, window.top, window.right - window.left + grow, window.bottom - window.top,
             FALSE);
  if (HWND ok = GetDlgItem(dialog, IDOK)) {
    RECT button;
    GetWindowRect(ok, &button);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&button), 2);
    const int width = button.right - button.left;
    MoveWindow(ok, (client.right + grow - width) / 2, button.top, width, button.bottom - button.top, FALSE);
  }
}

}  // namespace

int ShowTimedNotice(HWND parent, const char* text, const char* title, TimedNoticeCallback callback, int milliseconds) {
  TimedNoticeRecord record = {milliseconds, text ? text : "", title, callback};
  HINSTANCE library = GetResourceLibraryInstance();
  if (!library) library = GetLibRHandle();  // before the application object is bound
  CreateDialogParamA(library, MAKEINTRESOURCEA(107), parent, TimedNoticeDlgProc, (LPARAM)&record);
  return 1;
}

HWND GetTimedNoticeWindow() { return g_notice; }

const char* GetTimedNoticeText(HWND notice) {
  if (!notice || !IsWindow(notice) ||
      GetWindowLongPtrA(notice, DWLP_DLGPROC) != reinterpret_cast<LONG_PTR>(TimedNoticeDlgProc))
    return nullptr;
  const NoticeState* state = StateOf(notice);
  return state ? state->text : nullptr;
}

INT_PTR CALLBACK TimedNoticeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const TimedNoticeRecord* record = (const TimedNoticeRecord*)lParam;
      NoticeState* state = new NoticeState();
      SjisCopy(state->text, sizeof state->text, record->text);
      state->callback = record->callback;
      SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
      g_notice = dialog;
      if (record->milliseconds)
        state->timerRunning = SetTimer(dialog, kTimerId, (UINT)record->milliseconds, nullptr) ? 1 : 0;
      if (record->title) SetWindowTextA(dialog, record->title);
      CreateWindowExA(0, "STATIC", state->text, WS_CHILD, 0, 0, 0, 0, dialog, (HMENU)(INT_PTR)kTimedNoticeTextControl,
                      nullptr, nullptr);
      FitNoticeToText(dialog, state->text);
      SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      ShowWindow(dialog, SW_SHOW);
      return TRUE;
    }
    case WM_PAINT:
      PaintNotice(dialog);
      return TRUE;
    case WM_TIMER: {
      if (wParam != kTimerId) return FALSE;
      NoticeState* state = StateOf(dialog);
      if (!state) return FALSE;
      if (state->timerRunning) KillTimer(dialog, kTimerId);
      state->timerRunning = 0;
      if (TimedNoticeCallback callback = state->callback) {
        state->callback = nullptr;  // exactly once
        callback();
      }
      DestroyWindow(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        DestroyWindow(dialog);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      if (NoticeState* state = StateOf(dialog)) {
        if (state->timerRunning) KillTimer(dialog, kTimerId);
        state->timerRunning = 0;
        state->callback = nullptr;
      }
      if (g_notice == dialog) g_notice = nullptr;
      return FALSE;
    case WM_NCDESTROY:
      delete StateOf(dialog);
      SetWindowLongPtrA(dialog, DWLP_USER, 0);
      return FALSE;
  }
  return FALSE;
}
