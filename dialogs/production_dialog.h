// production_dialog.h -- what the production dialog does with money and records: the lists it
// shows, adding and removing chosen parties, leaving with and without OK. Portable; the dialog
// window (production_dialog_win32.cpp) only turns its messages into these calls.
//
// Design notes.
// 1. One dialog is open at a time; its state lives in one module record (GetProductionState).
// 2. The stock list has six entries {index, new flag}: new flag 0 = a party already stored in
//    the site (index = party index), 1 = a weapon chosen now (index = weapon index); 255 free.
//    Entry j stands for storage slot j; the rules keep storage compact, so stored parties come
//    first. The capacity the dialog works with is the site's capacity held to these six
//    entries, so a larger capacity read from a file never overruns the list.
// 3. Every add takes the cost at the market rate saved at opening from the funds at once, every
//    remove gives back exactly that cost; leaving without OK puts back the funds and market
//    rate saved at opening. OK creates the chosen parties (CreateProducedParties), which books
//    the spending and relays each party; the funds are not touched again.
// 4. Limits of an add: units of the nation (base count + stock count) below the unit limit and
//    below 40, stock count below the capacity, and the weapon affordable. A refused add changes
//    nothing and says nothing.
#pragma once

#include "game/game_records.h"

struct ProductionListEntry {
  u8 index;  // weapon or party index, 255 free
  u8 flag;   // stock: kStockStored, kStockChosen or kStockAllocated; candidates: unused
};

// The new flag of a stock entry.
enum {
  kStockStored = 0,     // index: a party stored in the site
  kStockChosen = 1,     // index: a weapon chosen in the production dialog
  kStockAllocated = 2,  // index: a party waiting for allocation, chosen in the allocation dialog
};

enum {
  kCandidateEntries = 255,
  kStockEntries = 6,
  kProductionCannot = 255,  // category answer: the site cannot produce
  kProductionMaxParties = 40,
};

enum ProductionCategory {
  kProductionAir = 0,
  kProductionGround = 1,
  kProductionSea = 2,
};

// Which list's selection the details button uses.
enum { kLastListNone = 0, kLastListStock = 1, kLastListProducible = 2 };

struct ProductionState {
  int nationIndex;      // 0-3: the site owner - 1
  int siteIndex;        // the selected site
  int capacity;         // SiteRecord byte 6 held to kStockEntries
  s32 savedFunds;       // NationRecord byte 32 at opening
  u8 savedMarket;       // NationRecord byte 38 at opening
  int category;         // ProductionCategory
  int candidateCount;   // used entries of candidates
  ProductionListEntry candidates[kCandidateEntries];
  ProductionListEntry stock[kStockEntries];
  int baseCount;        // the nation's used slots minus the stored parties of this site
  int stockCount;       // used stock entries (stored + chosen)
  int lastList;         // kLastList...
};

// One line of a production list as the owner-drawn list shows it.
struct ProductionListItem {
  char text[48];  // "%-16s\t%6ld\t" (producible) or "%-16s\t \t" (stock)
  int iconCode;   // WeaponRecord byte 19, 255 none
  int available;  // producible: affordable; stock: chosen now
  int nation;     // 1-4, the icon colours
  int value;      // weapon index, 255 none
};

ProductionState* GetProductionState();

// ---- The Part's list operations ----
// Fills `candidates` (255 entries, set to 255 first) with the nation's production list of the
// category (NationRecord bytes 60 + 20 x category), skipping 255 and weapons whose price is 0,
// in list order. Returns the count (0 for a nation index outside 0-3 or a category outside 0-2).
int ListProducibleWeapons(int category, ProductionListEntry* candidates, int nationIndex);
// Copies storage slots 0 to capacity - 1 (capacity held to 6) of the site into the six stock
// entries with new flag 0 (the rest 255) and returns the site's category mask (1 air, 2 ground,
// 4 sea); 0 with all entries free for a site index outside 0-199.
int ReadSiteStock(int siteIndex, ProductionListEntry* stock);
// The category a site of this mask offers first: sea, else air, else ground; 255 for none.
int ChooseProductionCategory(int mask);
// Writes the candidate's weapon into the first free stock entry below the capacity with new
// flag 1; returns 1, or 0 when none is free or the candidate is not used.
int AddToSiteStock(ProductionListEntry* stock, const ProductionListEntry* candidates, int candidateIndex,
                   int capacity);
