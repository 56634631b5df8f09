// The map settings buffer: what it takes from the map and writes back on OK, the alliance
// check boxes, the think modes and player kinds, the comments' line ends and the budget text.
#include <cstring>
#include <string>

#include "editor/edit_map_settings.h"
#include "tests/editor/editor_fixture.h"

namespace edittest {
namespace {

class MapSettingsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    MapData::NewMap(kTerrainSea);
  }
  NationRecord& Nation(int n) { return MapData::GetImageNations()[n - 1]; }
  MapSettingsBuffer buffer_;
};

int Bits(const MapSettingsBuffer& b, int n) { return b.nations[n].allianceBits; }

TEST_F(MapSettingsTest, CheckingAnAllyMergesBothGroups) {
  Nation(2).allianceBits = 2 | 4;  // RED and GREEN allied
  Nation(3).allianceBits = 2 | 4;
  FillMapSettingsBuffer(&buffer_);
  SetMapSettingsAlliance(&buffer_, 1, 1);  // "Red" on BLUE's page
  EXPECT_EQ(Bits(buffer_, 0), 7);
  EXPECT_EQ(Bits(buffer_, 1), 7);
  EXPECT_EQ(Bits(buffer_, 2), 7);
  EXPECT_EQ(Bits(buffer_, 3), 8);
}

TEST_F(MapSettingsTest, UncheckingAnAllyTakesItOutOfTheWholeGroup) {
  for (int n = 1; n <= 3; n++) Nation(n).allianceBits = 7;
  FillMapSettingsBuffer(&buffer_);
  SetMapSettingsAlliance(&buffer_, 1, 0);  // "Red" off on BLUE's page
  EXPECT_EQ(Bits(buffer_, 0), 1 | 4);
  EXPECT_EQ(Bits(buffer_, 1), 2);
  EXPECT_EQ(Bits(buffer_, 2), 1 | 4);
}

TEST_F(MapSettingsTest, ThePagesOwnAllianceBoxChangesNothing) {
  FillMapSettingsBuffer(&buffer_);
  buffer_.page = 2;
  SetMapSettingsAlliance(&buffer_, 2, 0);
  SetMapSettingsAlliance(&buffer_, 7, 1);
  for (int n = 0; n < 4; n++) EXPECT_EQ(Bits(buffer_, n), 1 << n);
}

TEST_F(MapSettingsTest, ThinkLevelsOpenAsModesAndModesAreWrittenAsTheyAre) {
  const int levels[] = {0, 1, 2, 3};
  const int modes[] = {0, 1, 1, 1};
  for (int n = 1; n <= 4; n++) Nation(n).thinkLevel = (u8)levels[n - 1];
  FillMapSettingsBuffer(&buffer_);
  for (int n = 0; n < 4; n++) {
    EXPECT_EQ(buffer_.nations[n].thinkMode, modes[n]) << n;
    EXPECT_EQ(Nation(n + 1).byte40, n == 0 ? 1 : 0) << n;
  }
  buffer_.nations[1].thinkMode = 2;  // "Easy"
  buffer_.nations[2].thinkMode = 0;  // "Hard"
  WriteMapSettingsBuffer(&buffer_);
  EXPECT_EQ(Nation(2).thinkLevel, 2);
  EXPECT_EQ(Nation(3).thinkLevel, 0);
  EXPECT_EQ(Nation(3).byte40, 1);
  EXPECT_EQ(Nation(4).thinkLevel, 1);
}

TEST_F(MapSettingsTest, PlayerKindsFollowTheControllers) {
  const int controllers[] = {0, 1, 2, 3, 4, 5, 8};
  const int kinds[] = {0, 0, 1, 2, 0, 0, 0};
  for (int i = 0; i < 7; i++) EXPECT_EQ(PlayerKindFromController(controllers[i]), kinds[i]) << controllers[i];
  EXPECT_EQ(ControllerFromPlayerKind(0), 1);
  EXPECT_EQ(ControllerFromPlayerKind(1), 2);
  EXPECT_EQ(ControllerFromPlayerKind(2), 3);
}

