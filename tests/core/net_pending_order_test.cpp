// net_pending_order_test.cpp -- two machines of a network game, each nation played by its
// person: an order left half given when the action phase ends (by the person's end-phase button
// on the host and on a guest, or by the host's turn message reaching the guest) is taken back on
// its machine before the next phase, and both machines keep the same tables.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "display/tool_panel.h"
#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "game/move_range.h"
#include "game/selection.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"

#include "tests/core/invariants.h"
#include "tests/core/net_play_fixture.h"

namespace {

// Host position (turn, nation, phase) as HostPosition gives it.
int Position(int turn, int nation, int phase) { return turn * 65536 + nation * 256 + phase; }

// Plays rounds until machine m stands at `position`, an action phase of its own nation, and the
// host has run that phase (it waits for the person) and the network rests. The scripted persons
// play until then; machine m's is held before the host reaches that phase, so that the test acts
// for that person from then on. 1 when it got there.
int PlayTo(NetPlayGame& game, int position, int m) {
  for (int round = 0; round < 200000; ++round) {
    const int at = game.HostPosition();
    if ((at >> 8) == (position >> 8) && (at & 0xFF) < kPhaseAction) {
      game.Machine(m).person.Hold(1);
    }
    if (at == position && !game.HostBehind() && game.Settle()) {
      game.Use(m);
      const GameHeader* h = GetGameHeader();
      if (h->turn * 65536 + h->nationInCharge * 256 + h->phase == position) return 1;
    }
    if (!game.Round()) return 0;
  }
  return 0;
}

// The person at the current machine clicks the first party of its nation that can take an order
// (as the map view does: the hex, the selection, the range) and, with `walk`, then the first empty
// hex it can reach: the order is left in progress. 1 when it could.
int LeaveOrderHalfGiven(int nation, int walk) {
  for (int slot = 0; slot < kPartySlotsPerNation; ++slot) {
    const int index = (nation - 1) * kPartySlotsPerNation + slot;
    const PartyRecord* party = GetParty(index);
    if (party->weapon == kNoIndex || !IsOnMap(party->x, party->y) || (party->flags & (kPartyActed | kPartyAboard)))
      continue;
    const int x = party->x, y = party->y;
    SelectHex(x, y, 0);
    if (!SelectOrderParty(index, x, y)) continue;
    CalcUnitMoveRange(index, x, y);
    if (!walk) return 1;
    for (int hy = 0; hy < kMapSize; ++hy)
      for (int hx = 0; hx < kMapSize; ++hx)
        if ((hx != x || hy != y) && IsHexReached(hx, hy) && GetHexCell(hx, hy)->party == kNoIndex &&
            SetOrderDestination(kNoIndex, hx, hy))
          return 1;
    return 0;
  }
  return 0;
}

// 1 when the nation has a party on the map that can take an order (LeaveOrderHalfGiven's pick).
int HasOrderableParty(int nation) {
  for (int slot = 0; slot < kPartySlotsPerNation; ++slot) {
    const PartyRecord* party = GetParty((nation - 1) * kPartySlotsPerNation + slot);
    if (party->weapon != kNoIndex && IsOnMap(party->x, party->y) && !(party->flags & (kPartyActed | kPartyAboard)))
      return 1;
  }
  return 0;
}

// Plays to machine m's action phase of the first turn from `turn` on in which its nation has a
// party to give an order to (the persons may not have produced any yet); that turn, or 0.
int PlayToAPhaseWithAParty(NetPlayGame& game, int turn, int nation, int m) {
  for (; turn <= 9; ++turn) {
    if (!PlayTo(game, Position(turn, nation, kPhaseAction), m)) return 0;
    game.Use(m);
    if (HasOrderableParty(nation)) return turn;
    game.Machine(m).person.Hold(0);
  }
  return 0;
}

// Every machine: no order in progress, the party-cell invariants, and the same tables.
void ExpectTablesKept(NetPlayGame& game, const char* what) {
  for (int i = 0; i < game.Count(); ++i) {
    game.Use(i);
    EXPECT_EQ(GetPartyOrderState()->state, kOrderIdle) << what << ", machine " << i;
    EXPECT_TRUE(CheckPartyCellInvariants()) << what << ", machine " << i;
  }
  std::string why;
  EXPECT_TRUE(game.SameTables(&why)) << what << ": " << why << game.Describe();
}

// The nation machine m's person chose in the set-up.
int NationOf(NetPlayGame& game, int m) {
  game.Use(m);
  for (int nation = 1; nation <= kNationCount; ++nation)
    if (IsNationLocalHuman(nation)) return nation;
  return 0;
}

TEST(NetworkPendingOrder, AnOrderLeftHalfGivenIsTakenBackWhenThePhaseEndsAndTheTablesStayTheSame) {
  NetPlayGame game(0);
  ASSERT_EQ(game.SetUp("duel.ozm", 2, 10), 1);
  const int host = NationOf(game, 0), guest = NationOf(game, 1);
  ASSERT_TRUE(host && guest && host != guest) << game.Describe();

  // From turn 2 on: the person at each machine, in the order of their nations, walks a party of
  // its nation and ends the action phase with the end-phase button, then the production phase.
  struct End {
    int machine;
    const char* what;
  };
  End ends[2] = {{0, "the host ended its phase"}, {1, "the guest ended its phase"}};
  if (guest < host) std::swap(ends[0], ends[1]);
  for (const End& e : ends) {
    const int nation = e.machine == 0 ? host : guest;
    ASSERT_NE(PlayToAPhaseWithAParty(game, 2, nation, e.machine), 0) << game.Describe();
    game.Use(e.machine);
    ASSERT_EQ(LeaveOrderHalfGiven(nation, 1), 1);
    ASSERT_EQ(GetPartyOrderState()->state, kOrderMoved);
    ASSERT_EQ(PressEndPhaseButton(nullptr), 1) << e.what;
    ASSERT_EQ(game.Settle(), 1);
    ExpectTablesKept(game, e.what);
    game.Use(e.machine);
    ASSERT_EQ(PressEndPhaseButton(nullptr), 1);  // its production
    game.Machine(e.machine).person.Hold(0);
  }

  // A later turn: the guest's person has a party selected when the host's turn message ends the
  // guest's action phase (as it does on the guest's request).
  game.Use(1);
  ASSERT_NE(PlayToAPhaseWithAParty(game, GetGameHeader()->turn + 1, guest, 1), 0) << game.Describe();
  game.Use(1);
  ASSERT_EQ(LeaveOrderHalfGiven(guest, 0), 1);
  game.Use(0);
  AdvancePhaseForGuest();
  ASSERT_EQ(game.Settle(), 1);
  game.Use(1);
  EXPECT_EQ(GetGameHeader()->phase, kPhaseProduction) << "the turn message reached the guest";
  ExpectTablesKept(game, "the host's turn message ended the guest's phase");
}

}  // namespace
