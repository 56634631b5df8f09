// net_acted_redraw_test.cpp -- two machines of a network game, each nation played by its person:
// when a nation's action phase ends, its acted flags are cleared on every machine, and the
// guest's map is redrawn after that (an acted party is drawn dark), whether the phase ended by
// the guest's own end button or by the host's phase message.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"

#include "tests/core/net_play_fixture.h"

namespace {

NetPlayGame* g_game = nullptr;

// The acted parties of `nation` on the live machine.
int CountActed(int nation) {
  int count = 0;
  for (int slot = 0; slot < kPartySlotsPerNation; ++slot) {
    const PartyRecord* party = GetParty((nation - 1) * kPartySlotsPerNation + slot);
    if (party->weapon != kNoIndex && (party->flags & kPartyActed)) ++count;
  }
  return count;
}

// Each redraw of a map: the machine it was made on and the acted parties of each nation it showed.
struct Redraw {
  int machine;
  std::array<int, kNationCount + 1> acted;
};
std::vector<Redraw> g_redraws;
void RecordRedraw() {
  Redraw r = {g_game->Current(), {}};
  for (int nation = 1; nation <= kNationCount; ++nation) r.acted[(size_t)nation] = CountActed(nation);
  g_redraws.push_back(r);
}

// Records the redraws while it lives, and puts the hooks back however the test ends.
struct RedrawRecording {
  explicit RedrawRecording(NetPlayGame* game) : kept(*GetDisplayHooks()) {
    g_game = game;
    g_redraws.clear();
    GetDisplayHooks()->redrawMapView = RecordRedraw;
  }
  ~RedrawRecording() {
    *GetDisplayHooks() = kept;
    g_game = nullptr;
  }
  DisplayHooks kept;
};

// The last redraw on `machine` from the `from`-th on; null when none.
const Redraw* LastRedrawOn(int machine, size_t from) {
  const Redraw* last = nullptr;
  for (size_t i = from; i < g_redraws.size(); ++i)
    if (g_redraws[i].machine == machine) last = &g_redraws[i];
  return last;
}

TEST(NetworkActedFlags, TheGuestsMapIsRedrawnOnceAnActionPhaseClearedThem) {
  NetPlayGame game(0);
  ASSERT_EQ(game.SetUp("duel.ozm", 2, 10), 1);
  RedrawRecording recording(&game);
  const int guest = 1;
  game.Use(guest);
  int guestNation = 0;
  for (int nation = 1; nation <= kNationCount; ++nation)
    if (IsNationLocalHuman(nation)) guestNation = nation;
  ASSERT_NE(guestNation, 0);

  // Round by round at the guest: a round that ends an action phase in which parties acted, and
  // after which none of them is acted any more, must leave a redraw of the guest's map made once
  // their flags were cleared.
  std::set<int> seen;  // the nations whose phase end with acted parties was seen
  for (int round = 0; round < 200000 && (seen.size() < 2 || !seen.count(guestNation)); ++round) {
    game.Use(guest);
    const GameHeader before = *GetGameHeader();
    const int nation = before.nationInCharge;
    const int acted = before.phase == kPhaseAction ? CountActed(nation) : 0;
    const size_t from = g_redraws.size();
    if (!game.Round()) break;
    game.Use(guest);
    const GameHeader* after = GetGameHeader();
    const int ended = after->phase != kPhaseAction || after->nationInCharge != nation || after->turn != before.turn;
    if (!acted || !ended || CountActed(nation) != 0) continue;
    seen.insert(nation);
    const Redraw* last = LastRedrawOn(guest, from);
    ASSERT_NE(last, nullptr) << "turn " << +before.turn << ", nation " << nation << ": the guest's map was not "
                             << "redrawn when the flags of " << acted << " acted parties were cleared" << game.Describe();
    EXPECT_EQ(last->acted[(size_t)nation], 0) << "turn " << +before.turn << ", nation " << nation
                                              << ": the guest's last redraw still showed acted parties";
  }
  EXPECT_TRUE(seen.count(guestNation)) << "the guest never ended its own phase with acted parties" << game.Describe();
  EXPECT_GE(seen.size(), 2u) << "the host's phase message never ended a phase with acted parties at the guest"
                             << game.Describe();
}

}  // namespace
