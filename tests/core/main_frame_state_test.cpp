// The main frame's portable state: the game title, the screen question, the label-hide flag
// and the game-over hand-over.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display/game_state.h"
#include "display/label_hide.h"
#include "display/screen_check.h"
#include "game/display_hooks.h"
#include "game/frame_hooks.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/turn_driver.h"
#include "graphics/message_boxes.h"
#include "graphics/string_table.h"
#include "support/sjis_text.h"

namespace {

// The frame flags and hooks are globals outside the game tables, so freeing the tables does not
// restore them; they are reset both before and after each test.
class GameTablesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFrameState();  // no hooks, no game over and no request left by a test before
    ASSERT_EQ(AllocGameData(), 1);
  }
  void TearDown() override {
    FreeGameData();
    ResetFrameState();
  }
  // TakeGameOverRequest is called for its side effect: taking a pending request removes it.
  // Clearing the flag alone is not relied on to do that.
  static void ResetFrameState() {
    SetDisplayHooks(nullptr);
    SetFrameHooks(nullptr);
    ClearGameOverFlag();
    TakeGameOverRequest();
    SetGameRunState(0);
  }
  // The title field has a fixed size and no terminator when full, so strnlen limits the copy and
  // the memset keeps the tail of a longer earlier title from showing through.
  void SetMapTitle(const char* title) {
    GameHeader* h = GetGameHeader();
    memset(h->title, 0, sizeof h->title);
    memcpy(h->title, title, strnlen(title, sizeof h->title));
  }
};

// The text ends on a Shift-JIS character boundary.
bool EndsOnCharacter(const char* text) { return SjisFitLength(text, strlen(text)) == strlen(text); }

}  // namespace

// A new game shows the state text after the map title, a saved one the file name without its
// folders; both kinds of slash end a folder. The result 1 means that the whole title fitted.
TEST(GameTitle, ComposesMapTitleAndTail) {
  char out[kGameTitleSize];
  EXPECT_EQ(ComposeGameTitleText("北の大地", kGameFileNewGame, "新規ゲーム", "C:\\x\\a.ozg", out, sizeof out), 1);
  EXPECT_EQ(std::string(out), "北の大地 - 新規ゲーム");
  EXPECT_EQ(ComposeGameTitleText("北の大地", kGameFileSaved, "新規ゲーム", "C:\\games\\save\\第一戦.ozg", out, sizeof out), 1);
  EXPECT_EQ(std::string(out), "北の大地 - 第一戦.ozg");
  EXPECT_EQ(ComposeGameTitleText("Map", kGameFileSaved, "x", "Z:/tmp/b.ozg", out, sizeof out), 1);
  EXPECT_EQ(std::string(out), "Map - b.ozg");
  // "表" is 0x95 0x5C: its trail byte is not a folder separator.
  EXPECT_EQ(ComposeGameTitleText("M", kGameFileSaved, "x", "C:\\save\\表.ozg", out, sizeof out), 1);
  EXPECT_EQ(std::string(out), "M - 表.ozg");
}

// The title never overruns its 48 bytes and is cut on a character boundary.
TEST(GameTitle, LongTitlesAreCutOnACharacter) {
  const std::string longMap = "ああああああああああああああああ";  // 32 bytes
  struct Case {
    const char* name;
    int offset;  // an odd prefix moves the double-byte characters across the cut
  } cases[] = {{"even", 0}, {"odd", 1}};
  // The tail makes the title too long either way. Of the 47 usable bytes, the even map title and "
  // - " take 35 and leave 12, six whole characters; the odd one leaves 11, which would split the
  // sixth character, so the cut must fall one byte earlier.
  for (const Case& c : cases) {
    std::string map = std::string(c.offset, 'x') + longMap;
    // Eight bytes beyond the stated size are filled with '#', so a write just past the limit shows
    // up in the check of out[kGameTitleSize].
    char out[kGameTitleSize + 8];
    memset(out, '#', sizeof out);
    int fitted = ComposeGameTitleText(map.c_str(), kGameFileSaved, "", "C:\\s\\長い長い長いファイル名です.ozg", out,
                                      kGameTitleSize);
    EXPECT_EQ(fitted, 0) << c.name;
    EXPECT_LT(strlen(out), (size_t)kGameTitleSize) << c.name;
    EXPECT_TRUE(EndsOnCharacter(out)) << c.name;
    EXPECT_EQ(out[kGameTitleSize], '#') << c.name << ": nothing written past the buffer";
  }
}

// The blanks mix ASCII spaces with a full-width one, which is two bytes in Shift-JIS, so trimming
// has to step back by characters and not by single bytes.
TEST_F(GameTablesFixture, MapTitleLosesTrailingBlanks) {
  SetMapTitle("南部戦線  　 ");
  char out[40];
  GetMapTitle(out);
  EXPECT_EQ(std::string(out), "南部戦線");
  // A title that fills all 32 bytes has no terminating zero in the header.
  SetMapTitle("abcdefghijklmnopqrstuvwxyz012345");
  GetMapTitle(out);
  EXPECT_EQ(std::string(out), "abcdefghijklmnopqrstuvwxyz012345");
}

