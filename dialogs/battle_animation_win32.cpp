// battle_animation_win32.cpp -- the battle animation dialog: loading its pictures, composing the
// scene on a canvas, the firing sound, the explosions and loss marks, and the timer.
//
// Design notes:
//  1. The scene (frame, panels, strength rows, backgrounds and figures) is composed once into a
//     520 x 376 DibBitmap canvas in the game colours; WM_PAINT copies the canvas, so a repaint
//     never loses what the hits have drawn.
//  2. The hits run inside the paint of state 3, as the battle's pacing wants: each explosion
//     frame and loss mark is drawn into the canvas and that area copied to the screen at once;
//     between frames the area under the explosion is restored from a saved copy. Waits are the
//     busy waits of the map effects.
//  3. Every picture is optional: a missing background, figure, strip or mark leaves that element
//     undrawn, and the animation still runs its course and closes itself.
#include "dialogs/battle_animation_win32.h"

#include <cstdio>
#include <new>
#include <vector>

#include "dialogs/battle_animation.h"
#include "dialogs/file_pickers_win32.h"
#include "dialogs/unit_icons.h"
#include "display/icon_draw.h"
#include "display/main_frame.h"
#include "display/map_effects.h"
#include "game/combat_values.h"
#include "game/control_predicates.h"
#include "game/dialog_hooks.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/settings.h"
#include "graphics/blitters.h"
#include "graphics/dib_bitmap.h"
#include "graphics/game_palette.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/sound_effects.h"
#include "support/disk_file.h"

namespace {

const COLORREF kBlack = RGB(0, 0, 0);

struct FightDialog {
  HWND window = nullptr;
  int state = kRealFightNotDrawn;
  DibBitmap* canvas = nullptr;
  DibBitmap* frame = nullptr;                      // 145 or 146
  DibBitmap* strip[2] = {nullptr, nullptr};        // 8803 ground and sea, 8804 aircraft
  DibBitmap* lossMark = nullptr;                   // 142
  DibBitmap* figure[2] = {nullptr, nullptr};       // by side
  DibBitmap* background[2] = {nullptr, nullptr};   // by side
};
FightDialog g_fight;
int g_closingState = kRealFightNotDrawn;

DibBitmap* LoadFromFolder(int folder, const char* name) {
  char path[300];
  if (!name || !*name || !MakeFolderFilePath(folder, path, sizeof path, name)) return nullptr;
  return ReadDibBitmapFile(path);
}

DibBitmap* LoadResourcePicture(int id) {
  char name[16];
  snprintf(name, sizeof name, "#%d", id);
  return LoadOptionalPicture(name);
}

// A memory DC drawing into the canvas.
class CanvasDc {
 public:
  CanvasDc(HWND window, DibBitmap* canvas) : window_(window) {
    screen_ = GetDC(window);
    dc = CreateCompatibleDC(screen_);
    if (dc && canvas && canvas->GetBitmap()) old_ = SelectObject(dc, (HBITMAP)canvas->GetBitmap());
  }
  ~CanvasDc() {
    GdiFlush();
    if (old_) SelectObject(dc, old_);
    if (dc) DeleteDC(dc);
    ReleaseDC(window_, screen_);
  }
  HDC dc = nullptr;

