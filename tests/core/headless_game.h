// headless_game.h -- a whole game on a map file with every nation in play run by the computer,
// without windows: started as the new-game flow starts it, then played phase by phase and
// think step by think step, the table invariants checked after every step. Used by the
// computer-player tests and by the editor's test of a map it made.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/game_records.h"

// What a game did, for the checks and the failure messages.
struct HeadlessGameSummary {
  int steps = 0;          // think steps
  int orders = 0;         // steps that left a party acted
  int turns = 0;
  int decided = 0;        // a nation fell and the game was decided before the turn limit
  int produced[kNationCount + 1] = {};
  int fallen = 0;
  int capturedSites = 0;  // sites whose owner changed from the map's
  int broken = 0;         // 1 when an invariant broke (the failure was reported)
};

// The game tables, the region survey, the bundled parameter files of the ready-to-run folder and
// no hooks (a local game, nothing shown). Tear down with EndHeadlessGames.
::testing::AssertionResult BeginHeadlessGames();
void EndHeadlessGames();

// A new game from the map file at `path` with every taking-part nation computer-run (nation n
// thinking at level ((n - 1) mod 3) + 1 so every program plays); with `personOnAutoPlay`,
// nation 1 is a person's on auto-play. A turn limit of 0 keeps the map's.
::testing::AssertionResult StartHeadlessGame(const std::string& path, int turnLimit, int personOnAutoPlay);

// Runs the game to its end, at most `maxSteps` think steps: phase steps until the computer
// thinks, then one think step at a time with the invariants checked after each. Stops at the
// first broken invariant, reported as a failure named `name`.
HeadlessGameSummary PlayHeadlessGame(int maxSteps, const std::string& name);
