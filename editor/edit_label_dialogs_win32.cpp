// edit_label_dialogs_win32.cpp -- the label dialogs: a site's building label (name, victory
// option, name shown), a hex's coordinate label, and the two owner-drawn lists that open them.
// The rules and the list rows are edit_labels.h's; these procedures only move values between
// the controls and those routines.
#include "editor/edit_label_dialogs_win32.h"

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/edit_labels.h"
#include "editor/edit_main_win32.h"
#include "editor/edit_windows.h"
#include "game/map_data.h"

namespace {

enum {
  kListUnits = 80,       // column widths are given in 80ths of the list's client width
  kListFontHeight = 12,
  // Longest name in bytes without the closing zero, so the buffers that read a name from a control
  // are one byte larger.
  kNameBytes = 32,
};

// ---- building label ----

struct SiteLabelState {
  // Index into the map's site table, as the building list keeps it in its rows.
  int site;
};

// Fills the controls from the site. It returns TRUE on both paths, which leaves the initial
// keyboard focus to Windows.
BOOL OnSiteLabelInit(HWND dialog, SiteLabelState* s) {
  SendDlgItemMessageA(dialog, kLabelCtlSiteName, EM_LIMITTEXT, kNameBytes, 0);
  // The options go in by number, so the combo index is the victory option itself; selecting it
  // below and reading it back on OK both rely on this.
  for (int option = 0; option < 2; option++)
    SendDlgItemMessageA(dialog, kLabelCtlVictory, CB_ADDSTRING, 0, (LPARAM)GetVictoryOptionName(option));
  int victoryEnabled = 0;
  char name[33];
  int option = 0, shown = 0, kind = 0;
  // GetSiteLabel runs only if OpenSiteLabel succeeds. If either fails, the dialog ends with 0,
  // which callers take as nothing changed.
  if (!OpenSiteLabel(s->site, &victoryEnabled) || !GetSiteLabel(s->site, name, &option, &shown, &kind)) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  EnableWindow(GetDlgItem(dialog, kLabelCtlVictory), victoryEnabled ? TRUE : FALSE);
  SetDlgItemTextA(dialog, kLabelCtlKindName, GetSiteKindLabelName(kind));
  SetDlgItemTextA(dialog, kLabelCtlSiteName, name);
  SendDlgItemMessageA(dialog, kLabelCtlVictory, CB_SETCURSEL, (WPARAM)option, 0);
  CheckDlgButton(dialog, kLabelCtlShown, shown ? BST_CHECKED : BST_UNCHECKED);
  CenterEditorDialog(dialog);
  return TRUE;
}

// Nothing reaches the map before the victory limit has been checked, so a refused OK leaves the
// site as it was and the user can choose again.
void OnSiteLabelOk(HWND dialog, SiteLabelState* s) {
  char name[kNameBytes + 1] = "";
  GetDlgItemTextA(dialog, kLabelCtlSiteName, name, sizeof name);
  const LRESULT option = SendDlgItemMessageA(dialog, kLabelCtlVictory, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives -1 when nothing is selected; that counts as option 0, no victory condition.
  const int victory = option > 0 ? 1 : 0;
  // The limit matters only when this site is to be a victory condition; the site goes along so
  // that the check knows which one is being edited.
  if (victory && IsVictoryLabelLimitReached(s->site)) {
    ShowMessageBox(dialog, GetVictoryLimitMessage(), GetLabelSettingCaption(), kMbOk);
    return;  // the dialog stays open
  }
  WriteSiteLabel(s->site, name, victory, IsDlgButtonChecked(dialog, kLabelCtlShown) == BST_CHECKED);
  EndDialog(dialog, 1);
}

INT_PTR CALLBACK SiteLabelEditDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // The state lives on the stack of the function that opened the dialog; the pointer stays good
    // because DialogBoxParamA returns only after the dialog has ended.
    SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
    return OnSiteLabelInit(dialog, reinterpret_cast<SiteLabelState*>(lParam));
  }
  SiteLabelState* s = reinterpret_cast<SiteLabelState*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
  // Windows sends some messages, such as WM_SETFONT, before WM_INITDIALOG; until then no state is
  // stored and default handling applies.
  if (!s) return FALSE;
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the shown flag loaded at the start survives
        // until the user picks an entry. Going back to option 0 leaves the box checked.
        case kLabelCtlVictory:
          // A victory-condition site shows its name on the map: the box follows the choice (the
          // map itself changes only on OK).
          if (HIWORD(wParam) == CBN_SELCHANGE && SendDlgItemMessageA(dialog, kLabelCtlVictory, CB_GETCURSEL, 0, 0) > 0)
            CheckDlgButton(dialog, kLabelCtlShown, BST_CHECKED);
          return TRUE;
        case IDOK:
          OnSiteLabelOk(dialog, s);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

// ---- coordinate label ----

struct PlaceLabelState {
  int index;    // the label shown; -1 none
  int fromMap;  // opened on a hex of the map view: OK also places the label there
  int x, y;     // that hex
};

BOOL OnPlaceLabelInit(HWND dialog, PlaceLabelState* s) {
  SendDlgItemMessageA(dialog, kLabelCtlPlaceName, EM_LIMITTEXT, kNameBytes, 0);
  // Opened from the map, the dialog knows only the hex, so the label index is looked up here; a
  // negative result ends the dialog below.
  if (s->fromMap) s->index = OpenPlaceLabelAt(s->x, s->y);
  int x = s->x, y = s->y;
  // Opened from the list, the state holds no real hex, and the label's own position replaces the
  // local x and y. The state's copies stay unchanged.
  if (s->index < 0 || (!s->fromMap && !GetPlaceLabelXY(s->index, &x, &y))) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  char position[16];
  // The width of 2 pads small numbers: hex (5, 12) is shown as "( 5,12)".
  snprintf(position, sizeof position, "(%2d,%2d)", x, y);
  SetDlgItemTextA(dialog, kLabelCtlPosition, position);
  SetDlgItemTextA(dialog, kLabelCtlPlaceName, MapData::GetPlaceLabelText(s->index).c_str());
  CheckDlgButton(dialog, kLabelCtlShown, MapData::GetPlaceLabelShown(s->index) ? BST_CHECKED : BST_UNCHECKED);
  CenterEditorDialog(dialog);
  return TRUE;
}

INT_PTR CALLBACK PlaceLabelEditDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
    return OnPlaceLabelInit(dialog, reinterpret_cast<PlaceLabelState*>(lParam));
  }
  PlaceLabelState* s = reinterpret_cast<PlaceLabelState*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
  if (!s) return FALSE;
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          char name[kNameBytes + 1] = "";
          GetDlgItemTextA(dialog, kLabelCtlPlaceName, name, sizeof name);
          // The hex counts only with fromMap set; from the list the label keeps its place and just
          // its name and shown flag are edited.
          WritePlaceLabel(s->index, name, IsDlgButtonChecked(dialog, kLabelCtlShown) == BST_CHECKED, s->fromMap, s->x,
                          s->y);
          EndDialog(dialog, 1);
          return TRUE;
        }
        case kLabelCtlDelete:
          DeletePlaceLabel(s->index);
          // Deleting ends with 1 like OK, so the list that opened the dialog rebuilds its rows.
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

