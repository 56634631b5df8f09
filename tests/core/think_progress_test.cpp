// The thinking progress window's rules: reports that close, repaint or change nothing, the
// animation frames, the bar, and who the line names (the computer, or a person's nation in
// auto-play).
#include <gtest/gtest.h>

#include <cstring>

#include "game/game_records.h"
#include "game/game_tables.h"
#include "think/think_progress.h"

namespace {

// The caption is built from the game header and the nation records, so each test gets freshly
// allocated tables and frees them afterwards.
class ThinkProgressTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(AllocGameData(), 1); }
  void TearDown() override { FreeGameData(); }
  // Sets the three things the caption depends on: whose turn it is, who controls that nation and
  // its name.
  void SetNation(int nation, int controller, const char* name) {
    GetGameHeader()->nationInCharge = (u8)nation;
    NationRecord* record = GetNation(nation);
    record->controller = (u8)controller;
    SetFieldText(record->name, sizeof record->name, name);
  }
};

TEST_F(ThinkProgressTest, ReportsRepaintOnlyWhenTheValueChanges) {
  ThinkProgressState state;
  ResetThinkProgress(&state);
  struct Case {
    int percent;
    int mapViewShown;
    ThinkProgressAction action;
    int progress;
  };
  // The cases share one state, so their order matters. 250 is stored as 100, hence the 100 after
  // it changes nothing. -7 is merely held to 0, while -1 is the closing report. A close, also one
  // caused by a hidden map view, stores 100 whatever was reported.
  const Case cases[] = {
      {0, 1, kThinkProgressNothing, 0},   {12, 1, kThinkProgressRepaint, 12}, {12, 1, kThinkProgressNothing, 12},
      {250, 1, kThinkProgressRepaint, 100}, {100, 1, kThinkProgressNothing, 100}, {-7, 1, kThinkProgressRepaint, 0},
      {40, 0, kThinkProgressClose, 100},  {-1, 1, kThinkProgressClose, 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApplyThinkProgress(&state, c.percent, c.mapViewShown), c.action) << c.percent;
    EXPECT_EQ(state.progress, c.progress) << c.percent;
  }
}

TEST_F(ThinkProgressTest, FramesWrapAndTheBarGrowsTwoPixelsAPercent) {
  // There are five frames, 0 to 4, so two steps from frame 3 pass the wrap. The bar's right edge
  // is 41 + 2 * percent: 37 gives 41 + 74 = 115, and 140 is held to 100, giving 241.
  ThinkProgressState state = {3, 50};
  NextThinkFrame(&state);
  EXPECT_EQ(state.frame, 4);
  NextThinkFrame(&state);
  EXPECT_EQ(state.frame, 0);
  EXPECT_EQ(GetThinkBarFillRight(0), 41);
  EXPECT_EQ(GetThinkBarFillRight(37), 115);
  EXPECT_EQ(GetThinkBarFillRight(100), 241);
  EXPECT_EQ(GetThinkBarFillRight(140), 241);
  char text[16];
  EXPECT_STREQ(FormatThinkProgressPercent(7, text, sizeof text), "  7%");
  EXPECT_STREQ(FormatThinkProgressPercent(100, text, sizeof text), "100%");
}

TEST_F(ThinkProgressTest, TheLineNamesTheComputerOrThePersonsNationInAutoPlay) {
  char text[80];
  SetNation(2, kControllerComputer, "レッド");
  EXPECT_STREQ(FormatThinkProgressCaption(text, sizeof text), "コンピュータ陣営思考中");
  SetNation(1, kControllerHuman, "ブルー");
  EXPECT_STREQ(FormatThinkProgressCaption(text, sizeof text), "ブルー陣営行動中");
  // Six bytes cannot hold the caption. A length below the buffer's size shows that the shortened
  // text still ends with its 0 inside the buffer.
  char small[6];
  FormatThinkProgressCaption(small, sizeof small);
  EXPECT_LT(strlen(small), sizeof small);
}

}  // namespace
