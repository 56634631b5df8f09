// opening_sequence.cpp -- the opening's pictures, its states and wipes, and the accent colours.
#include "dialogs/opening_sequence.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "graphics/blitters.h"
#include "graphics/game_palette.h"
#include "graphics/program_folder.h"
#include "graphics/transitions.h"
#include "support/disk_file.h"

namespace {

OpeningHooks g_hooks = {nullptr, nullptr};
OpeningPictures g_pictures = {};

// ---- The states ----

enum Op {
  kOpBlack,       // first tick: the back buffer black
  kOpShowLogo,    // first tick: "logo_00.bmp" shown
  kOpLogoWipe,    // first tick: "logo_00.bmp" shown; then the two logo halves wipe in
  kOpWait,
  kOpShowBase,    // first tick: the base picture on both buffers, a new picture index
  kOpWipeTop,
  kOpWipeLeft,
  kOpWipeRight,
  kOpWipeBottom,
  kOpRoleCanvas,  // the canvas: pictures and the role
  kOpReveal,      // the canvas revealed over the back buffer
  kOpHold,        // the last screen
};

// What the canvas holds after a reveal.
enum After { kAfterNothing, kAfterNames1, kAfterNames2, kAfterPictures, kAfterBase, kAfterRole, kAfterClosing };

// How a state moves on: after tick `ticks` (reach), after it (pass), when its wipe or reveal is
// done (and tick >= ticks), or never.
enum Until { kReach, kPass, kDone, kNever };

struct StateDef {
  Op op;
  Until until;
  int ticks;
  int credit;   // the credit (overlay slot credit + 2) of wipes, canvases and reveals
  int picture;  // kOpShowBase: the new picture index
  After after;
};

StateDef g_states[kOpeningStateCount];

const Op kCreditWipe[kOpeningCreditCount] = {kOpWipeTop,   kOpWipeLeft,   kOpWipeLeft,   kOpWipeRight,
                                             kOpWipeRight, kOpWipeBottom, kOpWipeBottom, kOpWipeLeft};

void BuildStates() {
  if (g_states[1].op == kOpShowLogo) return;
  int n = 0;
  auto add = [&](Op op, Until until, int ticks, int credit, int picture, After after) {
    g_states[n++] = {op, until, ticks, credit, picture, after};
  };
  add(kOpBlack, kReach, 11, 0, 0, kAfterNothing);
  add(kOpShowLogo, kReach, 61, 0, 0, kAfterNothing);
  add(kOpLogoWipe, kDone, 0, 0, 0, kAfterNothing);
  add(kOpWait, kPass, 80, 0, 0, kAfterNothing);
  for (int k = 0; k < kOpeningCreditCount; k++) {
    if (k == 0) add(kOpShowBase, kPass, 20, 0, 0, kAfterNothing);
    else add(kOpShowBase, kReach, k == 1 ? 11 : 21, k, k, kAfterNothing);
    add(kCreditWipe[k], kDone, 0, k, 0, kAfterNothing);
    add(kOpRoleCanvas, kPass, 60, k, 0, kAfterNothing);
    add(kOpReveal, kDone, 21, k, 0, kAfterNames1);
    add(kOpReveal, kDone, 41, k, 0, kAfterPictures);
    if (k == 5 || k == 6) {
      add(kOpReveal, kDone, 41, k, 0, kAfterRole);
      add(kOpReveal, kDone, 41, k, 0, kAfterNames2);
      add(kOpReveal, kDone, 41, k, 0, kAfterPictures);
    }
    if (k < 7) add(kOpReveal, kDone, 41, k, 0, kAfterBase);
  }
  add(kOpReveal, kDone, 41, 7, 0, kAfterClosing);
  add(kOpReveal, kDone, 41, 7, 0, kAfterNothing);
  add(kOpHold, kNever, 0, 7, 0, kAfterNothing);
}

// ---- The credits (roles and positions fixed; the names are the team's) ----

struct CreditDef {
  OpeningTextLine role;
  OpeningTextLine page1[4];
  OpeningTextLine page2[4];
};

const CreditDef kCredits[kOpeningCreditCount] = {
    {{246, 252, "原案"}, {{246, 252, "原案  タヴリン企画室"}}, {}},
    {{200, 228, "プログラム"}, {{328, 228, "第一開発班"}, {222, 262, "第二開発班"}, {328, 262, "第三開発班"}}, {}},
    {{122, 270, "グラフィック"}, {{182, 298, "画像制作班"}, {202, 324, "地図制作班"}}, {}},
    {{478, 300, "音楽"}, {{458, 330, "音響制作班"}}, {}},
    {{324, 344, "データ考証"}, {{282, 376, "資料調査班"}, {388, 376, "兵器考証班"}}, {}},
    {{272, 204, "テスト/チェック"},
     {{282, 256, "試験第一班"}, {282, 290, "試験第二班"}, {282, 320, "試験第三班"}},
     {{283, 256, "検証第一班"}, {283, 286, "検証第二班"}, {283, 316, "検証第三班"}, {283, 346, "検証第四班"}}},
    {{186, 182, "協力"},
     {{210, 215, "協力各社"}, {326, 215, "協力団体各位"}, {278, 314, "関係者の皆様"}},
     {{210, 215, "試遊会各位"}, {326, 215, "ご意見をくれた皆様"}}},
    {{294, 224, "製作進行"}, {{294, 256, "制作進行班"}}, {}},
};
const OpeningTextLine kClosingLine = {174, 284, "遊んでいただきありがとうございます"};

int CountLines(const OpeningTextLine* lines) {
  int n = 0;
  while (n < 4 && lines[n].text) n++;
  return n;
}

// ---- Accent colours (R, G, B) ----

const uint8_t kAccentSets[5][4][3] = {
    {{128, 208, 32}, {255, 240, 144}, {192, 122, 0}, {0, 148, 0}},
    {{255, 224, 144}, {240, 176, 32}, {128, 64, 0}, {176, 112, 0}},
    {{96, 176, 0}, {255, 224, 96}, {128, 80, 0}, {0, 128, 96}},
    {{240, 240, 96}, {176, 192, 32}, {80, 128, 0}, {128, 160, 0}},
    {{255, 224, 96}, {224, 160, 0}, {0, 176, 96}, {64, 112, 0}},
};
const int kAccentOfPicture[9] = {0, 4, 1, 1, 2, 4, 3, 3, 3};

// ---- Picture operations ----

DibBitmap* Slot(int slot) { return slot >= 0 && slot < kOpeningSlotCount ? g_pictures.slots[slot] : nullptr; }
DibBitmap* Overlay(int credit) { return Slot(credit + 2); }

// The index of black in a bitmap's colour table (0 when there is none).
int BlackIndex(const DibBitmap* bitmap) {
  const DibColor* c = bitmap->GetColors();
  for (int i = 0; i < bitmap->GetColorCount(); i++)
    if (!c[i].red && !c[i].green && !c[i].blue) return i;
  return 0;
}

void FillBlack(DibBitmap* bitmap) {
  if (!bitmap || !bitmap->IsEightBit()) return;
  const int black = BlackIndex(bitmap);
  for (int y = 0; y < bitmap->GetHeight(); y++) memset(bitmap->GetPixelAddress(0, y), black, (size_t)bitmap->GetWidth());
}

void CopyWhole(DibBitmap* destination, DibBitmap* source) {
  if (destination && source) CopyDibRect(destination, 0, 0, kOpeningWidth, kOpeningHeight, source, 0, 0);
}

int OverlayWidth(DibBitmap* overlay) { return overlay && overlay->IsValid() ? overlay->GetWidth() : kOpeningWidth; }

// One tick of a wipe of `credit`'s overlay at offset o; 1 when the wipe is complete (the second
// buffer and the whole overlay are then on the back buffer).
int WipeTick(Op op, int credit, int o) {
  DibBitmap* back = g_pictures.back;
  DibBitmap* overlay = Overlay(credit);
  const int width = OverlayWidth(overlay);
  int done = 0;
  CopyWhole(back, g_pictures.second);  // the rows the overlay left are restored
  switch (op) {
    case kOpWipeTop:
      done = o >= kOpeningHeight;
      if (!done && o > 0) KvDIBitBlt(back, 0, 0, width, o, overlay, 0, kOpeningHeight - o, kOpeningWipeKey);
      break;
    case kOpWipeLeft:
      done = o >= width;
      if (!done && o > 0) KvDIBitBlt(back, 0, 0, o, kOpeningHeight, overlay, width - o, 0, kOpeningWipeKey);
      break;
    case kOpWipeRight:
      done = kOpeningWidth - o <= 0;
      if (!done) KvDIBitBlt(back, kOpeningWidth - o, 0, width, kOpeningHeight, overlay, 0, 0, kOpeningWipeKey);
      break;
    case kOpWipeBottom:
      done = o >= kOpeningHeight;
      if (!done && o > 0) KvDIBitBlt(back, 0, kOpeningHeight - o, width, o, overlay, 0, 0, kOpeningWipeKey);
      break;
    default: break;
  }
  if (done && overlay) KvDIBitBlt(back, 0, 0, width, kOpeningHeight, overlay, 0, 0, kOpeningWipeKey);
  return done;
}

// The logo wipe at offset o; 1 once o has passed 240 (the halves rest at y 136 and 240).
int LogoWipeTick(int o) {
  DibBitmap* back = g_pictures.back;
  const int done = o > 240;
  if (done) o = 240;
  CopyWhole(back, Slot(0));
  DibBitmap* top = Slot(10);
  DibBitmap* bottom = Slot(11);
  const int topHeight = top ? top->GetHeight() : 0;
  if (o > 0 && o < 104) KvDIBitBlt(back, 0, 0, kOpeningWidth, o, top, 0, topHeight - o, kOpeningWipeKey);
  if (o >= 104) KvDIBitBlt(back, 0, o - 104, kOpeningWidth, 104, top, 0, 0, kOpeningWipeKey);
  if (o > 0) KvDIBitBlt(back, 0, kOpeningHeight - o, kOpeningWidth, o < 104 ? o : 104, bottom, 0, 0, kOpeningWipeKey);
  return done;
}

void DrawLines(WindowRef window, const OpeningTextLine* lines, int count) {
  if (!g_hooks.drawCreditText) return;
  for (int i = 0; i < count; i++) g_hooks.drawCreditText(window, g_pictures.canvas, lines[i].x, lines[i].y, lines[i].text);
}

// The canvas: the second buffer and the overlay of `credit`, then `after`'s texts.
void ComposeCanvas(WindowRef window, int credit, After after) {
  DibBitmap* canvas = g_pictures.canvas;
  if (!canvas) return;
  if (after == kAfterBase) {
    CopyWhole(canvas, Slot(kOpeningBaseSlot));
    return;
  }
  CopyWhole(canvas, g_pictures.second);
  if (DibBitmap* overlay = Overlay(credit))
    KvDIBitBlt(canvas, 0, 0, OverlayWidth(overlay), kOpeningHeight, overlay, 0, 0, kOpeningWipeKey);
  OpeningTextLine lines[5];
  int n = 0;
  switch (after) {
    case kAfterRole: n = GetOpeningCreditLines(credit, 0, lines, 5); break;
    case kAfterNames1: n = GetOpeningCreditLines(credit, 1, lines, 5); break;
    case kAfterNames2: n = GetOpeningCreditLines(credit, 2, lines, 5); break;
    case kAfterClosing:
      lines[0] = kClosingLine;
      n = 1;
      break;
    default: break;
  }
  DrawLines(window, lines, n);
}

// Runs state `s` for its tick; 1 when its wipe or reveal has completed.
int RunState(WindowRef window, OpeningState* s, const StateDef& def) {
  const int first = s->tick == 0;
  const int o = s->tick * s->scrollWidth;
  switch (def.op) {
    case kOpBlack:
      if (first) FillBlack(g_pictures.back);
      return 0;
    case kOpShowLogo:
      if (first) KvDIBitBlt(g_pictures.back, 0, 0, kOpeningWidth, kOpeningHeight, Slot(0), 0, 0, 0);
      return 0;
    case kOpLogoWipe:
      if (first) KvDIBitBlt(g_pictures.back, 0, 0, kOpeningWidth, kOpeningHeight, Slot(0), 0, 0, 0);
      return LogoWipeTick(o);
    case kOpShowBase:
      if (first) {
        s->pictureIndex = def.picture;
        KvDIBitBlt(g_pictures.back, 0, 0, kOpeningWidth, kOpeningHeight, Slot(kOpeningBaseSlot), 0, 0, 0);
        KvDIBitBlt(g_pictures.second, 0, 0, kOpeningWidth, kOpeningHeight, Slot(kOpeningBaseSlot), 0, 0, 0);
      }
      return 0;
    case kOpWipeTop:
    case kOpWipeLeft:
    case kOpWipeRight:
    case kOpWipeBottom:
      return WipeTick(def.op, def.credit, o);
    case kOpRoleCanvas:
      if (first) ComposeCanvas(window, def.credit, kAfterRole);
      return 0;
    case kOpReveal:
      if (first) {
        s->revealDone = 0;
        InitTransition(window, g_pictures.back, g_pictures.canvas, 10, 5, kOpeningWidth, kOpeningHeight, 2, 4);
      } else if (!s->revealDone) {
        s->revealDone = StepInterleaveTransition(window) ? 0 : 1;
      }
      return s->revealDone;
    case kOpWait:
    case kOpHold:
      return 0;
  }
  return 0;
}

int MovesOn(const StateDef& def, int tick, int done) {
  switch (def.until) {
    case kReach: return tick >= def.ticks;
    case kPass: return tick > def.ticks;
    case kDone: return done && tick >= def.ticks;
    case kNever: return 0;
  }
  return 0;
}

}  // namespace

