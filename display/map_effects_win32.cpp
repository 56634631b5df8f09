// map_effects_win32.cpp -- the battle effects drawn on the map view frame's device context: the
// firing and explosion frames and the blast pattern of area fire, each frame on the clean
// picture saved before the first.
#include <windows.h>

#include "display/error_box.h"
#include "display/map_effects.h"
#include "display/map_view.h"
#include "display/view_geometry.h"
#include "game/sound_hooks.h"
#include "game/settings.h"
#include "graphics/bmp_file_win32.h"
#include "graphics/gdi_helpers.h"

namespace {

// Saved backgrounds of up to eight hexes (hex n at x = n s of the memory bitmap).
struct SavedAreas {
  HDC frameDc = nullptr;
  HDC memory = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  int size = 32;
  int count = 0;
  POINT at[8] = {};
};

// The frame-client point of map hex (x, y).
POINT HexFramePoint(HWND frame, int x, int y) {
  int sx, sy;
  HexToScreenPoint(x, y, &sx, &sy);
  POINT p = {sx, sy};
  ScreenToClient(frame, &p);
  return p;
}

// Makes the memory context and bitmap; 0 (with the error box) when either fails.
int OpenAreas(SavedAreas* s, HWND frame, int size, int reportErrors) {
  s->size = size;
  s->frameDc = GetDC(frame);
  if (!s->frameDc) return 0;
  s->memory = CreateCompatibleDC(s->frameDc);
  if (!s->memory) {
    if (reportErrors) ShowErrorMessage("PutBomberPattern", 114);
    return 0;
  }
  s->bitmap = CreateCompatibleBitmap(s->frameDc, 8 * size, size);
  if (!s->bitmap) {
    if (reportErrors) ShowErrorMessage("PutBomberPattern", 115);
    return 0;
  }
  s->old = SelectObject(s->memory, s->bitmap);
  return 1;
}

void CloseAreas(HWND frame, SavedAreas* s) {
  if (s->memory) {
    if (s->old) SelectObject(s->memory, s->old);
    DeleteDC(s->memory);
  }
  if (s->bitmap) DeleteObject(s->bitmap);
  if (s->frameDc) ReleaseDC(frame, s->frameDc);
  *s = SavedAreas();
}

void SaveArea(SavedAreas* s, POINT p) {
  if (s->count >= 8) return;
  BitBlt(s->memory, s->count * s->size, 0, s->size, s->size, s->frameDc, p.x, p.y, SRCCOPY);
  s->at[s->count++] = p;
}

void RestoreAreas(const SavedAreas* s) {
  for (int n = 0; n < s->count; n++)
    BitBlt(s->frameDc, s->at[n].x, s->at[n].y, s->size, s->size, s->memory, n * s->size, 0, SRCCOPY);
}

// Waits for the rest of 100 ms since the time noted last, then notes the time.
void PaceFrame(DWORD* noted) {
  const DWORD elapsed = GetTickCount() - *noted;
  if (elapsed < 100) WaitMilliseconds((int)(100 - elapsed));
  *noted = GetTickCount();
}

// Eight frames of the sheet at the chosen hexes (attacker 0, target 1).
void PlayFrames(const SavedAreas* s, HBITMAP sheet, int explosion, int atAttacker, int atTarget) {
  DWORD noted = GetTickCount();
  for (int f = 0; f < 8; f++) {
    int sx, sy;
    GetFiringFramePos(s->size, explosion, f, &sx, &sy);
    if (atAttacker) BlitBitmapTransparent(s->frameDc, s->at[0].x, s->at[0].y, sheet, sx, sy, s->size, s->size);
    if (atTarget) BlitBitmapTransparent(s->frameDc, s->at[1].x, s->at[1].y, sheet, sx, sy, s->size, s->size);
    PaceFrame(&noted);
    RestoreAreas(s);
  }
}

}  // namespace

void ShowFiringEffect(const BattleRecord* record, int kind) {
  HWND frame = GetMapViewFrame();
  FiringPlan plan;
  if (!frame || !PlanFiringEffect(record, kind, &plan)) return;
  if (!plan.firing && !plan.explodeAttacker && !plan.explodeTarget) return;
  HPALETTE palette = nullptr;
  HBITMAP sheet = LoadBitmapResourceWithPalette(147, &palette);
  SavedAreas areas;
  if (sheet && OpenAreas(&areas, frame, plan.size, 0)) {
    SaveArea(&areas, HexFramePoint(frame, plan.attacker.x, plan.attacker.y));
    SaveArea(&areas, HexFramePoint(frame, plan.target.x, plan.target.y));
    if (plan.firing) PlayFrames(&areas, sheet, 0, 1, plan.fireAtTarget);
    if (!plan.stopAfterFiring && (plan.explodeAttacker || plan.explodeTarget)) {
      WaitMilliseconds(500);
      PlayExplosionSound1();
      PlayFrames(&areas, sheet, 1, plan.explodeAttacker, plan.explodeTarget);
    }
  }
  CloseAreas(frame, &areas);
  DeleteBitmapAndPalette(sheet, palette);
}

int MapViewPutBomberPattern(const BattleRecord* record, int kind) {
  if (record) {
    ShowFiringEffect(record, kind);
    if (kind != 2) return 1;
  }
  if (!record || !GetEnvironmentSettings()->bombSw) return 1;
  HWND frame = GetMapViewFrame();
  FiringPlan plan;
  if (!frame || !PlanFiringEffect(record, kind, &plan)) return 1;
  const int s = plan.size;
  HPALETTE landPalette = nullptr, waterPalette = nullptr;
  HBITMAP land = LoadBitmapResourceWithPalette(s == 32 ? 8800 : 8994, &landPalette);
  HBITMAP water = LoadBitmapResourceWithPalette(s == 32 ? 8802 : 8993, &waterPalette);
  SavedAreas areas;
  int result = OpenAreas(&areas, frame, s, 1);
  if (result) {
    EffectHex hexes[7];
    const int count = PlanBomberHexes(plan.target.x, plan.target.y, hexes);
    for (int i = 0; i < count; i++) SaveArea(&areas, HexFramePoint(frame, hexes[i].x, hexes[i].y));
    PlayExplosionSound2();
    for (int f = 0; f < 9; f++) {
      for (int i = 0; i < count; i++) {
        HBITMAP sheet = hexes[i].water ? water : land;
        if (sheet) BlitBitmapTransparent(areas.frameDc, areas.at[i].x, areas.at[i].y, sheet, f * s, 0, s, s);
      }
      WaitMilliseconds(66);
      RestoreAreas(&areas);
    }
  }
  CloseAreas(frame, &areas);
  DeleteBitmapAndPalette(land, landPalette);
  DeleteBitmapAndPalette(water, waterPalette);
  ShowFiringEffect(record, 3);
  return result;
}

void MapViewShowHexMarker(int x, int y) { ShowStrayShotMarker(x, y); }