int RunPlaceLabelDialog(WindowRef owner, PlaceLabelState* s) {
  const INT_PTR result = DialogBoxParamA(GetEditorInstance(), MAKEINTRESOURCEA(kPlaceLabelDialog), static_cast<HWND>(owner),
                                         PlaceLabelEditDlgProc, reinterpret_cast<LPARAM>(s));
  // DialogBoxParamA returns -1 or 0 when the dialog cannot be opened; comparing with 1 reports
  // that as no change, like Cancel.
  return result == 1 ? 1 : 0;
}

// ---- the two lists ----

struct LabelColumn {
  const char* title;
  // Width as a share of the list, in kListUnits steps, not in pixels.
  int units;
  int format;  // LVCFMT_LEFT or LVCFMT_CENTER
};

// The columns must stay in the order of the cells that BuildSiteLabelRows puts in a row, because
// FillLabelList matches them by index alone.
const LabelColumn kSiteColumns[] = {{"NO", 7, LVCFMT_LEFT},       {"建物種類", 13, LVCFMT_CENTER},
                                    {"建物名", 23, LVCFMT_LEFT},  {"国籍", 8, LVCFMT_CENTER},
                                    {"座標", 13, LVCFMT_CENTER},  {"表示", 9, LVCFMT_CENTER},
                                    {"勝利条件", 22, LVCFMT_CENTER}};
