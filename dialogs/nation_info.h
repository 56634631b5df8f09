// nation_info.h -- what the nation information window "陣　営　情　報" (window slot 8) shows of
// the nation whose turn it is: name, turn, funds, income and, per site kind, how many sites it
// holds, their storage and what they produce; and when a tool refresh repaints it. Portable;
// the window is in nation_info_win32.h.
#pragma once

#include "game/game_records.h"

enum {
  kNationInfoSlot = 8,
  kNationInfoWidth = 340,
  kNationInfoHeight = 260,
  kNationInfoTextBytes = 96,
};

// The sum of the nation's site counts of the five kinds; 0 outside 1-4.
int CountNationSites(int nation);
// "空中", "地上" and "海上" joined for the mask bits 1, 2 and 4 of kind index 0-4's production
// mask, or "なし" when none is set (or the index is outside 0-4). Returns out (16 bytes).
char* FormatSiteProduction(int kindIndex, char out[16]);

struct NationInfoKindLines {
  int x, y;                           // the origin of the kind's block
  char count[kNationInfoTextBytes];     // "%-8s  %2d" at (x + 40, y - 6)
  char capacity[kNationInfoTextBytes];  // "収納数    %2d" at (x + 40, y + 11)
  char production[kNationInfoTextBytes];  // "生産    %4s" at (x + 40, y + 28)
};

struct NationInfoLines {
  char name[kNationInfoTextBytes];    // (23, 10)
  char turn[kNationInfoTextBytes];    // (23, 31)
  char funds[kNationInfoTextBytes];   // (190, 10)
  char income[kNationInfoTextBytes];  // (190, 31)
  NationInfoKindLines kinds[kSiteKindCount];
};

// The window's texts for nation 1-4 (empty names and zero values outside).
void BuildNationInfoLines(int nation, NationInfoLines* out);

// What the window remembers of its last paint.
struct NationInfoMemory {
  int siteTotal;
  s32 funds;
};
// The current nation's values now.
NationInfoMemory ReadNationInfoMemory();
// 1 when a tool refresh must repaint: the current nation's site total or funds differ.
int NationInfoNeedsRepaint(const NationInfoMemory* remembered);
