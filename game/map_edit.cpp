// map_edit.cpp -- MapData's editing primitives: the terrain pen, hex lines and boxes, copy and
// paste, roads, overlay marks, sites, the outline bookkeeping and the tool driving.
//
// Design notes:
//  1. Every primitive clips to the map: a hex outside 0-47 is skipped, so a pen, line, box or
//     paste that reaches past the map edge changes only the hexes on the map.
//  2. The copy buffer holds one block, clipped to the map when it is copied (at most 48 x 48
//     entries, so it can never overflow); a paste places the block's entries by their place in
//     the block, so a target rectangle of another size never reads past what was copied.
//  3. The road eraser (draw kind 4) clears road bits only: it never removes a site.
#include <cstdlib>
#include <cstring>

#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "game/map_data.h"
#include "game/map_data_state.h"
#include "game/map_edit_hooks.h"

namespace {

// Changes the map image in response to tool clicks and shows an outline while a tool is being
// dragged. OnToolClick turns a pixel into a hex and passes it to the line, box, paste or
// single-hex code; apart from road linking, these end in PaintHex, which handles marks, road
// erasing and terrain. The outline path runs through the same line and box geometry but only sets
// dirty bits, which RedrawDirtyHexes later clears. Pen settings, corners, copy state and the copy
// buffer are shared through MapState, so the corners and the buffer must survive until the paste
// has read them.
enum {
  kMarkSpecialFirst = 145,
  kMarkSpecialLast = 167,
};

// Codes of the special marks that only a mountain takes.
int IsMountainOnlyMark(int code) { return (code >= 145 && code <= 150) || (code >= 157 && code <= 161); }

// Adds the mark code to the hex's overlay slots.
void AddMarkToHex(int x, int y, int code) {
  u8* slots = MapData::GetOverlaySlots(x, y);
  if (code >= kMarkSpecialFirst && code <= kMarkSpecialLast) {
    // A mountain-only mark on other terrain is dropped with neither a change nor a redraw.
    if (IsMountainOnlyMark(code) && ImageHex(x, y)->terrain != kTerrainMountain) return;
    // Special marks share slots 0 and 1. When both are taken the new one replaces slot 0, so 145,
    // 146, 147 in turn leave 147 and 146.
    if (slots[0] == 0)
      slots[0] = (u8)code;
    else if (slots[1] == 0)
      slots[1] = (u8)code;
    else
      slots[0] = (u8)code;
  } else {
    // Other marks use slots 2-5, filled from 5 downwards and without duplicates: codes 10 and 20
    // on an empty hex land in slots 5 and 4. A fifth different code finds no room and is dropped.
    for (int i = 2; i <= 5; i++)
      if (slots[i] == code) return;
    for (int i = 5; i >= 2; i--) {
      if (slots[i] == 0) {
        slots[i] = (u8)code;
        break;
      }
    }
  }
  RedrawMapHex(x, y, 1);
}

// The road bits that painting writes on hex (x, y).
int RoadsToWrite(int x, int y) {
  const MapDataState& s = MapState();
  if (s.drawKind == kDrawRoadErase) return 0;
  // A pen road byte of 0 means keep the roads the hex already has, so painting terrain does not
  // wipe them.
  return s.penRoads ? s.penRoads : ImageHex(x, y)->roads;
}

// Paints one hex on the map; 0 when it needed a site row and none was free (the hex keeps its
// terrain, its old site already removed).
int PaintOneHex(int x, int y, int terrain, int owner) {
  HexCell* hex = ImageHex(x, y);
  int roads = RoadsToWrite(x, y);
  // The old site goes first so that its row is free for AddSite even when the table was full. The
  // hex's index is reset at once, because a failed AddSite returns below and the hex must not
  // point at a freed row.
  if (MapData::DeleteSiteAt(x, y)) hex->site = kNoIndex;
  *MapData::GetCodeLayerByte(x, y) = 0;
  int site = kNoIndex;
  // Plain terrain wipes the hex's marks and shore pieces, while a site keeps them. Values above
  // kSiteNavalBase also keep them and get no site row.
  if (terrain < kSiteCapital) {
    memset(MapData::GetOverlaySlots(x, y), 0, kMapLayerSlots);
    memset(MapData::GetShoreSlots(x, y), 0, kMapLayerSlots);
  } else if (terrain <= kSiteNavalBase) {
    site = MapData::AddSite(x, y, owner, terrain);
    if (site == kNoIndex) return 0;
  }
  hex->terrain = (u8)terrain;
  hex->owner = (u8)owner;
  hex->roads = (u8)roads;
  hex->site = (u8)site;
  RedrawMapHex(x, y, 1);
  return 1;
}

// Tells whether the pen also covers the six neighbours. Copy is excluded because a paste goes
// through PaintHex hex by hex, and each entry would otherwise spill over neighbours pasted just
// before it. MarkHexDirty asks the same question, so the outline covers the hexes the click will
// change.
int NeighboursApply() {
  const MapDataState& s = MapState();
  return s.neighbourPen && !s.roadMode && s.drawKind != kDrawCopy;
}

// Calls visit(x, y) for every hex of the hex line after its start hex.
template <typename Visit>
void WalkHexLine(int x0, int y0, int x1, int y1, Visit visit) {
  // The start hex is left to the caller. A line of zero length takes the steep branch with rows 0,
  // so its loop does not run and nothing is divided by 0.
  const int dy = y1 - y0, dx = x1 - x0;
  const int rows = abs(dy), cols = abs(dx);
  const bool up = y1 < y0, left = x1 < x0;
  if (rows / 2 >= cols) {  // steep
    for (int i = 1; i <= rows; i++) {
      int y = up ? y0 - i : y0 + i;
      bool even = (y & 1) == 0;
      // Odd rows already lie half a hex to the right, so the column is taken one step ahead on
      // even rows going right and on odd rows going left. From (0, 0) to (2, 4) this visits (0,
      // 1), (1, 2), (1, 3), (2, 4).
      int t = ((even && !left) || (!even && left)) ? i + 1 : i;
      visit(x0 + dx * t / rows, y);
    }
  } else if (rows < cols) {  // flat
    int previousY = y0;
    for (int i = 1; i <= cols; i++) {
      int x = left ? x0 - i : x0 + i;
      int y = y0 + dy * i / cols;
      bool even = (y & 1) == 0;
      // On a row change the diagonal step may not reach the new column, so a hex in the old row
      // bridges the gap. From (0, 0) to (3, 1) the walk is (1, 0), (2, 0), (3, 0), (3, 1); without
      // (3, 0) the line would break.
      if (y != previousY && ((left && even) || (!left && !even))) visit(x, up ? y + 1 : y - 1);
      visit(x, y);
      previousY = y;
    }
  } else {  // between: one diagonal step per row, with extra side steps
    // `a` is the column error in units of 1/rows: each row earns cols and each column step costs
    // rows. Where the row's parity gives the column step for free as a diagonal, both are booked
    // at once.
    int x = x0, a = 0;
    for (int i = 1; i <= rows; i++) {
      int y = up ? y0 - i : y0 + i;
      bool even = (y & 1) == 0;
      if (even && !left) {
        x++;
        a -= rows - cols;
      } else if (!even && left) {
        x--;
        a -= rows - cols;
      } else {
        a += cols;
        // A whole column is owed but the diagonal does not supply it, so a side step within the
        // row is added. From (0, 0) to (2, 2) the walk is (0, 1), (1, 1), (2, 2).
        if (a >= rows) {
          if (left) {
            if (even) visit(x, y);
            x--;
          } else {
            if (!even) visit(x, y);
            x++;
          }
          a -= rows;
        }
      }
      visit(x, y);
    }
  }
}

// The rectangle between two corners, clipped to the map; false when nothing of it is on it.
bool ClipBox(int x0, int y0, int x1, int y1, int* left, int* top, int* right, int* bottom) {
  *left = x0 < x1 ? x0 : x1;
  *right = x0 < x1 ? x1 : x0;
  *top = y0 < y1 ? y0 : y1;
  *bottom = y0 < y1 ? y1 : y0;
  if (*left < 0) *left = 0;
  if (*top < 0) *top = 0;
  if (*right >= kMapSize) *right = kMapSize - 1;
  if (*bottom >= kMapSize) *bottom = kMapSize - 1;
  // A box wholly off the map ends up inverted: columns 50-55 become left 50, right 47, which fails
  // here.
  return *left <= *right && *top <= *bottom;
}

int ClampToMap(int v) { return v < 0 ? 0 : (v >= kMapSize ? kMapSize - 1 : v); }

// {-1, -1} stands for no corner; HasStart tests for exactly this pair.
void ForgetCorners() {
  MapDataState& s = MapState();
  s.startHex = {-1, -1};
  s.endHex = {-1, -1};
}

int HasStart() { return MapState().startHex.x != -1 || MapState().startHex.y != -1; }

// The paste rectangle of the copied block centred on a hex.
void PasteRectAt(MapPoint hex, int* x0, int* y0, int* x1, int* y1) {
  const MapDataState& s = MapState();
  // The size comes from the two copy corners and is one less than the number of hexes. Corners (4,
  // 4) and (6, 8) give w 2 and h 4, so a paste at (10, 10) covers columns 9-11 and rows 8-12.
  int w = abs(s.endHex.x - s.startHex.x), h = abs(s.endHex.y - s.startHex.y);
  *x0 = hex.x - w / 2;
  *y0 = hex.y - h / 2;
  *x1 = *x0 + w;
  *y1 = *y0 + h;
}

}  // namespace

