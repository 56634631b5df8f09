// The map view: its scroll arithmetic and clamping, the hex painter's pieces from synthetic
// sheets, the underlay at both scales and the exported map pictures.
#include <cstring>
#include <string>
#include <vector>

#include "editor/edit_document.h"
#include "editor/edit_hex_painter.h"
#include "editor/edit_tools.h"
#include "graphics/bmp_file.h"
#include "graphics/dib_bitmap.h"
#include "tests/editor/editor_fixture.h"

namespace edittest {
namespace {

class ViewTest : public EditorTest {};

TEST_F(ViewTest, ScrollingStaysInsideTheCanvas) {
  EditViewState* view = World().view;
  view->clientWidth = 600;
  view->clientHeight = 400;
  struct Case {
    int horizontal, code, position, from, result, to;
  } cases[] = {
      {1, kScrollLineBack, 0, 0, 0, 0},          // at the start: nothing at all happens
      {1, kScrollLineBack, 0, 10, 1, 9},         // one pixel
      {1, kScrollLineForward, 0, 952, 0, 952},   // at the end (1552 - 600)
      {1, kScrollLineForward, 0, 951, 1, 952},
      {1, kScrollPageBack, 0, 100, 1, 0},
      {1, kScrollPageForward, 0, 500, 1, 952},
      {1, kScrollThumbTrack, 2000, 0, 1, 952},
      {1, kScrollThumbPosition, 300, 0, 1, 300},
      {1, kScrollTop, 0, 300, 1, 0},
      {1, kScrollBottom, 0, 0, 1, 952},
      {0, kScrollBottom, 0, 0, 1, 760},          // 1160 - 400
      {0, kScrollPageForward, 0, 700, 1, 760},
      {1, 8, 0, 123, 1, 123},                    // any other code keeps the origin
  };
  for (const Case& c : cases) {
    int16_t& origin = c.horizontal ? view->originX : view->originY;
    origin = (int16_t)c.from;
    EXPECT_EQ(EditViewScroll(view, c.horizontal, c.code, c.position), c.result) << c.code << " from " << c.from;
    EXPECT_EQ(origin, c.to) << c.code << " from " << c.from;
  }
  // A client larger than the canvas keeps the origin at 0, whatever the bar says.
  view->clientWidth = 1700;
  view->originX = 0;
  EditViewScroll(view, 1, kScrollPageForward, 0);
  EXPECT_EQ(view->originX, 0);
  view->originX = 500;
  EditViewClamp(view);
  EXPECT_EQ(view->originX, 0);
  view->clientWidth = 600;
  view->originX = 1500;
  EditViewClamp(view);
  EXPECT_EQ(view->originX, 952);
}

// Synthetic sheets: each 32 x 32 cell (column c, row r) of the terrain sheet holds the value
// 1 + c + 7 r; "Edittera.bmp" cell of code k holds 100 + k % 100; the mark sheet has the marker
// (80, 0) = 77, the frame (0, 0) = 66 and a full mask (112, 0) = 255 but for its corner pixel.
class PainterTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    for (int i = 0; i < 256; i++) colours_[i] = DibColor{(u8)i, (u8)i, (u8)i, 0};
    // The painter's scratch is MapData's mark sprite, loaded from the program folder here.
    DibBitmap scratch(nullptr, 160, 32, colours_);
    ASSERT_EQ(SaveBitmapFile(dir_.Path("Zrmark8.bmp").c_str(), &scratch, colours_), 1);
    EditFreeMapBuffers();
    ASSERT_EQ(EditAllocMapBuffers(), 1);
    ASSERT_TRUE(MapData::GetMarkSprite() && MapData::GetMarkSprite()->IsValid());
    NewDocument();
    EditViewState* view = World().view;
    Replace(view->terrain32, MakeSheet(7 * 32, 8 * 32, [](int x, int y) { return 1 + x / 32 + 7 * (y / 32); }));
    Replace(view->overlaySheet, MakeSheet(384, 544, [](int x, int y) { return 100 + ((y / 32) * 12 + x / 32 + 1) % 100; }));
    Replace(view->markSheet, MakeSheet(160, 32, [](int x, int y) {
      if (x >= 80 && x < 112) return 77;
      if (x < 32) return 66;
      if (x >= 112 && x < 144) return (x == 112 && y == 0) ? 0 : 255;
      return 0;
    }));
    Replace(view->canvas, new DibBitmap(nullptr, kCanvasWidth, kCanvasHeight, colours_));
    EditorCommand(main_, kCmdHexFrame, 2);  // frame off
    SetEditViewSheets(view);
    FillBitmapWhite(view->canvas);
  }
  template <typename F>
  DibBitmap* MakeSheet(int w, int h, F value) {
    DibBitmap* sheet = new DibBitmap(nullptr, w, h, colours_);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) *sheet->GetPixelAddress(x, y) = (u8)value(x, y);
    return sheet;
  }
  void Replace(DibBitmap*& slot, DibBitmap* bitmap) {
    delete slot;
    slot = bitmap;
  }
  // The canvas pixel at (dx, dy) inside hex (x, y)'s cell.
  int Pixel(int x, int y, int dx = 16, int dy = 16) {
    MapPoint at = MapData::HexToPixel(nullptr, x, y);
    return *World().view->canvas->GetPixelAddress(at.x + dx, at.y + dy);
  }
  DibColor colours_[256];
};