void SetOpeningHooks(const OpeningHooks* hooks) { g_hooks = hooks ? *hooks : OpeningHooks{nullptr, nullptr}; }

OpeningPictures* GetOpeningPictures() { return &g_pictures; }

char* GetOpeningFolder(char* out, int size) {
  if (!out || size <= 0) return out;
  if (snprintf(out, (size_t)size, "%soz2open\\", GetProgramFolder()) >= size) out[0] = 0;
  return out;
}

int HaveOpeningPictures(const char* folder) {
  char path[400];
  if (!folder || !*folder || snprintf(path, sizeof path, "%slogo_00.bmp", folder) >= (int)sizeof path) return 0;
  return DiskFileExists(path);
}

int LoadOpeningPictures(WindowRef window, const char* folder) {
  (void)window;
  FreeOpeningPictures();
  static const char* const kSlotFiles[kOpeningSlotCount] = {"logo_00.bmp", "00.bmp", "01.bmp", "02.bmp",
                                                           "03.bmp",      "04.bmp", "05.bmp", "06.bmp",
                                                           "07.bmp",      "08.bmp", "logo_01.bmp", "logo_02.bmp"};
  // Read without a box: a missing or damaged picture is an empty bitmap.
  auto load = [folder](const char* name) {
    char path[400];
    DibBitmap* picture = nullptr;
    if (folder && snprintf(path, sizeof path, "%s%s", folder, name) < (int)sizeof path) picture = ReadDibBitmapFile(path);
    return picture ? picture : new DibBitmap();
  };
  g_pictures.back = load("logo_00.bmp");
  g_pictures.second = load("logo_00.bmp");
  FillBlack(g_pictures.back);
  FillBlack(g_pictures.second);
  for (int i = 0; i < kOpeningSlotCount; i++) g_pictures.slots[i] = load(kSlotFiles[i]);
  g_pictures.canvas = load("logo_00.bmp");
  return g_pictures.back->GetWidth() == kOpeningWidth && g_pictures.back->GetHeight() == kOpeningHeight;
}

