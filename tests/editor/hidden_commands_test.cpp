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

}  // namespace
}  // namespace edittest
