// map_render.cpp -- the back buffer's terrain copy, the HexMark rebuild and the overlay pass.
#include "display/map_render.h"

#include "display/map_graphics.h"
#include "display/view_geometry.h"
#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "game/hex_marks.h"
#include "game/move_range.h"
#include "game/selection.h"
#include "game/settings.h"
#include "game/unit_orders.h"

namespace {

// Overlay sheet cells: (x, y) at 32-pixel hexes, then at 16.
struct OverlayCell {
  int x32, y32, x16, y16;
};
const OverlayCell kAttackCell = {0, 12, 64, 12};
const OverlayCell kRangeCell = {0, 44, 32, 44};
const OverlayCell kFogCell = {56, 44, 120, 44};
const int kCargoCellX = 120, kStrengthCellSize = 12;

int HexWidth() { return GetViewGeometry()->hexWidth == 32 ? 32 : 16; }

// Copies an overlay cell of the hex size onto view hex (column, row) with a key.
void DrawOverlayCell(int column, int row, const OverlayCell& cell, uint8_t key) {
  const int w = HexWidth();
  int x, y;
  HexToViewPixel(column, row, &x, &y);
  BlitKeyed(BackBufferSurface(), x, y, w, w, SurfaceOf(GetMapSheet(kSheetOverlay)), w == 32 ? cell.x32 : cell.x16,
            w == 32 ? cell.y32 : cell.y16, key);
}

// The six steps of the overlay pass for map hex (x, y) at view hex (column, row).
void DrawMarksAt(int x, int y, int column, int row) {
  const HexMark* mark = GetHexMark(x, y);
  const int hasUnit = mark->weapon != kNoIndex;
  if (hasUnit) DrawUnitSpriteInView(column, row, mark->weapon, mark->nation, mark->flags & kMarkActed);
  DrawStrengthAndMarks(column, row, hasUnit ? mark->strength : 0, mark->flags & kMarkCarries, mark->flags & kMarkSiteHolds);
  if (!(mark->flags & kMarkSeen)) DrawFogOverlay(column, row);
  if (mark->flags & kMarkInRange) DrawRangeOverlay(column, row);
  if ((mark->flags & kMarkAttack) && AreAttackMarksShown()) DrawAttackMark(column, row);
}

int OnViewMap(int x, int y) {
  const int size = GetViewGeometry()->mapSize;
  return x >= 0 && y >= 0 && x < size && y < size;
}

}  // namespace

void SetMapDirty(int dirty) { GetMapBackBuffer()->dirty = dirty ? 1 : 0; }
int IsMapDirty() { return GetMapBackBuffer()->dirty; }

void BuildHexMarks() {
  const int userInControl = !IsComputerOrRemoteInControl();
  const WorkCell* grid = GetWorkGrid();
  for (int y = 0; y < kMapSize; y++) {
    for (int x = 0; x < kMapSize; x++) {
      HexMark* mark = GetHexMark(x, y);
      const HexCell* cell = GetHexCell(x, y);
      mark->flags &= kMarkAttack;
      mark->weapon = kNoIndex;
      mark->nation = 0;
      mark->strength = 0;
      if (IsHexSeenByViewer(cell)) {
        if (const SiteRecord* site = GetSite(cell->site))
          if (site->stored[0] != kNoIndex) mark->flags |= kMarkSiteHolds;
        mark->flags |= kMarkSeen;
        const PartyRecord* party = GetParty(cell->party);
        if (party && party->weapon != kNoIndex) {
          mark->nation = GetPartyNation(cell->party);
          mark->weapon = party->weapon;
          if (party->flags & kPartyActed) mark->flags |= kMarkActed;
          mark->strength = party->strength;
          if (party->flags & kPartyCarrying) mark->flags |= kMarkCarries;
        }
      }
      if (grid[y * kMapSize + x].state != 0 && userInControl) mark->flags |= kMarkInRange;
    }
  }
}

void DrawHexOverlays(int x, int y) {
  if (!OnViewMap(x, y)) return;
  const ViewGeometry* view = GetViewGeometry();
  DrawMarksAt(x, y, x - view->originColumn, y - view->originRow);
}

