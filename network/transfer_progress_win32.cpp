// transfer_progress_win32.cpp -- the progress dialogs of a map transfer: 353 while a guest
// receives, 367 while the host sends. Both are made hidden with the main frame and shown,
// stepped and hidden through the file transfer's hooks.
#include <windows.h>

#include <commctrl.h>

#include "graphics/gdi_helpers.h"
#include "network/file_transfer.h"
#include "network/net_setup_win32.h"

namespace {

HWND g_receive = nullptr;
HWND g_send = nullptr;

INT_PTR CALLBACK ProgressDlgProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

HWND Make(HWND frame, int templateId, const char* text) {
  HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), frame, ProgressDlgProc, 0);
  if (dialog) SetWindowTextA(dialog, text);  // found by its name while it is shown
  return dialog;
}

// Shown on top, centred, with the range 0 to `blocks` and step 1.
void Show(HWND dialog, int blocks) {
  if (!dialog) return;
  HWND bar = GetDlgItem(dialog, kTransferProgressBar);
  SendMessageA(bar, PBM_SETRANGE32, 0, blocks > 0 ? blocks : 1);
  SendMessageA(bar, PBM_SETSTEP, 1, 0);
  SendMessageA(bar, PBM_SETPOS, 0, 0);
  RECT r;
  GetWindowRect(dialog, &r);
  SetWindowCentered(dialog, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
  SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  UpdateWindow(dialog);
}

void Step(HWND dialog) {
  if (!dialog) return;
  SendDlgItemMessageA(dialog, kTransferProgressBar, PBM_STEPIT, 0, 0);
  UpdateWindow(dialog);
}

void Hide(HWND dialog) {
  if (dialog) ShowWindow(dialog, SW_HIDE);
}

void ShowReceive(int blocks) { Show(g_receive, blocks); }
void StepReceive() { Step(g_receive); }
void HideReceive() { Hide(g_receive); }
void ShowSend(int blocks) { Show(g_send, blocks); }
void StepSend() { Step(g_send); }
void HideSend() { Hide(g_send); }

}  // namespace

void CreateTransferProgressDialogs(HWND frame) {
  if (!g_receive || !IsWindow(g_receive)) g_receive = Make(frame, kReceiveProgressTemplate, "データ受信中");
  if (!g_send || !IsWindow(g_send)) g_send = Make(frame, kSendProgressTemplate, "データ送信中");
  FileTransferHooks hooks = {};
  hooks.showReceiveProgress = ShowReceive;
  hooks.stepReceiveProgress = StepReceive;
  hooks.hideReceiveProgress = HideReceive;
  hooks.showSendProgress = ShowSend;
  hooks.stepSendProgress = StepSend;
  hooks.hideSendProgress = HideSend;
  SetFileTransferHooks(&hooks);
}
