// edit_product_weapons_win32.cpp -- the production-weapon editor (dialog 184): the catalogue and
// the chosen list of one nation and list kind, the move buttons, and the owner-drawn list-view
// row painter that the label lists share. The rules are edit_product_weapons.h's.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <new>

#include "editor/edit_main_win32.h"
#include "editor/edit_map_buffer.h"
#include "editor/edit_product_weapons.h"

namespace {

// Runs the modal dialog over a heap-allocated state block that its window procedure finds in the
// window's user data. Opening copies the map's lists into the work table; tab changes and the add
// and remove buttons alter that state and rebuild the list views, whose row numbers are translated
// back through the two row arrays. A timer keeps the buttons in step with the selection. OK writes
// the table to the map, and the other ways out drop it. The row painter takes what it needs from
// the list view, so dialogs without this state can use it too.
enum {
  kProductDialog = 184,
  kCtlCatalogue = 1034,
  kCtlChosen = 1035,
  kCtlKindTabs = 1036,
  kCtlNationalityTabs = 1037,
  kCtlNationTabs = 1038,
  kCtlAdd = 1039,
  kCtlRemove = 1040,
  kCtlCount = 1042,
  kCtlClearAll = 1052,
  kTimer = 1000,
  kClassImages = 21,
  kClassBitmapFirst = 198,
  kNameColumnWidth = 118,
  kRowFontHeight = 11,
};

// The dialog's state, in its user data.
struct ProductDialogState {
  u8 work[kProductWorkSize];
  int nation, kind, nationality;
  int catalogueRows[kWeaponCount];  // list row -> weapon index
  int catalogueCount;
  int chosenSlots[kProductListSlots];  // list row -> slot of the nation's list
  int chosenCount;
  HIMAGELIST images[2];
  int startPage;
};

ProductDialogState* State(HWND dialog) {
  return reinterpret_cast<ProductDialogState*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
}

void AddTabs(HWND dialog, int id, int firstString, int count) {
  for (int i = 0; i < count; i++) {
    char text[80];
    LoadStringA(GetEditorInstance(), (UINT)(firstString + i), text, sizeof text);
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    // Tab positions double as data values: nationality tab 3 shows string 29 + 3 = 32 and is
    // matched as makerNation 3, so the strings must stay in value order.
    SendDlgItemMessageA(dialog, id, TCM_INSERTITEMA, (WPARAM)i, (LPARAM)&item);
  }
}

void AddColumns(HWND dialog, int id) {
  HWND list = GetDlgItem(dialog, id);
  RECT client;
  GetClientRect(list, &client);
  LVCOLUMNA column = {};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  column.fmt = LVCFMT_LEFT;
  column.cx = kNameColumnWidth;
  column.pszText = const_cast<char*>("兵器名称");
  SendMessageA(list, LVM_INSERTCOLUMNA, 0, (LPARAM)&column);
  column.fmt = LVCFMT_RIGHT;
  // Leaving out the scroll bar's width keeps a long list from also needing a horizontal bar. With
  // a 240-pixel client area and a 17-pixel bar the price column gets 240 - 118 - 17 = 105 pixels.
  column.cx = client.right - kNameColumnWidth - GetSystemMetrics(SM_CXVSCROLL);
  column.pszText = const_cast<char*>("価格");
  SendMessageA(list, LVM_INSERTCOLUMNA, 1, (LPARAM)&column);
}

// A 21-image list of 16 x 16 class icons; null when it cannot be made (the list has no images).
// The icons are monochrome, a black figure on white: the white ground is left out, so the
// figure stands on the row's own colour.
HIMAGELIST MakeClassImages(HWND dialog, int id) {
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR8 | ILC_MASK, kClassImages, 0);
  if (!images) return nullptr;
  for (int i = 0; i < kClassImages; i++) {
    HBITMAP bitmap = LoadBitmapA(GetEditorInstance(), MAKEINTRESOURCEA(kClassBitmapFirst + i));
    if (bitmap) {
      // The image list copies the bitmap, so it can be deleted at once. Images are numbered in the
      // order of adding and rows use weaponClass as that number: class 5 shows bitmap 198 + 5 =
      // 203.
      ImageList_AddMasked(images, bitmap, RGB(255, 255, 255));
      DeleteObject(bitmap);
    }
  }
  SendDlgItemMessageA(dialog, id, LVM_SETIMAGELIST, LVSIL_NORMAL, (LPARAM)images);
  SendDlgItemMessageA(dialog, id, LVM_SETIMAGELIST, LVSIL_SMALL, (LPARAM)images);
  return images;
}

