// production_types_win32.cpp -- the production-type editor window and its naming dialog; the
// edits themselves are done by dialogs/production_types.h.
#include "dialogs/production_types_win32.h"

#include <cstdio>
#include <cstring>

#include "dialogs/production_dialog_win32.h"  // the shared control ids
#include "dialogs/production_lists_win32.h"
#include "dialogs/production_types.h"
#include "display/weapon_window_win32.h"
#include "game/display_hooks.h"
#include "graphics/gdi_helpers.h"
#include "graphics/string_table.h"

namespace {

enum {
  kItemHeight = 18,
  kComboItemHeight = 16,
  kNationalityFirstString = 22200,
};

const char kEditorTemplate[] = "ProductionEdittingDialogBox";

void Enable(HWND dialog, int id, int on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }
// Without a selection this is LB_ERR (-1), which the add and remove functions refuse as out of
// range.
int Selection(HWND dialog, int id) { return (int)SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0); }
void Select(HWND dialog, int id, int item) { SendDlgItemMessageA(dialog, id, LB_SETCURSEL, (WPARAM)item, 0); }
int Count(HWND dialog, int id) { return (int)SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0); }

void FillBothLists(HWND dialog) {
  // Both lists are built in this one array, and the second build overwrites the first, so no list
  // may keep pointers into it.
  static ProductionListItem items[kCandidateEntries];
  FillListFromItems(dialog, kIdcProducible, items, BuildOfferedItems(items));
  FillListFromItems(dialog, kIdcStock, items, BuildEditedListItems(items));
}

void ShowCount(HWND dialog) {
  char text[8];
  snprintf(text, sizeof text, "%2d", CountEditedList());
  SetDlgItemTextA(dialog, kIdcUnitCount, text);
  SetDlgItemTextA(dialog, kIdcUnitLimit, "20");
}

// Selects `item` of one list (none for -1), clears the other list's selection and sets the two
// buttons: that list's button on when something is selected.
void SelectIn(HWND dialog, int list, int item) {
  int other = list == kIdcProducible ? kIdcStock : kIdcProducible;
  Select(dialog, list, item);
  // At most one of the two lists has a selection, which OnDetails relies on to pick its weapon.
  // LB_SETCURSEL sends no LBN_SELCHANGE, so this does not lead back into OnListSelected.
  Select(dialog, other, -1);
  Enable(dialog, list == kIdcProducible ? kIdcAdd : kIdcRemove, item >= 0);
  Enable(dialog, list == kIdcProducible ? kIdcRemove : kIdcAdd, 0);
  GetProductionEditState()->lastList = list == kIdcProducible ? kLastListProducible : kLastListStock;
}

// After a change of nationality or type: both lists again, the first entry of the last-used one.
void RefillAndSelectFirst(HWND dialog) {
  FillBothLists(dialog);
  // Refilling the lists loses their selection, so the session's lastList decides which one gets it
  // back. An empty list passes -1, which leaves both buttons off.
  int list = GetProductionEditState()->lastList == kLastListStock ? kIdcStock : kIdcProducible;
  SelectIn(dialog, list, Count(dialog, list) > 0 ? 0 : -1);
  ShowCount(dialog);
}

void OnInitDialog(HWND dialog) {
  SetListPainterMode(kPainterEditor);
  FillNationalityCombo(dialog);
  if (!OpenProductionEdit(dialog)) {
    // The return keeps the lists from being filled from a copy that was not read. The nationality
    // combo is already filled by then; WM_DESTROY frees its records on this path too.
    EndDialog(dialog, 0);
    return;
  }
  ListUserTypeNames(dialog, GetProductionEditState()->types);
  FillBothLists(dialog);
  ShowCount(dialog);
  // The checked button has to agree with category 0 (air), which OpenProductionEdit has just set.
  CheckRadioButton(dialog, kIdcGround, kIdcAir, kIdcAir);
  // Filling selects nothing, so neither button has an entry to work on until the person clicks
  // one.
  Enable(dialog, kIdcAdd, 0);
  Enable(dialog, kIdcRemove, 0);
  CenterDialog(dialog);
  Enable(dialog, kIdcRename, 1);
}

