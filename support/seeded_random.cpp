// seeded_random.cpp -- the program's linear congruential generator and its two states.
#include "support/seeded_random.h"
#include "support/machine_state.h"

namespace {
uint32_t g_randomSeed = 1;       // shared: network battles
uint32_t g_localRandomSeed = 1;  // local games
// Each machine of a network game run in one process keeps its own (support/machine_state.h).
const int kRandomSeedPerMachine = RegisterMachineState(&g_randomSeed, sizeof g_randomSeed);
const int kLocalRandomSeedPerMachine = RegisterMachineState(&g_localRandomSeed, sizeof g_localRandomSeed);
}  // namespace

int AdvanceRandomState(uint32_t* state) {
  *state = *state * 214013u + 2531011u;  // unsigned: wraps modulo 2^32
  return (int)((*state >> 16) & 0x7FFF);
}

uint32_t SetRandomSeed(uint32_t seed) {
  g_randomSeed = seed;
  return g_randomSeed;
}

int NextRandom() { return AdvanceRandomState(&g_randomSeed); }

uint32_t GetRandomSeed() { return g_randomSeed; }

uint32_t SetLocalRandomSeed(uint32_t seed) {
  g_localRandomSeed = seed;
  return g_localRandomSeed;
}

int NextLocalRandom() { return AdvanceRandomState(&g_localRandomSeed); }

uint32_t GetLocalRandomSeed() { return g_localRandomSeed; }
