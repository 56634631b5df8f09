// transitions.h -- the cell transition: a new picture revealed over an old one cell by cell,
// one step per call, with KvDIBitBlt and the transition's key byte (250) as transparent colour.
//
// The source is cut into columns x rows cells. Step k copies every cell whose column is
// column phase + i x column step and whose row is row phase + j x row step; the row phase runs
// through 0..row step - 1 for each column phase, so column step x row step calls copy every cell
// once. Cells past the picture's edge are clipped away by the blitter.
#pragma once

#include <cstdint>

#include "graphics/dib_bitmap.h"

enum { kTransitionDefaultKey = 250 };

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
};

// Stores the bitmaps, the grid and the steps; offset (0, 0), both phases 0. The two unnamed
// arguments are not used.
void InitTransition(WindowRef window, DibBitmap* destination, DibBitmap* source, int, int, int columns, int rows,
                    int columnStep, int rowStep);
// One step: 1 while the transition is not complete, 0 after its last step (and for a grid or
// step that is not positive, which copies nothing).
int StepInterleaveTransition(WindowRef window);
// The key byte of later steps.
void SetTransitionKey(uint8_t key);
// The transition's state (tests).
const TransitionState* GetTransitionState();
