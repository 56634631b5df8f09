// invariants.h -- checks of the game tables that every rule operation must keep, for the tests
// of the rules and the computer player to run after each operation.
//
//  - every cell's party byte is 255 or names a used party (0-159) that stands on that cell and
//    is on the map (not aboard, not stowed); every cell's site byte is 255 or a used site row;
//  - every used party on the map (position on the map, not aboard or stowed) stands in exactly
//    one cell: the cell of its position.
// While an order is in progress, its party is expected in exactly one cell, the order's pointed
// hex, whatever its position and flags say (the walk shows it there).
#pragma once

#include <gtest/gtest.h>

#include <string>

// Checks both rules above; the message names the first cell or party that breaks them.
::testing::AssertionResult CheckPartyCellInvariants();

// Copies of the tables that orders change (hexes, parties, sites, nations, header), for
// byte-for-byte comparisons before and after an operation or across machines.
struct TableImage {
  std::string hexes, parties, sites, nations, header;
  static TableImage Take();
  bool operator==(const TableImage& other) const;
  // A short description of the first difference ("" when equal).
  std::string FirstDifference(const TableImage& other) const;
};

#define EXPECT_TABLE_INVARIANTS() EXPECT_TRUE(CheckPartyCellInvariants())

// The invariants of the keeping rules (sites, carriers, storage), for the tests of occupation,
// supply, transport and the other rules that move parties in and out of the map:
//  - the site counts of every nation (NationRecord bytes 24-28) and of the map (GameHeader
//    bytes 34-38) equal a recount of the site table, and every used site's cell names it and
//    has its owner;
//  - a party aboard (0x08) names a used carrier of its nation at its position whose cargo list
//    holds it exactly once; every cargo entry names such a party; a carrier's cargo count equals
//    its used entries and it is flagged 0x04 exactly while the count is above 0;
//  - a stowed party (0x10 or 0x20) is listed exactly once, in the storage of the site at its
//    position; every storage entry names a used party flagged stowed.
::testing::AssertionResult CheckKeepingInvariants();

// The invariants of the values and links that every rule keeps:
//  - a nation that takes part holds funds of 0 to 9,999,999 and a market percent of 70 to 200;
//  - every used party has strength 1-10, experience 0-250 and morale 0-30;
//  - label links: a party's label slot n names a row of nation n + 1 that names the party back
//    (a unit label, or a victory-condition or site label its own nation gave it to carry);
//    every unit label naming a party, and every carried label not yet breached, is named back
//    by that party's slot;
//  - a fallen nation holds nothing: no used party, no site, site counts 0;
//  - flag 0x8000 marks no party but the party of the order in progress (none between orders).
::testing::AssertionResult CheckStateInvariants();

// The three checks in turn: the first that fails, else success.
::testing::AssertionResult CheckAllInvariants();

// All three checks, each reported.
#define EXPECT_RULE_INVARIANTS()                  \
  do {                                            \
    EXPECT_TRUE(CheckPartyCellInvariants());      \
    EXPECT_TRUE(CheckKeepingInvariants());        \
    EXPECT_TRUE(CheckStateInvariants());          \
  } while (0)