TEST_F(MapSettingsTest, OkWritesEveryValueAndCancelLeavesTheMapAlone) {
  MapData::SetComment(0, "line1\nline2");
  FillMapSettingsBuffer(&buffer_);
  EXPECT_STREQ(buffer_.name, "新規マップ");
  EXPECT_STREQ(buffer_.comment, "line1\r\nline2");
  EXPECT_STREQ(buffer_.nations[0].name, "ＢＬＵＥ");
  EXPECT_EQ(buffer_.page, 0);
  MapSettingsBuffer cancelled = buffer_;
  strcpy(cancelled.name, "discarded");
  // Nothing reaches the map until the buffer is written.
  EXPECT_EQ(std::string(MapData::GetName().c_str()), "新規マップ");

  strcpy(buffer_.name, "島の戦い");
  strcpy(buffer_.comment, "a\r\nb\r\n");
  buffer_.searchFlag = 0;
  buffer_.typeChangeable = 0;
  buffer_.level = 9;
  MapSettingsNation& red = buffer_.nations[1];
  strcpy(red.name, "赤軍");
  red.productionType = 7;
  red.budget = 123456;
  red.playerKind = 2;
  red.allianceBits = 2 | 8;
  strcpy(red.comment, "x\r\ny");
  WriteMapSettingsBuffer(&buffer_);
  EXPECT_EQ(std::string(MapData::GetName().c_str()), "島の戦い");
  EXPECT_EQ(std::string(MapData::GetComment(0).c_str()), "a\nb\n");
  EXPECT_EQ(MapData::GetSearchFlag(), 0);
  EXPECT_EQ(MapData::GetTypeChangeable(), 0);
  EXPECT_EQ(MapData::GetLevel(), 9);
  const NationRecord& r = Nation(2);
  char name[17] = {};
  memcpy(name, r.name, 16);
  EXPECT_STREQ(name, "赤軍");
  EXPECT_EQ(r.productionType, 7);
  const s32 funds = r.funds;
  EXPECT_EQ(funds, 123456);
  EXPECT_EQ(r.controller, kControllerComputer);
  EXPECT_EQ(r.allianceBits, 2 | 8);
  EXPECT_EQ(std::string(MapData::GetComment(2).c_str()), "x\ny");
  EXPECT_EQ(Nation(1).controller, kControllerNone1);  // "不参戦" is written as 1
}

TEST_F(MapSettingsTest, OkMarksTheDocumentModifiedOnlyWhenAValueChanged) {
  FillMapSettingsBuffer(&buffer_);
  WriteMapSettingsBuffer(&buffer_);  // a first write settles what the buffer normalises
  MarkEditorDocumentSaved();
  FillMapSettingsBuffer(&buffer_);
  WriteMapSettingsBuffer(&buffer_);
  EXPECT_EQ(IsEditorDocumentModified(), 0);
  buffer_.nations[3].budget = 4321;
  WriteMapSettingsBuffer(&buffer_);
  EXPECT_EQ(IsEditorDocumentModified(), 1);
}

// A level or production type outside the dialog's lists (read from a map) survives OK.
TEST_F(MapSettingsTest, ValuesOutsideTheListsAreKept) {
  MapData::SetLevel(12);
  MapData::SelectNation(2);
  MapData::SetNationProductionType(15);
  FillMapSettingsBuffer(&buffer_);
  EXPECT_EQ(buffer_.level, 12);
  EXPECT_EQ(buffer_.nations[1].productionType, 15);
  WriteMapSettingsBuffer(&buffer_);
  EXPECT_EQ(MapData::GetLevel(), 12);
  MapData::SelectNation(2);
  EXPECT_EQ(MapData::GetNationProductionType(), 15);
}

// The five comment areas of the map image, 512 bytes each.
std::string CommentBytes() {
  const u8* image = MapData::GetImage();
  return std::string(reinterpret_cast<const char*>(image) + kMapOffsetComments, 5 * 512);
}

// A comment that fills its 512 bytes with short lines and double-byte characters: shown with
// CR LF it needs far more than the box's 512 bytes.
std::string LongComment(int seed) {
  std::string comment;
  while (comment.size() < 512) comment += seed % 2 ? "日本\n" : "ab\n";
  comment.resize(512);
  return comment;
}

TEST_F(MapSettingsTest, OkWithoutTouchingACommentWritesItBackByteForByte) {
  for (int i = 0; i < 5; i++) MapData::SetComment(i, LongComment(i).c_str());
  const std::string before = CommentBytes();
  FillMapSettingsBuffer(&buffer_);
  EXPECT_LE(strlen(buffer_.comment), 512u);  // the box shows it cut
  EXPECT_EQ(GetCutEditedComments(&buffer_), 0);
  WriteMapSettingsBuffer(&buffer_);
  EXPECT_TRUE(CommentBytes() == before) << "OK without an edit shortened a comment";
  // Nor does a second OK change anything: no edit, no modified mark.
  MarkEditorDocumentSaved();
  FillMapSettingsBuffer(&buffer_);
  WriteMapSettingsBuffer(&buffer_);
  EXPECT_TRUE(CommentBytes() == before);
  EXPECT_EQ(IsEditorDocumentModified(), 0);
}

