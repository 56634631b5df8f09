// labels.cpp -- unit, terrain or site and victory-condition labels.
#include "game/labels.h"

#include <cstring>

#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/notice_hooks.h"
#include "graphics/message_boxes.h"
#include "graphics/text_helpers.h"
#include "network/play_mode.h"
#include "network/relay_hooks.h"
#include "support/sjis_text.h"

namespace {

const char kLabelCaption[] = "ラベル";
const char kHexTaken[] = "すでにラベルが貼ってあります。";
const char kSiteTaken[] = "この建物にはすでにラベルが貼ってあります。";
const char kPartyTaken[] = "この部隊にはすでにラベルが貼ってあります。";
const char kReminderCaption[] = "Orvanta";
// RemindVictoryLabel picks from these four by label kind (buildings for kind 1, units for any
// other) and by turn: the first pair once the label is overdue, the second in the reminder turn
// itself.
const char kPlaceOnBuildings[] = "勝利条件ラベルを自国の建物に貼り付けてください。";
const char kPlaceOnUnits[] = "勝利条件ラベルを自国の部隊に貼り付けてください。";
const char kSoonOnBuildings[] = "次のターン終了までに勝利条件ラベルを自国の建物に貼り付けてください。";
const char kSoonOnUnits[] = "次のターン終了までに勝利条件ラベルを自国の部隊に貼り付けてください。";

// Turn 9 is the last turn that may end without the label: the reminder tests for equality with it,
// the overdue test for a later turn.
enum { kReminderTurn = 9, kVictoryKindBuildings = 1 };

LabelRecord* Row(int row) { return row >= 0 && row < kLabelCount ? GetLabelTable() + row : nullptr; }
// Row 27 belongs to nation 27 / 12 + 1 = 3 and is its label k = 27 % 12 = 3, a unit label.
int RowNation(int row) { return row / kLabelsPerNation + 1; }
int RowKind(int row) { return row % kLabelsPerNation; }

// A site index inside the table is not enough: a record whose kind is kSiteFree counts as no site,
// so no label can be put on it.
SiteRecord* UsedSite(int index) {
  SiteRecord* site = GetSite(index);
  return site && site->kind != kSiteFree ? site : nullptr;
}

// A party slot counts as used only while its weapon byte names a weapon record. ChangePartyLabel
// relies on this when it reads the weapon without a null test.
PartyRecord* UsedParty(int index) {
  PartyRecord* party = GetParty(index);
  return party && GetWeapon(party->weapon) ? party : nullptr;
}

// The terrain name of a code into a 17-byte field (empty for an unknown code).
void SetTerrainName(char field[17], int code) {
  memset(field, 0, 17);
  if (code < 0 || code >= kTerrainCount) return;
  CopyFieldText(field, GetTerrainTable()[code].name, 16);
}

// The comment into the 33-byte field: at most 32 bytes, cut on a character boundary, zero
// padded, so every machine stores the same bytes for the same text.
void SetComment(LabelRecord* label, const char* comment) {
  memset(label->comment, 0, sizeof label->comment);
  if (comment) SjisCopy(label->comment, sizeof label->comment, comment);
}

// 1 when the row is placed on a hex or site and lies on hex (x, y).
int PlacedOn(const LabelRecord* label, int x, int y) { return label->onMap && label->x == x && label->y == y; }

// Whether another of the nation's terrain, site or victory rows than `row` already marks the
// site s at (x, y), or (s < 0) a plain hex (x, y).
int IsMarkedByOtherRow(int row, int s, int x, int y) {
  int nation = RowNation(row);
  for (int k = kLabelFirstSite; k < kLabelsPerNation; ++k) {
    int other = GetNationLabelRow(nation, k);
    // The row being changed is skipped, so putting a label back where it already lies is not
    // refused.
    if (other == row) continue;
    const LabelRecord* label = Row(other);
    // A victory label carried by a party is not on the map, and its target is a party index + 1.
    // Without this test, party 41's label (target 42) would count as a label on site 42.
    if (!label->onMap) continue;
    if (s < 0) {
      // The position is compared as well as the target, so a terrain label on the site's hex also
      // blocks a site label.
      if (label->target == kLabelTargetTerrain && PlacedOn(label, x, y)) return 1;
    } else if (label->target == s || PlacedOn(label, x, y)) {
      return 1;
    }
  }
  return 0;
}

void FillTerrainLabel(LabelRecord* label, int terrain, int x, int y) {
  // The clear must come first because it wipes the whole row; the row number is recovered from the
  // record's place in the table.
  ClearLabelRow((int)(label - GetLabelTable()));
  SetTerrainName(label->name, terrain);
  label->x = (u8)x;
  label->y = (u8)y;
  label->subjectKind = (s16)terrain;
  label->target = kLabelTargetTerrain;
}

void FillSiteLabel(LabelRecord* label, int s) {
  const SiteRecord* site = GetSite(s);
  ClearLabelRow((int)(label - GetLabelTable()));
  SetTerrainName(label->name, site->kind);
  label->x = site->x;
  label->y = site->y;
  label->subjectKind = site->kind;
  label->target = (u16)s;
  // Income, owner and sight range are copied as they stand when the label is placed, so the row is
  // a snapshot of the site, not a view of it.
  label->income = (s16)site->income;
  label->owner = site->owner;
  label->sight = site->sightRange;
}

// Steps 4 of both fills: the common tail of a placed label.
void FinishPlacedLabel(LabelRecord* label, const char* comment) {
  label->experience = 0;
  label->weaponClass = kNoIndex;
  label->onMap = 1;
  label->breached = 0;
  SetComment(label, comment);
}

void RelayLabelEdit(int kind, int row, int target, const char* comment, int terrain, const u8* hex, int extra) {
  // Callers come here only after the change succeeded in their own tables, so a guest has already
  // made the edit locally when it asks the host.
  if (IsLocalGame()) return;
  if (SessionIsHost())
    BroadcastLabelEdit(kind, row, target, comment, terrain, hex, extra);
  else
    RequestLabelEdit(kind, row, target, comment, terrain, hex, extra);
}

int IsSiteLabelRow(int row) { return Row(row) && RowKind(row) >= kLabelFirstSite; }
int IsPartyLabelRow(int row) {
  return Row(row) && (RowKind(row) < kLabelFirstSite || RowKind(row) >= kLabelFirstVictory);
}

// The site-label change itself; refuse 1 shows the refusals. 1 set or emptied, 0 not.
int ChangeSiteLabel(int row, int s, const char* comment, int terrain, const u8* hex, int refuse) {
  LabelRecord* label = Row(row);
  if (!IsSiteLabelRow(row)) return 0;
  // Index 255 has two meanings here: without a hex it empties the row, with a hex it asks for a
  // terrain label on that hex.
  if (s == kNoIndex && !hex) {
    ClearLabelRow(row);
    return 1;
  }
  if (s == kNoIndex) {
    if (!IsOnMap(hex[0], hex[1]) || terrain < 0 || terrain >= kTerrainCount) return 0;
    // With refuse 0 the occupancy test is skipped altogether, so a received change is carried out
    // even where SetSiteLabel would refuse it; the index and range tests still apply.
    if (refuse && IsSiteLabelPlaceTaken(row, s, hex)) {
      ShowMessageBox(nullptr, kHexTaken, kLabelCaption, kMbOk);
      return 0;
    }
    FillTerrainLabel(label, terrain, hex[0], hex[1]);
  } else {
    const SiteRecord* site = UsedSite(s);
    if (!site) return 0;
    // Placing a label again where it already is is no second label.
    if (refuse && IsSiteLabelPlaceTaken(row, s, hex)) {
      ShowMessageBox(nullptr, kSiteTaken, kLabelCaption, kMbOk);
      return 0;
    }
    FillSiteLabel(label, s);
  }
  FinishPlacedLabel(label, comment);
  return 1;
}

// Frees the label slot n (0-3) of the party a row names, when it names this row.
void ReleaseRowParty(const LabelRecord* label, int row) {
  // Targets hold party index + 1, so 0 names no party and 1 names party 0. Rows placed on the map
  // are left alone because their target is a site or terrain code.
  if (label->onMap || label->target == kNoIndex || label->target == 0) return;
  PartyRecord* party = GetParty(label->target - 1);
  int n = RowNation(row) - 1;
  // The slot is emptied only if it still names this row, so a different label that the nation has
  // since put on the party survives.
  if (party && party->labelSlots[n] == row) party->labelSlots[n] = kNoIndex;
}

int ChangePartyLabel(int row, int p, const char* comment, int refuse) {
  LabelRecord* label = Row(row);
  if (!IsPartyLabelRow(row)) return 0;
  int n = RowNation(row) - 1;
  if (p == kNoIndex) {
    ReleaseRowParty(label, row);
    ClearLabelRow(row);
    return 1;
  }
  PartyRecord* party = UsedParty(p);
  if (!party) return 0;
  // Unlike the site change, refuse decides only about the message: an occupied party gives 0
  // either way. A slot naming this same row counts as occupied too. The test comes before the
  // release, so a refused change leaves the old label intact.
  if (IsPartyLabelTaken(row, p)) {
    if (refuse) ShowMessageBox(nullptr, kPartyTaken, kLabelCaption, kMbOk);
    return 0;
  }
  // The release has to precede the clear, since it finds the old party through the target that
  // ClearLabelRow resets to 255.
  ReleaseRowParty(label, row);
  const WeaponRecord* weapon = GetWeapon(party->weapon);
  ClearLabelRow(row);
  CopyFieldText(label->name, party->name, sizeof party->name);
  CopyFieldText(label->weaponName, weapon->name, sizeof weapon->name);
  label->subjectKind = party->weapon;
  label->experience = party->experience;
  label->target = (u16)(p + 1);
  // The owner is the party's nation, while the slot belongs to the nation that labels it: party 45
  // labelled from row 2 gets owner 2, and its slot 0, nation 1's, becomes 2.
  label->owner = GetPartyNation(p);
  label->weaponClass = weapon->weaponClass;
  SetComment(label, comment);
  party->labelSlots[n] = (u8)row;
  return 1;
}

// 1 when a row is placed on site s at the site's own hex.
int LabelsSite(const LabelRecord* label, int s, const SiteRecord* site) {
  // Both tests are needed: the target alone could be a party index + 1, and the position alone
  // could belong to a terrain label.
  return label->target == s && PlacedOn(label, site->x, site->y);
}

}  // namespace

