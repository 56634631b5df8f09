// net_play_win32.cpp -- the wait dialog, the leave notices and the posted session close.
#include "display/net_play_win32.h"

#include "display/main_frame.h"
#include "display/startup.h"
#include "network/game_session.h"
#include "network/net_play.h"
#include "network/net_setup.h"
#include "support/timed_notice_win32.h"

namespace {

// Keeps at most one wait dialog, held in this handle: ShowWaitForOthers creates or shows it, its
// own timer checks whether the wait is over, and WM_DESTROY clears the handle so a later call can
// create a new one. The notices and session messages reach the main frame through hooks that
// InstallNetPlayWin32Hooks registers.
HWND g_waitDialog = nullptr;

void ShowLeaveNoticeOverFrame(const char* text, int closing) {
  ShowTimedNotice(GetMainFrame(), text, "Orvanta", closing ? CloseSessionCallback : nullptr, kLeaveNoticeMs);
}

void SendPlayerLeft() {
  // Sent, not posted: the frame has handled the departure before this returns. Without a frame
  // nothing happens.
  if (HWND frame = GetMainFrame()) SendMessageA(frame, WM_NETPLAYERLEFT, 0, 0);
}

// Posting returns at once, so the caller finishes its own work before the frame handles the close.
void PostSessionClose() {
  if (HWND frame = GetMainFrame()) PostMessageA(frame, WM_NETCLOSESESSION, 0, 0);
}

}  // namespace

int ShowWaitForOthers(HWND parent) {
  if (!ShouldShowWaitForOthers()) return 0;
  // While the dialog exists, a further call only shows it again and ignores the new parent.
  if (!g_waitDialog) {
    HINSTANCE instance = GetAppInstance() ? GetAppInstance() : GetModuleHandleA(nullptr);
    g_waitDialog =
        CreateDialogParamA(instance, MAKEINTRESOURCEA(kWaitDialogTemplate), parent, WaitForOthersDlgProc, 0);
  }
  if (g_waitDialog) ShowWindow(g_waitDialog, SW_SHOW);
  return 1;
}

HWND GetWaitForOthersDialog() { return g_waitDialog; }

INT_PTR CALLBACK WaitForOthersDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:  // the template centres it (DS_CENTER)
      SetTimer(dialog, kWaitDialogTimer, kWaitDialogTimerMs, nullptr);
      return TRUE;
    case WM_TIMER:
      if (wParam != kWaitDialogTimer) return FALSE;
      if (IsWaitForOthersOver()) DestroyWindow(dialog);
      return TRUE;
    case WM_COMMAND:
      return TRUE;  // the dialog has no buttons: it ends when the others are done
    case WM_DESTROY:
      KillTimer(dialog, kWaitDialogTimer);
      // Compares first, so destroying another dialog that uses this procedure leaves the stored
      // handle alone.
      if (g_waitDialog == dialog) g_waitDialog = nullptr;
      return FALSE;
  }
  return FALSE;
}

void InstallNetPlayWin32Hooks() {
  InstallNetPlayHooks();
  NetPlayHooks hooks = {};
  hooks.showLeaveNotice = ShowLeaveNoticeOverFrame;
  hooks.playerLeft = SendPlayerLeft;
  hooks.abortSetUp = AbortNetworkSetup;
  SetNetPlayHooks(&hooks);
  SetSessionClosePoster(PostSessionClose);
}
