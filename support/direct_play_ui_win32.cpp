// direct_play_ui_win32.cpp -- the network dialogs' controls for the DirectPlay session class:
// list boxes (and whether a text fits one's width), buttons, status sends, thread timers, the
// computer name and the lobby's connecting dialog.
#include <windows.h>

#include "support/app_object.h"
#include "support/direct_play_ui.h"
#include "support/direct_play_wrappers.h"

namespace {

HWND Window(UiHandle h) { return static_cast<HWND>(h); }

void ListReset(UiHandle list) { SendMessageA(Window(list), LB_RESETCONTENT, 0, 0); }
int ListAdd(UiHandle list, const char* text, uintptr_t data) {
  LRESULT index = SendMessageA(Window(list), LB_ADDSTRING, 0, (LPARAM)text);
  // Negative covers both LB_ERR and LB_ERRSPACE.
  if (index < 0) return -1;
  if (SendMessageA(Window(list), LB_SETITEMDATA, (WPARAM)index, (LPARAM)data) == LB_ERR) {
    // An item whose data could not be stored is taken out again, so a failed add leaves no item
    // without data behind.
    SendMessageA(Window(list), LB_DELETESTRING, (WPARAM)index, 0);
    return -1;
  }
  return (int)index;
}
int ListCount(UiHandle list) {
  LRESULT n = SendMessageA(Window(list), LB_GETCOUNT, 0, 0);
  return n < 0 ? 0 : (int)n;
}
uintptr_t ListItemData(UiHandle list, int index) {
  if (index < 0) return 0;
  LRESULT data = SendMessageA(Window(list), LB_GETITEMDATA, (WPARAM)index, 0);
  // LB_ERR is -1, so item data with all bits set also reads as 0.
  return data == LB_ERR ? 0 : (uintptr_t)data;
}
int ListGetText(UiHandle list, int index, char* out, int size) {
  LRESULT length = SendMessageA(Window(list), LB_GETTEXTLEN, (WPARAM)index, 0);
  // LB_GETTEXT takes no buffer size, so the length is checked first. It excludes the terminator:
  // with size 256, 255 characters fit and 256 are refused.
  if (index < 0 || length < 0 || length >= size) return 0;
  return SendMessageA(Window(list), LB_GETTEXT, (WPARAM)index, (LPARAM)out) != LB_ERR;
}
int ListSelection(UiHandle list) {
  LRESULT index = SendMessageA(Window(list), LB_GETCURSEL, 0, 0);
  return index < 0 ? -1 : (int)index;
}
void ListSelect(UiHandle list, int index) { SendMessageA(Window(list), LB_SETCURSEL, (WPARAM)index, 0); }
void ListRedraw(UiHandle list, int on) {
  SendMessageA(Window(list), WM_SETREDRAW, on ? TRUE : FALSE, 0);
  // Changes made while redrawing was off were not painted, so the whole list is invalidated once
  // it is on again.
  if (on) InvalidateRect(Window(list), nullptr, TRUE);
}
void Focus(UiHandle control) { SetFocus(Window(control)); }
void SetText(UiHandle control, const char* text) { SetWindowTextA(Window(control), text); }
void Enable(UiHandle control, int on) { EnableWindow(Window(control), on ? TRUE : FALSE); }
intptr_t SendStatus(UiHandle window, uint32_t message, uintptr_t hook, const char* text) {
  // SendMessageA returns only after the window has handled the message, so the text need only live
  // for this call.
  return SendMessageA(Window(window), message, (WPARAM)hook, (LPARAM)text);
}

// Thread timers: one tick procedure per timer id.
struct TimerEntry {
  // 0 marks a free entry.
  UINT_PTR id;
  void (*tick)();
};
TimerEntry g_timers[4] = {};

void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  // Looked up by id because a Win32 timer callback receives no context pointer of its own.
  for (const TimerEntry& t : g_timers)
    if (t.id == id && t.tick) t.tick();
}
uintptr_t StartTimer(int milliseconds, void (*tick)()) {
  for (TimerEntry& t : g_timers) {
    if (t.id) continue;
    // With a null window SetTimer ignores the id passed and returns a new one. On failure it
    // returns 0, which leaves the entry free.
    t.id = SetTimer(nullptr, 0, (UINT)milliseconds, TimerProc);
    t.tick = t.id ? tick : nullptr;
    return t.id;
  }
  // All four entries are in use; the caller sees the same 0 as when SetTimer fails.
  return 0;
}
void StopTimer(uintptr_t id) {
  for (TimerEntry& t : g_timers) {
    // Id 0 would match the free entries; UiStopTimer drops it before it gets here.
    if (t.id != id) continue;
    KillTimer(nullptr, t.id);
    t.id = 0;
    t.tick = nullptr;
  }
}