// Same order rule, here for BuildPlaceLabelRows. The widths add up to 62 of the 80 units, so these
// columns fit in the list.
const LabelColumn kPlaceColumns[] = {
    {"NO", 8, LVCFMT_LEFT}, {"名称", 32, LVCFMT_LEFT}, {"座標", 13, LVCFMT_CENTER}, {"表示", 9, LVCFMT_CENTER}};

struct LabelListState {
  int sites;              // 1 the building list, 0 the coordinate list
  std::vector<int> rows;  // list row -> site row or place-label index
};

void AddListColumns(HWND list, const LabelColumn* columns, int count) {
  RECT client;
  GetClientRect(list, &client);
  // Whole pixels, rounded down: a client width of 500 gives 6 pixels a unit, and a column of 13
  // units is 78 pixels wide.
  const int unit = client.right / kListUnits;
  for (int c = 0; c < count; c++) {
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = columns[c].format;
    column.cx = unit * columns[c].units;
    // The structure wants a non-const pointer because it also serves queries; inserting a column
    // only reads the text.
    column.pszText = const_cast<char*>(columns[c].title);
    SendMessageA(list, LVM_INSERTCOLUMNA, (WPARAM)c, (LPARAM)&column);
  }
}

// Rebuilds the whole list from the map, at the start and after each change made through a row.
void FillLabelList(HWND dialog, LabelListState* s) {
  HWND list = GetDlgItem(dialog, kLabelCtlList);
  // Painting is held back while the rows are replaced, to avoid flicker; it must be switched on
  // again at the end.
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  // The builder also fills s->rows, so table row r belongs to entry s->rows[r]. The image index
  // below and the double click both depend on the two staying parallel.
  const std::vector<std::vector<std::string>> table = s->sites ? BuildSiteLabelRows(&s->rows) : BuildPlaceLabelRows(&s->rows);
  for (size_t r = 0; r < table.size(); r++) {
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = (int)r;
    item.pszText = const_cast<char*>(table[r][0].c_str());
    // The building list carries the site kind as the row's image index.
    item.iImage = s->sites ? MapData::GetImageSites()[s->rows[r]].kind : 0;
    SendMessageA(list, LVM_INSERTITEMA, 0, (LPARAM)&item);
    // Column 0 went in with the row itself; the other cells are sub-items, which can be set only
    // once the row exists.
    for (size_t c = 1; c < table[r].size(); c++) {
      LVITEMA sub = {};
      sub.iSubItem = (int)c;
      sub.pszText = const_cast<char*>(table[r][c].c_str());
      SendMessageA(list, LVM_SETITEMTEXTA, (WPARAM)r, (LPARAM)&sub);
    }
  }
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  // What changed while redrawing was off has not been painted, so the whole list is marked for
  // painting.
  InvalidateRect(list, nullptr, TRUE);
}

