// net_setup_win32.cpp -- the setup dialogs on Windows: the service provider and the host's
// address, the battlefield name, the host selection, the waiting dialog, the network map
// picker's panel and the sending dialog; the setup's and the chat's platform hooks.
//
// Design notes:
//  1. Each dialog calls the portable step of what the person did (net_setup.h) and shows the
//     setup state when the step asks for it (NetSetupUi::refresh): status 3060, list 3061 and
//     the OK button of the waiting dialog, the conditions of 106.
//  2. Commands that the setup sends a dialog from a network event are posted, so the dialog
//     handles them (and may leave the session) after the event has returned.
#include "network/net_setup_win32.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

#include "dialogs/file_pickers_win32.h"
#include "display/main_frame.h"
#include "display/window_slots.h"
#include "game/display_hooks.h"
#include "graphics/gdi_helpers.h"
#include "network/chat.h"
#include "network/file_transfer.h"
#include "network/game_session.h"
#include "network/net_setup.h"
#include "support/sjis_text.h"

namespace {

// Lives outside the dialog, so the next opening starts with the last confirmed text; a cancelled
// entry leaves it alone because it is written only on OK. Its 64 bytes hold the 63 that the edit
// accepts plus the zero.
char g_hostAddress[kHostAddressSize] = "";  // what the person typed last

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

// The 18-pixel Gothic font of the lists 3061, made by the dialog and deleted when it closes.
void GiveListFont(HWND dialog) {
  // WM_SETFONT doesn't hand the font over to the list, so the dialog keeps the handle as a window
  // property and DropListFont can find it from the window alone.
  HFONT font = CreateDisptextFont(18, 1);
  SetPropA(dialog, "TavListFont", font);
  SendDlgItemMessageA(dialog, kSetupSlotList, WM_SETFONT, (WPARAM)font, TRUE);
}

// Removing the property returns the handle and forgets it in one step, so a second call, or one
// for a dialog that never got a font, finds null and deletes nothing.
void DropListFont(HWND dialog) {
  if (HFONT font = (HFONT)RemovePropA(dialog, "TavListFont")) DeleteObject(font);
}

// Passes on the window's own outer size as measured now, so the callers that lay the dialog out
// from a template must do that first.
void CentreDialog(HWND dialog) {
  RECT r;
  GetWindowRect(dialog, &r);
  SetWindowCentered(dialog, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
}

// Dialogs 104 and 105 as the setup state says.
void ShowSetupState(HWND dialog) {
  const NetSetupState* st = GetNetSetupState();
  SetDlgItemTextA(dialog, kSetupStatusText, st->status);
  // In the host selection, control 3061 holds the found sessions, so filling it with slot lines
  // would wipe them. Only the current waiting dialog goes past this point; the others get just the
  // status text.
  if (st->currentKind != kSetupDialogWaiting || st->currentDialog != dialog) return;
  HWND list = GetDlgItem(dialog, kSetupSlotList);
  // Drawing is off while the list is emptied and refilled with its four lines, which avoids
  // flicker. Turning it on again doesn't repaint what changed meanwhile, hence the InvalidateRect
  // after it.
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const char* line : st->slotLines) SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)line);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  EnableWindow(GetDlgItem(dialog, kSetupOk), st->okEnabled ? TRUE : FALSE);
}

// OK ends the dialog with 1; Cancel runs `cancel` and ends it with 0.
void OkOrCancel(HWND dialog, int id, void (*cancel)()) {
  if (id == IDOK) {
    EndDialog(dialog, 1);
  } else if (id == IDCANCEL) {
    // The step runs before the dialog ends, while the dialog is still the current one in the setup
    // state; ForgetDialog clears that later, in WM_DESTROY.
    cancel();
    EndDialog(dialog, 0);
  }
}

void ForgetDialog(HWND dialog) {
  // The comparison matters when another dialog has already become the current one: a dialog that
  // is destroyed late must not cut its successor off from the network events.
  if (GetNetSetupState()->currentDialog == dialog) SetCurrentSetupDialog(nullptr, kSetupDialogNone);
}

