// game_conditions.cpp -- the conditions dialog's record: loaded from and stored into the game
// tables, checked at OK, the alliance and anthem logic, and the small map picture's cells.
#include "dialogs/game_conditions.h"

#include <cstring>

#include "dialogs/dialog_runner.h"
#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "game/occupation.h"
#include "game/sound_hooks.h"
#include "game/turn_driver.h"
#include "graphics/dib_bitmap.h"
#include "graphics/string_table.h"
#include "network/play_mode.h"

namespace {

// Rows count from 0 while nation numbers count from 1, which is why IsNationStanding is called
// with row + 1.
bool IsRowIndex(int row) { return row >= 0 && row < kConditionRowCount; }

// The message of a failed check, captioned with string 2; returns 0 for the caller.
int Refuse(WindowRef owner, int id) {
  char caption[80];
  LoadStringInto(2, caption, sizeof caption);
  ShowMessageBox(owner, LoadStringMedium(id), caption, kMbOk);
  return 0;
}

// Number of set bits: 0x0B gives 3.
int BitCount(unsigned bits) {
  int count = 0;
  for (; bits; bits >>= 1) count += bits & 1;
  return count;
}

// True for a human or computer row, judged by the controller after the list offset has been added.
bool TakesPart(const ConditionDialogData* data, int row, const u8* listOffsets) {
  int controller = GetConditionController(data, row, listOffsets);
  return controller == kConditionHuman || controller == kConditionComputer;
}

}  // namespace

// ---- the dialog ----

int ShowGameConditionsDialog(WindowRef owner, int mode) { return RunConditionsDialog(owner, mode); }

// ---- the record ----

int InitConditionDialogData(ConditionDialogData* data, int mode, WindowRef owner) {
  if (!data) return 0;
  memset(data, 0, sizeof *data);
  // The mode must be in the record before the rows load, because LoadConditionCountryRow chooses
  // by it how to treat the production type.
  SetConditionDialogParam(data, mode);
  if (!LoadConditionOptions(data, 0)) return 0;
  for (int row = 0; row < kConditionRowCount; row++)
    if (!LoadConditionCountryRow(data, row, 0, owner)) return 0;
  return 1;
}

// Checks everything before it stores anything, so a refusal leaves the game tables as they were.
// The first failed check shows its message and ends the run.
int CheckAndStoreConditions(const ConditionDialogData* data, const u8* listOffsets, WindowRef owner) {
  if (!CheckConditionOptions(data, owner)) return 0;
  for (int row = 0; row < kConditionRowCount; row++)
    if (!CheckConditionCountryRow(data, row, listOffsets, owner)) return 0;
  StoreConditionOptions(data);
  for (int row = 0; row < kConditionRowCount; row++) StoreConditionCountryRow(data, row, listOffsets);
  return 1;
}

int SetConditionDialogParam(ConditionDialogData* data, int value) {
  if (!data) return 0;
  data->startParameter = value;
  return 1;
}

int LoadConditionOptions(ConditionDialogData* data, int keep) {
  if (!data) return 0;
  // With `keep` set the record's present values stay and the call still succeeds.
  if (keep) return 1;
  const GameHeader* header = GetGameHeader();
  CopyFieldText(data->mapName, header->title, sizeof header->title);
  data->picture = 0;
  data->fog = header->searchFlag;
  data->victoryLabels = header->victoryLabels;
  data->labelKind = header->victoryLabelKind;
  data->turnLimit = header->turnLimit;
  data->unitLimit = header->unitLimit;
  return 1;
}

