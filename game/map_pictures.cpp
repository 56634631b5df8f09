// map_pictures.cpp -- MapData's hex drawing, the whole-map pictures "temp.bml" and "temp.bms",
// and the 3 x 3-pixel overview cells.
//
// Design notes:
//  1. Everything draws into DibBitmaps with the keyed blitter (key 0), so the pictures are made
//     and tested natively. Sheets that failed to load are empty and draw nothing.
//  2. Shores and overlay marks are drawn at 32-pixel hexes only; the 16-pixel picture has none,
//     so the 16-pixel beach sheet is not loaded.
//  3. RenderMapPictures deletes the old pictures before it starts, so that a failed rendering can
//     never leave the pictures of an earlier map to be shown; a picture that cannot be written is
//     reported.
//  4. The palette is rebuilt from "terares.bmp" first (LoadTerrainPalette), so the pictures
//     take the terrain sheet's colours 0-254 (entry 255 black) whatever palette was in use
//     before, such as the opening's. Every window takes the palette's handle anew when it
//     paints, so none keeps the one replaced.
#include <cstring>
#include <memory>
#include <string>

#include "game/hex_geometry.h"
#include "game/map_data.h"
#include "game/map_data_state.h"
#include "game/map_edit_hooks.h"
#include "game/settings.h"
#include "graphics/blitters.h"
#include "graphics/bmp_file.h"
#include "graphics/dib_bitmap.h"
#include "graphics/game_palette.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "support/disk_file.h"