// ---- the host's address ----

INT_PTR CALLBACK HostAddressDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SendDlgItemMessageA(dialog, kSetupAddressEdit, EM_LIMITTEXT, kHostAddressSize - 1, 0);
      SetDlgItemTextA(dialog, kSetupAddressEdit, g_hostAddress);
      CentreDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        GetDlgItemTextA(dialog, kSetupAddressEdit, g_hostAddress, sizeof g_hostAddress);
        EndDialog(dialog, 1);
      } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
      }
      return TRUE;
  }
  return FALSE;
}

// ---- provider dialog (10005) ----

void ConfirmProvider(HWND dialog) {
  const int host = (int)GetWindowLongPtrA(dialog, GWLP_USERDATA);
  if (ProviderAsksHostAddress(host)) {
    // Anything but 1, be it Cancel (0) or a box that could not be created (-1), goes back to the
    // provider dialog, which stays open for another choice.
    if (DialogBoxParamA(Instance(), "HostAddressDialogBox", dialog, HostAddressDlgProc, 0) != 1) return;
    if (ConfirmProviderChoice(g_hostAddress)) EndDialog(dialog, 1);
    return;
  }
  if (ConfirmProviderChoice(nullptr)) EndDialog(dialog, 1);
}

INT_PTR CALLBACK ProviderDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // ConfirmProvider reads the role back from here, since the creation parameter arrives only
      // with this message.
      SetWindowLongPtrA(dialog, GWLP_USERDATA, (LONG_PTR)lParam);
      const char* title = nullptr;
      OpenProviderDialog(GetDlgItem(dialog, kSetupProviderList), (int)lParam, &title);
      // The title stays null when there is no DirectPlay session, and the caption of the template
      // then remains.
      if (title) SetWindowTextA(dialog, title);
      CentreDialog(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      // A double click in the provider list counts as OK; the other notifications of the list fall
      // through and do nothing.
      if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == kSetupProviderList && HIWORD(wParam) == LBN_DBLCLK)) {
        ConfirmProvider(dialog);
      } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
      }
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
  }
  return FALSE;
}

int RunProviderDialog(WindowRef parent, int host) {
  // The comparison turns both Cancel (0) and a failed creation (-1) into 0. Passed on as it is, -1
  // would be non-zero and the chain would run its next dialog. The other Run functions here
  // compare for the same reason.
  return DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kProviderTemplate), (HWND)parent, ProviderDlgProc, host) == 1;
}

// ---- battlefield name (503) ----

INT_PTR CALLBACK BattlefieldNameDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      // The limit holds for typing only, not for text set by the program, so an initial name of 16
      // characters still appears whole in the edit. AcceptBattlefieldName then keeps 15 bytes at
      // most.
      SendDlgItemMessageA(dialog, kSetupNameEdit, EM_LIMITTEXT, kBattlefieldNameLimit, 0);
      SetDlgItemTextA(dialog, kSetupNameEdit, GetInitialBattlefieldName());
      CentreDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        char text[64] = "";
        GetDlgItemTextA(dialog, kSetupNameEdit, text, sizeof text);
        // Blank text gives 0 after its message box, and the dialog stays open for another name.
        if (AcceptBattlefieldName(dialog, text)) EndDialog(dialog, 1);
      } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
      }
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
  }
  return FALSE;
}

int RunBattlefieldNameDialog(WindowRef parent) {
  return DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kBattlefieldTemplate), (HWND)parent, BattlefieldNameDlgProc,
                         0) == 1;
}

// ---- host selection (104) ----

// While a join is under way the list and the search are not for clicking; the join button
// follows the search again afterwards (its status hooks).
void ShowJoining(HWND dialog, int joining) {
  EnableWindow(GetDlgItem(dialog, kSetupSearch), !joining);
  EnableWindow(GetDlgItem(dialog, kSetupSlotList), !joining);
  if (joining) EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
}