 private:
  HWND window_;
  HDC screen_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Copies the canvas area to the window at once.
void ShowCanvasArea(HWND window, int x, int y, int width, int height) {
  if (!g_fight.canvas || !g_fight.canvas->GetBitmap()) return;
  HDC dc = GetDC(window);
  RealizeGamePalette(dc);
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, (HBITMAP)g_fight.canvas->GetBitmap());
  BitBlt(dc, x, y, width, height, source, x, y, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
  ReleaseDC(window, dc);
}

COLORREF GameColour(int index) {
  const DibColor& c = GetGameColorTable()[index & 0xFF];
  return RGB(c.red, c.green, c.blue);
}

// One side's panel (DrawBattlePanel).
void DrawBattlePanel(HDC dc, const RealFightSide& side) {
  const RealFightPanel& p = side.panelView;
  const int x = side.panel.x, y = side.panel.y;
  auto at = [&](int slot) { return GetBattlePanelSlot(slot); };
  auto text = [&](int slot, const char* s) { DrawTextAt(dc, x + at(slot).x, y + at(slot).y, s, 12, 1, kBlack); };
  DrawTeraIcon(dc, x + at(0).x, y + at(0).y, p.terrain, p.owner);
  if (side.hasUnit) {
    DrawUnitIcon(dc, x + at(0).x, y + at(0).y, p.weapon, p.nation);
    DrawStrengthMark(dc, x + at(0).x + 20, y + at(0).y + 16, p.strength);
    text(1, p.unitName);
    text(2, p.weaponName);
    text(3, p.rank);
    for (int i = 0; i < p.rankProgress; i++)
      FillBox(dc, x + at(4).x + kRankProgressBoxWidth * i, y + at(4).y, x + at(4).x + kRankProgressBoxWidth * (i + 1) - 1,
              y + at(4).y + kRankProgressBoxHeight - 1, GameColour(99));
  }
  text(5, p.attack);
  text(6, p.defence);
  DrawTeraIcon(dc, x + at(7).x, y + at(7).y, p.terrain, p.owner);
  text(8, p.terrainName);
  text(9, p.terrainShare);
}

// One 16 x 16 icon per unit of strength from "unit_rf.bmp" (DrawRealFightStrengthRow).
void DrawRealFightStrengthRow(const RealFightScene& scene, int which) {
  const RealFightSide& side = scene.side[which];
  const WeaponRecord* weapon = GetWeapon(side.weapon);
  DibBitmap* sheet = GetRealFightUnitIcons();
  int sx, sy;
  if (!weapon || !GetUnitIconCell(sheet, weapon->weaponClass, side.nation, &sx, &sy)) return;
  for (int i = 0; i < GetStrengthIconCount(&scene, which); i++) {
    const RealFightPoint p = GetStrengthIconPos(&scene, which, i);
    KvDIBitBlt(g_fight.canvas, p.x, p.y, kStrengthIconStep, kStrengthIconStep, sheet, sx, sy, 0);
  }
}

// The background and the figures of one side (DrawRealFightSide).
void DrawRealFightSide(const RealFightScene& scene, int which) {
  const RealFightSide& side = scene.side[which];
  if (DibBitmap* back = g_fight.background[which])
    CopyDibRect(g_fight.canvas, side.origin.x, side.origin.y, kRealFightBackWidth, kRealFightBackHeight, back, 0, 0);
  DibBitmap* figure = g_fight.figure[which];
  if (!figure || !side.hasUnit) return;
  for (int i = 0; i < side.figures; i++)
    KvDIBitBlt(g_fight.canvas, side.origin.x + side.figure[i].x, side.origin.y + side.figure[i].y, figure->GetWidth(),
               figure->GetHeight(), figure, 0, 0, 0);
}

// The whole scene into the canvas (DrawRealFightScene).
void DrawRealFightScene(HWND window) {
  const RealFightScene& scene = *GetRealFightScene();
  if (!g_fight.canvas) return;
  if (g_fight.frame) CopyDibRect(g_fight.canvas, 0, 0, kRealFightWidth, kRealFightHeight, g_fight.frame, 0, 0);
  for (int which : {kSideDefender, kSideAttacker}) {
    DrawRealFightStrengthRow(scene, which);
    DrawRealFightSide(scene, which);
  }
  CanvasDc canvas(window, g_fight.canvas);
  if (!canvas.dc) return;
  DrawTextAt(canvas.dc, 144, 180, scene.distanceText, 16, 1, kBlack);
  DrawBattlePanel(canvas.dc, scene.side[kSideDefender]);
  DrawBattlePanel(canvas.dc, scene.side[kSideAttacker]);
}

// One explosion (PlayExplosionFrames): seven frames, the area restored between them; only the
// last frame with "RealFightStatus" 1.
void PlayExplosionFrames(HWND window, const RealFightHit& hit) {
  PlayBombSound();
  DibBitmap* strip = g_fight.strip[hit.strip == kAirExplosionStrip ? 1 : 0];
  if (!strip || !g_fight.canvas) return;
  DibBitmap saved(window, hit.width, kExplosionHeight, GetGameColorTable());
  if (!saved.IsValid()) return;
  CopyDibRect(&saved, 0, 0, hit.width, kExplosionHeight, g_fight.canvas, hit.x, hit.y);
  const int quick = GetEnvironmentSettings()->realFightStatus == 1;
  for (int f = quick ? kExplosionFrameCount - 1 : 0; f < kExplosionFrameCount; f++) {
    KvDIBitBlt(g_fight.canvas, hit.x, hit.y, hit.width, kExplosionHeight, strip, f * hit.width, 0, 0);
    ShowCanvasArea(window, hit.x, hit.y, hit.width, kExplosionHeight);
    if (f == kExplosionFrameCount - 1) break;
    WaitMilliseconds(GetExplosionFrameWait(f));
    CopyDibRect(g_fight.canvas, hit.x, hit.y, hit.width, kExplosionHeight, &saved, 0, 0);
  }
}

// The loss marks of a side, one after the other (DrawLossMarks).
void DrawLossMarks(HWND window, const RealFightScene& scene, int which) {
  const int quick = GetEnvironmentSettings()->realFightStatus == 1;
  for (int i = 0; i < GetLossMarkCount(&scene, which); i++) {
    const RealFightPoint p = GetLossMarkPos(&scene, which, i);
    if (g_fight.lossMark && g_fight.canvas) {
      KvDIBitBlt(g_fight.canvas, p.x, p.y, kLossMarkSize, kLossMarkSize, g_fight.lossMark, 0, 0, 0);
      ShowCanvasArea(window, p.x, p.y, kLossMarkSize, kLossMarkSize);
    }
    if (!quick) WaitMilliseconds(kLossMarkWaitMs);
  }
}

// The hits, the loss marks, then the last wait (PlayRealFightResult).
void PlayRealFightResult(HWND window) {
  const RealFightScene& scene = *GetRealFightScene();
  RealFightHit hits[kRealFightMaxHits];
  const int count = BuildRealFightHits(&scene, hits);
  for (int i = 0; i < count; i++) PlayExplosionFrames(window, hits[i]);
  DrawLossMarks(window, scene, kSideDefender);
  DrawLossMarks(window, scene, kSideAttacker);
  KillTimer(window, kRealFightTimer);
  SetTimer(window, kRealFightTimer, kRealFightWaitMs, nullptr);
  g_fight.state = kRealFightFinished;
}

void LoadFightPictures(HWND dialog) {
  const RealFightScene& scene = *GetRealFightScene();
  g_fight.canvas = new (std::nothrow) DibBitmap(dialog, kRealFightWidth, kRealFightHeight, GetGameColorTable());
  if (g_fight.canvas && !g_fight.canvas->IsValid()) {
    delete g_fight.canvas;
    g_fight.canvas = nullptr;
  }
  g_fight.strip[0] = LoadResourcePicture(kGroundExplosionStrip);
  g_fight.strip[1] = LoadResourcePicture(kAirExplosionStrip);
  g_fight.frame = LoadResourcePicture(scene.frameBitmap);
  g_fight.lossMark = LoadResourcePicture(kLossMarkBitmap);
  for (int which : {kSideAttacker, kSideDefender}) {
    g_fight.figure[which] = LoadFromFolder(kFolderWeapon, scene.side[which].pictureName);
    g_fight.background[which] = LoadFromFolder(kFolderBackground, scene.side[which].backgroundName);
  }
}

void FreeFightPictures() {
  delete g_fight.canvas;
  delete g_fight.frame;
  delete g_fight.lossMark;
  for (int i = 0; i < 2; i++) {
    delete g_fight.strip[i];
    delete g_fight.figure[i];
    delete g_fight.background[i];
  }
  g_fight = FightDialog();
}

BOOL OnFightInit(HWND dialog) {
  g_fight = FightDialog();
  if (!GetRealFightScene()->valid) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  g_fight.window = dialog;
  LoadFightPictures(dialog);
  DrawRealFightScene(dialog);
  // The client 520 x 378 inside the dialog frame, centred on the screen.
  const int width = kRealFightWidth + 2 * GetSystemMetrics(SM_CXDLGFRAME);
  const int height = kRealFightHeight + 2 + 2 * GetSystemMetrics(SM_CYDLGFRAME);
  CenterWindow(dialog, width, height);
  g_fight.state = kRealFightNotDrawn;
  return TRUE;
}

void OnFightPaint(HWND dialog) {
  PaintWindowFromBitmap(dialog, g_fight.canvas, nullptr);
  if (g_fight.state == kRealFightNotDrawn) {
    SetTimer(dialog, kRealFightTimer, kRealFightFirstMs, nullptr);
    g_fight.state = kRealFightDrawn;
  } else if (g_fight.state == kRealFightPlayHits) {
    PlayRealFightResult(dialog);
  }
}

void OnFightTimer(HWND dialog) {
  const RealFightTick tick = GetRealFightTick(g_fight.state);
  if (tick.end) {
    KillTimer(dialog, kRealFightTimer);
    EndDialog(dialog, 0);
    return;
  }
  if (tick.restartMs) SetTimer(dialog, kRealFightTimer, (UINT)tick.restartMs, nullptr);
  if (tick.playFire) PlayFireSound(GetRealFightScene()->fireSound);
  g_fight.state = tick.nextState;
  if (tick.repaint) InvalidateRect(dialog, nullptr, FALSE);
}

}  // namespace

INT_PTR CALLBACK RealFightDlgProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return OnFightInit(dialog);
    case WM_ERASEBKGND:
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
      return TRUE;
    case WM_PAINT:
      OnFightPaint(dialog);
      return TRUE;
    case WM_TIMER:
      OnFightTimer(dialog);
      return TRUE;
    case WM_LBUTTONDOWN:
      KillTimer(dialog, kRealFightTimer);
      EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY:
      g_closingState = g_fight.state;
      FreeFightPictures();
      return TRUE;
  }
  return FALSE;
}

int ShowRealFight(HWND owner, const BattleRecord* record) {
  const int gate = GetRealFightGate();
  if (gate >= 0) return gate;
  const PartyRecord* attacker = record ? GetParty(record->attacker) : nullptr;
  const int attackerLocal = attacker && IsNationLocalHuman(GetPartyNation(record->attacker));
  BuildRealFightScene(record, attackerLocal, GetRealFightScene());
  EnableToolWindows(0, 1);
  INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), "RealFightDialogBox", owner, RealFightDlgProc, 0);
  EnableToolWindows(1, 1);
  return result < 0 ? 0 : (int)result;
}

HWND GetRealFightWindow() { return g_fight.window; }
int GetRealFightState() { return g_fight.state; }
int GetRealFightClosingState() { return g_closingState; }

void InstallBattleAnimationHook() {
  GetDialogHooks()->showRealFight = [](const BattleRecord* record) { return ShowRealFight(GetMainFrame(), record); };
}
