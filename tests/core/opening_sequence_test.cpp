// The opening's states over synthetic pictures: the state timeline left alone, the wipe of the
// first credit, the credit lines drawn at their places, the accent colours, and a folder without
// pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/opening_sequence.h"
#include "graphics/dib_bitmap.h"
#include "graphics/game_palette.h"
#include "graphics/message_boxes.h"
#include "tests/core/bmp_test_util.h"
#include "tests/core/test_support.h"

namespace {

DibColor g_colours[256] = {};

struct Drawn {
  int x, y;
  std::string text;
};
std::vector<Drawn> g_drawn;
int g_presented = 0;

void RecordText(WindowRef, DibBitmap*, int x, int y, const char* text) { g_drawn.push_back({x, y, text}); }
void RecordPresent(WindowRef, DibBitmap*, const DibColor*) { g_presented++; }

DibBitmap* Picture(int value) {
  DibBitmap* bitmap = new DibBitmap(nullptr, kOpeningWidth, -kOpeningHeight, g_colours);
  for (int y = 0; y < kOpeningHeight; y++)
    for (int x = 0; x < kOpeningWidth; x++) *bitmap->GetPixelAddress(x, y) = (uint8_t)value;
  return bitmap;
}

class OpeningSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_drawn.clear();
    g_presented = 0;
    OpeningPictures* p = GetOpeningPictures();
    p->back = Picture(0);
    p->second = Picture(0);
    for (int i = 0; i < kOpeningSlotCount; i++) p->slots[i] = Picture(20 + i);
    p->canvas = Picture(0);
    static const OpeningHooks hooks = {RecordText, RecordPresent};
    SetOpeningHooks(&hooks);
    ResetOpeningState(&state_, 34);
  }
  void TearDown() override {
    FreeOpeningPictures();
    SetOpeningHooks(nullptr);
  }
  // Steps until the state changes; returns the ticks it took.
  int RunState() {
    int from = state_.state, ticks = 0;
    while (state_.state == from && ticks < 1000) {
      EXPECT_EQ(StepOpeningSequence(nullptr, &state_), 1);
      ticks++;
    }
    return ticks;
  }
  OpeningState state_;
};

TEST_F(OpeningSequenceTest, TheFirstStatesTakeTheirTicks) {
  // 0 waits until tick 11, 1 until 61, 2 wipes the logo (241 / 34 -> 8 ticks), 3 passes 80,
  // 4 passes 20, 5 wipes from the top: 15 x 34 >= 480 completes at tick 15.
  const int expected[] = {12, 62, 9, 82, 22, 16, 62};
  for (int i = 0; i < 7; i++) EXPECT_EQ(RunState(), expected[i]) << "state " << i;
  EXPECT_EQ(state_.state, 7);
}

TEST_F(OpeningSequenceTest, TheTopWipeEndsWithTheOverlayOnTheBackBuffer) {
  while (state_.state < 5) StepOpeningSequence(nullptr, &state_);
  DibBitmap* back = GetOpeningPictures()->back;
  EXPECT_EQ(*back->GetPixelAddress(5, 5), 21);  // the base picture (slot 1)
  for (int i = 0; i < 3; i++) StepOpeningSequence(nullptr, &state_);  // ticks 0-2: 68 rows
  EXPECT_EQ(*back->GetPixelAddress(5, 67), 22);   // credit 0's overlay, slot 2
  EXPECT_EQ(*back->GetPixelAddress(5, 68), 21);
  RunState();
  EXPECT_EQ(state_.state, 6);
  EXPECT_EQ(*back->GetPixelAddress(600, 470), 22);
}

TEST_F(OpeningSequenceTest, LeftAloneItStopsOnTheClosingScreenAndWaits) {
  int guard = 0;
  while (state_.state < 59 && guard++ < 20000) StepOpeningSequence(nullptr, &state_);
  ASSERT_EQ(state_.state, 59);
  for (int i = 0; i < 500; i++) EXPECT_EQ(StepOpeningSequence(nullptr, &state_), 1);
  EXPECT_EQ(state_.state, 59);
  EXPECT_EQ(state_.pictureIndex, 7);
  EXPECT_GT(g_presented, 1000);
  // Every role was drawn, the two-page credits twice, and the closing line once at its place.
  int roles = 0, closing = 0;
  for (const Drawn& d : g_drawn) {
    roles += d.text == "プログラム" || d.text == "テスト/チェック";
    closing += d.x == 174 && d.y == 284;
  }
  EXPECT_GE(roles, 4);
  EXPECT_EQ(closing, 1);
}

