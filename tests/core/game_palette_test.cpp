// The game colour table, the palette entries built from "terares.bmp" and the nation colours.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/bmp_file.h"
#include "graphics/game_palette.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "tests/core/test_support.h"

// Checks colour lookups against fixed values, then feeds a made-up terrain sheet through a
// temporary program folder and compares the resulting table and palette with it. Loading fills
// shared state that the getters read back, so the load must come before the comparisons. A nation
// colour has 1 in its top byte and a palette index in its low bits: 0x010000F9 is entry 249, and a
// nation outside 0 to 7 gets index 0.
TEST(GamePalette, NationColoursArePaletteIndices) {
  const uint32_t want[8] = {0x01000000, 0x010000FC, 0x010000F9, 0x0100001F, 0x01000023, 0x010000F8, 0x010000F7, 0x010000FF};
  for (int i = 0; i < 8; i++) EXPECT_EQ(GetNationColor(i), want[i]) << i;
  EXPECT_EQ(GetNationColor(2), 0x010000F9u);
  EXPECT_EQ(GetNationColor(8), 0x01000000u);
  EXPECT_EQ(GetNationColor(-1), 0x01000000u);
}

TEST(GamePalette, TerrainSheetGivesTheTableAndTheStaticColours) {
  std::string saved = GetProgramFolder();
  TempFolder dir;
  SetProgramFolder(dir.Root().c_str());
  std::vector<DibColor> sheet(256);
  // The fields run blue, green, red. The three channels differ, so swapped or shifted entries show
  // up: entry 249 has red 6 and green 249 here, unlike the static red expected below.
  for (int i = 0; i < 256; i++) sheet[i] = {(uint8_t)(i ^ 0x55), (uint8_t)i, (uint8_t)(255 - i), 0};
  DibBitmap terrain(nullptr, 32, 32, sheet.data());
  ASSERT_EQ(SaveBitmapFile(dir.Path("terares.bmp").c_str(), &terrain, nullptr), 1);

  ASSERT_EQ(LoadTerrainPalette(nullptr), 1);
  // This pointer is used again after the second load, so both loads must fill the same buffer.
  const DibColor* table = GetGameColorTable();
  EXPECT_EQ(memcmp(table, sheet.data(), 255 * sizeof(DibColor)), 0);
  EXPECT_EQ(table[255].red | table[255].green | table[255].blue, 0);  // entry 255 stays black
  const PaletteColor* entries = GetPaletteEntryCopy();
  EXPECT_EQ(entries[255].red & entries[255].green & entries[255].blue, 255);  // static white
  EXPECT_EQ(entries[255].flags, 0);
  EXPECT_EQ(entries[0].red | entries[0].green | entries[0].blue | entries[0].flags, 0);
  EXPECT_EQ(entries[249].red, 255);  // the static red that RED is drawn in
  EXPECT_EQ(entries[249].green, 0);
  // Entries 10 to 245 come from the sheet; entries 64 to 71 also carry the reserved flag.
  for (int i = 10; i < 246; i++) {
    ASSERT_EQ(entries[i].red, sheet[i].red) << i;
    ASSERT_EQ(entries[i].green, sheet[i].green) << i;
    ASSERT_EQ(entries[i].blue, sheet[i].blue) << i;
    uint8_t flags = i >= 64 && i <= 71 ? kPcNoCollapse | kPcReserved : kPcNoCollapse;
    ASSERT_EQ(entries[i].flags, flags) << i;
  }

  // Without the sheet: one box, a black table.
  ClearRecordedMessageBoxes();
  SetProgramFolder((dir.Root() + "/nothing").c_str());
  EXPECT_EQ(LoadTerrainPalette(nullptr), 0);
  EXPECT_EQ(GetRecordedMessageBoxes().size(), 1u);
  for (int i = 0; i < 256; i++) ASSERT_EQ(table[i].red | table[i].green | table[i].blue, 0);
  ClearRecordedMessageBoxes();
  SetProgramFolder(saved.c_str());
}

TEST(GamePalette, SetGameColorTableCopiesAllEntries) {
  std::vector<DibColor> t(256, DibColor{1, 2, 3, 0});
  SetGameColorTable(t.data());
  // All 256 entries of 4 bytes are compared, so entry 255 is copied here, unlike when the sheet is
  // loaded.
  EXPECT_EQ(memcmp(GetGameColorTable(), t.data(), 1024), 0);
  PaletteColor e[2];
  ColorTableToPaletteEntries(t.data(), e, 2);
  EXPECT_EQ(e[1].red, 3);
  EXPECT_EQ(e[1].blue, 1);
  EXPECT_EQ(e[1].flags, 0);
}
