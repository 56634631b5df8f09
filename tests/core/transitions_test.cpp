// The cell transitions: how many steps a grid takes, that every cell arrives, that the key byte
// never does, that cells past the picture are clipped; each timed effect's and the zoom's first,
// middle and last frame against a drawn reference, at an offset and with the key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/dib_bitmap.h"
#include "graphics/transitions.h"

namespace {

// The tests compare pixel bytes, never colours, so an all-black table serves for all bitmaps.
DibColor g_colours[256] = {};

// A top-down bitmap whose pixel (x, y) is `value(x, y)`.
template <typename F>
void Fill(DibBitmap* bitmap, F value) {
  // Goes through GetPixelAddress pixel by pixel, so no test depends on the row order or the
  // padding of the bitmap's memory.
  for (int y = 0; y < bitmap->GetHeight(); y++)
    for (int x = 0; x < bitmap->GetWidth(); x++) *bitmap->GetPixelAddress(x, y) = (uint8_t)value(x, y);
}

// The size is taken from `a`, so `b` must be at least as large.
int CountEqual(DibBitmap* a, DibBitmap* b) {
  int n = 0;
  for (int y = 0; y < a->GetHeight(); y++)
    for (int x = 0; x < a->GetWidth(); x++) n += *a->GetPixelAddress(x, y) == *b->GetPixelAddress(x, y);
  return n;
}

// Cells are revealed in groups, one per place in a block of 2 by 3 cells, so 2 * 3 = 6 calls are
// needed. The last call copies its group and returns 0 in the same step. Cells measure 80 / 8 = 10
// by 60 / 6 = 10 pixels.
TEST(TransitionsTest, EightBySixInStepsOfTwoAndThreeTakesSixCallsAndCopiesEveryCell) {
  DibBitmap destination(nullptr, 80, -60, g_colours), source(nullptr, 80, -60, g_colours);
  // x + y is at most 79 + 59 = 138, so the values run from 1 to 139 and never meet the key byte
  // 250, which would be left out of the copy.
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
  // Each call must bring new cells; a group repeated by mistake would leave the count unchanged.
  for (int i = 1; i < 6; i++) EXPECT_GT(arrived[i], arrived[i - 1]);
  EXPECT_EQ(arrived.back(), 80 * 60);
}

TEST(TransitionsTest, TheKeyByteNeverReachesTheDestination) {
  DibBitmap destination(nullptr, 40, -40, g_colours), source(nullptr, 40, -40, g_colours);
  Fill(&destination, [](int, int) { return 7; });
  // Every odd column holds the key byte 250. Those pixels must keep the destination's 7 while
  // their neighbours in the same cell are copied, so the key is tested per pixel and not per cell.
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
  // Counting starts at 1 because the final call returns 0 and so never runs the loop's body,
  // although it copies the last group. The expected count is 2 * 4 = 8.
  int steps = 1;
  while (StepInterleaveTransition(nullptr)) steps++;
  EXPECT_EQ(steps, 8);
  EXPECT_EQ(CountEqual(&destination, &source), 640 * 480);
}

// A cell's size is the picture's size divided by the grid's, so a grid of 0 columns must be caught
// before that division. A missing source ends the transition in the same way.
TEST(TransitionsTest, AnEmptyGridCopiesNothingAndEnds) {
  DibBitmap destination(nullptr, 8, -8, g_colours), source(nullptr, 8, -8, g_colours);
  InitTransition(nullptr, &destination, &source, 0, 0, 0, 4, 2, 2);
  EXPECT_EQ(StepInterleaveTransition(nullptr), 0);
  InitTransition(nullptr, &destination, nullptr, 0, 0, 4, 4, 2, 2);
  EXPECT_EQ(StepInterleaveTransition(nullptr), 0);
}

// ---- the timed effects and the zoom ----

// Pictures as text: a pixel's value is its character ('.' the old picture's).
typedef std::vector<std::string> Picture;

// The picture needs at least as many rows and characters as the bitmap has pixels, since nothing
// here checks its size.
void Paint(DibBitmap* bitmap, const Picture& rows) {
  for (int y = 0; y < bitmap->GetHeight(); y++)
    for (int x = 0; x < bitmap->GetWidth(); x++) *bitmap->GetPixelAddress(x, y) = (uint8_t)rows[y][x];
}

// The reverse of Paint: reads the bitmap back into text, so that a frame can be compared with a
// drawn one.
Picture Frame(const DibBitmap& bitmap) {
  Picture rows;
  for (int y = 0; y < bitmap.GetHeight(); y++) {
    std::string row;
    for (int x = 0; x < bitmap.GetWidth(); x++) row += (char)*bitmap.GetPixelAddress(x, y);
    rows.push_back(row);
  }
  return rows;
}

// Each row starts on a new line, so a failed comparison prints both frames as pictures, one above
// the other.
std::string Show(const Picture& rows) {
  std::string text;
  for (const std::string& row : rows) text += "\n" + row;
  return text;
}

Picture Filled(int width, int height, char c) { return Picture((size_t)height, std::string((size_t)width, c)); }

// The size of `source` also sets the size of both bitmaps. `ticks` is the number of calls up to
// and including the one that returns 0, and `middle` counts from 0, so 1 means the frame after the
// second call.
struct EffectCase {
  const char* name;
  int effect;  // 1-6, or 0 for the zoom
  int columns, rows, columnStep, rowStep;
  Picture source;
  int ticks;
  Picture first;
  int middle;  // the tick whose frame is `halfway`
  Picture halfway;
};

// One step of the case's effect.
int Step(int effect) { return effect ? StepTransitionEffect(effect) : StepZoomTransition(nullptr); }

TEST(TransitionsTest, EachEffectsFirstMiddleAndLastFrame) {
  // Every bar has its own letter, so a frame of the slide shows which source row has landed where.
  // A plain fill would hide a wrong row.
  const Picture bars = {"aaaaaa", "bbbbbb", "cccccc", "dddddd"};
  // No character occurs twice, so each pixel of a scaled frame tells exactly which source pixel it
  // was taken from.
  const Picture letters = {"abcdefgh", "ijklmnop", "qrstuvwx", "yzABCDEF"};
  // Tick counts follow from the grid. The rectangle gains a cell on each side per tick: 2, 4, then
  // 6 columns. The slide takes 4 ticks in and 2 for each of two bounces, 8 in all. The interleave
  // has 2 * 2 groups. Widening strips are 1, 3 and 6 columns wide, each tick adding one more than
  // the last.
  const EffectCase cases[] = {
      {"growing rectangle", kTransitionGrowingRect, 6, 4, 1, 1, Filled(6, 4, '#'), 3,
       {"......", "..##..", "..##..", "......"}, 1, {".####.", ".####.", ".####.", ".####."}},
      {"rows from the top", kTransitionRowsFromTop, 4, 4, 1, 1, Filled(4, 4, '#'), 4,
       {"####", "....", "....", "...."}, 1, {"####", "####", "....", "...."}},
      // In from above a row a tick, then a bounce of a row up and back, twice.
      {"slide and bounce", kTransitionSlideBounce, 6, 4, 1, 1, bars, 8,
       {"dddddd", "......", "......", "......"}, 4, {"bbbbbb", "cccccc", "dddddd", "......"}},
      {"interleaved reveal", kTransitionInterleave, 4, 2, 2, 2, Filled(4, 2, '#'), 4,
       {"#.#.", "...."}, 1, {"#.#.", "#.#."}},
      {"strips", kTransitionStrips, 6, 2, 3, 1, Filled(6, 2, '#'), 3,
       {"#..#..", "#..#.."}, 1, {"##.##.", "##.##."}},
      {"widening strips", kTransitionWideningStrips, 12, 1, 6, 1, Filled(12, 1, '#'), 3,
       {"#.....#....."}, 1, {"###...###..."}},
      // Scaled to a quarter, a half, three quarters and the whole, centred.
      {"zoom", 0, 8, 4, 4, 1, letters, 4,
       {"........", "...ae...", "........", "........"}, 1, {"........", "..aceg..", "..qsuw..", "........"}},
  };
  // The zoom's half step draws 4 by 2 pixels at ((8 - 4) / 2, (4 - 2) / 2) = (2, 1) and takes
  // every second column and row, hence "aceg" over "qsuw".
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int width = (int)c.source[0].size(), height = (int)c.source.size();
    DibBitmap destination(nullptr, width, -height, g_colours), source(nullptr, width, -height, g_colours);
    Paint(&destination, Filled(width, height, '.'));
    Paint(&source, c.source);
    SetTransitionImages(&destination, &source, c.columns, c.rows, c.columnStep, c.rowStep);
    // Effect 0 stands for the zoom in this table only; it has a stepping function of its own and
    // no number to ask a tick count for.
    if (c.effect) {
      EXPECT_EQ(CountTransitionTicks(c.effect), c.ticks);
    }
    std::vector<int> results;
    for (int tick = 0; tick < c.ticks; tick++) {
      results.push_back(Step(c.effect));
      if (tick == 0) {
        EXPECT_EQ(Show(Frame(destination)), Show(c.first)) << "first";
      }
      if (tick == c.middle) {
        EXPECT_EQ(Show(Frame(destination)), Show(c.halfway)) << "middle";
      }
    }
    EXPECT_EQ(Show(Frame(destination)), Show(c.source)) << "last";
    // Every call but the last returns 1. The last one returns 0 and has already completed the
    // picture.
    std::vector<int> expected((size_t)c.ticks, 1);
    expected.back() = 0;
    EXPECT_EQ(results, expected);
    // One call too many must neither restart the effect nor touch the finished picture.
    EXPECT_EQ(Step(c.effect), 0) << "a finished effect stays finished";
    EXPECT_EQ(Show(Frame(destination)), Show(c.source));
  }
}

