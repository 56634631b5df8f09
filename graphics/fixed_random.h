// fixed_random.h -- the fixed sequence of 30 numbers that decides whether a long-range shot
// strays and where. Read in turn and rewound when a network game begins, so every machine
// reads the same values in the same battles.
#pragma once

#include <cstdint>

enum { kFixedRandomCount = 30 };

// The 30 values, in the order they are read.
extern const int16_t FixedRandomTable[kFixedRandomCount];

// The next value of the table; after the 30th the first comes again.
int NextFixedRandom();
// The next value is the first again.
void ResetFixedRandom();
// The index (0-29) of the value NextFixedRandom returns next.
int GetFixedRandomIndex();
