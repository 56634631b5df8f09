// fixed_random.cpp -- the fixed sequence of 30 values and its read position.
#include "graphics/fixed_random.h"
#include "support/machine_state.h"

const int16_t FixedRandomTable[kFixedRandomCount] = {
    86, 40, 26, 12, 16, 98, 0, 11, 45, 39, 58, 11, 50, 28, 48,
    3,  8,  9,  50, 89, 66, 54, 20, 11, 16, 64, 81, 13, 72, 65,
};

namespace {
int g_fixedRandomIndex = 0;  // always 0-29
// Each machine of a network game run in one process keeps its own (support/machine_state.h).
const int kFixedRandomIndexPerMachine = RegisterMachineState(&g_fixedRandomIndex, sizeof g_fixedRandomIndex);
}

int NextFixedRandom() {
  int value = FixedRandomTable[g_fixedRandomIndex];
  g_fixedRandomIndex = (g_fixedRandomIndex + 1) % kFixedRandomCount;
  return value;
}

void ResetFixedRandom() { g_fixedRandomIndex = 0; }

int GetFixedRandomIndex() { return g_fixedRandomIndex; }
