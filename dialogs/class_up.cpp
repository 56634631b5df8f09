// class_up.cpp -- where the class-up picture lies and what the notice writes under it.
#include "dialogs/class_up.h"

#include <cstdio>

#include "game/combat_values.h"
#include "game/game_tables.h"
#include "graphics/program_folder.h"

// Both functions write into buffers the caller owns, and a path that does not fit or a party
// without a usable row leaves an empty string there.
char* GetClassUpPicturePath(char* out, size_t size) {
  if (!out || size == 0) return nullptr;
  const int n = snprintf(out, size, "%sbmp\\classup.bmp", GetProgramFolder());
  // snprintf returns the length it needed without the final zero, so n equal to size already means
  // a cut path.
  if (n < 0 || (size_t)n >= size) {
    out[0] = 0;
    return nullptr;
  }
  return out;
}

char* FormatClassUpLine(int party, char out[kClassUpLineBytes]) {
  out[0] = 0;
  const PartyRecord* p = GetParty(party);
  if (!p || p->weapon == kNoIndex) return out;
  char name[17], rank[8] = "";
  CopyFieldText(name, p->name, 16);
  GetPartyRankText(party, rank);
  snprintf(out, kClassUpLineBytes, "%s　%s", name, rank);
  return out;
}