// A double click: the row's label dialog; after a change the list and the map view follow.
void OnLabelListOpenRow(HWND dialog, LabelListState* s, int row) {
  // A double click with no row selected arrives as -1 and is ignored.
  if (row < 0 || row >= (int)s->rows.size()) return;
  const int changed = s->sites ? ShowSiteLabelDialog(dialog, s->rows[row]) : ShowPlaceLabelIndexDialog(dialog, s->rows[row]);
  if (!changed) return;
  // A deleted label can shift the later rows, so the list is rebuilt rather than patching the one
  // row.
  FillLabelList(dialog, s);
  SendEditorMessage(kEditMapView, WM_EDIT_REDRAW, 0, 0);
}

INT_PTR CALLBACK LabelListDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    LabelListState* s = reinterpret_cast<LabelListState*>(lParam);
    SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
    HWND list = GetDlgItem(dialog, kLabelCtlList);
    // The columns come before the rows, whose cells are then filled into them.
    if (s->sites)
      AddListColumns(list, kSiteColumns, (int)(sizeof kSiteColumns / sizeof kSiteColumns[0]));
    else
      AddListColumns(list, kPlaceColumns, (int)(sizeof kPlaceColumns / sizeof kPlaceColumns[0]));
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    FillLabelList(dialog, s);
    CenterEditorDialog(dialog);
    return TRUE;
  }
  LabelListState* s = reinterpret_cast<LabelListState*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
  if (!s) return FALSE;
  switch (message) {
    case WM_NOTIFY: {
      const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom == kLabelCtlList && header->code == NM_DBLCLK) {
        // The search starts before the first row and returns the first selected one, or -1 if
        // there is none.
        const int row = (int)SendDlgItemMessageA(dialog, kLabelCtlList, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED);
        OnLabelListOpenRow(dialog, s, row);
      }
      return TRUE;
    }
    case WM_DRAWITEM:
      // The list is owner-drawn, so each of its rows is painted through this message; wParam
      // carries the id of the control that asks.
      if (wParam == kLabelCtlList) DrawListViewRow(dialog, kLabelCtlList, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), kListFontHeight);
      return TRUE;
    case WM_COMMAND:
      // OK and Cancel do the same: changes were already written by the row dialogs, and the list
      // has nothing of its own to save or undo.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 1);
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, 1);
      return TRUE;
    default:
      return FALSE;
  }
}

// The list state can sit on the stack because the dialog is modal. The result is 1 however the
// list was closed.
int RunLabelList(WindowRef main, int sites) {
  LabelListState s;
  s.sites = sites;
  DialogBoxParamA(GetEditorInstance(), MAKEINTRESOURCEA(sites ? kSiteLabelListDialog : kPlaceLabelListDialog),
                  static_cast<HWND>(main), LabelListDlgProc, reinterpret_cast<LPARAM>(&s));
  return 1;
}

}  // namespace

int ShowSiteLabelDialog(WindowRef owner, int site) {
  SiteLabelState s = {site};
  const INT_PTR result = DialogBoxParamA(GetEditorInstance(), MAKEINTRESOURCEA(kSiteLabelDialog), static_cast<HWND>(owner),
                                         SiteLabelEditDlgProc, reinterpret_cast<LPARAM>(&s));
  return result == 1 ? 1 : 0;
}

int ShowPlaceLabelDialog(WindowRef owner, int x, int y) {
  // The index is -1 until OnPlaceLabelInit looks up the label for this hex; the 1 marks the call
  // as coming from the map.
  PlaceLabelState s = {-1, 1, x, y};
  return RunPlaceLabelDialog(owner, &s);
}

int ShowPlaceLabelIndexDialog(WindowRef owner, int index) {
  // With fromMap 0 the label is known by its index; 255, 255 only fills the hex fields, and the
  // position shown comes from the label.
  PlaceLabelState s = {index, 0, 255, 255};
  return RunPlaceLabelDialog(owner, &s);
}

int ShowSiteLabelListDialog(WindowRef main) { return RunLabelList(main, 1); }
int ShowPlaceLabelListDialog(WindowRef main) { return RunLabelList(main, 0); }