// An installed drawHex hook replaces MapData::DrawHex entirely. MarkHexDirty passes normal as 0
// for the outline; the other callers here pass 1.
void RedrawMapHex(int x, int y, int normal) {
  if (!IsOnMap(x, y)) return;
  MapEditHooks* hooks = GetMapEditHooks();
  if (hooks->drawHex)
    hooks->drawHex(x, y, normal);
  else
    MapData::DrawHex(x, y, normal);
}

// ---- painting ----

void MapData::PaintHex(int x, int y, int terrain, int owner, int) {
  // Lines, boxes and pastes may hand over hexes beyond the edge and rely on this check to skip
  // them, as ImageHex does no bounds check.
  if (!HasImage() || !IsOnMap(x, y)) return;
  MapDataState& s = MapState();
  // Mark mode comes before the draw kind: terrain, owner and roads stay as they are, and the
  // neighbour pen has no effect.
  if (s.markMode) {
    AddMarkToHex(x, y, s.markCode);
    return;
  }
  if (s.drawKind == kDrawRoadErase) {
    ImageHex(x, y)->roads = 0;
    RedrawMapHex(x, y, 1);
    if (s.neighbourPen && !s.roadMode) {
      for (int d = 0; d < 6; d++) {
        int nx, ny;
        if (!GetNeighbourHex(x, y, d, &nx, &ny)) continue;
        ImageHex(nx, ny)->roads = 0;
        RedrawMapHex(nx, ny, 1);
      }
    }
    return;
  }
  // If the centre hex could not get its site row, the neighbours are left alone too. A neighbour
  // that fails does not stop the rest.
  if (!PaintOneHex(x, y, terrain, owner)) return;
  if (!NeighboursApply()) return;
  for (int d = 0; d < 6; d++) {
    int nx, ny;
    if (GetNeighbourHex(x, y, d, &nx, &ny)) PaintOneHex(nx, ny, terrain, owner);
  }
}