// What a join step answered: the dialog ends, keeps asking, or is the guest's again.
void FollowJoin(HWND dialog, int step) {
  // Each answer "under way" arms the timer for one more step, and WM_TIMER stops it before asking.
  // For the answers under way, under way, joined, the timer is set twice and the dialog then ends
  // with 1. A failure sets no timer and gives the list and the search back.
  if (step == kJoinJoined) {
    EndDialog(dialog, 1);
  } else if (step == kJoinUnderWay) {
    ShowJoining(dialog, 1);
    SetTimer(dialog, kJoinStepTimer, kJoinStepMs, nullptr);
  } else {
    ShowJoining(dialog, 0);
  }
}

INT_PTR CALLBACK HostSelectDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      LayoutDialogFromTemplate(dialog, kHostSelectTemplate);
      GiveListFont(dialog);
      // Must come before ShowSetupState, because it prepares the state that is shown. It also
      // makes the session report to this window with WM_NETSTATUS, handled below.
      InitHostSelection(dialog, GetDlgItem(dialog, kSetupSlotList), GetDlgItem(dialog, kSetupSearch),
                        GetDlgItem(dialog, kSetupOk), WM_NETSTATUS);
      ShowSetupState(dialog);
      CentreDialog(dialog);
      return TRUE;
    case WM_NETSTATUS:
      // A dialog procedure's return value only says that the message was handled; the hook's
      // answer reaches the sender through DWLP_MSGRESULT, together with the TRUE below.
      if (GameDirectPlaySession* dp = GetDPSession())
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, dp->DispatchSessionStatusHook((int)wParam, (const char*)lParam));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kSetupSearch:
          ToggleSearch();
          break;
        case kSetupSlotList:  // a double click on a found session joins it
          // A double click doesn't pass through the join button, so the button's state is checked
          // here by hand; a disabled button means there is nothing to join. The joining flag keeps
          // a second join from starting over a running one.
          if (HIWORD(wParam) == LBN_DBLCLK && IsWindowEnabled(GetDlgItem(dialog, IDOK)) && !GetNetSetupState()->joining)
            FollowJoin(dialog, BeginJoinSelectedSession(dialog));
          break;
        case IDOK:
          if (!GetNetSetupState()->joining) FollowJoin(dialog, BeginJoinSelectedSession(dialog));
          break;
        case IDCANCEL:
          // Cancel has two levels: the first press during a join ends only the join, and the next
          // one stops the search, leaves the session and closes the dialog. WM_CLOSE takes the
          // same path, so the close box behaves alike.
          if (CancelJoinInProgress()) {  // a join under way ends; the dialog stays
            KillTimer(dialog, kJoinStepTimer);
            ShowJoining(dialog, 0);
            break;
          }
          CancelHostSelection();
          EndDialog(dialog, 0);
          break;
      }
      return TRUE;
    case WM_TIMER:
      if (wParam == kJoinStepTimer) {
        KillTimer(dialog, kJoinStepTimer);  // a failure's box must not see the next tick
        // The flag is checked again because KillTimer doesn't take back a WM_TIMER that is already
        // queued: after a cancelled join such a tick must do nothing.
        if (GetNetSetupState()->joining) FollowJoin(dialog, ContinueJoinSelectedSession(dialog));
      }
      return TRUE;
    case WM_CLOSE:
      SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      return TRUE;
    case WM_DESTROY:
      KillTimer(dialog, kJoinStepTimer);
      // The session goes on after a successful join, so it must let go of this window and its two
      // buttons before they are destroyed.
      if (GameDirectPlaySession* dp = GetDPSession()) {
        dp->SetStatusTarget(nullptr, 0);
        dp->SetSessionButtons(nullptr, nullptr);
      }
      ForgetDialog(dialog);
      DropListFont(dialog);
      return TRUE;
  }
  (void)lParam;
  return FALSE;
}

int RunHostSelectDialog(WindowRef parent) {
  return DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kHostSelectTemplate), (HWND)parent, HostSelectDlgProc, 0) ==
         1;
}

// ---- waiting dialog (105) ----

