// replenish_dialog.cpp -- the texts and plane icons of the replenishment dialog.
#include "dialogs/replenish_dialog.h"

#include <cstdio>
#include <cstring>

#include "game/game_tables.h"

namespace {

// Turns a replenishment request into what its dialog shows: formatted texts, and the number, row
// and code of the plane icons. Each function works from the request and the current unit record
// and changes neither.
const WeaponRecord* WeaponOf(const PartyRecord* party) { return party ? GetWeapon(party->weapon) : nullptr; }

}  // namespace

int FormatReplenshTexts(const ReplenshRequest* request, ReplenshDialogTexts* out) {
  // Leaves both names as empty strings if the function returns early for want of a weapon.
  memset(out, 0, sizeof *out);
  snprintf(out->cost, sizeof out->cost, "%6ld", (long)request->cost);
  snprintf(out->fundsLeft, sizeof out->fundsLeft, "%10ld", (long)request->funds);
  snprintf(out->strength, sizeof out->strength, "%2d→%2d", (int)request->strengthBefore,
           (int)request->strengthBefore + (int)request->planes);
  const PartyRecord* party = GetParty(request->party);
  const WeaponRecord* weapon = WeaponOf(party);
  if (!weapon) return 0;
  CopyFieldText(out->unitName, party->name, 16);
  CopyFieldText(out->weaponName, weapon->name, 16);
  return 1;
}

int GetReplenshIconCount(const ReplenshRequest* request) {
  int count = (int)request->strengthBefore + (int)request->planes;
  // Strength 7 plus 5 planes makes 12, which is held to 10.
  return count < 0 ? 0 : count > kReplenshMaxIcons ? kReplenshMaxIcons : count;
}

int GetReplenshIconRow(const ReplenshRequest* request, int i) {
  // With strength 6 and 3 planes bought, icons 0-5 take the nation's row and 6-8 take row 5.
  return i < (int)request->strengthBefore ? GetPartyNation(request->party) : 5;
}

int GetReplenshIconCode(const ReplenshRequest* request) {
  const WeaponRecord* weapon = WeaponOf(GetParty(request->party));
  return weapon ? (int)weapon->weaponClass : (int)kNoIndex;
}
