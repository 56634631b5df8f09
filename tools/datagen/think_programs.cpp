// think_programs.cpp -- parses think_programs.txt and writes THINKCMD.PRM.
#include "tools/datagen/think_programs.h"

#include <cstring>

#include "tools/datagen/source_text.h"

namespace {

// What a letter takes: the range of each of its three parameters (0..0 = not used).
struct LetterRule {
  char letter;
  int lo[3];
  int hi[3];
};

// Parameters: hits are least expected hits, strength a party strength 1-10, factors multiply
// the party's reach, points are movement points, percent a share of fuel and ammunition.
const LetterRule kLetterRules[] = {
    {'A', {0, 0, 0}, {0, 0, 0}},      // occupy a reachable site
    {'B', {0, 0, 0}, {0, 0, 0}},      // reconnaissance advances
    {'C', {1, 1, 0}, {100, 10, 0}},   // percent, reach factor
    {'D', {0, 1, 0}, {0, 255, 0}},    // -, search points
    {'E', {0, 1, 0}, {50, 10, 0}},    // hits, strength
    {'F', {0, 1, 0}, {50, 10, 0}},    // hits, strength
    {'G', {0, 1, 1}, {50, 10, 10}},   // hits, strength, reach factor
    {'H', {0, 1, 1}, {50, 10, 10}},   // hits, strength, reach factor
    {'I', {0, 0, 0}, {0, 0, 0}},      // board a carrier
    {'K', {0, 0, 0}, {0, 0, 0}},      // empty transport home
    {'L', {0, 0, 0}, {0, 0, 0}},      // loaded transport to a landing place
    {'M', {1, 0, 0}, {10, 0, 0}},     // reach factor
    {'N', {0, 0, 0}, {0, 0, 0}},      // attackers defend or advance
    {'O', {0, 0, 0}, {0, 0, 0}},      // support defends or advances
    {'Q', {0, 0, 0}, {0, 0, 0}},      // infantry advances
    {'R', {0, 0, 0}, {0, 0, 0}},      // anything advances
    {'S', {0, 0, 0}, {0, 0, 0}},      // occupy in place, or take the plain form back
    {'V', {1, 1, 0}, {9, 10, 0}},     // highest strength, reach factor
    {'W', {0, 1, 1}, {50, 10, 10}},   // as H, air
    {'X', {0, 1, 1}, {50, 10, 10}},   // as G, air
};

const LetterRule* FindRule(char letter) {
  for (const LetterRule& r : kLetterRules)
    if (r.letter == letter) return &r;
  return nullptr;
}

std::string WithoutComment(const std::string& text) {
  size_t hash = text.find('#');
  return TrimText(hash == std::string::npos ? text : text.substr(0, hash));
}

}  // namespace

int ParseThinkPrograms(const std::string& text, const std::string& source, ThinkProgramSet* out, std::string* error) {
  memset(out, 0, sizeof *out);
  int seen[kThinkProgramCount] = {0};
  int current = -1;
  for (const SourceLine& line : SplitSourceLines(text)) {
    std::string t = WithoutComment(line.text);
    if (t.empty()) continue;
    std::string at = source + ":" + std::to_string(line.number) + ": ";
    if (t[0] == '[') {
      long n;
      if (t.size() < 11 || t.compare(0, 9, "[program ") != 0 || t.back() != ']' ||
          !ParseNumber(t.substr(9, t.size() - 10), 1, kThinkProgramCount, &n)) {
        *error = at + "expected a section [program 1] to [program 3]";
        return 0;
      }
      if (seen[n - 1]) {
        *error = at + "program " + std::to_string(n) + " is given twice";
        return 0;
      }
      seen[n - 1] = 1;
      current = (int)n - 1;
      continue;
    }
    if (current < 0) {
      *error = at + "a command outside a [program N] section";
      return 0;
    }
    at += "program " + std::to_string(current + 1) + ": ";
    std::vector<std::string> words = SplitWords(t);
    const std::string& letter = words[0];
    const LetterRule* rule = letter.size() == 1 ? FindRule(letter[0]) : nullptr;
    if (!rule) {
      *error = at + "\"" + letter + "\" is not a command letter (A-I, K-O, Q-S, V-X)";
      return 0;
    }
    if (words.size() < 2 || words.size() > 5) {
      *error = at + letter + ": expected the passes and at most three parameters";
      return 0;
    }
    long passes;
    if (!ParseNumber(words[1], 1, 255, &passes)) {
      *error = at + letter + ": passes must be 1-255";
      return 0;
    }
    ThinkCommand command = {};
    command.letter = (u8)rule->letter;
    command.passes = (u8)passes;
    for (int p = 0; p < 3; p++) {
      long value = 0;
      int given = (size_t)(p + 2) < words.size();
      if (given && !ParseNumber(words[p + 2], 0, 255, &value)) value = -1;
      int unused = rule->hi[p] == 0;
      if (given && (unused ? value != 0 : value < rule->lo[p] || value > rule->hi[p])) {
        *error = at + letter + ": parameter " + std::to_string(p + 1) +
                 (unused ? " is not used and must be 0"
                         : " must be " + std::to_string(rule->lo[p]) + "-" + std::to_string(rule->hi[p]));
        return 0;
      }
      if (!given && !unused) {
        *error = at + letter + ": parameter " + std::to_string(p + 1) + " is missing";
        return 0;
      }
      command.param[p] = (u8)value;
    }
    if (out->counts[current] == kThinkProgramLength) {
      *error = at + "more than 64 commands";
      return 0;
    }
    out->commands[current][out->counts[current]++] = command;
  }
  for (int p = 0; p < kThinkProgramCount; p++) {
    if (!seen[p] || out->counts[p] == 0) {
      *error = source + ": program " + std::to_string(p + 1) + " is missing or has no command";
      return 0;
    }
  }
  return 1;
}

std::vector<u8> BuildThinkCommandFile(const ThinkProgramSet& set) {
  std::vector<u8> bytes(kThinkFileBytes, 0);
  static_assert(sizeof(set.commands) == kThinkFileBytes, "three programs of 64 six-byte commands");
  memcpy(bytes.data(), set.commands, sizeof(set.commands));
  return bytes;
}

int RunThinkProgramModule(DatagenContext* c, std::string* error) {
  std::string text;
  if (!ReadSourceFile(c->dataFolder + "/think_programs.txt", &text, error)) return 0;
  ThinkProgramSet set;
  if (!ParseThinkPrograms(text, "think_programs.txt", &set, error)) return 0;
  std::vector<u8> bytes = BuildThinkCommandFile(set);
  return WriteOutputFile(*c, "THINKCMD.PRM", bytes.data(), bytes.size(), error);
}