void MapData::PaintHexLine(int x0, int y0, int x1, int y1, int terrain, int owner, int roadByte) {
  if (!HasImage()) return;
  const int roadMode = MapState().roadMode;
  if (!roadMode) PaintHex(x0, y0, terrain, owner, roadByte);
  int px = x0, py = y0;
  // px and py hold the previous hex of the walk, so in road mode each step links one adjacent
  // pair. The start hex needs no call of its own there, because the first link sets its bit.
  WalkHexLine(x0, y0, x1, y1, [&](int x, int y) {
    if (roadMode)
      LinkRoad(px, py, x, y);
    else
      PaintHex(x, y, terrain, owner, roadByte);
    px = x;
    py = y;
  });
}

void MapData::PaintHexBox(int x0, int y0, int x1, int y1, int terrain, int owner, int roadByte) {
  int left, top, right, bottom;
  if (!HasImage() || !ClipBox(x0, y0, x1, y1, &left, &top, &right, &bottom)) return;
  for (int y = top; y <= bottom; y++)
    for (int x = left; x <= right; x++) PaintHex(x, y, terrain, owner, roadByte);
}

void MapData::LinkRoad(int x0, int y0, int x1, int y1) {
  if (!HasImage() || !IsOnMap(x0, y0) || !IsOnMap(x1, y1)) return;
  int direction = GetNeighbourDirection(MakeHexWord(x0, y0), MakeHexWord(x1, y1));
  // Only adjacent hexes can be linked; the same hex twice or a distant pair gives direction 0 and
  // changes nothing.
  if (!direction) return;
  int towards = kHexOrderMapNeighbour[direction - 1];
  // The opposite direction lies three steps round the compass, wrapping at the end. Both hexes
  // need their bit, since each stores its own half of the road.
  int back = (towards + 3) % kHexCompassCount;
  for (int bit = 0; bit < 6; bit++) {
    // The bit number is the position in kHexRoadBitOrder, not the direction itself. Bits are OR-ed
    // in, so existing roads stay.
    if (kHexRoadBitOrder[bit] == towards) ImageHex(x0, y0)->roads |= (u8)(1 << bit);
    if (kHexRoadBitOrder[bit] == back) ImageHex(x1, y1)->roads |= (u8)(1 << bit);
  }
  RedrawMapHex(x0, y0, 1);
  RedrawMapHex(x1, y1, 1);
}

