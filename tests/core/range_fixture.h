// range_fixture.h -- a small fixture world for the range, route, fog and control tests: an
// all-plain map, empty party and site tables, four nations of their own alliance, a few weapons.
#pragma once

#include <gtest/gtest.h>

#include "game/game_records.h"
#include "game/game_tables.h"

// Weapon rows the fixture fills.
enum FixtureWeapon {
  kTank = 0,        // ground, caterpillars, speed 10, direct fire at every class
  kArtillery = 1,   // ground, tyres, indirect fire only
  kFighter = 2,     // air, speed 20
  kDestroyer = 3,   // sea, speed 8
  kMarine = 4,      // ground, foot, may enter rivers and shallows
  kUnarmed = 5,     // ground, tyres, no attack
};

class RangeWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Fills every cell with terrain t (no roads, no party, no site, seen by nobody).
  void FillTerrain(int terrain);
  void SetTerrain(int x, int y, int terrain) { GetHexCell(x, y)->terrain = (u8)terrain; }
  // Puts a party of the nation into slot `slot` at (x, y); returns its index.
  int PlaceParty(int nation, int slot, int weapon, int x, int y);
  // Adds a site of a kind owned by the nation; returns its index.
  int PlaceSite(int index, int kind, int owner, int x, int y, int sight);
  void SetFog(int on) { GetGameHeader()->searchFlag = (u8)on; }
  void SetController(int nation, int controller) { GetNation(nation)->controller = (u8)controller; }
  // Makes nations a and b allies (both masks).
  void Ally(int a, int b);
};
