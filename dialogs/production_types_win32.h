// production_types_win32.h -- the production-type editor "ProductionEdittingDialogBox" (caption
// "生産タイプ編集") of the main menu, and its naming dialog 10002 (Win32).
#pragma once

#include <windows.h>

#include "game/game_records.h"

// Runs the editor over the frame; returns its result (IDOK after a save, else 0).
int ProductionEdit(HWND owner);
INT_PTR CALLBACK ProductionEditDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the naming dialog on the name of type `type` (10-15) of `types`; on OK stores at most 16
// bytes back and replaces the type's entry of combo 25002, kept selected and focused. The tool
// windows are disabled around it.
void RenameProductionType(HWND dialog, ProductionType* types, int type);
// Adds the names of types 10-15 of `types` (terminated) to combo 25002 in order and selects
// the first.
void ListUserTypeNames(HWND dialog, const ProductionType* types);
// Adds the 11 nationality names (strings 22200-22210) to combo 25001 with values 0-10 and
// selects the first.
void FillNationalityCombo(HWND dialog);

enum {
  kIdcRename = 20014,
  kIdcNameEdit = 23000,
  kNameDialogId = 10002,
};
