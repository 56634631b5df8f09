// allocation_dialog.cpp -- the allocation dialog's lists, limits and the units OK places.
#include "dialogs/allocation_dialog.h"

#include <cstdio>
#include <cstring>

#include "game/control_predicates.h"
#include "game/game_tables.h"

namespace {

// Holds an editable copy of one site's stock while units of the owning nation are moved into and
// out of it. OpenAllocation fills the shared record, and adding or removing edits the stock copy,
// adjusts its count and rebuilds the list of units offered. The list builders and counters read
// that same record, so a successful OpenAllocation must come first. The site itself is written
// when AllocationConfirm runs.
AllocationState g_allocation;

// Keeps loops over the stock inside its array: with six entries, a capacity of 9 becomes 6 and -1
// becomes 0.
int HeldCapacity(int capacity) {
  if (capacity < 0) return 0;
  return capacity < kStockEntries ? capacity : kStockEntries;
}

int IsInStock(int party) {
  // Entries flagged kStockChosen are passed over because their index is a weapon, which could
  // equal a party index by chance.
  for (const ProductionListEntry& entry : g_allocation.stock)
    if (entry.index == party && entry.flag != kStockChosen) return 1;
  return 0;
}

// The units offered: the nation's waiting units that are not in the stock, in slot order.
void RefreshWaiting() {
  u8 slots[kPartySlotsPerNation];
  int nation = g_allocation.nationIndex + 1;
  int count = ListUnallocatedParties(nation, slots);
  g_allocation.waitingCount = 0;
  for (int i = 0; i < count; i++) {
    // Slots are counted within the nation; with 40 slots each, slot 5 of nation 2 is party 45.
    int party = (nation - 1) * kPartySlotsPerNation + slots[i];
    if (!IsInStock(party)) g_allocation.waiting[g_allocation.waitingCount++] = (u8)party;
  }
}

int StockEntryOfAllocationItem(int item) {
  return StockEntryOfListItem(g_allocation.stock, g_allocation.capacity, item);
}

}  // namespace

AllocationState* GetAllocationState() { return &g_allocation; }

int OpenAllocation(int siteIndex, int displayNation) {
  const SiteRecord* site = GetSite(siteIndex);
  if (!site || site->kind == kSiteFree || site->owner < 1 || site->owner > kNationCount ||
      site->owner != displayNation || site->capacity == 0)
    return 0;
  memset(&g_allocation, 0, sizeof g_allocation);
  g_allocation.nationIndex = site->owner - 1;
  g_allocation.siteIndex = siteIndex;
  g_allocation.capacity = HeldCapacity(site->capacity);
  ReadSiteStock(siteIndex, g_allocation.stock);
  for (const ProductionListEntry& entry : g_allocation.stock)
    if (entry.index != kNoIndex) g_allocation.stockCount++;
  u8 slots[kPartySlotsPerNation];
  int waiting = ListUnallocatedParties(site->owner, slots);
  // With 30 used slots, 4 units waiting and 3 stored here, the base is 23 and the first total 26.
  // The base then stays fixed, so each add or remove changes the total through stockCount alone.
  g_allocation.baseCount = CountNationParties(g_allocation.nationIndex) - waiting - g_allocation.stockCount;
  // Needs the stock already read, since units found there are left out of the offer.
  RefreshWaiting();
  g_allocation.lastList = kLastListNone;
  return 1;
}

int CanAddAllocation() {
  return g_allocation.baseCount + g_allocation.stockCount < kProductionMaxParties &&
         g_allocation.stockCount < g_allocation.capacity;
}

int AllocationAdd(int item) {
  if (item < 0 || item >= g_allocation.waitingCount || !CanAddAllocation()) return 0;
  for (int j = 0; j < g_allocation.capacity; j++) {
    if (g_allocation.stock[j].index != kNoIndex) continue;
    // The party index must be taken before RefreshWaiting, which rewrites the waiting array that
    // item points into.
    g_allocation.stock[j] = {g_allocation.waiting[item], kStockAllocated};
    g_allocation.stockCount++;
    RefreshWaiting();
    return 1;
  }
  return 0;
}

int IsAllocationStockItemChosen(int item) {
  int entry = StockEntryOfAllocationItem(item);
  return entry >= 0 && g_allocation.stock[entry].flag == kStockAllocated;
}

int AllocationRemove(int item, int* nextItem) {
  // Set before the checks, so a refused removal also reports that nothing is to be selected.
  if (nextItem) *nextItem = -1;
  int entry = StockEntryOfAllocationItem(item);
  if (entry < 0 || g_allocation.stock[entry].flag != kStockAllocated) return 0;
  RemoveFromSiteStock(g_allocation.stock, entry, g_allocation.capacity);
  g_allocation.stockCount--;
  RefreshWaiting();
  if (nextItem) {
    // Tested on the shortened stock. Removing item 2 of items 0-2 leaves no item 2, so item 1 is
    // proposed, but only if it was chosen in this dialog.
    if (StockEntryOfAllocationItem(item) >= 0)
      *nextItem = item;
    else if (item > 0 && IsAllocationStockItemChosen(item - 1))
      *nextItem = item - 1;
  }
  return 1;
}

int AllocationConfirm() {
  int placed = CreateProducedParties(g_allocation.stock, g_allocation.nationIndex + 1, g_allocation.capacity);
  CopyStockToSite(g_allocation.stock, g_allocation.siteIndex, g_allocation.capacity);
  return placed;
}

int EndAllocationDialog(int command) {
  switch (command) {
    case kProductionCmdOk:
      AllocationConfirm();
      return 1;
    case kProductionCmdCancel:
    case kProductionCmdEscape:
    case kProductionCmdCloseBox:
      // Leaving needs no undo, because edits so far touched only the copy.
      return 0;
    default:
      return -1;
  }
}

int GetAllocationUnitCount() { return g_allocation.baseCount + g_allocation.stockCount; }

int BuildWaitingItems(ProductionListItem* items) {
  for (int i = 0; i < g_allocation.waitingCount; i++) {
    int index = g_allocation.waiting[i];
    const PartyRecord* party = GetParty(index);
    char name[17] = "";
    CopyFieldText(name, party->name, sizeof party->name);
    ProductionListItem& item = items[i];
    snprintf(item.text, sizeof item.text, "%-16s\tLv.%3d\t", name, (int)party->experience);
    // A weapon outside the table still gives a line, with kNoIndex as its icon and value.
    const WeaponRecord* record = GetWeapon(party->weapon);
    item.iconCode = record ? (int)record->weaponClass : (int)kNoIndex;
    item.available = 1;  // nothing is paid: every unit offered may be added
    item.nation = GetPartyNation(index);
    item.value = record ? (int)party->weapon : (int)kNoIndex;
  }
  return g_allocation.waitingCount;
}

int BuildAllocationStockItems(ProductionListItem* items) {
  return BuildStockListItems(g_allocation.stock, g_allocation.capacity, items);
}

void CopyStockToSite(const ProductionListEntry* stock, int siteIndex, int capacity) {
  SiteRecord* site = GetSite(siteIndex);
  if (!site) return;
  // The capacity is the caller's argument, so it is limited again here; slots beyond it keep their
  // contents.
  capacity = HeldCapacity(capacity);
  for (int j = 0; j < capacity; j++) {
    if (stock[j].index == kNoIndex)
      site->stored[j] = kNoIndex;
    else if (stock[j].flag != kStockChosen)
      site->stored[j] = stock[j].index;
  }
}
