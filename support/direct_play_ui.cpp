// direct_play_ui.cpp -- forwarding to the network dialogs' control hooks, with empty defaults.
#include "support/direct_play_ui.h"

namespace {
// All null until hooks are installed. Each forwarder tests its own entry, so a partly filled table
// works, with defaults for the rest.
DirectPlayUiHooks g_ui = {};
}

// The table is copied, so the caller's need not outlive the call; null puts every default back.
void SetDirectPlayUiHooks(const DirectPlayUiHooks* hooks) { g_ui = hooks ? *hooks : DirectPlayUiHooks{}; }

void UiListReset(UiHandle list) {
  if (g_ui.listReset && list) g_ui.listReset(list);
}
int UiListAdd(UiHandle list, const char* text, uintptr_t data) {
  // Failure is -1 because 0 is a valid index, that of the first item.
  return g_ui.listAdd && list ? g_ui.listAdd(list, text, data) : -1;
}
int UiListCount(UiHandle list) { return g_ui.listCount && list ? g_ui.listCount(list) : 0; }
uintptr_t UiListItemData(UiHandle list, int index) {
  return g_ui.listItemData && list ? g_ui.listItemData(list, index) : 0;
}
int UiListGetText(UiHandle list, int index, char* out, int size) {
  // Emptied before the hook is tried, so without a hook or list the caller still reads a
  // terminated string.
  if (out && size > 0) out[0] = 0;
  return g_ui.listGetText && list && out && size > 0 ? g_ui.listGetText(list, index, out, size) : 0;
}
int UiListSelection(UiHandle list) { return g_ui.listSelection && list ? g_ui.listSelection(list) : -1; }
void UiListSelect(UiHandle list, int index) {
  if (g_ui.listSelect && list) g_ui.listSelect(list, index);
}
void UiListRedraw(UiHandle list, int on) {
  if (g_ui.listRedraw && list) g_ui.listRedraw(list, on);
}
void UiFocus(UiHandle control) {
  if (g_ui.focus && control) g_ui.focus(control);
}
void UiSetText(UiHandle control, const char* text) {
  if (g_ui.setText && control) g_ui.setText(control, text);
}
void UiEnable(UiHandle control, int on) {
  if (g_ui.enable && control) g_ui.enable(control, on);
}
intptr_t UiSendStatus(UiHandle window, uint32_t message, uintptr_t hook, const char* text) {
  // Unlike the list and control handles, the window is passed to the hook without a null test.
  return g_ui.sendStatus ? g_ui.sendStatus(window, message, hook, text) : 0;
}
uintptr_t UiStartTimer(int milliseconds, void (*tick)()) {
  return g_ui.startTimer ? g_ui.startTimer(milliseconds, tick) : 0;
}
void UiStopTimer(uintptr_t id) {
  // Id 0 is what a failed UiStartTimer returns, so stopping such a timer does nothing.
  if (g_ui.stopTimer && id) g_ui.stopTimer(id);
}
const char* UiComputerName() { return g_ui.computerName ? g_ui.computerName() : nullptr; }
int UiRunLobbyConnectDialog() { return g_ui.runLobbyConnectDialog ? g_ui.runLobbyConnectDialog() : 0; }
int UiListTextFits(UiHandle list, const char* text) {
  // Without a way to measure, text counts as fitting.
  return g_ui.listTextFits && list && text ? g_ui.listTextFits(list, text) : 1;
}