// Fills one row from the nation table. It returns 0 for a bad row, or after a message when the
// nation's production type is not among those on offer.
int LoadConditionCountryRow(ConditionDialogData* data, int row, int keep, WindowRef owner) {
  if (!data || !IsRowIndex(row)) return 0;
  if (keep) return 1;
  ConditionCountryRow& r = data->rows[row];
  const NationRecord& nation = GetNationTable()[row];
  // The dialog knows three kinds of controller. The local human and network slot numbers all
  // become "human"; StoreConditionCountryRow has to choose the exact number again.
  if (nation.controller == kControllerComputer)
    r.controller = kConditionComputer;
  else if (nation.controller == kControllerHuman ||
           (nation.controller >= kControllerLocalHuman && nation.controller <= kControllerNetSlot3))
    r.controller = kConditionHuman;
  else
    r.controller = kConditionNotTakingPart;
  CopyFieldText(r.name, nation.name, sizeof nation.name);
  // Levels from 3 up become 1 and lower ones 0. Storing writes back 3 or 2, so a level of 1
  // returns to the table as 2.
  r.level = nation.thinkLevel >= 3 ? 1 : 0;
  r.funds = nation.funds;
  r.anthem = nation.anthem;
  r.anthemPlaying = 0;
  r.allianceBits = nation.allianceBits;
  // Marks every position as offering nothing; the loop below overwrites the first ones, and
  // storing skips a position that still has the mark.
  memset(r.offeredTypes, kNoIndex, sizeof r.offeredTypes);
  if (data->startParameter != 0) {
    // In this mode `chosen` is the type number itself and no list is built. With parameter 0 it is
    // a position in offeredTypes instead.
    r.chosen = nation.productionType;
    return 1;
  }
  int offered = 0, found = -1;
  char name[kConditionNameSize];
  for (int type = 0; type < kProductionTypeCount; type++) {
    if (!GetProductionTypeName(type, name)) continue;
    // Types without a name are left out, so position and type number can differ: if only types 0
    // and 2 are offered, type 2 sits at position 1.
    if (type == nation.productionType) found = offered;
    r.offeredTypes[offered++] = (u8)type;
  }
  if (found < 0) return Refuse(owner, kStrTypeNotFound);
  r.chosen = (u8)found;
  return 1;
}

// False for a text of nothing but half-width and full-width spaces. The text ends at a zero or
// after `size` bytes, so a field filled to its end needs no closing zero.
bool HasVisibleCharacter(const char* text, size_t size) {
  for (size_t i = 0; i < size && text[i];) {
    unsigned char c = (unsigned char)text[i];
    if (c == ' ') {
      i++;
    } else if (c == 0x81 && i + 1 < size && (unsigned char)text[i + 1] == 0x40) {
      i += 2;
    } else {
      // The first other byte settles the answer, so the trail bytes of other characters are never
      // examined.
      return true;
    }
  }
  return false;
}

int CheckConditionOptions(const ConditionDialogData* data, WindowRef owner) {
  if (!data) return 0;
  // The range is tested on the record's value, before StoreConditionOptions narrows it to a byte.
  if (data->turnLimit < 1 || data->turnLimit > kConditionMaxTurns) return Refuse(owner, kStrTurnLimitOutside);
  if (data->unitLimit < 1 || data->unitLimit > kConditionMaxUnits) return Refuse(owner, kStrUnitLimitOutside);
  return 1;
}

