// production_dialog.cpp -- the production dialog's lists, money and the parties it creates.
#include "dialogs/production_dialog.h"

#include <cstdio>
#include <cstring>

#include "game/game_tables.h"
#include "game/production_rules.h"
#include "game/selection.h"

namespace {

// Runs one production session at a site. OpenProduction copies the site's stock and the owner's
// funds and market rate into this shared state, which must be filled before the other session
// functions are used. Adding and removing change the stock copy and the nation's real money at
// once, while parties are made only on confirmation; cancelling puts the saved money back. The
// stock helpers that take arrays and a capacity work without this state, and the list builders
// turn entries into rows.
ProductionState g_state;
int g_running = 0;

// An empty entry is recognised by its index alone; the flag is filled with the same value but
// decides nothing there.
void ClearEntries(ProductionListEntry* entries, int count) {
  for (int i = 0; i < count; i++) entries[i] = {kNoIndex, kNoIndex};
}

// Clamps to 0..kStockEntries, so a site record's capacity cannot drive a loop past the stock
// array.
int HeldCapacity(int capacity) {
  if (capacity < 0) return 0;
  return capacity < kStockEntries ? capacity : kStockEntries;
}

// The state counts nations from 0 and GetNation from 1, hence the added one.
NationRecord* StateNation() { return GetNation(g_state.nationIndex + 1); }

void FormatWeaponName(char out[17], int weapon) {
  out[0] = 0;
  if (const WeaponRecord* record = GetWeapon(weapon)) CopyFieldText(out, record->name, sizeof record->name);
}

}  // namespace

ProductionState* GetProductionState() { return &g_state; }

// The array must hold kCandidateEntries. It is cleared first, so a bad nation or category leaves
// an empty list.
int ListProducibleWeapons(int category, ProductionListEntry* candidates, int nationIndex) {
  ClearEntries(candidates, kCandidateEntries);
  const NationRecord* nation = GetNation(nationIndex + 1);
  if (!nation || category < 0 || category > 2) return 0;
  int count = 0;
  for (int i = 0; i < 20; i++) {
    const WeaponRecord* weapon = GetWeapon(nation->producible[category][i]);
    if (!weapon || weapon->price == 0) continue;
    // Skipped weapons leave no gap: if the first producible is unpriced, the second becomes
    // candidate 0. A candidate index is therefore not a column of the nation's table.
    candidates[count++].index = nation->producible[category][i];
  }
  return count;
}

int ReadSiteStock(int siteIndex, ProductionListEntry* stock) {
  ClearEntries(stock, kStockEntries);
  const SiteRecord* site = GetSite(siteIndex);
  if (!site) return 0;
  int capacity = HeldCapacity(site->capacity);
  // Here the index is a party already held at the site, not a weapon, and flag 0 tells the two
  // apart. Entries beyond the capacity stay empty.
  for (int j = 0; j < capacity; j++) stock[j] = {site->stored[j], 0};
  return site->productionMask;
}

// With several bits set the order of the tests decides: mask 7 opens on sea, mask 3 on air, mask 2
// on ground.
int ChooseProductionCategory(int mask) {
  if (mask & 4) return kProductionSea;
  if (mask & 1) return kProductionAir;
  if (mask & 2) return kProductionGround;
  return kProductionCannot;
}

int AddToSiteStock(ProductionListEntry* stock, const ProductionListEntry* candidates, int candidateIndex,
                   int capacity) {
  if (candidateIndex < 0 || candidateIndex >= kCandidateEntries) return 0;
  u8 weapon = candidates[candidateIndex].index;
  if (weapon == kNoIndex) return 0;
  capacity = HeldCapacity(capacity);
  for (int j = 0; j < capacity; j++) {
    // The first gap is reused, so a new weapon may land before parties already stored.
    if (stock[j].index != kNoIndex) continue;
    stock[j] = {weapon, 1};
    return 1;
  }
  return 0;
}

void RemoveFromSiteStock(ProductionListEntry* stock, int entry, int capacity) {
  capacity = HeldCapacity(capacity);
  if (entry < 0 || entry >= capacity) return;
  // Closes the gap by shifting: with capacity 4 and entry 1, entries 2 and 3 move to 1 and 2, and
  // entry 3 is emptied.
  for (int j = entry; j + 1 < capacity; j++) stock[j] = stock[j + 1];
  stock[capacity - 1] = {kNoIndex, kNoIndex};
}

int CountNationParties(int nationIndex) {
  if (nationIndex < 0 || nationIndex >= kNationCount) return 0;
  // Each nation owns one contiguous block of slots, so index 2 starts at twice
  // kPartySlotsPerNation.
  const PartyRecord* parties = GetPartyTable() + nationIndex * kPartySlotsPerNation;
  int count = 0;
  for (int slot = 0; slot < kPartySlotsPerNation; slot++)
    if (parties[slot].weapon != kNoIndex) count++;
  return count;
}

