// allocation_dialog_win32.cpp -- the allocation dialog window: its controls follow the state of
// dialogs/allocation_dialog.h, which does the records.
#include "dialogs/allocation_dialog_win32.h"

#include <initializer_list>

#include "dialogs/allocation_dialog.h"
#include "dialogs/production_dialog_win32.h"
#include "dialogs/production_lists_win32.h"
#include "dialogs/unit_dialogs_win32.h"
#include "display/display_country.h"
#include "game/selection.h"
#include "graphics/gdi_helpers.h"
#include "graphics/string_table.h"

namespace {

// Connects the dialog's controls to the allocation state: each handler reads a list selection,
// asks the state to change or answer, and then sets the buttons to match. Both lists are rebuilt
// after a successful add or remove. At most one list is meant to hold a selection, and lastList
// records which one was used last so that the details button knows where to look. Ending goes
// through End, which lets the state decide whether the window closes.
const char kAllocateFigure[] = "350";

HWND g_window = nullptr;

void Enable(HWND dialog, int id, int on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }
int Selection(HWND dialog, int id) { return (int)SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0); }
void Select(HWND dialog, int id, int item) { SendDlgItemMessageA(dialog, id, LB_SETCURSEL, (WPARAM)item, 0); }

void FillLists(HWND dialog) {
  ProductionListItem items[kPartySlotsPerNation];
  // The builder fills the buffer while the arguments are evaluated, so the lines are ready when
  // the list is filled. The same buffer is then overwritten for the stock list.
  FillListFromItems(dialog, kIdcProducible, items, BuildWaitingItems(items));
  FillListFromItems(dialog, kIdcStock, items, BuildAllocationStockItems(items));
}

void ShowAllocationFigures(HWND dialog) {
  const AllocationState* state = GetAllocationState();
  ShowSiteFigures(dialog, state->siteIndex, state->nationIndex, GetAllocationUnitCount(), kProductionMaxParties,
                  state->capacity);
  SetDlgItemTextA(dialog, kIdcAllocateNote, LoadStringShort(kAllocateNoteString));
  SetDlgItemTextA(dialog, kIdcAllocateFigure, kAllocateFigure);
}

// Redraws at once instead of waiting for the next paint message. Callers choose the selection and
// button states afterwards, because the list contents have changed.
void Refill(HWND dialog) {
  FillLists(dialog);
  ShowAllocationFigures(dialog);
  InvalidateRect(dialog, nullptr, TRUE);
  UpdateWindow(dialog);
}

void OnInitDialog(HWND dialog) {
  g_window = dialog;
  SetListPainterMode(kPainterProduction);
  // Ending the dialog during its initialisation means it never appears; the early return skips
  // filling controls from a state that was not opened.
  if (!OpenAllocation(GetSelectedSiteIndex(), GetDisplayCountry())) {
    EndDialog(dialog, 0);
    return;
  }
  SetWindowTextA(dialog, LoadStringShort(kAllocateTitleString));
  SetWindowPos(GetDlgItem(dialog, kIdcSitePicture), nullptr, 0, 0, 34, 34, SWP_NOMOVE | SWP_NOZORDER);
  for (int id : {kIdcAir, kIdcGround, kIdcSea}) Enable(dialog, id, 0);  // units of every kind
  FillLists(dialog);
  // Nothing is selected yet, so the three buttons that act on a selection start disabled.
  Enable(dialog, kIdcAdd, 0);
  Enable(dialog, kIdcRemove, 0);
  Enable(dialog, kIdcDetails, 0);
  ShowAllocationFigures(dialog);
  CenterDialog(dialog);
}

void OnWaitingSelected(HWND dialog, int doubleClick) {
  int item = Selection(dialog, kIdcProducible);
  if (item < 0) return;
  Enable(dialog, kIdcAdd, CanAddAllocation());
  // An item of -1 clears the selection. Setting it by message sends no selection notice, so the
  // two selection handlers do not call each other.
  Select(dialog, kIdcStock, -1);
  Enable(dialog, kIdcRemove, 0);
  Enable(dialog, kIdcDetails, 1);
  GetAllocationState()->lastList = kLastListProducible;
  // A double click takes the same path as the button. If there is no room, AllocationAdd still
  // refuses, whatever the button's state.
  if (doubleClick) SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kIdcAdd, BN_CLICKED), 0);
}

