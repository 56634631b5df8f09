// The commands no menu item, button or key sends stay reachable through the command table: the
// open with the old site codes converted (40034), beside the plain open of the same file.
#include "editor/edit_document.h"
#include "tests/editor/editor_fixture.h"

namespace edittest {
namespace {

class HiddenCommandsTest : public EditorTest {};

TEST_F(HiddenCommandsTest, OpenConvertingRenumbersTheOldCodesThatThePlainOpenKeeps) {
  NewDocument();
  HexCell* hex = MapData::GetImageHex(5, 5);
  hex->terrain = 9;  // an old-layout capital
  hex->owner = 1;
  const std::string path = WriteMapFile("old.ozm");
  World().boxAnswers = {kIdNo};  // do not save the new map
  World().fileAnswers = {path};
  EXPECT_EQ(EditorCommand(main_, kCmdOpen, 0), 1);
  EXPECT_EQ(MapData::GetImageHex(5, 5)->terrain, 9);
  World().fileAnswers = {path};
  EXPECT_EQ(EditorCommand(main_, kCmdOpenConverting, 0), 1);
  ASSERT_TRUE(IsEditorDocumentOpen());
  const HexCell* converted = MapData::GetImageHex(5, 5);
  EXPECT_EQ(converted->terrain, kSiteCapital);
  ASSERT_LT(converted->site, kSiteCount);
  EXPECT_EQ(MapData::GetImageSites()[converted->site].kind, kSiteCapital);
  EXPECT_EQ(MapData::GetImageSites()[converted->site].owner, 1);
}

// A map of the older numbering keeps site rows of the old kinds, which the game's loader and the
// plain Open refuse; the converting Open remakes the site rows and judges the tables it leaves.
TEST_F(HiddenCommandsTest, OpenConvertingJudgesTheTablesAsTheConversionLeavesThem) {
  NewDocument();
  HexCell* hex = MapData::GetImageHex(5, 5);
  hex->terrain = 9;  // an old-layout capital
  hex->owner = 1;
  SiteRecord& old = MapData::GetImageSites()[0];
  old.kind = 9;  // its row, of the old kind
  old.owner = 1;
  old.x = old.y = 5;
  hex->site = 0;
  const std::string path = WriteMapFile("old.ozm");
  World().boxAnswers = {kIdNo};
  World().fileAnswers = {path};
  World().boxes.clear();
  EditorCommand(main_, kCmdOpen, 0);
  EXPECT_FALSE(IsEditorDocumentOpen());
  ASSERT_EQ(World().boxes.size(), 2u);
  EXPECT_EQ(World().boxes[1].text, path + "\nファイルの形式が違います。");
  World().fileAnswers = {path};
  EditorCommand(main_, kCmdOpenConverting, 0);
  ASSERT_TRUE(IsEditorDocumentOpen());
  const HexCell* converted = MapData::GetImageHex(5, 5);
  EXPECT_EQ(converted->terrain, kSiteCapital);
  ASSERT_LT(converted->site, kSiteCount);
  EXPECT_EQ(MapData::GetImageSites()[converted->site].kind, kSiteCapital);
  // A table the conversion keeps as it was (a label off the map) refuses the file there too,
  // and the map in memory stays as it was.
  MapData::GetImagePlaceLabels()[3].x = 50;
  MapData::GetImagePlaceLabels()[3].y = 2;
  const std::string labelled = WriteMapFile("label.ozm");
  MapData::SetName("KEPT");
  MarkEditorDocumentSaved();
  World().boxes.clear();
  World().fileAnswers = {labelled};
  EditorCommand(main_, kCmdOpenConverting, 0);
  EXPECT_FALSE(IsEditorDocumentOpen());
  ASSERT_EQ(World().boxes.size(), 1u);
  EXPECT_EQ(World().boxes[0].text, labelled + "\nファイルの形式が違います。");
  EXPECT_STREQ(MapData::GetName().c_str(), "KEPT");
}

}  // namespace
}  // namespace edittest
