// chat_win32.cpp -- the chat window (template 148) and the chat controls it shares with the
// network conditions dialog: the owner-drawn list, the recipient boxes and the edit.
#include <windows.h>

#include <cstring>

#include "display/window_slots.h"
#include "graphics/gdi_helpers.h"
#include "network/chat.h"
#include "network/net_setup_win32.h"
#include "support/sjis_text.h"

namespace {

// Drives the chat window and the chat controls that another dialog can share. The edit is
// subclassed so that Enter and Escape reach its parent as IDOK and IDCANCEL; on IDOK the dialog
// reads the text and the ticked boxes and hands them to the session's send function. Lines enter
// through AddChatListLine, which keeps the sender's slot as item data, and DrawChatItem turns that
// slot into a colour when it paints. The edit's former procedure lives in a window property, which
// SubclassChatEdit must set before ChatEditProc can forward to it.
const char kOriginalEditProc[] = "TavChatEditProc";
const COLORREF kSelectedBackground = 0xFFDF96;  // light blue
const COLORREF kBackground = 0xFFFFFF;
const int kItemHeight = 14;

LRESULT CALLBACK ChatEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC original = (WNDPROC)GetPropA(edit, kOriginalEditProc);
  switch (message) {
    case WM_GETDLGCODE:
      // lParam is null when the dialog manager asks in general. Enter and Escape are claimed just
      // when the message itself is given; other keys, Tab among them, fall through to the former
      // procedure's answer.
      if (lParam) {
        const MSG* m = reinterpret_cast<const MSG*>(lParam);
        if (m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE)) return DLGC_WANTALLKEYS;
      }
      break;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        SendMessageA(GetParent(edit), WM_COMMAND, wParam == VK_RETURN ? IDOK : IDCANCEL, 0);
        return 0;
      }
      break;
    case WM_CHAR:
      // The key-down already did the work; the character made from the same key is swallowed so
      // that the edit does not process it too.
      if (wParam == '\r' || wParam == 0x1B) return 0;
      break;
    case WM_COMMAND:
      return 0;  // commands to the edit itself are consumed
    case WM_NCDESTROY:
      // `original` was read on entry, so the property can go here and this last message still
      // reaches the former procedure.
      RemovePropA(edit, kOriginalEditProc);
      SetWindowLongPtrA(edit, GWLP_WNDPROC, (LONG_PTR)original);
      break;
  }
  return original ? CallWindowProcA(original, edit, message, wParam, lParam) : DefWindowProcA(edit, message, wParam, lParam);
}

}  // namespace

void SubclassChatEdit(HWND edit) {
  // The property also marks an edit already subclassed. A second pass would store ChatEditProc as
  // its own predecessor, and forwarding would call itself without end.
  if (!edit || GetPropA(edit, kOriginalEditProc)) return;
  SetPropA(edit, kOriginalEditProc, (HANDLE)GetWindowLongPtrA(edit, GWLP_WNDPROC));
  SetWindowLongPtrA(edit, GWLP_WNDPROC, (LONG_PTR)ChatEditProc);
}

// Ticks the four boxes again on each call. Mode 0 enables a box by its nation, mode 1 disables it,
// another mode leaves its enabled state alone. Sending looks at the tick, so a disabled box still
// counts as a recipient.
void EnableChatControls(HWND dialog, int enable, int mode) {
  const BOOL on = enable ? TRUE : FALSE;
  EnableWindow(GetDlgItem(dialog, kChatList), on);
  EnableWindow(GetDlgItem(dialog, kChatGroup), on);
  for (int n = 1; n <= 4; ++n) {
    HWND box = GetDlgItem(dialog, kChatBlueBox + n - 1);
    CheckDlgButton(dialog, kChatBlueBox + n - 1, BST_CHECKED);
    if (mode == 0) EnableWindow(box, enable && IsChatRecipientEnabled(n) ? TRUE : FALSE);
    if (mode == 1) EnableWindow(box, FALSE);
  }
  EnableWindow(GetDlgItem(dialog, kChatEdit), on);
  EnableWindow(GetDlgItem(dialog, kChatSend), on);
}