TEST_F(PainterTest, TerrainsBuildingsRoadsAndCodesComeFromTheirCells) {
  HexCell* hex = MapData::GetImageHex(4, 4);
  struct Case {
    int terrain, owner, expected;
  } cases[] = {
      {1, 0, 1 + 1}, {6, 0, 1 + 6}, {7, 0, 1 + 0 + 7}, {9, 0, 1 + 2 + 7}, {16, 0, 1 + 4 + 7}, {17, 0, 1 + 5 + 7},
      {kSiteCity, 2, 1 + 1 + 7 * 3},  // the building over the plain cell (w, 0)
      {kSiteCapital, 5, 1 + 0 + 7 * 6},
      {kSiteCity, 6, 1 + 1},  // an owner past neutral has no building row: the plain stays
  };
  for (const Case& c : cases) {
    hex->terrain = (u8)c.terrain;
    hex->owner = (u8)c.owner;
    hex->site = kNoIndex;
    EditDrawHex(4, 4, 1);
    EXPECT_EQ(Pixel(4, 4), c.expected) << c.terrain;
  }
  hex->terrain = kTerrainPlain;
  hex->owner = 0;
  hex->roads = 0x04;  // bit 2: the road cell (2 * w, 7h)
  EditDrawHex(4, 4, 1);
  EXPECT_EQ(Pixel(4, 4), 1 + 2 + 49);
  hex->roads = 0;
  MapData::GetShoreSlots(4, 4)[0] = 13;  // layer C code 13: the cell (0, 32)
  EditDrawHex(4, 4, 1);
  EXPECT_EQ(Pixel(4, 4), 113);
  *MapData::GetCodeLayerByte(4, 4) = 14;  // layer B over everything, key 255
  EditDrawHex(4, 4, 1);
  EXPECT_EQ(Pixel(4, 4), 114);
  // At 16-pixel hexes no codes are drawn.
  EditorCommand(main_, kCmdHexSize16, 0);
  FillBitmapWhite(World().view->canvas);
  EditDrawHex(4, 4, 1);
  EXPECT_NE(Pixel(4, 4, 8, 8), 113);
  EXPECT_NE(Pixel(4, 4, 8, 8), 114);
}

