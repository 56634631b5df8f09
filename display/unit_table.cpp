// unit_table.cpp -- the unit table's rows, sort, texts, warning colours and size snapping.
#include "display/unit_table.h"

#include <cstdio>
#include <cstring>

#include "game/combat_values.h"
#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "graphics/string_table.h"
#include "graphics/text_helpers.h"

namespace {

// Turns the forty party slots of one nation into table rows without touching a window. An entry
// holds just a slot and its weapon; the party itself is read again when a row is formatted or
// compared by anything but its slot. The usual path is BuildUnitTableItems, SortUnitTableItems,
// then FormatUnitTableRow per entry. The sort takes its column as an argument but its direction
// from g_reverse, which header clicks change. The positions in kColumns serve drawing, hit testing
// and width snapping, so the three agree.
const UnitTableColumn kColumns[kUnitTableColumns] = {
    {0, 24, 2},    {23, 24, -1},  {46, 48, 1},   {93, 48, 1},  {140, 136, 0}, {275, 136, 0},
    {410, 32, 2},  {441, 28, 2},  {468, 32, 2},  {499, 32, 2}, {530, 32, 2},  {561, 44, 2},
};

// Columns whose key sorts the largest first.
bool IsDescendingColumn(int column) { return column >= 6; }

int g_sortColumn = 0;
int g_reverse = 0;

// A copy of a party record (read by value: the table is packed).
bool ReadParty(int nation, int slot, PartyRecord* out) {
  // The range check comes before the index is formed: slot 40 of nation 1 would otherwise read
  // slot 0 of nation 2.
  if (nation < 1 || nation > kNationCount || slot < 0 || slot >= kPartySlotsPerNation) return false;
  const PartyRecord* p = GetParty((nation - 1) * kPartySlotsPerNation + slot);
  if (!p) return false;
  std::memcpy(out, p, sizeof(PartyRecord));
  return true;
}

void WeaponNameOf(int weapon, char out[17]) {
  const WeaponRecord* w = GetWeapon(weapon);
  if (w) {
    CopyFieldText(out, w->name, 16);
  } else {
    // An index without a weapon record gives an empty text, so callers can print or compare the
    // buffer in either case.
    out[0] = 0;
  }
}

int WeaponClassOf(int weapon) {
  const WeaponRecord* w = GetWeapon(weapon);
  return w ? w->weaponClass : 255;
}

// Numeric key of a column (the text columns compare elsewhere).
long NumericKey(const PartyRecord& p, int slot, int nation, int column) {
  switch (column) {
    case 0: return slot;
    case 1: return WeaponClassOf(p.weapon);
    case 2: return GetPartyStateCode(p.flags);
    // x leads and y breaks ties: hex 3, 7 gives 775 and sorts before hex 4, 0 with 1024.
    case 3: return (long)p.x * 256 + p.y;
    case 6: return p.strength;
    // Experience is compared in steps of ten, so 32 and 37 both give 3 and count as equal.
    case 7: return p.experience / 10;
    case 8: return p.morale;
    case 9: return (u16)p.fuel;
    case 10: return p.ammunition;
    // The index relies on RawCompare having read both parties first, since ReadParty refuses a
    // nation out of range.
    case 11: return p.labelSlots[nation - 1];
  }
  return 0;
}

// Answers 1 when J belongs before I, and 0 when they are in order or equal. Column 0 compares the
// slots without reading a party, so it also orders empty entries; for the other columns an
// unreadable party gives 0 and the rows stay put.
int RawCompare(int nation, int slotI, int slotJ, int column) {
  if (column == 0) return slotJ < slotI ? 1 : 0;
  PartyRecord a, b;
  if (!ReadParty(nation, slotI, &a) || !ReadParty(nation, slotJ, &b)) return 0;
  if (column == 4 || column == 5) {
    char ta[17], tb[17];
    if (column == 4) {
      CopyFieldText(ta, a.name, 16);
      CopyFieldText(tb, b.name, 16);
    } else {
      WeaponNameOf(a.weapon, ta);
      WeaponNameOf(b.weapon, tb);
    }
    return CompareNames(ta, tb) > 0 ? 1 : 0;
  }
  long ki = NumericKey(a, slotI, nation, column), kj = NumericKey(b, slotJ, nation, column);
  return IsDescendingColumn(column) ? (ki < kj ? 1 : 0) : (kj < ki ? 1 : 0);
}

}  // namespace

