// MapData in the game's build: the shared cases at 41,870 / 99,470 bytes, the game's layout and
// reading the map part of a saved game.
#include "tests/core/map_test_cases.h"

namespace maptest {
namespace {

// The game keeps 245 place labels: 41,870-byte maps, 99,470-byte temporary maps.
TEST_F(MapDataTest, GameBuildFilesEndAfter245PlaceLabels) {
  ExpectMapFileLayout(dir_, 245);
  EXPECT_EQ(GetDiskFileSize(dir_.Path("layout.ozm").c_str()), 41870);
  EXPECT_EQ(GetDiskFileSize(dir_.Path("layout.tmt").c_str()), 99470);
}

// A saved game whose every byte is a pattern.
std::vector<u8> MakeSavedGame() {
  std::vector<u8> game(64778);
  FillPattern(game.data(), game.size(), 5);
  memcpy(game.data(), GetFileMagic(kMagicGame), 8);
  game[8] = 4;
  game[9] = 1;
  return game;
}

TEST_F(MapDataTest, SavedGameReadByModeZeroGivesItsMapPart) {
  std::vector<u8> game = MakeSavedGame();
  dir_.Write("s.ozg", game);
  std::vector<u8> image(kMapImageMaxSize);
  FillPattern(image.data(), image.size(), 9);
  std::vector<u8> before = image;
  // What the saved game does not hold comes out empty, never the previous map's.
  std::vector<u8> empty(kMapImageMaxSize, 0);
  MapData::ClearImage(empty.data());
  ASSERT_EQ(MapData::LoadImage(image.data(), nullptr, dir_.Path("s.ozg").c_str(), kLoadImageByMagic), 1);
  EXPECT_EQ(0, memcmp(image.data(), game.data(), 16));                 // header
  EXPECT_EQ(0, memcmp(image.data() + 16, game.data() + 16, 512));      // save comment -> comment 0
  EXPECT_EQ(0, memcmp(image.data() + 528, empty.data() + 528, 2048));  // comments 1-4 empty
  struct Part {
    int from, to, size;
  } parts[] = {{528, 2576, 86}, {614, 2662, 12800}, {13414, 15462, 480}, {13894, 15942, 13824}, {27718, 29766, 2304}};
  for (const Part& p : parts) EXPECT_EQ(0, memcmp(image.data() + p.to, game.data() + p.from, (size_t)p.size)) << p.to;
  EXPECT_EQ(0, memcmp(image.data() + 32070, empty.data() + 32070, 9800));  // place labels free
  EXPECT_EQ(image[32070 + 34], 255);                                        // the first label's x
  // Mode 2 takes the first 41,870 bytes whatever they are.
  ASSERT_EQ(MapData::LoadImage(image.data(), nullptr, dir_.Path("s.ozg").c_str(), kLoadImageRawPrefix), 1);
  EXPECT_EQ(0, memcmp(image.data(), game.data(), 41870));
  EXPECT_EQ(0, memcmp(image.data() + 41870, before.data() + 41870, 400));
}

TEST_F(MapDataTest, LoadImageNeedsAWholeHeader) {
  std::vector<u8> image(kMapImageMaxSize, 0xEE);
  dir_.Write("short.ozm", std::vector<u8>(10, 1));
  EXPECT_EQ(MapData::LoadImage(image.data(), nullptr, dir_.Path("short.ozm").c_str(), 0), 0);
  EXPECT_EQ(MapData::LoadImage(image.data(), nullptr, dir_.Path("missing.ozm").c_str(), 0), 0);
  EXPECT_EQ(MapData::LoadImage(nullptr, nullptr, dir_.Path("short.ozm").c_str(), 0), 0);
  // A file too short for a header leaves the image as it was.
  EXPECT_EQ(image[16], 0xEE);
  // Another magic: the header is read, nothing more; the rest of the image is empty.
  std::vector<u8> other(41870, 3);
  memcpy(other.data(), "ZRWPNIN", 8);
  dir_.Write("w.prm", other);
  ASSERT_EQ(MapData::LoadImage(image.data(), nullptr, dir_.Path("w.prm").c_str(), 0), 1);
  EXPECT_EQ(0, memcmp(image.data(), other.data(), 16));
  EXPECT_EQ(image[16], 0);
}

TEST_F(MapDataTest, AnEditorMapGivesTheGameItsFirst245PlaceLabels) {
  std::vector<u8> editorMap(42270);
  FillPattern(editorMap.data(), editorMap.size(), 3);
  memcpy(editorMap.data(), GetFileMagic(kMagicMap), 8);
  editorMap[8] = editorMap[9] = 0;
  dir_.Write("e.ozm", editorMap);
  ASSERT_EQ(MapData::LoadMapFile(nullptr, dir_.Path("e.ozm").c_str()), 1);
  EXPECT_EQ(0, memcmp(MapData::GetImage(), editorMap.data(), 41870));
  EXPECT_EQ(MapData::GetImage()[41870], 0);  // nothing past the game's image
}

}  // namespace
}  // namespace maptest
