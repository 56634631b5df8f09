// The whole-map pictures on small synthetic sheets: river and road pieces, shore slots, the
// framed tile rows, golden checksums, and writing "temp.bml" and "temp.bms".
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/settings.h"
#include "graphics/bmp_file.h"
#include "graphics/dib_bitmap.h"
#include "graphics/dib_bitmap_native.h"
#include "graphics/game_palette.h"
#include "graphics/string_table.h"
#include "tests/core/map_test_support.h"

namespace maptest {
namespace {

// Colour table of the synthetic sheets: a grey ramp whose entry 255 is the only white.
std::vector<DibColor> SheetColours() {
  std::vector<DibColor> colours(256);
  for (int i = 0; i < 256; i++) colours[i] = DibColor{(u8)(i * 3 / 4), (u8)(i * 3 / 4), (u8)(i * 3 / 4), 0};
  colours[255] = DibColor{255, 255, 255, 0};
  return colours;
}

// A sheet of columns x rows cells of w pixels; cell (c, r) holds value(c, r) in the w/4 square at
// (ox, oy) of the cell (ox = -1: the whole cell), 0 (transparent) elsewhere.
std::unique_ptr<DibBitmap> MakeSheet(int w, int columns, int rows, int ox, int oy, int (*value)(int c, int r)) {
  std::vector<DibColor> colours = SheetColours();
  std::unique_ptr<DibBitmap> sheet(new DibBitmap(nullptr, w * columns, w * rows, colours.data()));
  for (int r = 0; r < rows; r++) {
    for (int c = 0; c < columns; c++) {
      for (int y = 0; y < w; y++) {
        for (int x = 0; x < w; x++) {
          bool inside = ox < 0 || (x >= ox && x < ox + w / 4 && y >= oy && y < oy + w / 4);
          *sheet->GetPixelAddress(c * w + x, r * w + y) = inside ? (u8)value(c, r) : 0;
        }
      }
    }
  }
  return sheet;
}

int TileValue(int c, int r) { return 1 + c + r * 16; }    // 1..77
int RoadValue(int c, int r) { return r == 0 ? 100 + c : 170 + c; }  // row 0 roads, row 1 rivers
int BeachValue(int c, int r) { return 80 + c + r * 12 > 99 ? 99 : 80 + c + r * 12; }

struct Sheets {
  std::unique_ptr<DibBitmap> terrain, beach, road32, road16;
  explicit Sheets(int w) {
    terrain = MakeSheet(w, 13, 4, -1, 0, TileValue);
    beach = MakeSheet(w, 12, 2, w - w / 4, 0, BeachValue);  // top-right square
    road32 = MakeSheet(32, 64, 2, 0, 0, RoadValue);         // roads top-left, rivers below
    road16 = MakeSheet(16, 64, 2, 0, 0, RoadValue);
  }
};

class MapPicturesTest : public MapDataTest {
 protected:
  void SetUp() override {
    MapDataTest::SetUp();
    MapData::SetFramedTiles(0);
  }
  void TearDown() override {
    MapData::SetSpriteSheets(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    MapData::SetFramedTiles(0);
    MapDataTest::TearDown();
  }
  static HexCell* Hex(int x, int y) { return MapData::GetImageHex(x, y); }
  // Draws the whole map at a hex size into a fresh picture of those colours and returns it.
  std::unique_ptr<DibBitmap> Draw(int size, const std::vector<DibColor>& colours = SheetColours()) {
    sheets_.reset(new Sheets(size));
    MapPoint extent = MapData::GetMapPictureSize(size);
    std::unique_ptr<DibBitmap> picture(new DibBitmap(nullptr, extent.x, extent.y, colours.data()));
    EXPECT_EQ(MapData::DrawMapPicture(picture.get(), size, sheets_->terrain.get(), sheets_->beach.get(),
                                      sheets_->road32.get(), sheets_->road16.get()),
              1);
    return picture;
  }
  // The pixel at offset (dx, dy) of hex (x, y) in a picture drawn at the current size.
  static int PixelAt(const DibBitmap* picture, int x, int y, int dx, int dy) {
    MapPoint p = MapData::HexToPixel(nullptr, x, y);
    return *picture->GetPixelAddress(p.x + dx, p.y + dy);
  }
  std::unique_ptr<Sheets> sheets_;
};

TEST_F(MapPicturesTest, PictureSizes) {
  EXPECT_EQ(MapData::GetMapPictureSize(32).x, 1552);
  EXPECT_EQ(MapData::GetMapPictureSize(32).y, 1160);
  EXPECT_EQ(MapData::GetMapPictureSize(16).x, 776);
  EXPECT_EQ(MapData::GetMapPictureSize(16).y, 580);
}

TEST_F(MapPicturesTest, TerrainTilesByTileIndex) {
  const int codes[] = {1, 2, 3, 4, 5, 6, 8, 9};
  for (int i = 0; i < 8; i++) Hex(i * 2, 4)->terrain = (u8)codes[i];
  Hex(20, 4)->terrain = kSiteCity;  // sites have no tile in the picture
  Hex(22, 4)->terrain = 0;
  std::unique_ptr<DibBitmap> picture = Draw(32);
  for (int i = 0; i < 8; i++) EXPECT_EQ(PixelAt(picture.get(), i * 2, 4, 10, 20), TileValue(GetTerrainTileIndex(codes[i]), 0));
  EXPECT_EQ(PixelAt(picture.get(), 20, 4, 10, 20), 255);  // white
  EXPECT_EQ(PixelAt(picture.get(), 22, 4, 10, 20), 255);
  EXPECT_EQ(GetTerrainTileIndex(11), 12);
  EXPECT_EQ(GetTerrainTileIndex(7), -1);
}

TEST_F(MapPicturesTest, RiverPiecesByNeighbourWeights) {
  // W 1, SW 2, SE 4, E 8, NE 16, NW 32. River hex (10, 10) (even row): W (9, 10), SW (9, 11),
  // SE (10, 11), E (11, 10), NE (10, 9), NW (9, 9).
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> rivers, waters;
    int column;
  } cases[] = {
      {"one river west, no water: straight on", {{9, 10}}, {}, 1 + 8},
      {"one river west, sea north-east", {{9, 10}}, {{10, 9}}, 1 + 16},
      {"one river east, two waters: straight on", {{11, 10}}, {{10, 9}, {9, 11}}, 8 + 1},
      {"rivers east and south-west", {{11, 10}, {9, 11}}, {{10, 9}}, 8 + 2},
      {"no river neighbour", {}, {{10, 9}}, 0},
      {"three rivers", {{9, 9}, {10, 11}, {9, 10}}, {}, 32 + 4 + 1},
  };
  for (const Case& c : cases) {
    MapData::NewMap(kTerrainPlain);
    Hex(10, 10)->terrain = kTerrainRiver;
    for (auto h : c.rivers) Hex(h.first, h.second)->terrain = kTerrainRiver;
    for (auto h : c.waters) Hex(h.first, h.second)->terrain = kTerrainSea;
    std::unique_ptr<DibBitmap> picture = Draw(32);
    EXPECT_EQ(PixelAt(picture.get(), 10, 10, 1, 1), RoadValue(c.column, 1)) << c.what;  // river square
    EXPECT_EQ(PixelAt(picture.get(), 10, 10, 20, 20), TileValue(0, 0)) << c.what;  // the plain tile under it
  }
}

TEST_F(MapPicturesTest, RoadPiecesByRoadBits) {
  // Road bits: 0 NE 16, 1 E 8, 2 SE 4, 3 NW 32, 4 W 1, 5 SW 2.
  struct Case {
    u8 bits;
    int column;
  } cases[] = {{0x01, 16}, {0x02, 8}, {0x04, 4}, {0x08, 32}, {0x10, 1}, {0x20, 2}, {0x12, 9}, {0x3F, 63}, {0xC0, -1}};
  for (int size : {32, 16}) {
    for (const Case& c : cases) {
      MapData::NewMap(kTerrainForest);
      Hex(5, 5)->roads = c.bits;
      std::unique_ptr<DibBitmap> picture = Draw(size);
      int expected = c.column < 0 ? TileValue(3, 0) : RoadValue(c.column, 0);  // bits 6-7 draw nothing
      EXPECT_EQ(PixelAt(picture.get(), 5, 5, 1, 1), expected) << size << " " << (int)c.bits;
    }
  }
}

TEST_F(MapPicturesTest, ShoreSlotsFaceTheLand) {
  MapData::NewMap(kTerrainSea);
  Hex(11, 10)->terrain = kTerrainPlain;  // east of (10, 10)
  Hex(9, 10)->terrain = kSiteNavalBase;  // west: a naval base counts as water
  Hex(10, 9)->terrain = kTerrainShallows;
  MapData::GetShoreSlots(10, 10)[7] = 9;  // slots 6-11 are left alone
  MapData::ComputeShoreSlots();
  const u8* slots = MapData::GetShoreSlots(10, 10);
  const u8 expected[12] = {0, 4, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0};
  for (int i = 0; i < 12; i++) EXPECT_EQ(slots[i], expected[i]) << i;
  EXPECT_EQ(MapData::GetShoreSlots(11, 10)[4], 0);  // land gets no shores
  // A lake of one hex: every direction has its code (SE, E, NE, NW, W, SW -> 3, 4, 5, 6, 1, 2).
  MapData::NewMap(kTerrainPlain);
  MapData::ClearLayers();
  Hex(20, 20)->terrain = kTerrainShallows;
  MapData::ComputeShoreSlots();
  const u8 lake[6] = {3, 4, 5, 6, 1, 2};
  for (int d = 0; d < 6; d++) EXPECT_EQ(MapData::GetShoreSlots(20, 20)[d], lake[d]);
  // At the map edge the missing neighbours give no shore.
  Hex(0, 0)->terrain = kTerrainSea;
  MapData::ComputeShoreSlots();
  EXPECT_EQ(MapData::GetShoreSlots(0, 0)[4], 0);  // west: off the map
  EXPECT_EQ(MapData::GetShoreSlots(0, 0)[1], 4);
}

TEST_F(MapPicturesTest, ShoresAndOverlaysAt32PixelsOnlyAndFramedRows) {
  MapData::NewMap(kTerrainSea);
  Hex(11, 10)->terrain = kTerrainPlain;  // shore code 4 in slot 1 of (10, 10)
  std::unique_ptr<DibBitmap> picture = Draw(32);
  EXPECT_EQ(PixelAt(picture.get(), 10, 10, 30, 1), BeachValue(3, 0));
  EXPECT_EQ(PixelAt(picture.get(), 10, 10, 10, 20), TileValue(6, 0));
  picture = Draw(16);
  EXPECT_EQ(PixelAt(picture.get(), 10, 10, 14, 1), TileValue(6, 0));  // no shore at 16 pixels
  // The framed rows: tiles from row 3, shores from row 1.
  MapData::SetFramedTiles(1);
  picture = Draw(32);
  EXPECT_EQ(PixelAt(picture.get(), 10, 10, 30, 1), BeachValue(3, 1));
  EXPECT_EQ(PixelAt(picture.get(), 10, 10, 10, 20), TileValue(6, 3));
  EXPECT_EQ(MapData::GetHexFrame(), 0);  // the rendering switches MapData's own frame off
  // Overlay codes: code c at column (c - 1) mod 12, row (c - 1) / 12; drawn before the shores.
  MapData::SetFramedTiles(0);
  MapData::NewMap(kTerrainPlain);
  MapData::GetOverlaySlots(3, 3)[0] = 14;  // column 1, row 1
  picture = Draw(32);
  EXPECT_EQ(PixelAt(picture.get(), 3, 3, 30, 1), BeachValue(1, 1));
}

// FNV-1a over the picture's rows.
uint32_t PictureChecksum(const DibBitmap* picture) {
  uint32_t h = 2166136261u;
  for (int y = 0; y < picture->GetHeight(); y++) {
    const u8* row = picture->GetPixelAddress(0, y);
    for (int x = 0; x < picture->GetWidth(); x++) h = (h ^ row[x]) * 16777619u;
  }
  return h;
}

// A small scripted map: coasts, a river into the sea, roads, sites and blocked hexes.
void BuildScriptedMap() {
  MapData::NewMap(kTerrainPlain);
  for (int y = 0; y < kMapSize; y++) {
    for (int x = 0; x < kMapSize; x++) {
      HexCell* hex = MapData::GetImageHex(x, y);
      if (x > 36) hex->terrain = kTerrainSea;
      else if (x > 33) hex->terrain = kTerrainShallows;
      else if ((x * 7 + y * 3) % 11 == 0) hex->terrain = (u8)(1 + (x + y) % 6);
      if (y == 20 && x > 10 && x <= 36) hex->terrain = kTerrainRiver;
      if (x == 5 && y < 30) hex->roads = (u8)(y == 0 ? 0x04 : 0x0C);
    }
  }
  MapData::GetImageHex(8, 8)->terrain = kSiteCapital;
  MapData::GetImageHex(30, 40)->terrain = kSiteNavalBase;
  MapData::GetImageHex(0, 47)->terrain = 0;
}

TEST_F(MapPicturesTest, GoldenChecksumsOfAScriptedMap) {
  BuildScriptedMap();
  std::unique_ptr<DibBitmap> large = Draw(32);
  std::unique_ptr<DibBitmap> small = Draw(16);
  EXPECT_EQ(PictureChecksum(large.get()), 3344403525u);
  EXPECT_EQ(PictureChecksum(small.get()), 3832270645u);
}

// ---- RenderMapPictures ----

// The synthetic terrain sheet's colours as the palette builder takes them: 0-254, 255 black.
std::vector<DibColor> TerrainPaletteColours() {
  std::vector<DibColor> colours = SheetColours();
  colours[255] = DibColor{0, 0, 0, 0};
  return colours;
}

// Writes the synthetic sheets where RenderMapPictures looks for them: the terrain sheets into
// the program folder, the others as bitmap resources (restored afterwards).
class RenderPicturesTest : public MapPicturesTest {
 protected:
  void SetUp() override {
    MapPicturesTest::SetUp();
    Sheets large(32), small(16);
    dir_.Write("terares.bmp", BuildBmpFile(*large.terrain, nullptr));
    dir_.Write("terare16.bmp", BuildBmpFile(*small.terrain, nullptr));
    Inject("Beach_32.bmp", *large.beach);
    Inject("Road_32.bmp", *large.road32);
    Inject("Road_16.bmp", *large.road16);
    Inject("Teramsk8.bmp", *large.beach);
    Inject("Zrmark8.bmp", *large.beach);
    std::vector<DibColor> colours = SheetColours();
    SetGameColorTable(colours.data());
    GetEnvironmentSettings()->hexFrame = 0;
  }
  void TearDown() override {
    for (auto& saved : saved_) SetNativeBitmapResource(saved.first.c_str(), saved.second);
    std::vector<DibColor> black(256, DibColor{0, 0, 0, 0});
    SetGameColorTable(black.data());
    MapPicturesTest::TearDown();
  }
  void Inject(const char* name, const DibBitmap& sheet) {
    const uint8_t* data = nullptr;
    size_t size = 0;
    std::string old;
    if (PlatformFindBitmapResource(name, &data, &size)) old.assign((const char*)data, size);
    saved_.push_back({name, old});
    std::vector<u8> bmp = BuildBmpFile(sheet, nullptr);
    SetNativeBitmapResource(name, std::string(bmp.begin(), bmp.end()));
  }
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(RenderPicturesTest, WritesBothPicturesOfTheMap) {
  BuildScriptedMap();
  std::string map = dir_.Path("s.ozm");
  ASSERT_EQ(MapData::SaveMapFile(nullptr, map.c_str()), 1);
  MapData::FreeImage();
  ASSERT_EQ(MapData::RenderMapPictures(nullptr, map.c_str(), 0), 1);
  EXPECT_EQ(MapData::HasImage(), 0);  // the image exists only while the pictures are made
  EXPECT_EQ(GetDiskFileSize(dir_.Path("temp.bml").c_str()), 1801398);
  EXPECT_EQ(GetDiskFileSize(dir_.Path("temp.bms").c_str()), 1078 + 776 * 580);
  DibBitmap large(dir_.Path("temp.bml").c_str());
  DibBitmap small(dir_.Path("temp.bms").c_str());
  ASSERT_TRUE(large.IsValid());
  ASSERT_TRUE(small.IsValid());
  // The same pictures as drawn directly with the terrain sheet's colours, entry 255 black (the
  // palette is rebuilt from "terares.bmp" first).
  ASSERT_EQ(MapData::InitImage(), 1);
  BuildScriptedMap();
  EXPECT_EQ(PictureChecksum(&large), PictureChecksum(Draw(32, TerrainPaletteColours()).get()));
  EXPECT_EQ(PictureChecksum(&small), PictureChecksum(Draw(16, TerrainPaletteColours()).get()));
  EXPECT_EQ(memcmp(large.GetColors(), TerrainPaletteColours().data(), 256 * sizeof(DibColor)), 0);
  EXPECT_EQ(large.GetColors()[255].red, 0);
}

// Whatever palette was in use (the opening's, one never built), the pictures and the game's
// colour table come out of the terrain sheet, and so does the palette.
TEST_F(RenderPicturesTest, ThePaletteIsRebuiltFromTheTerrainSheetFirst) {
  BuildScriptedMap();
  std::string map = dir_.Path("s.ozm");
  ASSERT_EQ(MapData::SaveMapFile(nullptr, map.c_str()), 1);
  MapData::FreeImage();
  ClearRecordedMessageBoxes();
  std::vector<DibColor> opening(256, DibColor{0, 0, 200, 0}), none(256, DibColor{0, 0, 0, 0});
  std::vector<u8> pictures[2];
  for (int i = 0; i < 2; i++) {
    SetGameColorTable((i == 0 ? opening : none).data());
    ASSERT_EQ(MapData::RenderMapPictures(nullptr, map.c_str(), 0), 1) << i;
    EXPECT_EQ(memcmp(GetGameColorTable(), TerrainPaletteColours().data(), 256 * sizeof(DibColor)), 0) << i;
    EXPECT_EQ(GetPaletteEntryCopy()[100].red, TerrainPaletteColours()[100].red) << i;
    pictures[i] = dir_.Read("temp.bml");
  }
  EXPECT_TRUE(pictures[0] == pictures[1]);
  ASSERT_EQ(MapData::InitImage(), 1);
  BuildScriptedMap();
  DibBitmap large(dir_.Path("temp.bml").c_str());
  EXPECT_EQ(PictureChecksum(&large), PictureChecksum(Draw(32, TerrainPaletteColours()).get()));
  for (const RecordedMessageBox& box : GetRecordedMessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
}

TEST_F(RenderPicturesTest, StalePicturesAreGoneWhenAMapCannotBeRead) {
  dir_.Write("temp.bml", std::vector<u8>(100, 1));
  dir_.Write("temp.bms", std::vector<u8>(100, 2));
  EXPECT_EQ(MapData::RenderMapPictures(nullptr, dir_.Path("missing.ozm").c_str(), 0), 0);
  EXPECT_FALSE(DiskFileExists(dir_.Path("temp.bml").c_str()));
  EXPECT_FALSE(DiskFileExists(dir_.Path("temp.bms").c_str()));
  EXPECT_EQ(MapData::HasImage(), 0);
}

TEST_F(RenderPicturesTest, AFailedPictureWriteIsReported) {
  std::string map = dir_.Path("s.ozm");
  ASSERT_EQ(MapData::SaveMapFile(nullptr, map.c_str()), 1);
  std::filesystem::create_directory(dir_.Path("temp.bms"));  // cannot be replaced by a file
  ClearRecordedMessageBoxes();
  EXPECT_EQ(MapData::RenderMapPictures(nullptr, map.c_str(), 0), 0);
  EXPECT_EQ(GetDiskFileSize(dir_.Path("temp.bml").c_str()), 1801398);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_NE(GetRecordedMessageBoxes()[0].text.find(LoadStringShort(22003)), std::string::npos);
  EXPECT_NE(GetRecordedMessageBoxes()[0].text.find("temp.bms"), std::string::npos);
}

TEST_F(RenderPicturesTest, AnyKindReadsTheRawImageOfATransferredMap) {
  // A network game's "temp.ozm" is rendered from its first 41,870 bytes whatever its header.
  BuildScriptedMap();
  std::string map = dir_.Path("temp.ozm");
  ASSERT_EQ(MapData::SaveMapFile(nullptr, map.c_str()), 1);
  std::vector<u8> bytes = dir_.Read("temp.ozm");
  memset(bytes.data(), 0, 16);
  dir_.Write("temp.ozm", bytes);
  MapData::FreeImage();
  EXPECT_EQ(MapData::RenderMapPictures(nullptr, map.c_str(), 1), 1);
  DibBitmap large(dir_.Path("temp.bml").c_str());
  ASSERT_EQ(MapData::InitImage(), 1);
  BuildScriptedMap();
  EXPECT_EQ(PictureChecksum(&large), PictureChecksum(Draw(32, TerrainPaletteColours()).get()));
}

}  // namespace
}  // namespace maptest