void FreeOpeningPictures() {
  delete g_pictures.back;
  delete g_pictures.second;
  for (DibBitmap*& slot : g_pictures.slots) {
    delete slot;
    slot = nullptr;
  }
  delete g_pictures.canvas;
  g_pictures = OpeningPictures{};
}

void StartOpeningClock(OpeningClock* clock, uint32_t now) { *clock = OpeningClock{now, 0}; }

int TakeOpeningTicks(OpeningClock* clock, uint32_t now) {
  // Ticks due by now: tick k is due k x 50 ms after the start, give or take half a tick, so a
  // timer message that comes a little early or late runs exactly one.
  const uint32_t due = (now - clock->start + kOpeningTickMilliseconds / 2) / kOpeningTickMilliseconds;
  if (due <= clock->ticks) return 0;
  uint32_t run = due - clock->ticks;
  if (run > (uint32_t)kOpeningCatchUpTicks) run = kOpeningCatchUpTicks;
  clock->ticks = due;
  return (int)run;
}

void ResetOpeningState(OpeningState* state, int scrollWidth) {
  BuildStates();
  memset(state, 0, sizeof *state);
  state->scrollWidth = scrollWidth > 0 ? scrollWidth : 1;
}

int StepOpeningSequence(WindowRef window, OpeningState* s) {
  BuildStates();
  if (s->state < 0 || s->state >= kOpeningStateCount) return 0;
  const StateDef& def = g_states[s->state];
  const int done = RunState(window, s, def);
  if (MovesOn(def, s->tick, done)) {
    if (def.op == kOpReveal && def.after != kAfterNothing) ComposeCanvas(window, def.credit, def.after);
    s->state++;
    s->tick = 0;
    s->revealDone = 0;
  } else {
    s->tick++;
  }
  // The accent step: the picture's colours into the game palette, then the window.
  DibColor accent[4];
  GetOpeningAccentSet(s->pictureIndex, accent);
  DibColor* table = GetGameColorTable();
  for (int i = 0; i < 4; i++) table[kOpeningAccentFirst + i] = accent[i];
  CreateGamePalette(window);
  if (g_hooks.present) g_hooks.present(window, g_pictures.back, accent);
  return s->state <= kOpeningStateCount ? 1 : 0;
}

DibColor* GetOpeningAccentSet(int pictureIndex, DibColor out[4]) {
  const int set = kAccentOfPicture[pictureIndex >= 0 && pictureIndex < 9 ? pictureIndex : 0];
  for (int i = 0; i < 4; i++) out[i] = {kAccentSets[set][i][2], kAccentSets[set][i][1], kAccentSets[set][i][0], 0};
  return out;
}

int GetOpeningCreditLines(int credit, int page, OpeningTextLine* lines, int capacity) {
  if (credit < 0 || credit >= kOpeningCreditCount || !lines || capacity <= 0) return 0;
  const CreditDef& c = kCredits[credit];
  int n = 0;
  // Credit 0 writes its name on the role's own line, which replaces the role alone.
  if (!(credit == 0 && page == 1)) lines[n++] = c.role;
  const OpeningTextLine* names = page == 1 ? c.page1 : page == 2 ? c.page2 : nullptr;
  const int count = names ? CountLines(names) : 0;
  for (int i = 0; i < count && n < capacity; i++) lines[n++] = names[i];
  return n;
}
