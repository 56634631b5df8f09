// The fixed random sequence: its values, wrap-around and rewind, and the stray shots it decides.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game/battle.h"
#include "graphics/fixed_random.h"

namespace {

TEST(FixedRandom, ThirtyOneCallsWrapToTheFirst) {
  const int expected[31] = {86, 40, 26, 12, 16, 98, 0,  11, 45, 39, 58, 11, 50, 28, 48, 3,
                            8,  9,  50, 89, 66, 54, 20, 11, 16, 64, 81, 13, 72, 65, 86};
  ResetFixedRandom();
  for (int i = 0; i < 31; ++i) EXPECT_EQ(NextFixedRandom(), expected[i]) << "call " << i + 1;
  EXPECT_EQ(GetFixedRandomIndex(), 1);
}

TEST(FixedRandom, ResetRewinds) {
  ResetFixedRandom();
  NextFixedRandom();
  NextFixedRandom();
  ResetFixedRandom();
  EXPECT_EQ(GetFixedRandomIndex(), 0);
  EXPECT_EQ(NextFixedRandom(), 86);
}

// Six of the 30 values (12, 0, 48, 66, 54, 72, at calls 4, 7, 15, 21, 22 and 29) are multiples
// of 6: a long shot strays in about one battle of six, and on exactly those draws.
TEST(FixedRandom, AShotStraysOnTheMultiplesOfSix) {
  const int strays[] = {4, 7, 15, 21, 22, 29};
  std::vector<int> seen;
  ResetFixedRandom();
  for (int call = 1; call <= 30; ++call)
    if (ShotDeviates()) seen.push_back(call);
  EXPECT_EQ(seen, std::vector<int>(std::begin(strays), std::end(strays)));
  // The stray's direction is the next value mod 6: 86 gives 2, then 40 gives 4.
  ResetFixedRandom();
  u8 x = 10, y = 10;
  PickDeviationHex(&x, &y);  // order A direction 2 from an even row: NE, (10, 9)
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 9);
  PickDeviationHex(&x, &y);  // direction 4 from an odd row: W, (9, 9)
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, 9);
}

}  // namespace
