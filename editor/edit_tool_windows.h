// edit_tool_windows.h -- what the editor's five tool windows decide, apart from their windows:
// the tool window's controls and the pen it shows, the terrain palette's buttons and what a
// click on one sets, the HQ overview's frame of the view and its drag, the site counts with
// their income, and the terrain information's scrolling.
//
// Design notes:
//  1. The windows (edit_*_win32.cpp) lay out their controls from the tables here, turn their
//     messages into these calls and draw what they answer; nothing here calls the window
//     system but through edit_ui_hooks.h.
//  2. Palette items and buttons: button 2000 + item. Items 1-9 are the terrains 1-9 without an
//     owner, 10 road mode, 11 + (owner - 1) * 5 + (kind - 10) the sites of owners 1-5 and kinds
//     10-14; 31, a neutral capital, has no button. The eyedropper (MapData::PickHex) answers
//     the same items, so a picked hex checks the button whose click gives the same pen.
//  3. The HQ overview's frame is in hexes (3 pixels each): its top-left is the view's scroll
//     origin divided by the hex width and the row step (hex height less its quarter), its size
//     the view's client size divided alike, kept inside the map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/edit_view.h"  // EditRect
#include "graphics/message_boxes.h"  // WindowRef

class DibBitmap;

// ---- canvases ----

// The grey of the windows' backgrounds.
enum { kToolGreyRed = 191, kToolGreyGreen = 191, kToolGreyBlue = 191 };
// The entry of the bitmap's colour table nearest to (r, g, b), never 0 (the pictures' key); 0
// for an empty bitmap.
uint8_t NearestCanvasColour(const DibBitmap* bitmap, int r, int g, int b);
// Fills the whole bitmap with the grey.
void FillCanvasGrey(DibBitmap* canvas);
// A text that a window writes on its canvas.
struct EditCanvasText {
  int x, y;          // top-left, canvas pixels
  std::string text;  // Shift-JIS
  int black;         // 1 black, 0 white
};

// ---- the tool window ----

// Kinds of the tool window's controls.
enum EditToolControlKind {
  kToolControlCheck = 0,       // icon push button acting as an automatic check box
  kToolControlRadioGroup = 1,  // icon push button acting as an automatic radio button, first of a group
  kToolControlRadio = 2,       // the same, further in its group
  kToolControlStatic = 3,      // a text in the 12-pixel font
  kToolControlPicture = 4,     // a flat bitmap push button (the pen's picture)
};

// One control of the tool window, in creation order.
struct EditToolControl {
  int id;
  int kind;          // EditToolControlKind
  int x, y, w, h;    // client pixels
  int icon;          // icon resource, 0 none
  int iconSize;      // pixels the icon is shown at
  const char* tip;   // tooltip, null none
  int command;       // menu command a click sends the main window, 0 none
  const char* text;  // initial text (statics), null: a single space
};

enum {
  kToolWindowWidth = 194,  // the canvas, the client area
  kToolWindowHeight = 180,
  kToolPenPicture = 1019,  // the pen's picture
  kToolPenName = 1020,     // the pen's name
  kToolControlCount = 19,
};
extern const EditToolControl kEditToolControls[kToolControlCount];

// The command the tool window sends for a click on control `id` (also 1015 undo and 1016 redo,
// which have no button); 0 for any other id.
int GetToolWindowCommand(int id);

// The pen's picture: the 32 x 32 cell of the sheet it comes from and the name it shows.
struct EditPenPicture {
  int cellX, cellY;  // top-left of the cell in the sheet
  int name;          // index into the pen names (GetPenName)
};
// The picture and name of a pen item: the road flag shows the road; items 181 and above are
// building masks and 145-180 mountain masks (cells of "Edittera.bmp" by mark code); 1-9 the
// terrains; 10-144 the sites by kind and owner; 0 the blocked hex.
EditPenPicture GetPenPicture(int item, int owner, int roadFlag);
// The pen names 0-37 ("進入禁止", "平地", ..., "(中)海軍基地", "山岳マスク", "建物マスク"); "" outside.
const char* GetPenName(int index);
// The tool window's canvas: grey, with a sunken 3-D frame from (3, 34) to (191, 113) around the
// pen and the pointer's hex.
void DrawToolWindowCanvas(DibBitmap* canvas);
// Copies the pen's cell of `sheet` into the 32 x 32 `picture`, over the grey (the sheet's key
// pixels show the grey). 0 when either bitmap is missing.
int DrawPenPicture(DibBitmap* picture, DibBitmap* sheet, const EditPenPicture& pen);

// ---- the terrain palette ----

