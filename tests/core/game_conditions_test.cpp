// The conditions dialog's record: the limits and rules of OK as tables, the controller and level
// mapping both ways, alliances joined and left, the anthem button, the site table and the small
// picture's cells.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/game_conditions.h"
#include "game/game_tables.h"
#include "game/sound_hooks.h"
#include "game/turn_driver.h"
#include "graphics/dib_bitmap.h"
#include "graphics/message_boxes.h"
#include "network/play_mode.h"
#include "tests/core/new_game_fixture.h"

namespace {

// The hook functions append to this log in call order, so a test can compare a whole sequence of
// music calls at once. It lives at file scope because plain function hooks carry no state of their
// own. Nothing empties it between uses, so a test clears it before the calls it wants to judge.
std::vector<std::string> g_music;
void MusicStop() { g_music.push_back("stop"); }
void MusicNation() { g_music.push_back("nation"); }
void MusicStart() { g_music.push_back("start"); }
void MusicTheme() { g_music.push_back("theme"); }
void MusicThemeIfIdle() { g_music.push_back("theme-if-idle"); }
void MusicTrack(int track) { g_music.push_back("track " + std::to_string(track)); }

class GameConditionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    ClearRecordedMessageBoxes();
    SetLocalGame(1);
    FillSampleMapTables();
    // GREEN takes part as well in these tests: a third standing nation with a capital.
    GetNation(3)->controller = kControllerComputer;
    SiteRecord* green = GetSite(5);
    green->kind = kSiteCapital;
    green->owner = 3;
    green->x = green->y = 30;
    // The dialog's rows are filled from the nation and site tables, so GREEN's controller and
    // capital have to be in place before this call; set later, they would be missing from row 2.
    ASSERT_EQ(InitConditionDialogData(&data, 0, nullptr), 1);
    // A copy by value, not the pointer: a test may install its own hooks, and TearDown puts these
    // back so that no later test logs into g_music.
    savedSound = *GetSoundHooks();
  }
  void TearDown() override {
    SetSoundHooks(&savedSound);
    SetGameRunState(0);
    FreeGameData();
  }
  // The message the last refusal showed ("" when none).
  std::string LastMessage() {
    const auto& boxes = GetRecordedMessageBoxes();
    return boxes.empty() ? "" : boxes.back().text;
  }
  // Runs the dialog's OK check on the current rows. The recorded boxes are cleared first, so
  // LastMessage afterwards can only report a refusal from this very call and is empty when the
  // conditions were accepted.
  int Accepts() {
    ClearRecordedMessageBoxes();
    return CheckAndStoreConditions(&data, nullptr, nullptr);
  }
  ConditionDialogData data;
  SoundHooks savedSound;
};

