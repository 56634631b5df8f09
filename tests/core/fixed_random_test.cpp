// The fixed random sequence: its values, wrap-around and rewind.
#include <gtest/gtest.h>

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

// Six of the 30 values (12, 0, 48, 66, 54, 72) are multiples of 6: a long shot strays in about
// one battle of six.
TEST(FixedRandom, AboutOneInSixIsAMultipleOfSix) {
  int count = 0;
  for (int v : FixedRandomTable) count += v % 6 == 0;
  EXPECT_EQ(count, 6);
}

}  // namespace