// Frees the entry and moves the following entries (below the capacity) one place forward; the
// last one becomes free. Nothing for an entry outside the capacity.
void RemoveFromSiteStock(ProductionListEntry* stock, int entry, int capacity);
// Used party slots (weapon not 255) of nation index 0-3; 0 outside.
int CountNationParties(int nationIndex);
// Creates the chosen parties (new flag 1) of entries 0 to capacity - 1 (held to 6) for nation
// 1-4, stored in the selected site, from a slot cursor that starts at slot 0 and is not reset
// between entries; books the spending and relays each. An entry for which no party slot or
// storage slot is left is dropped and its cost (at the nation's market rate) given back, so the
// funds never pay for a party that was not made. An entry of the allocation dialog
// (kStockAllocated: a party waiting for allocation) places that party in the selected site
// (PlaceAllocatedParty: its hex and flags; nothing booked or relayed) and leaves the storage
// slots to the caller (CopyStockToSite). Returns the number of parties created or placed.
int CreateProducedParties(const ProductionListEntry* stock, int nation, int capacity);

// ---- The open dialog ----
// Opening: reads the site, its owner's nation, funds and market rate, the stock and the
// candidates of the first category; base and stock counts. Returns the category, or 255 when
// the site cannot produce here (no such site, an owner other than 1-4 or than displayNation,
// no category in its mask); nothing is changed then.
int OpenProduction(int siteIndex, int displayNation);
// A category button: rebuilds the candidates; returns their count.
int SetProductionCategory(int category);
// The cost of candidate i at the saved market rate; 0 for an unused one.
s32 GetCandidateCost(int candidateIndex);
// 1 when candidate i is used and the funds cover its cost.
int IsCandidateAffordable(int candidateIndex);
// 1 when the unit limit, the 40 parties and the capacity leave room for one more.
int CanAddProduction();
// Add: the limits and the funds allow it, the cost is taken from the funds, the stock gets the
// weapon. 1 done, 0 refused (nothing changed).
int ProductionAdd(int candidateIndex);
// The stock entry shown as list item `item` (the item-th used entry); -1 for none.
int StockEntryOfItem(int item);
// 1 when list item `item` of the stock list was chosen in this dialog.
int IsStockItemChosen(int item);
// Remove of stock list item `item` (chosen now only): the cost given back, the entry removed.
// *nextItem gets the item to select afterwards (the same position, else the one before when it
// was chosen now), or -1. 1 done, 0 refused.
int ProductionRemove(int item, int* nextItem);
// Leaving without OK (Cancel, Esc, the close box): funds and market rate as at opening.
void ProductionCancel();
// OK: creates the chosen parties; returns how many were made.
int ProductionConfirm();
// The ways the dialog ends: OK (20001), the Cancel button (20002), Esc (IDCANCEL, 2) and the
// close box (SC_CLOSE). Returns the dialog's result: 1 (IDOK) after OK created the parties, 0
// after any way of leaving without OK (funds and market rate put back); -1 for any other command.
enum {
  kProductionCmdOk = 20001,
  kProductionCmdCancel = 20002,
  kProductionCmdEscape = 2,
  kProductionCmdCloseBox = 0xF060,
};
int EndProductionDialog(int command);
// Units of the nation as the dialog counts them (base count + stock count).
int GetProductionUnitCount();

// The lines of the producible list (up to 255) and of the stock list (up to 6); return counts.
int BuildProducibleItems(ProductionListItem* items);
int BuildStockItems(ProductionListItem* items);

// ---- Shared with the allocation dialog ----
// The lines of a stock list of `capacity` entries (held to 6), one per used entry, "%-16s\t \t":
// a chosen weapon shows its name in the current nation's colours, a party (stored or chosen for
// allocation) its own name and nation; available = the entry was chosen in this dialog.
int BuildStockListItems(const ProductionListEntry* stock, int capacity, ProductionListItem* items);
// The entry of a stock list shown as list item `item` (the item-th used entry); -1 for none.
int StockEntryOfListItem(const ProductionListEntry* stock, int capacity, int item);

// The production-dialog flag: 1 while the dialog runs (the weapon details and the command
// window leave the tool windows alone then).
int IsProductionDialogRunning();
void SetProductionDialogRunning(int running);
