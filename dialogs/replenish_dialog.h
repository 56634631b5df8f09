// replenish_dialog.h -- what the replenishment dialog "補充" shows for a ReplenshRequest: the
// unit and weapon names, the cost, the funds left, the strength before and after, and the row
// of plane icons. Portable; the dialog is in replenish_dialog_win32.h. The purchase itself (how
// many planes, the price, the funds limit, who decides) is the rules' (game/replenishment.h).
#pragma once

#include "game/replenishment.h"

enum {
  kReplenshTimer = 8590,
  kReplenshAutoPlayMs = 500,
  kReplenshIconStep = 18,  // plane icons at (18 i, 1)
  kReplenshMaxIcons = 10,
};

struct ReplenshDialogTexts {
  char unitName[17];    // 21076
  char weaponName[17];  // 21075
  char cost[24];        // 21006, "%6ld"
  char fundsLeft[24];   // 21057, "%10ld"
  char strength[24];    // 21052, "%2d→%2d"
};

// Fills the texts; 0 (names empty, numbers still written) when the request's party slot is free.
int FormatReplenshTexts(const ReplenshRequest* request, ReplenshDialogTexts* out);
// The plane icons after the purchase: strength before + planes, held to 0-10.
int GetReplenshIconCount(const ReplenshRequest* request);
// The icon row of plane i: the unit's nation for the planes it has, row 5 for those being added.
int GetReplenshIconRow(const ReplenshRequest* request, int i);
// The icon code of the planes: the weapon class; 255 for a free slot.
int GetReplenshIconCode(const ReplenshRequest* request);
