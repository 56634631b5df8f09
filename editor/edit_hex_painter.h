// edit_hex_painter.h -- the editor's hex painter: one hex of MapData's image drawn into the
// view's canvas from the editor's sheets, with its overlay and edge codes, roads, buildings,
// names, the hex frame, the tools' outline marker and the underlay under empty hexes.
//
// It draws from MapData's drawing state as the view sets it (MapData::SetSpriteSheets in the
// order target, terrain sheet, "Edittera.bmp", "Zrmark8.bmp", "Teramsk8.bmp", underlay 32,
// underlay 16) at the current hex metrics; the 32 x 32 scratch is MapData's mark sprite. Texts
// go through the editor's drawTextOnBitmap hook.
#pragma once

class DibBitmap;

// Draws hex (x, y). With `normal` 0 a hex marked for a tool's outline (marked byte bit 0) shows
// the marker instead. Nothing off the map, without an image or without a target.
void EditDrawHex(int x, int y, int normal);
// Copies the underlay of the current hex size over the whole target (nothing without one).
void EditCopyUnderlayToTarget();
// Fills a bitmap with its colour nearest to white.
void FillBitmapWhite(DibBitmap* bitmap);