// ---- sites ----

int MapData::AddSite(int x, int y, int owner, int kind) {
  // Takes the first free row and returns its index, or kNoIndex when the table is full. It neither
  // checks for a site already on the hex nor writes the hex's own index; PaintOneHex does both
  // around the call.
  if (!HasImage()) return kNoIndex;
  static const char* const kKindNames[kSiteKindCount] = {"首都", "都市", "空軍基地", "陸軍基地", "海軍基地"};
  SiteRecord* sites = GetImageSites();
  for (int i = 0; i < kSiteCount; i++) {
    SiteRecord& site = sites[i];
    if (site.kind != kSiteFree) continue;
    site.kind = (u8)kind;
    site.owner = (u8)owner;
    site.x = (u8)x;
    site.y = (u8)y;
    SiteKindRecord defaults = {};
    if (kind >= kSiteCapital && kind <= kSiteNavalBase) {
      defaults = GetSiteKindTable()[kind - kSiteCapital];
      SetFieldText(site.name, sizeof(site.name), kKindNames[kind - kSiteCapital]);
    }
    site.sightRange = defaults.sightRange;
    site.serviceFlags = defaults.serviceFlags;
    site.capacity = defaults.capacity;
    site.productionMask = defaults.productionMask;
    site.income = defaults.income;
    // kNoIndex in each byte marks the storage places as empty; 0 would read as an index.
    memset(site.stored, kNoIndex, sizeof(site.stored));
    site.ownIndex = (u8)i;
    site.victoryFlag = 0;
    return i;
  }
  return kNoIndex;
}

int MapData::DeleteSiteAt(int x, int y) {
  if (!HasImage() || !IsOnMap(x, y)) return 0;
  int found = 0;
  SiteRecord* sites = GetImageSites();
  // The scan goes on after a match, so several rows with the same coordinates are all freed. The
  // hex's site index is not touched here, and the caller must reset it when 1 is returned.
  for (int i = 0; i < kSiteCount; i++) {
    SiteRecord& site = sites[i];
    if (site.kind == kSiteFree || site.x != x || site.y != y) continue;
    site.kind = kSiteFree;
    site.owner = 0;
    site.x = 0xFF;
    site.y = 0xFF;
    site.sightRange = site.serviceFlags = site.capacity = site.productionMask = 0;
    site.income = 0;
    memset(site.stored, kNoIndex, sizeof(site.stored));
    site.ownIndex = kNoIndex;
    site.victoryFlag = 0;
    memset(site.name, 0, sizeof(site.name));
    if (kMapBuildLayout.editorBuild) site.nameShown = 0;
    found = 1;
  }
  return found;
}