int GetNationLabelRow(int nation, int k) {
  if (nation < 1 || nation > kNationCount || k < 0 || k >= kLabelsPerNation) return -1;
  // For nation 3 and k 5 this gives 2 * 12 + 5 = 29. Row turns the -1 of a bad argument into null,
  // so callers can chain the two and test the pointer.
  return (nation - 1) * kLabelsPerNation + k;
}

void ClearLabelRow(int row) {
  LabelRecord* label = Row(row);
  if (!label) return;
  memset(label, 0, sizeof *label);
  // Zero is a real coordinate and a real site index, so the zeroed row needs 255 here to read as
  // empty.
  label->x = label->y = kNoIndex;
  label->target = kNoIndex;
  label->weaponClass = kNoIndex;
}

void ClearAllLabels() {
  // Only the label rows are emptied; the parties' labelSlots and the sites' victoryLabel bytes
  // keep their values.
  for (int row = 0; row < kLabelCount; ++row) ClearLabelRow(row);
}

int SetSiteLabel(int row, int site, const char* comment, int terrain, const u8* hex, int extra) {
  // A refused change ends here and is not relayed; emptying a row counts as a change and is. The
  // extra value plays no part in the local edit and is only passed on.
  if (!ChangeSiteLabel(row, site, comment, terrain, hex, 1)) return 0;
  RelayLabelEdit(kLabelEditSite, row, site, comment, terrain, hex, extra);
  return 1;
}