TEST_F(PainterTest, NamesAtThirtyTwoPixelsAndPlaceLabelsAtBothSizes) {
  SetPenTerrain(kSiteCity);
  SetPenOwner(1);
  MapData::PaintHex(6, 6, kSiteCity, 1, 0);
  SiteRecord& site = MapData::GetImageSites()[MapData::GetImageHex(6, 6)->site];
  SetFieldText(site.name, sizeof site.name, "港町");
  site.nameShown = 1;
  MapData::SetPlaceLabelText(3, "丘");
  MapData::SetPlaceLabelPos(3, (u16)(6 | 6 << 8));
  MapData::SetPlaceLabelShown(3, 1);
  World().texts.clear();
  EditDrawHex(6, 6, 1);
  EXPECT_EQ(World().texts, (std::vector<std::string>{"港町", "丘"}));
  EditorCommand(main_, kCmdHexSize16, 0);
  World().texts.clear();
  EditDrawHex(6, 6, 1);
  EXPECT_EQ(World().texts, std::vector<std::string>{"丘"});
}

TEST_F(PainterTest, MarkedHexesShowTheMarkerAndTheFrameFollowsTheSwitch) {
  MapData::GetDirtyFlags()[5 * kMapSize + 5] = 1;
  EditDrawHex(5, 5, 0);  // an outline in the pen kind: the terrain sheet's marker cell
  EXPECT_EQ(Pixel(5, 5), 1);
  EditorCommand(main_, kCmdDrawKindFirst + kDrawCopy, 0);
  EditDrawHex(5, 5, 0);  // in the copy kind: the mark sheet's marker
  EXPECT_EQ(Pixel(5, 5), 77);
  EditDrawHex(5, 5, 1);  // a normal draw ignores the mark
  EXPECT_EQ(Pixel(5, 5), 1 + 1 + 7);  // sea
  EditorCommand(main_, kCmdHexFrame, 1);
  EditDrawHex(5, 5, 1);
  EXPECT_EQ(Pixel(5, 5), 66);
}

TEST_F(PainterTest, AnEmptyHexShowsTheUnderlayCutToTheHexOrWhite) {
  HexCell* hex = MapData::GetImageHex(3, 2);
  hex->terrain = kTerrainPlain;
  EditDrawHex(3, 2, 1);
  hex->terrain = kTerrainBlocked;
  EditDrawHex(3, 2, 1);
  EXPECT_EQ(Pixel(3, 2), 255);  // white again: nothing drawn before stays behind
  EXPECT_EQ(Pixel(3, 2, 0, 0), 2);  // outside the mask the plain cell stays
  DibBitmap* underlay = MakeSheet(kCanvasWidth, kCanvasHeight, [](int, int) { return 200; });
  Replace(World().view->underlay32, underlay);
  SetEditViewSheets(World().view);
  hex->terrain = kTerrainPlain;
  EditDrawHex(3, 2, 1);
  hex->terrain = kTerrainBlocked;
  EditDrawHex(3, 2, 1);
  EXPECT_EQ(Pixel(3, 2), 200);
  EXPECT_EQ(Pixel(3, 2, 0, 0), 2);
}

TEST_F(ViewTest, AnUnderlayIsMatchedToTheCanvasAndHalvedOnce) {
  EditViewState* view = World().view;
  DibColor table[256] = {};
  for (int i = 0; i < 256; i++) table[i] = DibColor{(u8)(255 - i), 0, 0, 0};
  DibBitmap picture(nullptr, 8, 4, table);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 8; x++) *picture.GetPixelAddress(x, y) = (u8)(x * 10);
  const std::string path = dir_.Path("under.bmp");
  ASSERT_EQ(SaveBitmapFile(path.c_str(), &picture, table), 1);
  ASSERT_EQ(EditViewLoadUnderlay(view, nullptr, path.c_str()), 1);
  const DibColor* canvas = view->canvas->GetColors();
  for (int x = 0; x < 8; x++) {
    const u8 got = *view->underlay32->GetPixelAddress(x, 1);
    EXPECT_NE(got, 0) << x;  // never the painters' transparent key
    const DibColor& want = table[x * 10];
    const DibColor& have = canvas[got];
    // The nearest colour of the canvas (no other is nearer).
    int d = (have.red - want.red) * (have.red - want.red) + (have.green - want.green) * (have.green - want.green) +
            (have.blue - want.blue) * (have.blue - want.blue);
    for (int i = 1; i < view->canvas->GetColorCount(); i++) {
      int e = (canvas[i].red - want.red) * (canvas[i].red - want.red) +
              (canvas[i].green - want.green) * (canvas[i].green - want.green) +
              (canvas[i].blue - want.blue) * (canvas[i].blue - want.blue);
      ASSERT_GE(e, d);
    }
  }
  EXPECT_EQ(*view->underlay16->GetPixelAddress(2, 1), *view->underlay32->GetPixelAddress(4, 2));
  EditViewResetDocument(view);
  EXPECT_EQ(view->underlay32, nullptr);
  EXPECT_EQ(view->underlay16, nullptr);
}

