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

// Checks the report by a round trip: the game's own saver writes the live tables to a temporary
// file, and the report reads that file back. SetUp gives every test fresh tables from the small
// map, and SaveAt stamps the position into the header before writing. Between saving and reading,
// the tests change live values, so a report taken from the tables instead of the file would fail.
// FormatSavedGameForces takes no argument, so it depends on a successful ReadSavedGamePosition
// before it.
class SavedGameReport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    ClearRecordedMessageBoxes();
    std::string map = DistFolder() + "/map/small.ozm";
    ASSERT_EQ(LoadMapFileIntoTables(map.c_str(), nullptr), 1) << map;
    // The forces test expects lines for parties 3 and 41 only, so whatever the map load put in the
    // party table has to go first.
    ResetAllParties();
    ApplySiteKindDefaults();
  }
  void TearDown() override { FreeGameData(); }

  // Writes the tables as a saved game at turn, nation and phase; returns its path.
  std::string SaveAt(int turn, int nation, int phase) {
    GameHeader* header = GetGameHeader();
    // The header fields are bytes, so turn, nation and phase must stay within 0 to 255.
    header->turn = (u8)turn;
    header->nationInCharge = (u8)nation;
    header->phase = (u8)phase;
    header->started = 1;
    std::string path = folder_.Path("game.ozg");
    // EXPECT, not ASSERT: a fatal assertion returns without a value and does not compile in a
    // function that returns a string.
    EXPECT_EQ(WriteGameFile(path.c_str()), 1);
    return path;
  }

  TempFolder folder_;
};

TEST_F(SavedGameReport, ReadsThePositionTheGameWasSavedAt) {
  // The last case saves at turn 20, which equals the map's limit, so the final turn must read back
  // too.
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
  // Overwrites seven bytes in place and keeps the length, so this file passes the size check and
  // is refused for its first bytes alone.
  memcpy(&wrongMagic[0], "ZRMAP20", 7);
  const struct { const char* name; std::string content; bool write; const char* reason; } cases[] = {
      {"short.ozg", bytes.substr(0, bytes.size() - 1), true, "not the size of a saved game"},
      {"map.ozg", wrongMagic, true, "not a saved game"},
      {"missing.ozg", "", false, "cannot open the file"},
  };
  for (const auto& c : cases) {
    if (c.write) folder_.Write(c.name, c.content);
    std::string path = folder_.Path(c.name);
    // 42 differs from the saved turn 5, so even a partial load from a refused file would show.
    GetGameHeader()->turn = 42;
    SavedGamePosition position = {};
    std::string error;
    EXPECT_EQ(ReadSavedGamePosition(path, &position, &error), 0) << c.name;
    EXPECT_EQ(error, path + ": " + c.reason);
    EXPECT_EQ(GetGameHeader()->turn, 42) << c.name << ": the tables are unchanged";
  }
}

TEST_F(SavedGameReport, TheForcesComeFromTheFileInTheWindowDriversForm) {
  PartyRecord* tank = GetParty(3);
  tank->weapon = 100;
  tank->strength = 7;
  tank->x = 19;
  tank->y = 26;
  tank->fuel = 44;
  tank->flags = 0x11;
  tank->experience = 12;
  tank->morale = 30;
  tank->ammunition = 8;
  // 0 is a real label number here: the report prints "labels 0" for it, while the ship, whose
  // slots are untouched, prints "-".
  tank->labelSlots[0] = 0;
  tank->carrier = 255;
  PartyRecord* ship = GetParty(41);
  ship->weapon = 211;
  ship->strength = 10;
  ship->x = 14;
  ship->y = 21;
  ship->cargoCount = 1;
  // The one passenger sits in slot 2 with the slots before it unused; the report still lists it,
  // as "cargo 1 44".
  ship->cargo[2] = 44;
  GetNation(1)->funds = 5660;
  GetNation(1)->marketRate = 100;
  GetNation(2)->turnOfFall = 2;
  std::string path = SaveAt(3, 1, 4);
  GetParty(3)->strength = 1;  // the report must come from the file
  GetNation(1)->funds = 1;
  SavedGamePosition position = {};
  std::string error;
  ASSERT_EQ(ReadSavedGamePosition(path, &position, &error), 1) << error;
  // This test does not set the controllers or nation 2's money, so they are taken from the tables.
  // Funds 5660 and strength 7 are literals because the live values became 1 after the save.
  const std::string expected =
      "nation 1 funds 5660 market 100 controller " + std::to_string(GetNation(1)->controller) + " fell 0\n" +
      "nation 2 funds " + std::to_string(GetNation(2)->funds) + " market " + std::to_string(GetNation(2)->marketRate) +
      " controller " + std::to_string(GetNation(2)->controller) + " fell 2\n" +
      "party 3 weapon 100 strength 7 x 19 y 26 fuel 44 flags 0x0011 carrier 255 cargo 0 - experience 12 morale 30 "
      "ammunition 8 labels 0\n"
      "party 41 weapon 211 strength 10 x 14 y 21 fuel 0 flags 0x0000 carrier 0 cargo 1 44 experience 0 morale 0 "
      "ammunition 0 labels -\n";
  EXPECT_EQ(FormatSavedGameForces(), expected);
}

}  // namespace