void SendChatFromDialog(HWND dialog) {
  char text[kChatTypedLimit + 1] = "";
  GetDlgItemTextA(dialog, kChatEdit, text, sizeof text);
  SetDlgItemTextA(dialog, kChatEdit, "");
  if (!text[0]) return;
  int recipients = 0;
  // Box n sets bit n: the first and third boxes ticked give 1 | 4 = 5.
  for (int n = 0; n < 4; ++n)
    if (IsDlgButtonChecked(dialog, kChatBlueBox + n) == BST_CHECKED) recipients |= 1 << n;
  SendChatFromDialog(recipients, text);
}

void AddChatListLine(HWND window, int slot, const char* text) {
  HWND list = GetDlgItem(window, kChatList);
  if (!list) return;
  const LRESULT index = SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)text);
  if (index < 0) return;
  SendMessageA(list, LB_SETITEMDATA, (WPARAM)index, (LPARAM)slot);
  // Selecting the new item also scrolls it into view.
  SendMessageA(list, LB_SETCURSEL, (WPARAM)index, 0);
}

void MeasureChatItem(MEASUREITEMSTRUCT* item) { item->itemHeight = kItemHeight; }

void DrawChatItem(const DRAWITEMSTRUCT* item, int black) {
  RECT r = item->rcItem;
  if (item->itemID == (UINT)-1) {
    DrawFocusRect(item->hDC, &r);
    return;
  }
  const int selected = (item->itemState & ODS_SELECTED) != 0;
  HBRUSH brush = CreateSolidBrush(selected ? kSelectedBackground : kBackground);
  FillRect(item->hDC, &r, brush);
  DeleteObject(brush);
  char text[kChatItemSize + 1] = "";
  const LRESULT length = SendMessageA(item->hwndItem, LB_GETTEXTLEN, item->itemID, 0);
  // The buffer holds 96 bytes and the terminator; a longer item is not fetched and draws as empty
  // text.
  if (length >= 0 && length < (LRESULT)sizeof text) SendMessageA(item->hwndItem, LB_GETTEXT, item->itemID, (LPARAM)text);
  const int slot = (int)SendMessageA(item->hwndItem, LB_GETITEMDATA, item->itemID, 0);
  const COLORREF colour = black ? 0 : (COLORREF)GetSlotChatColor(slot);
  RECT textRect = {r.left + 2, r.top, r.right, r.bottom};
  // The item begins with the sender's slot digit, which is not shown.
  DrawTextInRect(item->hDC, &textRect, text[0] ? text + 1 : text, 12, 1, colour, DT_LEFT);
  if ((item->itemAction & ODA_FOCUS) && !(item->itemState & ODS_FOCUS)) DrawFocusRect(item->hDC, &r);
}

INT_PTR CALLBACK ChatDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SendDlgItemMessageA(dialog, kChatList, LB_SETCOLUMNWIDTH, 60, 0);
      SendDlgItemMessageA(dialog, kChatEdit, EM_LIMITTEXT, kChatTypedLimit, 0);
      SubclassChatEdit(GetDlgItem(dialog, kChatEdit));
      RestoreWindowPlacement(dialog, kSlotChat);
      EnableChatControls(dialog, 1, 0);
      return TRUE;
    case WM_SHOWWINDOW:
      if (wParam) EnableChatControls(dialog, 1, 0);
      return FALSE;
    case WM_MEASUREITEM:
      MeasureChatItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_DRAWITEM:
      DrawChatItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), 0);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == kChatSend) {
        SendChatFromDialog(dialog);
      } else if (LOWORD(wParam) == IDCANCEL) {
        SetDlgItemTextA(dialog, kChatEdit, "");
      }
      return TRUE;
    case WM_CHATENABLE:
      EnableChatControls(dialog, (int)wParam, (int)lParam);
      return TRUE;
    // A close request goes through the slot toggle; the window is destroyed when WM_CHATCLOSE
    // arrives.
    case WM_CLOSE:
      ToggleWindowSlot(kSlotChat);
      return TRUE;
    case WM_CHATCLOSE:
      DestroyWindow(dialog);
      return TRUE;
    case WM_DESTROY:
      // Also when its owner goes first: the program's end destroys the main frame, whose owned
      // windows are destroyed before the frame writes the settings, and no WM_CHATCLOSE comes.
      SaveSlotPlacementOnDestroy(kSlotChat, dialog);
      return FALSE;
  }
  return FALSE;
}

HWND OpenChatDialog(HWND parent) {
  HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kChatTemplate), parent, ChatDlgProc, 0);
  if (dialog) ShowWindow(dialog, SW_SHOWNOACTIVATE);
  return dialog;
}
