// game_conditions_win32.h -- the conditions dialog (template 121) and the window side of its
// helpers, shared with the network conditions dialog: each takes the dialog window, whose user
// data is its ConditionDialogData, and returns 1, or 0 when the record is missing or a check
// failed (Win32).
#pragma once

#include <windows.h>

#include "dialogs/game_conditions.h"

// The dialog modally: 1 OK or closed itself at opening (a production type missing), 0
// cancelled, -1 it could not open (the reason shown).
int RunGameConditionsDialog(HWND owner, int mode);
INT_PTR CALLBACK GameConditionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The record of a conditions dialog (null when none is attached).
ConditionDialogData* GetConditionDialogData(HWND dialog);

int SetConditionDialogParam(HWND dialog, int value);
// The record's loaders (game_conditions.h), then the controls show the values.
int LoadConditionOptions(HWND dialog, int keep);
int LoadConditionCountryRow(HWND dialog, int row, int keep);
int EnableConditionCountryRow(HWND dialog, int row, int enable);
int EnableConditionControls(HWND dialog, int enable);
int EnableVictoryLabelControls(HWND dialog, int enable);
int DisableConditionProductionTypes(HWND dialog);
// The controls into the record.
int ReadConditionOptions(HWND dialog);
int ReadConditionCountryRow(HWND dialog, int row);
int CheckConditionOptions(HWND dialog);
int CheckConditionCountryRow(HWND dialog, int row);
int StoreConditionOptions(HWND dialog);
int StoreConditionCountryRow(HWND dialog, int row);
int SelectConditionPreview(HWND dialog, int id);
int ChangeConditionAnthem(HWND dialog, int row, int comboId);
int ToggleConditionAnthemPlay(HWND dialog, int row);
int ChangeConditionAlliance(HWND dialog, int row, int boxId);

// The small map picture shared by both conditions dialogs (144 x 144, game colours).
void CreateSetupMapPreview(HWND window);
void FreeSetupMapPreview();
// Builds picture 0-3 unless it is the one last built; its bitmap handle (null without one).
HBITMAP GetSetupMapPreview(int picture);
void BuildSetupMapPreview(int picture);
