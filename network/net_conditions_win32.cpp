// net_conditions_win32.cpp -- the network conditions dialog (template 106): the local dialog's
// controls and helpers, the rows enabled as the exchange goes, the status line, the start button
// and the chat during the setup.
#include <windows.h>

#include <cstring>

#include "dialogs/file_pickers_win32.h"
#include "dialogs/game_conditions_win32.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/occupation.h"
#include "game/sound_hooks.h"
#include "graphics/gdi_helpers.h"
#include "graphics/string_table.h"
#include "network/chat.h"
#include "network/game_session.h"
#include "network/net_conditions.h"
#include "network/net_setup.h"
#include "network/net_setup_win32.h"

namespace {

// Runs the modal conditions dialog of a network game and keeps its controls in step with the
// exchange. Open attaches the record from OpenNetConditions to the window, fills the controls from
// it and calls ShowNetConditions, which copies NetSetupState::view onto the status line, start
// button, options and rows. Commands go the other way: the controls are read into the record, then
// PressNetConditionsStart checks and sends it. Messages posted as the exchange advances reload or
// unlock rows, and Close frees the record when the window is destroyed. g_shortened remembers
// which controller lists were already refilled, so it must be cleared whenever the lists are
// loaded anew.
int g_shortened[4] = {};  // the row's controller list shows "ｺﾝﾋﾟｭｰﾀ" and "不参戦"

// OnCommand undoes this sum with a division and a remainder by the stride, so an offset must stay
// below kConditionRowStride.
int RowControl(int row, int offset) { return kConditionRowFirst + kConditionRowStride * row + offset; }

void Enable(HWND dialog, int id, int on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }

// The row's controller list: the network form's two entries, or those of a row reset for the
// host, with the record's selection.
void ShowController(HWND dialog, int row, const ConditionDialogData* data) {
  HWND list = GetDlgItem(dialog, RowControl(row, kRowController));
  // The list is refilled once only: the mark stops later refreshes from rebuilding it, and
  // ReloadNetConditions clears the mark when it loads the full list again.
  if (GetNetConditionListOffsets()[row] && !g_shortened[row]) {
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)LoadStringShort(kStrControllerComputer));
    SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)LoadStringShort(kStrControllerNone));
    g_shortened[row] = 1;
  }
  // Resetting the list drops its selection, so it is set after any refill. In a shortened list the
  // record's controller is the position there: 0 the computer, 1 taking no part.
  SendMessageA(list, CB_SETCURSEL, data->rows[row].controller, 0);
}

// EnableNetConditionRow: the row's controls follow `enable`, except on the host's last step a
// row a player chose; the name and budget only in the row held here; the alliance boxes are the
// host's at its last step, never a nation's own box or that of a nation not standing.
void EnableNetConditionRow(HWND dialog, int row, int changeable, int enable, int hostFinal, int chosen) {
  // Clearing enable here also locks the name and budget below, since own is derived from it.
  if (hostFinal && chosen) enable = 0;
  Enable(dialog, RowControl(row, kRowController), enable);
  Enable(dialog, RowControl(row, kRowType), enable && changeable);
  // Relies on the offsets from kRowNormal to kRowPlay being consecutive; a control numbered
  // between them would be switched along with the row.
  for (int offset = kRowNormal; offset <= kRowPlay; ++offset) Enable(dialog, RowControl(row, offset), enable);
  const int own = enable && IsNetConditionRowOwnEditable(row);
  Enable(dialog, RowControl(row, kRowName), own);
  Enable(dialog, RowControl(row, kRowFunds), own);
  const int host = IsSessionHost();
  for (int n = 0; n < kConditionRowCount; ++n)
    Enable(dialog, RowControl(row, kRowAlly + n), host && hostFinal && n != row && IsNationStanding(n + 1));
}

void SendChatLine(HWND dialog) { SendChatFromDialog(dialog); }

