// window_placement.h -- where the managed windows go: the arithmetic of saving and restoring a
// window slot's place and size, and of snapping a tool window against its neighbours.
// Portable: the Win32 slot manager (window_slots_win32.cpp) measures the windows, asks these
// functions and moves the windows as they answer.
//
// Sizes: every saved size ("ZrWinSize", "ViewWinSize", "PartyTblSize") is the window's outer
// size (its window rectangle), and restoring gives the window exactly that outer size again, so
// a window closed and reopened any number of times keeps its size.
#pragma once

#include "graphics/pixel_rect.h"

enum {
  kSlotCount = 14,
  kSlotHq = 0,
  kSlotUnitTable = 1,
  kSlotStatusTable = 2,
  kSlotToolPanel = 3,
  kSlotCommand = 4,
  kSlotMapView = 5,
  kSlotUnitInfo = 6,
  kSlotTerrainInfo = 7,
  kSlotNation = 8,
  kSlotWeapon = 9,
  kSlotTerrainList = 10,
  kSlotLabelTable = 11,
  kSlotChat = 12,
  kSlotMainFrame = 13,
};

// WindowPoint states.
enum {
  kSlotStateClosed = 0,     // closed by the person
  kSlotStateOpen = 1,
  kSlotStateMinimised = 2,  // minimised when it was destroyed
  kSlotStateMaximised = 3,  // the main frame only
};

enum { kNoSavedSize = (int)0x80000000 };  // a missing size key

struct PlacementMetrics {
  int screenWidth, screenHeight;
  int captionHeight;  // SM_CYCAPTION
  int areaWidth, areaHeight;  // the MDI client's client area, where the MDI children go (0: unknown)
};

enum PlacementCall {
  kPlaceMoveWindow,    // MoveWindow (x, y, width, height)
  kPlaceSetPosition,   // SetWindowPos (x, y), size unchanged
};

enum PlacementShow { kShowNormal, kShowMinimised, kShowMaximised };

struct PlacementResult {
  int call;  // PlacementCall
  int x, y, width, height;
  int show;  // PlacementShow; the main frame only (others: kShowNormal)
};

// The place of slot `slot` at its creation, from its saved WindowPoint (x, y, state), its saved
// size (the slot's size key: "PartyTblSize" for 1, "ViewWinSize" for 5, "ZrWinSize" for 13;
// ignored otherwise), and the window's current outer and client sizes.
//  - no saved position (x = -1): position (0, 0);
//  - slots 1 and 5: MoveWindow with the saved size, or the current outer size when none is
//    saved (a missing key, or no saved position);
//  - slot 13: MoveWindow with the saved size, 800 x 600 when below 100 x 60; shown minimised
//    for state 2, maximised for 3;
//  - other slots: SetWindowPos to the position; slots 0, 3, 6 and 7 saved off the screen are
//    pulled back (x >= screen width: screen width - 2 x client width; y >= screen height:
//    screen height - (client height + caption)).
// Then every window is held where it can be reached: the main frame and the popups 0, 3, 6 and
// 7 inside the screen on all four sides (the frame no larger than the screen), the MDI children
// inside the MDI client's area when it is known (the sized ones no larger than it). A window
// larger than where it is held to starts at that side's 0.
PlacementResult ComputeRestorePlacement(int slot, int savedX, int savedY, int savedState, int savedWidth,
                                        int savedHeight, int outerWidth, int outerHeight, int clientWidth,
                                        int clientHeight, const PlacementMetrics& metrics);

// The tool windows that take a first place of their own when none is saved: the HQ overview, the
// tool panel and the two information windows (1), else 0.
int IsFirstPlacedSlot(int slot);
// The first place of such a window of outer size width x height: in the right-hand column of
// `area` (the main frame's client area in screen coordinates, below the menu bar, so the menus
// stay free), from its top down, below each of the `count` rectangles of `taken` (the other tool
// windows) that it would overlap; when that column has no room left, the next column to its left
// the same way; when no column has room, the area's top-right corner.
void ComputeFirstToolWindowPlace(const PixelRect& area, int width, int height, const PixelRect* taken, int count,
                                 int* x, int* y);

// The other windows that take a first place of their own when none is saved (1): the MDI
// children but the map view (the unit table, the status table, the nation, weapon, terrain-list
// and label windows) and the chat window; else 0. The map view, which the others keep clear of,
// takes the area's corner.
int IsClearPlacedSlot(int slot);
// The first place of such a window of outer size width x height inside `area` (the MDI client
// for its children; the main frame's client area on the screen, below the menu bar, for the
// chat), clear of the `count` rectangles of `taken` (the windows already open): the top-most,
// then left-most place where it overlaps none of them; when every place overlaps one, the place
// where it covers the least of them. The places tried are the area's edges and the edges of the
// taken windows. A window wider or taller than the area starts at that side's edge.
void ComputeClearWindowPlace(const PixelRect& area, int width, int height, const PixelRect* taken, int count, int* x,
                             int* y);

// What SaveWindowPlacement keeps for a slot: 1 when the slot's position is kept in screen
// coordinates (slots 0, 3, 4, 6, 7, 12, 13), 0 for the MDI children (client coordinates).
int IsScreenPlacedSlot(int slot);
// 1 for the slots that also keep their size (1, 5, 13).
int IsSizedSlot(int slot);

// ---- Snapping ----
// The four windows that snap, by index.
enum { kSnapToolPanel = 0, kSnapHq = 1, kSnapUnitInfo = 2, kSnapTerrainInfo = 3, kSnapWindowCount = 4 };

struct SnapWindow {
  int exists;
  int visible;
  PixelRect rect;  // window rectangle, screen coordinates
};

struct SnapLayout {
  SnapWindow windows[kSnapWindowCount];
  int moving;       // index of the moving window
  int borderWidth;  // SM_CXBORDER
  int screenWidth, screenHeight;
};

enum { kSnapReach = 20, kSnapNone = 4 };

// The side of `o` at which `w` sits: 2 left of it, 0 above, 3 right of it, 1 below, tested in
// this order; kSnapNone when none.
int GetSnapSide(const PixelRect& w, const PixelRect& o);
// The first edge met at (x + 3 x border, y) by the existing windows other than the moving one,
// in the order tool panel, HQ, terrain information, unit information: mode 0 its bottom, mode 1
// its top; -1 when none.
int FindWindowEdgeAt(const SnapLayout& layout, int x, int y, int mode);
// Mode 0: rows from max (y, moving top) down to min + 1; mode 1: rows from min (y, moving
// bottom) up to max - 1; the first edge found, else -1 (also for another mode).
int SearchWindowEdge(const SnapLayout& layout, int x, int y, int mode);
// The position that snaps the moving window against the rectangle `o`, with "WindowStatus";
// 1 and the position (clamped to the screen), or 0 for none.
int SnapAgainstWindow(const SnapLayout& layout, const PixelRect& o, int windowStatus, int* x, int* y);
// Tries the other visible windows in the order tool panel, HQ, unit information, terrain
// information; the first that yields a position decides. 1 and the position, or 0.
int ComputeSnapPosition(const SnapLayout& layout, int windowStatus, int* x, int* y);
