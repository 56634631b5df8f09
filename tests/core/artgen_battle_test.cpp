// artgen_battle_test.cpp -- the battle animation's and the results' pictures: every background
// and figure name the animation can ask for exists with its size, in its folder; figures are
// keyed black and differ front to back; the frames, explosion strips and loss mark have the
// sizes the dialog copies; everything loads through the game's bitmap class.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "dialogs/battle_animation.h"
#include "game/game_tables.h"
#include "graphics/bmp_file.h"
#include "graphics/dib_bitmap.h"
#include "tests/core/test_support.h"
#include "tests/core/art_fixture.h"
#include "tools/artgen/art_context.h"

namespace {

// The picture loaded as the game loads it.
struct Loaded {
  std::unique_ptr<DibBitmap> bitmap{new DibBitmap()};
  int ok = 0;
};
Loaded Load(const ArtFile* f) {
  Loaded out;
  if (f) out.ok = out.bitmap->LoadFromMemory(f->bytes.data(), f->bytes.size(), f->file.c_str());
  return out;
}

TEST(BattleArt, EveryBackgroundTheAnimationAsksForExists) {
  ASSERT_EQ(AllocGameData(), 1);
  // One weapon of each kind that changes the name: ground, sea, aircraft, helicopter.
  struct Kind {
    int altitude, weaponClass;
  } kinds[] = {{1, 6}, {2, 15}, {0, 0}, {0, 4}, {0, 5}};
  std::set<std::string> asked;
  for (int k = 0; k < 5; k++) {
    WeaponRecord* w = &GetWeaponTable()[k];
    w->altitude = (u8)kinds[k].altitude;
    w->weaponClass = (u8)kinds[k].weaponClass;
    for (int terrain = 0; terrain < kTerrainCount; terrain++)
      for (int roads : {0, 1})
        for (int rear : {0, 1}) {
          HexCell cell = {};
          cell.terrain = (u8)terrain;
          cell.roads = (u8)roads;
          asked.insert(GetRealFightBackName(k, &cell, rear));
        }
  }
  FreeGameData();
  EXPECT_EQ(asked.size(), 48u);
  for (const std::string& name : asked) {
    const ArtFile* f = FindPicture("realbg/" + name, kArtProgramFolder);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->width, kRealFightBackWidth) << name;
    EXPECT_EQ(f->height, kRealFightBackHeight) << name;
    EXPECT_EQ(f->gamePalette, 1) << name;
  }
  int made = 0;
  for (const ArtFile& f : ShippedArt().files) made += f.file.rfind("realbg/", 0) == 0;
  EXPECT_EQ(made, 48);
  // The other background pictures the game draws from the folder.
  for (const char* name : {"back130b.bmp", "back001f.bmp", "back070f.bmp"})
    EXPECT_NE(FindPicture(std::string("realbg/") + name, kArtProgramFolder), nullptr) << name;
}

TEST(BattleArt, EveryWeaponHasAFrontAndARearFigureOfItsSize) {
  // The catalogue's picture numbers and size indices, as tavdatagen writes them.
  std::map<int, int> sizeOf;  // picture number -> size index
  std::ifstream in(SourceFolder() + "/data/weapons.tsv");
  std::map<std::string, size_t> column;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::stringstream s(line);
    for (std::string cell; std::getline(s, cell, '\t');) cells.push_back(cell);
    if (column.empty()) {
      for (size_t i = 0; i < cells.size(); i++) column[cells[i]] = i;
      continue;
    }
    sizeOf[atoi(cells[column["picture"]].c_str())] = atoi(cells[column["size"]].c_str());
  }
  ASSERT_EQ(sizeOf.size(), 255u);
  const int heights[7] = {48, 48, 48, 40, 64, 80, 96};
  for (const auto& entry : sizeOf) {
    char front[16], rear[16];
    ASSERT_EQ(MakeRealWeaponPictureName(entry.first, 1, front, sizeof front), 1);
    ASSERT_EQ(MakeRealWeaponPictureName(entry.first, 0, rear, sizeof rear), 1);
    const ArtFile* f = FindPicture(std::string("real/") + front, kArtProgramFolder);
    const ArtFile* r = FindPicture(std::string("real/") + rear, kArtProgramFolder);
    ASSERT_NE(f, nullptr) << front;
    ASSERT_NE(r, nullptr) << rear;
    EXPECT_EQ(f->width, GetRealFightPictureWidth(entry.second)) << front;
    EXPECT_EQ(f->height, heights[entry.second]) << front;
    EXPECT_EQ(f->key, 0) << front;
    EXPECT_FALSE(f->bytes == r->bytes) << front << " equals " << rear;
  }
  // A figure is keyed: its corners are clear, and something is drawn.
  Loaded tank = Load(FindPicture("real/real079f.bmp", kArtProgramFolder));
  ASSERT_EQ(tank.ok, 1);
  EXPECT_EQ(*tank.bitmap->GetPixelAddress(0, 0), 0);
  EXPECT_EQ(*tank.bitmap->GetPixelAddress(55, 0), 0);
  int ink = 0;
  for (int y = 0; y < tank.bitmap->GetHeight(); y++)
    for (int x = 0; x < tank.bitmap->GetWidth(); x++) ink += *tank.bitmap->GetPixelAddress(x, y) != 0;
  EXPECT_GT(ink, 56 * 48 / 5);
}