enum {
  kPaletteWindowWidth = 192,
  kPaletteWindowHeight = 146,
  kPaletteButtonFirst = 2001,
  kPaletteButtonLast = 2035,
  kPaletteRoadButton = 2010,
  kPaletteRadioFirst = 2000,  // CheckRadioButton runs over 2000-2036
  kPaletteRadioLast = 2036,
  kPaletteHiddenOffset = 1000,  // the hidden check box of button id is id + 1000
  kPaletteIconOffset = 1876,    // the icon of button id is id - 1876 (125-159)
  kPaletteButtonWidth = 38,
  kPaletteButtonHeight = 20,
};
// 1 for the ids 2001-2035 that have a button (not 2031, a neutral capital).
int IsPaletteButton(int id);
// The top-left of button `id` in the palette's client area.
MapPoint GetPaletteButtonOrigin(int id);
// A click on palette button `id` (2000-2035): terrains 1-9 without owner; 2010 road mode on;
// above, the site of kind (id - 2011) mod 5 + 10 and owner (id - 2011) div 5 + 1. Every button
// but the road leaves road mode. 1 when the id is the palette's, else 0 (nothing changes).
int OnPaletteCommand(int id);
// The eyedropper's item: its button checked in the palette and road mode left.
void OnPaletteItemPicked(WindowRef palette, int item);

// ---- the HQ overview ----

enum {
  kHqWindowSize = 144,  // the picture: 48 hexes of 3 pixels
  kHqHexPixels = 3,
};
// The frame of the view's visible part, in hexes.
struct EditHqFrame {
  int x, y, w, h;
};
// The frame the overview starts with: (0, 0), 28 x 28.
EditHqFrame GetInitialHqFrame();
// WM_EDIT_SETORIGIN from the view: `view` holds the scroll origin (left, top) and the client
// size (right, bottom) in pixels; the frame is computed at the current hex size and kept
// inside the map.
void SetHqFrameFromView(EditHqFrame* frame, const EditRect& view);
// A drag in the overview at client pixel (px, py): the frame centred on the pointer within the
// map; `origin` (left, top) takes the view's new scroll origin. 0 for a point beyond the
// 144 x 144 picture (nothing changes), else 1.
int MoveHqFrameTo(EditHqFrame* frame, int px, int py, EditRect* origin);
// 1 when a left press at (px, py) starts a drag: inside the 144 x 144 picture.
int IsHqDragStart(int px, int py);
// The overview's picture: every hex at 3 x 3 pixels from the "Hqtera.bmp" strip (terrain, sites
// in their owner's colour) over black.
void DrawHqCanvas(DibBitmap* canvas, DibBitmap* strip);

// ---- the site counts ----

enum { kSiteKinds = 5, kSiteOwners = 5 };
// Sites by kind (10-14 as 0-4) and owner (1-5 as 0-4) with their income, and the totals.
struct EditSiteCounts {
  int count[kSiteKinds][kSiteOwners];
  int income[kSiteKinds][kSiteOwners];
  int kindCount[kSiteKinds], kindIncome[kSiteKinds];     // a row's totals
  int ownerCount[kSiteOwners], ownerIncome[kSiteOwners]; // a column's totals
  int totalCount, totalIncome;
};
// The income a site of kind index 0-4 brings each turn (500 a capital, 300 a city, the bases 0).
int GetSiteKindIncome(int kindIndex);
// Counts the map's sites (MapData::CountSitesByOwner) and their income.
void CountEditorSites(EditSiteCounts* counts);
// The site-count canvas (411 x 242): grey; the bands of "AllSiteNum.bmp" (the 23-pixel head, the
// 35-pixel row band from y 23 once a kind, the 34-pixel foot from y 58); and the texts to write
// over them (14-pixel gothic): the kind names (strings 18-22, black), the counts and incomes by
// owner ("%8d", white) with the rows' totals, the owners' totals and the grand totals.
void ComposeSiteCountCanvas(DibBitmap* canvas, DibBitmap* picture, const EditSiteCounts& counts,
                            std::vector<EditCanvasText>* texts);
enum {
  kSiteCountWidth = 411,
  kSiteCountHeight = 242,
  kSiteCountTotalX = 348,  // the totals' column
};
// The x of the count column of owner 1-5.
int GetSiteCountColumn(int owner);

// ---- the terrain information ----

enum {
  kTerrainInfoWidth = 438,
  kTerrainInfoHeight = 314,
  kTerrainListRange = 600,  // scroll range of the reference picture
  kTerrainListX = 114,      // the list child's place and size (without its border and scroll bar)
  kTerrainListY = 2,
  kTerrainListWidth = 320,
  kTerrainListHeight = 286,
  kTerrainTitleX = 2,       // "terTitle.bmp", the rows' legend
  kTerrainTitleY = 54,
};
// The terrain information's canvas: grey with the legend picture at (2, 54).
void DrawTerrainInfoCanvas(DibBitmap* canvas, DibBitmap* title);
// A horizontal scroll-bar action (the kScroll codes of edit_view.h) on the terrain list at
// `position` with `page` pixels shown: lines move 1 pixel and pages a page, within 0 and
// 600 - page; a thumb position is clamped there. Returns the new position.
int ScrollTerrainList(int position, int code, int thumb, int page);
