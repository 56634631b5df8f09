// notices.cpp -- the texts and the gates of the play notices.
#include "dialogs/notices.h"

#include <cstdio>
#include <cstring>

#include "game/control_predicates.h"
#include "game/economy.h"
#include "game/fog_of_war.h"
#include "game/frame_hooks.h"
#include "game/game_tables.h"
#include "game/labels.h"
#include "graphics/string_table.h"
#include "network/play_mode.h"
#include "support/sjis_text.h"

namespace {

// Builds the texts of the play notices and decides whether some of them may open. The formatters
// read the nation, party, label and terrain tables and write into buffers of the caller, mostly
// through NameWith or SjisCopy so that a cut never splits a two-byte character. The gates answer
// -1 to show; any other value is the result to use without showing. The one piece of state is the
// counter of market notices.
enum {
  kCarryingString = 22814,  // "輸送中でした。"
  kRuinString = 22815,      // "は、滅亡しました。"
};

// The nation's 16-byte name, terminated; empty outside 1-4.
void NationName(int nation, char out[17]) {
  out[0] = 0;
  if (const NationRecord* record = GetNation(nation)) CopyFieldText(out, record->name, 16);
}

// "%s" + suffix, cut on a character boundary.
void NameWith(int nation, const char* suffix, char out[kNoticeLineBytes]) {
  // An unknown nation leaves the name empty, so the suffix alone comes out; a caller that wants
  // nothing at all must check first, as FormatRuinNoticeText does.
  char name[17];
  NationName(nation, name);
  char text[kNoticeLineBytes + 32];
  snprintf(text, sizeof text, "%s%s", name, suffix);
  SjisCopy(out, kNoticeLineBytes, text);
}

}  // namespace

int FormatFallNoticeLines(int party, char name[17], char second[kNoticeLineBytes]) {
  name[0] = 0;
  second[0] = 0;
  const PartyRecord* record = GetParty(party);
  // Both texts were emptied above, so a refused party leaves no old text behind.
  if (!record || !GetWeapon(record->weapon)) return 0;
  CopyFieldText(name, record->name, 16);
  if (record->cargoCount != 0) LoadStringInto(kCarryingString, second, kNoticeLineBytes);
  return 1;
}

void FormatRuinNoticeText(int nation, char out[kNoticeLineBytes]) {
  out[0] = 0;
  if (!GetNation(nation)) return;
  NameWith(nation, LoadStringShort(kRuinString), out);
}

int GetLabelBreachGate(int label) {
  // The order of the tests matters: an inactive main frame answers 1 even for a label index out of
  // range, while the later tests answer 0.
  if (!IsMainFrameActive()) return 1;
  if (!IsAppActive()) return 0;
  if (label < 0 || label >= kLabelCount) return 0;
  // Only a network game asks about sight. The local player's index counts from 0 and the sight
  // test takes nations from 1, hence the plus one.
  if (!IsLocalGame()) {
    const LabelRecord* row = GetLabelTable() + label;
    if (!IsHexSeenByNation(MakePositionWord(row->x, row->y), GetLocalPlayerNationIndex() + 1)) return 0;
  }
  return -1;
}

void FormatLabelBreachLines(int label, char lines[3][kNoticeLineBytes]) {
  int nation = label >= 0 && label < kLabelCount ? GetLabelTable()[label].owner : 0;
  NameWith(nation, "の", lines[0]);
  SjisCopy(lines[1], kNoticeLineBytes, "勝利条件ラベルが");
  SjisCopy(lines[2], kNoticeLineBytes, "突破されました！");
}

int GetOccupationGate() { return IsMainFrameActive() ? -1 : 0; }

// Cells count from 0 and are 208 x 112 pixels, so a city at column 1, row 1 starts at (208, 112).
// An unknown kind also yields (0, 0), the air base's cell, so the return value must be checked
// before drawing.
int GetOccupationPictureCell(int kind, int* column, int* row) {
  switch (kind) {
    case kSiteCapital: *column = 0; *row = 1; return 1;
    case kSiteCity: *column = 1; *row = 1; return 1;
    case kSiteAirBase: *column = 0; *row = 0; return 1;
    case kSiteArmyBase: *column = 1; *row = 0; return 1;
    case kSiteNavalBase: *column = 2; *row = 0; return 1;
    default: *column = 0; *row = 0; return 0;
  }
}

void FormatOccupationTitle(int kind, char out[kNoticeLineBytes]) {
  out[0] = 0;
  if (kind < 0 || kind >= kTerrainCount) return;
  char name[17];
  CopyFieldText(name, GetTerrainTable()[kind].name, 16);
  char text[kNoticeLineBytes];
  snprintf(text, sizeof text, "%s%s", name, "占領");
  SjisCopy(out, kNoticeLineBytes, text);
}

int FormatOccupationLabelLine(int capturingNation, int site, char out[kNoticeLineBytes]) {
  out[0] = 0;
  char label[kLabelCommentSize];
  if (!GetSiteLabelText(capturingNation, site, label)) return 0;
  char text[kNoticeLineBytes];
  snprintf(text, sizeof text, "｢%s｣", label);
  SjisCopy(out, kNoticeLineBytes, text);
  return 1;
}

int GetPliceNoticeGate(int nation) {
  const NationRecord* record = GetNation(nation);
  if (!record || record->controller == kControllerComputer || !IsLocalHumanController(record->controller)) return 0;
  // The market notice starts with turn 2.
  if (GetGameHeader()->turn <= 1) return 0;
  return -1;
}

void FormatPliceValues(int nation, char funds[32], char rate[32], char income[32]) {
  const NationRecord* record = GetNation(nation);
  snprintf(funds, 32, "%ld", record ? (long)record->funds : 0L);
  // The percent sign is passed as a character argument, so a rate of 120 gives "120%"; an unknown
  // nation gives "0%".
  snprintf(rate, 32, "%d%c", record ? record->marketRate : 0, '%');
  snprintf(income, 32, "%ld", (long)CalcNationIncome(nation));
}

namespace {
int g_marketNoticesShown = 0;
}  // namespace

void CountMarketNoticeShown() {
  // Stops at the largest int, since one more step would be signed overflow.
  if (g_marketNoticesShown < 0x7FFFFFFF) g_marketNoticesShown++;
}

int GetMarketNoticesShown() { return g_marketNoticesShown; }

void FormatSurrenderLines(int acceptor, int surrendering, char byLine[kNoticeLineBytes],
                          char toLine[kNoticeLineBytes]) {
  NameWith(surrendering, "が", byLine);
  NameWith(acceptor, "に", toLine);
}

void FormatSurrenderRecommendationLine(int nation, char out[kNoticeLineBytes]) { NameWith(nation, "は", out); }
