// retirement_win32.cpp -- the retirement table's dialog: an owner-drawn multi-selection list
// whose columns stand under the eight sort buttons.
#include "dialogs/retirement_win32.h"

#include <vector>

#include "dialogs/retirement.h"
#include "dialogs/unit_icons_win32.h"
#include "game/display_hooks.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"

namespace {

// Shows one nation's units in an owner-drawn list and retires the selected ones on OK. The order
// of the rows lives in the shared state, and the list box is refilled from it at the start and
// after each sort. Every list item carries a party index as its data, which ties rows, selection
// and deletion together. The column positions are taken from the sort buttons while drawing, so
// the texts follow the dialog's layout.
enum { kItemHeight = 18, kTextHeight = 12 };

// Shared by the dialog procedure and the drawing code; `nation` is set before the dialog opens,
// `list` is built in WM_INITDIALOG.
struct RetirementState {
  HWND dialog = nullptr;
  int nation = 0;
  RetirementList list = {};
};
RetirementState g_retire;

// Refills the list in the list's order, selecting the parties in `selected`.
void Fill(HWND dialog, const std::vector<int>& selected) {
  HWND list = GetDlgItem(dialog, kIdcRetireList);
  // Redrawing is off during the refill so that the list does not flicker; it is turned on again
  // and repainted once at the end.
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < g_retire.list.count; i++) {
    const int party = g_retire.list.parties[i];
    // The party index is passed in place of a string and comes back as the item's data in DrawItem
    // and SelectedParties.
    const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)party);
    for (int s : selected)
      if (s == party) SendMessageA(list, LB_SETSEL, TRUE, at);
  }
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

std::vector<int> SelectedParties(HWND dialog) {
  HWND list = GetDlgItem(dialog, kIdcRetireList);
  std::vector<int> out;
  const int count = (int)SendMessageA(list, LB_GETSELCOUNT, 0, 0);
  // Covers both an empty selection and the negative error value.
  if (count <= 0) return out;
  std::vector<int> items((size_t)count);
  const int got = (int)SendMessageA(list, LB_GETSELITEMS, (WPARAM)count, (LPARAM)items.data());
  // The list box reports row positions, which a sort changes, so they are turned into party
  // indices here.
  for (int i = 0; i < got; i++) out.push_back((int)SendMessageA(list, LB_GETITEMDATA, (WPARAM)items[(size_t)i], 0));
  return out;
}

// The left edge and width of column c inside the list, from its sort button.
RECT ColumnRect(HWND dialog, int column) {
  RECT r = {0, 0, 0, 0};
  HWND button = GetDlgItem(dialog, kIdcRetireFirstColumn + column);
  if (!button) return r;
  GetWindowRect(button, &r);
  // Converts from screen to list coordinates, the ones the rows are drawn in.
  MapWindowPoints(nullptr, GetDlgItem(dialog, kIdcRetireList), (POINT*)&r, 2);
  return r;
}

void DrawItem(HWND dialog, const DRAWITEMSTRUCT* draw) {
  // An empty list can still ask for its focus to be drawn, with item -1.
  if ((int)draw->itemID < 0) return;
  HDC dc = draw->hDC;
  const RECT& r = draw->rcItem;
  const bool selected = (draw->itemState & ODS_SELECTED) != 0;
  HBRUSH brush = CreateSolidBrush(selected ? RGB(150, 224, 255) : RGB(255, 255, 255));
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  RetirementRow row;
  FormatRetirementRow((int)draw->itemData, &row);
  RealizeGamePalette(dc);
  COLORREF old = SetTextColor(dc, RGB(0, 0, 0));
  for (int c = 0; c < kRetireColumnCount; c++) {
    const RECT column = ColumnRect(dialog, c);
    if (c == kRetireColumnType) {
      // The type column shows the class as an icon in the nation's colours row instead of its
      // text; 255 has no icon.
      if (row.weaponClass != 255) DrawSmallUnitIcon(dc, column.left + 1, r.top + 1, row.weaponClass, g_retire.nation);
      continue;
    }
    // A 12 high text in an 18 high row leaves 6, so 3 above centres it.
    disptext(dc, column.left + 2, r.top + 3, row.text[c], kTextHeight, 0, 1);
  }
  SetTextColor(dc, old);
  if (draw->itemState & ODS_FOCUS) DrawFocusRect(dc, &r);
}

}  // namespace

HWND GetRetirementWindow() { return g_retire.dialog; }

int ShowRetirementDialog(HWND owner, int nation) {
  // Set before the dialog runs, because WM_INITDIALOG builds the list from it.
  g_retire.nation = nation;
  EnableToolWindows(0, 1);
  const INT_PTR retired = DialogBoxParamA(GetModuleHandleA(nullptr), "RetirementDialogBox", owner, RetirementDlgProc, 0);
  EnableToolWindows(1, 1);
  // A dialog that fails to open gives 0 or -1; both are reported as no unit retired.
  return retired > 0 ? (int)retired : 0;
}

INT_PTR CALLBACK RetirementDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      g_retire.dialog = dialog;
      BuildRetirementList(g_retire.nation, &g_retire.list);
      Fill(dialog, {});
      CenterDialog(dialog);
      return TRUE;
    // A list of fixed row height sends this before WM_INITDIALOG, so the answer must not depend on
    // the state set there.
    case WM_MEASUREITEM:
      ((MEASUREITEMSTRUCT*)lParam)->itemHeight = kItemHeight;
      return TRUE;
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* draw = (const DRAWITEMSTRUCT*)lParam;
      if (draw->CtlID != kIdcRetireList) return FALSE;
      DrawItem(dialog, draw);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id >= kIdcRetireFirstColumn && id < kIdcRetireFirstColumn + kRetireColumnCount) {
        // Taken before the sort and the refill, which would lose it; as party indices it can be
        // applied to the new order.
        const std::vector<int> selected = SelectedParties(dialog);
        SortRetirementList(&g_retire.list, id - kIdcRetireFirstColumn);
        Fill(dialog, selected);
        return TRUE;
      }
      if (id == IDOK) {
        std::vector<u8> chosen;
        for (int party : SelectedParties(dialog)) chosen.push_back((u8)party);
        // OK with nothing selected closes the dialog with 0.
        const int retired = chosen.empty() ? 0 : RetireParties(chosen.data(), (int)chosen.size());
        // The map and the tool windows are redrawn only if a unit was in fact deleted.
        if (retired) {
          RedrawMapView();
          RefreshToolWindows();
        }
        EndDialog(dialog, retired);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    }
    case WM_DESTROY:
      // Only the handle is cleared; the nation and the list stay until the next run replaces them.
      g_retire.dialog = nullptr;
      return FALSE;
  }
  return FALSE;
}
