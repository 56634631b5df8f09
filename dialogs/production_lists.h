// production_lists.h -- ListItemData, the record an owner-drawn list item carries (which unit
// icon, whose colours, available or not, which weapon or unit), and the layout rules of the
// item painter shared by the production dialog and the production-type editor. Portable; the
// Win32 list helpers and the painter are in production_lists_win32.h.
//
// Item data values: 0 = an item without a record, -1 = the list's error value (no such item),
// anything else = a ListItemData allocated by MakeListItemData and owned by the item.
#pragma once

#include <cstdint>

struct ListItemData {
  int32_t bitmap;        // bitmap handle drawn before the icon; 0 none (every producer writes 0)
  int16_t iconCode;      // weapon class (WeaponRecord byte 19), 255 no icon
  int16_t availability;  // availability flag x 256 + nation 1-4
  int16_t value;         // weapon or unit index
};

enum {
  kListItemNoData = 0,
  kListItemError = -1,
  kListControlStock = 24004,
  kListControlProducible = 24005,
  kComboNationality = 25001,
  kComboProductionType = 25002,
  kListColumns = 2,
  kListColumnBytes = 25,  // bytes examined per column
};

// Painter mode: which dialog owns the controls 24004 and 24005.
enum { kPainterProduction = 0, kPainterEditor = 1 };
void SetListPainterMode(int mode);
int GetListPainterMode();

// A new record {0, icon code, flag x 256 + nation, value} (runtime allocator); null when out of
// memory. FreeListItemDataRecord frees one (nothing for 0 or -1).
ListItemData* MakeListItemData(int iconCode, int available, int nation, int value);
void FreeListItemDataRecord(intptr_t data);

// The bitmap handle and availability word of item data: both 0 for data 0, both -1 for -1.
// Either output may be null.
void DecodeListItemData(int32_t* bitmap, int16_t* word, intptr_t data);
// Everything the painter needs of item data: bitmap, flag, nation, icon code and value (icon
// code and value 255 for -1, 0 for 0).
struct DecodedListItem {
  int32_t bitmap;
  int available;
  int nation;
  int iconCode;
  int value;
};
DecodedListItem DecodeListItemFields(intptr_t data);

// Where an item's text starts: 25001 at left; 24004 of the production dialog at left + 38;
// otherwise left + 20.
int ListItemTextStart(int controlId, int mode, int left);
// The x of text column i: text start + i x ((item right - 20) / 3 x 2).
int ListItemColumnX(int textStart, int itemRight, int column);
// Splits the item text at tab characters into two columns of at most 25 bytes each (cut on a
// character boundary), zero-terminated; a column that is missing is empty.
void SplitListItemText(const char* text, char columns[kListColumns][kListColumnBytes + 1]);
// Whether the item draws its 16-pixel icon: 24005 in both modes, 24004 in the editor.
int ListItemDrawsSmallIcon(int controlId, int mode);