int ApplySiteLabel(int row, int site, const char* comment, int terrain, const u8* hex, int) {
  int changed = ChangeSiteLabel(row, site, comment, terrain, hex, 0);
  // The tool windows are refreshed even when the change was rejected.
  RefreshToolWindows();
  return changed;
}

int SetPartyLabel(int row, int party, const char* comment) {
  if (!ChangePartyLabel(row, party, comment, 1)) return 0;
  // A party edit has no terrain or hex, so zeros fill those relay arguments.
  static const u8 kOrigin[2] = {0, 0};
  RelayLabelEdit(kLabelEditParty, row, party, comment, 0, kOrigin, 0);
  return 1;
}

int ApplyPartyLabel(int row, int party, const char* comment) {
  int changed = ChangePartyLabel(row, party, comment, 0);
  RefreshToolWindows();
  return changed;
}

int IsSiteLabelPlaceTaken(int row, int s, const u8* hex) {
  if (!IsSiteLabelRow(row)) return 0;
  // For a plain hex only terrain labels count as occupying it; for a site the hex argument is
  // ignored and the site's own position is used.
  if (s == kNoIndex) return hex && IsOnMap(hex[0], hex[1]) && IsMarkedByOtherRow(row, -1, hex[0], hex[1]);
  const SiteRecord* site = UsedSite(s);
  return site && IsMarkedByOtherRow(row, s, site->x, site->y);
}