INT_PTR CALLBACK WaitingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      LayoutDialogFromTemplate(dialog, kWaitingTemplate);
      GiveListFont(dialog);
      // Disabled first; ShowSetupState then sets the button from okEnabled. OpenWaitingDialog has
      // to run in between, since ShowSetupState fills the slot list and the button only for the
      // current waiting dialog.
      EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
      OpenWaitingDialog(dialog, (int)lParam);
      ShowSetupState(dialog);
      CentreDialog(dialog);
      return TRUE;
    case WM_TIMER:
      // The timer id is tested first, so no other timer advances the count. With ticks of 100 ms,
      // the first gives 0 and the second gives 1, so OK follows about 200 ms after event 5.
      if (wParam == kWaitPressTimer && WaitPressTick()) {
        KillTimer(dialog, kWaitPressTimer);
        // Sent to the dialog itself, the command works even while the OK button is disabled.
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
      }
      return TRUE;
    case WM_COMMAND:
      OkOrCancel(dialog, LOWORD(wParam), CancelWaitingDialog);
      return TRUE;
    case WM_CLOSE:
      SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      return TRUE;
    case WM_DESTROY:
      KillTimer(dialog, kWaitPressTimer);
      ForgetDialog(dialog);
      DropListFont(dialog);
      return TRUE;
  }
  return FALSE;
}

int RunWaitingDialog(WindowRef parent, int host) {
  return DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kWaitingTemplate), (HWND)parent, WaitingDlgProc, host) == 1;
}

// ---- the map picker's panel (10006) ----

UINT_PTR CALLBACK NetworkMapPreviewHookProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    ShowWindow(GetDlgItem(panel, kSetupNextButton), SW_HIDE);
    ShowWindow(GetDlgItem(panel, kSetupCancelSetup), SW_HIDE);
  } else if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE) {
    // The panel is a child of the file dialog, so the parent is the window to centre and to
    // register. It waits for CDN_INITDONE because the common dialog has finished arranging its
    // controls by then. WM_DESTROY must name the same parent, or ForgetDialog would not match.
    HWND fileDialog = GetParent(panel);
    RECT r;
    GetWindowRect(fileDialog, &r);
    SetWindowCentered(fileDialog, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
    AnnounceMapSelection(fileDialog);
  } else if (message == WM_DESTROY) {
    ForgetDialog(GetParent(panel));
  }
  // The base hook sees every message, including those handled above, and its answer is the one
  // returned.
  return MapPreviewHookProc(panel, message, wParam, lParam);
}

void* NetworkMapPreviewHook() { return reinterpret_cast<void*>(&NetworkMapPreviewHookProc); }

// ---- the sending dialog (10007) ----

INT_PTR CALLBACK MapSendingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      // The user data serves as a flag: 0 until the first paint, then 1, so that later repaints
      // don't send the map again.
      SetWindowLongPtrA(dialog, GWLP_USERDATA, 0);
      OpenMapSendingDialog(dialog);
      CentreDialog(dialog);
      return TRUE;
    case WM_PAINT:
      // After the first paint the map goes out (the dialog shows while it is sent).
      if (!GetWindowLongPtrA(dialog, GWLP_USERDATA)) {
        SetWindowLongPtrA(dialog, GWLP_USERDATA, 1);
        // Posted, not sent, so the paint in progress can finish before StartMapSending begins its
        // work.
        PostMessageA(dialog, WM_SENDMAPSTART, 0, 0);
      }
      // FALSE leaves the actual painting to the default dialog handling, which also validates the
      // window; otherwise WM_PAINT would keep coming.
      return FALSE;
    case WM_SENDMAPSTART:
      // A failure goes the way of the Cancel button, so CancelMapSending runs and the dialog ends
      // with 0. The timer starts only once the map has gone out, and from then on MapSendingTick
      // decides when the dialog ends.
      if (StartMapSending(dialog) == 0xFFFF)
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      else
        SetTimer(dialog, kMapSendTimerId, kMapSendTimerMs, nullptr);
      return TRUE;
    case WM_TIMER:
      if (wParam == kMapSendTimerId) {
        const int answer = MapSendingTick();
        // Any final answer stops the ticking before its command is sent, so the dialog can't be
        // ended twice. At most one of the two commands follows; while waiting, neither does.
        if (answer != kMapSendWaiting) KillTimer(dialog, kMapSendTimerId);
        if (answer == kMapSendPressOk) SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        if (answer == kMapSendPressCancel) SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      }
      return TRUE;
    case WM_COMMAND:
      OkOrCancel(dialog, LOWORD(wParam), CancelMapSending);
      return TRUE;
    case WM_DESTROY:
      // Still needed here, because the person can cancel while the timer is running.
      KillTimer(dialog, kMapSendTimerId);
      ForgetDialog(dialog);
      return TRUE;
  }
  return FALSE;
}

