// map_view_popup.cpp -- building the unit popup model and finding the unit of a command id.
//
// BuildUnitPopupMenu, for the SelectedHex:
//  1. The hex's party u, when there is one, takes menu 0 position 0: as a submenu of itself and
//     its cargo when it carries cargo and belongs to the current nation, else as an item.
//  2. A hex without a site (the site record is null for a site on a hex without owner) gives a
//     menu only when a submenu was made.
//  3. A site with no stored unit and no submenu, or a site that is neither the current nation's
//     nor an ally's, gives no menu. Otherwise a separator follows u, and when u is absent and the
//     site holds exactly one unit without cargo, that unit is selected directly.
//  4. Every stored unit of the current nation or an ally follows (units of other nations keep
//     their position number but get no item), as an item or as a submenu of its cargo.
#include "display/map_view_popup.h"

#include <cstdio>
#include <cstring>

#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "game/selection.h"
#include "support/sjis_text.h"

namespace {

UnitPopupMenu g_menus[kPopupMenuCount];
PopupAppend g_appends[kPopupMaxItems + kPopupTopEntries];
int g_appendCount = 0;
int g_itemCount = 0;

UnitPopupItem* ItemArea() { return reinterpret_cast<UnitPopupItem*>(GetWorkBuffer() + kWorkPopupEntries); }

int CurrentNation() { return GetGameHeader()->nationInCharge; }

// A record for the unit's item; its index, or -1 when the records are full.
int NewItem(int party) {
  if (g_itemCount >= kPopupMaxItems) return -1;
  UnitPopupItem* item = &ItemArea()[g_itemCount];
  memset(item, 0, sizeof *item);
  item->unit = party;
  FormatUnitMenuItem(party, item->text);
  return g_itemCount++;
}

void Append(int menu, int kind, int id, int submenu, int item) {
  if (g_appendCount >= (int)(sizeof g_appends / sizeof g_appends[0])) return;
  g_appends[g_appendCount++] = PopupAppend{menu, kind, id, submenu, item};
}

// Records the unit at a position of a menu and makes its item record; the record index.
int FormatAt(int menu, int position, int party) {
  if (menu < 0 || menu >= kPopupMenuCount || position < 0 || position >= kPopupMenuEntries) return -1;
  g_menus[menu].units[position] = party;
  return NewItem(party);
}

int IdBase(int menu) {
  int base = kPopupFirstId;
  for (int k = 0; k < menu; k++) base += g_menus[k].count;
  return base;
}

int HasCargo(const PartyRecord* party) { return party && party->cargoCount > 0; }

// Menu k lists the carrier (with the id of its place p in menu 0) and its cargo; 1 when made.
int BuildCargoSubmenu(int k, int p, int carrier) {
  if (k < 1 || k >= kPopupMenuCount) return 0;
  g_menus[k].count = 0;
  const PartyRecord* party = GetParty(carrier);
  if (!HasCargo(party)) return 0;
  Append(k, kPopupItem, kPopupFirstId + p, 0, NewItem(carrier));
  int count = party->cargoCount + 1;
  for (int i = 0; i < kCargoSlots; i++)
    if (GetParty(party->cargo[i]) && i + 1 > count) count = i + 1;  // a gap in the slots keeps ids apart
  g_menus[k].count = count > kPopupMenuEntries ? kPopupMenuEntries : count;
  const int base = IdBase(k);
  for (int i = 0; i < kCargoSlots; i++) {
    const int cargo = party->cargo[i];
    if (!GetParty(cargo)) continue;
    Append(k, kPopupItem, base + i, 0, FormatAt(k, i, cargo));
  }
  return 1;
}

int Give(int result) {
  if (!result) ResetUnitPopupMenus();
  return result;
}

}  // namespace