TEST(TransitionsTest, SlideAndZoomMiddleFramesOfTheThreeSteps) {
  // The zoom's three-quarter step and the slide at its place before the bounces.
  DibBitmap destination(nullptr, 8, -4, g_colours), source(nullptr, 8, -4, g_colours);
  Paint(&destination, Filled(8, 4, '.'));
  Paint(&source, {"abcdefgh", "ijklmnop", "qrstuvwx", "yzABCDEF"});
  SetTransitionImages(&destination, &source, 8, 4, 4, 1);
  for (int i = 0; i < 3; i++) StepZoomTransition(nullptr);
  // Three quarters of 8 by 4 is 6 by 3. Column x comes from x * 8 / 6, rounded down, so 0, 1, 2,
  // 4, 5, 6 are taken and d and h drop out. The rows are 0, 1 and 2. The spare row goes below, as
  // (4 - 3) / 2 is 0.
  EXPECT_EQ(Show(Frame(destination)), Show({".abcefg.", ".ijkmno.", ".qrsuvw.", "........"}));
  // Start again from the old picture, or the zoom's last frame would show in the rows the slide
  // has not yet covered.
  Paint(&destination, Filled(8, 4, '.'));
  SetTransitionImages(&destination, &source, 8, 4, 1, 1);
  std::vector<Picture> frames;
  while (StepTransitionEffect(kTransitionSlideBounce)) frames.push_back(Frame(destination));
  ASSERT_EQ(frames.size(), 7u);  // 8 ticks: four down, one up and back, one up and back
  EXPECT_EQ(Show(frames[3]), Show(Frame(source))) << "at its place after four ticks";
  EXPECT_EQ(Show(frames[5]), Show(Frame(source))) << "back after the first bounce";
}

