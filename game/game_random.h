// game_random.h -- the random draws of the rules (combat, the computer player).
//
// Both draws pick the generator by play mode: a network game draws from the shared seeded
// state (support/seeded_random.h), which a battle seeds and sends with its order so every
// machine makes the same draws; a local game draws from the local-game state, seeded once from
// outside with SetLocalRandomSeed. Nothing in the rules calls the C runtime's rand().
#pragma once

// A raw draw, 0 to 32767: NextRandom() in a network game, NextLocalRandom() in a local game.
int RandomDraw();
// A percentage, 0 to 99: one draw modulo 100.
int RandomPercent();

// Kinds of draw reported to the recorder.
enum RandomDrawKind {
  kRandomDrawRaw = 0,
  kRandomDrawPercent = 1,
};
// Test seam: every draw is reported to `recorder` (kind, value returned) after it is made.
// Null (the default) reports nothing. The draws themselves are never changed.
void SetRandomDrawRecorder(void (*recorder)(int kind, int value));
