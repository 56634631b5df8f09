// net_play_win32.h -- what the in-game synchronisation shows and does on Windows: the wait
// dialog (template 10009), the leave notices over the main frame and the posted session close.
#pragma once

#include <windows.h>

enum {
  kWaitDialogTemplate = 10009,
  kWaitDialogTimer = 3123,
  kWaitDialogTimerMs = 500,
};

// The wait dialog while some machine is busy: 0 in a local game or when nobody is busy (or a
// guest's request is outdated); otherwise creates the modeless dialog once, shows it and
// returns 1. The dialog centres itself, looks every 500 ms (timer 3123) and ends when there is
// no session any more or nobody is busy.
int ShowWaitForOthers(HWND parent);
INT_PTR CALLBACK WaitForOthersDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The open wait dialog, or null.
HWND GetWaitForOthersDialog();

// Installs the network play into the program: the portable relays and receivers
// (InstallNetPlayHooks) and the Windows hooks: the leave notice over the main frame ("Orvanta",
// 3,000 ms, closing the session at its end when asked), WM_NETPLAYERLEFT to the main frame, and
// the deferred session close as a message posted to the main frame (WM_NETCLOSESESSION).
void InstallNetPlayWin32Hooks();