void OnListSelected(HWND dialog, int list, int doubleClick) {
  int item = Selection(dialog, list);
  int other = list == kIdcProducible ? kIdcStock : kIdcProducible;
  Select(dialog, other, -1);
  Enable(dialog, list == kIdcProducible ? kIdcAdd : kIdcRemove, Count(dialog, list) > 0);
  Enable(dialog, list == kIdcProducible ? kIdcRemove : kIdcAdd, 0);
  GetProductionEditState()->lastList = list == kIdcProducible ? kLastListProducible : kLastListStock;
  // A double click takes the same path as the list's button, ending in OnAdd or OnRemove.
  // SendMessageA returns only after the lists have been refilled, so `item` is out of date
  // afterwards and this has to stay the last step.
  if (doubleClick && item >= 0)
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(list == kIdcProducible ? kIdcAdd : kIdcRemove, BN_CLICKED), 0);
}

void OnAdd(HWND dialog) {
  int next = -1;
  // A refused add, such as a 21st weapon, returns before the refill and leaves lists and selection
  // alone.
  if (!AddWeaponToType(Selection(dialog, kIdcProducible), &next)) return;
  FillBothLists(dialog);
  ShowCount(dialog);
  // The selection is set after the refill, which would otherwise clear it. Adding the last of 5
  // offered weapons (item 4) leaves 4, so `next` is 3.
  SelectIn(dialog, kIdcProducible, next);
}

void OnRemove(HWND dialog) {
  int next = -1;
  if (!RemoveWeaponFromType(Selection(dialog, kIdcStock), &next)) return;
  FillBothLists(dialog);
  ShowCount(dialog);
  // The selection stays in the type's list so that several weapons can be removed in a row.
  // Removing the only one gives -1, and the Remove button goes off.
  SelectIn(dialog, kIdcStock, next);
}

void OnDetails(HWND dialog) {
  const ProductionEditState* state = GetProductionEditState();
  int item = Selection(dialog, kIdcProducible);
  // The row number is used as an index into the session, so the lists on screen must be refilled
  // after every rebuild of the offer.
  if (item >= 0 && item < state->offeredCount) {
    ShowWeaponDetails(dialog, state->candidates[item].index);
    return;
  }
  item = Selection(dialog, kIdcStock);
  if (item >= 0 && item < CountEditedList()) ShowWeaponDetails(dialog, GetEditedList()[item]);
}

// Unlike a change of type or nationality, a change of category selects no entry, so both buttons
// go off. lastList keeps its value for the next refill.
void OnCategory(HWND dialog, int category) {
  SelectEditCategory(category);
  FillBothLists(dialog);
  ShowCount(dialog);
  Enable(dialog, kIdcAdd, 0);
  Enable(dialog, kIdcRemove, 0);
}

void End(HWND dialog, int command) {
  int result = EndProductionEdit(dialog, command);
  // A result of -1 keeps the dialog open with its edits, after a failed save or when the person
  // chose to stay.
  if (result >= 0) EndDialog(dialog, result == 1 ? IDOK : 0);
}

INT_PTR CALLBACK ProductionNameDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // lParam is the 17-byte name buffer on the stack of RenameProductionType. It stays valid
      // because the dialog is modal, and it is kept here for the OK branch to find.
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      SendDlgItemMessageA(dialog, kIdcNameEdit, EM_LIMITTEXT, kProductionTypeNameBytes, 0);
      SetDlgItemTextA(dialog, kIdcNameEdit, (const char*)lParam);
      CenterDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        char* name = (char*)GetWindowLongPtrA(dialog, DWLP_USER);
        // The buffer is written only on OK, so Cancel leaves the name as it was. The extra byte is
        // for the terminator, which the edit limit of 16 does not count.
        GetDlgItemTextA(dialog, kIdcNameEdit, name, kProductionTypeNameBytes + 1);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

void ListUserTypeNames(HWND dialog, const ProductionType* types) {
  for (int t = 0; t < kUserTypeCount; t++) {
    char name[17];
    // A stored name of 16 bytes has no terminator, so it is copied into 17 bytes before the combo
    // box reads it. The entries must stay in this order, since the position in the combo box is
    // used as the type number.
    CopyFieldText(name, types[kFirstUserType + t].name, kProductionTypeNameBytes);
    SendDlgItemMessageA(dialog, kComboProductionType, CB_ADDSTRING, 0, (LPARAM)name);
  }
  SendDlgItemMessageA(dialog, kComboProductionType, CB_SETCURSEL, 0, 0);
}

void FillNationalityCombo(HWND dialog) {
  for (int n = 0; n < kNationalityCount; n++) {
    char name[17];
    LoadStringInto(kNationalityFirstString + n, name, sizeof name);
    // The combo position is later passed to SelectEditNationality as the nationality, so entry n
    // must land at position n. The attached record is freed in WM_DESTROY.
    AddListItemWithData(dialog, kComboNationality, name, 255, 1, 1, n);
  }
  SendDlgItemMessageA(dialog, kComboNationality, CB_SETCURSEL, 0, 0);
}