TEST_F(MapSettingsTest, AnEditedCommentThatWasShownCutIsNamedAndCutOnACharacterBoundary) {
  MapData::SetComment(0, LongComment(1).c_str());
  MapData::SetComment(3, LongComment(0).c_str());
  MapData::SetComment(2, "short\nenough");
  FillMapSettingsBuffer(&buffer_);
  // The person edits the map's comment (its start) and GREEN's (shown whole) and RED's not.
  buffer_.comment[0] = 'X';
  buffer_.comment[1] = 'Y';
  strcpy(buffer_.nations[1].comment, "edited\r\nagain");
  EXPECT_EQ(GetCutEditedComments(&buffer_), 1);
  const std::string question = DescribeCutComments(1);
  EXPECT_NE(question.find("マップ"), std::string::npos) << question;
  EXPECT_NE(question.find("512"), std::string::npos) << question;
  EXPECT_EQ(DescribeCutComments(0), "");
  EXPECT_NE(DescribeCutComments(2 | 16).find("BLUE、YELLOW"), std::string::npos);
  const std::string red = MapData::GetComment(3).c_str();
  WriteMapSettingsBuffer(&buffer_);
  const std::string map = MapData::GetComment(0).c_str();
  const std::string original = LongComment(1);
  EXPECT_LT(map.size(), original.size());
  EXPECT_EQ(map.substr(0, 2), "XY");
  EXPECT_EQ(map.substr(2), original.substr(2, map.size() - 2)) << "the edited comment is what its box held";
  // "日本\n" is five bytes: a cut after 日, after 本 or after the line end.
  EXPECT_TRUE(map.size() % 5 == 0 || map.size() % 5 == 2 || map.size() % 5 == 4) << map.size();
  EXPECT_STREQ(MapData::GetComment(2).c_str(), "edited\nagain");
  EXPECT_EQ(std::string(MapData::GetComment(3).c_str()), red) << "an untouched comment changed";
}

struct LineEndCase {
  const char* text;
  int limit;
  int mode;
  const char* expected;
};

TEST(MapSettingsLineEnds, ConvertLineEndsAndKeepDoubleByteCharactersWhole) {
  const LineEndCase cases[] = {
      {"a\nb\n", 512, kLineEndsToEditBox, "a\r\nb\r\n"},
      {"a\r\nb\r\n", 512, kLineEndsToMap, "a\nb\n"},
      {"a\rb", 512, kLineEndsToMap, "a\rb"},
      {"abcdef", 3, kLineEndsToEditBox, "abc"},
      {"ab日", 3, kLineEndsToEditBox, "ab"},  // a lead byte at the last position is dropped
      {"日本\n", 512, kLineEndsToEditBox, "日本\r\n"},
      {"", 512, kLineEndsToMap, ""},
  };
  for (const LineEndCase& c : cases) {
    char out[600];
    ConvertLineEnds(c.text, c.limit, c.mode, out, sizeof out);
    EXPECT_STREQ(out, c.expected) << c.text;
  }
}

TEST(MapSettingsLineEnds, AFullCommentWithManyLineEndsIsCutAt512Bytes) {
  std::string comment;
  while (comment.size() < 512) comment += "ab\n";
  comment.resize(512);
  char out[600];
  const int n = ConvertLineEnds(comment.c_str(), 512, kLineEndsToEditBox, out, sizeof out);
  EXPECT_LE(n, 512);
  EXPECT_GE(n, 510);
  EXPECT_EQ((int)strlen(out), n);
  EXPECT_EQ(std::string(out, 8), "ab\r\nab\r\n");
  char small[5];
  EXPECT_EQ(ConvertLineEnds("abcdefgh", 8, kLineEndsToMap, small, sizeof small), 4);
  EXPECT_STREQ(small, "abcd");
}

TEST(MapSettingsBudget, TheBudgetBoxIsReadAsAnUnsignedNumber) {
  const struct {
    const char* text;
    s32 value;
  } cases[] = {{"10000", 10000}, {" 42 ", 42}, {"0", 0},          {"", 0},          {"abc", 0},
               {"-5", 0},        {"12x", 0},   {"9999999", 9999999}, {"99999999999", 0}, {"2147483647", 2147483647}};
  for (const auto& c : cases) EXPECT_EQ(ParseBudgetText(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace edittest
