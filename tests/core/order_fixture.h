// order_fixture.h -- the fixture world of the order, command and turn-driver tests: a plain
// 48 x 48 map, fog on, nation 1 played at this machine, nation 2 by the computer, nations 3 and
// 4 absent, empty party and site tables, a few weapons, and recording display hooks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_records.h"
#include "game/game_tables.h"

// Weapon rows the fixture fills.
enum OrderWeapon {
  kOwTank = 0,         // ground, caterpillars, speed 6, sight 2, direct fire; boards landing ships
  kOwFighter = 1,      // air, speed 10, sight 3, burns fuel when idle
  kOwLandingShip = 2,  // sea, class 16, carries 2
  kOwInfantry = 3,     // ground, foot, class 18, transforms into kOwOccupier
  kOwOccupier = 4,     // its occupying form
  kOwScout = 5,        // ground, tyres, unarmed (never ambushes)
  kOwTransportPlane = 6,  // air, class 3, carries 2; the tank may board it
};

class OrderWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Puts a party of the nation into its slot at (x, y) (strength 10, fuel, ammunition 5,
  // morale 20); returns its index.
  static int PlaceParty(int nation, int slot, int weapon, int x, int y, int fuel = 50);
  // A site row of a kind owned by the nation, with its capacity; returns its index.
  static int PlaceSite(int index, int kind, int owner, int x, int y, int capacity = 4);
  // Stores party p in the site (flag 0x10), off the map cell.
  static void StoreInSite(int party, int site);
  static PartyRecord* Party(int index) { return GetParty(index); }
  static void SetFog(int on);
  static void SetController(int nation, int controller) { GetNation(nation)->controller = (u8)controller; }
  // Selects party p where it stands and computes its range, as the map view does.
  static int Select(int party);
  // The map click on (x, y) in state 1: SetOrderDestination with the cell's party.
  static int PointAt(int x, int y);
  static int ConfirmAt(int x, int y);

  // What the display hooks were asked: ShowCommandWindow's last value and a log of calls.
  static int LastCommandWindowShow();
  static std::vector<std::string>& Calls();
};
