// map_render.cpp -- the back buffer's terrain copy, the HexMark rebuild and the overlay pass.
#include "display/map_render.h"

#include <cstdint>

#include "display/map_graphics.h"
#include "display/view_geometry.h"
#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "game/hex_marks.h"
#include "game/move_range.h"
#include "game/selection.h"
#include "game/settings.h"
#include "game/unit_orders.h"
#include "graphics/blitters.h"

namespace {

// Overlay sheet cells: (x, y) at 32-pixel hexes, then at 16.
struct OverlayCell {
  int x32, y32, x16, y16;
};
const OverlayCell kAttackCell = {0, 12, 64, 12};
const OverlayCell kRangeCell = {0, 44, 32, 44};
const OverlayCell kFogCell = {56, 44, 120, 44};
const int kCargoCellX = 120, kStrengthCellSize = 12;
const ViewRect kEverywhere = {INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};

// Where the passes draw: everywhere, or the rectangle of a local update.
ViewRect g_clip = kEverywhere;

// What the back buffer holds (design notes 5 and 6): the geometry, picture and surface of the
// last full rebuild, the labels drawn since, and the areas drawn by others.
struct RenderedView {
  int valid;  // 0 until a full rebuild, and after a geometry change of any kind
  int originColumn, originRow, hexWidth, visibleColumns, visibleRows, renderColumns, renderRows;
  const uint8_t* bits;
  int width, height;
  const PackedDib* picture;
};
RenderedView g_rendered = {};
std::vector<MapLabelOp> g_drawnLabels;
ViewRect g_drawnByOthers[kMapRectsKept];
int g_drawnByOthersCount = 0, g_drawnByOthersOverflow = 0;
ViewRect g_toShow[kMapRectsKept];
int g_toShowCount = 0;

int HexWidth() { return GetViewGeometry()->hexWidth == 32 ? 32 : 16; }

int Meets(const ViewRect& a, const ViewRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

ViewRect Intersect(const ViewRect& a, const ViewRect& b) {
  return ViewRect{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                  a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}

ViewRect Union(const ViewRect& a, const ViewRect& b) {
  return ViewRect{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                  a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

int IsEmpty(const ViewRect& r) { return r.left >= r.right || r.top >= r.bottom; }

// Adds a rectangle to a list of at most kMapRectsKept; a full list takes it into its last entry.
void AddRect(ViewRect* list, int* count, const ViewRect& r) {
  if (IsEmpty(r)) return;
  if (*count < kMapRectsKept) {
    list[(*count)++] = r;
  } else {
    list[kMapRectsKept - 1] = Union(list[kMapRectsKept - 1], r);
  }
}

// The box of view hex (column, row).
ViewRect HexBox(int column, int row) {
  int x, y;
  HexToViewPixel(column, row, &x, &y);
  const int w = HexWidth();
  return ViewRect{x, y, x + w, y + w};
}

// A picture as rows: the top row's first pixel, the step to the row below, the size.
struct Plane {
  uint8_t* top;
  ptrdiff_t step;
  int width, height;
};

Plane PlaneOf(DibSurface s) {
  if (!IsSurfaceUsable(s)) return Plane{nullptr, 0, 0, 0};
  const ptrdiff_t stride = DibStride8(s.header->width);
  const int rows = s.header->height < 0 ? -s.header->height : s.header->height;
  return Plane{SurfacePixel(s, 0, 0), s.header->height < 0 ? stride : -stride, s.header->width, rows};
}

// The pictures the passes copy from, and the back buffer; taken once for the length of a pass.
enum { kPlaneOverlay, kPlaneCanvas32, kPlaneCanvas16, kPlaneCount };
struct PassPlanes {
  int taken;
  Plane back;
  Plane sheets[kPlaneCount];
};
PassPlanes g_planes = {};

PassPlanes TakePlanes() {
  return PassPlanes{1,
                    PlaneOf(BackBufferSurface()),
                    {PlaneOf(SurfaceOf(GetMapSheet(kSheetOverlay))), PlaneOf(SurfaceOf(GetMapSheet(kSheetCanvas32))),
                     PlaneOf(SurfaceOf(GetMapSheet(kSheetCanvas16)))}};
}

// A keyed copy of (sx, sy, width, height) of a sheet to (dx, dy) of the back buffer, limited to
// both pictures and to the clip rectangle: the pixels BlitDibRect would copy there.
void BlitPlaneIntoView(int dx, int dy, int width, int height, const Plane& s, int sx, int sy, uint8_t key,
                       const Plane& d) {
  if (!d.top || !s.top) return;
  int x0 = dx, y0 = dy, x1 = dx + width, y1 = dy + height;
  if (x0 >= 0 && y0 >= 0 && x1 <= d.width && y1 <= d.height && x0 >= g_clip.left && y0 >= g_clip.top &&
      x1 <= g_clip.right && y1 <= g_clip.bottom && sx >= 0 && sy >= 0 && sx + width <= s.width &&
      sy + height <= s.height) {  // wholly inside everything: most copies of a pass
    if (width > 0 && height > 0)
      CopyRowsSkippingKey(d.top + (ptrdiff_t)y0 * d.step + x0, s.top + (ptrdiff_t)sy * s.step + sx, width, height,
                          d.step, s.step, key);
    return;
  }
  // The destination rectangle, cut to the clip, to the back buffer and to where the source is.
  x0 = x0 > g_clip.left ? x0 : g_clip.left;
  y0 = y0 > g_clip.top ? y0 : g_clip.top;
  x1 = x1 < g_clip.right ? x1 : g_clip.right;
  y1 = y1 < g_clip.bottom ? y1 : g_clip.bottom;
  x0 = x0 > 0 ? x0 : 0;
  y0 = y0 > 0 ? y0 : 0;
  x1 = x1 < d.width ? x1 : d.width;
  y1 = y1 < d.height ? y1 : d.height;
  x0 = x0 > dx - sx ? x0 : dx - sx;
  y0 = y0 > dy - sy ? y0 : dy - sy;
  x1 = x1 < dx - sx + s.width ? x1 : dx - sx + s.width;
  y1 = y1 < dy - sy + s.height ? y1 : dy - sy + s.height;
  if (x0 >= x1 || y0 >= y1) return;
  CopyRowsSkippingKey(d.top + (ptrdiff_t)y0 * d.step + x0, s.top + (ptrdiff_t)(sy + y0 - dy) * s.step + (sx + x0 - dx),
                      x1 - x0, y1 - y0, d.step, s.step, key);
}

// The same from one of the pass's sheets.
void BlitIntoView(int dx, int dy, int width, int height, int sheet, int sx, int sy, uint8_t key) {
  PassPlanes fresh;
  const PassPlanes* planes = &g_planes;
  if (!g_planes.taken) fresh = TakePlanes(), planes = &fresh;
  BlitPlaneIntoView(dx, dy, width, height, planes->sheets[sheet], sx, sy, key, planes->back);
}

// Copies an overlay cell of hex width w onto the hex box at view pixel (x, y) with a key.
void DrawOverlayCellAt(int x, int y, int w, const OverlayCell& cell, uint8_t key) {
  BlitIntoView(x, y, w, w, kPlaneOverlay, w == 32 ? cell.x32 : cell.x16, w == 32 ? cell.y32 : cell.y16, key);
}

void DrawOverlayCell(int column, int row, const OverlayCell& cell, uint8_t key) {
  int x, y;
  HexToViewPixel(column, row, &x, &y);
  DrawOverlayCellAt(x, y, HexWidth(), cell, key);
}

// What the steps of the pass read besides the hex's mark, taken once a pass.
struct PassSettings {
  int w;        // hex width
  int numbers;  // CntSw: strength numbers shown
  int attacks;  // AttackMarksShown
};

PassSettings TakeSettings() { return PassSettings{HexWidth(), GetEnvironmentSettings()->cntSw, AreAttackMarksShown()}; }

void DrawUnitSpriteAt(int x, int y, int w, int weapon, int nation, int acted);
void DrawStrengthAndMarksAt(int x, int y, const PassSettings& p, int strength, int cargo, int siteHoldsUnits);

// The six steps of the overlay pass for a hex's mark, its box at view pixel (x, y).
void DrawMarksAt(const HexMark* mark, int x, int y, const PassSettings& p) {
  const int hasUnit = mark->weapon != kNoIndex;
  if (hasUnit) DrawUnitSpriteAt(x, y, p.w, mark->weapon, mark->nation, mark->flags & kMarkActed);
  DrawStrengthAndMarksAt(x, y, p, hasUnit ? mark->strength : 0, mark->flags & kMarkCarries, mark->flags & kMarkSiteHolds);
  if (!(mark->flags & kMarkSeen)) DrawOverlayCellAt(x, y, p.w, kFogCell, 255);
  if (mark->flags & kMarkInRange) DrawOverlayCellAt(x, y, p.w, kRangeCell, kMapKey);
  if ((mark->flags & kMarkAttack) && p.attacks) DrawOverlayCellAt(x, y, p.w, kAttackCell, kMapKey);
}

int OnViewMap(int x, int y) {
  const int size = GetViewGeometry()->mapSize;
  return x >= 0 && y >= 0 && x < size && y < size;
}

// The overlay pass over the render window and a one-hex border; only the hexes whose box meets
// the clip rectangle (every overlay lies inside its hex's box).
void DrawOverlayPass() {
  g_planes = TakePlanes();
  const PassSettings settings = TakeSettings();
  const ViewGeometry* view = GetViewGeometry();
  const HexMark* marks = GetHexMarkTable();
  const int firstRow = view->renderOriginRow - 1, lastRow = view->renderOriginRow + view->renderRows;
  const int firstColumn = view->renderOriginColumn - 1, lastColumn = view->renderOriginColumn + view->renderColumns;
  for (int y = firstRow; y <= lastRow; y++) {
    const int row = y - view->renderOriginRow;
    for (int x = firstColumn; x <= lastColumn; x++) {
      if (!OnViewMap(x, y)) continue;
      const ViewRect box = HexBox(x - view->renderOriginColumn, row);
      if (Meets(box, g_clip)) DrawMarksAt(marks + y * kMapSize + x, box.left, box.top, settings);
    }
  }
  g_planes.taken = 0;
}

RenderedView CurrentView() {
  const ViewGeometry* view = GetViewGeometry();
  const MapBackBuffer* back = GetMapBackBuffer();
  return RenderedView{1, view->originColumn, view->originRow, view->hexWidth, view->visibleColumns, view->visibleRows,
                      view->renderColumns, view->renderRows, back->bits, back->width, back->height, GetWholeMapImage()};
}

int SameView(const RenderedView& a, const RenderedView& b) {
  return a.valid && b.valid && a.originColumn == b.originColumn && a.originRow == b.originRow &&
         a.hexWidth == b.hexWidth && a.visibleColumns == b.visibleColumns && a.visibleRows == b.visibleRows &&
         a.renderColumns == b.renderColumns && a.renderRows == b.renderRows && a.bits == b.bits &&
         a.width == b.width && a.height == b.height && a.picture == b.picture;
}

// Draws one rectangle of the view again: terrain, the overlays of every hex meeting it and
// every label meeting it, all clipped to it.
void RenderRect(const ViewRect& rect, const std::vector<MapLabelOp>& labels) {
  const MapBackBuffer* buffer = GetMapBackBuffer();
  const ViewRect r = Intersect(rect, ViewRect{0, 0, buffer->width, buffer->height});
  if (IsEmpty(r)) return;
  const ViewGeometry* view = GetViewGeometry();
  CopyDibRectRaw(BackBufferSurface(), r.left, r.top, r.right - r.left, r.bottom - r.top, SurfaceOf(GetWholeMapImage()),
                 view->renderOriginColumn * view->columnStep + r.left, view->renderOriginRow * view->rowStep + r.top);
  g_clip = r;
  DrawOverlayPass();
  g_clip = kEverywhere;
  for (const MapLabelOp& op : labels) {
    if (!Meets(MapLabelExtent(op.draw), r)) continue;
    MapLabelDraw label = op.draw;
    label.clipLeft = r.left;
    label.clipTop = r.top;
    label.clipRight = r.right;
    label.clipBottom = r.bottom;
    DrawMapLabelText(&label);
  }
}

// Adds the extents of the labels drawn differently in two layouts (both in drawing order, one
// label a hex at most) to a list.
void AddChangedLabels(const std::vector<MapLabelOp>& before, const std::vector<MapLabelOp>& after, ViewRect* list,
                      int* count) {
  size_t i = 0, j = 0;
  while (i < before.size() || j < after.size()) {
    if (j == after.size() || (i < before.size() && before[i].hex < after[j].hex)) {
      AddRect(list, count, MapLabelExtent(before[i++].draw));
    } else if (i == before.size() || after[j].hex < before[i].hex) {
      AddRect(list, count, MapLabelExtent(after[j++].draw));
    } else {
      if (!SameMapLabel(before[i].draw, after[j].draw)) {
        AddRect(list, count, MapLabelExtent(before[i].draw));
        AddRect(list, count, MapLabelExtent(after[j].draw));
      }
      i++, j++;
    }
  }
}

void ShowLater(const ViewRect& r) { AddRect(g_toShow, &g_toShowCount, r); }

}  // namespace

void SetMapDirty(int dirty) { GetMapBackBuffer()->dirty = dirty ? 1 : 0; }
int IsMapDirty() { return GetMapBackBuffer()->dirty; }

void BuildHexMarksIn(int x0, int y0, int x1, int y1) {
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > kMapSize) x1 = kMapSize;
  if (y1 > kMapSize) y1 = kMapSize;
  // IsHexSeenByViewer, with what it reads of the header and the control state taken once.
  const int userInControl = !IsComputerOrRemoteInControl();
  const int viewer = GetGameHeader()->sightNation;
  const int viewerBit = viewer >= 1 && viewer <= kNationCount ? 1 << (viewer - 1) : 0;
  const WorkCell* grid = GetWorkGrid();
  const HexCell* cells = GetHexTable();
  const PartyRecord* parties = GetPartyTable();
  const SiteRecord* sites = GetSiteTable();
  HexMark* marks = GetHexMarkTable();
  for (int y = y0; y < y1; y++) {
    for (int x = x0; x < x1; x++) {
      const int i = y * kMapSize + x;
      HexMark* mark = marks + i;
      const HexCell& cell = cells[i];
      const PartyRecord* party = cell.party < kPartyCount ? parties + cell.party : nullptr;
      const int used = party && party->weapon != kNoIndex;
      mark->flags &= kMarkAttack;
      mark->weapon = kNoIndex;
      mark->nation = 0;
      mark->strength = 0;
      if ((cell.sightMask & viewerBit) || (used && (party->flags & kPartyInOrder) && userInControl)) {
        if (cell.site < kSiteCount && sites[cell.site].stored[0] != kNoIndex) mark->flags |= kMarkSiteHolds;
        mark->flags |= kMarkSeen;
        if (used) {
          mark->nation = GetPartyNation(cell.party);
          mark->weapon = party->weapon;
          if (party->flags & kPartyActed) mark->flags |= kMarkActed;
          mark->strength = party->strength;
          if (party->flags & kPartyCarrying) mark->flags |= kMarkCarries;
        }
      }
      if (grid[i].state != 0 && userInControl) mark->flags |= kMarkInRange;
    }
  }
}

void BuildHexMarks() { BuildHexMarksIn(0, 0, kMapSize, kMapSize); }

void DrawHexOverlays(int x, int y) {
  if (!OnViewMap(x, y)) return;
  const ViewGeometry* view = GetViewGeometry();
  const ViewRect box = HexBox(x - view->originColumn, y - view->originRow);
  DrawMarksAt(GetHexMark(x, y), box.left, box.top, TakeSettings());
}

void DrawMapOverlays() {
  BuildHexMarks();
  DrawOverlayPass();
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
  LayOutMapLabels(&g_drawnLabels);
  for (const MapLabelOp& op : g_drawnLabels) DrawMapLabelText(&op.draw);
  g_rendered = CurrentView();
  g_drawnByOthersCount = g_drawnByOthersOverflow = 0;
  g_toShowCount = 0;  // whoever rebuilds the whole view shows it whole
  return 1;
}

int RenderMapHexArea(int x, int y, int columns, int rows) {
  if (!IsSurfaceUsable(BackBufferSurface()) || !GetWholeMapImage()) return 0;
  if (IsMapDirty() || g_drawnByOthersOverflow || !SameView(g_rendered, CurrentView())) {
    RenderMapBackBuffer();
    SetMapDirty(0);
    return 2;
  }
  ViewRect rects[kMapRectsKept];
  int count = 0;
  const int x1 = x + columns, y1 = y + rows;
  BuildHexMarksIn(x, y, x1, y1);
  const ViewGeometry* view = GetViewGeometry();
  ViewRect area = {0, 0, 0, 0};
  for (int hy = y; hy < y1; hy++)
    for (int hx = x; hx < x1; hx++) {
      if (!OnViewMap(hx, hy)) continue;
      const ViewRect box = HexBox(hx - view->renderOriginColumn, hy - view->renderOriginRow);
      area = IsEmpty(area) ? box : Union(area, box);
    }
  AddRect(rects, &count, area);
  for (int i = 0; i < g_drawnByOthersCount; i++) AddRect(rects, &count, g_drawnByOthers[i]);
  std::vector<MapLabelOp> labels;
  LayOutMapLabels(&labels);
  AddChangedLabels(g_drawnLabels, labels, rects, &count);
  for (int i = 0; i < count; i++) {
    RenderRect(rects[i], labels);
    ShowLater(rects[i]);
  }
  g_drawnLabels.swap(labels);
  g_drawnByOthersCount = 0;
  return 1;
}

void RedrawHexInBackBuffer(int x, int y) { RenderMapHexArea(x, y, 1, 1); }

void ForgetRenderedView() { g_rendered.valid = 0; }

void NoteBackBufferDrawn(int left, int top, int right, int bottom) {
  const ViewRect r = {left, top, right, bottom};
  if (IsEmpty(r)) return;
  if (g_drawnByOthersCount == kMapRectsKept) {
    g_drawnByOthersOverflow = 1;
    return;
  }
  g_drawnByOthers[g_drawnByOthersCount++] = r;
}

int TakeMapRectsToShow(ViewRect rects[kMapRectsKept]) {
  const int count = g_toShowCount;
  for (int i = 0; i < count; i++) rects[i] = g_toShow[i];
  g_toShowCount = 0;
  return count;
}

void DrawLargeSpriteInBuffer(int pixelX, int pixelY) {
  BlitIntoView(pixelX, pixelY, 32, 32, kPlaneCanvas32, 0, 0, kMapKey);
}

void DrawSmallSpriteInBuffer(int pixelX, int pixelY) {
  BlitIntoView(pixelX, pixelY, 16, 16, kPlaneCanvas16, 0, 0, kMapKey);
}

void DrawUnitSpriteInView(int column, int row, int weapon, int nation, int acted) {
  int x, y;
  HexToViewPixel(column, row, &x, &y);
  DrawUnitSpriteAt(x, y, HexWidth(), weapon, nation, acted);
}

namespace {

// The unit sprite on the hex box at view pixel (x, y), hex width w: the recoloured sprite
// straight from where it is kept, the pixels the canvas would hold (DrawLargeSpriteInBuffer),
// without the copy into it. Nothing without the canvas.
void DrawUnitSpriteAt(int x, int y, int w, int weapon, int nation, int acted) {
  const WeaponRecord* record = GetWeapon(weapon);
  if (!record || !Meets(ViewRect{x, y, x + w, y + w}, g_clip)) return;
  const int large = w == 32, size = large ? 32 : 16;
  PassPlanes fresh;
  const PassPlanes* planes = &g_planes;
  if (!g_planes.taken) fresh = TakePlanes(), planes = &fresh;
  const Plane& canvas = planes->sheets[large ? kPlaneCanvas32 : kPlaneCanvas16];
  if (!canvas.top || canvas.width < size || canvas.height < size) return;
  const uint8_t* pixels = GetRecolouredSprite(large ? record->iconLarge : record->iconSmall, nation, acted, large);
  if (!pixels) return;
  const Plane sprite = {const_cast<uint8_t*>(pixels), size, size, size};
  BlitPlaneIntoView(x, y, size, size, sprite, 0, 0, kMapKey, planes->back);
}

// Strength number, cargo triangle and the triangle of a site holding units, at 32-pixel hexes.
void DrawStrengthAndMarksAt(int x, int y, const PassSettings& p, int strength, int cargo, int siteHoldsUnits) {
  if (p.w != 32) return;
  if (strength >= 1 && strength <= 10 && p.numbers)
    BlitIntoView(x + 20, y + 16, kStrengthCellSize, kStrengthCellSize, kPlaneOverlay, kStrengthCellSize * (strength - 1),
                 0, kMapKey);
  if (cargo) BlitIntoView(x + 8, y, 16, 12, kPlaneOverlay, kCargoCellX, 0, kMapKey);
  if (siteHoldsUnits) BlitIntoView(x + 8, y, 16, 12, kPlaneOverlay, kCargoCellX, 0, kMapKey);
}

}  // namespace

void DrawUnitSpriteAtMapHex(int x, int y, int weapon, int nation, int acted) {
  if (!OnViewMap(x, y)) return;
  const ViewGeometry* view = GetViewGeometry();
  DrawUnitSpriteInView(x - view->originColumn, y - view->originRow, weapon, nation, acted);
  const ViewRect box = HexBox(x - view->originColumn, y - view->originRow);
  NoteBackBufferDrawn(box.left, box.top, box.right, box.bottom);
}

void DrawStrengthAndMarks(int column, int row, int strength, int cargo, int siteHoldsUnits) {
  int x, y;
  HexToViewPixel(column, row, &x, &y);
  DrawStrengthAndMarksAt(x, y, TakeSettings(), strength, cargo, siteHoldsUnits);
}

// The fog dither keeps its white (255) outside the hex and between the dots.
void DrawFogOverlay(int column, int row) { DrawOverlayCell(column, row, kFogCell, 255); }
void DrawRangeOverlay(int column, int row) { DrawOverlayCell(column, row, kRangeCell, kMapKey); }
void DrawAttackMark(int column, int row) { DrawOverlayCell(column, row, kAttackCell, kMapKey); }

int IsPartyWalking(int party) {
  const PartyOrderState* order = GetPartyOrderState();
  return order->walking && party != kNoIndex && order->party == party;
}
