// tavdatagen's look into a map: a map file and the image of an editor's working map list the
// same nations, sites and terrain; a file the loader refuses gives a message.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/game_files.h"
#include "game/game_tables.h"
#include "graphics/message_boxes.h"
#include "support/disk_file.h"
#include "tests/core/test_support.h"
#include "tools/datagen/map_report.h"

namespace {

// Checks the text that ReadMapReport makes of a map, and its return value and message when it
// refuses one. The fixture allocates the game's tables before a test and frees them after it; the
// tests then pass files through the reader and search the text or compare two texts whole. Files
// that a test writes go into the fixture's temporary folder, so the map under DistFolder is only
// read.
class MapReport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    ClearRecordedMessageBoxes();
    small_ = DistFolder() + "/map/small.ozm";
  }
  void TearDown() override { FreeGameData(); }
  std::string Report(const std::string& path) {
    std::string report, error;
    // EXPECT rather than ASSERT: ASSERT returns without a value, which a function returning a
    // string cannot do. After a failure the caller goes on with whatever text there is.
    EXPECT_EQ(ReadMapReport(path, &report, &error), 1) << error;
    return report;
  }
  std::string small_;
  TempFolder folder_;
};

TEST_F(MapReport, ListsTheNationsSitesAndTerrainOfAMapFile) {
  const std::string report = Report(small_);
  EXPECT_EQ(report.rfind("map \"", 0), 0u) << report;
  EXPECT_NE(report.find(" limit 20 typechange 1 "), std::string::npos) << report;
  EXPECT_NE(report.find("nation 1 controller 2 funds 8000 type 4 "), std::string::npos) << report;
  EXPECT_NE(report.find("nation 3 controller "), std::string::npos);
  EXPECT_NE(report.find(" kind 10 owner 1 at 16,23 "), std::string::npos) << "BLUE's capital";
  EXPECT_NE(report.find(" kind 11 owner 5 at 24,19 "), std::string::npos) << "a neutral city";
  EXPECT_NE(report.find("\nterrain 8 "), std::string::npos) << "sea";
  EXPECT_NE(report.find(" at 24,16 shown "), std::string::npos) << "a place label of the map";
  EXPECT_NE(report.find("\nroads "), std::string::npos);
  EXPECT_NE(report.find("\nroad 16,23 bits "), std::string::npos) << "the capital's roads";
  int sites = 0;
  // The line break in the searched text ties a match to the start of a line, and at + 1 steps past
  // the match just counted; without it the loop would find the same one for ever.
  for (size_t at = report.find("\nsite "); at != std::string::npos; at = report.find("\nsite ", at + 1)) sites++;
  EXPECT_EQ(sites, 12);
}

TEST_F(MapReport, AWorkingMapReportsItsImageLikeTheMapFile) {
  // A working map: the editor's image (the map file's bytes and 400 more) under its own magic,
  // then the editor's layers.
  std::vector<u8> bytes(99870, 0);
  uint32_t got = 0;
  // The read stops at the map file's size, so the 400 further image bytes and the layers stay
  // zero: 41,870 + 400 + 57,600 = 99,870.
  ASSERT_EQ(ReadWholeFile(small_.c_str(), bytes.data(), kMapImageSize, &got), 1);
  ASSERT_EQ(got, (uint32_t)kMapImageSize);
  memcpy(bytes.data(), GetFileMagic(kMagicTempMap), 8);
  const std::string working = folder_.Path("small.tmt");
  ASSERT_EQ(WriteFileReplacing(working.c_str(), bytes.data(), (uint32_t)bytes.size()), 1);
  // Equal texts mean that neither the path, the magic nor the bytes past the map file's part may
  // show in a report.
  EXPECT_EQ(Report(working), Report(small_));
}

TEST_F(MapReport, AFileThatIsNotAMapIsRefusedWithItsName) {
  const std::string path = folder_.Path("short.ozm");
  folder_.Write("short.ozm", std::string(100, 'x'));
  std::string report, error;
  EXPECT_EQ(ReadMapReport(path, &report, &error), 0);
  EXPECT_NE(error.find("short.ozm"), std::string::npos) << error;
  std::vector<u8> bytes(kEditorMapImageSize, 0);
  memcpy(bytes.data(), "ZRGAME2", 8);
  folder_.Write("game.ozm", std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(ReadMapReport(folder_.Path("game.ozm"), &report, &error), 0);
  EXPECT_NE(error.find("refused"), std::string::npos) << error;
}

}  // namespace
