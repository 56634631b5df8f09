// label_table.cpp -- the label table's geometry and rules.
#include "display/label_table.h"

#include <cstring>

#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/labels.h"
#include "network/play_mode.h"

namespace {

// Decides what the label table permits and passes the permitted changes to the label rules. A drag
// is checked at pick-up and again at release; DecideLabelPlacement then fills a LabelPlacement,
// which ApplyLabelPlacement carries out. Deciding writes only to the caller's struct, so it can
// also serve as a test. WhyLabelChangeNotOffered uses it that way, putting a requested change
// through the same checks as a drag at the table.
const int kBoxOrigins[4][2] = {{28, 8}, {278, 8}, {28, 98}, {278, 98}};

const char kNoUnit[] = "部隊が存在しません。";
const char kVictoryOnOwnSite[] = "自国の建物に勝利条件ラベルを貼ってください。";
const char kVictoryOnOwnUnit[] = "自国部隊に勝利条件ラベルを貼ってください。";
const char kVictoryNotOnForeignUnit[] = "自国以外の部隊に勝利条件ラベルは貼れません。";
const char kVictoryNotOnForeignSite[] = "自国以外の建物に勝利条件ラベルは貼れません。";
const char kLocalVictoryFixed[] = "シングルゲームでは勝利条件ラベルの貼り替えや書き換えはできません。";
const char kPlacedOnce[] = "一度貼り付けたラベルは貼り替えできません。";
const char kVictoryNotDeleted[] = "勝利条件ラベルは削除できません。";
const char kNothingToDelete[] = "削除するデータがありません";

enum { kVictoryOnBuildings = 1 };

void Refuse(LabelPlacement* out, const char* text) {
  out->kind = kLabelPlaceRefused;
  out->refusal = text;
}

// Leaves row and refresh alone, so the caller must set them itself.
void Place(LabelPlacement* out, int kind, int target) {
  out->kind = kind;
  out->target = target;
}

}  // namespace

int GetLabelSlotOf(int nation, int page, int number) {
  if (nation < 1 || nation > kNationCount || page < 0 || page > 2 || number < 1 || number > 4) return -1;
  // Each nation has 12 rows, 4 to a page: nation 2, page 1, number 3 gives 12 + 4 + 2 = 18.
  return (nation - 1) * 12 + page * 4 + number - 1;
}

void GetLabelSheetCell(int style, int kind, int nation, int* x, int* y) {
  if (style != 0 && style != 1) {
    *x = *y = 0;
    return;
  }
  *x = style * kLabelBoxWidth;
  // Kinds 1 and 2 have one row each for all nations. Otherwise the nation picks the row: nation 3
  // gives 160, and one out of range gets the first row.
  if (kind == 1) {
    *y = 320;
  } else if (kind == 2) {
    *y = 400;
  } else {
    *y = (nation >= 1 && nation <= kNationCount ? nation - 1 : 0) * kLabelBoxHeight;
  }
}

void GetLabelBoxOrigin(int number, int* x, int* y) {
  if (number < 1 || number > 4) {
    *x = *y = 0;
    return;
  }
  *x = kBoxOrigins[number - 1][0];
  *y = kBoxOrigins[number - 1][1];
}

int FindLabelBoxAt(int x, int y) {
  // Box 1 covers x 28-220 and y 8-88, while its neighbours start at x 278 and y 98. The gaps mean
  // that no point lies in two boxes, even with the edges included.
  for (int n = 1; n <= 4; n++) {
    int left = kBoxOrigins[n - 1][0], top = kBoxOrigins[n - 1][1];
    if (x >= left && x <= left + kLabelBoxWidth && y >= top && y <= top + kLabelBoxHeight) return n;
  }
  return 0;
}

// Target 85 of owner 3 gives 85 - 120 + 40 = 5.
int GetLabelUnitNumber(int target, int owner) { return target - owner * 40 + 40; }

// ---------------------------------------------------------------- the table's decisions

int CheckLabelPickUp(int page, int number, const char** refusal) {
  *refusal = nullptr;
  const int local = IsLocalGame();
  if (page == kLabelPageVictory) {
    // In a network game this refuses silently; the messages below are for a label that is fixed or
    // already placed.
    if (!local && !(GetVictoryLabelFlag() && number == 1)) return 0;
    if (local && number) {
      *refusal = kLocalVictoryFixed;
      return 0;
    }
    if (!local && HasLabel(kLabelPageVictory, number, 0)) {
      *refusal = kPlacedOnce;
      return 0;
    }
  }
  return number != 0;
}

int MayLabelDragPlace(int page) { return IsLocalGame() || page != kLabelPageVictory || GetVictoryLabelFlag(); }

