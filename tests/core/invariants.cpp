// invariants.cpp -- the table invariants and the table images of the rule tests.
#include "tests/core/invariants.h"

#include <cstdio>
#include <string>

#include "game/game_tables.h"
#include "game/unit_orders.h"

namespace {

bool IsOnTheMap(const PartyRecord* p) {
  return p->weapon != kNoIndex && IsOnMap(p->x, p->y) &&
         !(p->flags & (kPartyAboard | kPartyStored | kPartyStoredReplenishing));
}

std::string Bytes(const void* data, size_t size) { return std::string(static_cast<const char*>(data), size); }

}  // namespace

::testing::AssertionResult CheckPartyCellInvariants() {
  const PartyOrderState* order = GetPartyOrderState();
  int orderParty = order->state != kOrderIdle ? (int)order->party : (int)kNoIndex;
  int seen[kPartyCount] = {};
  for (int y = 0; y < kMapSize; ++y) {
    for (int x = 0; x < kMapSize; ++x) {
      const HexCell* cell = GetHexCell(x, y);
      if (cell->site != kNoIndex && (cell->site >= kSiteCount || GetSite(cell->site)->kind == kSiteFree))
        return ::testing::AssertionFailure() << "cell (" << x << ", " << y << ") names site " << int(cell->site);
      int index = cell->party;
      if (index == kNoIndex) continue;
      const PartyRecord* party = GetParty(index);
      if (!party || party->weapon == kNoIndex)
        return ::testing::AssertionFailure() << "cell (" << x << ", " << y << ") names free or bad party " << index;
      ++seen[index];
      if (index == orderParty) {
        if (x != order->pointedX || y != order->pointedY)
          return ::testing::AssertionFailure() << "order party " << index << " shown at (" << x << ", " << y
                                               << "), pointed hex (" << int(order->pointedX) << ", "
                                               << int(order->pointedY) << ")";
        continue;
      }
      if (!IsOnTheMap(party) || party->x != x || party->y != y)
        return ::testing::AssertionFailure() << "cell (" << x << ", " << y << ") names party " << index
                                             << " at (" << int(party->x) << ", " << int(party->y) << ") flags 0x"
                                             << std::hex << party->flags;
    }
  }
  for (int i = 0; i < kPartyCount; ++i) {
    const PartyRecord* party = GetParty(i);
    bool expected = i == orderParty || IsOnTheMap(party);
    if (expected && seen[i] != 1)
      return ::testing::AssertionFailure() << "party " << i << " stands in " << seen[i] << " cells";
    if (!expected && seen[i] != 0)
      return ::testing::AssertionFailure() << "party " << i << " off the map stands in " << seen[i] << " cells";
  }
  return ::testing::AssertionSuccess();
}

TableImage TableImage::Take() {
  TableImage image;
  image.hexes = Bytes(GetHexTable(), sizeof(HexCell) * kHexCount);
  image.parties = Bytes(GetPartyTable(), sizeof(PartyRecord) * kPartyCount);
  image.sites = Bytes(GetSiteTable(), sizeof(SiteRecord) * kSiteCount);
  image.nations = Bytes(GetNationTable(), sizeof(NationRecord) * kNationCount);
  image.header = Bytes(GetGameHeader(), sizeof(GameHeader));
  return image;
}

bool TableImage::operator==(const TableImage& other) const { return FirstDifference(other).empty(); }

std::string TableImage::FirstDifference(const TableImage& other) const {
  struct Part {
    const char* name;
    const std::string* a;
    const std::string* b;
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
      snprintf(text, sizeof text, "%s %zu byte %zu: %d vs %d", part.name, i / part.record, i % part.record,
               (u8)(*part.a)[i], (u8)(*part.b)[i]);
      return text;
    }
  }
  return "";
}
