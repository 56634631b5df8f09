// invariants.cpp -- the table invariants and the table images of the rule tests.
#include "tests/core/invariants.h"

#include <cstdio>
#include <string>

#include "game/combat_values.h"
#include "game/economy.h"
#include "game/game_tables.h"
#include "game/unit_orders.h"

namespace {

// Checks the global game tables for consistency and copies them for byte comparison. The checks
// fall into three groups: map cells against parties; site counts, cargo and storage; then value
// ranges, labels, fallen nations and order flags. Every check walks its tables and returns at the
// first mismatch, with the indices and values in the failure text, and the combined checks stop at
// the first failing part. Links that two tables hold are mostly tested from both ends, because a
// walk from one end misses an entry absent at the other. The checks only read the tables, which
// must be allocated first. TableImage keeps byte copies, so two states can be compared after the
// tables have moved on.
bool IsOnTheMap(const PartyRecord* p) {
  return p->weapon != kNoIndex && IsOnMap(p->x, p->y) &&
         !(p->flags & (kPartyAboard | kPartyStored | kPartyStoredReplenishing));
}

// The explicit size keeps zero bytes; building from the pointer alone would stop at the first one.
std::string Bytes(const void* data, size_t size) { return std::string(static_cast<const char*>(data), size); }

}  // namespace

::testing::AssertionResult CheckPartyCellInvariants() {
  const PartyOrderState* order = GetPartyOrderState();
  // While an order runs, its party follows different placement rules below. When the state is
  // idle, order->party is ignored and kNoIndex stands in, so no party gets the exception.
  int orderParty = order->state != kOrderIdle ? (int)order->party : (int)kNoIndex;
  int seen[kPartyCount] = {};
  for (int y = 0; y < kMapSize; ++y) {
    for (int x = 0; x < kMapSize; ++x) {
      const HexCell* cell = GetHexCell(x, y);
      // The range test comes before GetSite, so the record is only read for an index within the
      // site table.
      if (cell->site != kNoIndex && (cell->site >= kSiteCount || GetSite(cell->site)->kind == kSiteFree))
        return ::testing::AssertionFailure() << "cell (" << x << ", " << y << ") names site " << int(cell->site);
      int index = cell->party;
      if (index == kNoIndex) continue;
      const PartyRecord* party = GetParty(index);
      // This must stay ahead of the increment: seen has kPartyCount entries, while a cell can hold
      // a larger index.
      if (!party || party->weapon == kNoIndex)
        return ::testing::AssertionFailure() << "cell (" << x << ", " << y << ") names free or bad party " << index;
      ++seen[index];
      // The party under orders is drawn at the pointed hex, which may differ from the x and y in
      // its record. Only the pointed hex is compared, and the ordinary position test is skipped.
      if (index == orderParty) {
        if (x != order->pointedX || y != order->pointedY)
          return ::testing::AssertionFailure() << "order party " << index << " shown at (" << x << ", " << y
                                               << "), pointed hex (" << int(order->pointedX) << ", "
                                               << int(order->pointedY) << ")";
        continue;
      }
      // Besides a wrong position, this catches a party that went aboard a carrier or into storage
      // while its old cell still names it.
      if (!IsOnTheMap(party) || party->x != x || party->y != y)
        return ::testing::AssertionFailure() << "cell (" << x << ", " << y << ") names party " << index
                                             << " at (" << int(party->x) << ", " << int(party->y) << ") flags 0x"
                                             << std::hex << party->flags;
    }
  }
  for (int i = 0; i < kPartyCount; ++i) {
    const PartyRecord* party = GetParty(i);
    // The second pass finds parties that no cell names. A party recorded at (3, 4) whose cell
    // holds kNoIndex passes the loop above, leaves seen at 0 and fails here. The order party is
    // expected in a cell even if its flags would otherwise keep it off the map.
    bool expected = i == orderParty || IsOnTheMap(party);
    if (expected && seen[i] != 1)
      return ::testing::AssertionFailure() << "party " << i << " stands in " << seen[i] << " cells";
    if (!expected && seen[i] != 0)
      return ::testing::AssertionFailure() << "party " << i << " off the map stands in " << seen[i] << " cells";
  }
  return ::testing::AssertionSuccess();
}

