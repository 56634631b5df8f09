// tavdatagen's look into a saved game: a game written by the game's saver reads back with its
// position of play; files the loader refuses give a message and leave the tables alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/game_files.h"
#include "game/game_tables.h"
#include "graphics/message_boxes.h"
#include "tests/core/test_support.h"
#include "tools/datagen/saved_game_report.h"

namespace {

class SavedGameReport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    ClearRecordedMessageBoxes();
    std::string map = DistFolder() + "/map/small.ozm";
    ASSERT_EQ(LoadMapFileIntoTables(map.c_str(), nullptr), 1) << map;
    ResetAllParties();
    ApplySiteKindDefaults();
  }
  void TearDown() override { FreeGameData(); }

  // Writes the tables as a saved game at turn, nation and phase; returns its path.
  std::string SaveAt(int turn, int nation, int phase) {
    GameHeader* header = GetGameHeader();
    header->turn = (u8)turn;
    header->nationInCharge = (u8)nation;
    header->phase = (u8)phase;
    header->started = 1;
    std::string path = folder_.Path("game.ozg");
    EXPECT_EQ(WriteGameFile(path.c_str()), 1);
    return path;
  }

  TempFolder folder_;
};

TEST_F(SavedGameReport, ReadsThePositionTheGameWasSavedAt) {
  const struct { int turn, nation, phase; } cases[] = {{1, 1, 5}, {7, 2, 4}, {20, 1, 0}};
  for (const auto& c : cases) {
    std::string path = SaveAt(c.turn, c.nation, c.phase);
    GetGameHeader()->turn = 99;  // the report must come from the file, not from the tables
    SavedGamePosition position = {};
    std::string error;
    ASSERT_EQ(ReadSavedGamePosition(path, &position, &error), 1) << error;
    EXPECT_EQ(position.turn, c.turn);
    EXPECT_EQ(position.nation, c.nation);
    EXPECT_EQ(position.phase, c.phase);
    EXPECT_EQ(position.turnLimit, 20) << "the small map's limit";
    EXPECT_EQ(FormatSavedGamePosition(position), "turn " + std::to_string(c.turn) + " nation " +
                                                     std::to_string(c.nation) + " phase " + std::to_string(c.phase) +
                                                     " limit 20 started 1");
  }
}

TEST_F(SavedGameReport, RefusedFilesNameTheReasonAndLeaveTheTables) {
  SaveAt(5, 1, 4);
  std::string bytes = folder_.Read("game.ozg");
  std::string wrongMagic = bytes;
  memcpy(&wrongMagic[0], "ZRMAP20", 7);
  const struct { const char* name; std::string content; bool write; const char* reason; } cases[] = {
      {"short.ozg", bytes.substr(0, bytes.size() - 1), true, "not the size of a saved game"},
      {"map.ozg", wrongMagic, true, "not a saved game"},
      {"missing.ozg", "", false, "cannot open the file"},
  };
  for (const auto& c : cases) {
    if (c.write) folder_.Write(c.name, c.content);
    std::string path = folder_.Path(c.name);
    GetGameHeader()->turn = 42;
    SavedGamePosition position = {};
    std::string error;
    EXPECT_EQ(ReadSavedGamePosition(path, &position, &error), 0) << c.name;
    EXPECT_EQ(error, path + ": " + c.reason);
    EXPECT_EQ(GetGameHeader()->turn, 42) << c.name << ": the tables are unchanged";
  }
}

}  // namespace
