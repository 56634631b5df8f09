// rules_fixture.h -- the fixture world of the occupation, supply, economy, transport and label
// tests: the order world (plain map, fog on, nation 1 played here, nation 2 by the computer,
// nations 3 and 4 absent) with clean statistics and labels, a few more weapons, and recording
// notice, dialog and relay hooks.
#pragma once

#include <string>
#include <vector>

#include "tests/core/order_fixture.h"

// Weapon rows added to the order world's.
enum RulesWeapon {
  kRwCarrier = 7,       // sea, class 13, carries 4; the fighter may board it
  kRwSupplyTruck = 8,   // ground, class 11 (supply vehicle), unarmed
  kRwMergeable = 9,     // ground, mergeable, price 20, fuel 100, ammunition 5
  kRwRepairable = 10,   // air, replenishable (supply 0x02), replenishment count 6, price 300
};

class RulesWorld : public OrderWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A site as OrderWorld::PlaceSite makes it, with the site counts recounted afterwards.
  static int MakeSite(int index, int kind, int owner, int x, int y, int capacity = 4);
  // Stows party p in the site (flag 0x10, and 0x20 when the site replenishes).
  static void Stow(int party, int site);
  // Puts party p aboard carrier c (off the map, at the carrier's position).
  static void PutAboard(int party, int carrier);
  // Makes (nation, k) a victory-condition label carried by party p (an unbreached one).
  static void GiveCarriedVictoryLabel(int nation, int k, int party);

  // What the notices, the surrender offer and the relays were asked, in order.
  static std::vector<std::string>& Notices();
  static void SetSurrenderAnswer(int answer);
  static int SurrenderOffers();
};
