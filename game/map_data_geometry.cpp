// map_data_geometry.cpp -- MapData's hex metrics, hex <-> pixel conversions and the neighbour
// steps of the editing and drawing code.
#include "game/hex_geometry.h"
#include "game/map_data.h"
#include "game/map_data_state.h"

// Keeps the cell metrics in MapState and uses them to convert between map hexes and pixels. Odd
// rows sit half a cell to the right and rows overlap by the slanted band hexQ, so rows are 24
// pixels apart at size 32 and 12 at size 16. The metrics must be non-zero before PixelToHex runs,
// since it divides by them. The free functions step from a hex to a neighbour and turn two
// adjacent hexes back into a direction number.
void MapData::SetHexPixelSize(int size) {
  MapDataState& s = MapState();
  if (size == 32) {
    s.hexW = 32;
    s.hexH = 32;
    s.hexQ = 8;
  } else {
    s.hexW = 16;
    s.hexH = 16;
    s.hexQ = 4;
  }
}
int MapData::GetHexPixelSize() { return MapState().hexW; }
void MapData::SetHexFrame(int on) { MapState().hexFrame = on ? 1 : 0; }
int MapData::GetHexFrame() { return MapState().hexFrame; }
void MapData::SetFramedTiles(int on) { MapState().framedTiles = on ? 1 : 0; }
int MapData::GetFramedTiles() { return MapState().framedTiles; }

MapPoint MapData::HexToPixel(MapPoint* out, int x, int y) {
  const MapDataState& s = MapState();
  MapPoint p = {255, 255};
  if (IsOnMap(x, y)) p = {x * s.hexW + ((y & 1) ? s.hexW / 2 : 0), y * (s.hexH - s.hexQ)};
  if (out) *out = p;
  return p;
}

// The hex whose cell holds the pixel; the slanted top band of a cell belongs to the row above.
MapPoint MapData::PixelToHex(MapPoint* out, int px, int py) {
  const MapDataState& s = MapState();
  const int w = s.hexW, half = s.hexW / 2, q = s.hexQ, step = s.hexH - s.hexQ;
  int row = py >= 0 ? py / step : -((-py + step - 1) / step);  // rows above the map stay off it
  int odd = row & 1;
  int xs = odd ? px - half : px;
  // Pixels left of the row's first cell get column -1, since plain division would round -14 / 32
  // to 0.
  int col = xs < 0 ? -1 : xs / w;
  int dx = px - (col * w + (odd ? half : 0));
  int dy = py - row * step;
  int slope = half / q;
  MapPoint hex = {col, row};
  // At size 32, pixel (4, 25) starts as row 1, column -1 with dx 20 and dy 1; 1 * 2 < 20 - 16, so
  // it belongs to hex (0, 0).
  if (dy < q) {
    if (dx < half && dy * slope < half - dx) {
      hex = odd ? MapPoint{col, row - 1} : MapPoint{col - 1, row - 1};
    } else if (dx >= half && dy * slope < dx - half) {
      hex = odd ? MapPoint{col + 1, row - 1} : MapPoint{col, row - 1};
    }
  }
  if (out) *out = hex;
  return hex;
}

int GetTerrainTileIndex(int terrain) {
  static const int kTile[15] = {-1, 0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 12, 9, 10, 11};
  return terrain >= 0 && terrain < 15 ? kTile[terrain] : -1;
}

int GetNeighbourHex(int x, int y, int direction, int* nx, int* ny) {
  int ax = -1, ay = -1;
  int ok = direction >= 0 && direction < 6 &&
           GetCompassNeighbour(x, y, kHexOrderMapNeighbour[direction], &ax, &ay);
  if (!ok) ax = ay = -1;
  if (nx) *nx = ax;
  if (ny) *ny = ay;
  return ok;
}

int GetNeighbourDirection(u32 a, u32 b) {
  int ax = (s16)(a & 0xFFFF), ay = (s16)(a >> 16);
  int bx = (s16)(b & 0xFFFF), by = (s16)(b >> 16);
  for (int d = 0; d < 6; d++) {
    int nx, ny;
    // The result is 1-6 so that 0 can mean not adjacent; GetNeighbourHex takes the same number
    // less one.
    if (GetNeighbourHex(ax, ay, d, &nx, &ny) && nx == bx && ny == by) return d + 1;
  }
  return 0;
}
