// hq_overview.cpp -- the HQ overview's arithmetic: colour cells by display mode, the view frame
// and its drag, the mode buttons' radio images.
#include "display/hq_overview.h"

#include <cstring>

#include "display/display_country.h"
#include "game/game_tables.h"

namespace {

int g_displayMode = kHQModePicture;  // HQDisplayMode: survives the window, not saved
int g_pressedMode = kHQModePicture;  // the mode whose button is drawn pressed

// A result of -1 means no cell, and ComposeHQPicture skips such a hex.
int InSheet(int cell) { return cell >= 0 && cell < kHQSheetCells ? cell : -1; }

// A scale below 1 would divide by zero; the map view always gives 3.
int Scale(int scale) { return scale > 0 ? scale : 1; }

// The origin that a pointer coordinate asks for: centred, kept within 0 and the largest origin
// (itself at least 0: a view wider than the map has only origin 0), made even.
int ClampedOrigin(int pixel, int scale, int visible, int largest) {
  // The one border constant serves both axes because kHQPictureX and kHQPictureY are both 3. With
  // scale 3 and 10 visible columns, pixel 75 gives 72 / 3 - 5 = 19, which the last step makes 18.
  int origin = (pixel - kHQPictureX) / Scale(scale) - visible / 2;
  if (largest < 0) largest = 0;
  if (origin < 0) origin = 0;
  if (origin > largest) origin = largest;
  // The clamps come first, so origin is at least 0 here and the remainder is 0 or 1. Rounding down
  // therefore cannot leave the allowed range.
  return origin - origin % 2;
}

}  // namespace

int GetHQCellColourIndexFor(const HexCell& cell, int mode, int viewer) {
  switch (mode) {
    case kHQModePicture:
      return InSheet(cell.owner ? cell.owner + 9 : cell.terrain - 1);
    case kHQModeBuildings:
      return InSheet(cell.owner ? cell.owner + 9 : cell.terrain + 14);
    case kHQModeUnits: {
      // Viewers count from 1 and mask bits from 0, so viewer 3 tests 1 << 2 = 4. The range test
      // runs before the shift, which keeps the shift count within 0-3; a viewer outside 1-4 sees
      // no party.
      int seen = viewer >= 1 && viewer <= 4 && (cell.sightMask & (1 << (viewer - 1)));
      int nation = GetPartyNation(cell.party);
      if (cell.party != kNoIndex && seen && nation >= 1 && nation <= 4) return nation + 9;
      // A party the viewer does not see ends up here, so its hex looks like an empty one. Owned
      // hexes share cell 14 whoever owns them.
      return InSheet(cell.owner ? 14 : cell.terrain + 14);
    }
    default:
      return -1;
  }
}

int GetHQCellColourIndex(const HexCell& cell, int mode) {
  return GetHQCellColourIndexFor(cell, mode, GetDisplayCountry());
}

void ComposeHQPicture(const HexCell* cells, int mode, const uint32_t* sheet, int sheetWidth,
                      uint32_t picture[kHQPictureSize * kHQPictureSize]) {
  memset(picture, 0, sizeof(uint32_t) * kHQPictureSize * kHQPictureSize);  // hexes without a cell
  if (!cells || !sheet) return;
  for (int r = 0; r < kMapSize; r++) {
    for (int c = 0; c < kMapSize; c++) {
      const int cell = GetHQCellColourIndex(cells[r * kMapSize + c], mode);
      // Tests the cell's right edge: cell 23 ends at 24 * 3 = 72 and just fits a sheet 72 pixels
      // wide. Without this, the copy would run past the end of a sheet row. A skipped hex stays
      // black from the memset.
      if (cell < 0 || (cell + 1) * kHQCellPixels > sheetWidth) continue;
      // Copies one cell as three runs of three pixels. The hex at r = 2, c = 5 starts at picture
      // row 6, pixel 15. The sheet must have at least three rows, which the caller has to ensure.
      for (int v = 0; v < kHQCellPixels; v++)
        memcpy(picture + (r * kHQCellPixels + v) * kHQPictureSize + c * kHQCellPixels,
               sheet + v * sheetWidth + cell * kHQCellPixels, sizeof(uint32_t) * kHQCellPixels);
    }
  }
}

void SyncHQViewRect(const HQViewInput& view, HQViewRect* rect) {
  rect->x = view.originColumn * view.scaleX + kHQPictureX;
  rect->y = view.originRow * view.scaleY + kHQPictureY;
  rect->width = (view.visibleColumns + 1) * view.scaleX;
  rect->height = (view.visibleRows + 1) * view.scaleY;
}

// Width and height are not written, so the rectangle must have been through SyncHQViewRect before.
void MoveHQViewRectTo(const HQViewInput& view, int px, int py, HQViewRect* rect) {
  int column = ClampedOrigin(px, view.scaleX, view.visibleColumns, view.maxColumn);
  int row = ClampedOrigin(py, view.scaleY, view.visibleRows, view.maxRow);
  // The position is rebuilt from the even origin, not from the pointer, so HQColumnAtPixel gets
  // the column back exactly: column 18 stands at 57, and (57 - 3) / 3 = 18.
  rect->x = column * view.scaleX + kHQPictureX;
  rect->y = row * view.scaleY + kHQPictureY;
}

int HQColumnAtPixel(const HQViewInput& view, int x) { return (x - kHQPictureX) / Scale(view.scaleX); }
int HQRowAtPixel(const HQViewInput& view, int y) { return (y - kHQPictureY) / Scale(view.scaleY); }

int IsHQDragStart(int x, int y) {
  const int last = kHQPictureX + kHQPictureSize;  // 147
  return x >= kHQPictureX && x <= last && y >= kHQPictureY && y <= last;
}

int GetHQDisplayMode() { return g_displayMode; }

void SetHQDisplayMode(int mode) {
  if (mode >= kHQModePicture && mode <= kHQModeUnits) g_displayMode = mode;
}

int GetHQPressedMode() { return g_pressedMode; }

void SetHQPressedMode(int mode) {
  if (mode >= kHQModePicture && mode <= kHQModeUnits) g_pressedMode = mode;
}

void ResetHQModes() { g_displayMode = g_pressedMode = kHQModePicture; }

HQButtonDraw DecideHQButtonDraw(int id, int selectChange, int disabled) {
  HQButtonDraw draw = {0, 0, 0, 0};
  // Returns before the pressed mode is touched, so a foreign id changes no state.
  if (id < kHQButtonFirst || id > kHQButtonLast) return draw;
  const int first = kHQButtonFirst - 1;  // id = mode + 3149
  // This compares the state left by the previous draw, since g_pressedMode changes only further
  // down. Pressing button 3 in mode 1 repaints nothing at first; if the display mode is still 1 at
  // the next draw, button 3150 is repainted with image 8245.
  if (g_displayMode != g_pressedMode) {
    draw.repaintButton = g_displayMode + first;
    draw.repaintBitmap = draw.repaintButton + kHQButtonImageNormal;
  }
  draw.pressed = selectChange || id == g_pressedMode + first;
  if (draw.pressed) g_pressedMode = id - first;
  // Pressed wins over disabled. Button 3151 has normal image 8246, pressed 8249 and disabled 8252.
  draw.bitmap = id + kHQButtonImageNormal +
                (draw.pressed ? kHQButtonImagePressed : disabled ? kHQButtonImageDisabled : 0);
  return draw;
}
