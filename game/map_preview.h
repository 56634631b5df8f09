// map_preview.h -- MapPreview: the summary of a map file that the file pickers show beside the
// file list (MapData::LoadMapPreview builds it, MapData::GetMapPreview returns it).
#pragma once

#include "game/map_data.h"

// The record keeps the documented field order; it holds pointers, so its documented size (2,917
// bytes in the game, 2,913 with the editor's two pictures) holds only on 32-bit builds, where
// the editor's third picture slot is the 4 bytes that its layout lacks. Nothing saves or sends it.
#pragma pack(push, 1)
struct MapPreview {
  DibBitmap* pictures[3];   // 144 x 144 overview pictures, modes 0 terrain, 1 owners, 2 parties
                            // (the editor's build makes the first two); null without pictures
  u16 nationBits;           // bit n - 1: nation n takes part (controller neither 0 nor 1)
  u8 searchFlag;            // GameHeader byte 43
  u8 nationCount;           // bits set in nationBits
  u8 level;                 // GameHeader byte 53
  u8 unused17;
  u8 siteCounts[40];        // owner o (1-5), kind k (10-14) at (o - 1) * 8 + (k - 10)
  char name[33];            // the map's title and a zero
  char comments[kMapCommentCount][513];  // comments 0-4, each with a zero after its 512 bytes
  char path[261];           // the file's path, zero-terminated
};
#pragma pack(pop)
static_assert(sizeof(void*) != 4 || sizeof(MapPreview) == 2917, "MapPreview is 2,917 bytes on 32-bit");

enum {
  kMapPreviewPictureSize = 144,  // 48 hexes of 3 pixels
};

// The site count of owner 1-5 and kind 10-14 in a preview; 0 outside.
int GetPreviewSiteCount(const MapPreview* preview, int owner, int kind);
