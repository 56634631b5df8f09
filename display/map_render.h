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
#pragma once

#include "display/map_view_hooks.h"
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
// Terrain, overlays and labels into the back buffer; 0 (nothing drawn) without a back buffer
// or whole-map picture.
int RenderMapBackBuffer();
// BuildHexMarks, the hex's terrain again, its overlays; nothing to the screen.
void RedrawHexInBackBuffer(int x, int y);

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

// ---- Shift-JIS cutting ----
// Cuts `text` before the first character at which the running width (a double-byte character
// the font height, a single byte half of it) exceeds `width`; returns the new byte length.
int TruncateSjisToWidth(char* text, int width, int fontHeight);
// The byte index of the first character that does not fit in `width` (a full-width character
// `fullWidth` wide, a half-width one half of it); 0 when all fit.
int FindSjisLineBreak(const char* text, int width, int fullWidth);
// Keeps the whole characters that end at or before byte index `lastIndex`; returns the length.
int TruncateSjisToBytes(char* text, int lastIndex);
