// think_datagen_test.cpp -- think_programs.txt into THINKCMD.PRM: the shipped programs, the
// file the generator writes, and the refusals of broken sources.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/game_tables.h"
#include "game/parameter_files.h"
#include "graphics/program_folder.h"
#include "tests/core/datagen_test_support.h"
#include "tools/datagen/think_programs.h"

namespace {

// Follows the think programs from text to game table: ParseThinkPrograms turns a source into a
// ThinkProgramSet, BuildThinkCommandFile lays the set out as bytes, and the game's loader reads
// the generated file back. Two tests work on the shipped source, the other two on small sources
// written inline. A refused source must return 0 and leave a message containing the expected
// words. The letters below are those the shipped programs have to use between them.
const char kBehaviourLetters[] = "ABCDEFGHIKLMNOQRSVWX";

TEST(ThinkDatagen, TheShippedProgramsUseEveryBehaviourAndFitTheirTable) {
  ThinkProgramSet set;
  std::string error;
  ASSERT_EQ(ParseThinkPrograms(ReadShippedSource("think_programs.txt"), "think_programs.txt", &set, &error), 1) << error;
  std::set<char> used;
  // The letters are pooled over the programs, so one program may lack a behaviour as long as
  // another has it.
  for (int p = 0; p < kThinkProgramCount; ++p) {
    EXPECT_GT(set.counts[p], 0);
    EXPECT_LE(set.counts[p], kThinkProgramLength);
    for (int i = 0; i < set.counts[p]; ++i) used.insert((char)set.commands[p][i].letter);
    // Slots after the last command must hold letter 0, since that is what ends a program shorter
    // than the table row.
    for (int i = set.counts[p]; i < kThinkProgramLength; ++i) EXPECT_EQ(set.commands[p][i].letter, 0);
  }
  for (const char* l = kBehaviourLetters; *l; ++l) EXPECT_TRUE(used.count(*l)) << *l << " is used by no program";
  std::vector<u8> bytes = BuildThinkCommandFile(set);
  // 3 programs of 64 records of 6 bytes make 1152 bytes, so program 2 starts at byte 64 x 6 = 384.
  ASSERT_EQ(bytes.size(), 1152u);
  // Program 2 begins with its resupply command: C, 1 pass, 50 %, 3 x reach.
  EXPECT_EQ(std::string(bytes.begin() + 384, bytes.begin() + 390), std::string("C\x01\x32\x03\x00\x00", 6));
}

TEST(ThinkDatagen, TheGameReadsTheGeneratedFile) {
  TempFolder out;
  std::string error;
  ASSERT_EQ(RunGenerator(SourceFolder() + "/data", out.Root(), &error), 1) << error;
  ASSERT_EQ(out.Read("THINKCMD.PRM").size(), 1152u);
  // The tables must exist and the program folder must point at the generated file before the
  // loader runs; the table is then read before FreeGameData.
  ASSERT_EQ(AllocGameData(), 1);
  ASSERT_EQ(SetProgramFolder(out.Root().c_str()), 1);
  EXPECT_EQ(LoadParameterFiles(), 1);
  EXPECT_EQ(GetThinkCommandTable()[0].letter, 'C');
  // Index 2 x 64 is the first command of program 3, so a wrong record size or row length would
  // show here.
  EXPECT_EQ(GetThinkCommandTable()[2 * kThinkProgramLength].letter, 'C');
  SetProgramFolder(nullptr);
  FreeGameData();
}

// Apart from the cases about sections, each source breaks one command in program 1 and keeps the
// other programs valid, so the refusal can come from that command alone.
TEST(ThinkDatagen, BrokenSourcesAreRefusedWithTheirLine) {
  const std::string good = "[program 1]\nA 1\n[program 2]\nC 1 30 2\n[program 3]\nR 1\n";
  const struct {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"unknown letter", "[program 1]\nY 1\n[program 2]\nA 1\n[program 3]\nA 1\n", ":2: program 1: \"Y\" is not a command"},
      {"lower case", "[program 1]\na 1\n[program 2]\nA 1\n[program 3]\nA 1\n", ":2: program 1: \"a\""},
      {"no passes", "[program 1]\nA\n[program 2]\nA 1\n[program 3]\nA 1\n", ":2: program 1: A: expected the passes"},
      {"passes 0", "[program 1]\nA 0\n[program 2]\nA 1\n[program 3]\nA 1\n", "A: passes must be 1-255"},
      {"passes 256", "[program 1]\nA 256\n[program 2]\nA 1\n[program 3]\nA 1\n", "A: passes must be 1-255"},
      {"percent 101", "[program 1]\nC 1 101 2\n[program 2]\nA 1\n[program 3]\nA 1\n", "C: parameter 1 must be 1-100"},
      {"factor 0", "[program 1]\nG 1 1 1 0\n[program 2]\nA 1\n[program 3]\nA 1\n", "G: parameter 3 must be 1-10"},
      {"missing", "[program 1]\nV 1 4\n[program 2]\nA 1\n[program 3]\nA 1\n", "V: parameter 2 is missing"},
      {"unused given", "[program 1]\nA 1 3\n[program 2]\nA 1\n[program 3]\nA 1\n", "A: parameter 1 is not used"},
      {"too many", "[program 1]\nF 1 1 1 1 1\n[program 2]\nA 1\n[program 3]\nA 1\n", "at most three parameters"},
      {"not a number", "[program 1]\nD 1 0 x\n[program 2]\nA 1\n[program 3]\nA 1\n", "D: parameter 2 must be 1-255"},
      {"program 4", good + "[program 4]\nA 1\n", ":7: expected a section [program 1] to [program 3]"},
      {"twice", good + "[program 2]\nA 1\n", ":7: program 2 is given twice"},
      {"outside", "A 1\n" + good, ":1: a command outside"},
      {"missing program", "[program 1]\nA 1\n[program 3]\nA 1\n", "program 2 is missing or has no command"},
      {"empty program", "[program 1]\n[program 2]\nA 1\n[program 3]\nA 1\n", "program 1 is missing or has no command"},
  };
  for (const auto& c : cases) {
    ThinkProgramSet set;
    std::string error;
    EXPECT_EQ(ParseThinkPrograms(c.text, "t.txt", &set, &error), 0) << c.name;
    // A substring is compared, so a case can pin the line number where it matters and leave the
    // rest of the wording free.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
  }
  ThinkProgramSet set;
  std::string error;
  EXPECT_EQ(ParseThinkPrograms("# a comment\n" + good + "  # trailing\n", "t.txt", &set, &error), 1) << error;
  // "C 1 30 2" in program 2 is passes 1, then param[0] = 30 and param[1] = 2; the passes are not
  // counted among the parameters.
  EXPECT_EQ(set.commands[1][0].param[1], 2);
}

TEST(ThinkDatagen, AProgramHoldsAtMostSixtyFourCommands) {
  std::string program;
  for (int i = 0; i < 64; ++i) program += "R 1\n";
  ThinkProgramSet set;
  std::string error;
  std::string rest = "[program 2]\nA 1\n[program 3]\nA 1\n";
  ASSERT_EQ(ParseThinkPrograms("[program 1]\n" + program + rest, "t.txt", &set, &error), 1) << error;
  EXPECT_EQ(set.counts[0], 64) << "a full program has no terminating 0";
  EXPECT_EQ(ParseThinkPrograms("[program 1]\n" + program + "R 1\n" + rest, "t.txt", &set, &error), 0);
  EXPECT_NE(error.find(":66: program 1: more than 64 commands"), std::string::npos) << error;
}

}  // namespace