void RenameProductionType(HWND dialog, ProductionType* types, int type) {
  if (type < kFirstUserType || type >= kFirstUserType + kUserTypeCount) return;
  EnableToolWindows(0, 1);
  char name[kProductionTypeNameBytes + 1];
  CopyFieldText(name, types[type].name, kProductionTypeNameBytes);
  if (DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kNameDialogId), dialog, ProductionNameDlgProc,
                      (LPARAM)name) == IDOK) {
    SetFieldText(types[type].name, kProductionTypeNameBytes, name);
    // The name is read back so that the combo box shows what was stored, which can be shorter than
    // what was typed when the cut falls inside a two-byte character.
    CopyFieldText(name, types[type].name, kProductionTypeNameBytes);
    int position = type - kFirstUserType;
    // A combo box has no message to replace a string, so the entry is deleted and inserted again:
    // type 12 is position 2. Deleting the selected entry drops the selection, hence the
    // CB_SETCURSEL. It sends no CBN_SELCHANGE, so the lists are not rebuilt.
    SendDlgItemMessageA(dialog, kComboProductionType, CB_DELETESTRING, (WPARAM)position, 0);
    SendDlgItemMessageA(dialog, kComboProductionType, CB_INSERTSTRING, (WPARAM)position, (LPARAM)name);
    SendDlgItemMessageA(dialog, kComboProductionType, CB_SETCURSEL, (WPARAM)position, 0);
    SetFocus(GetDlgItem(dialog, kComboProductionType));
  }
  EnableToolWindows(1, 1);
}

INT_PTR CALLBACK ProductionEditDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog);
      return TRUE;
    // For controls with a fixed item height Windows sends this before WM_INITDIALOG, so the answer
    // may depend only on the control id and not on the session.
    case WM_MEASUREITEM: {
      MEASUREITEMSTRUCT* measure = (MEASUREITEMSTRUCT*)lParam;
      measure->itemHeight = measure->CtlID == kComboNationality ? kComboItemHeight : kItemHeight;
      return TRUE;
    }
    case WM_DRAWITEM:
      DrawListItem(dialog, (const DRAWITEMSTRUCT*)lParam);
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wParam), code = HIWORD(wParam);
      switch (id) {
        case kIdcProducible:
        case kIdcStock:
          if (code == LBN_SELCHANGE || code == LBN_DBLCLK) OnListSelected(dialog, id, code == LBN_DBLCLK);
          return TRUE;
        case kComboNationality:
          if (code != CBN_SELCHANGE) return FALSE;
          SelectEditNationality((int)SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));
          RefillAndSelectFirst(dialog);
          return TRUE;
        case kComboProductionType:
          if (code != CBN_SELCHANGE) return FALSE;
          SelectEditedType((int)SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));
          RefillAndSelectFirst(dialog);
          Enable(dialog, kIdcRename, 1);
          return TRUE;
        case kIdcAir: OnCategory(dialog, kProductionAir); return TRUE;
        case kIdcGround: OnCategory(dialog, kProductionGround); return TRUE;
        case kIdcSea: OnCategory(dialog, kProductionSea); return TRUE;
        case kIdcAdd: OnAdd(dialog); return TRUE;
        case kIdcRemove: OnRemove(dialog); return TRUE;
        case kIdcDetails: OnDetails(dialog); return TRUE;
        case kIdcRename:
          RenameProductionType(dialog, GetProductionEditState()->types,
                               kFirstUserType + GetProductionEditState()->typeNumber);
          return TRUE;
        case kIdcOk: End(dialog, kProductionEditCmdOk); return TRUE;
        case kIdcCancel: End(dialog, kProductionEditCmdCancel); return TRUE;
        case IDCANCEL: End(dialog, kProductionEditCmdEscape); return TRUE;  // Esc
        default: return FALSE;
      }
    }
    // The child controls still exist while the dialog handles WM_DESTROY, so this is the last
    // point at which their item records can be reached and freed. The type combo holds plain
    // strings and needs no such step.
    case WM_DESTROY:
      ClearListItems(dialog, kComboNationality, 0);
      ClearListItems(dialog, kIdcStock, 0);
      ClearListItems(dialog, kIdcProducible, 0);
      return FALSE;
    default:
      return FALSE;
  }
}

int ProductionEdit(HWND owner) {
  return (int)DialogBoxParamA(GetModuleHandleA(nullptr), kEditorTemplate, owner, ProductionEditDlgProc, 0);
}
