// production_lists_win32.cpp -- owner-drawn production lists: item records and the painter.
#include "dialogs/production_lists_win32.h"

#include "dialogs/unit_icons_win32.h"
#include "display/icon_draw.h"
#include "graphics/game_palette.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"

namespace {

// Manages the items of owner-drawn lists and the nationality combo box, and paints them. Adding an
// item allocates a record and stores its address as the item data; painting reads it back and
// decodes it. The control does not free these records, so items must be removed through
// ClearListItems, which frees each record before its item goes. Combo boxes use other message
// numbers than list boxes, so the helpers choose by control id.
enum { kItemFontHeight = 13 };

int IsCombo(int id) { return id == kComboNationality; }

UINT SetDataMessage(int id) { return IsCombo(id) ? CB_SETITEMDATA : LB_SETITEMDATA; }
UINT GetDataMessage(int id) { return IsCombo(id) ? CB_GETITEMDATA : LB_GETITEMDATA; }

LRESULT ItemData(HWND dialog, int id, int item) {
  return SendDlgItemMessageA(dialog, id, GetDataMessage(id), (WPARAM)item, 0);
}

int ItemCount(HWND dialog, int id) {
  return (int)SendDlgItemMessageA(dialog, id, IsCombo(id) ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
}

}  // namespace

int AddListItemWithData(HWND dialog, int id, const char* text, int iconCode, int available, int nation, int value) {
  LRESULT item = SendDlgItemMessageA(dialog, id, IsCombo(id) ? CB_ADDSTRING : LB_ADDSTRING, 0, (LPARAM)text);
  // A negative result is the control's error code; no item exists then, so no record is made.
  if (item < 0) return (int)item;
  ListItemData* data = MakeListItemData(iconCode, available, nation, value);
  // If the allocation failed, the item stays without a record and is painted as text alone.
  if (data) SendDlgItemMessageA(dialog, id, SetDataMessage(id), (WPARAM)item, (LPARAM)data);
  return (int)item;
}

void FreeListItemData(HWND dialog, int id, int item) {
  LRESULT data = ItemData(dialog, id, item);
  if (data == kListItemNoData || data == kListItemError) return;
  FreeListItemDataRecord((intptr_t)data);
  // Zeroing the item data keeps a second call from freeing the same record again.
  SendDlgItemMessageA(dialog, id, SetDataMessage(id), (WPARAM)item, 0);
}

void ClearListItems(HWND dialog, int id, int first) {
  int count = ItemCount(dialog, id);
  if (first <= 0) {
    for (int i = 0; i < count; i++) FreeListItemData(dialog, id, i);
    SendDlgItemMessageA(dialog, id, IsCombo(id) ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
    return;
  }
  // Going from the end keeps the remaining indexes valid, since deleting an item moves the later
  // ones down.
  for (int i = count - 1; i >= first; i--) {
    FreeListItemData(dialog, id, i);
    SendDlgItemMessageA(dialog, id, IsCombo(id) ? CB_DELETESTRING : LB_DELETESTRING, (WPARAM)i, 0);
  }
}

// Replaces the contents of a list box while keeping its scroll position. Drawing is switched off
// meanwhile to avoid flicker and has to be switched on again before the final repaint. The
// messages are sent as LB_ ones, so this does not serve the combo box.
void FillListFromItems(HWND dialog, int id, const ProductionListItem* items, int count) {
  HWND list = GetDlgItem(dialog, id);
  LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  ClearListItems(dialog, id, 0);
  for (int i = 0; i < count; i++)
    AddListItemWithData(dialog, id, items[i].text, items[i].iconCode, items[i].available, items[i].nation,
                        items[i].value);
  // The old top item is restored only if it still exists: a top of 5 is dropped when the new list
  // has 4 items.
  if (top > 0 && top < count) SendMessageA(list, LB_SETTOPINDEX, (WPARAM)top, 0);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

void DrawListItem(HWND dialog, const DRAWITEMSTRUCT* draw) {
  int id = (int)draw->CtlID;
  if (id != kListControlStock && id != kListControlProducible && id != kComboNationality) return;
  // itemID is unsigned, and the cast turns its "no item" value into -1.
  if ((int)draw->itemID < 0) {
    DrawFocusRect(draw->hDC, &draw->rcItem);  // an empty list getting the focus
    return;
  }
  DecodedListItem item = DecodeListItemFields((intptr_t)ItemData(dialog, id, (int)draw->itemID));
  if (draw->itemAction == ODA_FOCUS && !(draw->itemState & ODS_FOCUS)) DrawFocusRect(draw->hDC, &draw->rcItem);
  COLORREF background = (draw->itemState & ODS_SELECTED) ? RGB(150, 224, 255) : RGB(255, 255, 255);
  HBRUSH brush = CreateSolidBrush(background);
  FillRect(draw->hDC, &draw->rcItem, brush);
  DeleteObject(brush);
  DrawListItemText(dialog, draw, item.bitmap, item.iconCode, background, item.available, item.nation, item.value);
}

void DrawListItemText(HWND dialog, const DRAWITEMSTRUCT* draw, int bitmap, int iconCode, COLORREF background,
                      int available, int nation, int value) {
  (void)background;
  int id = (int)draw->CtlID;
  int mode = GetListPainterMode();
  HDC dc = draw->hDC;
  const RECT& r = draw->rcItem;
  RealizeGamePalette(dc);
  char text[256] = "";
  if (IsCombo(id)) {
    // The length excludes the terminator, so at most 255 bytes are fetched into the 256. A longer
    // text is left out, not cut.
    if (SendDlgItemMessageA(dialog, id, CB_GETLBTEXTLEN, draw->itemID, 0) < (LRESULT)sizeof text)
      SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, draw->itemID, (LPARAM)text);
  } else if (SendDlgItemMessageA(dialog, id, LB_GETTEXTLEN, draw->itemID, 0) < (LRESULT)sizeof text) {
    SendDlgItemMessageA(dialog, id, LB_GETTEXT, draw->itemID, (LPARAM)text);
  }
  if (ListItemDrawsSmallIcon(id, mode)) {
    if (bitmap != 0 && bitmap != -1)
      DrawBitmapAt(dc, r.left, r.top + 1, (HBITMAP)(intptr_t)bitmap, GetNationColor(nation - 1), RGB(0, 0, 0));
    // The icon call takes the nation as 1 to 4, whereas GetNationColor above takes it from 0.
    if (iconCode != 255) DrawSmallUnitIcon(dc, r.left, r.top + 1, iconCode, nation);
  }
  int start = ListItemTextStart(id, mode, r.left);
  // Black marks an affordable weapon or one chosen now. Anything else is red, including parties
  // already stored.
  COLORREF colour = available == 1 ? RGB(0, 0, 0) : RGB(255, 0, 0);
  COLORREF oldColour = SetTextColor(dc, colour);
  if (IsCombo(id)) {
    disptext(dc, start, r.top + 2, text, kItemFontHeight, 0, 1);
    SetTextColor(dc, oldColour);
    return;
  }
  char columns[kListColumns][kListColumnBytes + 1];
  SplitListItemText(text, columns);
  for (int i = 0; i < kListColumns; i++)
    disptext(dc, ListItemColumnX(start, r.right, i), r.top + 2, columns[i], kItemFontHeight, 0, 1);
  if (id == kListControlStock && mode == kPainterProduction) {
    // In this mode value picks the large icon, not iconCode, and 255 means there is none.
    if (value != 255) DrawUnitIcon(dc, r.left, r.top + 2, value, nation);
    disptext(dc, start, r.top + 20, available ? "生産中" : "待機中", kItemFontHeight, 0, 1);
    DrawLine(dc, r.left, r.top, r.right, r.top, PS_SOLID, 1, RGB(0, 0, 0));
    DrawLine(dc, r.left, r.bottom - 1, r.right, r.bottom - 1, PS_SOLID, 1, RGB(0, 0, 0));
  }
  // The device context belongs to the control, so the earlier text colour is put back, as on the
  // combo box's early return.
  SetTextColor(dc, oldColour);
}