// `nation` counts from 1 here. The site is the currently selected one, not the state's siteIndex.
int CreateProducedParties(const ProductionListEntry* stock, int nation, int capacity) {
  int site = GetSelectedSiteIndex();
  capacity = HeldCapacity(capacity);
  int cursor = 0;
  int made = 0;
  for (int j = 0; j < capacity; j++) {
    if (stock[j].index == kNoIndex) continue;
    if (stock[j].flag == kStockAllocated) {
      made += PlaceAllocatedParty(stock[j].index, site);
      continue;
    }
    if (stock[j].flag != kStockChosen) continue;
    int weapon = stock[j].index;
    int slot = FindFreePartySlot(nation, cursor);
    // A full party table and a failed creation both become -1, so they share the refund below.
    int party = slot < 0 ? -1 : CreateProducedParty(nation, site, weapon, slot, 0);
    if (party < 0) {
      // Paid for at the add but not made: the money goes back.
      RefundProductionCost(nation, CalcWeaponCostForNation(weapon, nation));
      continue;
    }
    // The next search resumes from the slot just used instead of from the start.
    cursor = slot;
    made++;
    RelayProduction(nation, site, weapon);
  }
  return made;
}

int OpenProduction(int siteIndex, int displayNation) {
  const SiteRecord* site = GetSite(siteIndex);
  if (!site || site->owner < 1 || site->owner > kNationCount || site->owner != displayNation) return kProductionCannot;
  int category = ChooseProductionCategory(site->productionMask);
  if (category == kProductionCannot) return kProductionCannot;
  // Cleared only after every refusal has been passed, so a failed opening leaves the previous
  // state untouched.
  memset(&g_state, 0, sizeof g_state);
  g_state.nationIndex = site->owner - 1;
  g_state.siteIndex = siteIndex;
  g_state.capacity = HeldCapacity(site->capacity);
  const NationRecord* nation = StateNation();
  g_state.savedFunds = nation->funds;
  g_state.savedMarket = nation->marketRate;
  g_state.category = category;
  ClearEntries(g_state.stock, kStockEntries);
  ReadSiteStock(siteIndex, g_state.stock);
  g_state.candidateCount = ListProducibleWeapons(category, g_state.candidates, g_state.nationIndex);
  for (int j = 0; j < kStockEntries; j++)
    if (g_state.stock[j].index != kNoIndex) g_state.stockCount++;
  // Stored parties are already in the nation's count, so they are taken out to avoid counting them
  // twice. With 30 parties, 3 of them stored, the base is 27, and one addition gives 27 + 4 = 31.
  g_state.baseCount = CountNationParties(g_state.nationIndex) - g_state.stockCount;
  g_state.lastList = kLastListNone;
  return category;
}

// Only the candidates change; weapons chosen from another category stay in the stock. An invalid
// category keeps the current list.
int SetProductionCategory(int category) {
  if (category < 0 || category > 2) return g_state.candidateCount;
  g_state.category = category;
  g_state.candidateCount = ListProducibleWeapons(category, g_state.candidates, g_state.nationIndex);
  return g_state.candidateCount;
}

s32 GetCandidateCost(int candidateIndex) {
  if (candidateIndex < 0 || candidateIndex >= g_state.candidateCount) return 0;
  const WeaponRecord* weapon = GetWeapon(g_state.candidates[candidateIndex].index);
  // Uses the rate saved at opening, so prices hold still during the session even if the nation's
  // live rate moves.
  return weapon ? CalcProductionCost(weapon->price, g_state.savedMarket) : 0;
}

int IsCandidateAffordable(int candidateIndex) {
  const NationRecord* nation = StateNation();
  // The range is checked here because GetCandidateCost gives 0 for a bad index, which would pass
  // as affordable.
  if (!nation || candidateIndex < 0 || candidateIndex >= g_state.candidateCount) return 0;
  return nation->funds >= GetCandidateCost(candidateIndex);
}

int CanAddProduction() {
  int units = g_state.baseCount + g_state.stockCount;
  return units < GetGameHeader()->unitLimit && units < kProductionMaxParties && g_state.stockCount < g_state.capacity;
}

int ProductionAdd(int candidateIndex) {
  if (!CanAddProduction() || !IsCandidateAffordable(candidateIndex)) return 0;
  s32 cost = GetCandidateCost(candidateIndex);
  // The entry is stored before the money is taken, so an addition that finds no room costs
  // nothing.
  if (!AddToSiteStock(g_state.stock, g_state.candidates, candidateIndex, g_state.capacity)) return 0;
  ChargeProductionCost(g_state.nationIndex + 1, cost);
  g_state.stockCount++;
  return 1;
}

// List rows skip empty entries. For a stock of A, empty, B, item 1 passes A, ignores the gap and
// returns entry 2.
int StockEntryOfListItem(const ProductionListEntry* stock, int capacity, int item) {
  if (item < 0) return -1;
  capacity = HeldCapacity(capacity);
  for (int j = 0; j < capacity; j++) {
    if (stock[j].index == kNoIndex) continue;
    if (item-- == 0) return j;
  }
  return -1;
}