int CheckConditionCountryRow(const ConditionDialogData* data, int row, const u8* listOffsets, WindowRef owner) {
  if (!data || !IsRowIndex(row)) return 0;
  // A nation that is not standing has nothing to check, and storing skips its row too.
  if (!IsNationStanding(row + 1)) return 1;
  const ConditionCountryRow& r = data->rows[row];
  if (!HasVisibleCharacter(r.name, sizeof r.name)) return Refuse(owner, kStrNoNationName);
  // With start parameter 0 a nation needs funds of at least 1; otherwise 0 is accepted.
  const s32 lowest = data->startParameter == 0 ? 1 : 0;
  if (r.funds < lowest || r.funds > kConditionMaxFunds) return Refuse(owner, kStrFundsOutside);
  // Counted over all standing nations, not just this row: the game needs at least one human and
  // two participants. One human alone is refused, and so are three computers without a human.
  int humans = 0, taking = 0;
  for (int i = 0; i < kConditionRowCount; i++) {
    if (!IsNationStanding(i + 1)) continue;
    int controller = GetConditionController(data, i, listOffsets);
    if (controller == kConditionHuman) humans++;
    if (controller == kConditionHuman || controller == kConditionComputer) taking++;
  }
  if (humans == 0 || taking < 2) return Refuse(owner, kStrNoParticipants);
  // A network dialog whose lists are all whole applies the alliance rules to every row.
  bool everyRow = false;
  if (listOffsets) {
    everyRow = true;
    for (int i = 0; i < kConditionRowCount; i++)
      if (listOffsets[i]) everyRow = false;
  }
  // A row that takes no part skips the alliance rules, unless everyRow is set.
  if (!everyRow && !TakesPart(data, row, listOffsets)) return 1;
  const NationRecord* nations = GetNationTable();
  int inPlay = 0;
  for (int i = 0; i < kConditionRowCount; i++) {
    bool standingOrFallen = IsNationStanding(i + 1) || nations[i].turnOfFall != 0;
    // The row's own bit is passed over. An ally must take part and be either standing or recorded
    // with a turn of fall, so a nation that fell during play may remain an ally.
    if (i != row && (r.allianceBits & (1 << i)) &&
        (!TakesPart(data, i, listOffsets) || (!IsNationStanding(i + 1) && nations[i].turnOfFall == 0)))
      return Refuse(owner, kStrAlliedWithAbsent);
    if (TakesPart(data, i, listOffsets) && standingOrFallen) inPlay++;
  }
  // Someone must be left to fight. With the row's own bit set and three nations in play, bits 0011
  // count 2 and pass, while 0111 count 3 and are refused.
  if (BitCount(r.allianceBits & 0x0F) >= inPlay) return Refuse(owner, kStrNoEnemy);
  return 1;
}

// The map name and the picture number are not written back; they serve the dialog only.
int StoreConditionOptions(const ConditionDialogData* data) {
  if (!data) return 0;
  GameHeader* header = GetGameHeader();
  header->searchFlag = data->fog;
  header->victoryLabels = data->victoryLabels;
  header->victoryLabelKind = data->labelKind;
  header->turnLimit = (u8)data->turnLimit;
  header->unitLimit = data->unitLimit;
  return 1;
}

// Writes one row back without checking its values, so CheckAndStoreConditions runs its checks
// first. A nation that is not standing keeps its record and counts as success.
int StoreConditionCountryRow(const ConditionDialogData* data, int row, const u8* listOffsets) {
  if (!data || !IsRowIndex(row)) return 0;
  if (!IsNationStanding(row + 1)) return 1;
  const ConditionCountryRow& r = data->rows[row];
  NationRecord& nation = GetNationTable()[row];
  switch (GetConditionController(data, row, listOffsets)) {
    case kConditionComputer:
      nation.controller = kControllerComputer;
      break;
    case kConditionNotTakingPart:
      nation.controller = kControllerNone1;
      break;
    // In a network game a controller number from kControllerNetSlot0 up is kept, so a nation
    // already given to a slot is not taken over. A lower number becomes the session's own slot:
    // slot 2 gives kControllerNetSlot0 + 2.
    default:
      if (IsLocalGame())
        nation.controller = kControllerHuman;
      else if (nation.controller < kControllerNetSlot0)
        nation.controller = (u8)(kControllerNetSlot0 + SessionOwnSlot());
      break;
  }
  SetFieldText(nation.name, sizeof nation.name, r.name);
  // The type changes only with start parameter 0, where `chosen` is a position in offeredTypes.
  // The type's name is stored along with its number so that the two agree.
  if (data->startParameter == 0 && r.chosen < kConditionOfferedCount && r.offeredTypes[r.chosen] != kNoIndex) {
    nation.productionType = r.offeredTypes[r.chosen];
    char name[kConditionNameSize];
    GetProductionTypeName(nation.productionType, name);
    SetFieldText(nation.productionTypeName, sizeof nation.productionTypeName, name);
  }
  nation.thinkLevel = r.level ? 3 : 2;
  nation.funds = r.funds;
  nation.anthem = r.anthem;
  nation.allianceBits = r.allianceBits;
  return 1;
}

