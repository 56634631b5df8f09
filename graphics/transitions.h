// transitions.h -- the cell transitions: a new picture (the source) revealed over an old one
// (the destination) cell by cell, one step per call, with KvDIBitBlt and the transition's key
// byte (250 at start) as transparent colour. The opening drives the interleaved reveal itself;
// the timed effects (transitions_win32.h) run any of six effects on a window's timer.
//
// Design notes.
// 1. The source is cut into columns x rows cells of (source width / columns) x (source height /
//    rows) pixels; the source lands in the destination at the offset. The effects other than
//    the interleaved reveal give the last column and row the rest of the picture, so their last
//    step has revealed every pixel.
// 2. The interleaved reveal: step k copies every cell whose column is column phase + i x column
//    step and whose row is row phase + j x row step; the row phase runs through 0..row step - 1
//    for each column phase, so column step x row step calls copy every cell once. Cells past the
//    picture's edge are clipped away by the blitter.
// 3. The timed effects (StepTransitionEffect), tick t counted from 0:
//    1 growing rectangle: the centre cells (columns (columns - 1) / 2 to columns / 2, the same
//      for rows) grown by t cells each way;
//    2 rows from the top: cell row t;
//    3 slide and bounce: the whole picture drawn t + 1 - rows cells above its place over the old
//      picture, until it stands at its place at tick rows - 1; then it bounces up by
//      max(1, rows / 4) cells and back, then by max(1, rows / 8) cells and back, a cell a tick;
//    4 the interleaved reveal of note 2;
//    5 strips: the cell columns whose column mod column step is t (each strip of column step
//      cells grows by a cell a tick);
//    6 widening strips: the same strips growing by t + 1 cells at tick t (1, 3, 6, ... cells).
//    Each returns 1 while the effect is not complete and 0 after its last tick.
// 4. The zoom (StepZoomTransition): step k of column step steps draws the source scaled to
//    k / column step of its size (nearest pixel), centred on its place, over the old picture.
// 5. The slide and the zoom redraw the old picture under the new one at every step: its copy is
//    taken at their first step and freed after their last (or when new images are set).
#pragma once

#include <cstdint>

#include "graphics/dib_bitmap.h"

enum { kTransitionDefaultKey = 250 };

// The timed effects.
enum TransitionEffect {
  kTransitionGrowingRect = 1,
  kTransitionRowsFromTop = 2,
  kTransitionSlideBounce = 3,
  kTransitionInterleave = 4,
  kTransitionStrips = 5,
  kTransitionWideningStrips = 6,
};

struct TransitionState {
  DibBitmap* destination;
  DibBitmap* source;
  int columns;
  int rows;
  int columnStep;
  int rowStep;
  int offsetX;  // where the source's (0, 0) lands in the destination
  int offsetY;
  int cellWidth;
  int cellHeight;
  int columnPhase;
  int rowPhase;
  uint8_t key;  // 250 at start
  int tick;     // ticks done of a timed effect or steps of the zoom
};

// Stores the bitmaps, the grid and the steps; offset (0, 0), both phases 0. The two unnamed
// arguments are not used.
void InitTransition(WindowRef window, DibBitmap* destination, DibBitmap* source, int, int, int columns, int rows,
                    int columnStep, int rowStep);
// The same without the window and the unused arguments.
void SetTransitionImages(DibBitmap* destination, DibBitmap* source, int columns, int rows, int columnStep, int rowStep);
// The same with the source landing at (x, y) of the destination.
void SetTransitionWithOffset(WindowRef window, DibBitmap* destination, DibBitmap* source, int x, int y, int columns,
                             int rows, int columnStep, int rowStep);
// One step: 1 while the transition is not complete, 0 after its last step (and for a grid or
// step that is not positive, which copies nothing).
int StepInterleaveTransition(WindowRef window);
// One tick of timed effect 1-6 (note 3): 1 while it is not complete, 0 after its last tick,
// and 0 at once for another effect, missing images or a grid (or, for the strips, a column
// step) that is not positive.
int StepTransitionEffect(int effect);
// One step of the zoom (note 4): 1 while it is not complete, 0 after its last step (and at once
// without images or with a column step that is not positive).
int StepZoomTransition(WindowRef window);
// The number of ticks effect 1-6 takes on the current grid (0 when it cannot run).
int CountTransitionTicks(int effect);
// The key byte of later steps.
void SetTransitionKey(uint8_t key);
// The transition's state (tests).
const TransitionState* GetTransitionState();
