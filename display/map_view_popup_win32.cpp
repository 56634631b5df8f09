// map_view_popup_win32.cpp -- the unit popup model made into owner-drawn menus, shown, drawn
// and destroyed.
#include <windows.h>

#include <cstring>

#include "display/map_view.h"
#include "display/map_view_popup.h"
#include "dialogs/unit_icons_win32.h"
#include "game/game_tables.h"
#include "graphics/gdi_helpers.h"

namespace {

// Which menus of the model are submenus attached to another menu (DestroyMenu of the top menu
// destroys them with it).
int IsAttached(int menu) {
  for (int i = 0; i < GetPopupAppendCount(); i++) {
    const PopupAppend* a = GetPopupAppend(i);
    if (a->kind == kPopupSubmenu && a->submenu == menu) return 1;
  }
  return 0;
}

int IsUsed(int menu) {
  if (menu == 0) return 1;
  for (int i = 0; i < GetPopupAppendCount(); i++) {
    const PopupAppend* a = GetPopupAppend(i);
    if (a->menu == menu || (a->kind == kPopupSubmenu && a->submenu == menu)) return 1;
  }
  return 0;
}

// Makes the menus and appends the items in model order; 1/0.
int RealizeMenus() {
  UnitPopupMenu* menus = GetUnitPopupMenus();
  for (int k = 0; k < kPopupMenuCount; k++) {
    if (!IsUsed(k)) continue;
    menus[k].handle = CreatePopupMenu();
    if (!menus[k].handle) return 0;
  }
  for (int i = 0; i < GetPopupAppendCount(); i++) {
    const PopupAppend* a = GetPopupAppend(i);
    HMENU menu = (HMENU)menus[a->menu].handle;
    UnitPopupItem* item = GetPopupItem(a->item);
    if (!menu) continue;
    if (a->kind == kPopupSeparator) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    } else if (a->kind == kPopupSubmenu) {
      AppendMenuA(menu, MF_OWNERDRAW | MF_POPUP, (UINT_PTR)menus[a->submenu].handle, (LPCSTR)item);
    } else {
      AppendMenuA(menu, MF_OWNERDRAW, (UINT_PTR)a->id, (LPCSTR)item);
    }
  }
  return 1;
}

// The three tab-separated fields of an item text.
void SplitFields(const char* text, char fields[3][32]) {
  memset(fields, 0, 3 * 32);
  int field = 0, length = 0;
  for (const char* p = text; *p && field < 3; p++) {
    if (*p == '\t') {
      field++;
      length = 0;
    } else if (length < 31) {
      fields[field][length++] = *p;
    }
  }
}

}  // namespace

int ShowUnitPopupMenu(HWND window, int screenX, int screenY) {
  if (!RealizeMenus()) {
    DestroyPopupMenus();
    return 0;
  }
  HMENU top = (HMENU)GetUnitPopupMenus()[0].handle;
  // The menu returns its choice instead of posting it, so that the menus go whichever way it
  // closes: a chosen item reaches the window as the command a posted choice would be, while the
  // model still names the units; a dismissed menu leaves nothing behind.
  const int id = (int)TrackPopupMenu(top, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screenX, screenY, 0,
                                     window, nullptr);
  if (id) SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  DestroyPopupMenus();
  return id ? 1 : 0;
}

int GetPopupMenuUnit(HWND, int id) {
  const int unit = FindPopupMenuUnit(id);
  DestroyPopupMenus();
  return unit;
}

void DestroyPopupMenus() {
  UnitPopupMenu* menus = GetUnitPopupMenus();
  for (int k = kPopupMenuCount - 1; k >= 0; k--)
    if (menus[k].handle && !IsAttached(k)) DestroyMenu((HMENU)menus[k].handle);
  ResetUnitPopupMenus();
}

// WM_MEASUREITEM of the popup items: 172 x 20.
void MeasureUnitMenuItem(MEASUREITEMSTRUCT* measure) {
  if (!measure || measure->CtlType != ODT_MENU) return;
  measure->itemWidth = 172;
  measure->itemHeight = 20;
}

// WM_DRAWITEM of the popup items.
void DrawUnitMenuItem(const DRAWITEMSTRUCT* draw) {
  if (!draw || draw->CtlType != ODT_MENU || !draw->itemData) return;
  const UnitPopupItem* item = reinterpret_cast<const UnitPopupItem*>(draw->itemData);
  HDC dc = draw->hDC;
  const int selected = (draw->itemState & ODS_SELECTED) != 0;
  const COLORREF background = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  const COLORREF text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  RECT fill = draw->rcItem;
  InflateRect(&fill, -2, -2);
  HBRUSH brush = CreateSolidBrush(background);
  FillRect(dc, &fill, brush);
  DeleteObject(brush);
  char fields[3][32];
  SplitFields(item->text, fields);
  const RECT& r = draw->rcItem;
  DrawTextAt(dc, r.left + 20, r.top + 4, fields[0], 13, 1, text);
  DrawTextAt(dc, r.right - 46, r.top + 4, fields[1], 13, 1, text);
  const int acted = strcmp(fields[2], "済") == 0;
  DrawTextAt(dc, r.right - 24, r.top + 4, fields[2], 13, 1, acted ? RGB(255, 0, 0) : text);
  const PartyRecord* party = GetParty(item->unit);
  const WeaponRecord* weapon = party ? GetWeapon(party->weapon) : nullptr;
  if (weapon) DrawSmallUnitIcon(dc, r.left + 3, r.top + 3, weapon->weaponClass, GetPartyNation(item->unit));
}
