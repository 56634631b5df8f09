// hq_overview.h -- the HQ overview's arithmetic: which colour cell a hex shows in each display
// mode, where the frame of the map view's visible part stands and how a drag moves it, and the
// radio-button images of the three mode buttons.
//
// Portable: the window (hq_overview_win32.cpp) reads the map view's geometry into an
// HQViewInput, asks these functions and draws what they answer.
#pragma once

#include <cstdint>

#include "game/game_records.h"

enum {
  kHQClientWidth = 152,
  kHQClientHeight = 176,
  kHQPictureX = 3,          // the picture's top-left in client pixels
  kHQPictureY = 3,
  kHQPictureSize = 144,     // 48 hexes of 3 pixels
  kHQCellPixels = 3,        // a colour cell of the sheet is 3 x 3
  kHQSheetCells = 24,       // cells of the colour sheet "HQTERA.BMP" (72 x 3)
  kHQBackgroundEntry = 204, // game palette entry of the client background
  kHQButtonFirst = 3150,    // ids 3150-3152: modes 1-3
  kHQButtonLast = 3152,
  kHQButtonY = 152,
  kHQButtonWidth = 48,
  kHQButtonHeight = 20,
  kHQButtonImageNormal = 5095,   // + id: normal image 8245-8247
  kHQButtonImagePressed = 3,     // + normal: 8248-8250
  kHQButtonImageDisabled = 6,    // + normal: 8251-8253
};

// HQDisplayMode.
enum {
  kHQModePicture = 1,
  kHQModeBuildings = 2,
  kHQModeUnits = 3,
};

// The private messages between the overview and the map view frame (the map view's header
// names them WM_HQSYNC and WM_SCROLLTOHEX).
enum {
  kWmHQSync = 1125,       // to the overview: the map view scrolled or was sized
  kWmScrollToHex = 1126,  // to the map view frame: lParam = HQScrollToHexParam(column, row)
};

// What the overview reads of the map view's geometry.
struct HQViewInput {
  int originColumn, originRow;    // scroll origin (always even)
  int visibleColumns, visibleRows;
  int maxColumn, maxRow;          // the largest scroll origin
  int scaleX, scaleY;             // pixels a hex in the overview (3, 3)
};

// The frame around the map view's visible part, in client pixels.
struct HQViewRect {
  s32 x, y, width, height;
};

// The colour cell (0-23) of a map cell in a display mode, seen by `viewer` (the nation whose
// sight mode 3 uses): mode 1 owner + 9 for an owned hex, else terrain - 1; mode 2 owner + 9,
// else terrain + 14; mode 3 the party's nation + 9 when a party stands there and the viewer
// sees the hex, else 14 for an owned hex, else terrain + 14. A result outside the sheet (a
// blocked hex in mode 1, an unowned terrain code of 10 or more in modes 2 and 3) or a mode
// outside 1-3 gives -1: the hex is left undrawn.
int GetHQCellColourIndexFor(const HexCell& cell, int mode, int viewer);
// The same seen by the nation the windows show (GetDisplayCountry).
int GetHQCellColourIndex(const HexCell& cell, int mode);

// The 144 x 144 picture of the 48 x 48 cells (row-major) in a display mode, pixels 0x00RRGGBB
// with rows top down: each hex the 3 x 3 colour cell of the sheet (`sheetWidth` x 3 pixels, the
// same format, rows top down) that GetHQCellColourIndex gives, black where the hex has no cell
// or the sheet no such cell. Without a sheet the picture is black.
void ComposeHQPicture(const HexCell* cells, int mode, const uint32_t* sheet, int sheetWidth,
                      uint32_t picture[kHQPictureSize * kHQPictureSize]);

// The frame of the view's visible part: origin times the scale plus the 3-pixel border, one
// hex more than the visible columns and rows.
void SyncHQViewRect(const HQViewInput& view, HQViewRect* rect);
// Centres the frame on the pointer (px, py in client pixels, signed): the origin it stands for
// is kept within 0 and the view's largest origin and made even; width and height are kept.
void MoveHQViewRectTo(const HQViewInput& view, int px, int py, HQViewRect* rect);
// The map column and row of a frame position (its x or y in client pixels).
int HQColumnAtPixel(const HQViewInput& view, int x);
int HQRowAtPixel(const HQViewInput& view, int y);
// 1 when a left press at (x, y) starts a drag: within pixels 3-147 on both axes.
int IsHQDragStart(int x, int y);
// The map view frame's WM_SCROLLTOHEX lParam for a column and row.
inline u32 HQScrollToHexParam(int column, int row) { return (u32)(column & 0xFFFF) | ((u32)(row & 0xFFFF) << 16); }

// ---- Display mode and the mode buttons ----
int GetHQDisplayMode();
void SetHQDisplayMode(int mode);  // modes 1-3; others are ignored
int GetHQPressedMode();           // the mode whose button is drawn pressed
void SetHQPressedMode(int mode);
// Mode 1 with button 1 pressed: the state at program start.
void ResetHQModes();

// How one owner-drawn mode button is drawn (DrawHQButton).
struct HQButtonDraw {
  int bitmap;           // the image of the item, 0 when the item is ignored
  int pressed;          // drawn pressed
  int repaintButton;    // a button (id) to repaint first with its normal image, 0 none
  int repaintBitmap;    // that button's normal image
};
// Decides the draw of mode button `id` for an item action with a selection change (selectChange)
// and its disabled state, and keeps the pressed-button mode: the display mode's button is
// repainted normal first when it is not the pressed one, an item is drawn pressed on a
// selection change or when it is the pressed mode's button, and a button drawn pressed becomes
// the pressed mode. Ids outside 3150-3152 are ignored (bitmap 0).
HQButtonDraw DecideHQButtonDraw(int id, int selectChange, int disabled);