int IsPartyLabelTaken(int row, int p) {
  const PartyRecord* party = UsedParty(p);
  return IsPartyLabelRow(row) && party && party->labelSlots[RowNation(row) - 1] != kNoIndex;
}

void ClearNationVictoryLabels(int nation) {
  if (nation < 1 || nation > kNationCount) return;
  for (int i = 0; i < kSiteCount; ++i) {
    SiteRecord* site = GetSite(i);
    if (site->kind == kSiteFree || site->owner != nation || site->victoryFlag != 1) continue;
    site->victoryFlag = 0;
    site->nameShown = 0;
    site->victoryLabel = 0;
  }
  for (int k = kLabelFirstVictory; k < kLabelsPerNation; ++k) {
    int row = GetNationLabelRow(nation, k);
    ReleaseRowParty(Row(row), row);  // a label carried by a party leaves the party too
    ClearLabelRow(row);
  }
}

void SetUpVictoryBuildings() {
  for (int i = 0; i < kSiteCount; ++i) {
    SiteRecord* site = GetSite(i);
    if (site->kind == kSiteFree || site->owner == 0) continue;
    // Sites of an owner above the nation count still get this flag, but no victory label.
    if (site->nameShown) site->nameLabelOn = 1;
    if (site->owner > kNationCount || !site->victoryFlag) continue;
    for (int k = kLabelFirstVictory; k < kLabelsPerNation; ++k) {
      int row = GetNationLabelRow(site->owner, k);
      // The first empty victory row is taken: for owner 2 the search runs over rows 20 to 23. A
      // fifth building finds none empty and goes without a label.
      if (Row(row)->target != kNoIndex) continue;
      char name[sizeof site->name + 1];
      CopyFieldText(name, site->name, sizeof site->name);
      // The row is stored plus one so that 0 can mean no label: row 20 is stored as 21. The break
      // below follows even a refusal, so each building gets a single attempt.
      if (SetSiteLabel(row, i, name, 0, nullptr, 0)) site->victoryLabel = (u8)(row + 1);
      break;
    }
  }
}

void DropVictoryBuildings() {
  for (int i = 0; i < kSiteCount; ++i) {
    SiteRecord* site = GetSite(i);
    if (site->kind == kSiteFree) continue;
    // This must read nameShown before it is cleared below. GetSiteLabelText needs both flags to
    // show a site's own name, so a dropped building falls back to its terrain name.
    if (site->nameShown) site->nameLabelOn = 1;
    if (site->owner == 0 || site->owner > kNationCount || !site->victoryFlag) continue;
    site->victoryFlag = 0;
    site->victoryLabel = 0;
    site->nameShown = 0;
  }
}

int FindSiteVictoryLabel(int s) {
  const SiteRecord* site = UsedSite(s);
  if (!site) return kNoIndex;
  for (int k = kLabelFirstVictory; k < kLabelsPerNation; ++k) {
    // The rows searched are those of the present owner. An owner of 0 gives row -1 and a null
    // label, hence the null test, and the result is 255.
    int row = GetNationLabelRow(site->owner, k);
    const LabelRecord* label = Row(row);
    if (label && !label->breached && LabelsSite(label, s, site)) return row;
  }
  return kNoIndex;
}

int HasStandingVictoryLabel(int nation) {
  for (int k = kLabelFirstVictory; k < kLabelsPerNation; ++k) {
    const LabelRecord* label = Row(GetNationLabelRow(nation, k));
    if (label && label->target != kNoIndex && !label->breached) return 1;
  }
  return 0;
}

