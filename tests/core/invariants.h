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
