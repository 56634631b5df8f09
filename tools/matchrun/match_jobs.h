// match_jobs.h -- the match runner's games split between processes: the game tables are global,
// so each child process (fork) takes the next unplayed game of the plan from a counter they
// share, and reports each result as a line through its pipe; the parent gathers them in plan
// order.
#pragma once

#include <string>
#include <vector>

#include "tools/matchrun/match_game.h"

// Plays the plan with `jobs` processes (1: in this process, no fork). The data must have been
// loaded (PrepareMatchData) before; the children inherit it. Returns the results in plan order;
// a game whose child failed comes back with its setup and a fault.
std::vector<MatchGameResult> RunMatchGames(const std::vector<MatchGameSetup>& plan, int jobs, MatchInvariantCheck check);
