// game_random.cpp -- the rules' random draws, from the generator of the play mode.
#include "game/game_random.h"

#include "network/play_mode.h"
#include "support/seeded_random.h"

int RandomDraw() { return IsLocalGame() ? NextLocalRandom() : NextRandom(); }

int RandomPercent() { return RandomDraw() % 100; }