void DecideLabelPlacement(int nation, int page, int number, int x, int y, LabelPlacement* out) {
  *out = LabelPlacement{kLabelPlaceNothing, nullptr, -1, kNoIndex, 0, 0, x, y, 0};
  const int row = GetLabelSlotOf(nation, page, number);
  // Must come before the cell is read and before the shift below, which needs a nation of at least
  // 1.
  if (row < 0 || !IsOnMap(x, y)) return;
  out->row = row;
  const HexCell* cell = GetHexCell(x, y);
  int unit = cell->party;
  const int site = cell->site;
  // Nation 3 is bit 2 of the mask, value 4.
  const int seen = (cell->sightMask >> (nation - 1)) & 1;
  if (page == kLabelPageUnits) {
    // An unseen hex gets no message whether or not a party stands there, so the drop does not
    // reveal one.
    if (!seen) return;
    if (unit == kNoIndex) return Refuse(out, kNoUnit);
    return Place(out, kLabelPlaceParty, unit);
  }
  if (page == kLabelPageSites) {
    out->refresh = 1;
    // No site means the label belongs to the hex itself: the target stays kNoIndex, and onHex
    // tells ApplyLabelPlacement to pass the coordinates.
    if (site == kNoIndex) {
      out->terrain = cell->terrain;
      out->onHex = 1;
    }
    return Place(out, kLabelPlaceSite, site);
  }
  if (GetVictoryLabelKind() == kVictoryOnBuildings) {
    if (site == kNoIndex) return Refuse(out, kVictoryOnOwnSite);
    unit = kNoIndex;  // a unit standing on the building is not what the label goes on
  } else {
    if (!seen) return;
    if (unit == kNoIndex) return Refuse(out, kVictoryOnOwnUnit);
  }
  // From here a valid unit means the label goes on a party, since the buildings case has cleared
  // it.
  if (unit != kNoIndex) {
    if (GetPartyNation(unit) != nation) return Refuse(out, kVictoryNotOnForeignUnit);
    out->refresh = 1;
    return Place(out, kLabelPlaceParty, unit);
  }
  if (site != kNoIndex) {
    const SiteRecord* record = GetSite(site);
    if (!record || record->owner != nation) return Refuse(out, kVictoryNotOnForeignSite);
    out->refresh = 1;
    Place(out, kLabelPlaceSite, site);
  }
}

int ApplyLabelPlacement(const LabelPlacement& p) {
  if (p.kind != kLabelPlaceParty && p.kind != kLabelPlaceSite) return 0;
  if (p.row < 0 || p.row >= kLabelCount) return 0;
  char comment[kLabelCommentSize];
  // The comment comes from the very row about to be set, so it is copied out first and terminated
  // in the copy.
  memcpy(comment, GetLabelTable()[p.row].comment, sizeof comment);
  comment[kLabelCommentSize - 1] = 0;
  int set;
  if (p.kind == kLabelPlaceParty) {
    set = SetPartyLabel(p.row, p.target, comment);
  } else {
    const u8 hex[2] = {(u8)p.x, (u8)p.y};
    set = SetSiteLabel(p.row, p.target, comment, p.terrain, p.onHex ? hex : nullptr, 1);
  }
  // Depends on the placement alone, so the windows are refreshed even when the label rules refused
  // the label.
  if (p.refresh) RefreshToolWindows();
  return set;
}

const char* WhyLabelDeleteRefused(int page, int number) {
  if (page == kLabelPageVictory) return kVictoryNotDeleted;
  if (!HasLabel(page, number, 0)) return kNothingToDelete;
  return nullptr;
}

// A target of kNoIndex empties the row. The victory page matches neither branch, so nothing is
// deleted there.
void DeleteLabelOfPage(int nation, int page, int number) {
  const int row = GetLabelSlotOf(nation, page, number);
  if (row < 0) return;
  if (page == kLabelPageUnits)
    SetPartyLabel(row, kNoIndex, nullptr);
  else if (page == kLabelPageSites)
    SetSiteLabel(row, kNoIndex, nullptr, 0, nullptr, 1);
}

const char* WhyLabelChangeNotOffered(int nation, int kind, int row, int target, int terrain, int hexX, int hexY) {
  if (nation < 1 || nation > kNationCount || nation != GetGameHeader()->nationInCharge)
    return "a label change outside the nation's turn";
  if (row < 0 || row >= kLabelCount || row / kLabelsPerNation + 1 != nation) return "a label in another nation's row";
  if (kind != kLabelEditParty && kind != kLabelEditSite) return "a label change of no kind";
  // Reverses GetLabelSlotOf: row 18 leaves 6 within its nation, which is page 1, number 3.
  const int k = row % kLabelsPerNation, page = k / kLabelsPerKind, number = k % kLabelsPerKind + 1;
  // For a site change, no target but a valid hexX is a placement on a plain hex, not a deletion.
  if (target == kNoIndex && (kind == kLabelEditParty || hexX == kNoIndex)) {
    if (kind != (page == kLabelPageUnits ? kLabelEditParty : kLabelEditSite) || WhyLabelDeleteRefused(page, number))
      return "a deletion the label table does not make";
    return nullptr;
  }
  const char* refusal;
  if (!CheckLabelPickUp(page, number, &refusal) || !MayLabelDragPlace(page))
    return "a label the label table does not let the person place";
  // The hex the label was dropped on: where its party or site stands, or the plain hex.
  int x = hexX, y = hexY;
  // For a party or site the position is taken from its own record, and the hex in the request is
  // ignored.
  if (kind == kLabelEditParty) {
    const PartyRecord* party = GetParty(target);
    if (!party || party->weapon == kNoIndex) return "a label on no party";
    x = party->x;
    y = party->y;
  } else if (target != kNoIndex) {
    const SiteRecord* site = GetSite(target);
    if (!site || site->kind == kSiteFree) return "a label on no site";
    x = site->x;
    y = site->y;
  }
  LabelPlacement p;
  DecideLabelPlacement(nation, page, number, x, y, &p);
  // The request must match the decision for that hex exactly. A plain-hex request where a site
  // stands fails, because the decision names the site as target.
  if (p.kind != (kind == kLabelEditParty ? kLabelPlaceParty : kLabelPlaceSite) || p.target != target ||
      (p.onHex && p.terrain != terrain))
    return "a label the label table does not place there";
  const u8 hex[2] = {(u8)x, (u8)y};
  // Comes last because DecideLabelPlacement does not look for a label already on the target.
  if (kind == kLabelEditParty ? IsPartyLabelTaken(row, target) : IsSiteLabelPlaceTaken(row, target, hex))
    return "a second label the label rules refuse";
  return nullptr;
}