namespace {

// Weight of a compass direction in the road and river sheet columns: W 1, SW 2, SE 4, E 8,
// NE 16, NW 32 (indexed by HexCompass: E, SE, SW, W, NW, NE).
const int kCompassWeight[kHexCompassCount] = {8, 4, 2, 1, 32, 16};

// Copies cell (column, row) of a w x h sheet to the hex's place, key 0.
void DrawCell(DibBitmap* sheet, MapPoint at, int column, int row) {
  const MapDataState& s = MapState();
  if (!s.target || !sheet || column < 0 || row < 0) return;
  KvDIBitBlt(s.target, at.x, at.y, s.hexW, s.hexH, sheet, column * s.hexW, row * s.hexH, 0);
}

// The road sheet column of a hex's road bits.
int RoadColumn(int roads) {
  int column = 0;
  for (int bit = 0; bit < 6; bit++)
    if (roads & (1 << bit)) column += kCompassWeight[kHexRoadBitOrder[bit]];
  return column;
}

// The river sheet column of a river hex: the directions of its river neighbours, and a second
// direction for a river that has only one (towards its single water neighbour, else straight on).
int RiverColumn(int x, int y) {
  int column = 0, rivers = 0, waters = 0, lastRiver = -1, lastWater = -1;
  for (int i = 0; i < 6; i++) {
    int compass = kHexOrderShoreScan[i], nx, ny;
    if (!GetCompassNeighbour(x, y, compass, &nx, &ny)) continue;
    int terrain = ImageHex(nx, ny)->terrain;
    if (terrain == kTerrainRiver) {
      column += kCompassWeight[compass];
      rivers++;
      lastRiver = compass;
    } else if (terrain == kTerrainSea || terrain == kTerrainShallows) {
      waters++;
      lastWater = compass;
    }
  }
  if (rivers == 1) column += kCompassWeight[waters == 1 ? lastWater : (lastRiver + 3) % kHexCompassCount];
  return column;
}

int IsWater(int terrain) { return terrain == kTerrainSea || terrain == kTerrainShallows; }

// The colour-table index nearest to an RGB colour (first of equals).
int NearestColorIndex(const DibBitmap* bitmap, int red, int green, int blue) {
  int best = 0, bestDistance = 1 << 30, count = bitmap->GetColorCount();
  const DibColor* colours = bitmap->GetColors();
  for (int i = 0; i < count; i++) {
    int dr = colours[i].red - red, dg = colours[i].green - green, db = colours[i].blue - blue;
    int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// Fills a bitmap with its colour nearest to white.
void FillWhite(DibBitmap* bitmap) {
  if (!bitmap || !bitmap->IsEightBit()) return;
  int white = NearestColorIndex(bitmap, 255, 255, 255);
  for (int y = 0; y < bitmap->GetHeight(); y++) memset(bitmap->GetPixelAddress(0, y), white, (size_t)bitmap->GetWidth());
}

// A sheet loaded by name; null when it could not be loaded (its loader showed the box).
std::unique_ptr<DibBitmap> LoadSheet(const std::string& name) {
  std::unique_ptr<DibBitmap> sheet(new DibBitmap(name.c_str()));
  if (!sheet->IsValid()) sheet.reset();
  return sheet;
}

// Writes one picture; reports a failure in a box. 1/0.
int WritePicture(WindowRef window, const std::string& path, const DibBitmap* picture, const DibColor* colours) {
  if (SaveBitmapFile(path.c_str(), picture, colours)) return 1;
  ShowWarningMessage(window, 22003, "RenderMapPictures", (path + "\n").c_str());
  return 0;
}

}  // namespace

// ---- sheets ----

void MapData::SetSpriteSheets(DibBitmap* target, DibBitmap* terrain, DibBitmap* beach, DibBitmap* mark,
                              DibBitmap* mask, DibBitmap* road32, DibBitmap* road16) {
  MapDataState& s = MapState();
  s.target = target;
  s.terrainSheet = terrain;
  s.beachSheet = beach;
  s.markSheet = mark;
  s.maskSheet = mask;
  s.road32 = road32;
  s.road16 = road16;
}
DibBitmap* MapData::GetTargetSheet() { return MapState().target; }
DibBitmap* MapData::GetTerrainSheet() { return MapState().terrainSheet; }
DibBitmap* MapData::GetBeachSheet() { return MapState().beachSheet; }
DibBitmap* MapData::GetMarkSheet() { return MapState().markSheet; }
DibBitmap* MapData::GetMaskSheet() { return MapState().maskSheet; }
DibBitmap* MapData::GetRoad32Sheet() { return MapState().road32; }
DibBitmap* MapData::GetRoad16Sheet() { return MapState().road16; }
DibBitmap* MapData::GetMarkSprite() { return MapState().markSprite; }

DibBitmap* LoadMapMarkSprite() { return new DibBitmap("Zrmark8.bmp"); }
void DeleteMapBitmap(DibBitmap* bitmap) { delete bitmap; }

// ---- hex drawing ----

void MapData::DrawHex(int x, int y, int) {
  if (!HasImage() || !IsOnMap(x, y)) return;
  const MapDataState& s = MapState();
  if (!s.target) return;
  const MapPoint at = HexToPixel(nullptr, x, y);
  const HexCell* hex = ImageHex(x, y);
  const int terrain = hex->terrain;
  const int tileRow = s.framedTiles ? 3 : 0;
  const int tile = GetTerrainTileIndex(terrain);
  if (terrain != 0 && (terrain <= kTerrainMountain || IsWater(terrain)) && tile >= 0)
    DrawCell(s.terrainSheet, at, tile, tileRow);
  if (s.hexW == 32 && terrain != 0) {
    const u8* overlay = s.overlay[y * kMapSize + x];
    for (int i = kMapLayerSlots - 1; i >= 0; i--)
      if (overlay[i]) DrawCell(s.beachSheet, at, (overlay[i] - 1) % 12, (overlay[i] - 1) / 12);
    const u8* shore = s.shore[y * kMapSize + x];
    for (int i = kMapLayerSlots - 1; i >= 0; i--)
      if (shore[i]) DrawCell(s.beachSheet, at, shore[i] - 1, s.framedTiles ? 1 : 0);
  }
  DibBitmap* roadSheet = s.hexW == 32 ? s.road32 : s.road16;
  if (terrain == kTerrainRiver) {
    DrawCell(s.terrainSheet, at, 0, tileRow);
    DrawCell(roadSheet, at, RiverColumn(x, y), 1);
  }
  if (hex->roads & 0x3F) DrawCell(roadSheet, at, RoadColumn(hex->roads), 0);
}

void MapData::DrawAllHexes(WindowRef) {
  if (!HasImage()) return;
  if (GetMapEditHooks()->beforeDrawAllHexes) GetMapEditHooks()->beforeDrawAllHexes();
  for (int y = 0; y < kMapSize; y++)
    for (int x = 0; x < kMapSize; x++) RedrawMapHex(x, y, 1);
}

void MapData::ComputeShoreSlots() {
  if (!HasImage()) return;
  static const u8 kShoreCode[6] = {3, 4, 5, 6, 1, 2};  // by shore-scan direction
  MapDataState& s = MapState();
  for (int y = 0; y < kMapSize; y++) {
    for (int x = 0; x < kMapSize; x++) {
      if (!IsWater(ImageHex(x, y)->terrain)) continue;
      for (int d = 0; d < 6; d++) {
        int nx, ny;
        if (!GetCompassNeighbour(x, y, kHexOrderShoreScan[d], &nx, &ny)) continue;
        int terrain = ImageHex(nx, ny)->terrain;
        if (IsWater(terrain) || terrain == kSiteNavalBase) continue;
        s.shore[y * kMapSize + x][d] = kShoreCode[d];
      }
    }
  }
}

// ---- whole-map pictures ----

MapPoint MapData::GetMapPictureSize(int hexSize) {
  int w = hexSize == 32 ? 32 : 16, h = w, q = w / 4;
  return MapPoint{kMapSize * w + w / 2, (kMapSize - 1) * (h - q) + h};
}

int MapData::DrawMapPicture(DibBitmap* target, int hexSize, DibBitmap* terrain, DibBitmap* beach, DibBitmap* road32,
                            DibBitmap* road16) {
  if (!HasImage() || !target || !target->IsValid()) return 0;
  SetHexFrame(0);
  SetHexPixelSize(hexSize);
  SetSpriteSheets(target, terrain, beach, MapState().markSprite, nullptr, road32, road16);
  FillWhite(target);
  ComputeShoreSlots();
  for (int y = 0; y < kMapSize; y++)
    for (int x = 0; x < kMapSize; x++) DrawHex(x, y, 1);
  return 1;
}

int MapData::RenderMapPictures(WindowRef window, const char* path, int anyKind) {
  const std::string folder = GetProgramFolder();
  const std::string large = folder + "temp.bml", small = folder + "temp.bms";
  DeleteDiskFile(large.c_str());  // never leave an earlier map's pictures to be shown
  DeleteDiskFile(small.c_str());
  LoadTerrainPalette(window);
  if (!path || !InitImage()) return 0;
  int ok = LoadImage(GetImage(), window, path, anyKind ? kLoadImageRawPrefix : kLoadImageByMagic);
  if (ok) {
    SetFramedTiles(GetEnvironmentSettings()->hexFrame);
    std::unique_ptr<DibBitmap> terrain = LoadSheet(folder + "terares.bmp");
    std::unique_ptr<DibBitmap> terrain16 = LoadSheet(folder + "terare16.bmp");
    std::unique_ptr<DibBitmap> beach = LoadSheet("Beach_32.bmp");
    std::unique_ptr<DibBitmap> mask = LoadSheet("Teramsk8.bmp");
    std::unique_ptr<DibBitmap> road32 = LoadSheet("Road_32.bmp");
    std::unique_ptr<DibBitmap> road16 = LoadSheet("Road_16.bmp");
    const DibColor* colours = GetGameColorTable();
    for (int size : {32, 16}) {
      MapPoint extent = GetMapPictureSize(size);
      DibBitmap picture(window, extent.x, extent.y, colours);
      ok = DrawMapPicture(&picture, size, size == 32 ? terrain.get() : terrain16.get(), beach.get(), road32.get(),
                          road16.get()) &&
           WritePicture(window, size == 32 ? large : small, &picture, colours);
      SetSpriteSheets(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
      if (!ok) break;
    }
  }
  FreeImage();
  return ok;
}

// ---- overview cells ----

namespace {

// The strip column of one hex of an image in an overview mode; `previous` is the column of the
// cell before (another mode repeats it).
int OverviewColumn(const u8* image, int x, int y, int mode, int previous) {
  const HexCell& hex = reinterpret_cast<const HexCell*>(image + kMapOffsetHexes)[y * kMapSize + x];
  const int site = hex.terrain >= kSiteCapital && hex.terrain <= kSiteNavalBase;
  const int editor = kMapBuildLayout.editorBuild;
  switch (mode) {
    case 0:
      return site ? (hex.owner - 1) * 3 + 30 : (hex.terrain - 1) * 3;
    case 1:
      return site ? (hex.owner - 1) * 3 + 30 : (hex.terrain - 1) * 3 + 45;
    case 2:
      if (editor) return mode;
      if (hex.party != kNoIndex) return (hex.party / kPartySlotsPerNation) * 3 + 30;
      return site ? 45 : (hex.terrain - 1) * 3 + 45;
    default:
      return editor ? mode : previous;
  }
}

void DrawOverviewCells(DibBitmap* destination, DibBitmap* strip, const u8* image, int mode, int onlyHex) {
  if (!destination || !strip || !image) return;
  int previous = 0;
  for (int y = 0; y < kMapSize; y++) {
    for (int x = 0; x < kMapSize; x++) {
      int column = OverviewColumn(image, x, y, mode, previous);
      previous = column;
      if (onlyHex >= 0 && onlyHex != y * kMapSize + x) continue;
      if (column >= 0) KvDIBitBlt(destination, x * 3, y * 3, 3, 3, strip, column, 0, 0);
    }
  }
}

}  // namespace

void MapData::DrawOverview(DibBitmap* destination, DibBitmap* strip, const u8* image, int mode) {
  DrawOverviewCells(destination, strip, image, mode, -1);
}

void MapData::DrawOverviewToDib(DibBitmap* destination, DibBitmap* strip, int mode) {
  if (HasImage()) DrawOverviewCells(destination, strip, GetImage(), mode, -1);
}

void MapData::DrawOverviewHexToDib(DibBitmap* destination, DibBitmap* strip, u32 hex, int mode) {
  int x = (int)(hex & 0xFFFF), y = (int)(hex >> 16);
  if (HasImage() && IsOnMap(x, y)) DrawOverviewCells(destination, strip, GetImage(), mode, y * kMapSize + x);
}
