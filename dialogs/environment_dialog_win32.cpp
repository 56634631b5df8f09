// environment_dialog_win32.cpp -- the environment settings dialog: the tab control, its four
// pages, and OK, Apply and Cancel over the working copy (dialogs/environment_settings.h).
//
// Design notes:
//  1. The pages are modeless child dialogs of the tab control; each keeps its index in its user
//     data and, after every click, shows its controls again from the model, so the check marks
//     and the enabled groups never drift from the working copy.
//  2. One dialog at a time: the working copy, the tab font and the page windows are module state,
//     made at the dialog's opening and released at its closing.
#include "dialogs/environment_dialog_win32.h"

#include <commctrl.h>

#include <new>

#include "dialogs/environment_settings.h"
#include "display/icon_draw.h"
#include "display/main_frame.h"
#include "game/settings.h"
#include "graphics/gdi_helpers.h"
#include "graphics/string_table.h"

namespace {

EnvironmentDialogData* g_data = nullptr;  // the working copy of the open dialog
HFONT g_tabFont = nullptr;
HWND g_tab = nullptr;
HWND g_pages[kEnvironmentPageCount] = {};
HWND g_notify = nullptr;  // the window told of OK and Apply

int PageIndex(HWND page) { return (int)GetWindowLongPtrA(page, DWLP_USER); }

// Shows the switches of page `index` from the working copy.
void ShowPageControls(HWND page, int index) {
  if (!g_data) return;
  int ids[16];
  int n = GetEnvironmentPageButtons(index, ids, 16);
  for (int i = 0; i < n; i++) {
    CheckDlgButton(page, ids[i], IsEnvironmentControlChecked(&g_data->work, ids[i]) ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(page, ids[i]), IsEnvironmentControlEnabled(&g_data->work, ids[i]) ? TRUE : FALSE);
  }
}

// Fills the chime lists of the sound page and selects the working copy's entries.
void FillChimeLists(HWND page) {
  if (!g_data) return;
  const int lists[2] = {kEnvChimeCount, kEnvChimeSelect};
  const int entries[2] = {kEnvChimeCountEntries, kEnvChimeEntries};
  for (int l = 0; l < 2; l++) {
    SendDlgItemMessageA(page, lists[l], CB_RESETCONTENT, 0, 0);
    char text[24];
    for (int i = 0; i < entries[l]; i++)
      SendDlgItemMessageA(page, lists[l], CB_ADDSTRING, 0, (LPARAM)FormatEnvironmentListEntry(lists[l], i, text, sizeof text));
    SendDlgItemMessageA(page, lists[l], CB_SETCURSEL, (WPARAM)GetEnvironmentListSelection(&g_data->work, lists[l]), 0);
  }
}

// The window page: the framed sample hex where the hidden static lies.
void PaintHexSample(HWND page) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(page, &ps);
  HWND spot = GetDlgItem(page, kEnvHexSample);
  if (spot) {
    RECT r;
    GetWindowRect(spot, &r);
    MapWindowPoints(nullptr, page, (POINT*)&r, 2);
    DrawHexSample(dc, r.left + 8, r.top + 8, 1, 1, 0, 1);
  }
  EndPaint(page, &ps);
}

void ShowPage(int index) {
  for (int i = 0; i < kEnvironmentPageCount; i++)
    if (g_pages[i]) ShowWindow(g_pages[i], i == index ? SW_SHOW : SW_HIDE);
}

// Opening: the working copy, the centred dialog, the tab control and its pages.
BOOL OpenDialog(HWND dialog) {
  g_data = new (std::nothrow) EnvironmentDialogData;
  if (!g_data) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  LoadEnvironmentDialogData(g_data, GetEnvironmentSettings());
  RECT w;
  GetWindowRect(dialog, &w);
  const int width = w.right - w.left, height = w.bottom - w.top;
  SetWindowCentered(dialog, width, height, SWP_NOZORDER);
  HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(dialog, GWLP_HINSTANCE);
  g_tab = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0,
                          width - 23, height - 76, dialog, (HMENU)(INT_PTR)kEnvironmentTab, instance, nullptr);
  for (int i = 0; i < kEnvironmentPageCount; i++) {
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(LoadStringShort(kStrEnvironmentTabFirst + i));
    SendMessageA(g_tab, TCM_INSERTITEMA, (WPARAM)i, (LPARAM)&item);
  }
  SetWindowPos(g_tab, nullptr, 7, 7, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  for (int i = 0; i < kEnvironmentPageCount; i++) {
    g_pages[i] = CreateDialogParamA(instance, MAKEINTRESOURCEA(kEnvironmentPageFirst + i), g_tab, EnvironmentPageDlgProc,
                                    (LPARAM)i);
    if (g_pages[i]) SetWindowPos(g_pages[i], nullptr, 4, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  if (!g_tabFont) g_tabFont = CreateDisptextFont(12, 1);
  SendMessageA(g_tab, WM_SETFONT, (WPARAM)g_tabFont, TRUE);
  ShowPage(0);
  ShowWindow(dialog, SW_SHOW);
  return TRUE;
}

// OK and Apply: the working copy becomes the live settings and the frame hears of it.
void CommitAndNotify() {
  if (!g_data) return;
  int changed = CommitEnvironmentSettings(&g_data->work, GetEnvironmentSettings());
  if (g_notify) SendMessageA(g_notify, WM_SETTINGSCHANGED, (WPARAM)changed, 0);
}

void CloseDialog() {
  if (g_tabFont) DeleteObject(g_tabFont);
  g_tabFont = nullptr;
  delete g_data;
  g_data = nullptr;
  g_tab = nullptr;
  for (HWND& page : g_pages) page = nullptr;
}

}  // namespace

int SetConfig(HWND window) {
  g_notify = window;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  DialogBoxParamA(instance, MAKEINTRESOURCEA(kEnvironmentTemplate), window, EnvironmentDlgProc, 0);
  g_notify = nullptr;
  return 1;
}

HWND GetEnvironmentPage(int index) {
  return index >= 0 && index < kEnvironmentPageCount ? g_pages[index] : nullptr;
}

INT_PTR CALLBACK EnvironmentPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(page, DWLP_USER, lParam);
      if ((int)lParam == 3) FillChimeLists(page);
      ShowPageControls(page, (int)lParam);
      return TRUE;
    case WM_COMMAND: {
      if (!g_data) return FALSE;
      const int id = LOWORD(wParam);
      if (id == kEnvChimeCount || id == kEnvChimeSelect) {
        StoreEnvironmentControl(&g_data->work, id, (int)SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0));
        return TRUE;
      }
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      if (!StoreEnvironmentControl(&g_data->work, id, IsDlgButtonChecked(page, id) == BST_CHECKED)) return FALSE;
      ShowPageControls(page, PageIndex(page));
      return TRUE;
    }
    case WM_PAINT:
      if (PageIndex(page) != 2) return FALSE;
      PaintHexSample(page);
      return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK EnvironmentDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OpenDialog(dialog);
    case WM_NOTIFY: {
      const NMHDR* header = (const NMHDR*)lParam;
      if (header && header->idFrom == kEnvironmentTab && header->code == TCN_SELCHANGE) {
        ShowPage((int)SendMessageA(g_tab, TCM_GETCURSEL, 0, 0));
        InvalidateRect(dialog, nullptr, TRUE);
        return TRUE;
      }
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          CommitAndNotify();
          EndDialog(dialog, 1);
          return TRUE;
        case kEnvironmentApply:
          CommitAndNotify();
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      CloseDialog();
      return FALSE;
  }
  return FALSE;
}
