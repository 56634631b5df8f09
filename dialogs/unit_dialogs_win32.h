// unit_dialogs_win32.h -- the three dialogs of one unit (Win32): the boarding and landing
// choice PlaceOnDialogBox "搭載／着艦", the details form PartyDetailsDialogBox "部隊詳細情報"
// and the renaming PartyNameConvDialogBox. What they offer and show comes from
// dialogs/unit_dialogs.h.
#pragma once

#include <windows.h>

#include "dialogs/unit_dialogs.h"

// The carrier or site-stored unit the unit of the order in progress boards, chosen from the
// order hex's map-cell copy: its index, or 255 when cancelled.
int PlaceOn(HWND owner);
// Fills list 24006 from the cell (one ListItemData per item) and the unit list in list order;
// returns the list index of the first unit that may be boarded, or -1.
int FillPlaceOnList(HWND dialog, u8 units[kPlaceOnMaxEntries], const HexCell* cell);
INT_PTR CALLBACK PlaceOnDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The unit's details on the form picture; 0. The tool windows are disabled around it unless
// the production dialog (which opens it too) is running.
int ShowPartyDetailsDialog(HWND owner, int unit);
INT_PTR CALLBACK PartyDetailsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The form's contents over the form picture, with the game palette realised.
void DrawPartyDetails(HDC dc, int unit);

// Renames the unit: nonzero (IDOK) when it was renamed, 0 when cancelled; the error box
// "PartyNameConvDialogBox" / 121 when its buffer cannot be allocated.
int ShowPartyNameConvDialog(HWND owner, int unit);
INT_PTR CALLBACK PartyNameConvDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
