// map_data_state.h -- the static state of MapData, shared by its source files (map_data.cpp,
// map_edit.cpp, map_pictures.cpp, map_preview.cpp). Nothing outside MapData includes it.
#pragma once

#include "game/map_data.h"

struct MapDataState {
  // The image: a buffer sized for the larger layout; `image` points at it from InitImage on.
  u8* image;
  u8 imageBuffer[kMapImageMaxSize];
  // Record cursors (indices, so they never point outside the tables).
  int siteCursor;
  int nationCursor;  // 0-3
  int hexCursor;     // y * 48 + x
  DibBitmap* markSprite;
  // Per-hex state.
  u8 dirty[kHexCount];
  u8 overlay[kHexCount][kMapLayerSlots];
  u8 codeLayer[kHexCount];
  u8 shore[kHexCount][kMapLayerSlots];
  HexCopyEntry copyBuffer[kMapCopyBufferEntries];
  u8 siteCounts[5][8];
  MapPreview* preview;
  // Drawing state.
  int hexW, hexH, hexQ;
  DibBitmap* target;
  DibBitmap* terrainSheet;
  DibBitmap* beachSheet;
  DibBitmap* markSheet;
  DibBitmap* maskSheet;
  DibBitmap* road32;
  DibBitmap* road16;
  int hexFrame;
  int framedTiles;
  // Edit state.
  int penTerrain, penOwner, penRoads;
  int neighbourPen;
  int drawKind;
  int markMode, markCode;
  int roadMode;
  MapPoint startHex, endHex;
  int copyState;
  int copyWidth, copyHeight;  // the block in the copy buffer (clipped to the map); 0 when none
  int copyTopRow;             // its top row, for the paste's row-parity shift
};

MapDataState& MapState();

// Helpers shared by the MapData sources.
inline HexCell* ImageHex(int x, int y) {
  return reinterpret_cast<HexCell*>(MapState().imageBuffer + kMapOffsetHexes) + y * kMapSize + x;
}
// Redraws one hex with the installed hex painter (MapData::DrawHex by default).
void RedrawMapHex(int x, int y, int normal);
// Loads and deletes the mark sprite (map_pictures.cpp).
DibBitmap* LoadMapMarkSprite();
void DeleteMapBitmap(DibBitmap* bitmap);
// Reads a map or saved game (and, with tempMaps, a temporary map's image) into a caller's
// buffer without touching the layers: the preview's read. 1 when the header was read.
int LoadImageForPreview(u8* buffer, const char* path, int tempMaps);
