// transitions.cpp -- the cell transitions over DibBitmap (see the design notes in transitions.h).
#include "graphics/transitions.h"

#include <memory>

#include "graphics/blitters.h"

namespace {

TransitionState g_transition = {nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kTransitionDefaultKey, 0};
std::unique_ptr<DibBitmap> g_oldPicture;  // the destination under the source, for the slide and the zoom

void SetImages(DibBitmap* destination, DibBitmap* source, int x, int y, int columns, int rows, int columnStep,
               int rowStep) {
  g_transition.destination = destination;
  g_transition.source = source;
  g_transition.columns = columns;
  g_transition.rows = rows;
  g_transition.columnStep = columnStep;
  g_transition.rowStep = rowStep;
  g_transition.offsetX = x;
  g_transition.offsetY = y;
  g_transition.columnPhase = 0;
  g_transition.rowPhase = 0;
  g_transition.tick = 0;
  g_oldPicture.reset();
}

// Measures the cells; 1 when there are images and cells of at least a pixel.
int HasGrid() {
  TransitionState& t = g_transition;
  if (!t.source || !t.destination || t.columns <= 0 || t.rows <= 0) return 0;
  t.cellWidth = t.source->GetWidth() / t.columns;
  t.cellHeight = t.source->GetHeight() / t.rows;
  return t.cellWidth > 0 && t.cellHeight > 0;
}

// Pixel edges of cell column c and cell row r: the last ones reach the picture's edge.
int CellLeft(int c) { return c * g_transition.cellWidth; }
int CellRight(int c) { return c + 1 >= g_transition.columns ? g_transition.source->GetWidth() : (c + 1) * g_transition.cellWidth; }
int CellTop(int r) { return r * g_transition.cellHeight; }
int CellBottom(int r) { return r + 1 >= g_transition.rows ? g_transition.source->GetHeight() : (r + 1) * g_transition.cellHeight; }

// Copies the cells of columns c0..c1 and rows r0..r1 (held to the grid) with the key.
void CopyCells(int c0, int c1, int r0, int r1) {
  TransitionState& t = g_transition;
  if (c0 < 0) c0 = 0;
  if (r0 < 0) r0 = 0;
  if (c1 >= t.columns) c1 = t.columns - 1;
  if (r1 >= t.rows) r1 = t.rows - 1;
  if (c0 > c1 || r0 > r1) return;
  const int x = CellLeft(c0), y = CellTop(r0);
  KvDIBitBlt(t.destination, x + t.offsetX, y + t.offsetY, CellRight(c1) - x, CellBottom(r1) - y, t.source, x, y, t.key);
}

// The old picture under the source: taken at the first step, drawn back at every step.
void KeepOldPicture() {
  TransitionState& t = g_transition;
  const int w = t.source->GetWidth(), h = t.source->GetHeight();
  if (t.tick == 0 || !g_oldPicture) {
    g_oldPicture.reset(new DibBitmap(nullptr, w, -h, t.destination->GetColors()));
    CopyDibRect(g_oldPicture.get(), 0, 0, w, h, t.destination, t.offsetX, t.offsetY);
  }
  CopyDibRect(t.destination, t.offsetX, t.offsetY, w, h, g_oldPicture.get(), 0, 0);
}

// Slide and bounce: the picture's place in cells (0 = at its place, negative = above) at tick t,
// and the ticks the whole effect takes.
int BounceHeight(int which) {
  int h = g_transition.rows / (which == 0 ? 4 : 8);
  return h < 1 ? 1 : h;
}
int SlideTicks() { return g_transition.rows + 2 * BounceHeight(0) + 2 * BounceHeight(1); }
int SlidePlace(int t) {
  const int rows = g_transition.rows;
  if (t < rows) return t + 1 - rows;
  t -= rows;
  for (int which = 0; which < 2; which++) {
    const int h = BounceHeight(which);
    if (t < h) return -(t + 1);              // up
    if (t < 2 * h) return -(2 * h - 1 - t);  // and back
    t -= 2 * h;
  }
  return 0;
}

// The widening strips' width in cells after tick t: 1, 3, 6, ... held to the strip.
int WideStripWidth(int t) {
  const int step = g_transition.columnStep;
  int64_t width = (int64_t)(t + 1) * (t + 2) / 2;
  return width > step ? step : (int)width;
}

// The source scaled to width x height (nearest pixel) at (x, y) of the destination, keyed.
void DrawScaled(int x, int y, int width, int height) {
  TransitionState& t = g_transition;
  const int w = t.source->GetWidth(), h = t.source->GetHeight();
  for (int j = 0; j < height; j++) {
    const uint8_t* from = t.source->GetPixelAddress(0, (int)((int64_t)j * h / height));
    uint8_t* to = t.destination->GetPixelAddress(0, y + j);
    if (!from || !to) continue;
    for (int i = 0; i < width; i++) {
      const int dx = x + i;
      if (dx < 0 || dx >= t.destination->GetWidth()) continue;
      const uint8_t pixel = from[(int64_t)i * w / width];
      if (pixel != t.key) to[dx] = pixel;
    }
  }
}

}  // namespace