// At an offset the effect changes the source's place only; the key byte shows the old picture.
TEST(TransitionsTest, EveryEffectKeepsToItsPlaceAndLetsTheKeyThrough) {
  const Picture old = Filled(10, 6, '.');
  const Picture source = {"#K#K#K", "######", "#K#K#K", "######"};
  // The 6 by 4 source lands at column 2, row 1 of a 10 by 6 bitmap, which leaves a border of old
  // picture on all four sides. A dot inside the figure is a key pixel, a dot outside it lies
  // beyond the effect's place.
  const Picture result = {"..........", "..#.#.#...", "..######..", "..#.#.#...", "..######..", ".........."};
  // Effect 0 is the zoom, through Step, so all seven ways of drawing must end in the same picture.
  for (int effect = 0; effect <= kTransitionWideningStrips; effect++) {
    SCOPED_TRACE(effect);
    DibBitmap destination(nullptr, 10, -6, g_colours), picture(nullptr, 6, -4, g_colours);
    Paint(&destination, old);
    Paint(&picture, source);
    for (int y = 0; y < 4; y++)
      for (int x = 0; x < 6; x++)
        if (source[y][x] == 'K') *picture.GetPixelAddress(x, y) = kTransitionDefaultKey;
    SetTransitionWithOffset(nullptr, &destination, &picture, 2, 1, 3, 2, 2, 2);
    int steps = 0;
    while (Step(effect) && steps < 100) steps++;
    EXPECT_EQ(Show(Frame(destination)), Show(result));
  }
}

// Each call must return 0 at once, since callers loop until they see it. Numbers outside 1 to 6
// are no effects, and a column step of 0 would leave the strips and the zoom without any width to
// advance by.
TEST(TransitionsTest, EffectsThatCannotRunStopAtOnce) {
  DibBitmap destination(nullptr, 8, -8, g_colours), source(nullptr, 8, -8, g_colours);
  SetTransitionImages(&destination, &source, 4, 4, 2, 2);
  EXPECT_EQ(StepTransitionEffect(0), 0);
  EXPECT_EQ(StepTransitionEffect(7), 0);
  EXPECT_EQ(CountTransitionTicks(7), 0);
  SetTransitionImages(&destination, &source, 4, 4, 0, 2);
  EXPECT_EQ(StepTransitionEffect(kTransitionStrips), 0);
  EXPECT_EQ(StepTransitionEffect(kTransitionWideningStrips), 0);
  EXPECT_EQ(StepZoomTransition(nullptr), 0);
  // 16 columns over 8 pixels give a cell width of 8 / 16 = 0, so no tick could ever cover
  // anything.
  SetTransitionImages(&destination, &source, 16, 4, 2, 2);  // cells narrower than a pixel
  EXPECT_EQ(StepTransitionEffect(kTransitionGrowingRect), 0);
  SetTransitionImages(&destination, nullptr, 4, 4, 2, 2);
  for (int effect = 1; effect <= 6; effect++) EXPECT_EQ(StepTransitionEffect(effect), 0) << effect;
  EXPECT_EQ(StepZoomTransition(nullptr), 0);
}

}  // namespace
