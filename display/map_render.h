// map_render.h -- painting the map view's back buffer: terrain from the whole-map picture, the
// per-hex marks (HexMark) rebuilt from the tables, units, strength numbers, cargo marks, fog,
// movement range, attack marks and the text labels.
//
// Design notes:
//  1. A paint of a dirty view rebuilds everything from the tables (RenderMapBackBuffer), so no
//     rendering state follows the rules step by step; only the attack marks (HexMark flag 0x20,
//     set by the order rules) survive a rebuild, and are drawn while AttackMarksShown is set.
//  2. Positions are view columns and rows relative to the scroll origin (display/view_geometry.h);
//     the hooks the rules call (game/display_hooks.h) take map hexes and convert.
//  3. The label layout is arithmetic (a double-byte character is the font height wide, a single
//     byte half of it); only the final text drawing is the platform's (DrawMapLabelText).
//  4. Everything here draws into the back buffer only; the Win32 view shows it on the screen.
//  5. A local change does not rebuild the whole view (RenderMapHexArea): the named hexes' marks
//     are rebuilt, and inside the union of their boxes the terrain is copied again and every
//     hex whose box meets it is drawn again, in the full pass's order and clipped to it, so
//     that the neighbours' overlays reaching in are kept. The labels are laid out again for the
//     whole view (a label's place depends on its row) and each one whose drawing differs from
//     the one in the back buffer adds its rectangle, before and after, to what is redrawn, where
//     every label meeting it is drawn again clipped. The result is the full rebuild's, pixel
//     for pixel, provided nothing else changed in the tables since the last rebuild.
//  6. Whatever draws into the back buffer besides the passes here (the stray-shot marker, the
//     walk's sprite, the hex restore of a new whole-map picture) reports the rectangle it
//     touched (NoteBackBufferDrawn); the next local update redraws it too. A dirty flag, a
//     changed view geometry or picture, or more reported areas than are kept, make the next
//     local update a full rebuild.
#pragma once

#include <vector>

#include "display/map_view_hooks.h"
#include "display/view_geometry.h"
#include "game/game_records.h"

// The dirty flag: 1 makes the next paint of the map child rebuild the back buffer.
void SetMapDirty(int dirty);
int IsMapDirty();

// Rebuilds all 48 x 48 HexMark records (keeping only the attack marks).
void BuildHexMarks();
// BuildHexMarks, then the unit, marks, fog, range and attack mark of every hex of the render
// window and a one-hex border.
void DrawMapOverlays();
// The overlay drawing of one map hex (no rebuild of the marks).
void DrawHexOverlays(int x, int y);
// The marks of map hexes x0 <= x < x1, y0 <= y < y1 only (the rest of the rebuild).
void BuildHexMarksIn(int x0, int y0, int x1, int y1);
// Terrain, overlays and labels into the back buffer; 0 (nothing drawn) without a back buffer
// or whole-map picture.
int RenderMapBackBuffer();
// The local update of map hexes (x, y) to (x + columns - 1, y + rows - 1) (design note 5), as
// a full rebuild would draw them and what overlaps them, given that nothing else changed in the
// tables. Returns 1 when it updated part of the view, 2 when it rebuilt the whole view instead,
// 0 when there was nothing to draw into. The rectangles drawn are added to those waiting to be
// shown (TakeMapRectsToShow).
int RenderMapHexArea(int x, int y, int columns, int rows);
// The hex's local update (RenderMapHexArea of one hex); nothing to the screen.
void RedrawHexInBackBuffer(int x, int y);
// Something besides the render passes drew into the back buffer over view pixels
// [left, right) x [top, bottom), or the picture under them changed: the next local update
// redraws them.
void NoteBackBufferDrawn(int left, int top, int right, int bottom);
// The back buffer or the whole-map picture was made again or freed: the next local update
// rebuilds the whole view.
void ForgetRenderedView();
enum { kMapRectsKept = 16 };
// The rectangles (view pixels, right and bottom exclusive) that local updates drew into the
// back buffer since the last call or full rebuild; writes at most kMapRectsKept (the last one
// takes in any more) and returns their count. Clears the list.
int TakeMapRectsToShow(ViewRect rects[kMapRectsKept]);

// At the view hex (column, row): the weapon's sprite recoloured for the nation and acted state
// (large at 32-pixel hexes, small at 16); nothing for an unknown weapon or a sprite index
// outside the sheets.
void DrawUnitSpriteInView(int column, int row, int weapon, int nation, int acted);
// The same at a map hex (the unit walk).
void DrawUnitSpriteAtMapHex(int x, int y, int weapon, int nation, int acted);
// The recoloured canvas copied keyed into the back buffer at a view pixel.
void DrawLargeSpriteInBuffer(int pixelX, int pixelY);
void DrawSmallSpriteInBuffer(int pixelX, int pixelY);
// 32-pixel hexes only: strength number (1-10, with CntSw), the cargo triangle, the same
// triangle for a site holding units.
void DrawStrengthAndMarks(int column, int row, int strength, int cargo, int siteHoldsUnits);
void DrawFogOverlay(int column, int row);
void DrawRangeOverlay(int column, int row);
void DrawAttackMark(int column, int row);

// 1 while party p is the order party walking its path.
int IsPartyWalking(int party);

// ---- Labels ----
enum { kLabelTextSize = 48 };
// Label grids, 48 x 48, index y * 48 + x.
u8* GetLabelIndexGrid();   // first PlaceLabel on the hex, 255 none
u8* GetLabelLengthGrid();  // byte length of the hex's label text
u8* GetLabelDrawnGrid();   // 1 when a label was drawn
u8* GetLabelStartGrid();   // view column its label must start at, 255 none
// Indexes the first PlaceLabel of each hex and clears the other grids (a game starts).
void BuildPlaceNameIndex();
// The label a hex shows, by the switches (victory, unit, building, site or place name), with
// its colours; 1 when it has one.
int FindHexLabel(int x, int y, char text[kLabelTextSize], uint32_t* textColour, uint32_t* shadowColour);
// Measures, then lays out and draws the labels of the visible hexes (nothing while the
// label-hide key is held or with PartySw, BuildSw and WinSw all off).
void DrawMapLabels();
// One label as the layout places it, with the map hex (y * 48 + x) it belongs to.
struct MapLabelOp {
  int hex;
  MapLabelDraw draw;
};
// The layout of DrawMapLabels without the drawing: the labels in the order they are drawn
// (the label grids are filled the same way); empty while labels are hidden or switched off.
void LayOutMapLabels(std::vector<MapLabelOp>* out);
// 1 when two labels draw the same pixels (the clip rectangle aside).
int SameMapLabel(const MapLabelDraw& a, const MapLabelDraw& b);
// The pixels a label's four copies may touch: [x, x + width + 3) x [y, y + height + 1).
ViewRect MapLabelExtent(const MapLabelDraw& label);

// ---- Shift-JIS cutting ----
// Cuts `text` before the first character at which the running width (a double-byte character
// the font height, a single byte half of it) exceeds `width`; returns the new byte length.
int TruncateSjisToWidth(char* text, int width, int fontHeight);
// The byte index of the first character that does not fit in `width` (a full-width character
// `fullWidth` wide, a half-width one half of it); 0 when all fit.
int FindSjisLineBreak(const char* text, int width, int fullWidth);
// Keeps the whole characters that end at or before byte index `lastIndex`; returns the length.
int TruncateSjisToBytes(char* text, int lastIndex);