// The row's value counts from the start of its list, and the offset makes up for entries the list
// lacks: 0 with an offset of 1 means controller 1. Without offsets the value is the controller
// itself, and a bad row takes no part.
int GetConditionController(const ConditionDialogData* data, int row, const u8* listOffsets) {
  if (!data || !IsRowIndex(row)) return kConditionNotTakingPart;
  return data->rows[row].controller + (listOffsets ? listOffsets[row] : 0);
}

// Keeps alliances mutual and shared by the whole group, so one tick can change the bits of several
// rows.
void ChangeConditionAlliance(ConditionDialogData* data, int row, int t, int ticked) {
  if (!data || !IsRowIndex(row) || !IsRowIndex(t)) return;
  ConditionCountryRow* rows = data->rows;
  if (ticked) {
    // Merges both groups. If row 0 has 0001 and row 1 has 0110, ticking 1 for row 0 gives 0111,
    // and the loop below passes it on to row 2 as well.
    const u8 joined = (u8)(rows[row].allianceBits | rows[t].allianceBits | (1 << t));
    rows[row].allianceBits = rows[t].allianceBits = joined;
    for (int i = 0; i < kConditionRowCount; i++)
      if (joined & (1 << i)) rows[i].allianceBits |= joined;
  } else {
    // Must come before the loop: with t's bit still set, the loop would reach t itself and clear
    // its own bit.
    rows[row].allianceBits &= (u8) ~(1 << t);
    rows[t].allianceBits &= (u8) ~(1 << row);
    // Takes t out of the whole group, not just away from `row`. With rows 0 to 2 all at 0111,
    // unticking 1 for row 0 leaves rows 0 and 2 at 0101 and row 1 at 0010.
    for (int i = 0; i < kConditionRowCount; i++) {
      if (!(rows[row].allianceBits & (1 << i))) continue;
      rows[i].allianceBits &= (u8) ~(1 << t);
      rows[t].allianceBits &= (u8) ~(1 << i);
    }
  }
}

// Rows 1 to 3 have twelve control ids each. Any other id gives 0, so the result cannot tell a
// control of row 0 from an unrelated one.
int GetConditionRowOfControl(int id) {
  if (id >= 3024 && id <= 3035) return 1;
  if (id >= 3036 && id <= 3047) return 2;
  if (id >= 3048 && id <= 3059) return 3;
  return 0;
}

// ---- anthems ----

void ChangeConditionAnthem(ConditionDialogData* data, int row, int selection) {
  if (!data || !IsRowIndex(row) || selection < 0 || selection > 3) return;
  ConditionCountryRow& r = data->rows[row];
  // Choosing the same anthem again returns here, so a track that is playing does not start over.
  if (selection == r.anthem) return;
  r.anthem = (u8)selection;
  if (r.anthemPlaying) {
    StopMusic();
    PlayMusicTrack(r.anthem);
  }
}

void ToggleConditionAnthemPlay(ConditionDialogData* data, int row) {
  if (!data || !IsRowIndex(row)) return;
  // Stops whatever plays in both cases; then the row's flag decides between going back to the
  // theme and starting the anthem.
  StopMusic();
  if (data->rows[row].anthemPlaying) {
    data->rows[row].anthemPlaying = 0;
    PlayThemeMusicIfIdle();
    return;
  }
  // Clearing every flag first keeps at most one row marked as playing.
  for (ConditionCountryRow& r : data->rows) r.anthemPlaying = 0;
  data->rows[row].anthemPlaying = 1;
  PlayMusicTrack(data->rows[row].anthem);
}

void FinishConditionMusic() { PlayThemeMusic(); }

// ---- production types ----

int GetProductionTypeName(int type, char out[kConditionNameSize]) {
  // Set first, so that `out` is an empty string whenever the result is 0.
  out[0] = 0;
  if (type < 0 || type >= kProductionTypeCount) return 0;
  // A type counts as existing when any of its lists holds a weapon; the first one found is enough,
  // and a type with empty lists gets no name.
  const ProductionType& t = GetProductionTypeTable()[type];
  for (const auto& list : t.lists)
    for (u8 weapon : list)
      if (weapon != kNoIndex) {
        CopyFieldText(out, t.name, sizeof t.name);
        return 1;
      }
  return 0;
}

