// turn_driver.h -- the turn and phase driver: who acts, phases 0-5 of each nation, turns, the
// end of the game, and the end-phase, next-unit and next-site commands.
//
// Design notes.
// 1. The position of play lives in the GameHeader: current nation (byte 42), phase (46), turn
//    (33); the driver's own flags (thinking, auto-play, phase-step pending, counters) are module
//    state and are not saved with the game.
// 2. Phases 0-3 complete by themselves; phases 4 (action) and 5 (production) wait for the acting
//    side: the person here, the computer player, or a person at another machine.
// 3. A phase step is asked for with RequestPhaseStep (the main frame's WM_PHASESTEP). It is
//    always deferred: a request made while the driver runs phases is queued and served after
//    the running loop returns, never by a nested loop. Headless, nothing runs a request until
//    RunQueuedPhaseStep is called.
// 4. The turn limit from a file is used as at most 100 (the statistics keep turns 0 to 100), and
//    NationRecord byte 22 as at most 40 party slots.
// 5. At the end of every action phase the idle aircraft burn fuel on the machine that advances
//    the phase: local game, network host, and the guest that ends its own action phase (its
//    local advance is the only one it makes, so every machine burns exactly once).
// 6. No unit order outlives its phase: AdvancePhase and a guest's received phase change first
//    take back an order left half given (CancelOrderInProgress), as the command window's cancel
//    would, so nothing of the next phase runs with an order in progress.
#pragma once

#include "game/game_records.h"

// ---- Game run state (set by the main frame; 0 no game open, 2 a game in progress) ----
int SetGameRunState(int state);  // returns the old value
int GetGameInProgress();         // the run state; nonzero while a game is open

// ---- Driver flags ----
int GetThinkingFlag();
void SetThinkingFlag(int value);
// Auto-play (Ctrl+F3): the computer also plays the nation of the person at this machine. It acts
// only in a local game: in a network game the toggle does nothing and the flag is not read (a
// network game starts with it cleared by ResetToLocalGame).
int GetAutoPlayFlag();
void ToggleAutoPlay();
void ClearAutoPlayFlag();
void SetPhaseStepPending();
int IsPhaseStepPending();
void ClearPhaseStepPending();
// A phase step asked for that has not run yet (RequestPhaseStep without a frame, or a
// WM_PHASESTEP that came inside a running step).
int IsPhaseStepQueued();
// 1 while WaitForLocalPlayer waits for the main frame to become active.
int IsWaitingForLocalPlayer();

// ---- Position of play ----
// Once per game (started byte 0): turn 1, nation 1, phase 0, the sites prepared, started 1;
// then at every start the selection reset and the viewing nation updated.
void InitGameProgress();
// Runs phase 0-5 for the current nation. 0 when no game is open or the phase waits; 1 when the
// nation is not in play, the phase is above 5, or the phase completed.
int RunPhase(int phase);
int RunCurrentPhase();
// Takes back an order in progress, then advances. 0 phase advanced, 1 next nation, 2 new turn,
// 3 new turn above 100 (never, with the limit held to 100).
int AdvancePhase();
// Makes the next nation in play current; 1 when the cycle wrapped.
int SelectNextNation();
// A new turn, or the end of the game at the turn limit; 1 when the turn is above 100.
int AdvanceTurn();
// Local game: runs phases until one waits; network host: one step while nobody is busy.
// Returns 0.
int RunPendingPhases();

// ---- Phase steps (the main frame's WM_PHASESTEP) ----
// Asks for a phase step: the main frame's hook posts WM_PHASESTEP; headless the request is
// queued for RunQueuedPhaseStep.
void RequestPhaseStep();
// The main frame's handling of WM_PHASESTEP: local game RunPendingPhases, network game the
// pending flag. Inside a running phase loop it only queues the step for that loop to serve.
void OnPhaseStepMessage();
// Runs one queued phase step; 1 when there was one, 0 when none was queued.
int RunQueuedPhaseStep();

// ---- Commands ----
void EndActionPhase();
void EndProductionPhase();
void AdvancePhaseForGuest();
void AdvanceProductionPhaseForGuest();
void SelectNextParty();
void SelectNextSite();

// ---- Nations ----
// 1 when the nation (1-4) takes part (controller not 0 or 1) and has not fallen.
int IsNationInPlay(int nation);
// 1 when some other nation in play is not allied with it.
int HasEnemyLeft(int nation);
// The end-of-game decision after a nation's ruin.
int IsGameDecided();
// Local game: nations in play not run by the computer; network: 1 when this machine's nation
// has not fallen.
int CountSurvivingHumanNations();
// 1 when a computer nation after turn 9 holds at most 10 parties and 5 sites.
int IsComputerReadyToSurrender(int nation);
// Used slots of the nation's 40; the same without those waiting for allocation.
int CountPartiesOfNation(int nation);
int CountDeployedParties(int nation);
// Clears the acted flag of every used party of the current nation.
void ClearActedFlags();
// Clears the thinking flag and shows the end-of-game results; returns 0.
int StopComputerAndShowResults();

// ---- Phase work (also run by a network guest on a received phase change) ----
int RunTurnStartPhase();
int RunActionPhase();
int RunProductionPhase();
// Waits while the main frame is inactive (flashing its caption) and plays the turn chime; only
// for a nation played at this machine. Headless it returns at once.
void WaitForLocalPlayer();

// The effective turn limit (the header's, held to 1-100) and party slot count of a nation
// (NationRecord byte 22, held to 0-40).
int GetEffectiveTurnLimit();
int GetNationSlotCount(int nation);
// The next-unit and next-site counters.
int GetNextPartyCounter();
int GetNextSiteCounter();
// Clears the driver's module state (flags, counters, queued steps); a new local game.
void ResetTurnDriver();