void OnCommand(HWND dialog, int id, int code) {
  // Without an attached record there is nothing to act on, so a command that arrives before Open
  // has attached it, or after Close has detached it, is dropped.
  ConditionDialogData* data = GetConditionDialogData(dialog);
  if (!data) return;
  if (id == IDOK || id == kChatSend) {
    SendChatLine(dialog);
  } else if (id == IDCANCEL) {
    // Escape reaches a dialog as IDCANCEL; here it only empties the chat line, so a player typing
    // cannot leave the game by accident. Leaving goes through kSetupCancelSetup.
    SetDlgItemTextA(dialog, kChatEdit, "");
  } else if (id == kSetupStart) {
    // The checks in PressNetConditionsStart work on the record, so options and all rows are read
    // first. When a check fails the dialog simply stays open with what was entered.
    ReadConditionOptions(dialog);
    for (int row = 0; row < kConditionRowCount; ++row) ReadConditionCountryRow(dialog, row);
    PressNetConditionsStart(dialog);
  } else if (id == kSetupCancelSetup) {
    LeaveNetworkGame();
    EndDialog(dialog, 0);
  } else if (id >= kCondPicture0 && id <= kCondPicture0 + 3) {
    SelectConditionPreview(dialog, id);
  } else if (id >= kConditionRowFirst && id < kConditionRowFirst + kConditionRowStride * kConditionRowCount) {
    const int row = (id - kConditionRowFirst) / kConditionRowStride;
    const int offset = (id - kConditionRowFirst) % kConditionRowStride;
    if (offset == kRowController && code == CBN_SELCHANGE) {
      // CB_GETCURSEL gives CB_ERR, which is -1, when nothing is selected; such a value must not
      // reach the record as a controller.
      const LRESULT selection = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
      if (selection >= 0) ChangeNetConditionController(row, (int)selection);
    }
    if (offset == kRowAnthem && code == CBN_SELCHANGE) ChangeConditionAnthem(dialog, row, id);
    if (offset == kRowPlay) ToggleConditionAnthemPlay(dialog, row);
    // The alliance boxes are the last group of a row, so every offset from kRowAlly up is taken as
    // one of them. A control added behind them would need its own test first.
    if (offset >= kRowAlly) ChangeConditionAlliance(dialog, row, id);
  }
}

void Open(HWND dialog) {
  LayoutDialogFromTemplate(dialog, kNetConditionsTemplate);
  memset(g_shortened, 0, sizeof g_shortened);
  ConditionDialogData* data = OpenNetConditions(dialog);
  if (!data) {  // its reason was shown
    EndDialog(dialog, 0);
    return;
  }
  // ShowNetConditions and the command handler find the record through the window, so it is
  // attached before any control is filled.
  SetWindowLongPtrA(dialog, GWLP_USERDATA, (LONG_PTR)data);
  LoadConditionOptions(dialog, 1);
  for (int row = 0; row < kConditionRowCount; ++row) {
    LoadConditionCountryRow(dialog, row, 1);
    // A name the others receive has at most 15 bytes.
    SendDlgItemMessageA(dialog, RowControl(row, kRowName), EM_LIMITTEXT, 15, 0);
    for (int n = 0; n < kConditionRowCount; ++n) Enable(dialog, RowControl(row, kRowAlly + n), 0);
  }
  EnableVictoryLabelControls(dialog, 0);
  SendDlgItemMessageA(dialog, kChatEdit, EM_LIMITTEXT, kChatTypedLimit, 0);
  SubclassChatEdit(GetDlgItem(dialog, kChatEdit));
  EnableChatControls(dialog, 1, 0);
  EnsureGameColours(dialog);
  CreateSetupMapPreview(dialog);
  ShowNetConditions(dialog);
  RECT r;
  GetWindowRect(dialog, &r);
  SetWindowCentered(dialog, r.right - r.left, r.bottom - r.top, 0);
  ShowWindow(dialog, SW_SHOW);
  // Last, because applying a block changes the record and the view of a dialog that must already
  // be complete.
  ApplyPendingSettingsBlock();
}