// Both ends of each range are tried, and the values just outside them. The last case breaks both
// limits at once and expects the turn message, which fixes the order of the checks: turns before
// units.
TEST_F(GameConditionsTest, TurnAndUnitLimits) {
  struct Case {
    int turns, units;
    const char* refusal;  // null: accepted
  } cases[] = {
      {1, 1, nullptr},
      {100, 40, nullptr},
      {0, 20, "制限ターン数が1～100以外で設定されています。"},
      {101, 20, "制限ターン数が1～100以外で設定されています。"},
      {30, 0, "制限部隊数が1～40以外で設定されています。"},
      {30, 41, "制限部隊数が1～40以外で設定されています。"},
      {0, 0, "制限ターン数が1～100以外で設定されています。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.turns) + " turns, " + std::to_string(c.units) + " units");
    // Put back for each case because an accepted one stores its own limit. Without this, the 100
    // stored by the second case would still be in the header when the third expects to find 30
    // untouched.
    GetGameHeader()->turnLimit = 30;
    data.turnLimit = c.turns;
    data.unitLimit = (u8)c.units;
    EXPECT_EQ(Accepts(), c.refusal ? 0 : 1);
    EXPECT_EQ(LastMessage(), c.refusal ? c.refusal : "");
    if (c.refusal) {
      EXPECT_EQ(GetGameHeader()->turnLimit, 30) << "nothing stored";
      EXPECT_EQ(GetRecordedMessageBoxes().back().caption, "Orvanta");
    } else {
      EXPECT_EQ(GetGameHeader()->turnLimit, c.turns);
      EXPECT_EQ(GetGameHeader()->unitLimit, c.units);
    }
  }
}

// The mode decides the lower limit: funds of 0 are refused in mode 0 but accepted in mode 1. The
// upper limit of 9999999 holds in both, and both give the same message, which names 1 as the
// minimum even in mode 1.
TEST_F(GameConditionsTest, FundsByMode) {
  struct Case {
    int mode;
    s32 funds;
    bool accepted;
  } cases[] = {
      {0, 0, false}, {0, 1, true},       {0, 9999999, true}, {0, 10000000, false}, {0, -5, false},
      {1, 0, true},  {1, 9999999, true}, {1, -1, false},     {1, 10000000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + ": " + std::to_string(c.funds));
    data.startParameter = c.mode;
    data.rows[1].funds = c.funds;
    EXPECT_EQ(Accepts(), c.accepted ? 1 : 0);
    if (!c.accepted) {
      EXPECT_EQ(LastMessage(), "初期予算が1～9999999以外で設定されています。");
    }
  }
}

// A name counts as missing when it is empty or consists of blanks alone, half width, full width or
// a mixture. A single other character is enough, even behind a leading blank, as in the sixth
// case.
TEST_F(GameConditionsTest, NationNames) {
  struct Case {
    const char* name;
    bool accepted;
  } cases[] = {
      {"　　　　", false}, {"   ", false}, {"", false},  {"　 　", false},
      {"Ａ", true},        {"　赤", true},  {" x ", true}, {"ＲＥＤ国", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    strcpy(data.rows[0].name, c.name);
    EXPECT_EQ(Accepts(), c.accepted ? 1 : 0);
    if (!c.accepted) {
      EXPECT_EQ(LastMessage(), "国名称が設定されていません。");
    }
  }
}

// OK needs at least one person and at least two nations taking part. Two people without a computer
// will do, but three computers or one person alone will not, and all of these refusals share one
// message. YELLOW does not stand on this map and adds nobody.
TEST_F(GameConditionsTest, WhoTakesPart) {
  struct Case {
    u8 blue, red, green;
    bool accepted;
  } cases[] = {
      {kConditionHuman, kConditionComputer, kConditionComputer, true},
      {kConditionHuman, kConditionHuman, kConditionNotTakingPart, true},
      {kConditionHuman, kConditionNotTakingPart, kConditionNotTakingPart, false},  // one person alone
      {kConditionComputer, kConditionComputer, kConditionComputer, false},         // no person
      {kConditionNotTakingPart, kConditionNotTakingPart, kConditionNotTakingPart, false},
  };
  for (const Case& c : cases) {
    data.rows[0].controller = c.blue;
    data.rows[1].controller = c.red;
    data.rows[2].controller = c.green;
    EXPECT_EQ(Accepts(), c.accepted ? 1 : 0) << (int)c.blue << (int)c.red << (int)c.green;
    if (!c.accepted) {
      EXPECT_EQ(LastMessage(), "参加国が存在しません。");
    }
  }
}

TEST_F(GameConditionsTest, AlliancesJoinAndSplit) {
  // Each row starts allied with itself alone, its own bit being 1 << row: 1, 2, 4 and 8.
  for (int r = 0; r < 4; r++) EXPECT_EQ(data.rows[r].allianceBits, 1 << r);
  ChangeConditionAlliance(&data, 0, 1, 1);  // BLUE with RED
  EXPECT_EQ(data.rows[0].allianceBits, 0x03);
  EXPECT_EQ(data.rows[1].allianceBits, 0x03);
  // Joining merges whole alliances, not just the two rows named: RED brings BLUE along, so 0x03
  // and 0x04 become 0x07 in all three rows.
  ChangeConditionAlliance(&data, 1, 2, 1);  // RED with GREEN ties all three
  for (int r = 0; r < 3; r++) EXPECT_EQ(data.rows[r].allianceBits, 0x07) << r;
  EXPECT_EQ(data.rows[3].allianceBits, 0x08);
  // Everybody taking part in one alliance: nobody has an enemy.
  EXPECT_EQ(Accepts(), 0);
  EXPECT_EQ(LastMessage(), "敵国がありません。");
  // The second row named is the one that leaves. It falls back to its own bit 0x04, and that bit
  // is taken out of the others, so 0x07 becomes 0x03 for BLUE as well as RED. GREEN is then an
  // enemy and OK is accepted.
  ChangeConditionAlliance(&data, 1, 2, 0);  // GREEN leaves RED's alliance, and so BLUE's too
  EXPECT_EQ(data.rows[0].allianceBits, 0x03);
  EXPECT_EQ(data.rows[1].allianceBits, 0x03);
  EXPECT_EQ(data.rows[2].allianceBits, 0x04);
  EXPECT_EQ(Accepts(), 1);
  EXPECT_EQ(GetNation(1)->allianceBits, 0x03);
  EXPECT_EQ(GetNation(3)->allianceBits, 0x04);
}

TEST_F(GameConditionsTest, AlliedWithANationThatTakesNoPart) {
  // BLUE and RED both still take part and are not allied, so the number of nations and the
  // presence of an enemy are in order. The tie to GREEN is the one thing left to refuse.
  ChangeConditionAlliance(&data, 0, 2, 1);
  data.rows[2].controller = kConditionNotTakingPart;
  EXPECT_EQ(Accepts(), 0);
  EXPECT_EQ(LastMessage(), "不参戦の国と同盟を結んでいます。");
  // YELLOW is no nation of this map (not standing, never fallen).
  ChangeConditionAlliance(&data, 0, 2, 0);
  data.rows[2].controller = kConditionComputer;
  // The bit is set directly, on BLUE's side alone: row 0 goes from 0x01 to 0x09. The check
  // therefore has to catch a one-sided tie as well.
  data.rows[0].allianceBits |= 0x08;
  EXPECT_EQ(Accepts(), 0);
  EXPECT_EQ(LastMessage(), "不参戦の国と同盟を結んでいます。");
}

// Loading folds several controllers into one selection, and storing writes back the local game's
// value, so slot 3 returns as kControllerHuman. Levels 0 and 1 store as 2 and 3. A think level of
// 1 therefore does not survive the round trip: it loads as 0 and comes back as 2.
TEST_F(GameConditionsTest, ControllerAndLevelBothWays) {
  struct Case {
    u8 controller, thinkLevel;
    u8 selection, level;
    u8 storedController, storedLevel;
  } cases[] = {
      {kControllerComputer, 1, kConditionComputer, 0, kControllerComputer, 2},
      {kControllerComputer, 3, kConditionComputer, 1, kControllerComputer, 3},
      {kControllerHuman, 2, kConditionHuman, 0, kControllerHuman, 2},
      {kControllerLocalHuman, 2, kConditionHuman, 0, kControllerHuman, 2},
      {kControllerNetSlot3, 3, kConditionHuman, 1, kControllerHuman, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((int)c.controller);
    NationRecord* red = GetNation(2);
    red->controller = c.controller;
    red->thinkLevel = c.thinkLevel;
    ASSERT_EQ(LoadConditionCountryRow(&data, 1, 0, nullptr), 1);
    EXPECT_EQ(data.rows[1].controller, c.selection);
    EXPECT_EQ(data.rows[1].level, c.level);
    EXPECT_EQ(StoreConditionCountryRow(&data, 1, nullptr), 1);
    EXPECT_EQ(red->controller, c.storedController);
    EXPECT_EQ(red->thinkLevel, c.storedLevel);
  }
  data.rows[1].controller = kConditionNotTakingPart;
  StoreConditionCountryRow(&data, 1, nullptr);
  EXPECT_EQ(GetNation(2)->controller, kControllerNone1);
  // A network game: the person here plays slot 0 (controller 5); a row shortened to the
  // computer and "not taking part" counts its selection one higher.
  SetLocalGame(0);
  GetNation(2)->controller = kControllerComputer;
  data.rows[1].controller = kConditionHuman;
  StoreConditionCountryRow(&data, 1, nullptr);
  EXPECT_EQ(GetNation(2)->controller, kControllerNetSlot0);
  const u8 offsets[4] = {0, 1, 0, 0};
  data.rows[1].controller = 0;
  // The row's offset is added to the raw selection: 0 + 1 gives kConditionComputer. Storing has to
  // use the same offsets as reading, or the nation would get the controller of the entry before.
  EXPECT_EQ(GetConditionController(&data, 1, offsets), kConditionComputer);
  StoreConditionCountryRow(&data, 1, offsets);
  EXPECT_EQ(GetNation(2)->controller, kControllerComputer);
  SetLocalGame(1);
}

TEST_F(GameConditionsTest, ProductionTypesOfferedAndStored) {
  // Types 0 and 2 have weapons: both offered, RED's type 2 is the second entry.
  GetNation(2)->productionType = 2;
  // In mode 0 the chosen value is a position in the list of offered types, not the type itself.
  // With types 0 and 2 offered the list is {0, 2, kNoIndex}, so type 2 is position 1, and choosing
  // position 0 below stores type 0.
  ASSERT_EQ(LoadConditionCountryRow(&data, 1, 0, nullptr), 1);
  EXPECT_EQ(data.rows[1].offeredTypes[0], 0);
  EXPECT_EQ(data.rows[1].offeredTypes[1], 2);
  EXPECT_EQ(data.rows[1].offeredTypes[2], kNoIndex);
  EXPECT_EQ(data.rows[1].chosen, 1);
  data.rows[1].chosen = 0;
  StoreConditionCountryRow(&data, 1, nullptr);
  EXPECT_EQ(GetNation(2)->productionType, 0);
  EXPECT_STREQ(GetNation(2)->productionTypeName, "標準");
  // A type without weapons is not offered: a nation of that type cannot be loaded in mode 0.
  GetNation(2)->productionType = 5;
  EXPECT_EQ(LoadConditionCountryRow(&data, 1, 0, nullptr), 0);
  EXPECT_EQ(LastMessage(), "生産タイプが見つかりません。");
  // One row that cannot be loaded makes the whole dialog record fail.
  EXPECT_EQ(InitConditionDialogData(&data, 0, nullptr), 0);
  // Mode 1 keeps the type as it is.
  ASSERT_EQ(InitConditionDialogData(&data, 1, nullptr), 1);
  // In mode 1 the chosen value is the type number itself, so 5 is kept and stored unchanged
  // although mode 0 could not offer it.
  EXPECT_EQ(data.rows[1].chosen, 5);
  StoreConditionCountryRow(&data, 1, nullptr);
  EXPECT_EQ(GetNation(2)->productionType, 5);
  char name[kConditionNameSize];
  EXPECT_EQ(GetProductionTypeName(2, name), 1);
  EXPECT_STREQ(name, "空軍");
  EXPECT_EQ(GetProductionTypeName(5, name), 0);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(GetProductionTypeName(16, name), 0);
}

TEST_F(GameConditionsTest, RowsOfNationsThatDoNotStandAreLeftAlone) {
  // YELLOW takes no part: whatever its row says is neither checked nor stored.
  data.rows[3].funds = 0;
  data.rows[3].name[0] = 0;
  data.rows[3].controller = kConditionHuman;
  EXPECT_EQ(Accepts(), 1);
  EXPECT_EQ(GetNation(4)->controller, kControllerNone0);
  EXPECT_EQ((int)GetNation(4)->funds, 50000);
}

// Each row owns 12 consecutive control ids starting at 3012, so the row is (id - 3012) / 12: 3035
// gives 23 / 12 = 1. Ids outside 3012 to 3059 answer row 0, which a caller cannot tell from a real
// control of the first row.
TEST(GameConditionRows, RowOfAControl) {
  struct Case {
    int id, row;
  } cases[] = {{3012, 0}, {3023, 0}, {3024, 1}, {3035, 1}, {3036, 2}, {3047, 2},
               {3048, 3}, {3059, 3}, {3060, 0}, {1, 0},    {3001, 0}};
  for (const Case& c : cases) EXPECT_EQ(GetConditionRowOfControl(c.id), c.row) << c.id;
}

TEST_F(GameConditionsTest, AnthemButtonAndTheMusicAfterwards) {
  static const SoundHooks hooks = {nullptr, MusicStop, MusicNation, MusicStart, nullptr,
                                   nullptr, MusicTheme, MusicThemeIfIdle, MusicTrack};
  SetSoundHooks(&hooks);
  for (int r = 0; r < 4; r++) data.rows[r].anthem = (u8)r;
  g_music.clear();
  ToggleConditionAnthemPlay(&data, 1);  // RED's anthem plays
  ChangeConditionAnthem(&data, 1, 2);   // and follows the new choice
  ChangeConditionAnthem(&data, 0, 1);   // another row's choice changes no music
  ToggleConditionAnthemPlay(&data, 0);  // BLUE's instead
  ToggleConditionAnthemPlay(&data, 0);  // stopped: the theme if nothing plays
  // At most one anthem plays, so a new track follows a stop. The second "track 1" is BLUE's: its
  // choice was changed to 1 while RED's anthem was playing, and is heard once BLUE's own button is
  // pressed.
  const std::vector<std::string> expected = {"stop", "track 1", "stop", "track 2", "stop",
                                             "track 1", "stop", "theme-if-idle"};
  EXPECT_EQ(g_music, expected);
  for (const ConditionCountryRow& r : data.rows) EXPECT_EQ(r.anthemPlaying, 0);
  EXPECT_EQ(data.rows[1].anthem, 2);

  // The dialog's close plays the title theme, before a game and during one alike.
  for (int runState : {0, 2}) {
    SetGameRunState(runState);
    g_music.clear();
    FinishConditionMusic();
    EXPECT_EQ(g_music, std::vector<std::string>({"theme"})) << "run state " << runState;
  }
}

// Picture 0 gives -1 where there is nothing to draw, as for a city without an owner. Pictures 1
// and 2 share the terrain cells here, but picture 2 draws the city as plain 15 and shows parties
// instead. Party 45 is RED's because each nation has 40 slots: 45 / 40 = 1, the second nation.
TEST_F(GameConditionsTest, SmallPictureCells) {
  HexCell* hex = GetHexCell(1, 1);
  struct Case {
    u8 terrain, owner, party;
    int cells[3];
  } cases[] = {
      {kTerrainPlain, 0, kNoIndex, {0, 15, 15}},
      {kTerrainSea, 0, kNoIndex, {7, 22, 22}},
      {kSiteCity, 2, kNoIndex, {11, 11, 15}},
      {kSiteCity, 0, kNoIndex, {-1, -1, 15}},
      {kTerrainForest, 0, 45, {3, 18, 11}},  // a RED party
      {kTerrainBlocked, 0, kNoIndex, {-1, 14, 14}},
  };
  for (const Case& c : cases) {
    *hex = {c.terrain, c.owner, c.party, kNoIndex, 0, 0};
    for (int p = 0; p < 3; p++) EXPECT_EQ(GetSetupPreviewCell(p, 1, 1), c.cells[p]) << (int)c.terrain << " " << p;
  }
  EXPECT_EQ(GetSetupPreviewCell(3, 1, 1), -1);
  EXPECT_EQ(GetSetupPreviewCell(0, 48, 0), -1);

  DibColor colours[256] = {};
  colours[77] = {250, 255, 250, 0};  // the whitest entry; 255 stays black as in the game's table
  colours[78] = {250, 250, 250, 0};
  DibBitmap picture(nullptr, kSetupPreviewSize, kSetupPreviewSize, colours);
  EXPECT_EQ(GetWhitestColourIndex(&picture), 77);
  DibBitmap strip(nullptr, 72, 3, colours);
  // Each 3 x 3 cell of the strip is painted in the colour 100 + its number, so a pixel in the
  // picture tells which cell was copied there. 72 / 3 makes 24 cells, numbered 0 to 23.
  for (int x = 0; x < 72; x++)
    for (int y = 0; y < 3; y++) *strip.GetPixelAddress(x, y) = (uint8_t)(100 + x / 3);
  *hex = {kTerrainSea, 0, kNoIndex, kNoIndex, 0, 0};
  GetHexCell(2, 1)->terrain = kTerrainRoad;  // cell 29 of picture 1: past the strip's 24
  DrawSetupPreviewCells(&picture, &strip, 1);
  // A hex covers 3 x 3 pixels, so hex (1,1) fills pixels 3 to 5 both ways. The first and last are
  // checked, and pixel 6 already belongs to hex (2,1).
  EXPECT_EQ(*picture.GetPixelAddress(3, 3), 100 + 22);
  EXPECT_EQ(*picture.GetPixelAddress(5, 5), 100 + 22);
  EXPECT_EQ(*picture.GetPixelAddress(6, 3), 77) << "no such cell: white";
  EXPECT_EQ(*picture.GetPixelAddress(0, 0), 100 + 15);
}

}  // namespace
