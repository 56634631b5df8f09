// game_random.cpp -- the rules' random draws, from the generator of the play mode.
#include "game/game_random.h"

#include "network/play_mode.h"
#include "support/seeded_random.h"

namespace {
void (*g_recorder)(int kind, int value) = nullptr;

int Draw(int kind) {
  int r = IsLocalGame() ? NextLocalRandom() : NextRandom();
  int value = kind == kRandomDrawPercent ? r % 100 : r;
  if (g_recorder) g_recorder(kind, value);
  return value;
}
}  // namespace

int RandomDraw() { return Draw(kRandomDrawRaw); }

int RandomPercent() { return Draw(kRandomDrawPercent); }

void SetRandomDrawRecorder(void (*recorder)(int kind, int value)) { g_recorder = recorder; }
