// allocation_dialog.h -- the allocation dialog: a nation's units that wait for allocation placed
// into the storage of one of its sites. Portable; the window (allocation_dialog_win32.cpp) runs
// on the production dialog's template and only turns its messages into these calls. No command
// opens it.
//
// Design notes.
// 1. One dialog is open at a time; its state lives in one module record (GetAllocationState).
// 2. The left list offers the nation's units that wait for allocation (ListUnallocatedParties:
//    flag 0x02 without 0x40) and are not chosen yet, as "%-16s\tLv.%3d\t" (name, experience).
//    The right list is the site's stock as in the production dialog: its stored parties
//    (kStockStored), then the units chosen now (kStockAllocated, index = party index).
// 3. An add is limited only by the 40 units of a nation and the site's capacity: neither the
//    unit limit nor the funds count, since the units exist already and nothing is paid. The
//    units counted are the nation's used slots less the ones waiting and less those stored in
//    this site, plus the stock: what the nation holds on the map and in sites once OK has run.
// 4. OK places the chosen units through CreateProducedParties (their hex and flags) and writes
//    the stock into the site's storage slots (CopyStockToSite); every other way of leaving
//    changes nothing.
// 5. Nothing is sent to other machines: no network message carries an allocation.
#pragma once

#include "dialogs/production_dialog.h"

struct AllocationState {
  int nationIndex;   // 0-3: the site owner - 1
  int siteIndex;     // the selected site
  int capacity;      // SiteRecord byte 6 held to kStockEntries
  int waitingCount;  // used entries of waiting
  u8 waiting[kPartySlotsPerNation];  // party indices of the units offered (waiting, not chosen)
  ProductionListEntry stock[kStockEntries];
  int baseCount;     // the nation's used slots less the waiting and this site's stored parties
  int stockCount;    // used stock entries (stored + chosen)
  int lastList;      // kLastList...
};

AllocationState* GetAllocationState();

// Opening: the site, its owner's nation, the stock, the units offered and the counts. Returns
// 1, or 0 with nothing changed when there is no such site, its owner is not 1-4 or not
// displayNation, or it has no storage.
int OpenAllocation(int siteIndex, int displayNation);
// 1 when the 40 units and the capacity leave room for one more.
int CanAddAllocation();
// Add of list item `item` of the units offered: the unit goes into the first free stock entry
// and leaves the offer. 1 done, 0 refused (nothing changed).
int AllocationAdd(int item);
// 1 when stock list item `item` was chosen in this dialog.
int IsAllocationStockItemChosen(int item);
// Remove of stock list item `item` (chosen now only): the unit is offered again. *nextItem gets
// the item to select afterwards (the same position, else the one before when it was chosen
// now), or -1. 1 done, 0 refused.
int AllocationRemove(int item, int* nextItem);
// OK: places the chosen units and writes the site's storage; returns how many were placed.
int AllocationConfirm();
// The ways the dialog ends (the production dialog's commands): 1 (IDOK) after OK placed the
// units, 0 after any way of leaving without OK; -1 for any other command.
int EndAllocationDialog(int command);
// Units of the nation as the dialog counts them (base count + stock count).
int GetAllocationUnitCount();

// The lines of the units offered (up to 40) and of the stock list (up to 6); return counts.
int BuildWaitingItems(ProductionListItem* items);
int BuildAllocationStockItems(ProductionListItem* items);

// Writes a stock list into the site's storage slots 0 to capacity - 1 (held to 6): a party
// entry (stored or chosen for allocation) its index, a free entry 255; a weapon chosen in the
// production dialog has no party yet and leaves its slot as it is. Nothing for a site index
// outside 0-199.
void CopyStockToSite(const ProductionListEntry* stock, int siteIndex, int capacity);