TEST(BattleArt, FramesStripsAndTheLossMark) {
  struct Required {
    const char* resource;
    int width, height, key;
  } required[] = {
      {"145", kRealFightWidth, kRealFightHeight, -1},
      {"146", kRealFightWidth, kRealFightHeight, -1},
      {"8803", kExplosionFrameCount * kGroundExplosionWidth, kExplosionHeight, 0},
      {"8804", kExplosionFrameCount * kAirExplosionWidth, kExplosionHeight, 0},
      {"142", kLossMarkSize, kLossMarkSize, 0},
  };
  for (const Required& r : required) {
    const ArtFile* f = FindPicture(r.resource, kArtGameResource);
    ASSERT_NE(f, nullptr) << r.resource;
    EXPECT_EQ(f->width, r.width) << r.resource;
    EXPECT_EQ(f->height, r.height) << r.resource;
    EXPECT_EQ(f->key, r.key) << r.resource;
    Loaded l = Load(f);
    EXPECT_EQ(l.ok, 1) << r.resource;
  }
  EXPECT_FALSE(FindPicture("145", kArtGameResource)->bytes == FindPicture("146", kArtGameResource)->bytes);
  // Each explosion frame holds fire, the first is the smallest, the last stays the largest.
  Loaded strip = Load(FindPicture("8803", kArtGameResource));
  int area[7] = {};
  for (int f = 0; f < 7; f++)
    for (int y = 0; y < 48; y++)
      for (int x = 0; x < 40; x++) area[f] += *strip.bitmap->GetPixelAddress(f * 40 + x, y) != 0;
  for (int f = 1; f < 7; f++) EXPECT_GE(area[f], area[f - 1]) << f;
  EXPECT_GT(area[0], 0);
  // The scene wells of the frame are where the backgrounds go; the panels are light.
  Loaded frame = Load(FindPicture("145", kArtGameResource));
  const DibColor* colours = frame.bitmap->GetColors();
  const DibColor& panel = colours[*frame.bitmap->GetPixelAddress(172, 62)];
  EXPECT_GT(panel.red + panel.green + panel.blue, 3 * 160);
}

// The panels of the battle frame lie where the dialog writes: every text's place (the dialog's
// panel origins and slot offsets) is covered by its field alone, wide enough for the text in the
// dialog's 12-pixel font, and the two picture wells hold nothing but the well, so no label lies
// over a value, a name or the unit's picture.
TEST(BattleArt, FramePanelsHoldTheTextsWhereTheDialogWritesThem) {
  const ArtContext& art = ShippedArt();
  const uint8_t fieldColour = art.palette("ui.box"), wellColour = art.palette("ui.dark");
  struct Text {
    int slot, width;  // the text's width in the dialog's font
  } texts[] = {{1, 96}, {2, 96}, {3, 12}, {5, 18}, {6, 18}, {8, 96}, {9, 12}};
  for (const char* name : {"145", "146"}) {
    Loaded frame = Load(FindPicture(name, kArtGameResource));
    ASSERT_EQ(frame.ok, 1) << name;
    for (const RealFightPoint origin : {RealFightPoint{10, 6}, RealFightPoint{10, 226}}) {
      for (const Text& t : texts) {
        const RealFightPoint at = GetBattlePanelSlot(t.slot);
        int stray = 0;
        for (int y = 0; y < 12; y++)
          for (int x = 0; x < t.width; x++)
            stray += *frame.bitmap->GetPixelAddress(origin.x + at.x + x, origin.y + at.y + y) != fieldColour;
        EXPECT_EQ(stray, 0) << name << ": slot " << t.slot << " of the panel at y " << origin.y;
      }
      for (int slot : {0, 7}) {
        const RealFightPoint at = GetBattlePanelSlot(slot);
        int stray = 0;
        for (int y = 0; y < 32; y++)
          for (int x = 0; x < 32; x++)
            stray += *frame.bitmap->GetPixelAddress(origin.x + at.x + x, origin.y + at.y + y) != wellColour;
        EXPECT_EQ(stray, 0) << name << ": the picture well of slot " << slot << " at y " << origin.y;
      }
    }
  }
}

TEST(BattleArt, ResultsPictures) {
  const ArtFile* table = FindPicture("jinei.bmp", kArtProgramFolder);
  const ArtFile* closing = FindPicture("end_01.bmp", kArtProgramFolder);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(closing, nullptr);
  EXPECT_EQ(closing->width, 640);
  EXPECT_EQ(closing->height, 400);
  // The table at (16, 80) covers the label column and the four nation columns of ten rows.
  EXPECT_GE(16 + table->width, 246 + 3 * 124);
  EXPECT_GE(80 + table->height, 123 + 21 * 9);
  Loaded t = Load(table);
  ASSERT_EQ(t.ok, 1);
  // Label cells are light (black text), value cells dark (white text).
  const DibColor* colours = t.bitmap->GetColors();
  const DibColor& label = colours[*t.bitmap->GetPixelAddress(50, 110 + 21 * 4 + 6 - 80)];
  const DibColor& value = colours[*t.bitmap->GetPixelAddress(123 + 60 - 16, 110 + 21 * 4 + 6 - 80)];
  EXPECT_GT(label.red + label.green + label.blue, 3 * 180);
  EXPECT_LT(value.red + value.green + value.blue, 3 * 110);
  EXPECT_EQ(Load(closing).ok, 1);
}

}  // namespace