// ---- copy and paste ----

void MapData::ClearCopyBuffer() {
  MapDataState& s = MapState();
  memset(s.copyBuffer, 0, sizeof(s.copyBuffer));
  // A block size of 0 makes a later paste do nothing, as its loops stop at copyHeight and
  // copyWidth.
  s.copyWidth = s.copyHeight = 0;
}

void MapData::CopyHexToBuffer(int x, int y, int entry) {
  if (!HasImage() || MapState().drawKind != kDrawCopy || !IsOnMap(x, y)) return;
  if (entry < 0 || entry >= kMapCopyBufferEntries) return;
  const HexCell* hex = ImageHex(x, y);
  HexCopyEntry& e = MapState().copyBuffer[entry];
  e.terrain = hex->terrain;
  e.owner = hex->owner;
  e.roads = hex->roads;
}

void MapData::CopyBoxToBuffer(int x0, int y0, int x1, int y1) {
  int left, top, right, bottom;
  if (!HasImage() || MapState().drawKind != kDrawCopy || !ClipBox(x0, y0, x1, y1, &left, &top, &right, &bottom))
    return;
  MapDataState& s = MapState();
  // The size is taken after clipping. Entries are stored row by row with no gaps, so
  // PasteCopyBuffer finds one at row * copyWidth + col and both sides must keep this layout.
  s.copyWidth = right - left + 1;
  s.copyHeight = bottom - top + 1;
  s.copyTopRow = top;
  int entry = 0;
  for (int y = top; y <= bottom; y++)
    for (int x = left; x <= right; x++) CopyHexToBuffer(x, y, entry++);
}

void MapData::PasteCopyBuffer(int x0, int y0, int x1, int y1) {
  if (!HasImage()) return;
  const MapDataState& s = MapState();
  const int left = x0 < x1 ? x0 : x1, top = y0 < y1 ? y0 : y1;
  const int right = x0 < x1 ? x1 : x0, bottom = y0 < y1 ? y1 : y0;
  const int sourceOdd = s.copyTopRow & 1, targetOdd = top & 1;
  for (int row = 0; row <= bottom - top && row < s.copyHeight; row++) {
    int y = top + row;
    int shift = 0;
    // A block moved between even and odd rows would shear by half a hex on each second row. Copied
    // from top row 4 and pasted at top row 7, its second row moves from odd row 5 to even row 8
    // and must go one column right to keep its place under the first.
    if (!sourceOdd && targetOdd && (y & 1) == 0) shift = 1;  // keep the block's hex shape
    if (sourceOdd && !targetOdd && (y & 1) == 1) shift = -1;
    for (int col = 0; col <= right - left && col < s.copyWidth; col++) {
      const HexCopyEntry& e = s.copyBuffer[row * s.copyWidth + col];
      PaintHex(left + col + shift, y, e.terrain, e.owner, e.roads);
    }
  }
}

// ---- outlines ----

void MapData::MarkHexDirty(int x, int y) {
  if (!HasImage() || !IsOnMap(x, y)) return;
  MapDataState& s = MapState();
  // Only bit 0 is the outline flag; RedrawDirtyHexes clears that bit and leaves the others.
  s.dirty[y * kMapSize + x] |= 1;
  RedrawMapHex(x, y, 0);
  if (!NeighboursApply()) return;
  for (int d = 0; d < 6; d++) {
    int nx, ny;
    if (!GetNeighbourHex(x, y, d, &nx, &ny)) continue;
    s.dirty[ny * kMapSize + nx] |= 1;
    RedrawMapHex(nx, ny, 0);
  }
}

void MapData::MarkLineDirty(int x0, int y0, int x1, int y1) {
  // WalkHexLine skips the start hex, so it is marked separately.
  MarkHexDirty(x0, y0);
  WalkHexLine(x0, y0, x1, y1, [](int x, int y) { MarkHexDirty(x, y); });
}

void MapData::MarkBoxDirty(int x0, int y0, int x1, int y1) {
  int left, top, right, bottom;
  if (!ClipBox(x0, y0, x1, y1, &left, &top, &right, &bottom)) return;
  for (int y = top; y <= bottom; y++)
    for (int x = left; x <= right; x++) MarkHexDirty(x, y);
}