void AddWeaponRow(HWND list, int row, int weapon) {
  const WeaponRecord* table = EditGetWeaponTable();
  if (!table) return;
  // The index needs no range check here: both callers pass indices that went through
  // CatalogueWeapon and the filter, which reject anything past the table.
  const WeaponRecord& w = table[weapon];
  char name[17], price[16];
  CopyWeaponName(&w, name);
  FormatProductWeaponPrice(&w, price, sizeof price);
  LVITEMA item = {};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = row;
  item.pszText = name;
  item.iImage = w.weaponClass;
  SendMessageA(list, LVM_INSERTITEMA, 0, (LPARAM)&item);
  item.mask = LVIF_TEXT;
  item.iSubItem = 1;
  item.pszText = price;
  SendMessageA(list, LVM_SETITEMTEXTA, (WPARAM)row, (LPARAM)&item);
}

void FillCatalogue(HWND dialog, ProductDialogState* s) {
  HWND list = GetDlgItem(dialog, kCtlCatalogue);
  // Redrawing is off during the refill so that the list does not repaint for each row; the
  // invalidation afterwards makes the new rows appear.
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  s->catalogueCount = BuildProductCatalogueRows(s->work, s->nation, s->kind, s->nationality, s->catalogueRows);
  // List row r must stay catalogueRows[r], because the selection handlers turn a row number back
  // into a weapon through this array.
  for (int r = 0; r < s->catalogueCount; r++) AddWeaponRow(list, r, s->catalogueRows[r]);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

void FillChosen(HWND dialog, ProductDialogState* s) {
  HWND list = GetDlgItem(dialog, kCtlChosen);
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  // With slots 0 and 2 used and slot 1 empty, chosenSlots starts with 0, 2, so removing row 1
  // empties slot 2.
  s->chosenCount = BuildProductChosenRows(s->work, s->nation, s->kind, s->chosenSlots);
  for (int r = 0; r < s->chosenCount; r++)
    AddWeaponRow(list, r, s->work[ProductWorkIndex(s->nation, s->kind, s->chosenSlots[r])]);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  char count[64];
  FormatProductWeaponCount(s->chosenCount, count, sizeof count);
  SetDlgItemTextA(dialog, kCtlCount, count);
}

// The first selected row of a list view, or -1.
int SelectedRow(HWND dialog, int id) {
  return (int)SendDlgItemMessageA(dialog, id, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED);
}

// Selects one row (clamped to the last), deselecting the others.
void SelectRow(HWND dialog, int id, int row) {
  HWND list = GetDlgItem(dialog, id);
  const int count = (int)SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
  LVITEMA item = {};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = 0;
  // Item index -1 applies the change to every row, and stateMask limits it to the selection and
  // focus bits.
  SendMessageA(list, LVM_SETITEMSTATE, (WPARAM)-1, (LPARAM)&item);
  if (count <= 0) return;
  // After the last of five rows is removed, row 4 no longer exists and the selection moves to row
  // 3.
  if (row >= count) row = count - 1;
  if (row < 0) row = 0;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, (WPARAM)row, (LPARAM)&item);
}

BOOL OnInit(HWND dialog, int page) {
  ProductDialogState* s = State(dialog);
  AddTabs(dialog, kCtlKindTabs, 82, 3);
  AddTabs(dialog, kCtlNationalityTabs, 29, 10);
  AddTabs(dialog, kCtlNationTabs, 25, 4);
  AddColumns(dialog, kCtlCatalogue);
  AddColumns(dialog, kCtlChosen);
  s->images[0] = MakeClassImages(dialog, kCtlCatalogue);
  s->images[1] = MakeClassImages(dialog, kCtlChosen);
  s->nationality = 0;
  s->kind = 0;
  s->nation = GetProductWeaponStartPage(page);
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so the nation is stored by hand and the lists are filled
  // explicitly below.
  SendDlgItemMessageA(dialog, kCtlNationTabs, TCM_SETCURSEL, (WPARAM)s->nation, 0);
  FillCatalogue(dialog, s);
  FillChosen(dialog, s);
  EnableWindow(GetDlgItem(dialog, kCtlAdd), FALSE);
  EnableWindow(GetDlgItem(dialog, kCtlRemove), FALSE);
  // Every 100 milliseconds the timer sets both buttons from the current selection, which is why
  // they start disabled and no selection notification is handled.
  SetTimer(dialog, kTimer, 100, nullptr);
  CenterEditorDialog(dialog);
  return TRUE;
}

