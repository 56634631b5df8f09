// map_effects.cpp -- the busy wait, the hex cursor, the stray-shot marker and the plans of the
// battle effects.
#include "display/map_effects.h"

#include "display/map_graphics.h"
#include "display/map_render.h"
#include "display/map_view_hooks.h"
#include "display/view_geometry.h"
#include "game/battle.h"
#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "game/settings.h"
#include "graphics/blitters.h"

namespace {

// Draws the hex cursor and the stray-shot marker and works out what a battle effect has to show.
// The drawing functions take view hexes, so callers subtract the view's origin from a map hex, and
// they do so after ScrollToHex, which may move that origin. The planning functions draw nothing:
// they turn a battle record or a target hex into hexes, flags and sheet positions for a caller to
// play.
int HexWidth() { return GetViewGeometry()->hexWidth == 32 ? 32 : 16; }

int IsWaterTerrain(int terrain) {
  return terrain == kTerrainRiver || terrain == kTerrainSea || terrain == kTerrainShallows;
}

EffectHex HexOfWord(u16 word) {
  EffectHex hex = {PositionX(word), PositionY(word), 0};
  // A position off the map keeps water 0, because the cell is read only after IsOnMap has passed.
  if (IsOnMap(hex.x, hex.y)) hex.water = IsWaterTerrain(GetHexCell(hex.x, hex.y)->terrain);
  return hex;
}

// Shows the back-buffer rectangle of view hex (column, row).
void RepaintHex(int column, int row) {
  const int w = HexWidth();
  int x, y;
  HexToViewPixel(column, row, &x, &y);
  RepaintMapRect(x, y, x + w, y + w);
}

}  // namespace

void WaitMilliseconds(int n) {
  if (n <= 0 || !GetMapViewHooks()->tickCount) return;
  const uint32_t start = GetMapTickCount();
  // The unsigned difference survives a wrap: start 0xFFFFFFF0 and a count of 0x10 give 32 ms
  // elapsed.
  while ((uint32_t)(GetMapTickCount() - start) < (uint32_t)n) {
  }
}

void DrawMarkerSprite(int column, int row) {
  const int w = HexWidth();
  int x, y;
  HexToViewPixel(column, row, &x, &y);
  BlitKeyed(BackBufferSurface(), x, y, w, w, SurfaceOf(GetMapSheet(kSheetOverlay)), w == 32 ? 32 : 80, 12, kMapKey);
  NoteBackBufferDrawn(x, y, x + w, y + w);  // it stays until the next rebuild of its hex
}

void ShowStrayShotMarker(int x, int y) {
  if (!IsOnMap(x, y)) return;
  if (!IsHexVisible(x, y)) ScrollToHex(x, y, 0);
  const ViewGeometry* view = GetViewGeometry();
  DrawMarkerSprite(x - view->originColumn, y - view->originRow);
  RepaintHex(x - view->originColumn, y - view->originRow);
  WaitMilliseconds(100);
}

void InvertHexCursor(void*, int column, int row) {
  const int w = HexWidth();
  int x, y;
  HexToViewPixel(column, row, &x, &y);
  DibSurface back = BackBufferSurface(), overlay = SurfaceOf(GetMapSheet(kSheetOverlay));
  if (!IsSurfaceUsable(back) || !IsSurfaceUsable(overlay)) return;
  // These mask positions are the ones HexMaskPos gives in map_graphics.cpp, so the two must change
  // together.
  InvertDibRectByMask(back.header, back.bits, x, y, w, w, overlay.bits, overlay.header, w == 32 ? 88 : 120,
                      w == 32 ? 44 : 60, 0);
  RepaintMapRect(x, y, x + w, y + w);
}

void BlinkHexCursor(void* dc, int x, int y, int times) {
  if (!IsOnMap(x, y)) return;
  if (!IsHexVisible(x, y)) ScrollToHex(x, y, 0);
  UseGamePalette(dc);
  const ViewGeometry* view = GetViewGeometry();
  // One round holds the game for 200 ms, so times = 3 takes about 600 ms.
  for (int i = 0; i < times; i++) {
    WaitMilliseconds(100);
    InvertHexCursor(dc, x - view->originColumn, y - view->originRow);
    WaitMilliseconds(100);
    InvertHexCursor(dc, x - view->originColumn, y - view->originRow);
  }
}

int PlanFiringEffect(const BattleRecord* record, int kind, FiringPlan* plan) {
  *plan = FiringPlan{};
  if (!record) return 0;
  const EnvironmentSettings* env = GetEnvironmentSettings();
  plan->size = HexWidth();
  plan->attacker = HexOfWord(record->attack.position);
  plan->target = HexOfWord(record->defence.position);
  plan->firing = kind != 3 && !env->realFightSw;
  plan->fireAtTarget = plan->firing && record->attack.attackKind == 0;
  plan->stopAfterFiring = kind == 2;
  // Kind 2 leaves both explosion flags at the 0 of the cleared plan; MapViewPutBomberPattern asks
  // again with kind 3 once the blast is over.
  if (!plan->stopAfterFiring && env->bombSw) {
    plan->explodeAttacker = record->attack.survives == 0;
    plan->explodeTarget = record->defence.survives == 0;
  }
  return 1;
}

int PlanBomberHexes(int targetX, int targetY, EffectHex out[7]) {
  int count = 0;
  // The target takes out[0] unchecked, and six neighbours at most follow, so seven entries are
  // enough.
  out[count++] = HexOfWord(MakePositionWord(targetX, targetY));
  HexInfo neighbours[6];
  GetHexNeighbours(targetX, targetY, neighbours);
  for (const HexInfo& n : neighbours) {
    if (!IsOnMap(n.x, n.y) || !IsHexVisible(n.x, n.y)) continue;
    out[count++] = EffectHex{n.x, n.y, IsWaterTerrain(n.terrain)};
  }
  return count;
}

void GetFiringFramePos(int size, int explosion, int frame, int* x, int* y) {
  // Frame 3 of an explosion lies at (96, 32) for size 32 and at (176, 64) for size 16.
  if (size == 32) {
    *x = frame * 32;
    *y = explosion ? 32 : 0;
  } else {
    *x = (explosion ? 128 : 0) + frame * 16;
    *y = 64;
  }
}