void MapData::RedrawDirtyHexes() {
  if (!HasImage()) return;
  u8* dirty = MapState().dirty;
  for (int i = 0; i < kHexCount; i++) {
    if (!(dirty[i] & 1)) continue;
    dirty[i] &= (u8)~1;
    // Turns the index back into coordinates: 100 gives column 4, row 2 on the 48-wide map.
    RedrawMapHex(i % kMapSize, i / kMapSize, 1);
  }
}

// ---- tool driving ----

void MapData::OnToolClick(MapPoint pixel) {
  if (!HasImage()) return;
  MapDataState& s = MapState();
  MapPoint hex = PixelToHex(nullptr, pixel.x, pixel.y);
  const bool onMap = IsOnMap(hex.x, hex.y);
  // Road mode overrides the chosen draw kind and uses the two-click line steps, with PaintHexLine
  // linking roads instead of painting.
  const int kind = s.roadMode ? kDrawLine : s.drawKind;
  switch (kind) {
    case kDrawPen:
    case kDrawRoadErase:
      PaintHex(hex.x, hex.y, s.penTerrain, s.penOwner, s.penRoads);
      break;
    case kDrawLine:
    case kDrawBox:
      // The first click only stores the start and the second one paints. The second may lie off
      // the map, since painting skips those hexes.
      if (!HasStart()) {
        if (onMap) s.startHex = hex;  // an operation never starts off the map
        break;
      }
      if (kind == kDrawLine)
        PaintHexLine(s.startHex.x, s.startHex.y, hex.x, hex.y, s.penTerrain, s.penOwner, s.penRoads);
      else
        PaintHexBox(s.startHex.x, s.startHex.y, hex.x, hex.y, s.penTerrain, s.penOwner, s.penRoads);
      ForgetCorners();
      RedrawDirtyHexes();
      break;
    case kDrawCopy:
      // Copying cycles through four clicks: first corner, second corner with the copy, paste, and
      // a last one that only returns to idle.
      if (s.copyState == kCopyIdle) {
        if (!onMap) break;
        s.startHex = hex;
        s.endHex = {-1, -1};
        ClearCopyBuffer();
        s.copyState = kCopyChoosing;
      } else if (s.copyState == kCopyChoosing) {
        s.endHex = {ClampToMap(hex.x), ClampToMap(hex.y)};  // the block stays on the map
        CopyBoxToBuffer(s.startHex.x, s.startHex.y, s.endHex.x, s.endHex.y);
        s.copyState = kCopyCopied;
      } else if (s.copyState == kCopyCopied) {
        int x0, y0, x1, y1;
        // The order matters: PasteRectAt needs both corners and PasteCopyBuffer needs the block
        // size, so forgetting the corners and clearing the buffer come after them.
        PasteRectAt(hex, &x0, &y0, &x1, &y1);
        PasteCopyBuffer(x0, y0, x1, y1);
        s.copyState = kCopyPasted;
        ForgetCorners();
        ClearCopyBuffer();
        RedrawDirtyHexes();
      } else {
        s.copyState = kCopyIdle;
      }
      break;
    default:  // labels belong to the editor's own tool handling
      break;
  }
}

int MapData::TrackEditTool(MapPoint pixel) {
  if (!HasImage() || !HasStart()) return 0;
  const MapDataState& s = MapState();
  MapPoint hex = PixelToHex(nullptr, pixel.x, pixel.y);
  // The previous outline is removed before the new one is marked; otherwise outlines would pile up
  // as the pointer moves.
  RedrawDirtyHexes();
  const int kind = s.roadMode ? kDrawLine : s.drawKind;
  if (kind == kDrawLine) {
    MarkLineDirty(s.startHex.x, s.startHex.y, hex.x, hex.y);
  } else if (kind == kDrawBox || (kind == kDrawCopy && s.copyState == kCopyChoosing)) {
    // Once a block is copied, the branch after this one makes the outline follow the pointer,
    // using the same rectangle that the paste will use.
    MarkBoxDirty(s.startHex.x, s.startHex.y, hex.x, hex.y);
  } else if (kind == kDrawCopy && s.copyState == kCopyCopied) {
    int x0, y0, x1, y1;
    PasteRectAt(hex, &x0, &y0, &x1, &y1);
    MarkBoxDirty(x0, y0, x1, y1);
  }
  return 1;
}