namespace {

// Accepts null, so callers can pass the result of GetParty on an unchecked table entry.
bool IsUsed(const PartyRecord* p) { return p && p->weapon != kNoIndex; }
// Reads the flags without a null test; callers test IsUsed first.
bool IsStowedParty(const PartyRecord* p) { return (p->flags & (kPartyStored | kPartyStoredReplenishing)) != 0; }

::testing::AssertionResult CheckSiteCounts() {
  // Recounts from the site table, to be compared with the counters that the nations and the header
  // store.
  int nationCounts[kNationCount][kSiteKindCount] = {};
  int totals[kSiteKindCount] = {};
  for (int i = 0; i < kSiteCount; ++i) {
    const SiteRecord* s = GetSite(i);
    if (s->kind == kSiteFree) continue;
    // Besides rejecting unknown kinds, this keeps k below within the count arrays.
    if (s->kind < kSiteCapital || s->kind > kSiteNavalBase)
      return ::testing::AssertionFailure() << "site " << i << " has kind " << int(s->kind);
    const HexCell* cell = GetHexCell(s->x, s->y);
    // A cell names a single site, so two sites recorded on the same hex also fail here: the cell
    // can match only one of them. The cell's terrain must equal the site's kind.
    if (cell->site != i || cell->owner != s->owner || cell->terrain != s->kind)
      return ::testing::AssertionFailure() << "site " << i << " (owner " << int(s->owner) << ", kind " << int(s->kind)
                                           << ") and its cell (site " << int(cell->site) << ", owner "
                                           << int(cell->owner) << ", terrain " << int(cell->terrain) << ") differ";
    int k = s->kind - kSiteCapital;
    // The map total takes in every site with a nonzero owner, also one above kNationCount, which
    // no nation's own count includes. Thus the total can exceed the sum of the nations' counts.
    if (s->owner != 0) ++totals[k];
    if (s->owner >= 1 && s->owner <= kNationCount) ++nationCounts[s->owner - 1][k];
  }
  for (int k = 0; k < kSiteKindCount; ++k) {
    if (GetGameHeader()->siteTotals[k] != totals[k])
      return ::testing::AssertionFailure() << "map total of kind " << 10 + k << " is "
                                           << int(GetGameHeader()->siteTotals[k]) << ", recount " << totals[k];
    for (int n = 1; n <= kNationCount; ++n)
      if (GetNation(n)->siteCounts[k] != nationCounts[n - 1][k])
        return ::testing::AssertionFailure() << "nation " << n << " count of kind " << 10 + k << " is "
                                             << int(GetNation(n)->siteCounts[k]) << ", recount "
                                             << nationCounts[n - 1][k];
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult CheckCargoLinks() {
  for (int c = 0; c < kPartyCount; ++c) {
    const PartyRecord* carrier = GetParty(c);
    if (!IsUsed(carrier)) continue;
    int used = 0;
    // Empty entries may lie between used ones, so the whole array is read instead of the first
    // cargoCount entries.
    for (u8 entry : carrier->cargo) {
      if (entry == kNoIndex) continue;
      ++used;
      const PartyRecord* cargo = GetParty(entry);
      if (!IsUsed(cargo) || !(cargo->flags & kPartyAboard) || cargo->carrier != c)
        return ::testing::AssertionFailure() << "carrier " << c << " lists " << int(entry)
                                             << ", which is not aboard it";
    }
    if (used != carrier->cargoCount)
      return ::testing::AssertionFailure() << "carrier " << c << " counts " << int(carrier->cargoCount) << " aboard, lists "
                                           << used;
    // The flag must be set exactly when something is aboard; a stale flag on an empty carrier
    // fails as much as a missing one.
    if (((carrier->flags & kPartyCarrying) != 0) != (used > 0))
      return ::testing::AssertionFailure() << "carrier " << c << " flag 0x04 disagrees with " << used << " aboard";
  }
  // The reverse direction, from cargo to carrier, finds a party flagged aboard that its carrier
  // does not list.
  for (int i = 0; i < kPartyCount; ++i) {
    const PartyRecord* party = GetParty(i);
    if (!IsUsed(party) || !(party->flags & kPartyAboard)) continue;
    const PartyRecord* carrier = GetParty(party->carrier);
    // A carrier field that leads to no record fails in IsUsed before anything is read through the
    // pointer. Carrier and cargo must belong to the same nation.
    if (!IsUsed(carrier) || GetPartyNation(party->carrier) != GetPartyNation(i))
      return ::testing::AssertionFailure() << "party " << i << " is aboard " << int(party->carrier) << ", no carrier";
    int listed = 0;
    // Counts matches instead of stopping at one. A carrier listing party 7 twice with cargoCount 2
    // passes the first loop, but listed becomes 2 here. Cargo must also share its carrier's
    // position.
    for (u8 entry : carrier->cargo) listed += entry == i;
    if (listed != 1 || carrier->x != party->x || carrier->y != party->y)
      return ::testing::AssertionFailure() << "party " << i << " is listed " << listed << " times by carrier "
                                           << int(party->carrier) << " or stands elsewhere";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult CheckStorage() {
  // Counts how many storage entries name each party, over all sites.
  int listed[kPartyCount] = {};
  for (int s = 0; s < kSiteCount; ++s) {
    const SiteRecord* site = GetSite(s);
    if (site->kind == kSiteFree) continue;
    for (u8 entry : site->stored) {
      if (entry == kNoIndex) continue;
      const PartyRecord* party = GetParty(entry);
      // A stored party keeps the coordinates of its site, so both must agree.
      if (!IsUsed(party) || !IsStowedParty(party) || party->x != site->x || party->y != site->y)
        return ::testing::AssertionFailure() << "site " << s << " stores " << int(entry)
                                             << ", which is not stowed there";
      ++listed[entry];
    }
  }
  for (int i = 0; i < kPartyCount; ++i) {
    const PartyRecord* party = GetParty(i);
    // A free record counts as not stowed, whatever its flags hold.
    bool stowed = IsUsed(party) && IsStowedParty(party);
    // A stowed party must be listed exactly once: with 0 entries, stowed is true and the
    // comparison false, so it fails.
    if (stowed != (listed[i] == 1) || listed[i] > 1)
      return ::testing::AssertionFailure() << "party " << i << " flags 0x" << std::hex << (IsUsed(party) ? party->flags : 0)
                                           << std::dec << " but listed " << listed[i] << " times in storage";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult CheckKeepingInvariants() {
  ::testing::AssertionResult result = CheckSiteCounts();
  // Returning the failed result itself keeps its message for the test output.
  if (!result) return result;
  result = CheckCargoLinks();
  if (!result) return result;
  return CheckStorage();
}

namespace {

enum { kFullStrength = 10, kMaxMorale = 30 };

int TakesPart(const NationRecord* nation) {
  return nation->controller != kControllerNone0 && nation->controller != kControllerNone1;
}

::testing::AssertionResult CheckNationValues() {
  for (int n = 1; n <= kNationCount; ++n) {
    const NationRecord* nation = GetNation(n);
    // Nations without a controller are exempt from the limits on funds and market rate.
    if (!TakesPart(nation)) continue;
    const long funds = nation->funds;  // a packed field: read by value
    if (funds < 0 || funds > kMaxFunds)
      return ::testing::AssertionFailure() << "nation " << n << " holds funds " << funds;
    if (nation->marketRate < kMinMarketRate || nation->marketRate > kMaxMarketRate)
      return ::testing::AssertionFailure() << "nation " << n << " has market percent " << int(nation->marketRate);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult CheckPartyValues() {
  for (int i = 0; i < kPartyCount; ++i) {
    const PartyRecord* p = GetParty(i);
    if (!IsUsed(p)) continue;
    // Strength has a lower bound as well: a party reduced to 0 must have its record freed, since a
    // used record with strength 0 fails.
    if (p->strength < 1 || p->strength > kFullStrength || p->experience > kMaxExperience || p->morale > kMaxMorale)
      return ::testing::AssertionFailure() << "party " << i << " has strength " << int(p->strength) << ", experience "
                                           << int(p->experience) << ", morale " << int(p->morale);
  }
  return ::testing::AssertionSuccess();
}

// A row that a party carries: a unit label, or a victory-condition or site label of the
// party's own nation that is not placed on a hex or site.
int IsCarriedRow(int row) {
  const LabelRecord* label = GetLabelTable() + row;
  // The first four rows of each nation's block count as carried whatever their onMap value; for
  // the later rows onMap decides.
  if (row % kLabelsPerNation < 4) return 1;
  return !label->onMap;
}

::testing::AssertionResult CheckLabelLinks() {
  for (int i = 0; i < kPartyCount; ++i) {
    const PartyRecord* p = GetParty(i);
    if (!IsUsed(p)) continue;
    for (int n = 0; n < kNationCount; ++n) {
      // Slot n may only name a row from the label block of nation n, counted from 0.
      int row = p->labelSlots[n];
      if (row == kNoIndex) continue;
      const LabelRecord* label = row < kLabelCount ? GetLabelTable() + row : nullptr;
      // A unit label may be on a party of any nation, the other labels only on one of their own.
      // GetPartyNation counts from 1 and n from 0, hence the subtraction.
      int own = row % kLabelsPerNation < 4 || n == GetPartyNation(i) - 1;
      // The null test comes first because IsCarriedRow reads the row. A label's target is the
      // party index plus one, so party 12 must be named as 13.
      if (!label || row / kLabelsPerNation != n || !own || !IsCarriedRow(row) || label->target != i + 1)
        return ::testing::AssertionFailure() << "party " << i << " label slot " << n << " names row " << row
                                             << ", which does not name it back";
    }
  }
  for (int row = 0; row < kLabelCount; ++row) {
    const LabelRecord* label = GetLabelTable() + row;
    // Both 0 and kNoIndex mean that the label names no party, so there is no link to follow back.
    if (!IsCarriedRow(row) || label->target == kNoIndex || label->target == 0) continue;
    if (row % kLabelsPerNation >= 4 && label->breached) continue;  // its carrier is gone
    int index = label->target - 1;
    const PartyRecord* p = index < kPartyCount ? GetParty(index) : nullptr;
    // The row number alone gives the slot: a row in the third nation's block must be found in slot
    // 2.
    if (!IsUsed(p) || p->labelSlots[row / kLabelsPerNation] != row)
      return ::testing::AssertionFailure() << "label row " << row << " names party " << index
                                           << ", which does not carry it";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult CheckFallenNations() {
  for (int n = 1; n <= kNationCount; ++n) {
    const NationRecord* nation = GetNation(n);
    // A turnOfFall of zero marks a nation that has not fallen.
    if (!nation->turnOfFall) continue;
    // Parties lie in one block per nation, so nation 2 starts at index kPartySlotsPerNation.
    for (int slot = 0; slot < kPartySlotsPerNation; ++slot)
      if (IsUsed(GetParty((n - 1) * kPartySlotsPerNation + slot)))
        return ::testing::AssertionFailure() << "fallen nation " << n << " still has party "
                                             << (n - 1) * kPartySlotsPerNation + slot;
    for (int s = 0; s < kSiteCount; ++s)
      if (GetSite(s)->kind != kSiteFree && GetSite(s)->owner == n)
        return ::testing::AssertionFailure() << "fallen nation " << n << " still owns site " << s;
    // The stored counters are tested apart from the site table because CheckStateInvariants can
    // run without the recount in CheckSiteCounts.
    for (int k = 0; k < kSiteKindCount; ++k)
      if (nation->siteCounts[k])
        return ::testing::AssertionFailure() << "fallen nation " << n << " still counts "
                                             << int(nation->siteCounts[k]) << " sites of kind " << 10 + k;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult CheckOrderFlags() {
  const PartyOrderState* order = GetPartyOrderState();
  int orderParty = order->state != kOrderIdle ? (int)order->party : (int)kNoIndex;
  for (int i = 0; i < kPartyCount; ++i) {
    const PartyRecord* p = GetParty(i);
    // The test goes one way: a flag outside the current order fails, but an order party without
    // the flag is accepted.
    if (IsUsed(p) && (p->flags & kPartyInOrder) && i != orderParty)
      return ::testing::AssertionFailure() << "party " << i << " is flagged 0x8000 outside an order (order state "
                                           << order->state << ", order party " << int(order->party) << ")";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult CheckStateInvariants() {
  ::testing::AssertionResult (*const checks[])() = {CheckNationValues, CheckPartyValues, CheckLabelLinks,
                                                    CheckFallenNations, CheckOrderFlags};
  for (auto check : checks) {
    ::testing::AssertionResult result = check();
    if (!result) return result;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult CheckAllInvariants() {
  ::testing::AssertionResult result = CheckPartyCellInvariants();
  if (!result) return result;
  result = CheckKeepingInvariants();
  if (!result) return result;
  return CheckStateInvariants();
}

// The image owns its bytes, so later changes to the tables do not reach it. Labels and the order
// state are not copied; a change in those alone goes unnoticed by a comparison.
TableImage TableImage::Take() {
  TableImage image;
  image.hexes = Bytes(GetHexTable(), sizeof(HexCell) * kHexCount);
  image.parties = Bytes(GetPartyTable(), sizeof(PartyRecord) * kPartyCount);
  image.sites = Bytes(GetSiteTable(), sizeof(SiteRecord) * kSiteCount);
  image.nations = Bytes(GetNationTable(), sizeof(NationRecord) * kNationCount);
  image.header = Bytes(GetGameHeader(), sizeof(GameHeader));
  return image;
}

// Equality is defined by FirstDifference returning an empty text, so both cover the same tables.
bool TableImage::operator==(const TableImage& other) const { return FirstDifference(other).empty(); }

std::string TableImage::FirstDifference(const TableImage& other) const {
  struct Part {
    const char* name;
    const std::string* a;
    const std::string* b;
    // Record size, used to turn a byte offset into a record number and a position within it.
    size_t record;
  } parts[] = {{"hex", &hexes, &other.hexes, sizeof(HexCell)},
               {"party", &parties, &other.parties, sizeof(PartyRecord)},
               {"site", &sites, &other.sites, sizeof(SiteRecord)},
               {"nation", &nations, &other.nations, sizeof(NationRecord)},
               {"header", &header, &other.header, sizeof(GameHeader)}};
  for (const Part& part : parts) {
    for (size_t i = 0; i < part.a->size() && i < part.b->size(); ++i) {
      if ((*part.a)[i] == (*part.b)[i]) continue;
      char text[96];
      // With records of 10 bytes, offset 23 would be reported as record 2, byte 3. The casts print
      // a byte as 0 to 255, where a signed char could show 255 as -1. This object's value comes
      // first, then the other's.
      snprintf(text, sizeof text, "%s %zu byte %zu: %d vs %d", part.name, i / part.record, i % part.record,
               (u8)(*part.a)[i], (u8)(*part.b)[i]);
      return text;
    }
  }
  return "";
}
