// seeded_random.h -- the program's own random generator: one 32-bit state, a fixed linear
// congruential step, so every machine (and every build: native, Wine) draws the same sequence
// from the same seed.
//
// Two states use the same step:
//  - the shared state (`SetRandomSeed`/`NextRandom`), initially 1, which a network battle
//    seeds and which every machine replays with the seed sent along with the order;
//  - the local-game state (`SetLocalRandomSeed`/`NextLocalRandom`), seeded once from outside
//    (the start-up seeds it with the time, tests with a fixed number). It stands in for the C
//    runtime's rand(), so a local game plays the same natively and under Wine.
// Which of the two a rule draws from is chosen by game/game_random.h, never here.
#pragma once

#include <cstdint>

// One step of the generator on `state`: state = state * 214013 + 2531011 (mod 2^32);
// returns bits 16-30 of the new state (0 to 32767).
int AdvanceRandomState(uint32_t* state);

// Sets the shared state to `seed` (any 32-bit value, used unsigned) and returns it.
uint32_t SetRandomSeed(uint32_t seed);
// Advances the shared state; returns 0 to 32767. Seed 1 gives 41, 18467, 6334.
int NextRandom();
// The shared state as it stands (for saving and comparing; changes nothing).
uint32_t GetRandomSeed();

// The local-game state: set, advance (0 to 32767), read. Initially 1.
uint32_t SetLocalRandomSeed(uint32_t seed);
int NextLocalRandom();
uint32_t GetLocalRandomSeed();