int MapData::CancelEditTool() {
  MapDataState& s = MapState();
  // With no corner set and road mode off there is nothing to cancel, and 0 tells the caller so.
  // The copy state still goes back to idle, which also ends the pasted state.
  if (!HasStart() && !s.roadMode) {
    s.copyState = kCopyIdle;
    return 0;
  }
  ForgetCorners();
  s.copyState = kCopyIdle;
  // This goes through the setter so that the roadModeChanged hook runs; it does so even when only
  // a line or box was cancelled.
  SetRoadMode(0);
  RedrawDirtyHexes();
  return 1;
}

int MapData::PickHex(MapPoint pixel) {
  if (!HasImage()) return 0;
  MapPoint hex = PixelToHex(nullptr, pixel.x, pixel.y);
  if (!IsOnMap(hex.x, hex.y)) return 0;
  const HexCell* cell = ImageHex(hex.x, hex.y);
  int terrain = cell->terrain, owner = cell->owner;
  if (kMapBuildLayout.editorBuild) {
    SetPenTerrain(terrain);
    SetPenOwner(owner);
    if (GetMapEditHooks()->penPicked) GetMapEditHooks()->penPicked(terrain, owner);
  }
  // An owned site gets a number that combines owner and kind, in groups of five per owner: owner 2
  // with the third kind gives 11 + 5 + 2 = 18. A site with an owner outside 1 to kNeutralOwner
  // returns its plain terrain value.
  if (terrain >= kSiteCapital && terrain <= kSiteNavalBase && owner >= 1 && owner <= kNeutralOwner)
    return 11 + (owner - 1) * 5 + (terrain - kSiteCapital);
  return terrain;
}

// ---- pen and tool state ----

void MapData::SetPenTerrain(int terrain) { MapState().penTerrain = terrain & 0xFF; }
int MapData::GetPenTerrain() { return MapState().penTerrain; }
void MapData::SetPenOwner(int owner) { MapState().penOwner = owner & 0xFF; }
int MapData::GetPenOwner() { return MapState().penOwner; }
void MapData::SetPenRoadByte(int roads) { MapState().penRoads = roads & 0xFF; }
int MapData::GetPenRoadByte() { return MapState().penRoads; }
void MapData::SetNeighbourPen(int on) { MapState().neighbourPen = on ? 1 : 0; }
int MapData::GetNeighbourPen() { return MapState().neighbourPen; }
void MapData::SetDrawKind(int kind) { MapState().drawKind = kind; }
int MapData::GetDrawKind() { return MapState().drawKind; }
void MapData::SetMarkMode(int on) { MapState().markMode = on ? 1 : 0; }
int MapData::GetMarkMode() { return MapState().markMode; }
// Cut to a byte because AddMarkToHex stores the code in a u8 slot.
void MapData::SetMarkCode(int code) { MapState().markCode = code & 0xFF; }
int MapData::GetMarkCode() { return MapState().markCode; }
void MapData::SetRoadMode(int on) {
  MapState().roadMode = on ? 1 : 0;
  // The state is stored before the hook runs, so a hook that calls IsRoadMode sees the new value.
  if (GetMapEditHooks()->roadModeChanged) GetMapEditHooks()->roadModeChanged(on ? 1 : 0);
}
int MapData::IsRoadMode() { return MapState().roadMode; }
int MapData::GetCopyState() { return MapState().copyState; }
// Changes the state alone; the corners and the copy buffer stay as they are, so a caller that sets
// kCopyCopied must have them filled.
void MapData::SetCopyState(int state) { MapState().copyState = state; }
MapPoint MapData::GetStartHex() { return MapState().startHex; }
void MapData::SetStartHex(MapPoint hex) { MapState().startHex = hex; }
MapPoint MapData::GetEndHex() { return MapState().endHex; }
void MapData::SetEndHex(MapPoint hex) { MapState().endHex = hex; }
