// transitions.cpp -- the interleaved cell transition over DibBitmap.
#include "graphics/transitions.h"

#include "graphics/blitters.h"

namespace {

TransitionState g_transition = {nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kTransitionDefaultKey};

}  // namespace

void InitTransition(WindowRef, DibBitmap* destination, DibBitmap* source, int, int, int columns, int rows,
                    int columnStep, int rowStep) {
  g_transition.destination = destination;
  g_transition.source = source;
  g_transition.columns = columns;
  g_transition.rows = rows;
  g_transition.columnStep = columnStep;
  g_transition.rowStep = rowStep;
  g_transition.offsetX = 0;
  g_transition.offsetY = 0;
  g_transition.columnPhase = 0;
  g_transition.rowPhase = 0;
}

int StepInterleaveTransition(WindowRef) {
  TransitionState& t = g_transition;
  if (t.columns <= 0 || t.rows <= 0 || t.columnStep <= 0 || t.rowStep <= 0 || !t.source) return 0;
  t.cellWidth = t.source->GetWidth() / t.columns;
  t.cellHeight = t.source->GetHeight() / t.rows;
  if (t.cellWidth > 0 && t.cellHeight > 0) {
    for (int r = t.rowPhase; r <= t.rows; r += t.rowStep)
      for (int c = t.columnPhase; c <= t.columns; c += t.columnStep) {
        const int x = c * t.cellWidth, y = r * t.cellHeight;
        KvDIBitBlt(t.destination, x + t.offsetX, y + t.offsetY, t.cellWidth, t.cellHeight, t.source, x, y, t.key);
      }
  }
  if (++t.rowPhase >= t.rowStep) {
    t.rowPhase = 0;
    t.columnPhase++;
  }
  return t.columnPhase < t.columnStep ? 1 : 0;
}

void SetTransitionKey(uint8_t key) { g_transition.key = key; }

const TransitionState* GetTransitionState() { return &g_transition; }
