// net_setup_win32.h -- the dialogs of setting a network game up, the chat window and the
// transfer progress dialogs (Win32).
#pragma once

#include <windows.h>

// Private messages of the setup dialogs and the chat.
enum {
  WM_NETSTATUS = 2025,            // wParam status hook, lParam text (the DirectPlay session's)
  WM_CHATENABLE = 2028,           // wParam enable, lParam mode
  WM_NETSETTINGSDONE = 2030,
  WM_NETSETTINGSTURN = 2031,
  WM_NETREFRESHCONDITIONS = 2034,
  WM_SENDMAPSTART = 2037,
};

enum {
  kProviderTemplate = 10005,
  kBattlefieldTemplate = 503,
  kHostSelectTemplate = 104,
  kWaitingTemplate = 105,
  kNetworkMapTemplate = 10006,
  kMapSendingTemplate = 10007,
  kNetConditionsTemplate = 106,
  kReceiveProgressTemplate = 353,
  kSendProgressTemplate = 367,
  kTransferProgressBar = 1223,
  kWaitPressTimer = 3124,
  kJoinStepTimer = 3125,  // the host selection asks how a join goes on
  kJoinStepMs = 100,
};

// Installs the setup's dialogs and the chat's windows into the portable setup (net_setup.h,
// chat.h). Called when the game session is created.
void InstallNetSetupWin32Ui();

// The two hidden progress dialogs of a map transfer (353 receive, 367 send), owned by the frame,
// and the file transfer's hooks that show, step and hide them.
void CreateTransferProgressDialogs(HWND frame);

// The chat window (template 148), modeless; opened by window slot 12.
HWND OpenChatDialog(HWND parent);
INT_PTR CALLBACK ChatDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The list, "送信先" and recipient boxes of a chat window or the conditions dialog: with
// `enable` in mode 0 a box is enabled for a nation that takes part and is not this machine's
// own, mode 1 disables every box, other modes leave the boxes' enabling; every box is ticked.
void EnableChatControls(HWND dialog, int enable, int mode);
// Sends the typed line of edit 3068 to the ticked nations and empties the edit.
void SendChatFromDialog(HWND dialog);
// Subclasses a chat edit: Return presses OK, Escape Cancel.
void SubclassChatEdit(HWND edit);
// Draws one item of a chat list (WM_DRAWITEM of 3062): its text without the slot digit in the
// sender's colour, or in black (`black`, the conditions dialog).
void DrawChatItem(const DRAWITEMSTRUCT* item, int black);
// The items' height (WM_MEASUREITEM of 3062).
void MeasureChatItem(MEASUREITEMSTRUCT* item);
// Adds a line to the chat list of `window` (the sender's slot as its data) and selects it.
void AddChatListLine(HWND window, int slot, const char* text);

// The network conditions dialog (template 106) modally: 1 play begins, 0 cancelled.
int RunNetConditionsDialog(HWND parent);
INT_PTR CALLBACK NetConditionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Shows the setup state in the conditions dialog; reloads its rows from the tables.
void ShowNetConditions(HWND dialog);
void ReloadNetConditions(HWND dialog);
