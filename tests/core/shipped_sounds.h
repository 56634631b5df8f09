// shipped_sounds.h -- the sounds the generator makes from data/, made once per test program and
// shared by the tests that read or write them.
#pragma once

#include "tools/soundgen/sound_kit.h"

// The sound context of data/'s sources, made at the first call (a failure is reported by the
// test that made the call); the same object afterwards.
const SoundContext& ShippedSounds();
