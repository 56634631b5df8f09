// think_fixture.h -- the fixture world of the computer player's tests: the rules world (plain
// map, nations 1 and 2, a few weapons) with both nations computer-run, fog off, the thinking
// flag set, think categories on the weapons, a gun, a transport ship and the reachability
// probe (weapon 67), and a counter of the orders the executor carried out.
#pragma once

#include <vector>

#include "tests/core/rules_fixture.h"
#include "think/party_order.h"

// Weapon rows added to the rules world's.
enum ThinkWeapon {
  kTwGun = 11,            // ground, fire support (category 4), range 3, indirect only
  kTwTransportShip = 12,  // sea, class 17, carries 2
  kTwProbe = 67,          // the reachability probe: ground, foot, crosses rivers and shallows
};

class ThinkWorld : public RulesWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets nation n's capital word (and puts a capital site there when `site` >= 0).
  static void SetCapital(int nation, int x, int y, int site = -1);
  // The context for the current nation, as the action phase builds it.
  static void BuildContext();
  // Runs command letter (with p1-p3) for party p through the handler, as the interpreter does.
  static void RunCommand(char letter, int party, int p1 = 0, int p2 = 0, int p3 = 0);
  // The interpreter's cursor put on party p, as before a handler runs; for the shared moves.
  static PartyOrder* CursorOn(int party);
  // Runs the current nation's think program from its start to the end order (the thinking
  // stops and the phase advances); returns the steps taken (at most 1000).
  static int RunProgramToEnd();
  // Makes the think program of level `level` from "L passes p1 p2 p3" records.
  static void SetProgram(int level, const std::vector<ThinkCommand>& commands);
  // The orders the executor relayed since SetUp (copies).
  static std::vector<PartyOrder>& Orders();
  static WeaponRecord* Weapon(int index) { return GetWeaponTable() + index; }
};