UnitPopupMenu* GetUnitPopupMenus() { return g_menus; }
int GetPopupAppendCount() { return g_appendCount; }
const PopupAppend* GetPopupAppend(int index) {
  return index >= 0 && index < g_appendCount ? &g_appends[index] : nullptr;
}
UnitPopupItem* GetPopupItem(int index) { return index >= 0 && index < g_itemCount ? &ItemArea()[index] : nullptr; }
int GetPopupItemCount() { return g_itemCount; }

void ResetUnitPopupMenus() {
  for (UnitPopupMenu& menu : g_menus) {
    menu.handle = nullptr;
    menu.count = 0;
    for (s32& unit : menu.units) unit = kNoIndex;
  }
  g_appendCount = 0;
  g_itemCount = 0;
}

int CountSiteUnits(const SiteRecord* site) {
  int n = 0;
  if (site)
    for (u8 unit : site->stored)
      if (GetParty(unit)) n++;
  return n;
}

void FormatUnitMenuItem(int party, char out[kPopupItemTextSize]) {
  out[0] = 0;
  const PartyRecord* record = GetParty(party);
  if (!record) return;
  char name[sizeof record->name + 1];
  CopyFieldText(name, record->name, sizeof record->name);
  char line[64];
  snprintf(line, sizeof line, "%-16s\t%2d\t%s\t", name, record->strength, (record->flags & kPartyActed) ? "済" : "未");
  SjisCopy(out, 27, line);
}

int BuildUnitPopupMenu() {
  ResetUnitPopupMenus();
  const SelectedHex* selected = GetSelectedHex();
  const SiteRecord* site = selected->siteRecord;
  int p = 0, k = 1;
  const int u = selected->unit;
  const PartyRecord* hexParty = GetParty(u);
  if (hexParty && hexParty->weapon != kNoIndex) {
    const int item = FormatAt(0, 0, u);
    // Position 0 always counts, so the ids of the submenus stay clear of it.
    g_menus[0].count = site ? CountSiteUnits(site) + 1 : 1;
    // Only a carrier of the current nation offers its cargo.
    if (GetPartyNation(u) == CurrentNation() && BuildCargoSubmenu(k, 0, u)) {
      Append(0, kPopupSubmenu, 0, k, item);
      k++;
    } else {
      Append(0, kPopupItem, kPopupFirstId, 0, item);
    }
    p = 1;
  }
  if (!site) return Give(k > 1 || p > 1);
  const int n = CountSiteUnits(site);
  if (n == 0 && k == 1) return Give(0);
  if (!AreNationsAllied(CurrentNation(), site->owner)) return Give(0);
  if (p > 0 && n > 0) Append(0, kPopupSeparator, 0, 0, -1);
  if (p == 0 && n == 1) {
    for (u8 unit : site->stored) {
      if (!GetParty(unit)) continue;
      if (HasCargo(GetParty(unit))) break;
      SetSelectedUnit(unit);
      return Give(0);
    }
  }
  g_menus[0].count = n + p;
  for (u8 unit : site->stored) {
    if (!GetParty(unit)) continue;
    if (!AreNationsAllied(CurrentNation(), GetPartyNation(unit))) {
      p++;
      continue;
    }
    const int item = FormatAt(0, p, unit);
    if (k < kPopupMenuCount && BuildCargoSubmenu(k, p, unit)) {
      Append(0, kPopupSubmenu, 0, k, item);
      k++;
    } else {
      Append(0, kPopupItem, kPopupFirstId + p, 0, item);
    }
    p++;
  }
  return 1;
}

int FindPopupMenuUnit(int id) {
  int total = 0;
  for (const UnitPopupMenu& menu : g_menus) total += menu.count;
  if (id < kPopupFirstId || id >= kPopupFirstId + total) return kNoIndex;
  int offset = id - kPopupFirstId;
  for (const UnitPopupMenu& menu : g_menus) {
    if (offset < menu.count) {
      const int unit = offset < kPopupMenuEntries ? menu.units[offset] : (int)kNoIndex;
      return GetParty(unit) && CanPartyLeaveCarrier(unit) ? unit : (int)kNoIndex;
    }
    offset -= menu.count;
  }
  return kNoIndex;
}
