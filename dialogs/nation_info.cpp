// nation_info.cpp -- the texts of the nation information window and its repaint rule.
#include "dialogs/nation_info.h"

#include <cstdio>
#include <cstring>

#include "game/economy.h"
#include "game/game_tables.h"
#include "graphics/string_table.h"

namespace {

// Turns the game tables into finished text lines for the nation window and tells when those lines
// have gone stale. BuildNationInfoLines fills one struct from the nation record, the game header,
// the string table and the per-kind tables, so a painter only has to place the text. The repaint
// test compares a remembered site total and funds with fresh values for the nation in charge. No
// state is kept here; the caller holds the memory.
enum {
  kNameString = 22866,    // "国名"
  kTurnString = 22867,    // "ターン数"
  kFundsString = 22868,   // "軍事費"
  kIncomeString = 22835,  // "収入"
};

const int kKindOrigins[kSiteKindCount][2] = {{23, 60}, {190, 60}, {23, 120}, {190, 120}, {23, 180}};

// Nations count from 1 here but from 0 in GetSiteCountByKind, hence the minus one after the record
// check. A negative count becomes 0 so that it cannot lower the total.
int SiteCount(int nation, int kind) {
  if (!GetNation(nation)) return 0;
  int count = GetSiteCountByKind(0, nation - 1, kind);
  return count < 0 ? 0 : count;
}

}  // namespace

int CountNationSites(int nation) {
  int total = 0;
  for (int kind = 0; kind < kSiteKindCount; kind++) total += SiteCount(nation, kind);
  return total;
}

char* FormatSiteProduction(int kindIndex, char out[16]) {
  out[0] = 0;
  int mask = kindIndex >= 0 && kindIndex < kSiteKindCount ? GetSiteKindTable()[kindIndex].productionMask : 0;
  static const char* const kParts[3] = {"空中", "地上", "海上"};
  // Bits above the third are ignored: mask 5 joins the first and third words, while mask 8 adds
  // nothing and falls through to the fallback word. The strncat bound leaves room for the
  // terminator.
  for (int bit = 0; bit < 3; bit++)
    if (mask & (1 << bit)) strncat(out, kParts[bit], 15 - strlen(out));
  if (!out[0]) snprintf(out, 16, "なし");
  return out;
}

void BuildNationInfoLines(int nation, NationInfoLines* out) {
  memset(out, 0, sizeof *out);
  const NationRecord* record = GetNation(nation);
  char name[17] = "";
  if (record) CopyFieldText(name, record->name, 16);
  char label[32];
  LoadStringInto(kNameString, label, sizeof label);
  snprintf(out->name, sizeof out->name, "%s　%-16s", label, name);
  LoadStringInto(kTurnString, label, sizeof label);
  snprintf(out->turn, sizeof out->turn, "%s　　%3d", label, (int)GetGameHeader()->turn);
  LoadStringInto(kFundsString, label, sizeof label);
  snprintf(out->funds, sizeof out->funds, "%s　%10ld", label, record ? (long)record->funds : 0L);
  LoadStringInto(kIncomeString, label, sizeof label);
  snprintf(out->income, sizeof out->income, "%s　　%10ld", label, (long)CalcNationIncome(nation));
  for (int i = 0; i < kSiteKindCount; i++) {
    NationInfoKindLines* kind = out->kinds + i;
    kind->x = kKindOrigins[i][0];
    kind->y = kKindOrigins[i][1];
    char terrain[17];
    CopyFieldText(terrain, GetTerrainTable()[kSiteCapital + i].name, 16);
    snprintf(kind->count, sizeof kind->count, "%-8s  %2d", terrain, SiteCount(nation, i));
    snprintf(kind->capacity, sizeof kind->capacity, "収納数    %2d", (int)GetSiteKindTable()[i].capacity);
    char production[16];
    snprintf(kind->production, sizeof kind->production, "生産    %4s", FormatSiteProduction(i, production));
  }
}

NationInfoMemory ReadNationInfoMemory() {
  int nation = GetGameHeader()->nationInCharge;
  const NationRecord* record = GetNation(nation);
  NationInfoMemory memory = {CountNationSites(nation), record ? record->funds : 0};
  return memory;
}

// A change in either direction counts; the turn number and the income take no part.
int NationInfoNeedsRepaint(const NationInfoMemory* remembered) {
  NationInfoMemory now = ReadNationInfoMemory();
  return now.siteTotal != remembered->siteTotal || now.funds != remembered->funds;
}