int StockEntryOfItem(int item) { return StockEntryOfListItem(g_state.stock, g_state.capacity, item); }

int IsStockItemChosen(int item) {
  int entry = StockEntryOfItem(item);
  return entry >= 0 && g_state.stock[entry].flag == 1;
}

int ProductionRemove(int item, int* nextItem) {
  if (nextItem) *nextItem = -1;
  int entry = StockEntryOfItem(item);
  // Only weapons added in this session can be removed; parties held at the site carry another
  // flag.
  if (g_state.stockCount <= 0 || entry < 0 || g_state.stock[entry].flag != 1) return 0;
  const WeaponRecord* weapon = GetWeapon(g_state.stock[entry].index);
  // Priced from the entry's own weapon at the saved rate, so the refund equals the charge even
  // after a category change. It must precede the removal, which overwrites the entry.
  RefundProductionCost(g_state.nationIndex + 1, weapon ? CalcProductionCost(weapon->price, g_state.savedMarket) : 0);
  RemoveFromSiteStock(g_state.stock, entry, g_state.capacity);
  g_state.stockCount--;
  // After the shift the same item number names the following row, which is selected next. If the
  // last row went, the one above is taken, but only when it is a chosen weapon.
  if (nextItem) {
    if (StockEntryOfItem(item) >= 0)
      *nextItem = item;
    else if (item > 0 && IsStockItemChosen(item - 1))
      *nextItem = item - 1;
  }
  return 1;
}

// Restoring the saved values undoes all additions at once. The stock needs no undoing, as only a
// copy was edited.
void ProductionCancel() {
  if (NationRecord* nation = StateNation()) {
    nation->funds = g_state.savedFunds;
    nation->marketRate = g_state.savedMarket;
  }
}

int ProductionConfirm() { return CreateProducedParties(g_state.stock, g_state.nationIndex + 1, g_state.capacity); }

// Returns 1 for confirmed, 0 for cancelled and -1 for a command that does not end the dialog.
int EndProductionDialog(int command) {
  switch (command) {
    case kProductionCmdOk:
      ProductionConfirm();
      return 1;
    case kProductionCmdCancel:
    case kProductionCmdEscape:
    case kProductionCmdCloseBox:
      ProductionCancel();
      return 0;
    default:
      return -1;
  }
}

int GetProductionUnitCount() { return g_state.baseCount + g_state.stockCount; }

// `items` needs room for candidateCount rows; row i matches candidate i, so a selected row can be
// passed straight to ProductionAdd.
int BuildProducibleItems(ProductionListItem* items) {
  const NationRecord* nation = StateNation();
  int current = GetGameHeader()->nationInCharge;
  for (int i = 0; i < g_state.candidateCount; i++) {
    int weapon = g_state.candidates[i].index;
    char name[17];
    FormatWeaponName(name, weapon);
    s32 cost = GetCandidateCost(i);
    ProductionListItem& item = items[i];
    snprintf(item.text, sizeof item.text, "%-16s\t%6ld\t", name, (long)cost);
    const WeaponRecord* record = GetWeapon(weapon);
    item.iconCode = record ? (int)record->weaponClass : (int)kNoIndex;
    item.available = nation && nation->funds >= cost;
    item.nation = current;
    item.value = weapon;
  }
  return g_state.candidateCount;
}

// Rows follow stock order without gaps, the numbering StockEntryOfListItem reverses.
int BuildStockListItems(const ProductionListEntry* stock, int capacity, ProductionListItem* items) {
  int count = 0;
  int current = GetGameHeader()->nationInCharge;
  capacity = HeldCapacity(capacity);
  for (int j = 0; j < capacity; j++) {
    const ProductionListEntry& entry = stock[j];
    if (entry.index == kNoIndex) continue;
    ProductionListItem& item = items[count++];
    char name[17] = "";
    int weapon = kNoIndex;
    int nation = current;
    // A chosen entry's index is a weapon; otherwise it is a party, which supplies its own name,
    // weapon and nation. If no party is found, the row has a blank name and no icon.
    if (entry.flag == kStockChosen) {
      weapon = entry.index;
      FormatWeaponName(name, weapon);
    } else if (const PartyRecord* party = GetParty(entry.index)) {
      weapon = party->weapon;
      CopyFieldText(name, party->name, sizeof party->name);
      nation = GetPartyNation(entry.index);
    }
    snprintf(item.text, sizeof item.text, "%-16s\t \t", name);
    const WeaponRecord* record = GetWeapon(weapon);
    item.iconCode = record ? (int)record->weaponClass : (int)kNoIndex;
    item.available = entry.flag != kStockStored;
    item.nation = nation;
    item.value = record ? weapon : kNoIndex;
  }
  return count;
}

int BuildStockItems(ProductionListItem* items) { return BuildStockListItems(g_state.stock, g_state.capacity, items); }

int IsProductionDialogRunning() { return g_running; }
void SetProductionDialogRunning(int running) { g_running = running ? 1 : 0; }
