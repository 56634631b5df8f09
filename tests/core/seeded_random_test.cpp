// The seeded generator and the play-mode choice of the rules' random draws.
#include <gtest/gtest.h>

#include "game/game_random.h"
#include "game/game_tables.h"
#include "network/play_mode.h"
#include "support/seeded_random.h"

namespace {

// Pins the random draws to exact numbers. A draw steps a 32-bit state by state * 214013 + 2531011
// and returns its bits 16 to 30; the shared and the local state step separately, and the play mode
// decides which one RandomDraw and RandomPercent use. The states outlast a test, so each test
// seeds before drawing.
struct SeedCase {
  uint32_t seed;
  int first[3];
};

TEST(SeededRandom, KnownSequences) {
  const SeedCase cases[] = {
      {1, {41, 18467, 6334}},
      {0, {38, 7719, 21238}},
  };
  for (const SeedCase& c : cases) {
    EXPECT_EQ(SetRandomSeed(c.seed), c.seed);
    for (int expected : c.first) EXPECT_EQ(NextRandom(), expected) << "seed " << c.seed;
  }
}

TEST(SeededRandom, TopBitSeedIsUnsignedAndResultsStayIn15Bits) {
  SetRandomSeed(0x80000001u);
  uint32_t state = 0x80000001u;
  for (int i = 0; i < 1000; ++i) {
    int r = NextRandom();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 32767);
    state = state * 214013u + 2531011u;
    ASSERT_EQ(r, (int)((state >> 16) & 0x7FFF));
  }
  EXPECT_EQ(GetRandomSeed(), state);
}

TEST(SeededRandom, LocalStateIsSeparateFromTheSharedState) {
  SetRandomSeed(1);
  SetLocalRandomSeed(1);
  EXPECT_EQ(NextLocalRandom(), 41);
  EXPECT_EQ(NextLocalRandom(), 18467);
  EXPECT_EQ(NextRandom(), 41);  // untouched by the local draws
  // Two steps from seed 1, multiplied out: (1 * a + c) * a + c, wrapping at 32 bits.
  EXPECT_EQ(GetLocalRandomSeed(), 1u * 214013u * 214013u + 2531011u * 214013u + 2531011u);
}

TEST(GameRandom, PlayModePicksTheState) {
  ASSERT_EQ(AllocGameData(), 1);
  SetLocalGame(1);
  SetRandomSeed(1);
  SetLocalRandomSeed(0);
  EXPECT_EQ(RandomDraw(), 38);       // local state, seed 0
  EXPECT_EQ(RandomPercent(), 7719 % 100);
  SetLocalGame(0);
  EXPECT_EQ(RandomDraw(), 41);       // shared state, seed 1
  // 67, the shared state's second draw: the two local draws above did not advance it.
  EXPECT_EQ(RandomPercent(), 18467 % 100);
  SetLocalGame(1);
  FreeGameData();
}

}  // namespace
