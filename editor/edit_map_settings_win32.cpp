// edit_map_settings_win32.cpp -- the map settings dialog (105): the map's name, comment, switches
// and level, and one page per nation. The dialog edits a MapSettingsBuffer (edit_map_settings.h)
// kept in its user data; the map changes only on OK.
#include <windows.h>

#include <commctrl.h>

#include <new>

#include "editor/edit_main_win32.h"
#include "editor/edit_map_settings.h"
#include "editor/edit_ui_hooks.h"
#include "graphics/message_boxes.h"

namespace {

// Runs the modal settings dialog on a heap-allocated buffer that lives from WM_INITDIALOG to
// WM_DESTROY. One set of nation controls serves four pages, so StorePage must run before b->page
// changes and LoadPage after it, or typed text would land in the wrong nation. Radio buttons and
// alliance boxes reach the buffer at each click, while the other nation controls are read on a
// page switch or OK and the map-wide ones on OK. OK then asks about cut comments before it writes
// the map.
enum {
  kMapSettingDialog = 105,
  kCtlSearch = 1008,
  kCtlMapComment = 1009,
  kCtlProductionType = 1010,
  kCtlNationName = 1011,
  kCtlPlayerFirst = 1012,  // 1012-1014: 不参戦, 人間, ｺﾝﾋﾟｭｰﾀ
  kCtlThinkFirst = 1015,   // 1015-1017: Hard, Normal, Easy
  kCtlAllyFirst = 1022,    // 1022-1025: Blue, Red, Green, Yellow
  kCtlNationCombo = 1026,
  kCtlBudget = 1027,
  kCtlNationComment = 1028,
  kCtlMapName = 1029,
  kCtlLevel = 1030,
  kCtlOk = 1031,
  kCtlCancel = 1032,
  kCtlProductWeapons = 1033,
  kCtlTypeChangeable = 1041,
  kCtlPosition = 1051,
  kStrLevelFirst = 6,
  kStrNationFirst = 25,
  kStrTypeFirst = 29,
  kProductWeaponsPage = 5,
};

MapSettingsBuffer* Buffer(HWND dialog) {
  return reinterpret_cast<MapSettingsBuffer*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
}

// The current page's controls from its nation block; its own alliance box disabled.
void LoadPage(HWND dialog, const MapSettingsBuffer* b) {
  const int page = b->page & 3;
  const MapSettingsNation& n = b->nations[page];
  SetDlgItemTextA(dialog, kCtlNationName, n.name);
  SendDlgItemMessageA(dialog, kCtlProductionType, CB_SETCURSEL, n.productionType, 0);
  char budget[16];
  wsprintfA(budget, "%d", (int)n.budget);
  SetDlgItemTextA(dialog, kCtlBudget, budget);
  CheckRadioButton(dialog, kCtlPlayerFirst, kCtlPlayerFirst + 2, kCtlPlayerFirst + (n.playerKind <= 2 ? n.playerKind : 0));
  CheckRadioButton(dialog, kCtlThinkFirst, kCtlThinkFirst + 2, kCtlThinkFirst + (n.thinkMode <= 2 ? n.thinkMode : 1));
  for (int k = 0; k < 4; k++) CheckDlgButton(dialog, kCtlAllyFirst + k, (n.allianceBits >> k) & 1 ? BST_CHECKED : BST_UNCHECKED);
  SendDlgItemMessageA(dialog, kCtlPosition, TBM_SETPOS, TRUE, n.productionPosition);
  SetDlgItemTextA(dialog, kCtlNationComment, n.comment);
  EnableWindow(GetDlgItem(dialog, kCtlAllyFirst + page), FALSE);
}

// The current page's typed values into its block (the radio buttons and alliances are kept as
// they are clicked).
void StorePage(HWND dialog, MapSettingsBuffer* b) {
  MapSettingsNation& n = b->nations[b->page & 3];
  GetDlgItemTextA(dialog, kCtlNationName, n.name, sizeof n.name);
  // A combo box without a selection (the map's value lies outside its list) keeps the value.
  const LRESULT type = SendDlgItemMessageA(dialog, kCtlProductionType, CB_GETCURSEL, 0, 0);
  if (type >= 0) n.productionType = (u8)type;
  char budget[16];
  GetDlgItemTextA(dialog, kCtlBudget, budget, sizeof budget);
  n.budget = ParseBudgetText(budget);
  GetDlgItemTextA(dialog, kCtlNationComment, n.comment, sizeof n.comment);
  n.productionPosition = (u8)(SendDlgItemMessageA(dialog, kCtlPosition, TBM_GETPOS, 0, 0) ? 1 : 0);
}

void LoadGlobals(HWND dialog, const MapSettingsBuffer* b) {
  SetDlgItemTextA(dialog, kCtlMapName, b->name);
  SetDlgItemTextA(dialog, kCtlMapComment, b->comment);
  CheckDlgButton(dialog, kCtlSearch, b->searchFlag ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, kCtlTypeChangeable, b->typeChangeable ? BST_CHECKED : BST_UNCHECKED);
  SendDlgItemMessageA(dialog, kCtlLevel, CB_SETCURSEL, b->level, 0);
  SendDlgItemMessageA(dialog, kCtlNationCombo, CB_SETCURSEL, b->page & 3, 0);
}

void StoreGlobals(HWND dialog, MapSettingsBuffer* b) {
  GetDlgItemTextA(dialog, kCtlMapName, b->name, sizeof b->name);
  GetDlgItemTextA(dialog, kCtlMapComment, b->comment, sizeof b->comment);
  // Both flags come back as 0 or 1, so a map value of 2 shows as checked and is stored as 1.
  b->searchFlag = IsDlgButtonChecked(dialog, kCtlSearch) == BST_CHECKED ? 1 : 0;
  b->typeChangeable = IsDlgButtonChecked(dialog, kCtlTypeChangeable) == BST_CHECKED ? 1 : 0;
  const LRESULT level = SendDlgItemMessageA(dialog, kCtlLevel, CB_GETCURSEL, 0, 0);
  if (level >= 0) b->level = (u8)level;
}

BOOL OnInit(HWND dialog) {
  MapSettingsBuffer* b = new (std::nothrow) MapSettingsBuffer();
  if (!b) {
    // User data is still 0 here, so OnCommand returns early and WM_DESTROY deletes a null pointer,
    // which does nothing.
    EndDialog(dialog, 0);
    return TRUE;
  }
  SetWindowLongPtrA(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(b));
  SendDlgItemMessageA(dialog, kCtlPosition, TBM_SETPAGESIZE, 0, 1);
  SendDlgItemMessageA(dialog, kCtlPosition, TBM_SETRANGE, TRUE, MAKELPARAM(0, 1));
  FillMapSettingsBuffer(b);
  // The name and comment limits are one below their buffer fields, leaving room for the closing
  // zero. EM_LIMITTEXT restricts typing, not SetDlgItemTextA, so a map's budget longer than 7
  // digits is still shown whole.
  SendDlgItemMessageA(dialog, kCtlMapName, EM_LIMITTEXT, 32, 0);
  SendDlgItemMessageA(dialog, kCtlMapComment, EM_LIMITTEXT, kMapCommentLimit, 0);
  SendDlgItemMessageA(dialog, kCtlNationName, EM_LIMITTEXT, 16, 0);
  SendDlgItemMessageA(dialog, kCtlBudget, EM_LIMITTEXT, 7, 0);
  SendDlgItemMessageA(dialog, kCtlNationComment, EM_LIMITTEXT, kMapCommentLimit, 0);
  // CB_SETCURSEL can select only entries that exist, so the lists are filled before LoadGlobals
  // and LoadPage.
  FillComboFromStrings(dialog, kCtlLevel, kStrLevelFirst, 10);
  FillComboFromStrings(dialog, kCtlNationCombo, kStrNationFirst, 4);
  FillComboFromStrings(dialog, kCtlProductionType, kStrTypeFirst, 10);
  LoadGlobals(dialog, b);
  LoadPage(dialog, b);
  CenterEditorDialog(dialog);
  return TRUE;
}

void OnCommand(HWND dialog, int id) {
  MapSettingsBuffer* b = Buffer(dialog);
  // Controls can send WM_COMMAND before WM_INITDIALOG has set the buffer; such messages are
  // dropped.
  if (!b) return;
  // Bound to the page shown on entry; after b->page changes below, n still means the old nation.
  MapSettingsNation& n = b->nations[b->page & 3];
  if (id >= kCtlPlayerFirst && id <= kCtlPlayerFirst + 2) {
    n.playerKind = (u8)(id - kCtlPlayerFirst);
  } else if (id >= kCtlThinkFirst && id <= kCtlThinkFirst + 2) {
    n.thinkMode = (u8)(id - kCtlThinkFirst);
  } else if (id >= kCtlAllyFirst && id <= kCtlAllyFirst + 3) {
    SetMapSettingsAlliance(b, id - kCtlAllyFirst, IsDlgButtonChecked(dialog, id) == BST_CHECKED);
    // One click can change several bits, as allying with nation 2 may also bring in 3, so all four
    // boxes are refreshed. CheckDlgButton sends no click, so this does not reenter OnCommand.
    for (int k = 0; k < 4; k++)
      CheckDlgButton(dialog, kCtlAllyFirst + k, (n.allianceBits >> k) & 1 ? BST_CHECKED : BST_UNCHECKED);
  } else if (id == kCtlNationCombo) {
    const LRESULT page = SendDlgItemMessageA(dialog, kCtlNationCombo, CB_GETCURSEL, 0, 0);
    // The notification code is not looked at, so opening or closing the list arrives here too; the
    // comparison with b->page keeps that from storing and reloading the same page.
    if (page < 0 || page > 3 || page == b->page) return;
    StorePage(dialog, b);
    // LoadPage disables the new page's own box but enables none, so the old one is enabled while
    // b->page still names it.
    EnableWindow(GetDlgItem(dialog, kCtlAllyFirst + (b->page & 3)), TRUE);
    b->page = (u8)page;
    LoadPage(dialog, b);
  } else if (id == kCtlOk || id == IDOK) {
    // The buffer must hold the typed text before GetCutEditedComments compares it with the map.
    // Any answer but yes leaves the buffer updated, the map unchanged and the dialog open.
    StorePage(dialog, b);
    StoreGlobals(dialog, b);
    // An edited comment that its box showed cut would lose its unseen end: the person is told
    // and may go back to the dialog.
    if (const int cut = GetCutEditedComments(b)) {
      if (ShowMessageBox(dialog, DescribeCutComments(cut).c_str(), "マップ設定", kMbYesNo | kMbIconWarning) != kIdYes)
        return;
    }
    WriteMapSettingsBuffer(b);
    EndDialog(dialog, 1);
  } else if (id == kCtlCancel || id == IDCANCEL) {
    EndDialog(dialog, 0);
  } else if (id == kCtlProductWeapons) {
    EditRunProductWeapons(dialog, kProductWeaponsPage);
  }
}

INT_PTR CALLBACK MapSettingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInit(dialog);
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam));
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY:
      // EndDialog destroys the window on each way out, so the buffer is freed in this one place;
      // clearing the pointer makes later messages find none.
      delete Buffer(dialog);
      SetWindowLongPtrA(dialog, GWLP_USERDATA, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

// Returns after the dialog has closed, with 1 for OK, Cancel and closing alike; DialogBoxParamA's
// own result is dropped.
int ShowMapSettingDialog(WindowRef main) {
  DialogBoxParamA(GetEditorInstance(), MAKEINTRESOURCEA(kMapSettingDialog), static_cast<HWND>(main), MapSettingDlgProc, 0);
  return 1;
}