TEST_F(ViewTest, ATwentyFourBitScanIsMatchedPixelByPixel) {
  EditViewState* view = World().view;
  // 6 x 2 at 24 bits, bottom-up: pixel (x, y) = red 40x, green 0, blue 200y.
  const int width = 6, height = 2, stride = 20;
  std::string file(14 + 40 + stride * height, '\0');
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++) file[at + i] = (char)(u8)(v >> (8 * i));
  };
  put(0, 0x4D42, 2), put(2, (uint32_t)file.size(), 4), put(10, 54, 4);
  put(14, 40, 4), put(18, width, 4), put(22, height, 4), put(26, 1, 2), put(28, 24, 2);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      size_t at = 54 + (size_t)(height - 1 - y) * stride + x * 3;
      file[at] = (char)(200 * y), file[at + 1] = 0, file[at + 2] = (char)(40 * x);
    }
  dir_.Write("scan.bmp", std::vector<u8>(file.begin(), file.end()));
  ASSERT_EQ(EditViewLoadUnderlay(view, nullptr, dir_.Path("scan.bmp").c_str()), 1);
  const DibColor* canvas = view->canvas->GetColors();
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      const u8 got = *view->underlay32->GetPixelAddress(x, y);
      ASSERT_NE(got, 0);
      const int r = 40 * x, b = 200 * y;
      const int d = (canvas[got].red - r) * (canvas[got].red - r) + canvas[got].green * canvas[got].green +
                    (canvas[got].blue - b) * (canvas[got].blue - b);
      for (int i = 1; i < view->canvas->GetColorCount(); i++) {
        const int e = (canvas[i].red - r) * (canvas[i].red - r) + canvas[i].green * canvas[i].green +
                      (canvas[i].blue - b) * (canvas[i].blue - b);
        ASSERT_GE(e, d) << x << "," << y << ": the nearest colour";
      }
    }
  EditViewResetDocument(view);
}

TEST_F(ViewTest, ExportedPicturesAreTheMapAtBothSizes) {
  NewDocument();
  EditorCommand(main_, kCmdHexSize16, 0);
  ASSERT_EQ(EditViewExportPictures(World().view, nullptr, "isle"), 1);
  struct Size {
    const char* name;
    int width, height;
  } sizes[] = {{"isle.bml", 1552, 1160}, {"isle.bms", 776, 580}};
  for (const Size& s : sizes) {
    std::vector<u8> file = dir_.Read(s.name);
    ASSERT_GT(file.size(), 54u) << s.name;
    int32_t w, h;
    memcpy(&w, file.data() + 18, 4);
    memcpy(&h, file.data() + 22, 4);
    EXPECT_EQ(w, s.width) << s.name;
    EXPECT_EQ(h, s.height) << s.name;
    EXPECT_EQ(file[28], 8) << s.name;
  }
  EXPECT_EQ(MapData::GetHexFrame(), 1);  // the frame switch comes back
  EXPECT_EQ(MapData::GetHexPixelSize(), 16);
}

}  // namespace
}  // namespace edittest