const UnitTableColumn* GetUnitTableColumn(int column) {
  return column >= 0 && column < kUnitTableColumns ? &kColumns[column] : nullptr;
}

// The order of the tests is the priority: a party that has both acted and is carrying gives 5, not
// 2.
int GetPartyStateCode(int flags) {
  if (flags & kPartyFlag40) return 7;
  if (flags & kPartyFlag2) return 6;
  if (flags & kPartyActed) return 5;
  if (flags & kPartyAboard) return 4;
  if (flags & (kPartyStored | kPartyStoredReplenishing)) return 3;
  if (flags & kPartyCarrying) return 2;
  if (flags & kPartyTransformed) return 1;
  return 0;
}

const char* GetPartyStateText(int code) {
  if (code < 0 || code > 7) code = 0;
  return LoadStringShort(22854 + code);
}

// This puts the entries back in slot order, so an earlier sort is lost and has to be run again.
void BuildUnitTableItems(int nation, UnitTableItem items[kUnitTableRows]) {
  for (int i = 0; i < kUnitTableRows; i++) {
    PartyRecord p;
    items[i].slot = (u8)i;
    items[i].weapon = ReadParty(nation, i, &p) ? p.weapon : (u8)kNoIndex;
  }
}

int CompareUnitTableRows(int nation, int slotI, int slotJ, int column) {
  int result = RawCompare(nation, slotI, slotJ, column);
  // The negation turns "equal" into 1 as well, so in reverse equal rows are exchanged; the sort's
  // loops have fixed bounds and end all the same.
  return g_reverse ? !result : result;
}

void SortUnitTableItems(int nation, UnitTableItem items[kUnitTableRows], int column) {
  for (int i = 0; i < kUnitTableRows; i++) {
    for (int j = i + 1; j < kUnitTableRows; j++) {
      bool emptyI = items[i].weapon == kNoIndex, emptyJ = items[j].weapon == kNoIndex;
      bool swap;
      if (column == 0) {
        swap = CompareUnitTableRows(nation, items[i].slot, items[j].slot, 0) != 0;
      } else if (emptyI || emptyJ) {
        // Decided outside the comparison, so the direction has no effect here: empty entries stay
        // at the bottom in reverse order too.
        swap = emptyI && !emptyJ;
      } else {
        swap = CompareUnitTableRows(nation, items[i].slot, items[j].slot, column) != 0;
      }
      if (swap) {
        UnitTableItem t = items[i];
        items[i] = items[j];
        items[j] = t;
      }
    }
  }
}

int CountUsedUnitTableItems(const UnitTableItem items[kUnitTableRows]) {
  int used = 0;
  for (int i = 0; i < kUnitTableRows; i++) used += items[i].weapon != kNoIndex;
  return used;
}

int GetUnitTableSortColumn() { return g_sortColumn; }
int GetUnitTableReverse() { return g_reverse; }

void ClickUnitTableSortColumn(int column) {
  if (column < 0 || column >= kUnitTableColumns) return;
  if (column == g_sortColumn) {
    g_reverse = !g_reverse;
  } else {
    // The direction is left as it is, so a new column starts in the direction of the previous one.
    g_sortColumn = column;
  }
}

void ResetUnitTableSort() {
  g_sortColumn = 0;
  g_reverse = 0;
}

int HitTestUnitTableHeader(int x, int y, int clientWidth) {
  if (y < kUnitTableHeaderTop || y > kUnitTableHeaderTop + kUnitTableHeaderHeight) return -1;
  for (int c = 0; c < kUnitTableColumns; c++) {
    // Neighbouring cells overlap (column 0 ends at 24, column 1 begins at 23) and the leftmost
    // match wins, so x = 24 answers 0. A column cut off by the bar's right edge does not answer.
    int left = kColumns[c].x, right = left + kColumns[c].width;
    if (x >= left && x <= right && right <= clientWidth) return c;
  }
  return -1;
}

void FormatLabelMark(int nation, int party, char out[4]) {
  out[0] = 0;
  const PartyRecord* p = GetParty(party);
  if (!p || nation < 1 || nation > kNationCount) return;
  int slot = p->labelSlots[nation - 1];
  // Label slots run in twelves per nation: slot 14 belongs to nation 2 (14 / 12 + 1) and shows
  // "L3" (14 % 12 + 1).
  if (slot == kNoIndex || !IsNationLocalHuman(slot / 12 + 1)) return;
  if (slot % 12 < 8) {
    std::snprintf(out, 4, "L%d", slot % 12 + 1);
  } else {
    std::snprintf(out, 4, "%s", "☆");
  }
}