void DrawMapOverlays() {
  BuildHexMarks();
  const ViewGeometry* view = GetViewGeometry();
  const int firstRow = view->renderOriginRow - 1, lastRow = view->renderOriginRow + view->renderRows;
  const int firstColumn = view->renderOriginColumn - 1, lastColumn = view->renderOriginColumn + view->renderColumns;
  for (int y = firstRow; y <= lastRow; y++)
    for (int x = firstColumn; x <= lastColumn; x++)
      if (OnViewMap(x, y)) DrawMarksAt(x, y, x - view->renderOriginColumn, y - view->renderOriginRow);
}

int RenderMapBackBuffer() {
  DibSurface back = BackBufferSurface();
  PackedDib* picture = GetWholeMapImage();
  if (!IsSurfaceUsable(back) || !picture) return 0;
  const ViewGeometry* view = GetViewGeometry();
  const MapBackBuffer* buffer = GetMapBackBuffer();
  CopyDibRectRaw(back, 0, 0, buffer->width, buffer->height, SurfaceOf(picture),
                 view->renderOriginColumn * view->columnStep, view->renderOriginRow * view->rowStep);
  DrawMapOverlays();
  DrawMapLabels();
  return 1;
}

void RedrawHexInBackBuffer(int x, int y) {
  BuildHexMarks();
  RestoreHexTerrain(x, y);
  DrawHexOverlays(x, y);
}

void DrawLargeSpriteInBuffer(int pixelX, int pixelY) {
  BlitKeyed(BackBufferSurface(), pixelX, pixelY, 32, 32, SurfaceOf(GetMapSheet(kSheetCanvas32)), 0, 0, kMapKey);
}

void DrawSmallSpriteInBuffer(int pixelX, int pixelY) {
  BlitKeyed(BackBufferSurface(), pixelX, pixelY, 16, 16, SurfaceOf(GetMapSheet(kSheetCanvas16)), 0, 0, kMapKey);
}

void DrawUnitSpriteInView(int column, int row, int weapon, int nation, int acted) {
  const WeaponRecord* record = GetWeapon(weapon);
  if (!record) return;
  int x, y;
  HexToViewPixel(column, row, &x, &y);
  if (HexWidth() == 32) {
    if (RecolourLargeSprite(record->iconLarge, nation, acted)) DrawLargeSpriteInBuffer(x, y);
  } else {
    if (RecolourSmallSprite(record->iconSmall, nation, acted)) DrawSmallSpriteInBuffer(x, y);
  }
}

void DrawUnitSpriteAtMapHex(int x, int y, int weapon, int nation, int acted) {
  if (!OnViewMap(x, y)) return;
  const ViewGeometry* view = GetViewGeometry();
  DrawUnitSpriteInView(x - view->originColumn, y - view->originRow, weapon, nation, acted);
}

void DrawStrengthAndMarks(int column, int row, int strength, int cargo, int siteHoldsUnits) {
  if (HexWidth() != 32) return;
  int x, y;
  HexToViewPixel(column, row, &x, &y);
  DibSurface back = BackBufferSurface(), overlay = SurfaceOf(GetMapSheet(kSheetOverlay));
  if (strength >= 1 && strength <= 10 && GetEnvironmentSettings()->cntSw)
    BlitKeyed(back, x + 20, y + 16, kStrengthCellSize, kStrengthCellSize, overlay, kStrengthCellSize * (strength - 1),
              0, kMapKey);
  if (cargo) BlitKeyed(back, x + 8, y, 16, 12, overlay, kCargoCellX, 0, kMapKey);
  if (siteHoldsUnits) BlitKeyed(back, x + 8, y, 16, 12, overlay, kCargoCellX, 0, kMapKey);
}

// The fog dither keeps its white (255) outside the hex and between the dots.
void DrawFogOverlay(int column, int row) { DrawOverlayCell(column, row, kFogCell, 255); }
void DrawRangeOverlay(int column, int row) { DrawOverlayCell(column, row, kRangeCell, kMapKey); }
void DrawAttackMark(int column, int row) { DrawOverlayCell(column, row, kAttackCell, kMapKey); }

int IsPartyWalking(int party) {
  const PartyOrderState* order = GetPartyOrderState();
  return order->walking && party != kNoIndex && order->party == party;
}