const char* ComputerName() { return GetComputerNameText(); }

// The lobby's connecting dialog (LobbyConnectDlgProc).
INT_PTR CALLBACK LobbyConnectDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  // Static, so the value lasts from one message to the next while the dialog runs.
  static int tries = 0;
  switch (message) {
    case WM_INITDIALOG:
      BeginLobbyConnectDialog(&tries);
      SetTimer(dialog, 1, kLobbyConnectTickMs, nullptr);
      return TRUE;
    case WM_TIMER:
      // A tick answering 0 closes the dialog with 1, while Cancel closes it with 2.
      if (!LobbyConnectDialogTick(&tries)) EndDialog(dialog, 1);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) {
        CancelLobbyConnectDialog();
        EndDialog(dialog, 2);
      }
      return TRUE;
    case WM_DESTROY:
      // Both ways of closing pass through here, so the timer is stopped in one place.
      KillTimer(dialog, 1);
      return TRUE;
  }
  return FALSE;
}

int RunLobbyConnectDialog() {
  INT_PTR result = DialogBoxParamA(GetResourceLibraryInstance(), MAKEINTRESOURCEA(108), nullptr,
                                   LobbyConnectDlgProc, 0);
  // DialogBoxParamA gives 0 or -1 when the dialog cannot be shown. Results 1 and 2 both become 1,
  // so a cancel is not told apart here.
  return result > 0;
}

// The text's width in the list's own font against the width its items are drawn in (the client
// area less the few pixels the list box leaves either side of an item's text).
int ListTextFits(UiHandle list, const char* text) {
  HWND window = Window(list);
  RECT client;
  // When measuring is impossible the text counts as fitting, as in the forwarder's default.
  if (!GetClientRect(window, &client)) return 1;
  HDC dc = GetDC(window);
  if (!dc) return 1;
  // A fresh DC holds the system font, so the list's own must be selected before measuring.
  // WM_GETFONT answers null when the list uses the system font, and the DC then keeps it.
  HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(window, WM_GETFONT, 0, 0));
  SIZE extent = {0, 0};
  const BOOL measured = GetTextExtentPoint32A(dc, text, lstrlenA(text), &extent);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  const int kItemMargins = 4;
  // In a client area 200 pixels wide, text of 196 pixels fits and 197 does not.
  return !measured || extent.cx + kItemMargins <= client.right - client.left;
}

// Filled by position, so the order must follow DirectPlayUiHooks. Swapping two entries of the same
// signature, such as ListCount and ListSelection, would still compile.
const DirectPlayUiHooks kWin32Ui = {ListReset,  ListAdd,    ListCount, ListItemData, ListGetText,
                                    ListSelection, ListSelect, ListRedraw, Focus,       SetText,
                                    Enable,     SendStatus, StartTimer, StopTimer,   ComputerName,
                                    RunLobbyConnectDialog, ListTextFits};

}  // namespace

void InstallDirectPlayWin32Ui() { SetDirectPlayUiHooks(&kWin32Ui); }