void FormatUnitTableRow(int nation, UnitTableItem item, char* out, size_t size, int* iconCode) {
  PartyRecord p;
  if (item.weapon == kNoIndex || !ReadParty(nation, item.slot, &p) || p.weapon == kNoIndex) {
    // Both row forms give eleven fields for twelve columns: the icon column has no field, and its
    // code goes out through iconCode instead.
    std::snprintf(out, size, "%3d\t%6s\t%2s %2s\t%16s\t%16s\t%2s\t%2s\t%2s\t%3s\t%2s\t%3s", item.slot + 1, "------",
                  "--", "--", "----------------", "----------------", "--", "--", "--", "---", "--", "---");
    if (iconCode) *iconCode = kNoIndex;
    return;
  }
  int party = (nation - 1) * kPartySlotsPerNation + item.slot;
  char state[8], x[8], y[8], name[17], weapon[17], rank[4], mark[4];
  std::snprintf(state, sizeof state, "%s", GetPartyStateText(GetPartyStateCode(p.flags)));
  if (p.x == kNoIndex) std::snprintf(x, sizeof x, "--"); else std::snprintf(x, sizeof x, "%2d", p.x);
  if (p.y == kNoIndex) std::snprintf(y, sizeof y, "--"); else std::snprintf(y, sizeof y, "%2d", p.y);
  CopyFieldText(name, p.name, 16);
  WeaponNameOf(p.weapon, weapon);
  GetPartyRankText(party, rank);
  FormatLabelMark(nation, party, mark);
  std::snprintf(out, size, "%d\t%s\t%2s %2s\t%s\t%s\t%d\t%s\t%d\t%d\t%d\t%3s\t", item.slot + 1, state, x, y, name,
                weapon, p.strength, rank, p.morale, (int)p.fuel, p.ammunition, mark);
  if (iconCode) *iconCode = WeaponClassOf(p.weapon);
}

int GetUnitTableCellColour(int index, int column) {
  // For this column the index is a weapon; for the party columns below it is a party.
  if (column == kUnitTableMoveColumn) {
    const WeaponRecord* w = GetWeapon(index);
    if (!w) return kCellColourText;
    return w->moveType != 0 && (w->abilityFlags & kAbilityRivers) ? kCellColourBlue : kCellColourText;
  }
  if (column != 6 && column != 8 && column != 9) return kCellColourText;
  const PartyRecord* p = GetParty(index);
  if (!p || p->weapon == kNoIndex) return kCellColourText;
  unsigned value, maximum;
  if (column == 6) {
    value = p->strength;
    maximum = 10;
  } else if (column == 8) {
    value = p->morale;
    maximum = 30;
  } else {
    const WeaponRecord* w = GetWeapon(p->weapon);
    if (!w) return kCellColourText;
    value = (u16)p->fuel;
    maximum = (u16)w->fuel;
  }
  // The limits are whole numbers and the lower one is tested first. Morale has 6 and 18: 6 is red,
  // 7 to 18 amber, 19 plain.
  if (maximum * 2 / 10 >= value) return kCellColourRed;
  if (maximum * 6 / 10 >= value) return kCellColourAmber;
  return kCellColourText;
}

int SnapUnitTableWidth(int width, int scrollBarWidth) {
  for (int c = 0; c < kUnitTableColumns; c++) {
    int right = kColumns[c].x + kColumns[c].width;
    if (right + scrollBarWidth > width) {
      // With a 17-pixel scroll bar and width 300, column 5 would need 428, so the answer is column
      // 4's edge, 276 + 17 = 293. A width too small for column 0 still gets that column.
      int previous = c > 0 ? kColumns[c - 1].x + kColumns[c - 1].width : right;
      return previous + scrollBarWidth;
    }
  }
  return width;
}

int SnapUnitTableHeight(int height, int rowHeight) {
  if (rowHeight <= 0) return height;
  int over = (height - 40) % rowHeight;
  // Below 40 the remainder is negative; made positive, it still cuts downwards. With 18-pixel rows
  // 225 becomes 220 and 30 becomes 22.
  if (over < 0) over += rowHeight;
  return height - over;
}
