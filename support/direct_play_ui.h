// direct_play_ui.h -- how the DirectPlay session class reaches the controls of the network
// dialogs: the provider and session list boxes, the search and join buttons, the status
// window, the search timer, the computer name and the lobby's connecting dialog.
//
// The Win32 side fills the hooks (direct_play_ui_win32.cpp, installed by the game session's
// creation); native tests install a list model of their own. Unfilled, a list holds nothing
// (every add fails), texts and enables go nowhere, no timer runs and the lobby dialog cannot
// be shown, and every text fits a list's width. Handles are opaque (an HWND on Windows).
#pragma once

#include <cstdint>

typedef void* UiHandle;

struct DirectPlayUiHooks {
  // ---- list boxes ----
  void (*listReset)(UiHandle list);
  int (*listAdd)(UiHandle list, const char* text, uintptr_t data);  // the new index, or -1
  int (*listCount)(UiHandle list);
  uintptr_t (*listItemData)(UiHandle list, int index);              // 0 for a bad index
  int (*listGetText)(UiHandle list, int index, char* out, int size);  // 1/0
  int (*listSelection)(UiHandle list);                              // -1 none
  void (*listSelect)(UiHandle list, int index);
  void (*listRedraw)(UiHandle list, int on);
  void (*focus)(UiHandle control);
  // ---- buttons ----
  void (*setText)(UiHandle control, const char* text);
  void (*enable)(UiHandle control, int on);
  // ---- status notices: a synchronous send to a window of this thread ----
  intptr_t (*sendStatus)(UiHandle window, uint32_t message, uintptr_t hook, const char* text);
  // ---- the search timer (a thread timer of the main thread's loop) ----
  uintptr_t (*startTimer)(int milliseconds, void (*tick)());  // 0 when it cannot start
  void (*stopTimer)(uintptr_t id);
  // ---- the machine ----
  const char* (*computerName)();  // null when unknown
  // ---- the lobby's connecting dialog: runs it modal; 0 when it cannot be shown ----
  int (*runLobbyConnectDialog)();
  // ---- a list box's width: 1 when `text` shows whole on one line of `list`, in its font ----
  int (*listTextFits)(UiHandle list, const char* text);
};

// Installs the hooks; null restores the empty defaults.
void SetDirectPlayUiHooks(const DirectPlayUiHooks* hooks);

// Forwarders with the defaults described above.
void UiListReset(UiHandle list);
int UiListAdd(UiHandle list, const char* text, uintptr_t data);
int UiListCount(UiHandle list);
uintptr_t UiListItemData(UiHandle list, int index);
int UiListGetText(UiHandle list, int index, char* out, int size);
int UiListSelection(UiHandle list);
void UiListSelect(UiHandle list, int index);
void UiListRedraw(UiHandle list, int on);
void UiFocus(UiHandle control);
void UiSetText(UiHandle control, const char* text);
void UiEnable(UiHandle control, int on);
intptr_t UiSendStatus(UiHandle window, uint32_t message, uintptr_t hook, const char* text);
uintptr_t UiStartTimer(int milliseconds, void (*tick)());
void UiStopTimer(uintptr_t id);
const char* UiComputerName();
int UiRunLobbyConnectDialog();
int UiListTextFits(UiHandle list, const char* text);

// The Win32 build's hooks (list boxes, buttons, thread timers, the computer name and the
// lobby's connecting dialog, template 108 of the resource library). Windows builds only.
void InstallDirectPlayWin32Ui();