void InitTransition(WindowRef, DibBitmap* destination, DibBitmap* source, int, int, int columns, int rows,
                    int columnStep, int rowStep) {
  SetImages(destination, source, 0, 0, columns, rows, columnStep, rowStep);
}

void SetTransitionImages(DibBitmap* destination, DibBitmap* source, int columns, int rows, int columnStep, int rowStep) {
  SetImages(destination, source, 0, 0, columns, rows, columnStep, rowStep);
}

void SetTransitionWithOffset(WindowRef, DibBitmap* destination, DibBitmap* source, int x, int y, int columns,
                             int rows, int columnStep, int rowStep) {
  SetImages(destination, source, x, y, columns, rows, columnStep, rowStep);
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

int CountTransitionTicks(int effect) {
  const TransitionState& t = g_transition;
  if (effect == kTransitionInterleave)
    return t.columns > 0 && t.rows > 0 && t.columnStep > 0 && t.rowStep > 0 && t.source ? t.columnStep * t.rowStep : 0;
  if (effect < kTransitionGrowingRect || effect > kTransitionWideningStrips || !HasGrid()) return 0;
  switch (effect) {
    case kTransitionGrowingRect: {
      const int c0 = (t.columns - 1) / 2, r0 = (t.rows - 1) / 2;
      const int c = c0 > t.columns - 1 - t.columns / 2 ? c0 : t.columns - 1 - t.columns / 2;
      const int r = r0 > t.rows - 1 - t.rows / 2 ? r0 : t.rows - 1 - t.rows / 2;
      return (c > r ? c : r) + 1;
    }
    case kTransitionRowsFromTop: return t.rows;
    case kTransitionSlideBounce: return SlideTicks();
    case kTransitionStrips: return t.columnStep > 0 ? t.columnStep : 0;
    default: {  // widening strips
      if (t.columnStep <= 0) return 0;
      int ticks = 0;
      while (WideStripWidth(ticks) < t.columnStep) ticks++;
      return ticks + 1;
    }
  }
}

int StepTransitionEffect(int effect) {
  if (effect == kTransitionInterleave) {
    if (!CountTransitionTicks(effect)) return 0;
    g_transition.tick++;
    return StepInterleaveTransition(nullptr);
  }
  const int ticks = CountTransitionTicks(effect);
  TransitionState& t = g_transition;
  if (ticks <= 0 || t.tick >= ticks) return 0;
  const int tick = t.tick;
  switch (effect) {
    case kTransitionGrowingRect:
      CopyCells((t.columns - 1) / 2 - tick, t.columns / 2 + tick, (t.rows - 1) / 2 - tick, t.rows / 2 + tick);
      break;
    case kTransitionRowsFromTop:
      CopyCells(0, t.columns - 1, tick, tick);
      break;
    case kTransitionSlideBounce: {
      KeepOldPicture();
      const int shift = -SlidePlace(tick) * t.cellHeight;  // rows of the picture above its place
      const int w = t.source->GetWidth(), h = t.source->GetHeight();
      if (shift < h) KvDIBitBlt(t.destination, t.offsetX, t.offsetY, w, h - shift, t.source, 0, shift, t.key);
      break;
    }
    case kTransitionStrips:
      for (int c = tick; c < t.columns; c += t.columnStep) CopyCells(c, c, 0, t.rows - 1);
      break;
    default: {  // widening strips: the columns the strips grew by at this tick
      const int from = tick == 0 ? 0 : WideStripWidth(tick - 1), to = WideStripWidth(tick);
      for (int strip = 0; strip < t.columns; strip += t.columnStep) CopyCells(strip + from, strip + to - 1, 0, t.rows - 1);
      break;
    }
  }
  t.tick++;
  if (t.tick < ticks) return 1;
  g_oldPicture.reset();
  return 0;
}

int StepZoomTransition(WindowRef) {
  TransitionState& t = g_transition;
  if (!t.source || !t.destination || t.columnStep <= 0 || t.tick >= t.columnStep) return 0;
  const int w = t.source->GetWidth(), h = t.source->GetHeight();
  if (w <= 0 || h <= 0) return 0;
  KeepOldPicture();
  t.tick++;
  const int width = (int)((int64_t)w * t.tick / t.columnStep), height = (int)((int64_t)h * t.tick / t.columnStep);
  if (width > 0 && height > 0) DrawScaled(t.offsetX + (w - width) / 2, t.offsetY + (h - height) / 2, width, height);
  if (t.tick < t.columnStep) return 1;
  g_oldPicture.reset();
  return 0;
}

void SetTransitionKey(uint8_t key) { g_transition.key = key; }

const TransitionState* GetTransitionState() { return &g_transition; }
