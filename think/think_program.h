// think_program.h -- the think-program interpreter: the computer player's context for one phase
// of one nation, and the program of "THINKCMD.PRM" that it runs one party per step.
//
// Design notes.
// 1. A program (one of three, chosen by the nation's think level) is a list of up to 64
//    commands; a command names a behaviour by its letter (think/think_commands.h) and is applied
//    to every party of the nation that has not acted yet, in slot order, once per pass.
// 2. StepThinkAction does one party's command and returns, so that the main loop (or the
//    network host's idle step) keeps the windows alive between steps. A party whose order
//    completes has acted and is skipped by every later command.
// 3. Nothing here reads outside a program or the table: the think level read from a file is
//    held to 1-3, a program ends at its 64th command even without a terminating 0, and a letter
//    other than 'A'-'Z' is skipped as a command.
// 4. The context is module state, rebuilt at the start of every action and production phase of
//    a computer-run nation; it is never saved. The target nation stays as it was when no enemy
//    is left to choose.
#pragma once

#include "game/game_records.h"
#include "game/move_range.h"

// Scratch areas inside the computer player's scratch (the work buffer from byte 2048).
enum {
  kThinkScratchAreaFlags = 0,     // 2,304 bytes: hex flags of a search kept across another
  kThinkScratchSecondArea = 4608, // the route buffer (action phase) or the production site list
  kThinkMoverWeapon = 67,         // the catalogue's probe for reachability and area searches
  kThinkNearThreatRadius = 8,
  kThinkFarThreatRadius = 16,
  kThinkTargetSearchPoints = 1000,
};

// The command being run: a copy of the ThinkCommand with its passes counting down.
struct ThinkCursorCommand {
  u8 letter;   // 'A'-'Z'; 0 when the program has ended
  u8 passes;   // passes left; 0 counts as 256
  u8 p1, p2, p3, p4;
};

struct ThinkContext {
  GameHeader* header;
  SiteRecord* sites;
  NationRecord* nations;
  HexCell* hexes;
  PartyRecord* parties;
  TurnStats* stats;
  WeaponRecord* weapons;
  u8 nation;                 // own nation 1-4 (0 when the current nation is not 1-4)
  u8 capitalX, capitalY;     // NationRecord bytes 16-17; 255 when none
  u8 nearThreat;             // a non-allied party within 8 hexes of the own capital
  u8 targetNation;           // 1-4, 0 before the first choice
  u8 targetX, targetY;       // its capital (NationRecord bytes 16-17)
  u8 targetReachable;        // the weapon-67 search from the own capital reached it
  WorkCell* grid;
  u8* scratch;
  u8* siteList;              // scratch + 4608 in the production phase
  const ThinkCommand* program;  // the program's first command
  int commandIndex;          // the current command, 0-63
  ThinkCursorCommand command;
  int count;                 // commands before the first letter 0 (at most 64)
  int done;                  // commands finished
  int running;               // 1 from StartThinkProgram to the end order
  int firstParty, endParty;  // (nation - 1) x 40, first + 40
  RouteStep* route;          // scratch + 4608 in the action phase
  u8 farThreat;              // a non-allied party within 16 hexes of the own capital
};

// The live context (module state).
ThinkContext* GetThinkContext();

// The think level 1-3 of a nation (NationRecord byte 19 held to 1-3; 1 for a nation outside 1-4).
int GetThinkLevel(int nation);

// Fills the context for the current nation (GameHeader byte 42): the tables, the own capital,
// the threat flags (CheckCapitalThreats) and the target nation (ChooseTargetNation).
void BuildThinkContext(WorkCell* grid, u8* scratch);
// The action phase of a computer-run nation: BuildThinkContext, the route buffer, then
// StartThinkProgram. 0 when there is nothing to do (the phase then completes at once).
int StartThinkAction(WorkCell* grid, u8* scratch);
// 0 when the nation has no used party slot or its program is empty; else 1 with the first
// command, the command count and the party cursor at the nation's first slot.
int StartThinkProgram();
// One step: one party's command, or the end order once the program has ended. Returns the
// percentage of commands done (100 once ended). Does nothing and returns 100 when no program
// is running.
int StepThinkAction();
// The production phase: BuildThinkContext, the site list, the production planner, then the
// WorkGrid reset.
void RunThinkProduction(WorkCell* grid, u8* scratch);

// Sets the near- and far-threat flags from the parties of non-allied nations around the own
// capital (none without a capital).
void CheckCapitalThreats();
// Chooses the target nation among the enemies in play and notes its capital and whether the
// weapon-67 search from the own capital reaches it.
void ChooseTargetNation();

// Hex distance, or 9999 when either hex lies off the map (a missing capital is never near).
int ThinkDistance(int x1, int y1, int x2, int y2);