int GetSiteLabelText(int viewer, int s, char out[kLabelCommentSize]) {
  memset(out, 0, kLabelCommentSize);
  const SiteRecord* site = UsedSite(s);
  if (!site) return 0;
  const LabelRecord* found = nullptr;
  if (viewer >= 1 && viewer <= kNationCount) {
    // Victory labels of all nations are searched first, breached ones included, and the first
    // match wins over any terrain or site label.
    for (int nation = 1; nation <= kNationCount && !found; ++nation)
      for (int k = kLabelFirstVictory; k < kLabelsPerNation && !found; ++k) {
        const LabelRecord* label = Row(GetNationLabelRow(nation, k));
        if (LabelsSite(label, s, site)) found = label;
      }
    // In a network game the ordinary labels come from the local player's nation, whatever viewer
    // was passed.
    int own = IsLocalGame() ? viewer : GetLocalPlayerNationIndex() + 1;
    for (int k = kLabelFirstSite; k < kLabelFirstVictory && !found; ++k) {
      const LabelRecord* label = Row(GetNationLabelRow(own, k));
      if (label && LabelsSite(label, s, site)) found = label;
    }
  }
  char text[64] = {};
  // A matching label with an empty comment gives an empty text and still returns 1; the site's
  // name is not used in its place.
  if (found)
    CopyFieldText(text, found->comment, kLabelCommentSize - 1);
  else if (site->nameShown && site->nameLabelOn)
    CopyFieldText(text, site->name, sizeof site->name);
  else if (site->kind < kTerrainCount)
    CopyFieldText(text, GetTerrainTable()[site->kind].name, sizeof GetTerrainTable()->name);
  char cut[kLabelCommentSize];
  // The cut comes before the blanks are removed, so blanks count towards the 32 bytes and the
  // result can be shorter.
  SjisCopy(cut, sizeof cut, text);
  SjisCopy(out, kLabelCommentSize, RemoveSpaces(cut));
  return found ? 1 : 0;
}

int GetLabelSlot(int page, int number) {
  int nation = GetGameHeader()->nationInCharge;
  if (page < 0 || page > 2 || number < 1 || number > kLabelsPerKind) return -1;
  // With nation 2 in charge, page 1 and number 3 give k = 4 + 3 - 1 = 6 and row 12 + 6 = 18.
  return GetNationLabelRow(nation, page * kLabelsPerKind + number - 1);
}

int HasLabel(int page, int number, int breachedCounts) {
  if (page == 2 && !IsLocalGame() && number != 1) return 0;
  const LabelRecord* label = Row(GetLabelSlot(page, number));
  if (!label) return 0;
  // This matters for a breached row whose target and x are both back to 255; a breached row that
  // still has either counts as used without it.
  if (breachedCounts && label->breached) return 1;
  // A label carried by a party has x 255 but a real target, so a row is empty only when both are
  // 255.
  return !(label->target == kNoIndex && label->x == kNoIndex);
}

namespace {

// The nation in charge is a person's whose victory label 1 was never placed in a game with
// victory labels.
int IsVictoryLabelMissing() {
  const NationRecord* record = GetNation(GetGameHeader()->nationInCharge);
  // Breached labels count as placed here, so a nation that placed its label and lost it is not
  // treated as one that never did.
  return GetVictoryLabelFlag() && !HasLabel(2, 1, 1) && record && record->controller != kControllerComputer;
}

}  // namespace

int IsVictoryLabelOverdue() { return IsVictoryLabelMissing() && GetGameHeader()->turn > kReminderTurn; }

int RemindVictoryLabel(int offerSurrender) {
  const GameHeader* header = GetGameHeader();
  int nation = header->nationInCharge;
  if (!IsVictoryLabelMissing()) return 1;
  int onBuildings = GetVictoryLabelKind() == kVictoryKindBuildings;
  if (IsVictoryLabelOverdue()) {
    if (offerSurrender)
      ShowSurrenderRecommendation(nation);
    else
      ShowMessageBox(nullptr, onBuildings ? kPlaceOnBuildings : kPlaceOnUnits, kReminderCaption, kMbOk);
    return 0;
  }
  // The turn 9 message is only a warning: the phase may still end. Earlier turns pass silently,
  // and from turn 10 the branch above returns 0.
  if (header->turn == kReminderTurn)
    ShowMessageBox(nullptr, onBuildings ? kSoonOnBuildings : kSoonOnUnits, kReminderCaption, kMbOk);
  return 1;
}