void OnAdd(HWND dialog) {
  int item = Selection(dialog, kIdcProducible);
  if (item < 0 || !AllocationAdd(item)) return;
  Refill(dialog);
  int left = (int)SendDlgItemMessageA(dialog, kIdcProducible, LB_GETCOUNT, 0, 0);
  if (left > 0 && CanAddAllocation()) {
    // The added unit has left the list, so the same position now holds the next one. After adding
    // item 4 of five, four are left and item 3 is selected.
    Select(dialog, kIdcProducible, item < left ? item : left - 1);
  } else {
    Enable(dialog, kIdcAdd, 0);
    Enable(dialog, kIdcDetails, 0);
  }
}

void OnStockSelected(HWND dialog, int doubleClick) {
  int item = Selection(dialog, kIdcStock);
  if (item < 0) {
    Enable(dialog, kIdcDetails, 0);
    return;
  }
  int chosen = IsAllocationStockItemChosen(item);
  // Units already stored in the site can be selected and viewed, but only those chosen in this
  // dialog can be removed.
  Enable(dialog, kIdcRemove, chosen);
  Select(dialog, kIdcProducible, -1);
  Enable(dialog, kIdcAdd, 0);
  Enable(dialog, kIdcDetails, 1);
  GetAllocationState()->lastList = kLastListStock;
  if (doubleClick && chosen) SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kIdcRemove, BN_CLICKED), 0);
}

void OnRemove(HWND dialog) {
  int next = -1;
  if (!AllocationRemove(Selection(dialog, kIdcStock), &next)) return;
  Refill(dialog);
  if (next >= 0) Select(dialog, kIdcStock, next);
  // The proposed item may be a stored unit, since the same position is offered without regard to
  // its flag, so it is checked again here.
  Enable(dialog, kIdcRemove, next >= 0 && IsAllocationStockItemChosen(next));
}

void OnDetails(HWND dialog) {
  const AllocationState* state = GetAllocationState();
  int party = -1;
  if (state->lastList == kLastListProducible) {
    int item = Selection(dialog, kIdcProducible);
    // The selection can be -1, and waiting holds valid entries only below waitingCount.
    if (item >= 0 && item < state->waitingCount) party = state->waiting[item];
  } else if (state->lastList == kLastListStock) {
    int entry = StockEntryOfListItem(state->stock, state->capacity, Selection(dialog, kIdcStock));
    if (entry >= 0) party = state->stock[entry].index;
  }
  if (party >= 0) ShowPartyDetailsDialog(dialog, party);
}

void End(HWND dialog, int command) {
  int result = EndAllocationDialog(command);
  // A result of -1 leaves the dialog open.
  if (result >= 0) EndDialog(dialog, result == 1 ? IDOK : 0);
}

}  // namespace

INT_PTR CALLBACK SetAllocateDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog);
      return TRUE;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
      return HandleProductionItemMessage(dialog, message, lParam, GetAllocationState()->siteIndex);
    case WM_COMMAND: {
      int id = LOWORD(wParam), code = HIWORD(wParam);
      switch (id) {
        case kIdcProducible:
          // Other notifications from the list, such as focus changes, are accepted without action.
          if (code == LBN_SELCHANGE || code == LBN_DBLCLK) OnWaitingSelected(dialog, code == LBN_DBLCLK);
          return TRUE;
        case kIdcStock:
          if (code == LBN_SELCHANGE || code == LBN_DBLCLK) OnStockSelected(dialog, code == LBN_DBLCLK);
          return TRUE;
        case kIdcAdd: OnAdd(dialog); return TRUE;
        case kIdcRemove: OnRemove(dialog); return TRUE;
        case kIdcDetails: OnDetails(dialog); return TRUE;
        case kIdcOk: End(dialog, kProductionCmdOk); return TRUE;
        case kIdcCancel: End(dialog, kProductionCmdCancel); return TRUE;
        case IDCANCEL: End(dialog, kProductionCmdEscape); return TRUE;  // Esc
        default: return FALSE;
      }
    }
    case WM_CLOSE:  // the close box
      End(dialog, kProductionCmdCloseBox);
      return TRUE;
    case WM_DESTROY:
      // The parent receives this message before its child windows are destroyed, so the lists can
      // still be reached to release their items.
      ClearListItems(dialog, kIdcProducible, 0);
      ClearListItems(dialog, kIdcStock, 0);
      g_window = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}

HWND GetAllocateWindow() { return g_window; }

int SetAllocate(HWND owner) { return RunProductionTemplate(owner, SetAllocateDlgProc); }
