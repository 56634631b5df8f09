// unit_table.h -- the unit table's rows: the state codes and texts of a party, the 40 entries of
// the shown nation and their sort by any of twelve columns, the tab-separated row texts, the
// label mark, the warning colours of strength, morale, fuel and movement, and the snapping of
// the window's size to columns and rows.
//
// Portable: the window (unit_table_win32.cpp) keeps the entries, asks these functions and draws
// what they answer. The sort column and its direction live here for the whole run.
#pragma once

#include <cstddef>

#include "game/game_records.h"

enum {
  kUnitTableRows = 40,
  kUnitTableColumns = 12,
  kUnitTableWidth = 605,       // the whole table in pixels
  kUnitTableHeaderTop = 2,     // header cells span y 2-22
  kUnitTableHeaderHeight = 20,
  kUnitTableMinRowHeight = 18,
  kUnitTableIconColumn = 1,
  kUnitTableCoordColumn = 3,
  kUnitTableNameColumnEnd = 276,  // right edge of column 4, the narrowest width
  kUnitTableMoveColumn = 12,      // GetUnitTableCellColour: a weapon's movement
};

// One row: a party slot 0-39 of the shown nation and its weapon (255 = empty slot).
#pragma pack(push, 1)
struct UnitTableItem {
  u8 slot;
  u8 weapon;
};
#pragma pack(pop)
static_assert(sizeof(UnitTableItem) == 2, "UnitTableItem is two bytes");

// A column of the table: x, width and alignment (0 left, 1 centre, 2 right; -1 no text).
struct UnitTableColumn {
  short x, width;
  int align;
};
const UnitTableColumn* GetUnitTableColumn(int column);  // null outside 0-11

// The state code 0-7 of a party's flags (first match: 0x40 7, 0x02 6, 0x01 5, 0x08 4,
// 0x10|0x20 3, 0x04 2, 0x80 1, else 0) and its text (string 22854 + code).
int GetPartyStateCode(int flags);
const char* GetPartyStateText(int code);

// Entry i = slot i with the weapon of party (nation - 1) * 40 + i; 255 for a nation outside 1-4.
void BuildUnitTableItems(int nation, UnitTableItem items[kUnitTableRows]);
// 1 when entry j must come before entry i under the column's key (and the direction).
int CompareUnitTableRows(int nation, int slotI, int slotJ, int column);
// The exchange sort of the 40 entries: used before empty ones except for column 0.
void SortUnitTableItems(int nation, UnitTableItem items[kUnitTableRows], int column);
// The number of entries that hold a party.
int CountUsedUnitTableItems(const UnitTableItem items[kUnitTableRows]);

// The current sort column (0-11) and reverse flag, 0 and 0 at program start.
int GetUnitTableSortColumn();
int GetUnitTableReverse();
// A header click on a column: the same column toggles the direction, another becomes current.
void ClickUnitTableSortColumn(int column);
void ResetUnitTableSort();  // tests
// The header column under a client point of a bar `clientWidth` wide; -1 for none.
int HitTestUnitTableHeader(int x, int y, int clientWidth);

// The label mark of a party as the nation sees it: "L1".."L8", "☆" for a victory label, "" when
// it has none or its label is not of this machine's person.
void FormatLabelMark(int nation, int party, char out[4]);
// The tab-separated row text of an entry (the icon code into *iconCode, 255 for an empty slot).
void FormatUnitTableRow(int nation, UnitTableItem item, char* out, size_t size, int* iconCode);

// Warning colour kinds of GetUnitTableCellColour.
enum {
  kCellColourText = 0,   // the DC's text colour
  kCellColourRed = 1,    // RGB(255, 0, 0)
  kCellColourAmber = 2,  // game palette entry 241
  kCellColourBlue = 3,   // RGB(0, 0, 255)
};
// Column 12: a weapon that crosses rivers and does not fly is blue. Columns 6, 8 and 9 of a
// party: red at or below a fifth of the maximum (strength 10, morale 30, the weapon's fuel),
// amber at or below three fifths. Everything else, and an empty slot, the text colour.
int GetUnitTableCellColour(int index, int column);

// The width snapped down to a column boundary (plus the scroll bar); the client height cut to
// whole rows below the 40 pixels of header and bottom bar.
int SnapUnitTableWidth(int width, int scrollBarWidth);
int SnapUnitTableHeight(int height, int rowHeight);
