// edit_view.h -- the editor's map view as the window uses it: its state record, the canvas and
// sheets, the handlers of its private messages, the scroll arithmetic and the mouse handling.
// The window procedure (edit_view_win32.cpp) turns messages into these calls and does the
// painting, the scroll bars and the mouse capture as the results say.
//
// The whole 48 x 48 map is drawn into one 1552 x 1160 canvas (the map at 32-pixel hexes; at
// 16-pixel hexes it covers the top-left 776 x 580). Points of the mouse are client pixels plus
// the scroll origin, the canvas pixel shown at the client's top-left corner.
#pragma once

#include <cstdint>

#include "game/map_data.h"  // MapPoint
#include "graphics/message_boxes.h"  // WindowRef

class DibBitmap;

enum {
  kCanvasWidth = 1552,
  kCanvasHeight = 1160,
};

// The view's state, kept in the window's user data from its creation to its destruction.
struct EditViewState {
  DibBitmap* canvas;        // 1552 x 1160
  DibBitmap* underlay32;    // the underlay picture, null until one is loaded
  DibBitmap* underlay16;    // the same at half size in its top-left 776 x 580
  DibBitmap* terrain32;     // "terares.bmp"
  DibBitmap* terrain16;     // "terare16.bmp"
  DibBitmap* overlaySheet;  // "Edittera.bmp": overlay codes and palette pictures
  DibBitmap* markSheet;     // "Zrmark8.bmp": marker, hex frame and hex-shape mask
  DibBitmap* maskSheet;     // "Teramsk8.bmp"
  int16_t originX, originY; // scroll origin
  int16_t hexSize;          // 32 or 16 (16 at creation)
  int32_t capture;          // set while the left button is held for a drag
  int16_t pressX, pressY;   // the hex under the press; (-1, -1) when none
  int clientWidth, clientHeight;  // the client size, kept by the window
};

// A rectangle laid out as the system's RECT (four 32-bit values).
struct EditRect {
  int32_t left, top, right, bottom;
};

// Makes the state: the canvas (in the terrain sheet's colours) filled white, the five sheets,
// no underlay, origin (0, 0), 16-pixel hexes, no press. Null when the state cannot be allocated.
EditViewState* CreateEditViewState(WindowRef window);
// Deletes the canvas, the underlays and the sheets, and the state.
void DestroyEditViewState(EditViewState* view);
// Hands the canvas and the sheets of the current hex size to MapData's drawing state.
void SetEditViewSheets(EditViewState* view);

// ---- private messages ----
// WM_EDIT_REDRAW: white canvas, the underlay, every hex; the origin clamped.
void EditViewRedraw(EditViewState* view);
// WM_EDIT_HEXSIZE: 32 or 16 (any other value counts as 16): checks and key, metrics, sheets,
// then a whole redraw.
void EditViewSetHexSize(EditViewState* view, int size);
// WM_EDIT_HEXFRAME: 0 toggles the frame, 1 switches it on, anything else off; checks and key;
// every hex redrawn.
void EditViewSetHexFrame(EditViewState* view, intptr_t how);
// WM_EDIT_DRAWKIND (0-5; other values are ignored) and WM_EDIT_PENKIND (0 single, other mega).
void EditViewSetDrawKind(EditViewState* view, int kind);
void EditViewSetPenKind(EditViewState* view, int kind);
// WM_EDIT_RESETDOC: both underlays deleted, the sheets reset without them, the canvas white.
void EditViewResetDocument(EditViewState* view);
// WM_EDIT_LOADUNDERLAY: loads an 8-bit BMP file as the underlay at both scales, its colours
// matched to the canvas; a picture that cannot be loaded shows "下絵BMPの読み込みに失敗しました"
// and keeps the old underlay. 1/0.
int EditViewLoadUnderlay(EditViewState* view, WindowRef window, const char* path);
// WM_EDIT_EXPORTPICTURES: the map pictures "<SavePath><name>.bml" (32-pixel hexes, 1552 x
// 1160) and ".bms" (16-pixel, 776 x 580) without the hex frame; then the view's hex size again.
// 1 when both were written.
int EditViewExportPictures(EditViewState* view, WindowRef window, const char* name);

// ---- scrolling ----
// The scroll-bar codes (the system's SB_ values).
enum {
  kScrollLineBack = 0,
  kScrollLineForward = 1,
  kScrollPageBack = 2,
  kScrollPageForward = 3,
  kScrollThumbPosition = 4,
  kScrollThumbTrack = 5,
  kScrollTop = 6,
  kScrollBottom = 7,
};
// A scroll-bar action on the horizontal (1) or vertical (0) bar. Returns 1 when the scroll
// bars, the picture and the HQ overview must follow (every code but a line step at an end).
int EditViewScroll(EditViewState* view, int horizontal, int code, int position);
// Keeps the origin inside the canvas for the client size (0 when the client is larger).
void EditViewClamp(EditViewState* view);
// WM_EDIT_SETORIGIN from the HQ overview: the new origin, clamped.
void EditViewSetOrigin(EditViewState* view, int x, int y);
// WM_EDIT_SETORIGIN to the HQ overview: the origin and the client size (nothing without one).
void NotifyHqOfViewOrigin(const EditViewState* view);

// ---- mouse ----
// What the window must do after a mouse event.
enum {
  kViewRepaint = 1,
  kViewCapture = 2,         // capture the mouse
  kViewReleaseCapture = 4,  // release it
};
// Left button down at a client point: the undo state taken first (every press), then by draw
// kind: the label tool applied at once, else the drag begins at the hex under the pointer (a
// press off the map captures nothing and edits nothing).
int EditViewLeftDown(EditViewState* view, MapPoint client);
// Mouse move with the left button up or down: the pointer's hex in the tool window, the pen
// painting the hexes it enters, the outline of a line, box or copy following the pointer. Only
// the drag of a press in the view edits: a move with the button down and no press of the view
// behind it acts as a move with the button up.
int EditViewMouseMove(EditViewState* view, MapPoint client, int leftDown);
// Left button up: ends the drag and completes a stroke, line, box or copy selection.
int EditViewLeftUp(EditViewState* view, MapPoint client);
// Right button down: the eyedropper, then the operation in progress abandoned.
int EditViewRightDown(EditViewState* view, MapPoint client);