void OnTabChange(HWND dialog, ProductDialogState* s, int id) {
  const int sel = (int)SendDlgItemMessageA(dialog, id, TCM_GETCURSEL, 0, 0);
  if (sel < 0) return;
  if (id == kCtlKindTabs) {
    s->kind = sel;
    FillCatalogue(dialog, s);
    FillChosen(dialog, s);
  } else if (id == kCtlNationalityTabs) {
    s->nationality = sel;
    FillCatalogue(dialog, s);
  } else if (id == kCtlNationTabs) {
    s->nation = sel;
    FillCatalogue(dialog, s);
    FillChosen(dialog, s);
  }
}

void OnDoubleClick(HWND dialog, ProductDialogState* s, int id) {
  const int row = SelectedRow(dialog, id);
  if (row < 0) return;
  int weapon = -1;
  if (id == kCtlCatalogue && row < s->catalogueCount) weapon = s->catalogueRows[row];
  if (id == kCtlChosen && row < s->chosenCount) weapon = s->work[ProductWorkIndex(s->nation, s->kind, s->chosenSlots[row])];
  if (weapon >= 0) ShowEditWeaponDetailDialog(dialog, weapon);
}

void OnCommand(HWND dialog, ProductDialogState* s, int id) {
  if (id == kCtlAdd) {
    const int row = SelectedRow(dialog, kCtlCatalogue);
    if (row < 0 || row >= s->catalogueCount) return;
    AddProductWeapon(s->work, s->nation, s->kind, s->catalogueRows[row]);
    FillCatalogue(dialog, s);
    FillChosen(dialog, s);
    // The added weapon has left the catalogue, so the same row number now holds the next one: from
    // weapons 10, 11, 12 with row 1 selected, adding 11 selects 12, and repeated clicks walk down
    // the list. If the nation's list was full, nothing moved and the same weapon stays selected.
    SelectRow(dialog, kCtlCatalogue, row);
    // A clicked button takes the focus, and DrawListViewRow highlights a selected row while the
    // list or the dialog has it, so the focus must return for the selection to be seen.
    SetFocus(GetDlgItem(dialog, kCtlCatalogue));
  } else if (id == kCtlRemove) {
    const int row = SelectedRow(dialog, kCtlChosen);
    if (row < 0 || row >= s->chosenCount) return;
    // The slot is emptied in place and later slots keep their positions; the next add fills the
    // first gap.
    RemoveProductWeaponSlot(s->work, s->nation, s->kind, s->chosenSlots[row]);
    FillCatalogue(dialog, s);
    FillChosen(dialog, s);
    SelectRow(dialog, kCtlChosen, row);
    SetFocus(GetDlgItem(dialog, kCtlChosen));
  } else if (id == kCtlClearAll) {
    ClearAllProductWeapons(s->work);
  } else if (id == IDOK) {
    EndDialog(dialog, 1);
  } else if (id == IDCANCEL) {
    EndDialog(dialog, 0);
  }
}

