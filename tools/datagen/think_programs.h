// think_programs.h -- think_programs.txt (the computer player's three think programs) into the
// 1,152 bytes of THINKCMD.PRM: 3 programs of 64 ThinkCommand records, no header.
#pragma once

#include <string>
#include <vector>

#include "game/game_records.h"
#include "tools/datagen/datagen_modules.h"

enum {
  kThinkFileBytes = kThinkProgramCount * kThinkProgramLength * 6,  // 1,152
};

// The parsed programs: program p (1-3) at index p - 1, each padded with zero records (a letter
// 0 ends a program shorter than 64 commands).
struct ThinkProgramSet {
  ThinkCommand commands[kThinkProgramCount][kThinkProgramLength];
  int counts[kThinkProgramCount];
};

// Parses and checks the text of think_programs.txt: sections "[program N]" (1-3, each once,
// each with 1-64 commands); a command line is a letter, its passes (1-255) and the letter's
// parameters, each within the letter's range (a parameter the letter does not use must be left
// out or 0). '#' starts a comment anywhere on a line. Returns 1, or 0 with a message naming the
// file and line.
int ParseThinkPrograms(const std::string& text, const std::string& source, ThinkProgramSet* out, std::string* error);

// The 1,152 bytes of THINKCMD.PRM.
std::vector<u8> BuildThinkCommandFile(const ThinkProgramSet& set);

// The module: data/think_programs.txt into THINKCMD.PRM.
int RunThinkProgramModule(DatagenContext* context, std::string* error);