// ---- the small map picture ----

void CountSetupSitesByOwner(u8 table[kSetupSiteTableSize]) {
  memset(table, 0, kSetupSiteTableSize);
  const SiteRecord* sites = GetSiteTable();
  for (int i = 0; i < kSiteCount; i++) {
    const SiteRecord& s = sites[i];
    if (s.owner < 1 || s.owner > kNeutralOwner || s.kind < kSiteCapital || s.kind > kSiteNavalBase) continue;
    // Eight columns for each owner, with the capital in column 0: owner 2 with kind kSiteCapital +
    // 3 counts at 1 * 8 + 3 = 11.
    table[(s.owner - 1) * 8 + (s.kind - kSiteCapital)]++;
  }
}

// Cell of the colour strip for one hex, or -1 to leave it white. Terrain starts at cell 0 in
// picture 0 and at cell 15 in the other two, while owner or nation 1 has cell 10.
int GetSetupPreviewCell(int picture, int x, int y) {
  if (!IsOnMap(x, y)) return -1;
  const HexCell& hex = *GetHexCell(x, y);
  const bool site = hex.terrain >= kSiteCapital;
  switch (picture) {
    case 0:
      if (site) return hex.owner ? hex.owner + 9 : -1;
      return hex.terrain - 1;
    case 1:
      if (site) return hex.owner ? hex.owner + 9 : -1;
      return hex.terrain + 14;
    case 2:
      // A party hides what lies beneath it, even a site. A site without a party gets cell 15, the
      // same as terrain 1.
      if (hex.party != kNoIndex) return GetPartyNation(hex.party) + 9;
      return site ? 15 : hex.terrain + 14;
    default:
      return -1;
  }
}

// The colour with the largest sum of red, green and blue; the first one wins a tie. Without a
// bitmap or colours the result is 0.
int GetWhitestColourIndex(const DibBitmap* bitmap) {
  int best = 0, bestSum = -1;
  const int count = bitmap ? bitmap->GetColorCount() : 0;
  for (int i = 0; i < count && i < 256; i++) {
    const DibColor& c = bitmap->GetColors()[i];
    int sum = c.red + c.green + c.blue;
    if (sum > bestSum) {
      best = i;
      bestSum = sum;
    }
  }
  return best;
}

void DrawSetupPreviewCells(DibBitmap* target, const DibBitmap* strip, int picture) {
  if (!target || !target->GetBits()) return;
  const int white = GetWhitestColourIndex(target);
  // The white background is filled before the strip is checked, so a missing strip or a bad
  // picture number still leaves a blank picture.
  for (int y = 0; y < target->GetHeight(); y++) {
    uint8_t* row = target->GetPixelAddress(0, y);
    if (row) memset(row, white, (size_t)target->GetWidth());
  }
  if (!strip || !strip->GetBits() || picture < 0 || picture > 2) return;
  // Each cell is 3 pixels wide, so a strip of 60 pixels holds cells 0 to 19.
  const int cells = strip->GetWidth() / 3;
  for (int y = 0; y < kMapSize; y++) {
    for (int x = 0; x < kMapSize; x++) {
      int cell = GetSetupPreviewCell(picture, x, y);
      if (cell < 0 || cell >= cells) continue;  // no such cell in the strip: the hex stays white
      for (int dy = 0; dy < 3 && dy < strip->GetHeight(); dy++) {
        const uint8_t* from = strip->GetPixelAddress(cell * 3, dy);
        // Every hex becomes a square of 3 by 3 pixels: hex (5, 2) covers columns 15-17 and rows
        // 6-8. The colour indices are copied unconverted, so strip and target must number their
        // colours alike.
        uint8_t* to = target->GetPixelAddress(x * 3, y * 3 + dy);
        if (from && to) memcpy(to, from, 3);
      }
    }
  }
}