INT_PTR CALLBACK ProductWeaponEditDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    ProductDialogState* s = reinterpret_cast<ProductDialogState*>(lParam);
    // The pointer must be stored before OnInit runs, which reads it through State.
    SetWindowLongPtrA(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(s));
    return OnInit(dialog, s->startPage);
  }
  ProductDialogState* s = State(dialog);
  // Messages sent before WM_INITDIALOG, such as WM_SETFONT, arrive while there is no state yet.
  if (!s) return FALSE;
  switch (message) {
    case WM_TIMER:
      EnableWindow(GetDlgItem(dialog, kCtlAdd), SelectedRow(dialog, kCtlCatalogue) >= 0);
      EnableWindow(GetDlgItem(dialog, kCtlRemove), SelectedRow(dialog, kCtlChosen) >= 0);
      return TRUE;
    case WM_NOTIFY: {
      const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->code == TCN_SELCHANGE) OnTabChange(dialog, s, (int)header->idFrom);
      if (header->code == NM_DBLCLK) OnDoubleClick(dialog, s, (int)header->idFrom);
      return TRUE;
    }
    case WM_COMMAND:
      OnCommand(dialog, s, LOWORD(wParam));
      return TRUE;
    case WM_DRAWITEM:
      DrawListViewRow(dialog, (int)wParam, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), kRowFontHeight);
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY:
      KillTimer(dialog, kTimer);
      for (HIMAGELIST& images : s->images)
        if (images) ImageList_Destroy(images), images = nullptr;
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void DrawListViewRow(HWND dialog, int id, const DRAWITEMSTRUCT* draw, int fontHeight) {
  if (!draw || draw->CtlType != ODT_LISTVIEW) return;
  HWND list = GetDlgItem(dialog, id);
  HDC dc = draw->hDC;
  RECT row = draw->rcItem;
  FillRect(dc, &row, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const HWND focus = GetFocus();
  const bool selected = (draw->itemState & ODS_SELECTED) && (focus == dialog || focus == list);
  COLORREF textColour = RGB(0, 0, 0);
  if (selected) {
    RECT inner = row;
    // The inset leaves a one-pixel white rim around the highlight, where the focus rectangle is
    // drawn at the end.
    InflateRect(&inner, -1, -1);
    FillRect(dc, &inner, GetSysColorBrush(COLOR_HIGHLIGHT));
    textColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  HFONT font = CreateFontA(-fontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, FIXED_PITCH,
                           "ＭＳ ゴシック");
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, textColour);
  HWND headerWindow = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  const int columns = headerWindow ? (int)SendMessageA(headerWindow, HDM_GETITEMCOUNT, 0, 0) : 1;
  for (int c = 0; c < columns; c++) {
    RECT cell = {};
    // LVM_GETSUBITEMRECT takes its input in the rectangle: top is the column and left the part
    // wanted. For column 0 LVIR_BOUNDS would cover the whole row, so the label part is asked for,
    // which also leaves out the icon.
    cell.top = c;
    cell.left = c == 0 ? LVIR_LABEL : LVIR_BOUNDS;
    if (!SendMessageA(list, LVM_GETSUBITEMRECT, draw->itemID, (LPARAM)&cell)) continue;
    char text[80] = "";
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = (int)draw->itemID;
    item.iSubItem = c;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMA, 0, (LPARAM)&item);
    // Icons are 16 pixels wide; a label area of that width or less gets none.
    if (c == 0 && cell.right - cell.left > 16) {
      HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
      RECT icon = {};
      icon.left = LVIR_ICON;
      SendMessageA(list, LVM_GETITEMRECT, draw->itemID, (LPARAM)&icon);
      if (images) ImageList_Draw(images, item.iImage, dc, icon.left, icon.top, ILD_TRANSPARENT);
    }
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT;
    SendMessageA(list, LVM_GETCOLUMNA, (WPARAM)c, (LPARAM)&column);
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    // The column's own format decides the alignment, so prices stand at the right without the
    // painter knowing which column holds them.
    const int align = column.fmt & LVCFMT_JUSTIFYMASK;
    format |= align == LVCFMT_CENTER ? DT_CENTER : align == LVCFMT_RIGHT ? DT_RIGHT : DT_LEFT;
    // Six pixels keep right-aligned text off the cell's edge, and the ellipsis starts that much
    // earlier.
    cell.right -= 6;
    DrawTextA(dc, text, -1, &cell, format);
  }
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  if (oldFont) SelectObject(dc, oldFont);
  if (font) DeleteObject(font);
  // DrawFocusRect inverts pixels, so it comes after the filling and the text, which would
  // otherwise cover it.
  if ((draw->itemState & ODS_FOCUS) && (focus == dialog || focus == list)) DrawFocusRect(dc, &row);
}

int ShowProductWeaponEditDialog(WindowRef owner, int page) {
  ProductDialogState* s = new (std::nothrow) ProductDialogState();
  if (!s) return 0;
  FillProductWeaponWork(s->work);
  s->startPage = page;
  const INT_PTR result = DialogBoxParamA(GetEditorInstance(), MAKEINTRESOURCEA(kProductDialog), static_cast<HWND>(owner),
                                         ProductWeaponEditDlgProc, reinterpret_cast<LPARAM>(s));
  // DialogBoxParamA returns 0 or -1 when it fails, which like Cancel leaves the map untouched. The
  // state is freed after this because the table is still read here, once the window has gone.
  if (result == 1) WriteProductWeaponWork(s->work);
  delete s;
  return result == 1 ? 1 : 0;
}
