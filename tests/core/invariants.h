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

// Both checks together.
#define EXPECT_RULE_INVARIANTS()                  \
  do {                                            \
    EXPECT_TRUE(CheckPartyCellInvariants());      \
    EXPECT_TRUE(CheckKeepingInvariants());        \
  } while (0)