int RunMapSendingDialog(WindowRef parent) {
  return DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kMapSendingTemplate), (HWND)parent, MapSendingDlgProc, 0) ==
         1;
}

// ---- the setup's hooks ----

int RunConditions(WindowRef parent) { return RunNetConditionsDialog((HWND)parent); }
// This and BeginPlay send rather than post: the frame has handled the message by the time the
// setup goes on.
void Rebind(WindowRef frame) { SendMessageA((HWND)frame, WM_NETREBIND, 0, 0); }
void BeginPlay(WindowRef frame) { SendMessageA((HWND)frame, WM_NETBEGINPLAY, 0, 0); }

void Refresh(WindowRef dialog) {
  HWND window = (HWND)dialog;
  // The dialog may have closed, or there may be none: IsWindow is false for null too.
  if (!IsWindow(window)) return;
  if (GetNetSetupState()->currentKind == kSetupDialogConditions)
    ShowNetConditions(window);
  else
    ShowSetupState(window);
}

void Reload(WindowRef dialog) {
  if (IsWindow((HWND)dialog)) ReloadNetConditions((HWND)dialog);
}

// The upper half of the parameter stays 0, which is BN_CLICKED, so the dialog sees an ordinary
// button press.
void Press(WindowRef dialog, int id) { PostMessageA((HWND)dialog, WM_COMMAND, (WPARAM)id, 0); }
// Setting a timer with the same id again restarts the existing one, so a repeated event 5 doesn't
// produce two timers.
void StartWaitPressTimer(WindowRef dialog) { SetTimer((HWND)dialog, kWaitPressTimer, kWaitPressTickMs, nullptr); }
void End(WindowRef dialog, int result) { EndDialog((HWND)dialog, result); }

// Filled by position, so the order must follow the members of NetSetupUi. Several neighbours share
// a signature, such as Rebind, BeginPlay, Refresh and Reload, and the compiler would accept them
// swapped.
const NetSetupUi kWin32SetupUi = {RunProviderDialog,  RunBattlefieldNameDialog, RunHostSelectDialog,
                                  RunWaitingDialog,   RunMapSendingDialog,      RunConditions,
                                  NetworkMapPreviewHook, Rebind,                BeginPlay,
                                  Refresh,            Reload,                   Press,
                                  StartWaitPressTimer, End};

// ---- the chat's hooks ----

WindowRef ChatWindow() { return GetSlotWindow(kSlotChat); }
WindowRef OpenChatWindow() {
  ToggleWindowSlot(kSlotChat);
  return GetSlotWindow(kSlotChat);
}
int ListWidth(WindowRef window) {
  // Zeroed so that the width is 0 when the window or its list doesn't exist and GetClientRect
  // fails.
  RECT r = {};
  GetClientRect(GetDlgItem((HWND)window, kChatList), &r);
  return r.right - r.left;
}
void AddLine(WindowRef window, int slot, const char* text) { AddChatListLine((HWND)window, slot, text); }

// By position as well, in the member order of ChatUi.
const ChatUi kWin32ChatUi = {ChatWindow, OpenChatWindow, ListWidth, AddLine};

}  // namespace

// Until this has run, the setup has no dialogs to show and each one answers as cancelled, so it
// must come before the network commands are used.
void InstallNetSetupWin32Ui() {
  SetNetSetupUi(&kWin32SetupUi);
  SetChatUi(&kWin32ChatUi);
}