void Paint(HWND dialog) {
  PAINTSTRUCT paint;
  // BeginPaint and EndPaint run even without a record or picture, since they validate the window;
  // otherwise WM_PAINT would keep coming.
  HDC dc = BeginPaint(dialog, &paint);
  if (ConditionDialogData* data = GetConditionDialogData(dialog))
    if (HBITMAP picture = GetSetupMapPreview(data->picture)) BlitBitmapPart(dc, 11, 11, picture, 0, 0, 144, 144);
  EndPaint(dialog, &paint);
}

void Close(HWND dialog) {
  ConditionDialogData* data = GetConditionDialogData(dialog);
  // The pointer is detached before CloseNetConditions frees the record, so a message arriving
  // during the teardown finds none instead of freed memory.
  SetWindowLongPtrA(dialog, GWLP_USERDATA, 0);
  CloseNetConditions(data);
  FreeSetupMapPreview();
  FinishConditionMusic();
  memset(g_shortened, 0, sizeof g_shortened);
}

}  // namespace

// Sets every state from the view and the record rather than changing the previous one, so it can
// be called again after any step of the exchange.
void ShowNetConditions(HWND dialog) {
  ConditionDialogData* data = GetConditionDialogData(dialog);
  if (!data) return;
  const NetSetupState* st = GetNetSetupState();
  const NetConditionsView& v = st->view;
  SetDlgItemTextA(dialog, kSetupStatusText, st->status);
  SetDlgItemTextA(dialog, kSetupStart, v.startText);
  Enable(dialog, kSetupStart, v.startEnabled);
  for (int id : {kCondFog, kCondTurnLimit, kCondUnitLimit}) Enable(dialog, id, v.optionsEnabled);
  const int changeable = GetGameHeader()->productionTypeChangeable != 0;
  for (int row = 0; row < kConditionRowCount; ++row) {
    ShowController(dialog, row, data);
    EnableNetConditionRow(dialog, row, changeable, v.enable[row], v.hostFinal, v.chosen[row]);
  }
}

void ReloadNetConditions(HWND dialog) {
  // A row that cannot be loaded ends the dialog with 0, which RunNetConditionsDialog reports as
  // play not started.
  if (!ReloadNetConditionRows(dialog)) {
    EndDialog(dialog, 0);
    return;
  }
  for (int row = 0; row < kConditionRowCount; ++row) {
    LoadConditionCountryRow(dialog, row, 1);
    g_shortened[row] = 0;  // the list was filled again
  }
  ShowNetConditions(dialog);
}

INT_PTR CALLBACK NetConditionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Open(dialog);
      return TRUE;
    case WM_PAINT:
      Paint(dialog);
      return TRUE;
    case WM_MEASUREITEM:
      MeasureChatItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_DRAWITEM:
      DrawChatItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), 1);
      return TRUE;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_NETSETTINGSDONE:
      OnSettingsDone();
      return TRUE;
    case WM_NETSETTINGSTURN:
      OnSettingsTurn();
      return TRUE;
    case WM_NETREFRESHCONDITIONS:
      ReloadNetConditions(dialog);
      return TRUE;
    case WM_CLOSE:
      // Closing the window takes the same path as the cancel button, so the network game is left
      // before the dialog ends.
      OnCommand(dialog, kSetupCancelSetup, 0);
      return TRUE;
    case WM_DESTROY:
      Close(dialog);
      return TRUE;
  }
  return FALSE;
}

int RunNetConditionsDialog(HWND parent) {
  EnableToolWindows(0, 1);
  const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kNetConditionsTemplate), parent,
                                         NetConditionsDlgProc, 0);
  EnableToolWindows(1, 1);
  // Only the result 1 of the host's or a guest's start counts. A cancel gives 0 and a dialog that
  // could not be created gives 0 or -1, and all of these return 0.
  return result == 1;
}