TEST_F(OpeningSequenceTest, CreditLinesSitWhereTheyBelong) {
  OpeningTextLine lines[5];
  ASSERT_EQ(GetOpeningCreditLines(0, 0, lines, 5), 1);
  EXPECT_EQ(lines[0].x, 246);
  EXPECT_STREQ(lines[0].text, "原案");
  ASSERT_EQ(GetOpeningCreditLines(0, 1, lines, 5), 1);  // the name joins the role's line
  EXPECT_EQ(std::string(lines[0].text).rfind("原案  ", 0), 0u);
  ASSERT_EQ(GetOpeningCreditLines(1, 1, lines, 5), 4);
  EXPECT_EQ(lines[3].x, 328);
  EXPECT_EQ(lines[3].y, 262);
  ASSERT_EQ(GetOpeningCreditLines(5, 2, lines, 5), 5);
  EXPECT_EQ(lines[4].y, 256 + 30 * 3);
  EXPECT_EQ(GetOpeningCreditLines(2, 2, lines, 5), 1);
  EXPECT_EQ(GetOpeningCreditLines(8, 0, lines, 5), 0);
}

TEST_F(OpeningSequenceTest, AccentColoursFollowThePicture) {
  DibColor accent[4];
  GetOpeningAccentSet(1, accent);  // set 4
  EXPECT_EQ(accent[0].red, 255);
  EXPECT_EQ(accent[0].green, 224);
  EXPECT_EQ(accent[0].blue, 96);
  GetOpeningAccentSet(4, accent);  // set 2
  EXPECT_EQ(accent[3].green, 128);
  EXPECT_EQ(accent[3].blue, 96);
  StepOpeningSequence(nullptr, &state_);
  EXPECT_EQ(GetGameColorTable()[11].red, 128);  // picture 0, set 0
  EXPECT_EQ(GetGameColorTable()[14].green, 148);
}

TEST(OpeningFolderTest, AFolderWithoutPicturesDoesNotPlay) {
  EXPECT_EQ(HaveOpeningPictures(""), 0);
  EXPECT_EQ(HaveOpeningPictures("/nonexistent/oz2open/"), 0);
  EXPECT_EQ(LoadOpeningPictures(nullptr, "/nonexistent/oz2open/"), 0);
  EXPECT_FALSE(GetOpeningPictures()->slots[3]->IsValid());  // empty, and no box
  FreeOpeningPictures();
  EXPECT_EQ(GetOpeningPictures()->back, nullptr);
}

// Damaged pictures load as empty ones and never show a box: without a readable first picture
// the opening does not play; a damaged later one leaves only its slot empty.
TEST(OpeningFolderTest, DamagedPicturesShowNoBox) {
  BmpRecipe recipe;
  recipe.width = kOpeningWidth;
  recipe.height = kOpeningHeight;
  const std::string good = MakeBmpBytes(recipe);
  const std::string damaged = good.substr(0, 60);  // the header promises pixels that are not there
  struct Case {
    const char* name;
    std::string logo, later;
    int plays;
    bool logoValid, laterValid;
  } cases[] = {
      {"damaged first picture", damaged, good, 0, false, true},
      {"damaged later picture", good, damaged, 1, true, false},
      {"nonsense first picture", "BM not a picture", good, 0, false, true},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("oz2open/logo_00.bmp", c.logo);
    folder.Write("oz2open/03.bmp", c.later);
    const std::string path = folder.Path("oz2open/");
    ClearRecordedMessageBoxes();
    EXPECT_EQ(HaveOpeningPictures(path.c_str()), 1) << c.name;
    EXPECT_EQ(LoadOpeningPictures(nullptr, path.c_str()), c.plays) << c.name;
    EXPECT_TRUE(GetRecordedMessageBoxes().empty()) << c.name << ": " << GetRecordedMessageBoxes().size() << " boxes";
    EXPECT_EQ(GetOpeningPictures()->slots[0]->IsValid() != 0, c.logoValid) << c.name;
    EXPECT_EQ(GetOpeningPictures()->slots[4]->IsValid() != 0, c.laterValid) << c.name << " (03.bmp)";
    FreeOpeningPictures();
  }
}

// The clock gives one tick for each 50 ms since the pictures began, catches up late ones (at most
// ten at a time, a longer stall dropped), and none ahead of time.
TEST(OpeningClockTest, TicksFollowTheTime) {
  struct Step {
    uint32_t at;  // milliseconds after the start
    int ticks;    // ticks to run then
  } steps[] = {
      {20, 0},     // before the first is due
      {49, 1},     // on time, a little early
      {60, 0},     // a second message in the same tick
      {101, 1},    // on time
      {260, 3},    // late: ticks 3, 4 and 5 caught up
      {270, 0},
      {2000, 10},  // a long stall: ten now, the rest dropped
      {2050, 1},   // and on from there
      {2060, 0},
  };
  for (uint32_t start : {1000u, 0xFFFFFF00u}) {  // also across the tick counter's wrap
    OpeningClock clock;
    StartOpeningClock(&clock, start);
    for (const Step& step : steps)
      EXPECT_EQ(TakeOpeningTicks(&clock, start + step.at), step.ticks) << "at " << step.at << " ms from " << start;
  }
}

}  // namespace
