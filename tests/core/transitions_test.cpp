// The cell transition: how many steps a grid takes, that every cell arrives, that the key byte
// never does, and that cells past the picture are clipped.
#include <gtest/gtest.h>

#include "graphics/dib_bitmap.h"
#include "graphics/transitions.h"

namespace {

DibColor g_colours[256] = {};

// A top-down bitmap whose pixel (x, y) is `value(x, y)`.
template <typename F>
void Fill(DibBitmap* bitmap, F value) {
  for (int y = 0; y < bitmap->GetHeight(); y++)
    for (int x = 0; x < bitmap->GetWidth(); x++) *bitmap->GetPixelAddress(x, y) = (uint8_t)value(x, y);
}

int CountEqual(DibBitmap* a, DibBitmap* b) {
  int n = 0;
  for (int y = 0; y < a->GetHeight(); y++)
    for (int x = 0; x < a->GetWidth(); x++) n += *a->GetPixelAddress(x, y) == *b->GetPixelAddress(x, y);
  return n;
}

TEST(TransitionsTest, EightBySixInStepsOfTwoAndThreeTakesSixCallsAndCopiesEveryCell) {
  DibBitmap destination(nullptr, 80, -60, g_colours), source(nullptr, 80, -60, g_colours);
  Fill(&source, [](int x, int y) { return 1 + (x + y) % 200; });
  InitTransition(nullptr, &destination, &source, 10, 5, 8, 6, 2, 3);
  std::vector<int> results;
  std::vector<int> arrived;
  for (int i = 0; i < 6; i++) {
    results.push_back(StepInterleaveTransition(nullptr));
    arrived.push_back(CountEqual(&destination, &source));
  }
  EXPECT_EQ(results, (std::vector<int>{1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(GetTransitionState()->cellWidth, 10);
  EXPECT_EQ(GetTransitionState()->cellHeight, 10);
  for (int i = 1; i < 6; i++) EXPECT_GT(arrived[i], arrived[i - 1]);
  EXPECT_EQ(arrived.back(), 80 * 60);
}

TEST(TransitionsTest, TheKeyByteNeverReachesTheDestination) {
  DibBitmap destination(nullptr, 40, -40, g_colours), source(nullptr, 40, -40, g_colours);
  Fill(&destination, [](int, int) { return 7; });
  Fill(&source, [](int x, int) { return x % 2 ? 250 : 9; });
  InitTransition(nullptr, &destination, &source, 0, 0, 4, 4, 2, 2);
  while (StepInterleaveTransition(nullptr)) {
  }
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 40; x++) EXPECT_EQ(*destination.GetPixelAddress(x, y), x % 2 ? 7 : 9) << x << "," << y;
}

TEST(TransitionsTest, OnePixelCellsOfTheOpeningTakeEightSteps) {
  DibBitmap destination(nullptr, 640, -480, g_colours), source(nullptr, 640, -480, g_colours);
  Fill(&source, [](int, int) { return 3; });
  InitTransition(nullptr, &destination, &source, 10, 5, 640, 480, 2, 4);
  int steps = 1;
  while (StepInterleaveTransition(nullptr)) steps++;
  EXPECT_EQ(steps, 8);
  EXPECT_EQ(CountEqual(&destination, &source), 640 * 480);
}

TEST(TransitionsTest, AnEmptyGridCopiesNothingAndEnds) {
  DibBitmap destination(nullptr, 8, -8, g_colours), source(nullptr, 8, -8, g_colours);
  InitTransition(nullptr, &destination, &source, 0, 0, 0, 4, 2, 2);
  EXPECT_EQ(StepInterleaveTransition(nullptr), 0);
  InitTransition(nullptr, &destination, nullptr, 0, 0, 4, 4, 2, 2);
  EXPECT_EQ(StepInterleaveTransition(nullptr), 0);
}

}  // namespace