// The new-game title ignores the file path that is already set; the saved title takes its tail
// from it. The map title loses its trailing blank in both.
TEST_F(GameTablesFixture, ComposeGameTitleFromTheTables) {
  SetMapTitle("島嶼戦 ");
  ASSERT_EQ(SetGameFilePath("C:\\games\\save\\島嶼.ozg"), 1);
  ComposeGameTitle(kGameFileNewGame, GetGameTitle(), 0);
  EXPECT_EQ(std::string(GetGameTitle()), "島嶼戦 - 新規ゲーム");
  ComposeGameTitle(kGameFileSaved, GetGameTitle(), 1);
  EXPECT_EQ(std::string(GetGameTitle()), "島嶼戦 - 島嶼.ozg");
}

// Either dimension below 640 x 480 is enough to ask. No ends the start with 0 and Yes goes on with
// 1.
TEST(ScreenCheck, AsksOnlyOnASmallScreen) {
  EXPECT_EQ(IsScreenTooSmall(640, 480), 0);
  EXPECT_EQ(IsScreenTooSmall(640, 400), 1);
  EXPECT_EQ(IsScreenTooSmall(639, 480), 1);

  ClearRecordedMessageBoxes();
  EXPECT_EQ(CheckScreenSize(640, 480), 1);
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());

  SetHeadlessMessageBoxAnswer(kIdNo);
  EXPECT_EQ(CheckScreenSize(640, 400), 0);
  SetHeadlessMessageBoxAnswer(kIdYes);
  EXPECT_EQ(CheckScreenSize(640, 400), 1);
  // The canned answer is global, so it is put back before other tests show boxes.
  SetHeadlessMessageBoxAnswer(0);
  // Two boxes from the two calls at 640 x 400; the large enough screen added none.
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 2u);
  const RecordedMessageBox& box = GetRecordedMessageBoxes()[0];
  EXPECT_EQ(box.text, LoadStringLong(7)) << "the request for a larger screen is the text";
  EXPECT_EQ(box.caption, LoadStringLong(11)) << "the question is the caption";
  EXPECT_NE(box.caption.find("ゲームを続けますか"), std::string::npos);
  EXPECT_EQ(box.text.find("ゲームを続けますか"), std::string::npos);
  // The low four bits of a box type select the buttons; icon and other style bits lie above them.
  EXPECT_EQ(box.type & 0xF, (unsigned)kMbYesNo);
  EXPECT_EQ(std::string(GetStartupWarningText(0)), LoadStringLong(7));
}

namespace {
int g_redraws = 0;
void CountRedraw() { g_redraws++; }
}  // namespace

TEST(LabelHide, OneRedrawAtEachChange) {
  DisplayHooks hooks = {};
  hooks.redrawMapView = CountRedraw;
  SetDisplayHooks(&hooks);
  // Cleared before the counter is zeroed, so a redraw caused by the clearing itself would not be
  // counted.
  ClearLabelHideFlag();
  g_redraws = 0;
  EXPECT_EQ(UpdateLabelHideFlag(0), 0);
  for (int i = 0; i < 3; i++) UpdateLabelHideFlag(1);  // Shift held over three passes
  EXPECT_EQ(IsLabelHideKeyDown(), 1);
  EXPECT_EQ(g_redraws, 1);
  UpdateLabelHideFlag(0);
  UpdateLabelHideFlag(0);
  EXPECT_EQ(IsLabelHideKeyDown(), 0);
  EXPECT_EQ(g_redraws, 2);
  // hooks is a local of this test, so it is detached before it goes out of scope.
  SetDisplayHooks(nullptr);
}

// The request and the flag are separate: the first take uses up the request, so the loop acts on
// the end once, while the flag has to be lowered by ClearGameOverFlag.
TEST_F(GameTablesFixture, GameOverIsHandedToTheLoopOnce) {
  EXPECT_EQ(TakeGameOverRequest(), 0);
  EXPECT_EQ(CheckGameOverFlag(), 0);
  SetGameOverFlag();  // a guest learns the end from the host
  EXPECT_EQ(IsGameOverFlagSet(), 1);
  EXPECT_EQ(CheckGameOverFlag(), 1);
  EXPECT_EQ(TakeGameOverRequest(), 1);
  EXPECT_EQ(TakeGameOverRequest(), 0);
  ClearGameOverFlag();
  EXPECT_EQ(IsGameOverFlagSet(), 0);
  EXPECT_EQ(CheckGameOverFlag(), 0);
}

// Run state 2 alone does not open the game; the play flag is needed too. There is no fixture here,
// so the test puts the run state and file state back itself.
TEST(GameFlags, OpenNeedsRunStateAndPlayFlag) {
  SetGameRunState(2);
  EXPECT_EQ(IsGameOpen(), 0);
  EXPECT_EQ(SetGamePlayFlag(1), 0);
  EXPECT_EQ(IsGameOpen(), 1);
  ResetGameFlags();
  EXPECT_EQ(IsGameOpen(), 0);
  SetGameRunState(0);
  SetGameFileState(kGameFileNewGame);
  EXPECT_EQ(IsNewUnsavedGame(), 1);
  SetGameFileState(kGameFileSaved);
  EXPECT_EQ(IsNewUnsavedGame(), 0);
  SetGameFileState(kGameFileNone);
}
