// production_lists_win32.h -- owner-drawn list items with a ListItemData record: adding,
// freeing, clearing, and the item painter of the production dialog and the production-type
// editor (Win32).
#pragma once

#include <windows.h>

#include "dialogs/production_dialog.h"  // ProductionListItem
#include "dialogs/production_lists.h"

// Adds the text to control `id` (combo box messages for 25001, list box messages otherwise) and
// attaches a new ListItemData {0, icon code, flag x 256 + nation, value}. Returns the item index,
// or the control's error value when adding failed (LB_ERR / CB_ERR; then nothing is attached).
int AddListItemWithData(HWND dialog, int id, const char* text, int iconCode, int available, int nation, int value);
// Frees the item's record (not 0, not -1) and sets its data to 0.
void FreeListItemData(HWND dialog, int id, int item);
// first 0: frees every record and empties the control; otherwise deletes the items from the
// end down to `first`, freeing each record.
void ClearListItems(HWND dialog, int id, int first);
// Empties the list with its redraw off and adds the items; the list keeps its top index.
void FillListFromItems(HWND dialog, int id, const ProductionListItem* items, int count);
// The WM_DRAWITEM handler of 24004, 24005 and 25001 (others are ignored).
void DrawListItem(HWND dialog, const DRAWITEMSTRUCT* draw);
// Draws the item's icons and texts over its background.
void DrawListItemText(HWND dialog, const DRAWITEMSTRUCT* draw, int bitmap, int iconCode, COLORREF background,
                      int available, int nation, int value);
