// edit_pending.h -- editor functions whose own modules come later; edit_pending.cpp holds their
// stand-ins (portable), edit_pending_win32.cpp those of the windows and dialogs.
#pragma once

// Writes the weapon catalogue as "weapon.csv" in the program folder. Returns 0.
int ExportWeaponCsv();
